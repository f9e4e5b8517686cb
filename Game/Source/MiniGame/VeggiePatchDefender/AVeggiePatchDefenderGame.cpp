// The veggie-patch defender's flow: the frame (waves, the sky, the
// launcher's pitch, the player's actions), the end sequence, the result
// table, and the patch record's lists that the units call.
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"

#include "Animation/AAlienAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FX/AMilkParticleManager.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameManager.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;
namespace VeggieRules = AVeggiePatchDefenderRules;
using FlowThief = AVeggiePatchThief;

// Runs the patch frame by frame. While the end phase is 0, UpdateGame counts the wave timer down,
// lets StartWave pick the next wave and ApplyWave act on it, and thieves move from the waiting
// list to the active one as they are sent in. After the game is over, UpdateGameOver steps through
// phases 0, 1 and 2, with UpdateGame still driving the player's actions in phase 1, until Finish
// is called. GetResults then turns the shared counters into the result table. The lists are
// changed through MoveVeggie and SetThiefActive, which units may call in the middle of a walk over
// them.
TDEFINE_CLASS(AVeggiePatchDefenderGame, AMiniGameState, 0, 1)

const TVector4 AVeggiePatchDefenderGame::ms_avThrowTargets[NUM_THROW_TARGETS] = {
    TVector4(5.0f, -50.0f, -25.0f, 1.0f), TVector4(-48.0f, -50.0f, 71.0f, 1.0f), TVector4(26.0f, -32.0f, 123.0f, 1.0f),
    TVector4(88.0f, -31.0f, 5.0f, 1.0f), TVector4(128.0f, -31.0f, 177.0f, 1.0f)};

AVeggiePatchDefenderGame::AVeggiePatchDefenderGame()
{
  SetPlayerFloatsShown(TFALSE);
  // The three lists get their full, fixed capacity here and their entries start unset, so only the
  // first m_aiNumVeggies[list] pointers may be read.
  for (AUnit**& rppList : m_appVeggies) rppList = new AUnit*[MAX_VEGGIES];
}

AVeggiePatchDefenderGame::~AVeggiePatchDefenderGame()
{
  ReleaseSections();
  // Frees the arrays of pointers, not the units they point to.
  for (AUnit**& rppList : m_appVeggies)
  {
    delete[] rppList;
    rppList = TNULL;
  }
  for (AVeggiePatchPlot*& rpPlots : apPlots)
  {
    delete[] rpPlots;
    rpPlots = TNULL;
  }
  delete[] m_ppSprouts;
}

TBOOL AVeggiePatchDefenderGame::IsGameOver()
{
  return m_bPlayStarted && VeggieRules::IsGameOver(GetTimeLimit(), GetElapsedTime(), iLost, iTotal, m_iLives);
}

// The frame

void AVeggiePatchDefenderGame::UpdateAlways(TFLOAT a_fDeltaTime)
{
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Update(a_fDeltaTime);
  // m_aiOpening holds indices into m_aSections, so sections that are not listed there are not
  // stepped here.
  for (TINT32 i = 0; i < m_iNumOpening; i++) UpdateSection(m_aSections[m_aiOpening[i]], a_fDeltaTime);
  if (m_pPlayer && m_pPlayer->GetSteer()) m_oMiniMap.SetCentre(m_pPlayer->GetSteer()->GetPositionRef(), m_pPlayer->GetSteer()->GetFacingRef());
}

void AVeggiePatchDefenderGame::OnRender(TFLOAT a_fDeltaTime)
{
  // The arrows over the thieves, and the aimed squirt's target among them.
  if (m_bRenderArrows) m_oTargetArrows.UpdateRetarget(a_fDeltaTime);
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Render();
  m_oPowerUps.Render();
}

