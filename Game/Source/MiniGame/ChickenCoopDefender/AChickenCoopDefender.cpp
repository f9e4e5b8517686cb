// The coop defender's flow: the frame (clock, waves, actions, score, the
// onlooker and the map), the end sequence and the result table; and the
// game block's lists and camera that the units call.
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefender.h"

#include "Animation/AAnimatableObject.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "FX/AMilkParticleManager.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGameManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;
namespace CoopRules = AChickenCoopDefenderRules;
using CoopThief = AChickenCoopDefenderThief;

// Runs a coop-defence round as a mini-game state and keeps the units' bookkeeping in a shared
// block. During play, each frame brings waves of thieves from per-kind pools into active lists,
// lands thrown hens and refreshes the score and map. The block's phase links the parts: following
// a throw holds the clock still, and the over phase stops play updates. Once the game is over, an
// end sequence runs a countdown before the results are finished. The units reach the lists, camera
// and map icons through the block, which passes camera, map and life changes back to the state.
TDEFINE_CLASS(AChickenCoopDefender, AMiniGameState, 0, 1)

const TVector4 AChickenCoopDefender::ms_avThrowTargets[NUM_THROW_TARGETS] = {
    TVector4(60.0f, -50.0f, -60.0f, 1.0f), TVector4(60.0f, -50.0f, 30.0f, 1.0f),  TVector4(68.0f, -50.0f, 29.0f, 1.0f),
    TVector4(15.0f, -50.0f, 60.0f, 1.0f),  TVector4(48.0f, -50.0f, 52.0f, 1.0f),  TVector4(-48.0f, -80.0f, 80.0f, 1.0f),
    TVector4(-52.0f, -50.0f, -10.0f, 1.0f), TVector4(-40.0f, -50.0f, -80.0f, 1.0f)};

AChickenCoopDefender::AChickenCoopDefender() : m_oBlock(this)
{
  SetPlayerFloatsShown(TFALSE);
  // The hot spots read the block's own clock through this pointer, so it is valid only while the
  // block stays at the same address.
  m_oBlock.pHotSpotClock = &m_oBlock.fClock;
  // Names run opposite to the kind index: kind 1 is "Goal3" and kind 3 is "Goal1". Kind 0 gets no
  // name here.
  m_oBlock.aszHotSpotKindNames[1] = "Goal3";
  m_oBlock.aszHotSpotKindNames[2] = "Goal2";
  m_oBlock.aszHotSpotKindNames[3] = "Goal1";
}

AChickenCoopDefender::~AChickenCoopDefender()
{
  // Must happen in the destructor body, while the block and its hot-spot lists still exist;
  // members are destroyed only after the body ends.
  ReleaseHotSpots();
}

TINT32 AChickenCoopDefender::GetSound()
{
  return CoopRules::GetSound(m_iLevel);
}

// More than a query: when the rules say the round has ended, it also moves the block to the over
// phase, which makes UpdateGame return early.
TBOOL AChickenCoopDefender::IsGameOver()
{
  // Before play starts (no hens, no lives yet) the game is not over.
  if (!m_bPlayStarted) return TFALSE;
  // Without a data row the limit passed to the rules is 0.
  const TFLOAT fLimit = m_oData.GetRow() ? GetTimeLimit() : 0.0f;
  if (!CoopRules::IsGameOver(fLimit, GetElapsedTime(), m_oBlock.iLootCount, m_oBlock.iLives)) return TFALSE;
  m_oBlock.iPhase = CoopRules::PHASE_OVER;
  return TTRUE;
}

// Gathers the block's counters into the one form the score rules take, so the portrait, the play
// facts and the result rows are all worked out from the same numbers.
CoopRules::Tally AChickenCoopDefender::GetTally() const
{
  CoopRules::Tally oTally;
  oTally.iRaccoonsKnockedOut = m_oBlock.iRaccoonHits;
  // Thieves thrown away and hits on thieves other than raccoons count together as removed: 2
  // thrown and 3 other hits give 5. Raccoon hits stay separate above.
  oTally.iThievesRemoved = m_oBlock.iThievesRemoved + m_oBlock.iOtherHits;
  oTally.iPoints = m_oBlock.iScore;
  oTally.iHensLeft = m_oBlock.iLootCount;
  return oTally;
}

