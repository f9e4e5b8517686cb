/*
 * Chooses and fades the music, in one of two ways. Until AGameLoader reports the main game loaded,
 * UpdateCueMusic plays one sound cue taken from the current game state; afterwards
 * UpdateStreamMusic picks a named stream by mission, place and time of day, and fades
 * AMultiplexStreamPlayer from the old one to the new. A stream change spans many frames:
 * m_strCurrentStream keeps the old name until the player has closed, then takes the new one, which
 * is opened and faded in. The fade flags and timer carry a fade from frame to frame, and a forced
 * sound takes the place of either choice.
 */
#include "Sound/AMusicManager.h"

#include "ARandom.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Helpers/ABikeManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AWeatherManager.h"
#include "Quests/AQuestManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/ASoundManager.h"
#include "Tasks/ARootTask.h"
#include "UnitMovement/PathfindingNetworks/AInteriorGoal.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AMusicManager, TTask, 0, 1)

static const TFLOAT s_fMusicFrameTime = 1.0f / 30.0f;

// In the cue and sound fields -1 means none. m_bEnabled starts false, so OnUpdate plays nothing
// before SetEnabled turns it on.
AMusicManager::AMusicManager()
    : m_vGravePosition(TVector4::VEC_ZERO),
      m_bNearGrave(TFALSE),
      m_pLastState(TNULL),
      m_iLastPhase(NO_PHASE),
      m_iLastChildCount(0),
      m_bEnabled(TFALSE),
      m_fVolume(1.0f),
      m_iMusicCue(-1),
      m_iMusicSound(-1),
      m_iBackgroundCue(-1),
      m_iForcedSound(-1),
      m_fFadeTimer(0.0f),
      m_fFadeTime(0.0f),
      m_bFadingOut(TFALSE),
      m_bFadingIn(TFALSE),
      m_bForceUpdate(TFALSE),
      m_iSavedStreamTime(-1),
      m_iRainCue(-1)
{
}

AMusicManager::~AMusicManager() = default;

TBOOL AMusicManager::IsRootPaused()
{
  ARootTask* pRoot = ARootTask::GetSingleton();
  return pRoot && pRoot->IsPaused();
}

TBOOL AMusicManager::IsAudioOptionsOnStack()
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  return pStates && pStates->IsStateOnStack(TPString8("AAudioOptionsState"));
}

TBOOL AMusicManager::IsRainHeard() const
{
  AWeatherManager* pWeather = AWeatherManager::GetSingleton();
  return !IsRootPaused() && pWeather && (pWeather->IsRaining() || pWeather->IsHeavyRain());
}

void AMusicManager::StopMusicCue()
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->StopCue(m_iMusicCue);
  m_iMusicCue = -1;
}

// Layers 0 and 1 carry the music, 2 and 3 the rain, which is silent unless IsRainHeard. The
// volumes are stored so that a later fade can start from what GetChannelVolume(0) reports.
void AMusicManager::SetStreamVolumes(AMultiplexStreamPlayer& a_rPlayer, TFLOAT a_fMusic)
{
  const TFLOAT fRain = IsRainHeard() ? a_fMusic : 0.0f;
  a_rPlayer.SetChannelVolume(a_fMusic, 0, TTRUE);
  a_rPlayer.SetChannelVolume(a_fMusic, 1, TTRUE);
  a_rPlayer.SetChannelVolume(fRain, 2, TTRUE);
  a_rPlayer.SetChannelVolume(fRain, 3, TTRUE);
}

// Switching

