// The GUI system: a child of the root task with the two full-screen GUI
// viewports and the full-screen picture.
// Least version: only what its callers need so far.
#pragma once

#include "Input/TInputInterface.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TViewport;
}

class AGUISystem : public Vorlen::TTask, public Vorlen::TSingleton<AGUISystem>
{
  TDECLARE_CLASS(AGUISystem, Vorlen::TTask)

public:
  static constexpr Vorlen::TUINT32 NUM_RENDER_OBJECTS = 2;

  // One GUI viewport; deleting it deletes the viewport.
  class RenderObject
  {
  public:
    RenderObject(Vorlen::TUINT32 a_uiIndex, Vorlen::TViewport* a_pViewport) : m_uiIndex(a_uiIndex), m_pViewport(a_pViewport) {}
    ~RenderObject();
    RenderObject(const RenderObject&) = delete;
    RenderObject& operator=(const RenderObject&) = delete;

    Vorlen::TUINT32 GetIndex() const { return m_uiIndex; }
    Vorlen::TViewport* GetViewport() const { return m_pViewport; }

  private:
    Vorlen::TUINT32 m_uiIndex;
    Vorlen::TViewport* m_pViewport;
  };

  // The GUI listens to the material libraries' texture changes while it
  // exists.
  AGUISystem();
  ~AGUISystem() override;

  // The two viewports, as large as the display, when a render interface exists.
  Vorlen::TBOOL OnCreate() override;
  void OnDestroy() override;

  // Null for an index of NUM_RENDER_OBJECTS or more, and before OnCreate.
  RenderObject* GetRenderObject(Vorlen::TUINT32 a_uiIndex) const;

  // A full-screen picture by name; an empty name hides it.
  void SetPicture(const Vorlen::TPString8& a_rName) { m_oPicture = a_rName; }
  void ResetPicture() { m_oPicture = Vorlen::TPString8(); }
  const Vorlen::TPString8& GetPicture() const { return m_oPicture; }

  // Whether render object 0's viewport clears its background.
  void AllowBackgroundClear(Vorlen::TBOOL a_bAllow);
  Vorlen::TBOOL IsBackgroundClearAllowed() const { return m_bBackgroundClearAllowed; }

  // Offers an input event to the widgets; true when one takes it. There
  // are no widgets yet.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) { return TFALSE; }

  // Material libraries changed; with a_bRelease the GUI lets go of the
  // textures it holds first.
  void OnTexturesChanged(Vorlen::TBOOL a_bRelease) {}

private:
  void DestroyRenderObjects();
  static void OnTextureChange(Vorlen::TINT32 a_eChange);

  RenderObject* m_apRenderObjects[NUM_RENDER_OBJECTS];
  Vorlen::TPString8 m_oPicture;
  Vorlen::TBOOL m_bBackgroundClearAllowed;
};
