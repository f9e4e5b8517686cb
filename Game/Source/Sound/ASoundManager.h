// The sound manager: a child of the root task, and the world's sound
// service (the voice-over, ambient sounds, music streams and subtitles it
// hands to their owners). No sound is played yet: a started cue holds one of
// 32 channels, with its place, volume and frequency, until it is stopped or
// ends.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"

#include "Math/TVector4.h"
#include "Services/ASoundService.h"
#include "Vorlen/TTask.h"

class PBPropertyValue;
class AUnit;

class ASoundManager : public Vorlen::TTask, public Vorlen::TSingleton<ASoundManager>, public ASoundService
{
  TDECLARE_CLASS(ASoundManager, Vorlen::TTask)

public:
  ASoundManager() = default;
  ~ASoundManager() override = default;

  // Reads the wave-bank description "Data/Assets/lib_wavebank.kvz" through
  // asset slot 2, which it closes again; false when the file is missing.
  Vorlen::TBOOL LoadWaveBanksInfo(const char* a_szName);

  // The sound banks an asset pack names; not loaded while there is no sound.
  void LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override {}
  Vorlen::TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override { return TTRUE; }
  // Starts a cue; its handle (cues without a place hold no channel).
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override;
  // Stops a playing cue; the handle becomes -1.
  void StopCue(Vorlen::TINT32& a_riHandle) override;
  // Fades a playing cue out over the time (the last value is not used);
  // with a_bStop it ends then. Nothing for -1. Without sound the fade has
  // no length: a stopping cue ends at once.
  void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT a_fUnused) override;
  // The factor of every sound's volume, 0 to 1.
  void SetGlobalVolume(Vorlen::TFLOAT a_fVolume) { m_fGlobalVolume = a_fVolume; }
  Vorlen::TFLOAT GetGlobalVolume() const { return m_fGlobalVolume; }

  static constexpr Vorlen::TINT32 MAX_CHANNELS = 32;

  // Starts the cue at the position; the channel, or -1 when the cue did not
  // start (every channel is in use). The surface class (or -1) picks the
  // cue's variation.
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface) override;
  // PlayCueAtPosition at the unit's place, following the unit.
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit* a_pUnit) override;
  // Whether the channel holds a cue that still plays.
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const override;
  // The playing cue follows the unit.
  void SetCuePositionToUnit(Vorlen::TINT32 a_iHandle, AUnit* a_pUnit) override;
  void SetCueVolume(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fVolume) override;
  void SetCueFrequency(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fFrequency) override;
  // What the channel plays: its cue (-1 when none), volume, frequency and
  // the unit it follows.
  Vorlen::TINT32 GetCueNumber(Vorlen::TINT32 a_iHandle) const;
  Vorlen::TFLOAT GetCueVolume(Vorlen::TINT32 a_iHandle) const;
  Vorlen::TFLOAT GetCueFrequency(Vorlen::TINT32 a_iHandle) const;
  AUnit* GetCueUnit(Vorlen::TINT32 a_iHandle) const;
  // The cue came to its end by itself: its channel is free.
  void EndCue(Vorlen::TINT32 a_iHandle);
  Vorlen::TINT32 GetNumCuesPlaying() const;

  // Banks by name and the samples of their wave banks; nothing is loaded
  // while there is no sound yet.
  void LoadSoundBank(const char* a_szName, Vorlen::TBOOL a_bFirst, Vorlen::TBOOL a_bSecond) {}
  void UnloadSoundBank(const char* a_szName, Vorlen::TBOOL a_bFirst) {}
  void LoadWaveBankSamples(const char* a_szName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) override {}
  void UnloadWaveBankSamples(const char* a_szName) override {}
  void LoadSoundBankSamples(const char* a_szName) override {}

  // The rest of the sound service, handed to the voice-over streamer, the
  // ambient sounds, the music streams, the music and the subtitles when
  // they exist.
  void LoadAmbientSoundBanks(const PBPropertyValue* a_pValue) override;
  Vorlen::TBOOL UnloadAmbientSoundBanks() override;
  void LoadVoiceOver(const char* a_szName) override;
  Vorlen::TBOOL UnloadVoiceOver() override;
  Vorlen::TBOOL IsVoiceOverPlaying() const override;
  void PlayVoiceOverCue(Vorlen::TINT32 a_iCue, Vorlen::TINT32 a_iParam) override;
  void PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const Vorlen::TVector4& a_rPosition) override;
  void OpenSubtitles(const char* a_szName) override;
  Vorlen::TBOOL CloseSubtitles() override;
  Vorlen::TINT32 GetMusicStreamState() const override;
  void SetMusicStreamsPaused(Vorlen::TBOOL a_bPaused) override;
  void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream) override;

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
  // The handles PlayCue gives: 1, 2, 3...
  Vorlen::TINT32 m_iLastPlayHandle = 0;
  Vorlen::TFLOAT m_fGlobalVolume = 1.0f;
};
