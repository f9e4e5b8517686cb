// Where a screen routes an input event: the screen itself, or an object that
// takes input over from it. Events come with their GUI action bits.
#pragma once

#include "Input/TInputInterface.h"

namespace Vorlen {

class TGUIScreen;

class TGUIInputManager
{
public:
  typedef TInputInterface::InputEvent InputEvent;

  virtual ~TGUIInputManager() = default;

  virtual TBOOL OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions) = 0;
  virtual TBOOL OnButtonRepeat(const InputEvent* a_pEvent, TUINT32 a_uiActions) = 0;
  virtual TBOOL OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions) = 0;
  virtual TBOOL OnAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions) = 0;
  virtual TBOOL OnPointerMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions) = 0;
  // Finds the widget under the pointer again.
  virtual void UpdatePointer() = 0;
  // The screen it stands on is going, its widgets with it: let go of them
  // and of the screen. The screen pops what stays pushed.
  virtual void ReleaseScreen(TGUIScreen*) {}
};

}  // namespace Vorlen