void AMusicManager::SetEnabled(TBOOL a_bEnable, TBOOL a_bWait)
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  // The flags hold back enabling only; disabling goes through whatever they say.
  if (a_bEnable && pStates && (pStates->GetFlags() & NO_MUSIC_FLAGS)) return;
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (a_bEnable)
    Restart();
  else
  {
    AGameState* pCurrent = pStates && pStates->GetNumStates() > 0 ? pStates->GetCurrentState() : TNULL;
    const TBOOL bStartMenu = pCurrent && pCurrent->GetClass() == &TGetClass(AStartMenuState);
    // Turning the music off in the start menu keeps how far its stream cue had played, so
    // UpdateCueMusic can set a later cue to that time. From other states -1 is saved and the music
    // starts at its beginning.
    m_iSavedStreamTime = bStartMenu && pSound && pSound->IsCueUsed(m_iMusicCue) ? pSound->GetStreamCueTime(m_iMusicCue) : -1;
    StopMusicCue();
    if (AGameLoader::IsMainGameLoaded())
    {
      AMultiplexStreamPlayer* pPlayer = AMultiplexStreamPlayer::GetSingleton();
      if (pPlayer && pPlayer->GetState() != AMultiplexStreamPlayer::STATE_CLOSED) pPlayer->Stop(a_bWait);
      m_strCurrentStream = TPString8();
      m_strMissionStream = TPString8();
      m_bFadingIn = m_bFadingOut = TFALSE;
      m_fFadeTimer = 0.0f;
    }
    // With the state forgotten, the next UpdateCueMusic takes whatever state is current as a
    // change.
    m_pLastState = TNULL;
  }
  m_bEnabled = a_bEnable;
  if (pSound) pSound->OnUpdate(s_fMusicFrameTime);
  m_fFadeTime = 1.0f;
}

void AMusicManager::Restart()
{
  if (AGameLoader::IsMainGameLoaded())
  {
    OnUpdate(0.0f);
    return;
  }
  StopMusicCue();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pCurrent = pStates && pStates->GetNumStates() > 0 ? pStates->GetCurrentState() : TNULL;
  m_iLastChildCount = pCurrent ? pCurrent->GetNumChildStates() : 0;
  AMiniGameInstructionState* pInstructions = pCurrent && pCurrent->IsA(&TGetClass(AMiniGameInstructionState)) ? static_cast<AMiniGameInstructionState*>(pCurrent) : TNULL;
  // An instruction state uses the sound of its mini-game state, even over a forced sound, and none
  // if it has no such state. Elsewhere the forced sound comes before the state's own.
  if (pInstructions)
    m_iMusicSound = pInstructions->GetMiniGameState() ? pInstructions->GetMiniGameState()->GetSound() : -1;
  else
    m_iMusicSound = m_iForcedSound != -1 ? m_iForcedSound : (pCurrent ? pCurrent->GetSound() : -1);
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  m_iLastPhase = pTime ? pTime->GetCurrentDayPhase() : NO_PHASE;
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (m_iMusicSound != -1 && pSound) m_iMusicCue = pSound->PlayCue(m_iMusicSound);
}

TBOOL AMusicManager::Reset()
{
  m_iMusicCue = -1;
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->OnUpdate(s_fMusicFrameTime);
  m_strCurrentStream = TPString8();
  m_strMissionStream = TPString8();
  m_bFadingIn = m_bFadingOut = TFALSE;
  m_fFadeTimer = 0.0f;
  m_iSavedStreamTime = -1;
  AMultiplexStreamPlayer* pPlayer = AMultiplexStreamPlayer::GetSingleton();
  // Stop waits here until the stream is closed, so no half-closed stream is carried past the
  // reset.
  if (AGameLoader::IsMainGameLoaded() && pPlayer && pPlayer->GetState() != AMultiplexStreamPlayer::STATE_CLOSED) pPlayer->Stop(TTRUE);
  m_pLastState = TNULL;
  m_iForcedSound = -1;
  return TTask::Reset();
}

// With a fade, m_iMusicSound is dropped along with the cue, so even the same sound counts as new
// and starts again. Without one, UpdateCueMusic lets the cue play on if the forced update picks
// the same sound.
void AMusicManager::ClearForcedSound(TBOOL a_bFade)
{
  if (m_iForcedSound == -1) return;
  if (a_bFade)
  {
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->FadeOutCue(m_iMusicCue, 1.0f, TTRUE);
    m_iMusicCue = -1;
    m_iMusicSound = -1;
  }
  m_iForcedSound = -1;
  m_bForceUpdate = TTRUE;
}