void AVeggiePatchDefenderGame::UpdateGame(TFLOAT a_fDeltaTime)
{
  // OnRender updates the target arrows only while this flag is set.
  m_bRenderArrows = TTRUE;
  m_oPowerUps.Update(a_fDeltaTime, TTRUE);
  if (m_iEndPhase != 0)
  {
    // EndPhaseOne waits for ACTION_FREE, so an action already under way has to keep running here
    // or the end sequence could stall.
    if (m_iEndPhase == 1) UpdateActions();
    // Holds the clock at the limit. The cap is not below the limit, so the elapsed >= limit test
    // in UpdateGameOver stays true. With a limit of 60 the tiny addend is lost in single precision
    // and the cap is 60 itself.
    const TFLOAT fCap = GetTimeLimit() + 1.1920929e-7f;
    if (GetElapsedTime() > fCap) SetElapsedTime(fCap);
    return;
  }
  m_fWaveTimer -= a_fDeltaTime;
  m_fPlayClock += a_fDeltaTime;
  fBlinkPhase = m_fPlayClock;
  UpdateSky();
  // StartWave reloads the timer with the new wave's length, and ApplyWave below already works on
  // that new wave in the same frame.
  if (m_fWaveTimer < 0.0f) StartWave(VeggieRules::NextWave(m_iWaveIndex, m_oData.GetWaveCount()));
  ApplyWave(a_fDeltaTime);
  AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL;
  // The pitch is set before the launcher's own Update further down, so that step uses this frame's
  // slope.
  if (pLauncher) pLauncher->SetVerticalAngle(GetGroundPitch());
  UpdateActions();
  UpdatePrompt();
  // Without a launcher the actions and the prompt have still run; what remains needs one.
  if (!pLauncher) return;
  pLauncher->Update(a_fDeltaTime);
  if (ALaunchAmmo* pAmmo = pLauncher->GetAmmo()) m_oAmmoBar.SetAmmo(TFLOAT(TINT32(pAmmo->GetAmount())), pAmmo->GetMaxAmount());
}

// The launcher follows the slope under the player: the nearest ground face
// within reach below him, none (flat) when there is no ground there.
TFLOAT AVeggiePatchDefenderGame::GetGroundPitch() const
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ASteer* pSteer = m_pPlayer ? m_pPlayer->GetSteer() : TNULL;
  if (!pTerrain || !pSteer) return 0.0f;
  static ACollisionModelRayHitList s_oVeggieGroundHits;
  // The hit list is static and reused between calls, so old hits must be cleared before the ray is
  // cast.
  s_oVeggieGroundHits.Clear();
  TFLOAT fLength = VeggieRules::GROUND_PROBE_LENGTH;
  pTerrain->CollideRay(pSteer->GetPositionRef(), TVector4(0.0f, 1.0f, 0.0f, 0.0f), fLength, &s_oVeggieGroundHits, 0u, TFALSE);
  const ACollisionModelRayHit* pNearest = TNULL;
  // Bounded by the array size as well as the reported count, so the loop cannot read past m_aHits.
  for (TINT32 i = 0; i < s_oVeggieGroundHits.m_iNumHits && i < ACollisionModelRayHitList::MAX_HITS; i++)
  {
    const ACollisionModelRayHit& rHit = s_oVeggieGroundHits.m_aHits[i];
    // Keeps the smallest distance, and the earlier hit on a tie: 2.0, 0.5, 0.5, all within reach,
    // picks the second.
    if (rHit.m_fDistance <= VeggieRules::GROUND_PROBE_LENGTH && (!pNearest || rHit.m_fDistance < pNearest->m_fDistance)) pNearest = &rHit;
  }
  if (!pNearest) return 0.0f;
  TVector4 vNormal;
  pNearest->GetNormal(vNormal);
  // On level ground the normal is at right angles to a flat facing and the dot product is 0; a
  // slope along the facing moves it away from 0.
  return VeggieRules::GetLauncherPitch(TVector4::DotProduct3(vNormal, pSteer->GetFacingRef()));
}

void AVeggiePatchDefenderGame::UpdateSky()
{
  const AVeggiePatchGameRow* pRow = m_oData.GetRow();
  if (!GetSession().HasChange(AMiniGameSession::KIND_LIGHTING) || !pRow) return;
  // The share runs from 0 to 1 over the row's duration: 30 seconds of 120 gives 0.25. A duration
  // of zero or less goes straight to the end sky and avoids the division.
  const TFLOAT fShare = pRow->fDuration > 0.0f ? TMath::Min(GetElapsedTime() / pRow->fDuration, 1.0f) : 1.0f;
  // Blends from the two fixed ends each time, not from the last result, so no error builds up over
  // frames.
  AGameTimeFX::Blend(m_oSkyStart, m_oSkyEnd, fShare, m_oSkyBlend);
  GetSession().OverrideLighting(&m_oSkyBlend);
}

