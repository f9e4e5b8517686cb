/*
 * Drives one computer-controlled player from UpdateMovement, which refreshes its position and
 * floor area, counts down the timers, updates the mood, runs the current state and tests for being
 * stuck, then lets the base player move with the input just written. FindChick, FindPlayer and
 * PickThrowSpot supply the targets, reading the record that the game shares between its players.
 * Record, network, steer and control component may each be null for a while, so the helpers test
 * for them. The navigation agent is registered with the network by address, so it is detached
 * before the network pointer is changed or cleared.
 */
#include "Units/MiniGameUnits/AChasingChicksAI.h"

#include "ARandom.h"
#include "Services/ASoundService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/MiniGameUnits/AChasingChicksAIRules.h"
#include "Units/MiniGameUnits/AChasingChicksAISettings.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/MiniGameUnits/AChasingChicksGame.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"

using namespace Vorlen;
using AIRules = AChasingChicksAIRules;

TDEFINE_CLASS(AChasingChicksAI, AUnitPlayer, 0, 1)

namespace {

// The taunt of each character the computer player may be.
constexpr TINT32 kAITauntCues[6] = {-1, -1, 332, 333, 0, 0};

}  // namespace

AChasingChicksAI::AChasingChicksAI()
{
  m_oNavigation.m_fRadius = 0.5f;
}

AChasingChicksAI::~AChasingChicksAI()
{
  // Covers destruction without a despawn; after OnDespawn the pointer is already null, so the
  // agent is not detached twice.
  if (m_pNetwork) m_pNetwork->DetachAgent(m_oNavigation, this);
  m_pNetwork = TNULL;
}

TBOOL AChasingChicksAI::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AUnitPlayer::OnSpawn(a_rParams)) return TFALSE;
  // May find nothing yet; UpdateMovement tries again as long as m_pControl is null.
  FindControl();
  AProjectileLauncher* pAimed = GetLauncher(1);
  // The type test guards the cast: a different launcher in this place is left as it is.
  if (pAimed && pAimed->IsA(&TGetClass(AAimedSquirtProjectileLauncher))) static_cast<AAimedSquirtProjectileLauncher*>(pAimed)->SetTargetingSuspended(TTRUE);
  const TINT32 iCharacter = a_rParams.m_iModelIndex;
  // An index outside the table gives -1, which OnSquirtHit takes as no taunt: model 2 gets cue
  // 332, model 7 gets -1.
  m_iTauntCue = (iCharacter >= 0 && iCharacter < 6) ? kAITauntCues[iCharacter] : -1;
  return TTRUE;
}

void AChasingChicksAI::OnDespawn()
{
  if (m_pNetwork) m_pNetwork->DetachAgent(m_oNavigation, this);
  m_pNetwork = TNULL;
  AUnitPlayer::OnDespawn();
}

void AChasingChicksAI::SetNetwork(AInteriorNetwork* a_pNetwork)
{
  // The agent must leave before the pointer is overwritten, as the old network could not be
  // reached afterwards. Passing null just leaves it.
  if (m_pNetwork) m_pNetwork->DetachAgent(m_oNavigation, this);
  m_pNetwork = a_pNetwork;
  if (m_pNetwork) m_pNetwork->AttachAgent(m_oNavigation, this, GetPosition());
  // Replaces the constructor's half unit; without a steer the radius stays as it was.
  if (ASteer* pSteer = GetSteer()) m_oNavigation.m_fRadius = pSteer->GetRadius();
  // What he could reach was of the old network.
  m_pShortSpot = TNULL;
  for (AHotSpotMarker*& rpSpot : m_apGivenUp) rpSpot = TNULL;
  // Comes last because entering a state also plans for it, which has to see the new network and
  // the emptied list of given-up spots.
  SetState(STATE_IDLE);
}

