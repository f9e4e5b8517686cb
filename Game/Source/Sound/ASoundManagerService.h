// The sound manager as the world's sound service: cues and banks go to the
// manager, the voice-over, ambient sounds, music streams, music and
// subtitles to their owners when they exist.
#pragma once

#include "Services/ASoundService.h"

class ASoundManager;

// Gives users of ASoundService access to sound without depending on the manager or on the
// singletons behind it. A method added to the interface needs an override here and a decision on
// what to answer when its owner is absent.
class ASoundManagerService : public ASoundService
{
public:
  // Explicit, so a manager is not silently converted into a service where one is expected.
  explicit ASoundManagerService(ASoundManager& a_rManager) : m_rManager(a_rManager) {}

  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override;
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface) override;
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit* a_pUnit) override;
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const override;
  Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iHandle) const override;
  // Takes the handle by reference so that the manager can change the caller's variable; a constant
  // or temporary cannot be passed.
  void StopCue(Vorlen::TINT32& a_riHandle) override;
  void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT a_fUnused) override;
  void FadeCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TFLOAT a_fVolume, Vorlen::TFLOAT a_fUnused) override;
  void SetCuePositionToUnit(Vorlen::TINT32 a_iHandle, AUnit* a_pUnit) override;
  void SetCueVolume(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fVolume) override;
  void SetCueFrequency(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fFrequency) override;

  void LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override;
  Vorlen::TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override;
  void LoadAmbientSoundBanks(const PBPropertyValue* a_pValue) override;
  Vorlen::TBOOL UnloadAmbientSoundBanks() override;
  void LoadWaveBankSamples(const char* a_szName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) override;
  void UnloadWaveBankSamples(const char* a_szName) override;
  void LoadSoundBankSamples(const char* a_szName) override;

  // Blocks the caller until the bank has opened or failed, which suits loading better than play.
  void LoadVoiceOver(const char* a_szName) override;
  Vorlen::TBOOL UnloadVoiceOver() override;
  Vorlen::TBOOL IsVoiceOverPlaying() const override;
  // Ignored while no bank is open or the bank is still opening or closing.
  void PlayVoiceOverCue(Vorlen::TINT32 a_iCue, Vorlen::TINT32 a_iParam) override;
  // IsVoiceOverPlaying answers TFALSE right after this, although the stream itself is stopped in
  // the streamer's next update.
  void StopVoiceOver() override;
  void PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const Vorlen::TVector4& a_rPosition) override;
  Vorlen::TINT32 PlayStreamedVO(Vorlen::TINT32 a_iVO) override;
  Vorlen::TBOOL IsStreamedVOQueued(Vorlen::TINT32 a_iSlot) const override;
  // A slot outside the valid range, such as the -1 of a refused play, is ignored.
  void SetStreamedVOPosition(Vorlen::TINT32 a_iSlot, const Vorlen::TVector4& a_rPosition) override;
  void OpenSubtitles(const char* a_szName) override;
  // As with UnloadVoiceOver, TFALSE means there was no owner to ask, not that an unload failed.
  Vorlen::TBOOL CloseSubtitles() override;

  Vorlen::TINT32 GetMusicStreamState() const override;
  void SetMusicStreamsPaused(Vorlen::TBOOL a_bPaused) override;
  void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream) override;
  Vorlen::TBOOL IsMusicStream(const char* a_szName) const override;
  void SetCuePosition(Vorlen::TINT32 a_iHandle, const Vorlen::TVector4& a_rPosition) override;
  void PauseCue(Vorlen::TINT32 a_iHandle, Vorlen::TBOOL a_bPause) override;
  void PauseAllCues(Vorlen::TBOOL a_bPause) override;
  Vorlen::TBOOL IsStreamCueActive(Vorlen::TINT32 a_iHandle) const override;
  Vorlen::TBOOL LoadSoundBank(const char* a_szName) override;
  void UnloadSoundBank(const char* a_szName) override;

private:
  // Borrowed, not owned: the manager must outlive this service. Being a reference, it cannot be
  // null or be pointed at another manager later.
  ASoundManager& m_rManager;
};
