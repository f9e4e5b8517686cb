// A sound service that records what the game asks of sound. For its life it
// is the world's sound service, and it plays the cues on a sound manager of
// its own over the small sound world of TSoundCues (the layer in its
// scripted mode), so that handles and cue slots behave as in the game.
// Header only: only the game's test programs need it.
//
//   testsupport::TRecordingSound oSound;
//   ... the code under test plays cues ...
//   EXPECT_EQ(oSound.GetLastCueRequested(), 12);
#pragma once

#include "Services/ASoundService.h"
#include "Sound/ASoundManager.h"
#include "support/TSoundCues.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"

namespace testsupport {

// Sits between the game and a real sound manager: the calls of interest are noted in counters and
// "last" fields, then passed on, so the handles and results returned are the manager's own. Cue
// calls go to the manager itself, while banks, samples, voice-over, subtitles and music go to the
// service it provides. Recorders may be nested, and each puts the one before it back, so they must
// end in the reverse order of their making. The counters are never reset; a test compares values
// before and after, or makes a new recorder.
class TRecordingSound : public ASoundService
{
public:
  // m_oCues is fully built before the body runs, so the recorder becomes the world's service only
  // once it has a manager to pass calls to.
  TRecordingSound() : m_pPrevious(ms_pCurrent)
  {
    ms_pCurrent = this;
    ASoundService::Set(this);
  }
  // The body runs before m_oCues is destroyed, so the service is handed back while the manager
  // still exists. The outermost recorder has no predecessor and passes null to Set.
  ~TRecordingSound() override
  {
    ms_pCurrent = m_pPrevious;
    ASoundService::Set(m_pPrevious);
  }
  // The object's address is registered as the service, and a copy would restore the predecessor a
  // second time.
  TRecordingSound(const TRecordingSound&) = delete;
  TRecordingSound& operator=(const TRecordingSound&) = delete;

  // The recorder in use, if any.
  static TRecordingSound* Current() { return ms_pCurrent; }
  ASoundManager& GetManager() { return m_oCues.GetManager(); }
  TSoundCues& GetCues() { return m_oCues; }
  // Reaches the manager directly, so calls made this way are not counted by the recorder.
  ASoundManager* operator->() { return &m_oCues.GetManager(); }
  // The manager's update with the time (0: the due events run).
  void Update(Vorlen::TFLOAT a_fDeltaTime = 0.0f) { m_oCues.Update(a_fDeltaTime); }

