// The GUI system: a child of the root task with the full-screen picture and
// the main viewport's background clear. Only what start-up, the frame loop
// and shutdown need exists so far: the picture is named, not shown.
#pragma once

#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AGUISystem : public Vorlen::TTask, public Vorlen::TSingleton<AGUISystem>
{
  TDECLARE_CLASS(AGUISystem, Vorlen::TTask)

public:
  AGUISystem() : m_bBackgroundClearAllowed(TFALSE) {}
  ~AGUISystem() override = default;

  // A full-screen picture by name; an empty name hides it.
  void SetPicture(const Vorlen::TPString8& a_rName) { m_oPicture = a_rName; }
  void ResetPicture() { m_oPicture = Vorlen::TPString8(); }
  const Vorlen::TPString8& GetPicture() const { return m_oPicture; }

  // Whether the main viewport clears its background.
  void AllowBackgroundClear(Vorlen::TBOOL a_bAllow) { m_bBackgroundClearAllowed = a_bAllow; }
  Vorlen::TBOOL IsBackgroundClearAllowed() const { return m_bBackgroundClearAllowed; }

  // Material libraries changed; with a_bRelease the GUI lets go of the
  // textures it holds first.
  void OnTexturesChanged(Vorlen::TBOOL a_bRelease) {}

private:
  Vorlen::TPString8 m_oPicture;
  Vorlen::TBOOL m_bBackgroundClearAllowed;
};
