// The game GUI: a child of the root task that owns the root of the 2D GUI
// tree, as large as the screen. Only what start-up, the frame loop and
// shutdown need exists so far: the tree is kept, not drawn.
#pragma once

#include "GUI/AGUI2MouseCursor.h"
#include "GUI/T2GUIElement.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGUI2 : public Vorlen::TTask, public Vorlen::TSingleton<AGUI2>
{
  TDECLARE_CLASS(AGUI2, Vorlen::TTask)

public:
  AGUI2() = default;
  ~AGUI2() override = default;

  // Sizes the root to the display, then tells the mods.
  Vorlen::TBOOL OnCreate() override;

  // After the GUI was drawn, every frame: tells the mods.
  void PostRender();

  Vorlen::T2GUIElement* GetRootElement() { return &m_oRoot; }
  AGUI2MouseCursor& GetMouseCursor() { return m_oMouseCursor; }
  void SetCursorVisible(Vorlen::TBOOL a_bVisible) { m_oMouseCursor.SetVisible(a_bVisible); }

private:
  Vorlen::T2GUIElement m_oRoot;
  AGUI2MouseCursor m_oMouseCursor;
};