// The frame

void AChickenCoopDefender::UpdateAlways(TFLOAT a_fDeltaTime)
{
  if (AMilkParticleManager* pMilk = AMilkParticleManager::GetSingleton()) pMilk->Update(a_fDeltaTime);
  m_oBlock.fClock = GetElapsedTime();
  // Carried loot's icons pulse once a second.
  m_oBlock.fPulsePhase = m_oBlock.fClock;
  for (TINT32 i = 0; i < m_iNumMarkers; i++)
  {
    m_pMarkers[i].AdvanceFlash(a_fDeltaTime);
    m_pMarkers[i].AdvanceRing(a_fDeltaTime);
  }
}

// One frame of play. The clock is settled first, because the hot spots and waves after it depend
// on it; the score and hen count are shown only after the actions and thrown hens have had their
// effect.
void AChickenCoopDefender::UpdateGame(TFLOAT a_fDeltaTime)
{
  m_oBlock.fPlayTime += a_fDeltaTime;
  m_bArrowsReady = TTRUE;
  m_oPowerUps.Update(a_fDeltaTime, TTRUE);
  // Takes back this frame's time while the camera follows a throw, so the time limit does not run
  // down. Play time above still grows.
  if (m_oBlock.iPhase == CoopRules::PHASE_FOLLOW_THROW) SetElapsedTime(GetElapsedTime() - a_fDeltaTime);
  if (m_oBlock.iPhase == CoopRules::PHASE_OVER) return;
  // Read again after the possible step back, so the hot spots see the held clock.
  m_oBlock.fClock = GetElapsedTime();
  UpdateHotSpotIcons();
  UpdateWaves(a_fDeltaTime);
  UpdateActions();
  // The hurt timer pauses during the yuk action and stops counting once it is at or below zero.
  if (m_oBlock.iPlayerAction != ACTION_YUK && m_oBlock.fPlayerHurtTimer > 0.0f) m_oBlock.fPlayerHurtTimer -= a_fDeltaTime;
  UpdateInteraction();
  UpdateThrownHens();
  m_oPortrait.SetScore(CoopRules::GetPortraitScore(m_iLevel, GetTally()));
  m_oHens.SetValue(m_oBlock.iLootCount, TFALSE);
  UpdateOnlooker();
  if (m_pPlayer && m_pPlayer->GetSteer()) m_oMiniMap.SetCentre(m_pPlayer->GetSteer()->GetPositionRef(), m_pPlayer->GetSteer()->GetFacingRef());
  if (AProjectileLauncher* pLauncher = m_pPlayer ? m_pPlayer->GetActiveLauncher() : TNULL)
  {
    pLauncher->Update(a_fDeltaTime);
    if (ALaunchAmmo* pAmmo = pLauncher->GetAmmo()) m_oAmmoBar.SetAmmo(pAmmo->GetAmount(), pAmmo->GetMaxAmount());
  }
}

// Counts down to the next wave, with the number of thieves still active also deciding whether it
// is due. Each kind is drawn from its own pool, so a wave can come out smaller than its row asks
// when a pool runs short.
void AChickenCoopDefender::UpdateWaves(TFLOAT a_fDeltaTime)
{
  m_fWaveTimer -= a_fDeltaTime;
  if (!CoopRules::IsWaveDue(m_fWaveTimer, m_oBlock.oAllActive.iCount)) return;
  const CoopRules::WaveCounts oWave = CoopRules::TakeWave(m_oData.GetWaves(), m_oData.GetWaveCount(), m_oBlock.iWaveIndex);
  m_oBlock.BringIn(oWave.iRaccoons, m_oBlock.aPools[CoopThief::KIND_RACCOON], m_oBlock.aActive[CoopThief::KIND_RACCOON]);
  m_oBlock.BringIn(oWave.iCoyotes, m_oBlock.aPools[CoopThief::KIND_COYOTE], m_oBlock.aActive[CoopThief::KIND_COYOTE]);
  m_oBlock.BringIn(oWave.iEvil, m_oBlock.aPools[CoopThief::KIND_EVIL], m_oBlock.aActive[CoopThief::KIND_EVIL]);
  // The same timer serves as the end countdown once StartEnd sets it, so waves and the end
  // sequence must not run together.
  m_fWaveTimer = m_oData.GetRow() ? m_oData.GetRow()->fWaveInterval : 0.0f;
}