  // Cues.
  Vorlen::TINT32 PlayCue(Vorlen::TINT32 a_iCue) override
  {
    // Cues played without a position have their own count and last cue, apart from those of
    // PlayCueAtPositionEx.
    m_iNumCuesPlayed++;
    m_iLastCue = a_iCue;
    return Manager().PlayCue(a_iCue);
  }
  Vorlen::TINT32 PlayCueAtPositionEx(Vorlen::TINT32 a_iCue, const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fVolume, Vorlen::TBOOL a_bLoop,
                                     Vorlen::TFLOAT a_fDelay, Vorlen::TINT32 a_iSurface) override
  {
    // Noted before the manager is asked, so a request counts even if no cue comes of it. The
    // volume, loop flag and delay are passed on but not kept.
    m_iNumCuesRequested++;
    m_iLastCueRequested = a_iCue;
    m_vLastCuePosition = a_rPosition;
    m_iLastCueSurface = a_iSurface;
    return Manager().PlayCueAtPositionEx(a_iCue, a_rPosition, a_fVolume, a_bLoop, a_fDelay, a_iSurface);
  }
  // As the sound manager does it, through the recorded request.
  Vorlen::TINT32 PlayCueAtUnit(Vorlen::TINT32 a_iCue, AUnit* a_pUnit) override
  {
    // The position used when there is no unit, or when the unit has no steering.
    Vorlen::TVector4 vPosition = Vorlen::TVector4::VEC_ZERO;
    if (a_pUnit && a_pUnit->GetSteer()) vPosition = a_pUnit->GetSteer()->GetPositionRef();
    // Calls this object's own method and not the manager's PlayCueAtUnit, which would play the cue
    // without passing the recorder.
    const Vorlen::TINT32 iHandle = PlayCueAtPosition(a_iCue, vPosition);
    // The first position serves only the start; this ties the cue to the unit.
    Manager().SetCuePositionToUnit(iHandle, a_pUnit);
    return iHandle;
  }
  Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const override { return m_oCues.IsCueUsed(a_iHandle); }
  Vorlen::TINT32 GetCueSoundId(Vorlen::TINT32 a_iHandle) const override { return m_oCues.GetCueNumber(a_iHandle); }
  void StopCue(Vorlen::TINT32& a_riHandle) override
  {
    // Tested before the call, since the manager gets the handle by reference and may change it. A
    // negative handle stands for no cue and is not counted, though it is still passed on.
    if (a_riHandle >= 0) m_iNumCuesStopped++;
    Manager().StopCue(a_riHandle);
  }
  void FadeOutCue(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fTime, Vorlen::TBOOL a_bStop, Vorlen::TFLOAT a_fUnused) override
  {
    // Counts fades asked for, whether or not a_bStop is set; a fade does not add to the stopped
    // count.
    if (a_iHandle >= 0) m_iNumCuesFaded++;
    Manager().FadeOutCue(a_iHandle, a_fTime, a_bStop, a_fUnused);
  }
  void SetCuePositionToUnit(Vorlen::TINT32 a_iHandle, AUnit* a_pUnit) override { Manager().SetCuePositionToUnit(a_iHandle, a_pUnit); }
  void SetCueVolume(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fVolume) override { Manager().SetCueVolume(a_iHandle, a_fVolume); }
  void SetCueFrequency(Vorlen::TINT32 a_iHandle, Vorlen::TFLOAT a_fFrequency) override { Manager().SetCueFrequency(a_iHandle, a_fFrequency); }

  // Banks are loaded by the manager; sample loads are counted too.
  void LoadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override { Service().LoadSoundBanksFromProperty(a_pValue); }
  Vorlen::TBOOL UnloadSoundBanksFromProperty(const PBPropertyValue* a_pValue) override { return Service().UnloadSoundBanksFromProperty(a_pValue); }
  void LoadAmbientSoundBanks(const PBPropertyValue* a_pValue) override { Service().LoadAmbientSoundBanks(a_pValue); }
  Vorlen::TBOOL UnloadAmbientSoundBanks() override { return Service().UnloadAmbientSoundBanks(); }
  void LoadWaveBankSamples(const char* a_szName, Vorlen::TINT32 a_iFirst, Vorlen::TINT32 a_iLast) override
  {
    // Shares its counter with LoadSoundBankSamples, so one call of each gives 2.
    m_iNumSampleLoads++;
    Service().LoadWaveBankSamples(a_szName, a_iFirst, a_iLast);
  }
  void UnloadWaveBankSamples(const char* a_szName) override
  {
    // Only wave bank samples are counted here; unloading a whole sound bank is not.
    m_iNumSampleUnloads++;
    Service().UnloadWaveBankSamples(a_szName);
  }
  void LoadSoundBankSamples(const char* a_szName) override
  {
    m_iNumSampleLoads++;
    Service().LoadSoundBankSamples(a_szName);
  }

  // Not counted by the recorder; GetNumSoundBanks asks the manager instead.
  Vorlen::TBOOL LoadSoundBank(const char* a_szName) override { return Service().LoadSoundBank(a_szName); }
  void UnloadSoundBank(const char* a_szName) override { Service().UnloadSoundBank(a_szName); }