void AVeggiePatchDefenderGame::StartWave(TINT32 a_iIndex)
{
  const AVeggiePatchWave* pWaves = m_oData.GetWaves();
  if (!pWaves || m_oData.GetWaveCount() <= 0) return;
  // An index outside the table falls back to the first wave, which keeps m_iWaveIndex valid for
  // ApplyWave.
  m_iWaveIndex = a_iIndex >= 0 && a_iIndex < m_oData.GetWaveCount() ? a_iIndex : 0;
  const AVeggiePatchWave& rWave = pWaves[m_iWaveIndex];
  if (rWave.iKind == AVeggiePatchWave::KIND_RELEASE) m_fReleaseTimer = 0.0f;
  // Runs for whichever wave starts, so the same call that opens the warning for snipers closes it
  // for the next kind.
  m_oWaveWarning.SetOpen(rWave.iKind == AVeggiePatchWave::KIND_SNIPERS);
  if (rWave.iKind == AVeggiePatchWave::KIND_SNIPERS)
    for (TINT32 i = 0; i < VeggieRules::NUM_SNIPER_POSITIONS && m_iNumWaiting > 0; i++)
    {
      if (!VeggieRules::IsSniperPosition(rWave, i)) continue;
      // The front of the queue is read again for each perch: SendIn takes a thief off the waiting
      // list when his state change succeeds, and the next one moves up. If it fails, he stays in
      // front and is tried at the next perch.
      AUnit* pThief = m_apWaiting[0];
      if (pThief->GetSteer())
      {
        // He is placed and turned before his state changes, so the getting-on state begins at the
        // perch.
        pThief->GetSteer()->SetPosition(m_avSniperPositions[i]);
        pThief->GetSteer()->SetDirection(m_avSniperFacings[i]);
      }
      SendIn(pThief, FlowThief::STATE_GET_ON);
    }
  m_fWaveTimer = rWave.fLength;
}

void AVeggiePatchDefenderGame::SendIn(AUnit* a_pThief, TINT32 a_iState)
{
  FlowThief* pThief = static_cast<FlowThief*>(a_pThief);
  // A refused state change leaves both lists as they are.
  if (!pThief->SetState(a_iState)) return;
  // The thief joins the active list itself; one that did not is moved here.
  if (m_iNumWaiting > 0 && m_apWaiting[0] == a_pThief) SetThiefActive(a_pThief, TTRUE);
}

