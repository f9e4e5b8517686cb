// A sound service that records what the game asks of sound. For its life it
// is the world's sound service, and it plays the cues on a least sound
// manager of its own (the game's sound manager meanwhile), so that handles,
// channels and the global volume behave as in the game. Header only: only
// the game's test programs need it.
//
//   testsupport::TRecordingSound oSound;
//   ... the code under test plays cues ...
//   EXPECT_EQ(oSound.GetLastCueRequested(), 12);
#pragma once

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Services/ASoundService.h"
#include "Sound/ASoundManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/AUnit.h"

namespace testsupport {

class TRecordingSound : public ASoundService
{
public:
  TRecordingSound() : m_pPrevious(ms_pCurrent)
  {
    ms_pCurrent = this;
    ASoundService::Set(this);
  }
  ~TRecordingSound() override
  {
    ms_pCurrent = m_pPrevious;
    ASoundService::Set(m_pPrevious);
  }
  TRecordingSound(const TRecordingSound&) = delete;
  TRecordingSound& operator=(const TRecordingSound&) = delete;

  // The recorder in use, if any.
  static TRecordingSound* Current() { return ms_pCurrent; }
  ASoundManager& GetManager() { return m_oManager; }

  // Cues.
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override
  {
    m_iNumCuesPlayed++;
    m_iLastCue = a_iCue;
    return m_oManager.PlayCue(a_iCue);
  }
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface) override
  {
    m_iNumCuesRequested++;
    m_iLastCueRequested = a_iCue;
    m_vLastCuePosition = a_rPosition;
    m_iLastCueSurface = a_iSurface;
    return m_oManager.PlayCueAtPositionEx(a_iCue, a_rPosition, a_fVolume, a_bLoop, a_fDelay, a_iSurface);
  }
  // As the sound manager does it, through the recorded request.
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit* a_pUnit) override
  {
    Vorlen::TVector4 vPosition = Vorlen::TVector4::VEC_ZERO;
    if (a_pUnit && a_pUnit->GetSteer()) vPosition = a_pUnit->GetSteer()->GetPositionRef();
    const Vorlen::TINT32 iHandle = PlayCueAtPosition(a_iCue, vPosition);
    m_oManager.SetCuePositionToUnit(iHandle, a_pUnit);
    return iHandle;
  }
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const override { return m_oManager.IsCueUsed(a_iHandle); }
  void StopCue(Vorlen::TINT32& a_riHandle) override
  {
    if (a_riHandle >= 0) m_iNumCuesStopped++;
    m_oManager.StopCue(a_riHandle);
  }
  void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT a_fUnused) override
  {
    if (a_iHandle >= 0) m_iNumCuesFaded++;
    m_oManager.FadeOutCue(a_iHandle, a_fTime, a_bStop, a_fUnused);
  }
  void SetCuePositionToUnit(Vorlen::TINT32 a_iHandle, AUnit* a_pUnit) override { m_oManager.SetCuePositionToUnit(a_iHandle, a_pUnit); }
  void SetCueVolume(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fVolume) override { m_oManager.SetCueVolume(a_iHandle, a_fVolume); }
  void SetCueFrequency(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fFrequency) override { m_oManager.SetCueFrequency(a_iHandle, a_fFrequency); }

  // Banks and samples are counted.
  void LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override { m_iNumSoundBanks += CountBanks(a_pValue); }
  Vorlen::TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override
  {
    m_iNumSoundBanks = std::max(m_iNumSoundBanks - CountBanks(a_pValue), 0);
    return TTRUE;
  }
  void LoadAmbientSoundBanks(const PBPropertyValue* a_pValue) override { m_oManager.LoadAmbientSoundBanks(a_pValue); }
  Vorlen::TBOOL UnloadAmbientSoundBanks() override { return m_oManager.UnloadAmbientSoundBanks(); }
  void LoadWaveBankSamples(const char*, Vorlen::TINT32, Vorlen::TINT32) override { m_iNumSampleLoads++; }
  void UnloadWaveBankSamples(const char*) override { m_iNumSampleUnloads++; }
  void LoadSoundBankSamples(const char*) override { m_iNumSampleLoads++; }

  // The rest as the sound manager hands it on.
  void LoadVoiceOver(const char* a_szName) override { m_oManager.LoadVoiceOver(a_szName); }
  Vorlen::TBOOL UnloadVoiceOver() override { return m_oManager.UnloadVoiceOver(); }
  Vorlen::TBOOL IsVoiceOverPlaying() const override { return m_oManager.IsVoiceOverPlaying(); }
  void PlayVoiceOverCue(Vorlen::TINT32 a_iCue, Vorlen::TINT32 a_iParam) override { m_oManager.PlayVoiceOverCue(a_iCue, a_iParam); }
  void PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const Vorlen::TVector4& a_rPosition) override
  {
    m_oManager.PlayVoiceOverLine(a_szName, a_szLine, a_rPosition);
  }
  void OpenSubtitles(const char* a_szName) override { m_oManager.OpenSubtitles(a_szName); }
  Vorlen::TBOOL CloseSubtitles() override { return m_oManager.CloseSubtitles(); }
  Vorlen::TINT32 GetMusicStreamState() const override { return m_oManager.GetMusicStreamState(); }
  void SetMusicStreamsPaused(Vorlen::TBOOL a_bPaused) override { m_oManager.SetMusicStreamsPaused(a_bPaused); }
  void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream) override { m_oManager.SetMusicEnabled(a_bEnabled, a_bCloseStream); }

  // What was asked.
  Vorlen::TINT32 GetNumCuesRequested() const { return m_iNumCuesRequested; }
  Vorlen::TINT32 GetLastCueRequested() const { return m_iLastCueRequested; }
  const Vorlen::TVector4& GetLastCuePosition() const { return m_vLastCuePosition; }
  Vorlen::TINT32 GetLastCueSurface() const { return m_iLastCueSurface; }
  Vorlen::TINT32 GetNumCuesPlayed() const { return m_iNumCuesPlayed; }
  Vorlen::TINT32 GetLastCue() const { return m_iLastCue; }
  Vorlen::TINT32 GetNumCuesStopped() const { return m_iNumCuesStopped; }
  Vorlen::TINT32 GetNumCuesFaded() const { return m_iNumCuesFaded; }
  Vorlen::TINT32 GetNumSampleLoads() const { return m_iNumSampleLoads; }
  Vorlen::TINT32 GetNumSampleUnloads() const { return m_iNumSampleUnloads; }
  Vorlen::TINT32 GetNumSoundBanks() const { return m_iNumSoundBanks; }

  // What the manager's channels hold.
  Vorlen::TINT32 GetCueNumber(Vorlen::TINT32 a_iHandle) const { return m_oManager.GetCueNumber(a_iHandle); }
  Vorlen::TFLOAT GetCueVolume(Vorlen::TINT32 a_iHandle) const { return m_oManager.GetCueVolume(a_iHandle); }
  Vorlen::TFLOAT GetCueFrequency(Vorlen::TINT32 a_iHandle) const { return m_oManager.GetCueFrequency(a_iHandle); }
  AUnit* GetCueUnit(Vorlen::TINT32 a_iHandle) const { return m_oManager.GetCueUnit(a_iHandle); }
  void EndCue(Vorlen::TINT32 a_iHandle) { m_oManager.EndCue(a_iHandle); }
  Vorlen::TINT32 GetNumCuesPlaying() const { return m_oManager.GetNumCuesPlaying(); }
  Vorlen::TFLOAT GetGlobalVolume() const { return m_oManager.GetGlobalVolume(); }

