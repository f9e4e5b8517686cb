// Statues' life and flow: commands, the frame's order, the end and its
// results, and the scene the rules act on.
#include "MiniGame/Statues/AStatuesMiniGameState.h"

#include <initializer_list>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelInstance.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Render/AShadowManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AStatuesMiniGameState, AMiniGameState, 0, 1)

// Commands

TBOOL AStatuesMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // A direction is stored here, not acted on, so a second key before the rules read it replaces
  // the first. These commands do not reach the base class.
  switch (a_eCommand)
  {
    case AInputCommand_Up: m_oGame.m_iPendingDirection = AStatuesPose::KEY_UP; return TTRUE;
    case AInputCommand_Left: m_oGame.m_iPendingDirection = AStatuesPose::KEY_LEFT; return TTRUE;
    case AInputCommand_Right: m_oGame.m_iPendingDirection = AStatuesPose::KEY_RIGHT; return TTRUE;
    case AInputCommand_Down: m_oGame.m_iPendingDirection = AStatuesPose::KEY_DOWN; return TTRUE;
    case AInputCommand_Quit:
    case AInputCommand_Start:
      // Until the intro has been set going, quit and start are swallowed instead of being passed
      // to the base class.
      if (!m_bPreStartDone) return TTRUE;
      break;
    default: break;
  }
  return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// The frame

void AStatuesMiniGameState::UpdatePreStart(TFLOAT a_fDeltaTime)
{
  if (m_bPreStartDone) return;
  AEffectService::Get().StartScreenFade(0xFF000000u, 0x00000000u, 1.0f);
  Play(STATUE, "intro");
  if (m_oGame.m_bPellow)
  {
    m_oGame.m_iMainCue = PlayCue(CUE_INTRO_PELLOW);
    Play(MRS_PELLOW, "waiting");
    Play(WATCHER, "sleep1");
    // He is already on sleep1, so the next pick in UpdateSleep need not be forced to it again.
    m_oGame.m_bSleepFlag = TFALSE;
  }
  else
  {
    Play(WATCHER, "mailman_searching");
    m_oGame.m_iMainCue = PlayCue(CUE_INTRO_MAILMAN);
  }
  m_bPreStartDone = TTRUE;
}

void AStatuesMiniGameState::OnStartHudFinished()
{
  // Drops a direction pressed during the intro, which would otherwise count as the first key of a
  // pose.
  m_oGame.m_iPendingDirection = AStatuesPose::KEY_NONE;
  m_oPanel.ShowAll();
  AMiniGameState::OnStartHudFinished();
}

TBOOL AStatuesMiniGameState::IsGameOver() { return AStatuesRules::IsGameOver(m_oGame); }

void AStatuesMiniGameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  if (!IsGameOver())
  {
    m_oPanel.Update(a_fDeltaTime);
    // Set inside the test for the end, so the clock shown stands still once the game is over. With
    // a limit of 120 seconds and 45 gone it shows 75.
    m_oPanel.SetTimeLeft(GetTimeLimit() - GetElapsedTime());
  }
  // The renderer has moved the animations on since the objects' update: a
  // breakpoint they passed (a pose's end, a watcher's "stoplook") fires now,
  // inside the object's own animation update, before the rules read it.
  for (AAnimatableObject* pObject : {m_pStatue, m_pWatcher, m_pMrsPellow})
    if (pObject) pObject->Update(0.0f);
  AStatuesRules::UpdateGame(m_oGame, *this, a_fDeltaTime);
}

void AStatuesMiniGameState::UpdateGameOver(TFLOAT a_fDeltaTime) { AStatuesRules::UpdateGameOver(m_oGame, *this, a_fDeltaTime); }

// Results