void AVeggiePatchDefenderGame::ApplyWave(TFLOAT a_fDeltaTime)
{
  const AVeggiePatchWave* pWaves = m_oData.GetWaves();
  if (!pWaves) return;
  const AVeggiePatchWave& rWave = pWaves[m_iWaveIndex];
  if (rWave.iKind == AVeggiePatchWave::KIND_RELEASE)
  {
    const TINT32 iRelease = VeggieRules::StepRelease(rWave, m_fReleaseTimer, a_fDeltaTime);
    // Stops early when nobody is left waiting, even if the step asked for more.
    for (TINT32 i = 0; i < iRelease && m_iNumWaiting > 0; i++) SendIn(m_apWaiting[0], FlowThief::STATE_ENTER);
    return;
  }
  if (rWave.iKind == AVeggiePatchWave::KIND_RETREAT)
  {
    // Walks backward because a state change may take the thief off the active list. If entry 2 of
    // 4 goes, entry 3 slides into its place, and that one has already been handled.
    for (TINT32 i = m_iNumActive - 1; i >= 0; i--)
    {
      FlowThief* pThief = static_cast<FlowThief*>(m_apActive[i]);
      const TINT32 iState = VeggieRules::GetRetreatState(pThief->GetState());
      // This runs on each frame of the wave, so the state is set only when it differs; otherwise a
      // retreating thief would be put into the same state again and again.
      if (iState != pThief->GetState()) pThief->SetState(iState);
    }
    return;
  }
  if (rWave.iKind != AVeggiePatchWave::KIND_SNIPERS) return;
  TBOOL bAnySniper = TFALSE;
  for (TINT32 i = 0; i < m_iNumActive; i++)
  {
    const TINT32 iState = static_cast<FlowThief*>(m_apActive[i])->GetState();
    // A range test, so it relies on the sniper states being numbered in order from getting on to
    // firing.
    bAnySniper |= iState >= VeggieRules::THIEF_GETTING_ON && iState <= VeggieRules::THIEF_FIRING;
  }
  if (m_fWaveTimer >= 1.0f)
  {
    // With at least a second left, the timer may be changed according to whether a sniper is still
    // out. In the last second the loop below sends down those getting on or drawing, and leaves
    // one who is firing alone.
    m_fWaveTimer = VeggieRules::StepSnipers(m_fWaveTimer, bAnySniper);
    return;
  }
  for (TINT32 i = m_iNumActive - 1; i >= 0; i--)
  {
    FlowThief* pThief = static_cast<FlowThief*>(m_apActive[i]);
    if (pThief->GetState() == VeggieRules::THIEF_GETTING_ON || pThief->GetState() == VeggieRules::THIEF_DRAWING)
      pThief->SetState(VeggieRules::THIEF_GETTING_OFF);
  }
}

// The end

void AVeggiePatchDefenderGame::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  if (m_bResultsShown) return;
  // Counts on through all the end phases, not just the last.
  if (GetElapsedTime() >= GetTimeLimit()) m_fTimeUpFor += a_fDeltaTime;
  if (m_iEndPhase == 0)
    EndPhaseZero();
  else if (m_iEndPhase == 1)
    EndPhaseOne();
  else
    EndPhaseTwo(a_fDeltaTime);
}

void AVeggiePatchDefenderGame::EndPhaseZero()
{
  for (TINT32 i = m_iNumActive - 1; i >= 0; i--)
  {
    FlowThief* pThief = static_cast<FlowThief*>(m_apActive[i]);
    // Thieves already fleeing are left alone so that their flight is not started again.
    if (pThief->GetState() != FlowThief::STATE_FLEE) pThief->SetState(FlowThief::STATE_FLEE);
  }
  SetPlayerControls(TFALSE);
  if (m_pControl)
  {
    m_pControl->SetInputEnabled(TFALSE);
    m_pControl->SetCameraInputEnabled(TFALSE);
  }
  if (m_pPlayer && m_pPlayer->GetSteer()) m_pPlayer->GetSteer()->Stop();
  // iPhase is inherited, while m_iEndPhase is the one tested in this class; the two are stepped
  // together.
  iPhase = 1;
  m_iEndPhase = 1;
}

// The player's action ends first; his animation set is taken back from
// his controller when he has one.
void AVeggiePatchDefenderGame::EndPhaseOne()
{
  // Returns without advancing until UpdateActions has brought the player back to ACTION_FREE.
  if (m_iAction != ACTION_FREE) return;
  if (AAnimatableObject* pObject = m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL)
    for (auto it = pObject->GetAnimControllers().Begin(); it != pObject->GetAnimControllers().End(); ++it)
    {
      if (!it->IsA(&TGetClass(AAlienAnimController))) continue;
      if (ANamedAnimationSet* pSet = static_cast<AAlienAnimController&>(*it).GetAnimationSet()) pObject->SwitchToNamedAnimationSet(pSet->GetName());
      // Stops at the first such controller, so the iterator is not used after the animation set
      // has been switched.
      break;
    }
  // Done again because the player's actions went on running after EndPhaseZero.
  SetPlayerControls(TFALSE);
  if (m_pPlayer && m_pPlayer->GetSteer()) m_pPlayer->GetSteer()->Stop();
  // The wave timer is reused as the closing delay; UpdateGame no longer counts it down once the
  // end phase has left 0.
  m_fWaveTimer = END_TIME;
  iPhase = 2;
  m_iEndPhase = 2;
}