  // The rest as the sound manager hands it on.
  void LoadVoiceOver(const char* a_szName) override { Service().LoadVoiceOver(a_szName); }
  Vorlen::TBOOL UnloadVoiceOver() override { return Service().UnloadVoiceOver(); }
  Vorlen::TBOOL IsVoiceOverPlaying() const override { return Service().IsVoiceOverPlaying(); }
  void PlayVoiceOverCue(Vorlen::TINT32 a_iCue, Vorlen::TINT32 a_iParam) override
  {
    // Kept apart from the last cue, so a voice-over does not disturb what GetLastCue returns.
    m_iLastVoiceOverCue = a_iCue;
    Service().PlayVoiceOverCue(a_iCue, a_iParam);
  }
  void StopVoiceOver() override { Service().StopVoiceOver(); }
  void PlayVoiceOverLine(const char* a_szName, const char* a_szLine, const Vorlen::TVector4& a_rPosition) override
  {
    Service().PlayVoiceOverLine(a_szName, a_szLine, a_rPosition);
  }
  void OpenSubtitles(const char* a_szName) override { Service().OpenSubtitles(a_szName); }
  Vorlen::TBOOL CloseSubtitles() override { return Service().CloseSubtitles(); }
  Vorlen::TINT32 GetMusicStreamState() const override { return Service().GetMusicStreamState(); }
  void SetMusicStreamsPaused(Vorlen::TBOOL a_bPaused) override { Service().SetMusicStreamsPaused(a_bPaused); }
  void SetMusicEnabled(Vorlen::TBOOL a_bEnabled, Vorlen::TBOOL a_bCloseStream) override { Service().SetMusicEnabled(a_bEnabled, a_bCloseStream); }
  Vorlen::TBOOL IsMusicStream(const char* a_szName) const override { return Service().IsMusicStream(a_szName); }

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
  // The manager's present number, unlike the running counts above, so it can also fall.
  Vorlen::TINT32 GetNumSoundBanks() const { return m_oCues.GetManager().GetNumSoundBanks(); }
  Vorlen::TINT32 GetLastVoiceOverCue() const { return m_iLastVoiceOverCue; }

  // What the manager's cue slots hold.
  Vorlen::TINT32 GetCueNumber(Vorlen::TINT32 a_iHandle) const { return m_oCues.GetCueNumber(a_iHandle); }
  Vorlen::TFLOAT GetCueVolume(Vorlen::TINT32 a_iHandle) const { return m_oCues.GetCueVolume(a_iHandle); }
  Vorlen::TFLOAT GetCueFrequency(Vorlen::TINT32 a_iHandle) const { return m_oCues.GetCueFrequency(a_iHandle); }
  // Lets a test end a cue itself; it does not pass through StopCue, so the stopped count stays the
  // same.
  void EndCue(Vorlen::TINT32 a_iHandle) { m_oCues.EndCue(a_iHandle); }
  Vorlen::TINT32 GetNumCuesPlaying() const { return m_oCues.GetNumCuesPlaying(); }

private:
  ASoundManager& Manager() { return m_oCues.GetManager(); }
  // The service is fetched anew at each call and dereferenced unchecked, so the manager must have
  // one.
  ASoundService& Service() { return *m_oCues.GetManager().GetService(); }
  // The cast reaches the non-const GetManager from const methods; the result is const again, so
  // callers get only the service's const methods.
  const ASoundService& Service() const { return *const_cast<TSoundCues&>(m_oCues).GetManager().GetService(); }

  // Inline, so that the header can define it without a source file and all the units of a program
  // share one pointer.
  static inline TRecordingSound* ms_pCurrent = nullptr;
  // Declared before m_oCues and set from ms_pCurrent, so it holds the earlier recorder before this
  // one takes over.
  TRecordingSound* m_pPrevious;
  TSoundCues m_oCues;
  Vorlen::TINT32 m_iNumCuesRequested = 0;
  // -1 means that nothing has been asked for yet, as in the other "last" fields that start at -1.
  Vorlen::TINT32 m_iLastCueRequested = -1;
  Vorlen::TINT32 m_iLastVoiceOverCue = -1;
  Vorlen::TVector4 m_vLastCuePosition = Vorlen::TVector4::VEC_ZERO;
  Vorlen::TINT32 m_iLastCueSurface = -1;
  Vorlen::TINT32 m_iNumCuesPlayed = 0;
  Vorlen::TINT32 m_iLastCue = -1;
  Vorlen::TINT32 m_iNumCuesStopped = 0;
  Vorlen::TINT32 m_iNumCuesFaded = 0;
  Vorlen::TINT32 m_iNumSampleLoads = 0;
  Vorlen::TINT32 m_iNumSampleUnloads = 0;
};

}  // namespace testsupport