// Hands the map's icons out in order across all the kinds. With 2 spots of kind 0 and 1 of kind 1,
// they get icons 0, 1 and 2; once the icons run out, further spots get -1.
void AChickenCoopDefender::UpdateHotSpotIcons()
{
  TINT32 iIcon = 0;
  for (TINT32 iKind = 0; iKind < AHotSpotMarkerOwner::NUM_KINDS; iKind++)
    for (auto it = m_oBlock.aHotSpotsInPlay[iKind].Begin(); it != m_oBlock.aHotSpotsInPlay[iKind].End(); ++it)
      it->UpdateMapIcon(0.0f, iIcon < m_iNumIcons ? m_piIcons[iIcon++] : -1);
}

void AChickenCoopDefender::UpdateOnlooker()
{
  if (!m_pOnlooker || !m_pPlayer || !m_pOnlooker->GetSteer()) return;
  m_pOnlooker->GetSteer()->SetDirection(AYardUnitSteps::FlatDirection(AYardUnitSteps::PositionOf(m_pOnlooker), AYardUnitSteps::PositionOf(m_pPlayer)));
}

// A thrown hen that has come to rest outside the coop lands and runs about.
void AChickenCoopDefender::UpdateThrownHens()
{
  const GameBlock::UnitList& rCarried = m_oBlock.aLoot[GameBlock::LIST_CARRIED_HENS];
  // Goes from the end so that if a state change takes the hen out of this list, only entries
  // already visited shift down.
  for (TINT32 i = rCarried.iCount - 1; i >= 0; i--)
  {
    AUnit* pUnit = rCarried.apUnits[i];
    if (!pUnit->IsA(&TGetClass(AChickenCoopDefenderHen))) continue;
    AChickenCoopDefenderHen* pHen = static_cast<AChickenCoopDefenderHen*>(pUnit);
    ASteer* pSteer = pHen->GetSteer();
    // Both tests are needed: the state shows the hen was thrown, and the type check makes the cast
    // to the throw steer below valid.
    if (pHen->GetState() != AChickenCoopDefenderHen::STATE_THROWN || !pSteer || !pSteer->IsA(&TGetClass(AThrowItemSteer))) continue;
    if (static_cast<AThrowItemSteer*>(pSteer)->IsAtRest()) pHen->SetState(AChickenCoopDefenderHen::STATE_LANDED);
  }
}

// The end

void AChickenCoopDefender::UpdateGameOver(TFLOAT a_fDeltaTime)
{
  // Latched once the results are out, so Finish is called a single time however often this runs.
  if (m_bResultsShown) return;
  const TBOOL bWon = CoopRules::IsWon(m_oBlock.iLootCount, m_oBlock.iLives);
  if (!m_bEndStarted) StartEnd(bWon);
  UpdateEndAnimation(bWon);
  const TBOOL bTimeUp = GetTimeLimit() <= GetElapsedTime();
  // The time-up alarm rings for a second first.
  if (!bTimeUp || GetElapsedTime() - GetTimeLimit() > 1.0f)
  {
    if (m_fWaveTimer < 0.0f)
    {
      m_bResultsShown = TTRUE;
      Finish();
      return;
    }
  }
  m_fWaveTimer -= a_fDeltaTime;
}

