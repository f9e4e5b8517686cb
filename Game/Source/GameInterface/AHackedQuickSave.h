// The quick save of the running game: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AHackedQuickSave : public Vorlen::TObject, public Vorlen::TSingleton<AHackedQuickSave>
{
  TDECLARE_CLASS(AHackedQuickSave, Vorlen::TObject)

public:
  AHackedQuickSave() = default;
  ~AHackedQuickSave() override = default;

  // The day phase at the last capture (4 is "night"); -1 before any.
  Vorlen::TINT32 GetDayPhase() const { return m_iDayPhase; }
  void SetDayPhase(Vorlen::TINT32 a_iDayPhase) { m_iDayPhase = a_iDayPhase; }

  // The day's and the profile's state into their buffers, which come later.
  Vorlen::TBOOL SaveDayState() { return TTRUE; }
  Vorlen::TBOOL SaveProfileState() { return TTRUE; }

private:
  Vorlen::TINT32 m_iDayPhase = -1;
};