void AChasingChicksAI::OnSquirtHit(AUnit* a_pHitUnit)
{
  if (!m_pGameData || !a_pHitUnit || !a_pHitUnit->IsA(&TGetClass(AUnitPlayer))) return;
  const TINT32 iSlot = m_pGameData->FindSlotOfUnit(a_pHitUnit);
  if (iSlot < 0) return;
  ASoundService& rSound = ASoundService::Get();
  // A handle below zero means that no taunt was started yet; otherwise a new one waits until the
  // service reports the old handle as no longer used.
  if (iSlot == 0 && m_iTauntCue >= 0 && (m_iTauntCueHandle < 0 || !rSound.IsCueUsed(m_iTauntCueHandle)))
    m_iTauntCueHandle = rSound.PlayCueAtUnit(m_iTauntCue, this);
  AUnit* pChick = m_pGameData->aPlayers[iSlot].pChick;
  // A chick that is already the target is skipped, so repeated hits on the same victim do not
  // enter the chase again and again.
  if (pChick && pChick->IsA(&TGetClass(AChasingChicksChick)) && pChick != m_pTargetChick)
  {
    m_pTargetChick = static_cast<AChasingChicksChick*>(pChick);
    SetState(STATE_CHASE_CHICK);
  }
}

TBOOL AChasingChicksAI::UpdateMovement(TFLOAT a_fDeltaTime)
{
  if (!m_pControl) FindControl();
  m_oNavigation.m_vPosition = GetPosition();
  UpdateMapIcon();
  // The zero input replaces the direction written last. Returning here also holds the timers, the
  // pressures and the stuck check, so standing still in a frozen mode is not taken for being
  // stuck.
  if (IsFrozen())
  {
    SetMoveInput(0.0f, 0.0f);
    return AUnitPlayer::UpdateMovement(a_fDeltaTime);
  }
  if (m_pNetwork)
  {
    const TINT32 iArea = m_pNetwork->FindNearestFloorArea(m_oNavigation.m_vPosition);
    // When no floor area is found, the last known one is kept.
    if (iArea != -1) m_oNavigation.m_iArea = iArea;
  }
  m_fDecisionTimer -= a_fDeltaTime;
  m_fShootCooldown -= a_fDeltaTime;
  // Runs before the state so that its decisions use this tick's mood and milk level.
  UpdateMood(a_fDeltaTime);
  RunState(a_fDeltaTime);
  m_fStuckCheckTimer -= a_fDeltaTime;
  m_fStuckCheckTime += a_fDeltaTime;
  if (m_fStuckCheckTimer < 0.0f)
  {
    // Adding the interval instead of setting it carries the overshoot on: a timer at -0.02
    // restarts 0.02 short of the interval. CheckStuck gets the time that really passed, since it
    // divides the distance walked by it.
    m_fStuckCheckTimer += AIRules::STUCK_CHECK_INTERVAL;
    CheckStuck(m_fStuckCheckTime);
    m_fStuckCheckTime = 0.0f;
  }
  RefillMilk();
  return AUnitPlayer::UpdateMovement(a_fDeltaTime);
}

void AChasingChicksAI::UpdateMapIcon()
{
  if (!m_pGameData) return;
  // The icon is added once, on the first tick with a game record; its index is kept and the icon
  // only moved from then on.
  if (m_iMapIcon < 0)
    m_iMapIcon = m_pGameData->AddMapIcon(GetPosition(), GetFacing(), MAP_COLOUR);
  else
    m_pGameData->MoveMapIcon(m_iMapIcon, GetPosition(), GetFacing(), TTRUE);
}

void AChasingChicksAI::RefillMilk()
{
  if (!m_pGameData) return;
  // Does not depend on the state, so a bottle within reach is also picked up on the way to
  // something else.
  AMilkBottle* pPickup = m_pGameData->FindNearestFreeMilk(GetPosition(), MILK_REACH, TNULL);
  if (!pPickup) return;
  if (AProjectileLauncher* pLauncher = GetActiveLauncher())
    if (ALaunchAmmo* pAmmo = pLauncher->GetAmmo()) pAmmo->SetAmount(pAmmo->GetMaxAmount());
  pPickup->SetCollected(TTRUE);
}