// Runs once, on the first game-over frame, guarded by the flag set at its end. It takes control
// from the player, stops the player's movement and starts the countdown.
void AChickenCoopDefender::StartEnd(TBOOL a_bWon)
{
  m_oBlock.iPhase = CoopRules::PHASE_OVER;
  SetPlayerControls(TFALSE);
  if (m_pControl)
  {
    m_pControl->SetInputEnabled(TFALSE);
    m_pControl->SetCameraInputEnabled(TFALSE);
  }
  if (m_pPlayer && m_pPlayer->GetSteer()) m_pPlayer->GetSteer()->Stop();
  // Only a win sends the active thieves home; after a loss they keep whatever state they had.
  if (a_bWon)
    for (TINT32 i = 0; i < m_oBlock.oAllActive.iCount; i++)
      static_cast<CoopThief*>(m_oBlock.oAllActive.apUnits[i])->SetState(CoopThief::STATE_RUN_HOME);
  m_oArrows.SetEnabled(TFALSE);
  m_fWaveTimer = END_TIME;
  m_bEndStarted = TTRUE;
}

// Called on each frame of the end sequence, so it must start an animation without restarting it.
// Losing the last life plays the defeat; any other ending turns the player to the camera and then
// plays the winner or loser start.
void AChickenCoopDefender::UpdateEndAnimation(TBOOL a_bWon)
{
  if (!m_pPlayer) return;
  if (m_oBlock.iLives == 0)
  {
    ASteer* pSteer = m_pPlayer->GetSteer();
    const TBOOL bWalking = pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) && static_cast<APlayerSteer*>(pSteer)->GetState() == APlayerSteer::STATE_WALKING;
    // Defeat waits until the player's steer is walking, and the flag keeps it from being queued a
    // second time after it finishes.
    if (m_oBlock.bDefeatStarted || !bWalking || IsPlaying(m_pPlayer, "defeat")) return;
    m_oBlock.bDefeatStarted = TTRUE;
    KillAnimations(m_pPlayer);
    QueueOn(m_pPlayer, "defeat");
    return;
  }
  for (const char* szName : {"winner_start", "winner_loop", "loser_start", "loser_loop"})
    if (IsPlaying(m_pPlayer, szName)) return;
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pPlayer);
  const TVector4 vCamera = pCamera ? pCamera->GetPosition() : vPlayer;
  // The turn takes as many frames as it needs; nothing is queued until it reports that the player
  // faces the camera.
  if (!TurnPlayerToward(AYardUnitSteps::FlatDirection(vPlayer, vCamera), 0.98f)) return;
  QueueOn(m_pPlayer, a_bWon ? "winner_start" : "loser_start");
}

// Fills the table afresh from the block's current counters, so it can be called more than once.
// The single player is row 0, which is why the winner is either 0 or -1.
AMiniGameState::S1* AChickenCoopDefender::GetResults()
{
  S1& rResults = GetResultTable();
  S1::Player& rRow = GetPlayerResult(0);
  const TINT32 iScore = CoopRules::GetResultScore(m_oBlock.iPhase, m_oBlock.iLootCount, m_oBlock.iLives);
  rResults.m_iWinner = m_oBlock.iPhase == CoopRules::PHASE_OVER && CoopRules::IsWon(m_oBlock.iLootCount, m_oBlock.iLives) ? 0 : -1;
  // Clears the row first, so lines added by an earlier call do not pile up.
  rRow = S1::Player();
  rRow.m_iScore = iScore;
  rResults.m_bShowTrophyScreen = TFALSE;
  rRow.m_bPresent = TTRUE;
  AMiniGameManager* pMiniGames = AMiniGameManager::GetSingleton();
  if (pMiniGames) rResults.m_iMiniGame = pMiniGames->GetCurrentMiniGameID();
  rResults.m_bWon = rResults.m_iWinner == 0;
  CoopRules::ResultRow aRows[CoopRules::MAX_RESULT_ROWS];
  const TINT32 iRows = CoopRules::GetResultRows(m_iLevel, GetTally(), iScore, aRows);
  for (TINT32 i = 0; i < iRows; i++) rRow.AddLine(ALocaleManager::FindStringOrEmpty(aRows[i].iText), aRows[i].iValue);
  // Must come before the high score is recorded, which reads the row's total.
  FinishPlayerResult(rRow);
  if (IsHighScorePending())
  {
    // Cleared before recording, so a later call for the same results does not add the score again.
    ClearHighScorePending();
    // A negative table means this level records no high score.
    const TINT32 iTable = CoopRules::GetHighScoreTable(m_iLevel);
    if (iTable >= 0) AHighScoreManager::AddScore(iTable, TFLOAT(rRow.m_iTotal), rResults.m_bWon, -2, TFALSE);
  }
  return &rResults;
}

