// The sound manager: a child of the root task. No sound is played yet: cues
// are counted, and a started cue holds one of 32 channels, with its place,
// volume and frequency, until it is stopped or ends.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"

#include "Math/TVector4.h"
#include "Vorlen/TTask.h"

class PBPropertyValue;
class AUnit;

class ASoundManager : public Vorlen::TTask, public Vorlen::TSingleton<ASoundManager>
{
  TDECLARE_CLASS(ASoundManager, Vorlen::TTask)

public:
  // The sound system's memory figures; the memory overlay shows the first
  // and the third.
  struct MemoryStats
  {
    Vorlen::TUINT32 auiValues[4] = {};
  };

  ASoundManager() = default;
  ~ASoundManager() override = default;

  // All zero while no sound is played.
  void GetMemoryStats(MemoryStats& a_rStats) const { a_rStats = MemoryStats(); }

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
  // Fades a playing cue out over the time (the last value is not used);
  // with a_bStop it ends then. Nothing for -1. Without sound the fade has
  // no length: a stopping cue ends at once.
  void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT a_fUnused);
  Vorlen::TINT32 GetNumCuesFaded() const { return m_iNumCuesFaded; }
  // The factor of every sound's volume, 0 to 1.
  void SetGlobalVolume(Vorlen::TFLOAT a_fVolume) { m_fGlobalVolume = a_fVolume; }
  Vorlen::TFLOAT GetGlobalVolume() const { return m_fGlobalVolume; }

  static constexpr Vorlen::TINT32 MAX_CHANNELS = 32;

  // Starts the cue at the position; the channel, or -1 when the cue did not
  // start (every channel is in use). The surface class (or -1) picks the
  // cue's variation.
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface);
  // PlayCueAtPositionEx at full volume, once, at once, for any surface.
  Vorlen::TINT32 PlayCueAtPosition(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition)
  {
    return PlayCueAtPositionEx(a_iCue, a_rPosition, 1.0f, TFALSE, 0.0f, -1);
  }
  // PlayCueAtPosition at the unit's place, following the unit.
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit* a_pUnit);
  // Whether the channel holds a cue that still plays.
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const;
  // The playing cue follows the unit.
  void SetCuePositionToUnit(Vorlen::TINT32 a_iHandle, AUnit* a_pUnit);
  void SetCueVolume(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fVolume);
  void SetCueFrequency(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fFrequency);
  // What the channel plays: its cue (-1 when none), volume, frequency and
  // the unit it follows.
  Vorlen::TINT32 GetCueNumber(Vorlen::TINT32 a_iHandle) const;
  Vorlen::TFLOAT GetCueVolume(Vorlen::TINT32 a_iHandle) const;
  Vorlen::TFLOAT GetCueFrequency(Vorlen::TINT32 a_iHandle) const;
  AUnit* GetCueUnit(Vorlen::TINT32 a_iHandle) const;
  // The cue came to its end by itself: its channel is free.
  void EndCue(Vorlen::TINT32 a_iHandle);
  Vorlen::TINT32 GetNumCuesPlaying() const;

  // The cues asked for so far, and the last one.
  Vorlen::TINT32 GetNumCuesRequested() const { return m_iNumCuesRequested; }
  Vorlen::TINT32 GetLastCueRequested() const { return m_iLastCueRequested; }
  // Where the last positioned cue was asked for, and its surface class.
  const Vorlen::TVector4& GetLastCuePosition() const { return m_vLastCuePosition; }
  Vorlen::TINT32 GetLastCueSurface() const { return m_iLastCueSurface; }

  // Banks by name and the samples of their wave banks; counted while there
  // is no sound yet.
  void LoadSoundBank(const char* a_szName, Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSecond) { m_iNumSoundBanks++; }
  void UnloadSoundBank(const char* a_szName, Vorlen::TBOOL a_bFirst)
  {
    if (m_iNumSoundBanks > 0) m_iNumSoundBanks--;
  }
  void LoadWaveBankSamples(const char* a_szName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) { m_iNumSampleLoads++; }
  void UnloadWaveBankSamples(const char* a_szName) { m_iNumSampleUnloads++; }
  void LoadSoundBankSamples(const char* a_szName) { m_iNumSampleLoads++; }
  Vorlen::TINT32 GetNumSampleLoads() const { return m_iNumSampleLoads; }
  Vorlen::TINT32 GetNumSampleUnloads() const { return m_iNumSampleUnloads; }
  // While set, loading samples keeps the load screen animating.
  static Vorlen::TBOOL ms_bShouldUpdateLoadingScreen;

private:
  struct Channel
  {
    Vorlen::TINT32 iCue = -1;
    Vorlen::TFLOAT fVolume = 1.0f;
    Vorlen::TFLOAT fFrequency = 1.0f;
    AUnit* pUnit = TNULL;
  };
  Channel* FindChannel(Vorlen::TINT32 a_iHandle);
  const Channel* FindChannel(Vorlen::TINT32 a_iHandle) const;

  Channel m_aChannels[MAX_CHANNELS];
  Vorlen::TINT32 m_iNumSoundBanks = 0;
  Vorlen::TINT32 m_iLastCue = -1;
  Vorlen::TINT32 m_iNumCuesPlayed = 0;
  Vorlen::TINT32 m_iNumCuesStopped = 0;
  Vorlen::TINT32 m_iNumCuesFaded = 0;
  Vorlen::TFLOAT m_fGlobalVolume = 1.0f;
  Vorlen::TINT32 m_iNumCuesRequested = 0;
  Vorlen::TINT32 m_iLastCueRequested = -1;
  Vorlen::TVector4 m_vLastCuePosition = Vorlen::TVector4::VEC_ZERO;
  Vorlen::TINT32 m_iLastCueSurface = -1;
  Vorlen::TINT32 m_iNumSampleLoads = 0;
  Vorlen::TINT32 m_iNumSampleUnloads = 0;
};
