// Cow tipping: its life on the stack, its frame, its commands and its end.
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"

#include "FX/AMilkParticleManager.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Mod/AModEvents.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/AProjectile.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ACowTippingMiniGameState, AMiniGameState, 0, 1)

ACowTippingMiniGameState::ACowTippingMiniGameState() = default;

ACowTippingMiniGameState::~ACowTippingMiniGameState()
{
  // Covers a state destroyed without OnGameRemoval; after that call the pointer is null and this
  // does nothing.
  delete m_pLauncher;
}

// Life on the stack

void ACowTippingMiniGameState::OnInsertion()
{
  AddPlayerIfNone();
  AMiniGameState::OnInsertion();
  // Set first so that a failed load plays with the default gravity. The value is static and
  // outlives this state, which is why OnGameRemoval resets it.
  ms_fGravity = 9.8f;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  const TINT32 iLevel = pMiniGames ? pMiniGames->GetLevelIndex() : 0;
  if (m_oData.Load()) ms_fGravity = m_oData.GetGravity();
  if (!LoadData(m_oData, iLevel))
  {
    // Without a program there is nothing to play: the game is lost at once.
    TUtil::Log(TUtil::LogType_Error, "ACowTippingMiniGameState: no program for level %d\n", iLevel);
    // The set-up below still runs, so the scene and HUD exist for the result. With this outcome
    // Shoot is not reached from a command and the program is not run.
    m_eOutcome = OUTCOME_LOST;
  }
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->CreatePool(POOL_SIZE, POOL_TYPE);
  SetInputMapIfKnown("ACowTippingMiniGameState");
  SetUpScene();
  SetUpMilkParticles();
  SetUpLauncher();
  SetUpHud();
  PlaceCamera();
}

void ACowTippingMiniGameState::OnGameRemoval()
{
  // The milk still in the air goes with its pool before its launcher does.
  if (ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton()) pProjectiles->DestroyAllPools();
  // The launcher is deactivated before it is deleted. The unit pointers after it are only
  // forgotten, not destroyed here.
  if (m_pLauncher) m_pLauncher->OnDeactivate();
  delete m_pLauncher;
  m_pLauncher = TNULL;
  m_pLauncherUnit = TNULL;
  for (AUnit*& rpUnit : m_apTargetUnits) rpUnit = TNULL;
  ms_fGravity = 9.8f;
  AMiniGameState::OnGameRemoval();
}

// During play both press and release of the shoot command are used up here, even when Shoot
// refuses; a command without an event counts as a press. Before the start has finished or after
// the outcome, the command goes to the base class.
TBOOL ACowTippingMiniGameState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Shoot && IsStartFinished() && m_eOutcome == OUTCOME_PLAYING)
  {
    // One squirt a press; its release squirts nothing.
    if (!a_pEvent || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN) Shoot();
    return TTRUE;
  }
  return AMiniGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// The frame

void ACowTippingMiniGameState::OnRender(TFLOAT a_fDeltaTime)
{
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Render();
  AMiniGameState::OnRender(a_fDeltaTime);
}

void ACowTippingMiniGameState::UpdateAlways(TFLOAT a_fDeltaTime)
{
  MoveTargets(a_fDeltaTime);
  // The milk in the air lands whether the game plays on or not.
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Update(a_fDeltaTime);
  UpdateHud(a_fDeltaTime);
  // The countdown begins once the result text is up, and m_bEnded keeps EndGame from running again
  // on later frames.
  if (!m_bResultTextShown || m_bEnded) return;
  m_fResultTextLeft -= a_fDeltaTime;
  if (m_fResultTextLeft <= 0.0f) EndGame();
}

void ACowTippingMiniGameState::UpdateGame(TFLOAT a_fDeltaTime)
{
  if (m_pLauncher) m_pLauncher->Update(a_fDeltaTime);
  // Hits are counted before the program runs, so a cow tipped in this frame is already tipped when
  // the program looks at it. They still count after the outcome is decided, while the program
  // stops.
  CheckHits();
  if (m_eOutcome == OUTCOME_PLAYING) RunProgram(a_fDeltaTime);
}

void ACowTippingMiniGameState::UpdateGameOver(TFLOAT)
{
  // Called frame after frame once the game is over; the latch lets the steps below happen once.
  if (m_bGameOverHandled) return;
  m_bGameOverHandled = TTRUE;
  // A time limit that ran out loses a game still in play.
  if (m_eOutcome == OUTCOME_PLAYING) m_eOutcome = OUTCOME_LOST;
  SetActive(TFALSE);
  GetTimeLeftHud().SetHidden(TTRUE);
  // Filled after the outcome is settled, since the won flag is taken from it, and before the
  // event, so its listeners find a finished result table.
  GetResults();
  ModEvent::ACowTippingMiniGameState::GameOver oEvent = {this};
  AModEvents::Fire(oEvent);
  ShowResultText();
}

void ACowTippingMiniGameState::EndGame()
{
  m_bEnded = TTRUE;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  // Only a win on the final level in story mode leads to the credits. A loss there, or the same
  // level outside story mode, ends through Finish like the others.
  const TBOOL bFinal = AGameMode::IsStoryMode() && pMiniGames && pMiniGames->GetLevelIndex() == FINAL_LEVEL && m_eOutcome == OUTCOME_WON;
  if (!bFinal)
  {
    GetHudLayer().Hide();
    Finish();
    return;
  }
  // This path does not call Finish, so the result is reported here, and the game is saved before
  // the credits go on top of the stack.
  if (pMiniGames) pMiniGames->OnMiniGameResult(GetResults());
  AStateStackService& rStates = AStateStackService::Get();
  rStates.SaveCurrentGameState(TFALSE, TTRUE, TFALSE);
  rStates.PushState(new ACreditsState(TTRUE, TTRUE));
}