void AChasingChicksAI::UpdateMood(TFLOAT a_fDeltaTime)
{
  // Both pressures fade each tick but only one can grow, so after a change of leader the pressure
  // of the former role dies away by itself.
  m_fLeadPressure = AIRules::DecayPressure(m_fLeadPressure, a_fDeltaTime);
  m_fTrailPressure = AIRules::DecayPressure(m_fTrailPressure, a_fDeltaTime);
  const AChasingChicksAISettings* pSettings = GetSettings();
  // The settings are read through the game record, so having them also proves that m_pGameData is
  // not null for the lines below.
  if (!pSettings || !m_pPlayerSlot) return;
  const AChasingChicksPlayerRecord& rLeader = m_pGameData->aPlayers[m_pGameData->iLeader];
  const AChasingChicksPlayerRecord& rRunnerUp = m_pGameData->aPlayers[m_pGameData->iRunnerUp];
  // Compares addresses, so m_pPlayerSlot must point into aPlayers. The leader measures his margin
  // over the runner-up, the others their distance behind the leader; a tie adds nothing.
  if (m_pPlayerSlot == &rLeader)
    m_fLeadPressure += AIRules::LeadPressureGain(*pSettings, m_pPlayerSlot->iScore - rRunnerUp.iScore, m_pGameData->fDuration - m_pGameData->fElapsed,
                                                 a_fDeltaTime);
  else
    m_fTrailPressure += AIRules::TrailPressureGain(*pSettings, rLeader.iScore - m_pPlayerSlot->iScore, m_pGameData->fElapsed, a_fDeltaTime);
  // Positive pressure means he is behind, negative that he is ahead.
  m_eMood = AIRules::NextMood(m_eMood, m_fTrailPressure - m_fLeadPressure, GetAmmo(), GetCapacity());
}

void AChasingChicksAI::CheckStuck(TFLOAT a_fElapsed)
{
  ASteer* pSteer = GetSteer();
  if (!pSteer) return;
  // Back onto the network, off its walls.
  TVector4 vPosition = GetPosition();
  if (m_pNetwork)
  {
    TVector2 vCorrection;
    m_pNetwork->CorrectPosition(m_oNavigation, vPosition, vCorrection, TFALSE);
    // Written back only when there was a correction, so a unit within bounds is not repositioned.
    if (vCorrection.x != 0.0f || vCorrection.y != 0.0f) pSteer->SetPosition(vPosition);
  }
  const TBOOL bJumping = pSteer->IsA(&TGetClass(APlayerSteer)) &&
                         (static_cast<APlayerSteer*>(pSteer)->GetState() == 3 || static_cast<APlayerSteer*>(pSteer)->GetState() == 4);
  // During a jump the count is neither raised nor cleared, as the speed then says nothing about
  // being blocked.
  if (!bJumping)
  {
    // Without movement input he stands still on purpose, which is not being stuck.
    if (!m_pControl || !m_pControl->HasAIMoveInput())
      m_iStuckCount = 0;
    else if (!AIRules::IsTooSlow(vPosition, m_vLastPosition, a_fElapsed, pSteer->GetSpeed(), pSteer->GetSpeedClass()))
      m_iStuckCount = 0;
    else
    {
      // Each failed check tries a hop over the obstacle and raises the count; a single check at
      // sufficient speed clears it.
      PressCommand(AInputCommand_Jump);
      m_iStuckCount++;
    }
  }
  // Stored during jumps too, so the next check measures only the stretch since this one.
  m_vLastPosition = vPosition;
}