AMiniGameState::S1* AStatuesMiniGameState::GetResults()
{
  S1& rResults = GetResultTable();
  const TINT32 iOutcome = AStatuesRules::GetOutcome(m_oGame);
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  rResults.m_iWinner = iOutcome;
  // An outcome of -1 is the one value that means the game was not won.
  rResults.m_bWon = iOutcome != -1;
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  for (TINT32 i = 0; i < MAX_PLAYERS; i++) rResults.m_aPlayers[i].m_bPresent = i == 0;
  S1::Player& rRow = GetPlayerResult(0);
  rRow.m_iScore = m_oGame.m_iScore;
  // The result table is filled anew on each call, so the count goes back to 0 before the lines are
  // added.
  rRow.m_iNumLines = 0;
  // Each row is a text's ID and its value. GetResultRows must not return more than the 4 rows
  // there is room for.
  TINT32 aaiRows[4][2];
  const TINT32 iRows = AStatuesRules::GetResultRows(m_oGame, aaiRows);
  for (TINT32 i = 0; i < iRows; i++) rRow.AddLine(ALocaleManager::FindStringOrEmpty(aaiRows[i][0]), aaiRows[i][1]);
  FinishPlayerResult(rRow);
  // The high score once per game, on the framework's latch.
  if (IsHighScorePending())
  {
    // The latch is cleared before the table is looked up, so a game without a table (a negative
    // number) uses it up too and is not tried again.
    ClearHighScorePending();
    const TINT32 iTable = AStatuesRules::GetHighScoreTable(m_oGame, pMiniGames ? pMiniGames->GetLevelIndex() : 0);
    if (iTable >= 0) AHighScoreManager::AddScore(iTable, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AStatuesMiniGameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.AddScore(0, m_oGame.m_iScore);
  a_rFacts.Add("stance", m_oGame.m_iStance);
  a_rFacts.Add("stars", m_oPanel.GetStarCount());
  a_rFacts.Add("watcher", m_oGame.m_iWatcherState);
}

// The rules reach this through their own latch, m_bResultsPushed, so Finish is called once per
// game from there.
void AStatuesMiniGameState::PushResults() { Finish(); }

// The scene

AAnimatableObject* AStatuesMiniGameState::GetObject(TINT32 a_iObject) const
{
  // OTHERS is a group and has no single object, so it ends in the default. Play handles it before
  // coming here; for the queries it counts as a missing object.
  switch (a_iObject)
  {
    case STATUE: return m_pStatue;
    case ALL_FOURS: return m_pAllFours;
    case WATCHER: return m_pWatcher;
    case MRS_PELLOW: return m_pMrsPellow;
    default: return TNULL;
  }
}

void AStatuesMiniGameState::Play(TINT32 a_iObject, const char* a_szAnimation)
{
  const TPString8 strName(a_szAnimation);
  if (a_iObject == OTHERS)
  {
    for (TINT32 i = 0; i < m_iNumOthers; i++)
      if (m_apOthers[i]) m_apOthers[i]->QueueAnimation(strName);
    return;
  }
  if (AAnimatableObject* pObject = GetObject(a_iObject)) pObject->QueueAnimation(strName);
}

TBOOL AStatuesMiniGameState::IsPlaying(TINT32 a_iObject, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetObject(a_iObject);
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

// A missing object counts as stopped, and in IsPlaying as not playing, so rules that wait for its
// clip to end go on instead of hanging.
TBOOL AStatuesMiniGameState::IsStopped(TINT32 a_iObject, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetObject(a_iObject);
  return !pObject || pObject->IsAnimationStopped(TPString8(a_szAnimation));
}

// The queue is checked as well as the running animations. A clip that has been asked for but not
// yet started makes the object busy, so the rules do not pick a second one on top of it.
TBOOL AStatuesMiniGameState::IsIdle(TINT32 a_iObject)
{
  AAnimatableObject* pObject = GetObject(a_iObject);
  if (!pObject) return TTRUE;
  const AVorlenAnimationInterface& rAnimations = pObject->GetAnimationInterface();
  return pObject->GetQueuedAnims().Size() == 0 && rAnimations.GetBaseAnimations().IsEmpty() && rAnimations.GetOverlayAnimations().IsEmpty();
}

void AStatuesMiniGameState::StopAnimation(TINT32 a_iObject, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = GetObject(a_iObject)) pObject->GetAnimationInterface().StopAnimation(TPString8(a_szAnimation));
}

void AStatuesMiniGameState::Show(TINT32 a_iObject, TBOOL a_bShown, TBOOL a_bShadow)
{
  AAnimatableObject* pObject = GetObject(a_iObject);
  if (!pObject) return;
  pObject->SetVisible(a_bShown, TTRUE);
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->SetShadowVisible(pObject->GetModelInstance().Get(), a_bShadow);
}

TFLOAT AStatuesMiniGameState::GetAnimationTime(const char* a_szAnimation)
{
  return m_pStatue ? m_pStatue->GetAnimationTime(TPString8(a_szAnimation)) : 0.0f;
}

// -1 means no statue, no such breakpoint or one without a time; 0 stays free as a real time.
TFLOAT AStatuesMiniGameState::GetBreakpointTime(const char* a_szAnimation)
{
  AAnimationBreakpointCallback* pBreakpoint = m_pStatue ? m_pStatue->FindBreakpoint(TPString8(a_szAnimation)) : TNULL;
  return pBreakpoint && pBreakpoint->IsTimed() ? pBreakpoint->GetTime() : -1.0f;
}

void AStatuesMiniGameState::ConnectPose(const char* a_szBreakpoint)
{
  // One pose is listened to at a time. The old link goes first, so if the new breakpoint is not
  // found, nothing is connected.
  m_oPoseListener.Disconnect();
  if (AAnimationBreakpointCallback* pBreakpoint = m_pStatue ? m_pStatue->FindBreakpoint(TPString8(a_szBreakpoint)) : TNULL)
    m_oPoseListener.Connect(pBreakpoint->GetEmitter(), this, &AStatuesMiniGameState::OnPoseBreakpoint, 0);
}

// A negative cue gives -1, the handle that StopCue, IsCueUsed and GetCueSoundId take as no cue.
TINT32 AStatuesMiniGameState::PlayCue(TINT32 a_iCue) { return a_iCue < 0 ? -1 : ASoundService::Get().PlayCue(a_iCue); }

void AStatuesMiniGameState::StopCue(TINT32 a_iHandle)
{
  if (a_iHandle != -1) ASoundService::Get().StopCue(a_iHandle);
}

TBOOL AStatuesMiniGameState::IsCueUsed(TINT32 a_iHandle) { return a_iHandle != -1 && ASoundService::Get().IsCueUsed(a_iHandle); }

// -1 matches no cue number, so the test for her telling line in UpdatePellows fails when nothing
// has been played.
TINT32 AStatuesMiniGameState::GetCueSoundId(TINT32 a_iHandle)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  return pSound && a_iHandle != -1 ? pSound->GetCueSoundId(a_iHandle) : -1;
}

void AStatuesMiniGameState::SpawnEffectAtBone(TINT32 a_iObject, const char* a_szBone, TINT32 a_iEffect)
{
  AAnimatableObject* pObject = GetObject(a_iObject);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  // An index other than 0 or 1 is treated like an effect type that was not set: nothing is
  // spawned.
  const TINT32 iType = a_iEffect >= 0 && a_iEffect < 2 ? m_aiEffectTypes[a_iEffect] : -1;
  if (!pInstance || iType == -1) return;
  const TINT32 iBone = pInstance->FindBoneID(TPString8(a_szBone));
  if (iBone < 0) return;
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(iBone, oBone);
  // The effect takes just the bone's position; its direction is fixed, whatever way the bone is
  // turned.
  AEffectService::Get().CreateEffect(iType, oBone.GetTranslation(), TVector4(0.0f, -1.0f, 0.0f, 0.0f));
}

// Without a generator the rules still run, on the middle value: Talk picks "talk2", UpdateSleep
// picks sleep1, and a watch lasts 6.5 seconds.
TFLOAT AStatuesMiniGameState::RandomFloat()
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloat() : 0.5f;
}