private:
  // The bank names of a value: one string or an array of them.
  static Vorlen::TINT32 CountBanks(const PBPropertyValue* a_pValue)
  {
    if (!a_pValue) return 0;
    if (a_pValue->GetType() == PBPropertyValue::Type::String) return 1;
    if (a_pValue->GetType() != PBPropertyValue::Type::Array || !a_pValue->GetArray()) return 0;
    return Vorlen::TINT32(a_pValue->GetArray()->GetSize());
  }

  static inline TRecordingSound* ms_pCurrent = nullptr;
  TRecordingSound* m_pPrevious;
  ASoundManager m_oManager;
  Vorlen::TINT32 m_iNumCuesRequested = 0;
  Vorlen::TINT32 m_iLastCueRequested = -1;
  Vorlen::TVector4 m_vLastCuePosition = Vorlen::TVector4::VEC_ZERO;
  Vorlen::TINT32 m_iLastCueSurface = -1;
  Vorlen::TINT32 m_iNumCuesPlayed = 0;
  Vorlen::TINT32 m_iLastCue = -1;
  Vorlen::TINT32 m_iNumCuesStopped = 0;
  Vorlen::TINT32 m_iNumCuesFaded = 0;
  Vorlen::TINT32 m_iNumSampleLoads = 0;
  Vorlen::TINT32 m_iNumSampleUnloads = 0;
  Vorlen::TINT32 m_iNumSoundBanks = 0;
};

}  // namespace testsupport