void AChickenCoopDefender::GetPlayFacts(PlayFacts& a_rFacts)
{
  a_rFacts.AddScore(0, CoopRules::GetPortraitScore(m_iLevel, GetTally()));
  a_rFacts.Add("hens_left", m_oBlock.iLootCount);
  a_rFacts.Add("lives", m_oBlock.iLives);
  // Counts hits on every kind, unlike the tally, which keeps raccoon hits apart and puts the other
  // hits with the thieves removed.
  a_rFacts.Add("thieves_hit", m_oBlock.iRaccoonHits + m_oBlock.iOtherHits);
  // Raccoons thrown away, the points of loot thrown back into the coop and
  // what the player is doing (picking up, carrying, throwing).
  a_rFacts.Add("thieves_thrown", m_oBlock.iThievesRemoved);
  a_rFacts.Add("points", m_oBlock.iScore);
  a_rFacts.Add("action", m_oBlock.iPlayerAction);
  AUnit* pLocked = AGUI2TargetArrowGroup::GetPlayerLockOn();
  // The lock-on can be on something other than a thief, so it counts only if the unit is in the
  // active list.
  a_rFacts.Add("thief_locked", pLocked && m_oBlock.oAllActive.Find(pLocked) >= 0 ? 1 : 0);
}

// The game block

TBOOL AChickenCoopDefenderBlock::UnitList::Add(AUnit* a_pUnit)
{
  // Refuses null, a full list and a unit already present, so a list never holds the same unit
  // twice and Remove needs to drop only one entry.
  if (!a_pUnit || iCount >= iCapacity || iCount >= MAX_ACTIVE || Find(a_pUnit) >= 0) return TFALSE;
  apUnits[iCount++] = a_pUnit;
  return TTRUE;
}

TBOOL AChickenCoopDefenderBlock::UnitList::Remove(AUnit* a_pUnit)
{
  const TINT32 iIndex = Find(a_pUnit);
  if (iIndex < 0) return TFALSE;
  // Closes the gap and keeps the order: removing B from A, B, C leaves A, C. FirstIn therefore
  // still gives the unit that has been in the list longest.
  for (TINT32 i = iIndex; i + 1 < iCount; i++) apUnits[i] = apUnits[i + 1];
  iCount--;
  return TTRUE;
}

TINT32 AChickenCoopDefenderBlock::UnitList::Find(const AUnit* a_pUnit) const
{
  for (TINT32 i = 0; i < iCount; i++)
    if (apUnits[i] == a_pUnit) return i;
  return -1;
}

TBOOL AChickenCoopDefenderBlock::MoveUnit(AUnit* a_pUnit, TINT32 a_iFrom, TINT32 a_iTo)
{
  // Both indices are checked before anything moves, so a bad destination leaves the unit in its
  // source list.
  if (a_iFrom < 0 || a_iFrom >= NUM_LOOT_LISTS || a_iTo < 0 || a_iTo >= NUM_LOOT_LISTS) return TFALSE;
  if (!aLoot[a_iFrom].Remove(a_pUnit)) return TFALSE;
  aLoot[a_iTo].Add(a_pUnit);
  return TTRUE;
}

