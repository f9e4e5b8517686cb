// The scripted sequence: voice-over, sound, subtitles, the clock kept in
// step with the voice, and the named commands the player acts on itself.
#include "Presentation/Sequences/ASSeq.h"

#include "Assets/AModelInstance.h"
#include "FSM/ASSeqActorInterface.h"
#include "FX/AGameTimeFXManager.h"
#include "GUI/ASubtitle.h"
#include "GUI/ASubtitleManager.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Sub-stream of the voice line the clock follows, or -1 for none. It is static like the clocks
// below, so all sequences share one voice line and one set of clocks.
TINT32 ASSeq::ms_iVoiceSubStream = -1;
TFLOAT ASSeq::ms_fSyncRate = ASSeq::DEFAULT_SYNC_RATE;
TINT32 ASSeq::ms_iLastVoiceMs = 0;
TFLOAT ASSeq::ms_fVoiceClock = 0.0f;
TFLOAT ASSeq::ms_fVoiceExtrapolation = 0.0f;
TFLOAT ASSeq::ms_fSyncClock = 0.0f;
TFLOAT ASSeq::ms_fMasterClock = 0.0f;
// Time source for stamping a voice request; as a function pointer it can be swapped for another
// clock.
ASSeq::t_RealClock ASSeq::ms_pfnRealClock = &ASSeq::SystemSeconds;

TFLOAT ASSeq::SystemSeconds()
{
  return g_oSystemManager.GetTimer().GetCurrentSeconds();
}

// Turns the frame's step into the step the sequence should advance by, stretched or shortened so
// that the sync clock drifts towards the voice clock instead of jumping. A result of 0 holds the
// sequence still.
TFLOAT ASSeq::VoiceSyncDeltaTime(TFLOAT a_fDeltaTime)
{
  // Returns before any clock is touched, so a pause adds nothing to them.
  if (g_oSystemManager.IsPaused()) return 0.0f;
  TFLOAT fDeltaTime = a_fDeltaTime;
  TINT32 iPosition = 0;
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  const TBOOL bPlaying = pVoice && pVoice->IsPlaying();
  if (ms_iVoiceSubStream != -1)
  {
    iPosition = pVoice ? pVoice->GetTime() : 0;
    // The game waits while the voice loads.
    if (!bPlaying) return 0.0f;
    // The streamer may report the same position for several frames, so the voice clock runs on by
    // the frame step and remembers that guess. The next real advance takes the guess back: at
    // 0.500, two frames of 0.016 give 0.532, then a move from 500 to 540 ms gives 0.532 - 0.032 +
    // 0.040 = 0.540.
    if (iPosition - ms_iLastVoiceMs > 0)
    {
      ms_fVoiceClock = (ms_fVoiceClock - ms_fVoiceExtrapolation) + TFLOAT(iPosition - ms_iLastVoiceMs) * 0.001f;
      ms_fVoiceExtrapolation = 0.0f;
    }
    else
    {
      ms_fVoiceExtrapolation += fDeltaTime;
      ms_fVoiceClock += fDeltaTime;
    }
    ms_iLastVoiceMs = iPosition;
    ms_fSyncClock += fDeltaTime;
  }
  ms_fMasterClock += fDeltaTime;

  // Positive when the voice is ahead and the sequence must hurry. This also runs with no voice
  // active, so a difference left over from a finished line is still worked off.
  const TFLOAT fDiff = ms_fVoiceClock - ms_fSyncClock;
  TFLOAT fCorrection = 0.0f;
  if (fDiff > 0.0001f)
  {
    // The correction is capped in proportion to the step, so a large gap closes over several
    // frames. At a rate of 0.25, a step of 0.04 grows to at most 0.05.
    const TFLOAT fLimit = ms_fSyncRate * fDeltaTime;
    fCorrection = fLimit < fDiff ? fLimit : fDiff;
  }
  else if (fDiff < -0.0001f)
  {
    const TFLOAT fLimit = -(ms_fSyncRate * fDeltaTime);
    fCorrection = fLimit > fDiff ? fLimit : fDiff;
    // Slowing down never takes more than half the step, so time keeps moving forward. With a step
    // of 0.04 and a correction of -0.03, only 0.01 would remain, so the correction becomes -0.02.
    if (fDeltaTime * 0.5f > fDeltaTime + fCorrection) fCorrection = -(fDeltaTime * 0.5f);
  }
  if (fCorrection != 0.0f)
  {
    // The clocks take the same correction as the returned step, otherwise they would no longer
    // match the time the caller advances by.
    fDeltaTime += fCorrection;
    ms_fSyncClock += fCorrection;
    ms_fMasterClock += fCorrection;
  }
  // Feeds the master clock's lead over the voice into the sync clock, which lowers the next call's
  // difference and slows the sequence. A master clock of 2.10 at 2000 ms adds 0.10; a lag
  // subtracts in the same way.
  if (ms_iVoiceSubStream != -1 && bPlaying) ms_fSyncClock = ms_fSyncClock + ms_fMasterClock - TFLOAT(iPosition) * 0.001f;
  return fDeltaTime;
}

// Sound and voice-over

