// The ambient sounds.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class PBPropertyValue;

class AAmbientSoundManager : public Vorlen::TSingleton<AAmbientSoundManager>
{
public:
  AAmbientSoundManager() = default;
  ~AAmbientSoundManager() = default;
  AAmbientSoundManager(const AAmbientSoundManager&) = delete;
  AAmbientSoundManager& operator=(const AAmbientSoundManager&) = delete;

  // Every frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}

  // The banks of an array of names, in order, up to the first that reports
  // 1.
  void LoadBanks(const PBPropertyValue* a_pValue);
  void UnloadAllBanks() { m_iNumBanks = 0; }
  Vorlen::TINT32 GetNumBanks() const { return m_iNumBanks; }
  // The sound manager's reset pauses the ambient sounds and stops their
  // cues (none play yet).
  void SetPaused(Vorlen::TBOOL a_bPaused) { m_bPaused = a_bPaused; }
  Vorlen::TBOOL IsPaused() const { return m_bPaused; }
  void Reset() {}

private:
  Vorlen::TINT32 m_iNumBanks = 0;
  Vorlen::TBOOL m_bPaused = TFALSE;
};