// Compares squared distances on the ground plane, ignoring height: a unit 3 away in x and 4 in z
// scores 25. On a tie the earlier unit stays, and a bad index or an empty list gives null.
AUnit* AChickenCoopDefenderBlock::FindNearestIn(TINT32 a_iList, const TVector4& a_rPoint)
{
  if (a_iList < 0 || a_iList >= NUM_LOOT_LISTS) return TNULL;
  AUnit* pBest = TNULL;
  TFLOAT fBest = 0.0f;
  for (TINT32 i = 0; i < aLoot[a_iList].iCount; i++)
  {
    AUnit* pUnit = aLoot[a_iList].apUnits[i];
    const TVector4 v = AYardUnitSteps::PositionOf(pUnit);
    const TFLOAT fDx = v.x - a_rPoint.x, fDz = v.z - a_rPoint.z;
    const TFLOAT fDistance = fDx * fDx + fDz * fDz;
    if (pBest && fDistance >= fBest) continue;
    pBest = pUnit;
    fBest = fDistance;
  }
  return pBest;
}

AUnit* AChickenCoopDefenderBlock::FirstIn(TINT32 a_iList)
{
  return a_iList >= 0 && a_iList < NUM_LOOT_LISTS && aLoot[a_iList].iCount > 0 ? aLoot[a_iList].apUnits[0] : TNULL;
}

void AChickenCoopDefenderBlock::OnThiefInactive(AUnit* a_pThief)
{
  ReturnToPool(a_pThief);
}

// Moves up to the asked number of inactive thieves from the end of the pool into play and returns
// how many went, which may be fewer.
TINT32 AChickenCoopDefenderBlock::BringIn(TINT32 a_iCount, UnitList& a_rPool, UnitList& a_rActive)
{
  TINT32 iBrought = 0;
  for (TINT32 i = 0; i < a_iCount && a_rPool.iCount > 0; i++)
  {
    CoopThief* pThief = static_cast<CoopThief*>(a_rPool.Last());
    if (pThief->GetState() != CoopThief::STATE_INACTIVE) continue;
    // Tried before the pool is touched, so when the overall list is full the thief simply stays in
    // its pool.
    if (!oAllActive.Add(pThief)) break;
    a_rActive.Add(pThief);
    a_rPool.Remove(pThief);
    pThief->SetState(CoopThief::STATE_SPAWN);
    iBrought++;
  }
  // Rebuilds the flat array of active thieves from the list, capped at its fixed size, so the two
  // agree after every change.
  iActiveThiefCount = 0;
  for (TINT32 i = 0; i < oAllActive.iCount && i < MAX_THIEVES; i++) apActiveThieves[iActiveThiefCount++] = oAllActive.apUnits[i];
  return iBrought;
}

void AChickenCoopDefenderBlock::ReturnToPool(AUnit* a_pThief)
{
  // A thief that is not active stops here, so a repeated call cannot change the pools, and the
  // cast below is reached only for units BringIn added.
  if (!oAllActive.Remove(a_pThief)) return;
  const TINT32 iKind = static_cast<CoopThief*>(a_pThief)->GetKind();
  if (iKind >= 0 && iKind < AChickenCoopDefenderData::NUM_THIEF_KINDS)
  {
    aActive[iKind].Remove(a_pThief);
    aPools[iKind].Add(a_pThief);
  }
  // Drops the target as well, so it does not go on pointing at a thief that is back in its pool.
  if (pTargetThief == a_pThief) pTargetThief = TNULL;
  iActiveThiefCount = 0;
  for (TINT32 i = 0; i < oAllActive.iCount && i < MAX_THIEVES; i++) apActiveThieves[iActiveThiefCount++] = oAllActive.apUnits[i];
  // Empties the slots past the new count, which would otherwise keep pointers to thieves no longer
  // active.
  for (TINT32 i = iActiveThiefCount; i < MAX_THIEVES; i++) apActiveThieves[i] = TNULL;
}

