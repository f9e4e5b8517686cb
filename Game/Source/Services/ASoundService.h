// What the world asks of sound: cues by number (once, at a place, following
// a unit), the channels they play on, the banks an asset pack names, the
// voice-over lines and the music streams. Get never returns null: until the
// game system sets the sound manager, a silent service answers (no cue
// starts: -1, nothing is used or playing).
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AUnit;
class PBPropertyValue;

class ASoundService
{
public:
  static ASoundService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(ASoundService* a_pService) { ms_pService = a_pService; }

  virtual ~ASoundService();

  // Cues. A handle is a channel, or -1 when the cue did not start.
  virtual Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) = 0;
  // The surface class (or -1) picks the cue's variation.
  virtual Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                             Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface) = 0;
  // At full volume, once, at once, for any surface.
  Vorlen::TINT32 PlayCueAtPosition(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition)
  {
    return PlayCueAtPositionEx(a_iCue, a_rPosition, 1.0f, TFALSE, 0.0f, -1);
  }
  virtual Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit* a_pUnit) = 0;
  virtual Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const = 0;
  // The cue number the handle plays (a handle is used again once its cue
  // ends); -1 for none.
  virtual Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iHandle) const = 0;
  // The handle becomes -1.
  virtual void StopCue(Vorlen::TINT32& a_riHandle) = 0;
  virtual void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT a_fUnused) = 0;
  // To the volume over the time; nothing for -1.
  virtual void FadeCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT a_fVolume, Vorlen::TFLOAT a_fUnused) {}
  virtual void SetCuePositionToUnit(Vorlen::TINT32 a_iHandle, AUnit* a_pUnit) = 0;
  virtual void SetCueVolume(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fVolume) = 0;
  virtual void SetCueFrequency(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fFrequency) = 0;

  // Banks and samples. The unloads are false when there was nothing to
  // unload them from (no sound, no ambient sounds).
  virtual void LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue) = 0;
  virtual Vorlen::TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue) = 0;
  virtual void LoadAmbientSoundBanks(const PBPropertyValue* a_pValue) = 0;
  virtual Vorlen::TBOOL UnloadAmbientSoundBanks() = 0;
  virtual void LoadWaveBankSamples(const char* a_szName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) = 0;
  virtual void UnloadWaveBankSamples(const char* a_szName) = 0;
  virtual void LoadSoundBankSamples(const char* a_szName) = 0;

  // Voice-over: the stream set of a pack, its cues and named lines, and its
  // subtitles; the closes are false without voice-over or subtitles.
  virtual void LoadVoiceOver(const char* a_szName) = 0;
  virtual Vorlen::TBOOL UnloadVoiceOver() = 0;
  virtual Vorlen::TBOOL IsVoiceOverPlaying() const = 0;
  virtual void PlayVoiceOverCue(Vorlen::TINT32 a_iCue, Vorlen::TINT32 a_iParam) = 0;
  // Stops the voice-over that plays.
  virtual void StopVoiceOver() = 0;
  virtual void PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const Vorlen::TVector4& a_rPosition) = 0;
  // A streamed voice-over line placed in the world: its slot, or -1 when it
  // was not queued; whether the slot's line is queued; its place.
  virtual Vorlen::TINT32 PlayStreamedVO(Vorlen::TINT32 a_iVO) { return -1; }
  virtual Vorlen::TBOOL IsStreamedVOQueued(Vorlen::TINT32 a_iSlot) const { return TFALSE; }
  virtual void SetStreamedVOPosition(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition) {}
  virtual void OpenSubtitles(const char* a_szName) = 0;
  virtual Vorlen::TBOOL CloseSubtitles() = 0;

  // Music. The stream state is -1 without streams (7: ready for a cue
  // between streams).
  virtual Vorlen::TINT32 GetMusicStreamState() const = 0;
  virtual void SetMusicStreamsPaused(Vorlen::TBOOL a_bPaused) = 0;
  virtual void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream) = 0;
  // The music manager's current stream has the name.
  virtual Vorlen::TBOOL IsMusicStream(const char* a_szName) const = 0;

  // Cues that follow a moving source or wait out a pause; nothing for -1.
  virtual void SetCuePosition(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) {}
  virtual void PauseCue(Vorlen::TINT32 a_iHandle, Vorlen::TBOOL a_bPause) {}
  // Every cue waits (true) or goes on (false); the pauses nest.
  virtual void PauseAllCues(Vorlen::TBOOL a_bPause) {}
  // A streamed cue is playing on the handle.
  virtual Vorlen::TBOOL IsStreamCueActive(Vorlen::TINT32 a_iHandle) const { return TFALSE; }
  // A named bank of cues ("Data/Sound/soundbank_<name>.kvz") with its
  // samples, and out again; false when it is not loaded now.
  virtual Vorlen::TBOOL LoadSoundBank(const char* a_szName) { return TFALSE; }
  virtual void UnloadSoundBank(const char* a_szName) {}

private:
  static ASoundService& Silent();
  static ASoundService* ms_pService;
};