TINT32 AStatuesMiniGameState::RandomInt(TINT32 a_iUpper)
{
  ARandom* pRandom = ARandom::GetSingleton();
  // The test for a positive bound comes before the cast, which would turn -1 into 4294967295. A
  // bound of 0 or less gives 0.
  return pRandom && a_iUpper > 0 ? pRandom->m_oRandom.GetInt(TUINT32(a_iUpper)) : 0;
}

// Breakpoints

TBOOL AStatuesMiniGameState::OnPoseBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  // The listener hands back the pointer given to Connect. The class has two bases, so the pointer
  // must have gone in as an AStatuesMiniGameState* for this cast from void* to be right.
  AStatuesMiniGameState* pThis = static_cast<AStatuesMiniGameState*>(a_pCaller);
  AStatuesRules::OnPoseFinished(pThis->m_oGame, *pThis);
  return TTRUE;
}

TBOOL AStatuesMiniGameState::OnNothingBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  AStatuesMiniGameState* pThis = static_cast<AStatuesMiniGameState*>(a_pCaller);
  AStatuesRules::OnWatcherNothing(pThis->m_oGame, *pThis);
  return TTRUE;
}

// May fire in any state of the watcher; OnStopLook itself drops the call unless he is looking.
TBOOL AStatuesMiniGameState::OnStopLookBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  AStatuesMiniGameState* pThis = static_cast<AStatuesMiniGameState*>(a_pCaller);
  AStatuesRules::OnStopLook(pThis->m_oGame, *pThis);
  return TTRUE;
}

TBOOL AStatuesMiniGameState::OnWinnerStartBreakpoint(void* a_pCaller, void* a_pOwner, void* a_pData)
{
  AStatuesMiniGameState* pThis = static_cast<AStatuesMiniGameState*>(a_pCaller);
  AStatuesRules::OnWinnerStart(pThis->m_oGame, *pThis);
  return TTRUE;
}