TBOOL AMusicManager::IsMusicOver() const
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  return m_iMusicCue == -1 || !pSound || !pSound->IsCueUsed(m_iMusicCue);
}

// Only stores the value. UpdateCueMusic sets the cue to it, while FadeInStream moves a playing
// stream towards it step by step.
void AMusicManager::SetVolume(TFLOAT a_fVolume)
{
  m_fVolume = a_fVolume < 0.0f ? 0.0f : (a_fVolume > 1.0f ? 1.0f : a_fVolume);
}

// While a cue is held a further call does nothing, even for another sound; StopBackgroundMusic has
// to come first.
void AMusicManager::PlayBackgroundMusic(TINT32 a_iSoundId)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (m_iBackgroundCue == -1 && pSound) m_iBackgroundCue = pSound->PlayCue(a_iSoundId);
}

void AMusicManager::StopBackgroundMusic()
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->StopCue(m_iBackgroundCue);
  m_iBackgroundCue = -1;
}

// The frame

TBOOL AMusicManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  // Cleared each frame; ChooseStream sets it again for as long as the grave's stream is wanted.
  m_bNearGrave = TFALSE;
  if (m_bEnabled)
  {
    if (AGameLoader::IsMainGameLoaded())
      UpdateStreamMusic(a_fDeltaTime);
    else
      UpdateCueMusic();
  }
  return TTask::OnUpdate(a_fDeltaTime);
}

void AMusicManager::UpdateCueMusic()
{
  if (IsRootPaused() && !g_oSystemManager.IsPaused()) return;
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (!pSound) return;
  // A saved time can be applied only once the cue's stream is ready and active, so this is tried
  // at each update and the value is dropped after use.
  if (m_iMusicCue != -1 && m_iSavedStreamTime != -1 && pSound->IsCueStreamReady(m_iMusicCue) && pSound->IsStreamCueActive(m_iMusicCue))
  {
    pSound->SetStreamCueTime(m_iMusicCue, m_iSavedStreamTime);
    m_iSavedStreamTime = -1;
  }
  AGameStateController* pStates = AGameStateController::GetSingleton();
  AGameState* pState = pStates && pStates->GetNumStates() > 0 ? pStates->GetCurrentState() : TNULL;
  const TINT32 iChildren = pState ? pState->GetNumChildStates() : 0;
  const TINT32 iStateSound = pState ? pState->GetSound() : -1;
  const TINT32 iChildSound = pState ? pState->GetChildStatesSound() : -1;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iPhase = pTime ? pTime->GetCurrentDayPhase() : NO_PHASE;
  const TBOOL bChanged = pState != m_pLastState || iPhase != m_iLastPhase || iChildren != m_iLastChildCount;
  // A change to a state without a sound of its own or from its children leaves the present music
  // playing.
  if (m_bForceUpdate || (bChanged && (iStateSound != -1 || iChildSound != -1)))
  {
    m_bForceUpdate = TFALSE;
    // The forced sound wins, then the children's, then the state's own: a state with sound 12 and
    // a child with 30 plays 30, or 7 if 7 is forced. When the result equals m_iMusicSound the cue
    // is not restarted.
    const TINT32 iSound = m_iForcedSound != -1 ? m_iForcedSound : (iChildSound != -1 ? iChildSound : iStateSound);
    if (iSound != m_iMusicSound)
    {
      m_iMusicSound = iSound;
      StopMusicCue();
      m_iMusicCue = pSound->PlayCueEx(iSound, 0.0f, TFALSE, 0.0f, -1);
      pSound->FadeCue(m_iMusicCue, 1.0f, 1.0f);
    }
  }
  m_pLastState = pState;
  m_iLastPhase = iPhase;
  m_iLastChildCount = iChildren;
  if (m_iMusicCue != -1 && pSound->IsCueUsed(m_iMusicCue) && pSound->GetCueVolume(m_iMusicCue) != m_fVolume) pSound->SetCueVolume(m_iMusicCue, m_fVolume);
}