void ASSeq::StartSound(TINT32, const ASSeqCommand* a_pCommand)
{
  // A value of 1 in argument 5 is a one-shot cue, played here; 0 is a voice line, which
  // UpdateSound starts and follows.
  if (a_pCommand->GetInt(5) == 1) ASoundService::Get().PlayCue(a_pCommand->GetInt(4));
}

// Returns true when the command is finished. For a voice line, the first call requests it and
// later calls return false while it is pending or playing; once it is neither, the line counts as
// over.
TBOOL ASSeq::UpdateSound(TINT32, const ASSeqCommand* a_pCommand, TFLOAT)
{
  if (!m_bPlaying || a_pCommand->GetInt(5) != 0) return TTRUE;
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  const TINT32 iSubStream = a_pCommand->GetInt(4);
  // Another command's line is still active: it is cut off and its state cleared, so that the code
  // below can start this one.
  if (ms_iVoiceSubStream != -1 && ms_iVoiceSubStream != iSubStream)
  {
    if (pVoice && pVoice->IsPlaying()) pVoice->Stop();
    ms_iVoiceSubStream = -1;
    m_bWaitingForVoice = TFALSE;
    RemoveSubtitle();
  }
  if (ms_iVoiceSubStream != -1)
  {
    if (pVoice && pVoice->IsPlayPending()) return TFALSE;
    if (pVoice && pVoice->IsPlaying())
    {
      UpdateSubtitle();
      return TFALSE;
    }
    ms_iVoiceSubStream = -1;
    RemoveSubtitle();
    return TTRUE;
  }
  // An abandoned line is reported as finished without being played. The mark is used up here, so a
  // later command with the same sub-stream plays normally.
  if (m_iAbandonedSubStream == iSubStream)
  {
    m_iAbandonedSubStream = -1;
    return TTRUE;
  }
  if (pVoice) pVoice->PlaySubStream(iSubStream, 0);
  // Set even without a streamer; the next call then finds nothing pending or playing and finishes
  // the command.
  ms_iVoiceSubStream = iSubStream;
  // Left at the old line's position, the new line's first reading would look like no progress.
  ms_iLastVoiceMs = 0;
  RemoveSubtitle();
  m_bWaitingForVoice = TTRUE;
  m_fVoiceRequestTime = ms_pfnRealClock();
  ms_fVoiceClock = 0.0f;
  ms_fSyncClock = 0.0f;
  m_fMasterWaitTarget = 0.0f;
  ms_fMasterClock = 0.0f;
  return TFALSE;
}

// Called on each update while the line plays. The subtitle is created once the streamer knows the
// sample's length and name; after that only its time is moved along.
void ASSeq::UpdateSubtitle()
{
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  if (!pVoice) return;
  if (m_pSubtitle)
  {
    m_pSubtitle->SetTime(pVoice->GetTime());
    return;
  }
  const char* szSample = pVoice->GetCurrentSampleName();
  if (pVoice->GetLength() <= 0 || !szSample) return;
  char szName[64];
  const size_t uiLength = strlen(szSample);
  // A name needs room for its terminator, so one of 64 characters or more gets no subtitle.
  if (uiLength >= sizeof(szName)) return;
  // Subtitles are looked up by the lower-case sample name without its extension: "Intro_01.WAV"
  // becomes "intro_01". The loop copies the terminator too.
  for (size_t i = 0; i <= uiLength; i++) szName[i] = (szSample[i] >= 'A' && szSample[i] <= 'Z') ? char(szSample[i] - 'A' + 'a') : szSample[i];
  if (uiLength > 4 && strcmp(szName + uiLength - 4, ".wav") == 0) szName[uiLength - 4] = '\0';
  ASubtitleManager* pSubtitles = ASubtitleManager::GetSingleton();
  m_pSubtitle = pSubtitles ? pSubtitles->CreateSubtitle(szName, -1.0f, TFALSE) : TNULL;
  if (m_pSubtitle) TUtil::Log(TUtil::LogType_Info, "[sseq] subtitle of the voice line '%s'\n", szName);
}

// Does nothing without a subtitle, so callers need not check first. The pointer is cleared even
// when the manager is gone.
void ASSeq::RemoveSubtitle()
{
  if (!m_pSubtitle) return;
  if (ASubtitleManager* pSubtitles = ASubtitleManager::GetSingleton()) pSubtitles->ReleaseSubtitle(m_pSubtitle);
  m_pSubtitle = TNULL;
}

// Named commands

void ASSeq::StartDayTransition(const ASSeqCommand* a_pCommand)
{
  const char* szPhase = a_pCommand->GetString(4);
  const char* szWeather = a_pCommand->GetString(5);
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton();
  TINT32 iWeather = szWeather ? AWeatherManager::GetWeatherFromName(szWeather) : -1;
  const TINT32 iPhase = szPhase ? AGameTimeManager::GetDayPhaseFromName(TPString8(szPhase)) : -1;
  // A known day phase overrides the effects for that phase and the given weather, or the current
  // weather if none is named. The weather itself is not changed on this path.
  if (iPhase != -1)
  {
    if (iWeather == -1) iWeather = pWeather ? pWeather->GetWeather() : 0;
    if (pEffects) pEffects->SetOverrideFX(pEffects->GetSettings(iWeather, iPhase));
    return;
  }
  // A text that is no day phase is tried as the name of an effect setting; a valid weather is then
  // applied as well.
  if (szPhase && *szPhase && pEffects)
    if (const AGameTimeFX* pFX = pEffects->FindFX(szPhase)) pEffects->SetOverrideFX(pFX);
  if (iWeather != -1 && pWeather) pWeather->SetWeather(iWeather);
}