void AVeggiePatchDefenderGame::EndPhaseTwo(TFLOAT a_fDeltaTime)
{
  if (m_pPlayer && m_iLives > 0)
  {
    TBOOL bCelebrating = TFALSE;
    // Any of the four clips counts as celebrating, so the start clip is not queued again while its
    // loop plays.
    for (const char* szName : {"winner_start", "winner_loop", "loser_start", "loser_loop"}) bCelebrating |= IsPlaying(m_pPlayer, szName);
    ACameraManager* pCameras = ACameraManager::GetSingleton();
    ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
    const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
    TVector4 vToCamera = pCamera ? pCamera->GetPosition() - vPlayer : TVector4(0.0f, 0.0f, 1.0f, 0.0f);
    // Flattened so that the player turns level, whatever the camera's height.
    vToCamera.y = 0.0f;
    vToCamera.w = 0.0f;
    // A camera straight above or below leaves a zero vector, which cannot be normalised.
    if (vToCamera.Magnitude() > 0.0f) vToCamera.Normalise();
    // A dot product of 0.98 is within about 11 degrees of the camera. One veggie left is enough
    // for the winner's clip.
    if (!bCelebrating && TurnPlayerToward(vToCamera, 0.98f)) QueueOn(m_pPlayer, iLost < iTotal ? "winner_start" : "loser_start");
  }
  else if (m_pPlayer && IsPlayerWalking() && !m_bDefeatPlayed && !IsPlaying(m_pPlayer, "defeat"))
  {
    // Set along with the queueing, so the defeat clip is queued once.
    m_bDefeatPlayed = TTRUE;
    QueueOn(m_pPlayer, "defeat");
  }
  // The time-up alarm rings for a second first.
  if ((GetElapsedTime() < GetTimeLimit() || m_fTimeUpFor > 1.0f) && m_fWaveTimer < 0.0f)
  {
    // Reached when the closing delay is below zero and, if the clock ran out, the alarm's second
    // has passed too. The flag makes later UpdateGameOver calls return at once.
    m_bResultsShown = TTRUE;
    Finish();
    return;
  }
  m_fWaveTimer -= a_fDeltaTime;
}