// Names the stream wanted this frame. It returns false while the root task is paused, which ends
// UpdateStreamMusic before any fade moves on. With a_rSuppressed set the name stays empty, and the
// stream is faded out and held paused instead of closed.
TBOOL AMusicManager::ChooseStream(AMultiplexStreamPlayer& a_rPlayer, TPString8& a_rDesired, TBOOL& a_rSuppressed)
{
  StopMusicCue();
  if (IsRootPaused())
  {
    // Adds a pause only when the shared count is 0, otherwise each paused frame would add another.
    // A system pause is left to the player's own listener, which counts it itself.
    if (!AMultiplexStreamPlayer::IsPaused() && !g_oSystemManager.IsPaused()) a_rPlayer.SetPaused(TTRUE);
    return TFALSE;
  }
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  const TBOOL bMission = pQuests && pQuests->IsMissionMusicPlaying();
  if (!bMission) m_strMissionStream = TPString8();
  if (bMission)
  {
    // Drawn once and kept until the mission music ends; without this test a new stream could be
    // picked every frame.
    if (m_strMissionStream.IsEmpty())
    {
      static const char* const s_aszMissionStreams[4] = {"mission", "mission02", "mission03", "mission04"};
      ARandom* pRandom = ARandom::GetSingleton();
      const TINT32 r = pRandom ? pRandom->m_oRandom.GetInt(4) : 0;
      m_strMissionStream = TPString8(s_aszMissionStreams[r & 3]);
    }
    a_rDesired = m_strMissionStream;
  }
  else
  {
    AGameTimeFXManager* pArea = AGameTimeFXManager::GetSingleton();
    AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
    if (pArea && (pArea->IsInJunkyard() || pArea->IsAtJunkyardEntrance() || pArea->IsInWoods()))
      a_rSuppressed = TTRUE;
    else if (pTime && pTime->IsItNight())
    {
      const TINT32 iAct = pQuests ? pQuests->GetAct() : 0;
      // Act 3 counts at any tier, act 2 only from tier 19 on. At night in the barn area, unless
      // the hill's stream applies, the name stays empty without suppression, so the stream fades
      // out and closes.
      const TBOOL bLate = iAct == 3 || (iAct == 2 && pQuests && pQuests->GetTier() > 18);
      if (bLate && pArea && pArea->IsOnHill())
      {
        a_rDesired = TPString8("TDeath");
        m_bNearGrave = TTRUE;
      }
      else if (!(pArea && pArea->IsInBarnArea()))
        a_rDesired = TPString8("PZ_NIGHT");
    }
    else
    {
      ABikeManager* pBikes = ABikeManager::GetSingleton();
      a_rDesired = TPString8(pBikes && pBikes->IsActive() ? "Bike" : "PZ_DAY");
    }
  }
  // Takes one off the pause count, such as the pause made above or by FadeOutStream. In a
  // suppressed place the pause stays, which keeps the stream silent.
  if (!a_rSuppressed && AMultiplexStreamPlayer::IsPaused()) a_rPlayer.SetPaused(TFALSE);
  return TTRUE;
}