// Results

AMiniGameState::S1* ACowTippingMiniGameState::GetResults()
{
  S1& rResults = GetResultTable();
  S1::Player& rRow = GetPlayerResult(0);
  // GetResults runs at game over and may run again in EndGame; starting from an empty row keeps
  // the lines from being added twice.
  rRow = S1::Player();
  rRow.m_bPresent = TTRUE;
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_TIPPED), m_iNumTipped);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_SHOTS), m_iNumShots);
  rRow.AddLine(ALocaleManager::FindStringOrEmpty(TEXT_POINTS), m_iPoints);
  FinishPlayerResult(rRow);
  // The shots are shown, not scored.
  rRow.m_iTotal = m_iNumTipped + m_iPoints;
  rRow.m_iScore = rRow.m_iTotal;
  rResults.m_bWon = m_eOutcome == OUTCOME_WON;
  rResults.m_iWinner = rResults.m_bWon ? 0 : -1;
  // The total once per game, on the framework's latch.
  if (IsHighScorePending())
  {
    // Cleared before the table is looked up, so a level without a table uses up the latch too. A
    // lost game's total is also entered.
    ClearHighScorePending();
    const AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
    const TINT32 iTable = GetHighScoreTable(pMiniGames ? pMiniGames->GetLevelIndex() : 0);
    if (iTable >= 0) AHighScoreManager::AddScore(iTable, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

// Levels 0 to FINAL_LEVEL map to consecutive tables, level 2 to FIRST_HIGH_SCORE_TABLE + 2; others
// give -1, which GetResults takes as no table.
TINT32 ACowTippingMiniGameState::GetHighScoreTable(TINT32 a_iLevel)
{
  return a_iLevel >= 0 && a_iLevel <= FINAL_LEVEL ? FIRST_HIGH_SCORE_TABLE + a_iLevel : -1;
}

void ACowTippingMiniGameState::GetPlayFacts(PlayFacts& a_rFacts)
{
  // The points alone, not the total with the cows added that GetResults shows.
  a_rFacts.AddScore(0, m_iPoints);
  a_rFacts.Add("cows_tipped", m_iNumTipped);
  a_rFacts.Add("shots", m_iNumShots);
}

void ACowTippingMiniGameState::OnResultsFaded(const AMiniGameResult& a_rResults)
{
  if (AGameMode::GetMiniGameVariant() != 2) return;
  // Undoes the SetActive(TFALSE) from UpdateGameOver so that the closing sequence can play.
  SetActive(TTRUE);
  OnPreStart();
  // A second player in the results brings the win sequence whoever won.
  if (a_rResults.IsWon() || a_rResults.GetPlayer(1).m_bPresent)
    PlayWinSequence();
  else
    PlayLoseSequence();
}

// Shots and hits

TBOOL ACowTippingMiniGameState::Shoot()
{
  // The test for a negative index has to come first, as it guards the array accesses after it. A
  // shot needs a marked cow that is shown and still standing.
  if (m_iMarkedTarget < 0 || !m_aTargets[m_iMarkedTarget].m_bShown || m_aTargets[m_iMarkedTarget].m_bTipped) return TFALSE;
  // A launcher still squirting, or out of milk, squirts nothing: no shot.
  if (m_pLauncher && !m_pLauncher->CanFire()) return TFALSE;
  m_iNumShots++;
  if (m_pLauncher) m_pLauncher->FireAt(GetAimPoint(m_iMarkedTarget), TFALSE);
  return TTRUE;
}

// Tests each shown, untipped cow, not just the marked one, so a squirt can tip a cow it wasn't
// aimed at. The squirt isn't used up here: two cows within TARGET_RADIUS of it both tip. The
// tipped flag makes each count once.
TINT32 ACowTippingMiniGameState::CheckHits()
{
  TINT32 iHits = 0;
  for (TINT32 i = 0; i < MAX_TARGETS; i++)
  {
    Target& rTarget = m_aTargets[i];
    if (!rTarget.m_bShown || rTarget.m_bTipped || !FindSquirtNear(GetAimPoint(i), TARGET_RADIUS)) continue;
    rTarget.m_bTipped = TTRUE;
    PoseTargetUnit(i);
    m_iNumTipped++;
    m_iPoints++;
    iHits++;
    TUtil::Log(TUtil::LogType_Info, "ACowTippingMiniGameState: cow %d tipped\n", i);
  }
  return iHits;
}

TBOOL ACowTippingMiniGameState::FindSquirtNear(const TVector4& a_rPoint, TFLOAT a_fDistance)
{
  ASimpleProjectileManager* pProjectiles = ASimpleProjectileManager::GetSingleton();
  const AProjectile* pSquirt = pProjectiles ? pProjectiles->FindClosestProjectile(a_rPoint, a_fDistance) : TNULL;
  // The distance is measured again here, in squares to spare the root; a squirt exactly at
  // a_fDistance still hits.
  return pSquirt && TVector4::DistanceSq(pSquirt->GetPosition(), a_rPoint) <= a_fDistance * a_fDistance;
}