AChasingChicksChick* AChasingChicksAI::FindChick(TFLOAT& a_rfRadius)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pUnits) return TNULL;
  const TVector4 vPosition = GetPosition();
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(vPosition, CHICK_SEARCH, uiCount, TFALSE, MAX_CHICKS_SEEN, TFALSE, TNULL);
  if (!pResults || uiCount == 0) return TNULL;
  ARandom* pRandom = ARandom::GetSingleton();
  AChasingChicksChick* pBest = TNULL;
  TFLOAT fBestScore = 0.0f, fBestSq = 0.0f;
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    AUnit* pUnit = pResults[i].m_pUnit;
    if (!pUnit || !pUnit->IsA(&TGetClass(AChasingChicksChick))) continue;
    AChasingChicksChick* pChick = static_cast<AChasingChicksChick*>(pUnit);
    if (!AIRules::IsChaseable(pChick->GetState()) || !pChick->GetSteer()) continue;
    TINT32 iClaims = 0;
    // Starts at 1 because slot 0 is the human's. Counts the other computer players after the same
    // chick, so that they tend to spread out.
    for (TINT32 s = 1; m_pGameData && s < m_pGameData->iPlayerCount && s < AChasingChicksGame::MAX_PLAYERS; s++)
    {
      AUnit* pOther = m_pGameData->aPlayers[s].pUnit;
      if (pOther && pOther != this && pOther->IsA(&TGetClass(AChasingChicksAI)) && static_cast<AChasingChicksAI*>(pOther)->m_pTargetChick == pChick)
        iClaims++;
    }
    TVector4 vChick;
    pChick->GetSteer()->GetPosition(vChick);
    const TFLOAT fSq = TVector4::DistanceSq(vChick, vPosition);
    const TFLOAT fScore = AIRules::ChickScore(fSq, iClaims, pRandom ? pRandom->m_oRandom.GetFloat() : 0.0f);
    // The lowest score wins and a tie keeps the earlier chick. Testing pBest lets the first
    // candidate in, although fBestScore starts at zero.
    if (pBest && fScore >= fBestScore) continue;
    pBest = pChick;
    fBestScore = fScore;
    fBestSq = fSq;
  }
  // The caller gets the true distance, not the score with its random share; without a chick the
  // radius is unchanged.
  if (pBest) a_rfRadius = TMath::Sqrt(fBestSq);
  return pBest;
}

AUnit* AChasingChicksAI::FindPlayer(TFLOAT& a_rfRadius)
{
  if (!m_pGameData) return TNULL;
  const TVector4 vPosition = GetPosition();
  AUnit* pFound = TNULL;
  TFLOAT fFoundWeight = 0.0f;
  for (TINT32 i = 0; i < m_pGameData->iPlayerCount && i < AChasingChicksGame::MAX_PLAYERS; i++)
  {
    const AChasingChicksPlayerRecord& rSlot = m_pGameData->aPlayers[i];
    AUnit* pUnit = rSlot.pUnit;
    if (!pUnit || pUnit == this || !pUnit->GetSteer()) continue;
    const TBOOL bCarrying = rSlot.iState == 2;
    if (rSlot.pHotSpot && rSlot.pChick) continue;
    // Unless he is leading, only players carrying a chick are worth chasing.
    if (m_eMood != AIRules::MOOD_LEADING && !bCarrying) continue;
    TVector4 vOther;
    pUnit->GetSteer()->GetPosition(vOther);
    TFLOAT fWeight = TVector4::DistanceSq(vOther, vPosition);
    // A quarter of the squared distance makes a carrier count as half as far away: one at 10 units
    // weighs 25, like another player at 5.
    if (bCarrying) fWeight *= 0.25f;
    if (fWeight >= a_rfRadius) continue;
    pFound = pUnit;
    fFoundWeight = fWeight;
  }
  if (pFound) a_rfRadius = TMath::Sqrt(fFoundWeight);
  return pFound;
}

AHotSpotMarker* AChasingChicksAI::PickThrowSpot()
{
  const AChasingChicksAISettings* pSettings = GetSettings();
  // Settings come from the game record, so past this test m_pGameData can be used without a check
  // of its own.
  if (!pSettings) return TNULL;
  AHotSpotMarker* pSpot = TNULL;
  switch (pSettings->iThrowSpotChoice)
  {
  case 1: pSpot = m_pGameData->FindNearestHotSpot(GetPosition(), 3.402823466e+38f); break;
  case 2: pSpot = m_pGameData->PickHotSpotTarget(); break;
  default: pSpot = m_pGameData->PickRandomHotSpot(); break;
  }
  if (!pSpot || !IsSpotGivenUp(pSpot)) return pSpot;
  // One he gave up yields: a random pick draws again on the next try, a
  // fixed choice takes the nearest other in play. With every spot in play
  // given up he makes for the nearest of them, as near as he gets.
  AHotSpotMarker* pOther = FindNearestSpotInPlay(TTRUE);
  if (!pOther) return FindNearestSpotInPlay(TFALSE);
  return pSettings->iThrowSpotChoice == 1 || pSettings->iThrowSpotChoice == 2 ? pOther : TNULL;
}

