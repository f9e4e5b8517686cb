/*
 * Supplies the sound service that Get falls back on while no other is set. Its answers match those
 * of a real service whose cue did not start, so callers can pass the handles on without a special
 * case. Calls the header already gives an empty body or a failing answer, such as FadeCue or
 * PlayStreamedVO, are inherited and not repeated here.
 */
#include "Services/ASoundService.h"

using namespace Vorlen;

ASoundService* ASoundService::ms_pService = TNULL;

namespace services {

// Answers as the world did when there was no sound manager.
class ASilentSound : public ASoundService
{
public:
  TINT32 PlayCue(TINT32) override { return -1; }
  // PlayCueAtPosition is not virtual and forwards here, so it yields -1 too.
  TINT32 PlayCueAtPositionEx(TINT32, const TVector4&, TFLOAT, TBOOL, TFLOAT, TINT32) override { return -1; }
  TINT32 PlayCueAtUnit(TINT32, AUnit*) override { return -1; }
  TBOOL IsCueUsed(TINT32) const override { return TFALSE; }
  TINT32 GetCueSoundId(TINT32) const override { return -1; }
  // The handle is still reset, because callers rely on it being -1 after a stop whether or not a
  // cue was playing.
  void StopCue(TINT32& a_riHandle) override { a_riHandle = -1; }
  void FadeOutCue(TINT32, TFLOAT, TBOOL, TFLOAT) override {}
  void SetCuePositionToUnit(TINT32, AUnit*) override {}
  void SetCueVolume(TINT32, TFLOAT) override {}
  void SetCueFrequency(TINT32, TFLOAT) override {}
  void LoadSoundBanksFromProperty(const PBPropertyValue*) override {}
  TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue*) override { return TFALSE; }
  void LoadAmbientSoundBanks(const PBPropertyValue*) override {}
  TBOOL UnloadAmbientSoundBanks() override { return TFALSE; }
  void LoadWaveBankSamples(const char*, TINT32, TINT32) override {}
  void UnloadWaveBankSamples(const char*) override {}
  void LoadSoundBankSamples(const char*) override {}
  void LoadVoiceOver(const char*) override {}
  TBOOL UnloadVoiceOver() override { return TFALSE; }
  TBOOL IsVoiceOverPlaying() const override { return TFALSE; }
  void PlayVoiceOverCue(TINT32, TINT32) override {}
  void StopVoiceOver() override {}
  void PlayVoiceOverLine(const char*, const char*, const TVector4&) override {}
  void OpenSubtitles(const char*) override {}
  TBOOL CloseSubtitles() override { return TFALSE; }
  TINT32 GetMusicStreamState() const override { return -1; }
  void SetMusicStreamsPaused(TBOOL) override {}
  void SetMusicEnabled(TBOOL, TBOOL) override {}
  TBOOL IsMusicStream(const char*) const override { return TFALSE; }
};

}  // namespace services

ASoundService::~ASoundService()
{
  // The comparison keeps a late destructor from clearing a service set after this one.
  if (ms_pService == this) ms_pService = TNULL;
}

ASoundService& ASoundService::Silent()
{
  static services::ASilentSound s_oSilent;
  return s_oSilent;
}