void AMusicManager::FadeOutStream(AMultiplexStreamPlayer& a_rPlayer, const TPString8& a_rDesired, TBOOL a_bSuppressed, TFLOAT a_fDeltaTime)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (!m_bFadingOut)
  {
    m_bFadingOut = TTRUE;
    m_fFadeTime = a_rDesired == TPString8("Bike") ? 1.0f : 2.0f;
    // Starts the timer at the point that matches the present volume, so cutting into a
    // half-finished fade-in makes no jump: volume 0.25 with m_fVolume 1.0 and a fade time of 2.0
    // gives 1.5, leaving 0.5 seconds to fade.
    m_fFadeTimer = m_fVolume > 0.0f ? (1.0f - a_rPlayer.GetChannelVolume(0) / m_fVolume) * m_fFadeTime : 0.0f;
    // The stream's rain layers fade out with its music, so a separate rain cue rises over the
    // remaining time to bridge the gap. FadeInStream fades it out once the next stream comes in.
    if (IsRainHeard() && pSound)
    {
      if (m_iRainCue == -1)
        m_iRainCue = pSound->PlayCueEx(RAIN_SOUND, 0.0f, TFALSE, 0.0f, -1);
      else
        pSound->SetCueVolume(m_iRainCue, 1.0f);
      pSound->FadeCue(m_iRainCue, m_fFadeTime - m_fFadeTimer, 1.0f);
    }
  }
  m_fFadeTimer += a_fDeltaTime;
  TFLOAT v = m_fFadeTime > 0.0f ? (1.0f - m_fFadeTimer / m_fFadeTime) * m_fVolume : 0.0f;
  v = v < 0.0f ? 0.0f : (v > m_fVolume ? m_fVolume : v);
  SetStreamVolumes(a_rPlayer, v);
  if (v > 0.0f) return;
  // For a change of stream, stopping leads through STATE_READY to the closing in
  // UpdateStreamMusic. Under suppression the stream stays open, paused at volume 0, and
  // m_strCurrentStream keeps its name, so when the same stream is wanted again it plays on from
  // there.
  if (!a_bSuppressed)
  {
    m_bFadingOut = TFALSE;
    m_fFadeTimer = 0.0f;
    a_rPlayer.StopPlayback();
  }
  else if (!AMultiplexStreamPlayer::IsPaused())
    a_rPlayer.SetPaused(TTRUE);
}

// Called each frame while the wanted stream is the current one, it takes the player from closed
// through ready to playing, then raises the volume. False tells UpdateStreamMusic to end the frame
// there.
TBOOL AMusicManager::FadeInStream(AMultiplexStreamPlayer& a_rPlayer, TFLOAT a_fDeltaTime)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  switch (a_rPlayer.GetState())
  {
    case AMultiplexStreamPlayer::STATE_CLOSED: a_rPlayer.SelectStream(m_strCurrentStream.GetString()); break;
    case AMultiplexStreamPlayer::STATE_READY:
    {
      a_rPlayer.Play(0.0f);
      if (m_bFadingIn)
      {
        if (IsRootPaused() && IsAudioOptionsOnStack()) a_rPlayer.Update(a_fDeltaTime);
        return TFALSE;
      }
      // Near the grave no fade-in begins, and STATE_PLAYING leaves the volume alone too: layers 0
      // and 1 stay at the 0 given to Play unless other code sets them.
      if (m_bNearGrave) break;
      m_bFadingIn = TTRUE;
      const TBOOL bAtOnce = m_strCurrentStream == TPString8("Bike") || m_strCurrentStream == TPString8("mission");
      m_fFadeTime = bAtOnce ? 0.0f : 1.0f;
      m_fFadeTimer = m_fVolume > 0.0f ? a_rPlayer.GetChannelVolume(0) / m_fVolume * m_fFadeTime : m_fFadeTime;
      break;
    }
    case AMultiplexStreamPlayer::STATE_PLAYING:
    {
      if (m_bNearGrave) break;
      if (m_bFadingIn)
      {
        // Runs at the first step of the fade-in only, since the cue is forgotten right after; the
        // rain cue leaves while the stream's own rain layers rise.
        if (pSound && m_iRainCue != -1) pSound->FadeOutCue(m_iRainCue, m_fFadeTime - m_fFadeTimer, TTRUE);
        m_iRainCue = -1;
        m_fFadeTimer += a_fDeltaTime;
        // A fade time of 0 gives 1.0, which the clamp below brings down to the music volume: with
        // m_fVolume 0.6 the first step yields 0.6 and the fade is over.
        TFLOAT v = m_fFadeTime > 0.0f ? m_fFadeTimer / m_fFadeTime * m_fVolume : 1.0f;
        v = v < 0.0f ? 0.0f : (v > m_fVolume ? m_fVolume : v);
        SetStreamVolumes(a_rPlayer, v);
        if (v >= m_fVolume)
        {
          m_bFadingIn = TFALSE;
          m_fFadeTimer = 0.0f;
        }
      }
      else
      {
        // Back to the music volume at one unit a second.
        const TFLOAT fNow = a_rPlayer.GetChannelVolume(0);
        // Each step stops at the target: from 0.95 towards 1.0, a frame of 0.1 seconds gives 1.0
        // and not 1.05.
        TFLOAT fNew = fNow;
        if (fNow < m_fVolume) fNew = fNow + a_fDeltaTime > m_fVolume ? m_fVolume : fNow + a_fDeltaTime;
        if (fNow > m_fVolume) fNew = fNow - a_fDeltaTime < m_fVolume ? m_fVolume : fNow - a_fDeltaTime;
        if (fNew != fNow) SetStreamVolumes(a_rPlayer, fNew);
      }
      break;
    }
    default: break;
  }
  return TTRUE;
}