// The lighting and day commands are complete here and return. Other names go on to the track's
// actor, and "UI" opens the panel only on a master track that has no actor.
void ASSeq::StartNamed(TINT32 a_iTrack, const ASSeqCommand* a_pCommand)
{
  const char* szName = a_pCommand->GetString(3);
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (T2String8::Compare(szName, "ShowCredits") == 0)
  {
    // Over black; the sequence's fader is black again when they close.
    if (AGameStateController* pStates = AGameStateController::GetSingleton()) pStates->PushState(new ACreditsState(TTRUE, TTRUE));
    if (m_pController) m_pController->GetFade()->FadeIn(1.0f);
    Stop();
  }
  else if (T2String8::Compare(szName, "SetDayTransition") == 0)
  {
    StartDayTransition(a_pCommand);
    return;
  }
  else if (T2String8::Compare(szName, "SetLightMag") == 0)
  {
    const char* szIndex = a_pCommand->GetString(4);
    const char* szValue = a_pCommand->GetString(5);
    if (pTerrain) pTerrain->SetLightMag(szIndex ? atoi(szIndex) : 0, szValue ? TFLOAT(atof(szValue)) : 0.0f);
    return;
  }
  else if (T2String8::Compare(szName, "SetLightOveride") == 0)
  {
    const char* szOn = a_pCommand->GetString(4);
    if (pTerrain) pTerrain->SetLightOverride(szOn && atoi(szOn) != 0);
    return;
  }
  if (ASSeqActorInterface* pActor = GetActor(a_iTrack))
    pActor->StartCommand(SSEQCMD_NAMED, a_pCommand);
  else if (IsMasterTrack(a_iTrack) && T2String8::Compare(szName, "UI") == 0)
    m_oUI.Open(a_pCommand->GetString(4));
}

TBOOL ASSeq::UpdateNamed(TINT32 a_iTrack, const ASSeqCommand* a_pCommand, TFLOAT a_fDeltaTime)
{
  const char* szName = a_pCommand->GetString(3);
  if (T2String8::Compare(szName, "ShowCredits") == 0)
  {
    AGameStateController* pStates = AGameStateController::GetSingleton();
    if (pStates && pStates->IsCurrentState("ACreditsState")) return TTRUE;
  }
  else if (T2String8::Compare(szName, "particle") == 0)
    return UpdateParticle(a_pCommand);
  if (ASSeqActorInterface* pActor = GetActor(a_iTrack)) return pActor->UpdateCommand(SSEQCMD_NAMED, a_pCommand, a_fDeltaTime);
  // Without an actor a command finishes at once, except "UI" on the master track, which holds
  // until the panel has closed.
  return !(IsMasterTrack(a_iTrack) && T2String8::Compare(szName, "UI") == 0 && m_oUI.IsOpen());
}

// Empties the slot the effect was stored in, making it free for UpdateParticle again.
void ASSeq::OnEffectEnded(void* a_pSlot)
{
  *static_cast<AParticleEffect**>(a_pSlot) = TNULL;
}

// Finishes in a single update whether or not an effect was made. An unknown bone or type, or a
// lack of free slots, simply gives no effect.
TBOOL ASSeq::UpdateParticle(const ASSeqCommand* a_pCommand)
{
  AModelInstance* pModel = m_pController ? m_pController->GetAttachmentManager().GetModelInstance() : TNULL;
  const char* szType = a_pCommand->GetString(4);
  const char* szBone = a_pCommand->GetString(5);
  if (!pModel || !szType || !szBone) return TTRUE;
  const TINT32 iBone = pModel->GetBoneID(TPString8(szBone));
  AEffectService& rEffects = AEffectService::Get();
  const TINT32 iType = rEffects.FindEffectType(szType);
  TINT32 iSlot = -1;
  for (TINT32 i = 0; i < MAX_EFFECTS && iSlot < 0; i++)
    if (!m_apEffects[i]) iSlot = i;
  if (iBone < 0 || iType < 0 || iSlot < 0) return TTRUE;
  AParticleEffect* pEffect = rEffects.CreateEffect(iType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  if (!pEffect) return TTRUE;
  rEffects.AttachEffect(pEffect, pModel, iBone, 1, 1);
  m_apEffects[iSlot] = pEffect;
  // The callback receives the slot's address, so the effects array must stay in place for as long
  // as the effect can still end.
  rEffects.SetEffectEndCallback(
      pEffect, [](AParticleEffect*, void* a_pSlot) { OnEffectEnded(a_pSlot); }, &m_apEffects[iSlot]);
  return TTRUE;
}