// Forgets units without deleting them; the pools are emptied too, so BringIn finds nothing until
// they are filled again.
void AChickenCoopDefenderBlock::ClearLists()
{
  for (UnitList& rList : aLoot) rList.Clear();
  for (UnitList& rList : aPools) rList.Clear();
  for (UnitList& rList : aActive) rList.Clear();
  oAllActive.Clear();
  for (AUnit*& rpThief : apActiveThieves) rpThief = TNULL;
  iActiveThiefCount = 0;
  pTargetThief = pCarried = pHeldUnit = pCameraTarget = TNULL;
  pHighlighted = TNULL;
  pHotSpot = TNULL;
}

void AChickenCoopDefenderBlock::FollowThrow(AUnit* a_pUnit)
{
  pCameraTarget = a_pUnit;
  m_pState->TuneCamera(a_pUnit, TTRUE);
  // This phase is what makes UpdateGame hold the clock until ResetFollowCamera.
  iPhase = AChickenCoopDefenderRules::PHASE_FOLLOW_THROW;
}

void AChickenCoopDefenderBlock::SetFollowAngle(TFLOAT) {}

void AChickenCoopDefenderBlock::SetFollowDistance(TFLOAT) {}

void AChickenCoopDefenderBlock::ResetFollowCamera()
{
  pCameraTarget = TNULL;
  m_pState->TuneCamera(pPlayerUnit, TFALSE);
  // Only the follow phase goes back to play, so resetting the camera after the game has ended does
  // not reopen it.
  if (iPhase == AChickenCoopDefenderRules::PHASE_FOLLOW_THROW) iPhase = AChickenCoopDefenderRules::PHASE_PLAY;
}

// The returned index is the handle that the move and look calls below expect.
TINT32 AChickenCoopDefenderBlock::AddMapIcon(const TVector4& a_rPosition, const TVector4& a_rFacing, TINT32 a_iType, TUINT32 a_uiColour)
{
  AGUI2MiniMap& rMap = m_pState->GetMiniMap();
  const TINT32 iIcon = rMap.AddIconOfType(a_rPosition, a_rFacing, 1, a_iType, 0.1f);
  rMap.SetIconColour(iIcon, a_uiColour);
  return iIcon;
}

void AChickenCoopDefenderBlock::MoveMapIcon(TINT32 a_iIcon, const TVector4& a_rPosition, const TVector4& a_rFacing, TBOOL a_bShown)
{
  AGUI2MiniMap& rMap = m_pState->GetMiniMap();
  rMap.SetIconTransform(a_iIcon, a_rPosition, a_rFacing);
  rMap.SetIconVisible(a_iIcon, a_bShown);
}

void AChickenCoopDefenderBlock::SetMapIconLook(TINT32 a_iIcon, TFLOAT a_fAlpha, TFLOAT a_fScale)
{
  AGUI2MiniMap& rMap = m_pState->GetMiniMap();
  rMap.SetIconAlpha(a_iIcon, a_fAlpha);
  rMap.SetIconScale(a_iIcon, a_fScale);
}

void AChickenCoopDefenderBlock::ChangeLives(TINT32 a_iDelta)
{
  m_pState->GetLifeHud().ChangeLives(a_iDelta);
}

// The icons matter only while the player has an egg or a hen to deliver.
TBOOL AChickenCoopDefenderBlock::AreHotSpotIconsShown() const
{
  return iPlayerAction == AChickenCoopDefender::ACTION_CARRY_EGG || iPlayerAction == AChickenCoopDefender::ACTION_CARRY_HEN;
}

void AChickenCoopDefenderBlock::PlaceHotSpotIcon(TINT32 a_iIcon, const TVector4& a_rPosition, const TVector4& a_rFacing, TUINT32 a_uiColour, TBOOL a_bShown)
{
  AGUI2MiniMap& rMap = m_pState->GetMiniMap();
  rMap.SetIconTransform(a_iIcon, a_rPosition, a_rFacing);
  rMap.SetIconColour(a_iIcon, a_uiColour);
  rMap.SetIconVisible(a_iIcon, a_bShown);
}