AHotSpotMarker* AChasingChicksAI::FindNearestSpotInPlay(TBOOL a_bSkipGivenUp) const
{
  if (!m_pGameData) return TNULL;
  const TVector4 vPosition = GetPosition();
  AHotSpotMarker* pBest = TNULL;
  TFLOAT fBestSq = 3.402823466e+38f;
  for (TINT32 iKind = 0; iKind < AHotSpotMarkerOwner::NUM_KINDS; iKind++)
    for (auto it = m_pGameData->aHotSpotsInPlay[iKind].Begin(); it != m_pGameData->aHotSpotsInPlay[iKind].End(); ++it)
    {
      if (a_bSkipGivenUp && IsSpotGivenUp(&*it)) continue;
      // Height is ignored, so a spot on another level counts by its ground distance alone.
      const TFLOAT fSq = TVector4::DistanceSqXZ(it->GetPosition(), vPosition);
      if (fSq >= fBestSq) continue;
      fBestSq = fSq;
      pBest = &*it;
    }
  return pBest;
}

// Small steps

void AChasingChicksAI::FindControl()
{
  // It walks by the direction it writes, not by a device's stick.
  m_pControl = GetComponent<AControlComponent>();
  if (m_pControl) m_pControl->SetCodeDriven(TTRUE);
}

void AChasingChicksAI::SetMoveInput(TFLOAT a_fX, TFLOAT a_fZ)
{
  if (m_pControl) m_pControl->SetAIMoveInput(a_fX, a_fZ);
}

void AChasingChicksAI::PressCommand(TINT32 a_iCommand)
{
  if (!m_pControl) return;
  const TInputInterface::InputEvent oPress(TNULL, -1, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(TNULL, -1, TInputInterface::EVENT_TYPE_UP);
  // Press and release go out in the same call, so the command is tapped and not left held down.
  m_pControl->ProcessCommand(AInputCommand(a_iCommand), &oPress);
  m_pControl->ProcessCommand(AInputCommand(a_iCommand), &oRelease);
}

TVector4 AChasingChicksAI::GetPosition() const
{
  TVector4 v(0.0f, 0.0f, 0.0f, 1.0f);
  // Without a steer the result is the origin, not an error.
  if (GetSteer()) GetSteer()->GetPosition(v);
  return v;
}

TVector4 AChasingChicksAI::GetFacing() const
{
  TVector4 v(0.0f, 0.0f, 1.0f, 1.0f);
  if (GetSteer()) GetSteer()->GetFacing(v);
  return v;
}

const AChasingChicksAISettings* AChasingChicksAI::GetSettings() const
{
  return m_pGameData ? m_pGameData->pAISettings : TNULL;
}

TINT32 AChasingChicksAI::GetSlotIndex() const
{
  // Subtracting the start of the array gives the index, which holds only while the slot is an
  // element of this record's aPlayers.
  return m_pGameData && m_pPlayerSlot ? TINT32(m_pPlayerSlot - m_pGameData->aPlayers) : -1;
}

AChasingChicksPlayerRecord* AChasingChicksAI::FindSlotOf(const AUnit* a_pUnit) const
{
  const TINT32 iSlot = m_pGameData ? m_pGameData->FindSlotOfUnit(a_pUnit) : -1;
  return iSlot >= 0 ? &m_pGameData->aPlayers[iSlot] : TNULL;
}

TBOOL AChasingChicksAI::IsFrozen() const
{
  return m_pGameData && m_pGameData->iMode >= 1 && m_pGameData->iMode <= 3;
}

TFLOAT AChasingChicksAI::GetAmmo() const
{
  AProjectileLauncher* pLauncher = GetActiveLauncher();
  // Without a launcher or ammo both this and GetCapacity give 0, and as 0 is not below 0 the
  // neutral mood does not turn to fetching milk.
  return pLauncher && pLauncher->GetAmmo() ? pLauncher->GetAmmo()->GetAmount() : 0.0f;
}

TFLOAT AChasingChicksAI::GetCapacity() const
{
  AProjectileLauncher* pLauncher = GetActiveLauncher();
  return pLauncher && pLauncher->GetAmmo() ? TFLOAT(pLauncher->GetAmmo()->GetMaxAmount()) : 0.0f;
}
