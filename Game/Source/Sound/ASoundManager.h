// The sound manager: a child of the root task. No sound is played yet: cues
// are only counted.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"

#include "Math/TVector4.h"
#include "Vorlen/TTask.h"

class PBPropertyValue;

class ASoundManager : public Vorlen::TTask, public Vorlen::TSingleton<ASoundManager>
{
  TDECLARE_CLASS(ASoundManager, Vorlen::TTask)

public:
  ASoundManager() = default;
  ~ASoundManager() override = default;

  // Reads the wave-bank description "Data/Assets/lib_wavebank.kvz" through
  // asset slot 2, which it closes again; false when the file is missing.
  Vorlen::TBOOL LoadWaveBanksInfo(const char* a_szName);

  // The sound banks an asset pack names.
  void LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue);
  void UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue);
  Vorlen::TINT32 GetNumSoundBanks() const { return m_iNumSoundBanks; }
  // Starts a cue; its handle.
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue);
  Vorlen::TINT32 GetLastCue() const { return m_iLastCue; }
  Vorlen::TINT32 GetNumCuesPlayed() const { return m_iNumCuesPlayed; }
  // Stops a playing cue; the handle becomes -1.
  void StopCue(Vorlen::TINT32& a_riHandle);
  Vorlen::TINT32 GetNumCuesStopped() const { return m_iNumCuesStopped; }
  // The factor of every sound's volume, 0 to 1.
  void SetGlobalVolume(Vorlen::TFLOAT a_fVolume) { m_fGlobalVolume = a_fVolume; }
  Vorlen::TFLOAT GetGlobalVolume() const { return m_fGlobalVolume; }

  // Starts the cue at the position; the channel, or -1 when the cue did not
  // start (no bank holds any cue yet). The surface class (or -1) picks the
  // cue's variation.
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface);
  // PlayCueAtPositionEx at full volume, once, at once, for any surface.
  Vorlen::TINT32 PlayCueAtPosition(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition)
  {
    return PlayCueAtPositionEx(a_iCue, a_rPosition, 1.0f, TFALSE, 0.0f, -1);
  }
  // Whether the cue of the handle still plays; no cue plays yet, so only
  // handles marked active by SetStreamCueActive.
  Vorlen::TBOOL IsStreamCueActive(Vorlen::TINT32 a_iHandle) const { return a_iHandle >= 0 && a_iHandle == m_iActiveCue; }
  void SetStreamCueActive(Vorlen::TINT32 a_iHandle) { m_iActiveCue = a_iHandle; }
  // Handles PlayCueAtPositionEx gives from now on (-1: none starts).
  void SetNextCueHandle(Vorlen::TINT32 a_iHandle) { m_iNextHandle = a_iHandle; }
  // The cues asked for so far, and the last one.
  Vorlen::TINT32 GetNumCuesRequested() const { return m_iNumCuesRequested; }
  Vorlen::TINT32 GetLastCueRequested() const { return m_iLastCueRequested; }
  // Where the last positioned cue was asked for, and its surface class.
  const Vorlen::TVector4& GetLastCuePosition() const { return m_vLastCuePosition; }
  Vorlen::TINT32 GetLastCueSurface() const { return m_iLastCueSurface; }

private:
  Vorlen::TINT32 m_iNumSoundBanks = 0;
  Vorlen::TINT32 m_iLastCue = -1;
  Vorlen::TINT32 m_iNumCuesPlayed = 0;
  Vorlen::TINT32 m_iNumCuesStopped = 0;
  Vorlen::TFLOAT m_fGlobalVolume = 1.0f;
  Vorlen::TINT32 m_iNumCuesRequested = 0;
  Vorlen::TINT32 m_iLastCueRequested = -1;
  Vorlen::TVector4 m_vLastCuePosition = Vorlen::TVector4::VEC_ZERO;
  Vorlen::TINT32 m_iLastCueSurface = -1;
  Vorlen::TINT32 m_iActiveCue = -1;
  Vorlen::TINT32 m_iNextHandle = -1;
};