AMiniGameState::S1* AVeggiePatchDefenderGame::GetResults()
{
  S1& rResults = GetResultTable();
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  S1::Player& rRow = GetPlayerResult(0);
  // Starts from an empty row, so lines from an earlier call do not pile up.
  rRow = S1::Player();
  rRow.m_bPresent = TTRUE;
  const TINT32 iSaved = iTotal - iLost;
  rRow.m_iScore = iSaved;
  // 0 is the index of the one player, and -1 means nobody won.
  rResults.m_iWinner = VeggieRules::IsWon(iSaved, m_iEndPhase, m_iLives) ? 0 : -1;
  rResults.m_bWon = rResults.m_iWinner == 0;
  VeggieRules::ResultRow aRows[VeggieRules::MAX_RESULT_ROWS];
  const TINT32 iRows = VeggieRules::GetResultRows(iKnockOuts, m_iThrown, iSaved, m_iLives, aRows);
  for (TINT32 i = 0; i < iRows; i++) rRow.AddLine(ALocaleManager::FindStringOrEmpty(aRows[i].iText), aRows[i].iValue);
  FinishPlayerResult(rRow);
  if (IsHighScorePending())
  {
    // Cleared before the score is added, so another call to GetResults does not enter it twice.
    ClearHighScorePending();
    const TINT32 iTable = VeggieRules::GetHighScoreTable(m_iLevel);
    // A negative table number means the level has no table to enter.
    if (iTable >= 0) AHighScoreManager::AddScore(iTable, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AVeggiePatchDefenderGame::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.Add("veggies_lost", iLost);
  a_rFacts.Add("thieves_hit", iKnockOuts);
  a_rFacts.Add("thieves_thrown", m_iThrown);
  a_rFacts.Add("lives", m_iLives);
  AUnit* pLocked = AGUI2TargetArrowGroup::GetPlayerLockOn();
  TINT32 iLocked = 0;
  // A null lock-on ends the loop at once, and a locked unit that is not an active thief leaves the
  // fact at 0.
  for (TINT32 i = 0; i < m_iNumActive && pLocked; i++)
    if (m_apActive[i] == pLocked) iLocked = 1;
  a_rFacts.Add("thief_locked", iLocked);
}

// The patch record

void AVeggiePatchDefenderGame::RemoveFromList(AUnit** a_ppList, TINT32& a_riCount, AUnit* a_pUnit)
{
  for (TINT32 i = 0; i < a_riCount; i++)
  {
    if (a_ppList[i] != a_pUnit) continue;
    // Closes the gap by shifting, which keeps the order: A, B, C, D without B becomes A, C, D. The
    // waiting list depends on this, as thieves are sent in from its front.
    for (TINT32 j = i; j + 1 < a_riCount; j++) a_ppList[j] = a_ppList[j + 1];
    a_riCount--;
    return;
  }
}

void AVeggiePatchDefenderGame::MoveVeggie(AUnit* a_pVeggie, TINT32 a_iFrom, TINT32 a_iTo)
{
  if (a_iFrom < 0 || a_iFrom > 2 || a_iTo < 0 || a_iTo > 2) return;
  // An unchanged count after the removal means the veggie was not in the source list, and it is
  // then not added to the other one.
  const TINT32 iBefore = m_aiNumVeggies[a_iFrom];
  RemoveFromList(m_appVeggies[a_iFrom], m_aiNumVeggies[a_iFrom], a_pVeggie);
  if (m_aiNumVeggies[a_iFrom] == iBefore || m_aiNumVeggies[a_iTo] >= MAX_VEGGIES) return;
  m_appVeggies[a_iTo][m_aiNumVeggies[a_iTo]++] = a_pVeggie;
}

TINT32 AVeggiePatchDefenderGame::GetPlantedCount() const
{
  return m_aiNumVeggies[LIST_PLANTED];
}

AUnit* AVeggiePatchDefenderGame::GetPlanted(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < m_aiNumVeggies[LIST_PLANTED] ? m_appVeggies[LIST_PLANTED][a_iIndex] : TNULL;
}

void AVeggiePatchDefenderGame::SetThiefActive(AUnit* a_pThief, TBOOL a_bActive)
{
  // Taken out of both lists first, so a thief is never in two at once and a repeated call does not
  // add him twice; it moves him to the end.
  RemoveFromList(m_apWaiting, m_iNumWaiting, a_pThief);
  RemoveFromList(m_apActive, m_iNumActive, a_pThief);
  if (a_bActive && m_iNumActive < NUM_THIEVES)
    m_apActive[m_iNumActive++] = a_pThief;
  else if (!a_bActive && m_iNumWaiting < NUM_THIEVES)
    m_apWaiting[m_iNumWaiting++] = a_pThief;
  // A thief leaving play can no longer be the pick-up target.
  if (!a_bActive && m_pPickUp == a_pThief) m_pPickUp = TNULL;
}

TINT32 AVeggiePatchDefenderGame::AddMapIcon(const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  const TINT32 iIcon = m_oMiniMap.AddIconOfType(a_rPosition, a_rFacing, 1, 7, 0.1f);
  // Icons start hidden and appear through SetMapIconVisible, using the index returned here.
  m_oMiniMap.SetIconVisible(iIcon, TFALSE);
  return iIcon;
}

void AVeggiePatchDefenderGame::MoveMapIcon(TINT32 a_iIcon, const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  m_oMiniMap.SetIconTransform(a_iIcon, a_rPosition, a_rFacing);
}

void AVeggiePatchDefenderGame::SetMapIconVisible(TINT32 a_iIcon, TBOOL a_bShown)
{
  m_oMiniMap.SetIconVisible(a_iIcon, a_bShown);
}

void AVeggiePatchDefenderGame::SetMapIconLook(TINT32 a_iIcon, TFLOAT a_fAlpha, TFLOAT a_fScale)
{
  m_oMiniMap.SetIconAlpha(a_iIcon, a_fAlpha);
  m_oMiniMap.SetIconScale(a_iIcon, a_fScale);
}