void AMusicManager::UpdateStreamMusic(TFLOAT a_fDeltaTime)
{
  AMultiplexStreamPlayer* pPlayer = AMultiplexStreamPlayer::GetSingleton();
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (!pPlayer) return;
  TPString8 strDesired;
  TBOOL bSuppressed = TFALSE;
  // With a forced sound strDesired stays empty, so a playing stream is first faded out, stopped
  // and closed by the switch below. Only when the player is closed does the forced cue start here.
  if (m_iForcedSound == -1)
  {
    if (!ChooseStream(*pPlayer, strDesired, bSuppressed)) return;
  }
  else if (pPlayer->GetState() == AMultiplexStreamPlayer::STATE_CLOSED)
  {
    m_bFadingIn = m_bFadingOut = TFALSE;
    m_strCurrentStream = TPString8();
    m_strMissionStream = TPString8();
    m_fFadeTimer = 0.0f;
    m_iSavedStreamTime = -1;
    if (m_iForcedSound != m_iMusicSound)
    {
      m_iMusicSound = m_iForcedSound;
      StopMusicCue();
      if (pSound) m_iMusicCue = pSound->PlayCue(m_iForcedSound);
    }
  }

  // The old stream is wound down one state at a time: playing fades out and stops, ready closes,
  // closed takes over the new name. The other states wait for the player's Update. Once the names
  // are equal, the next frame opens the new stream through FadeInStream.
  if (!(strDesired == m_strCurrentStream))
  {
    // A missing network or goal leaves m_vGravePosition as it was.
    if (m_bNearGrave)
      if (AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton())
        if (AInteriorNetwork* pNetwork = pNetworks->GetNetwork())
          if (AInteriorGoal* pGoal = pNetwork->GetGoal(TPString8("park2_goals_tovin_grave"))) pGoal->GetPosition(m_vGravePosition);
    m_bFadingIn = TFALSE;
    switch (pPlayer->GetState())
    {
      case AMultiplexStreamPlayer::STATE_PLAYING: FadeOutStream(*pPlayer, strDesired, bSuppressed, a_fDeltaTime); break;
      // Does not wait, so the frame is not held up; the player reports STATE_CLOSED after a later
      // Update.
      case AMultiplexStreamPlayer::STATE_READY: pPlayer->Stop(TFALSE); break;
      case AMultiplexStreamPlayer::STATE_CLOSED: m_strCurrentStream = strDesired; break;
      default: break;
    }
  }
  else if (!m_strCurrentStream.IsEmpty())
  {
    m_bFadingOut = TFALSE;
    if (!FadeInStream(*pPlayer, a_fDeltaTime)) return;
  }

  // Between fades the rain layers go straight to 1.0 or 0.0, so rain that starts or ends in the
  // middle of a stream is followed without changing the stream. During a fade SetStreamVolumes
  // sets them instead.
  if (!m_bFadingIn && !m_bFadingOut && pPlayer->GetState() == AMultiplexStreamPlayer::STATE_PLAYING)
  {
    const TFLOAT fRain = IsRainHeard() ? 1.0f : 0.0f;
    pPlayer->SetChannelVolume(fRain, 2, TTRUE);
    pPlayer->SetChannelVolume(fRain, 3, TTRUE);
  }
  if (IsRootPaused() && IsAudioOptionsOnStack()) pPlayer->Update(a_fDeltaTime);
}
