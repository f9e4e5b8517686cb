// The coop-defender thief's state entries, its milk hits and its actions.
#include "Animation/AAnimatableObject.h"
#include "Math/TMath.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderEgg.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThiefData.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using StateCoop = AChickenCoopDefenderGameBlock;

namespace {

// Far-off spot where a hidden thief is put, both in the coop and when inactive.
const TVector4 kThiefParked(0.0f, 0.0f, 1000000.0f, 1.0f);
constexpr TFLOAT kThiefFleeTime = 5.0f;

}  // namespace

// Runs the entry work of the new state and only then stores it. Until the end m_eState is still
// the old state, so anything called from an entry that asks GetState sees the one being left. The
// helpers that depend on the origin get it as iFrom. A refused entry returns before the flags and
// m_eState are touched.
TBOOL AChickenCoopDefenderThief::SetState(TINT32 a_iState)
{
  const TINT32 iFrom = m_eState;
  switch (a_iState)
  {
  case STATE_SPAWN: EnterSpawn(); break;
  case STATE_SEEK_LOOT:
    if (!EnterSeekLoot()) return TFALSE;
    break;
  case STATE_APPROACH_LOOT:
    // Without a target there is nothing to approach, so the thief heads for the coop instead; the
    // nested call stores that state and its result is passed on.
    if (!m_pTarget) return SetState(STATE_GO_TO_COOP);
    break;
  case STATE_PICK_UP:
    // The grab itself happens in OnAction, so a pickup animation that cannot be queued refuses the
    // state before the thief is stopped. A thief without an animatable object is let through.
    if (GetAnimatableObject() && !GetAnimatableObject()->QueueAnimation(TPString8("pickup"))) return TFALSE;
    Stop();
    m_eMoveAnim = MOVE_NONE;
    break;
  case STATE_GO_TO_COOP:
    // Stopping has to come before the new goal, because a stop ends the steer's path.
    Stop();
    SeekGoal("Goal0");
    SetMoveAnim(MOVE_WALK);
    break;
  case STATE_IN_COOP: EnterInCoop(); break;
  case STATE_CARRY_HOME:
    if (!EnterCarryHome(iFrom)) return TFALSE;
    break;
  case STATE_RUN_HOME:
    if (!EnterRunHome(iFrom)) return TFALSE;
    break;
  case STATE_INACTIVE: EnterInactive(iFrom); break;
  case STATE_HIT:
    if (!EnterHit()) return TFALSE;
    break;
  case STATE_HIT_WHILE_CARRYING:
    if (!EnterHitWhileCarrying()) return TFALSE;
    break;
  case STATE_HELD:
    Stop();
    m_eMoveAnim = MOVE_NONE;
    AYardUnitSteps::LetEffectGo(m_pStarsEffect, TTRUE);
    break;
  case STATE_THROWN:
    SetSteerType(&TGetClass(AStationarySteer));
    ShowIcon(TFALSE);
    break;
  case STATE_FLEE:
    Stop();
    m_eMoveAnim = MOVE_SCARED;
    m_fTimer = kThiefFleeTime;
    break;
  case STATE_CHARGE:
    // Only a coyote with nothing in its mouth may charge; the test comes before the stop, so a
    // refusal leaves its current errand running.
    if (m_eKind != KIND_COYOTE || m_pCarried) return TFALSE;
    Stop();
    if (m_pGameData && m_pGameData->pPlayerUnit && GetSteer()) GetSteer()->Command_SeekUnit(m_pGameData->pPlayerUnit, 1.0f);
    SetMoveAnim(MOVE_WALK);
    Queue("idle_lp");
    break;
  case STATE_ATTACK:
    Stop();
    m_eMoveAnim = MOVE_NONE;
    Queue("attack");
    break;
  default: break;
  }
  // Flag 0x200: aimed launchers may lock on to a thief on its way.
  switch (a_iState)
  {
  // Approaching, picking up, charging, attacking and being hit while carrying are in neither
  // group, so in those states the thief keeps whatever mark it had before.
  case STATE_SPAWN:
  case STATE_SEEK_LOOT:
  case STATE_GO_TO_COOP:
  case STATE_CARRY_HOME:
  case STATE_FLEE: AddFlags(STATE_MINIGAME_MARK); break;
  case STATE_IN_COOP:
  case STATE_RUN_HOME:
  case STATE_INACTIVE:
  case STATE_HIT:
  case STATE_HELD:
  case STATE_THROWN: RemoveFlags(STATE_MINIGAME_MARK); break;
  default: break;
  }
  m_eState = a_iState;
  return TTRUE;
}

// Loot lying free in the yard comes first; the coop is the fallback when EnterSeekLoot finds none.
void AChickenCoopDefenderThief::PickTarget()
{
  if (!SetState(STATE_SEEK_LOOT)) SetState(STATE_GO_TO_COOP);
}

// Prepares a thief for a fresh run, including one that was parked as inactive. The interior steer
// and its network are set before the warp, since WarpToGoal does nothing with another kind of
// steer. Visibility and movement are switched back on because EnterInactive turns both off.
void AChickenCoopDefenderThief::EnterSpawn()
{
  m_fTimer = 2.0f;
  m_fSoundTimer = 0.0f;
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) SetSteerType(&TGetClass(AInteriorSteer));
  if (GetSteer())
  {
    GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    if (GetSteer()->IsA(&TGetClass(AInteriorSteer)) && m_pNetwork) static_cast<AInteriorSteer*>(GetSteer())->SetNetwork(m_pNetwork);
  }
  WarpToGoal("thiefspawn1");
  SetAnimationSet("default");
  SetVisible(TTRUE);
  SetMovement(TTRUE);
  m_eMoveAnim = MOVE_IDLE;
  const AChickenCoopDefenderThiefData* pData = GetData();
  // Without a record the count is -1, which EnterHit never lowers.
  m_iHitsLeft = pData ? pData->iHits : -1;
  SetIconLook(1.0f, 1.0f);
  ShowIcon(TTRUE);
  StopStars();
}

// Looks for the nearest free egg or hen, depending on the kind. With no game or no free loot it
// returns false before the target or steer is touched, which is what lets PickTarget fall back to
// the coop.
TBOOL AChickenCoopDefenderThief::EnterSeekLoot()
{
  if (!m_pGameData) return TFALSE;
  const TINT32 iList = m_eKind == KIND_RACCOON ? StateCoop::LIST_FREE_EGGS : StateCoop::LIST_FREE_HENS;
  AUnit* pLoot = m_pGameData->FindNearestIn(iList, AYardUnitSteps::PositionOf(this));
  if (!pLoot) return TFALSE;
  m_pTarget = pLoot;
  Stop();
  if (GetSteer())
  {
    if (m_eKind == KIND_RACCOON && GetSteer()->IsA(&TGetClass(AInteriorSteer)))
      static_cast<AInteriorSteer*>(GetSteer())->Command_SeekUnitPoint(pLoot);
    else
      GetSteer()->Command_SeekUnit(pLoot, 0.5f);
  }
  SetMoveAnim(MOVE_WALK);
  return TTRUE;
}

void AChickenCoopDefenderThief::EnterInCoop()
{
  m_fTimer = 5.0f;
  SetSteerType(&TGetClass(AStationarySteer));
  // Must be taken before the thief is parked far off, because LeaveCoop puts it back at this
  // position.
  m_vHidePosition = AYardUnitSteps::PositionOf(this);
  if (GetSteer()) GetSteer()->SetPosition(kThiefParked);
  SetVisible(TFALSE);
  m_eMoveAnim = MOVE_NONE;
  ShowIcon(TFALSE);
  if (!m_pGameData) return;
  // Balanced by the decrement in LeaveCoop, so each way out of the coop has to go through that
  // method or the count stays too high.
  m_pGameData->iThievesInCoop++;
  AYardUnitSteps::QueueLoop(m_pGameData->pOwnerUnit, "distress_idle");
  AYardUnitSteps::PlayCue(m_pGameData->pOwnerUnit, CUE_IN_COOP);
}

// Undoes the parking of EnterInCoop. The interior steer has to be back, at the remembered position
// and with its network, before the warp to the goal, and before the callers' SeekGoal, which needs
// the same kind of steer.
void AChickenCoopDefenderThief::LeaveCoop()
{
  SetSteerType(&TGetClass(AInteriorSteer));
  if (GetSteer()) GetSteer()->SetPosition(m_vHidePosition);
  if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && m_pNetwork) static_cast<AInteriorSteer*>(GetSteer())->SetNetwork(m_pNetwork);
  WarpToGoal("Goal0");
  if (m_pGameData) m_pGameData->iThievesInCoop--;
}

// Coming from the coop, the thief first takes a piece of loot there; from elsewhere this only
// sends it home, as OnAction has already attached what it picked up in the yard. An empty coop
// refuses the state before anything is changed, so the thief stays inside.
TBOOL AChickenCoopDefenderThief::EnterCarryHome(TINT32 a_iFrom)
{
  if (a_iFrom == STATE_IN_COOP)
  {
    const TBOOL bRaccoon = m_eKind == KIND_RACCOON;
    AUnit* pLoot = m_pGameData ? m_pGameData->FirstIn(bRaccoon ? StateCoop::LIST_EGGS_IN_COOP : StateCoop::LIST_HENS_IN_COOP) : TNULL;
    if (!pLoot) return TFALSE;
    m_pCarried = pLoot;
    if (bRaccoon)
    {
      m_pGameData->MoveUnit(pLoot, StateCoop::LIST_EGGS_IN_COOP, StateCoop::LIST_CARRIED_EGGS);
      // Loot taken out of the coop counts as outside until LoseLoot lowers the number again.
      m_pGameData->iEggsOutside++;
      Attach(pLoot);
      if (pLoot->IsA(&TGetClass(AChickenCoopDefenderEgg))) static_cast<AChickenCoopDefenderEgg*>(pLoot)->SetMapIconVisible(TFALSE);
    }
    else
    {
      m_pGameData->MoveUnit(pLoot, StateCoop::LIST_HENS_IN_COOP, StateCoop::LIST_CARRIED_HENS);
      m_pGameData->iHensOutside++;
      if (pLoot->IsA(&TGetClass(AChickenCoopDefenderHen))) static_cast<AChickenCoopDefenderHen*>(pLoot)->SetState(AChickenCoopDefenderHen::STATE_CARRIED);
      Attach(pLoot);
    }
    SetAnimationSet("carrysmall");
    Queue("idle_lp");
    // The thief is still parked and on its stationary steer here; without this step the SeekGoal
    // below would do nothing.
    LeaveCoop();
  }
  SeekGoal("thiefspawn1");
  SetVisible(TTRUE);
  SetMoveAnim(MOVE_WALK);
  ShowIcon(TTRUE);
  return TTRUE;
}

TBOOL AChickenCoopDefenderThief::EnterRunHome(TINT32 a_iFrom)
{
  // A thief in the player's hands or in the air cannot run off. The refusal comes before LeaveCoop
  // and the stop, so nothing has changed.
  if (a_iFrom == STATE_HELD || a_iFrom == STATE_THROWN) return TFALSE;
  if (a_iFrom == STATE_IN_COOP) LeaveCoop();
  Stop();
  SeekGoal("thiefspawn1");
  m_eMoveAnim = m_eKind == KIND_COYOTE ? MOVE_SCARED : MOVE_RUN;
  if (const AChickenCoopDefenderThiefData* pData = GetData()) SetMaxSpeed(pData->fFleeSpeed);
  ShowIcon(TTRUE);
  return TTRUE;
}

// Parks and hides the thief and settles its errand. Loot counts as lost only when it was being
// carried home. The game is told only on a real change, so entering this state twice does not
// report the thief twice.
void AChickenCoopDefenderThief::EnterInactive(TINT32 a_iFrom)
{
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer))) SetSteerType(&TGetClass(AStationarySteer));
  if (GetSteer()) GetSteer()->SetPosition(kThiefParked);
  SetVisible(TFALSE);
  m_eMoveAnim = MOVE_NONE;
  SetMovement(TFALSE);
  if (a_iFrom == STATE_CARRY_HOME && m_pCarried) LoseLoot();
  if (a_iFrom != STATE_INACTIVE && m_pGameData) m_pGameData->OnThiefInactive(this);
  SetIconLook(1.0f, m_fIconScale);
  ShowIcon(TFALSE);
}

// Books the carried loot as gone for good; the caller makes sure there is some. Lost and outside
// counts move in opposite directions: with 2 eggs outside and 0 lost, one loss leaves 1 outside
// and 1 lost. The loot count stops at zero.
void AChickenCoopDefenderThief::LoseLoot()
{
  AUnit* pLoot = m_pCarried;
  Detach(pLoot);
  if (m_pGameData)
  {
    if (pLoot->IsA(&TGetClass(AChickenCoopDefenderHen)))
    {
      static_cast<AChickenCoopDefenderHen*>(pLoot)->SetState(AChickenCoopDefenderHen::STATE_IN_COOP);
      m_pGameData->iHensLost++;
      m_pGameData->iHensOutside--;
    }
    else
    {
      if (pLoot->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pLoot)->SetVisible(TFALSE);
      // The hidden egg goes back on the in-coop list, the one EnterCarryHome draws from.
      m_pGameData->MoveUnit(pLoot, StateCoop::LIST_CARRIED_EGGS, StateCoop::LIST_EGGS_IN_COOP);
      m_pGameData->iEggsLost++;
      m_pGameData->iEggsOutside--;
    }
    if (m_pGameData->iLootCount > 0) m_pGameData->iLootCount--;
  }
  m_pCarried = TNULL;
}

// Handles a hit on a thief with empty hands; one that carries something must go through
// EnterHitWhileCarrying, hence the refusal.
TBOOL AChickenCoopDefenderThief::EnterHit()
{
  if (m_pCarried) return TFALSE;
  Stop();
  m_eMoveAnim = MOVE_NONE;
  if (m_eKind != KIND_RACCOON)
    Queue("yuk");
  else
  {
    AEffectService& rEffects = AEffectService::Get();
    // An effect that is still held is reused, so a second hit does not stack another one on the
    // head.
    if (!m_pStarsEffect)
    {
      m_pStarsEffect = rEffects.CreateEffect(m_iStarsEffectType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, -1.0f, 0.0f, 1.0f));
      if (m_pStarsEffect && GetModelInstance()) rEffects.AttachEffect(m_pStarsEffect, GetModelInstance(), m_iHeadBone, 1, 0);
      AYardUnitSteps::HoldEffect(m_pStarsEffect);
    }
    Queue("yuk_start");
  }
  // Stops at 0 and leaves -1 alone: a thief with 3 hits goes 3, 2, 1, 0.
  if (m_iHitsLeft >= 1) m_iHitsLeft--;
  SetIconLook(1.0f, 1.0f);
  m_fTimer = 5.0f;
  return TTRUE;
}

// Makes the thief drop its loot at its own position. The loot is detached before it is moved, and
// m_pCarried is cleared so that the next milk hit goes to EnterHit. This hit does not lower
// m_iHitsLeft.
TBOOL AChickenCoopDefenderThief::EnterHitWhileCarrying()
{
  if (!m_pCarried) return TFALSE;
  Stop();
  m_eMoveAnim = MOVE_NONE;
  AUnit* pLoot = m_pCarried;
  Detach(pLoot);
  const TVector4 vThief = AYardUnitSteps::PositionOf(this);
  if (pLoot->GetSteer()) pLoot->GetSteer()->SetPosition(vThief);
  if (pLoot->IsA(&TGetClass(AChickenCoopDefenderHen)))
  {
    if (m_pGameData) m_pGameData->MoveUnit(pLoot, StateCoop::LIST_CARRIED_HENS, StateCoop::LIST_FREE_HENS);
    static_cast<AChickenCoopDefenderHen*>(pLoot)->SetState(AChickenCoopDefenderHen::STATE_FLEE);
  }
  else if (pLoot->IsA(&TGetClass(AChickenCoopDefenderEgg)))
  {
    // It stays on the carried list while it flies, out of everyone's
    // reach: its landing makes it free loot.
    static_cast<AChickenCoopDefenderEgg*>(pLoot)->Pop(TVector4(vThief.x, vThief.y - 1.0f, vThief.z, vThief.w));
  }
  m_pCarried = TNULL;
  SetAnimationSet("default");
  Queue("yuk");
  return TTRUE;
}

// A thief already reeling ignores further milk, so one reel cannot be counted twice. Hits on a
// thief running home still make it reel but do not add to the game's tallies. Choosing the state
// by m_pCarried matches the refusals in the two hit entries.
void AChickenCoopDefenderThief::OnMilkHit()
{
  if (m_eState == STATE_HIT || m_eState == STATE_HIT_WHILE_CARRYING) return;
  if (m_eState != STATE_RUN_HOME && m_pGameData)
  {
    if (m_eKind == KIND_RACCOON)
      m_pGameData->iRaccoonHits++;
    else
      m_pGameData->iOtherHits++;
  }
  SetState(m_pCarried ? STATE_HIT_WHILE_CARRYING : STATE_HIT);
}

void AChickenCoopDefenderThief::OnAction(TINT32 a_iKind)
{
  if (a_iKind != 0) return;
  if (m_eState == STATE_ATTACK)
  {
    BitePlayer();
    return;
  }
  if (m_eState != STATE_PICK_UP || !m_pTarget || !m_pGameData) return;
  const TBOOL bRaccoon = m_eKind == KIND_RACCOON;
  // The move between lists decides who gets the loot. If it fails, the target is no longer on the
  // free list, so the thief forgets it and looks for another instead of attaching something it
  // does not own.
  if (!m_pGameData->MoveUnit(m_pTarget, bRaccoon ? StateCoop::LIST_FREE_EGGS : StateCoop::LIST_FREE_HENS,
                             bRaccoon ? StateCoop::LIST_CARRIED_EGGS : StateCoop::LIST_CARRIED_HENS))
  {
    m_pTarget = TNULL;
    PickTarget();
    return;
  }
  if (m_pTarget->IsA(&TGetClass(AChickenCoopDefenderEgg))) static_cast<AChickenCoopDefenderEgg*>(m_pTarget)->SetMapIconVisible(TFALSE);
  if (m_pTarget->IsA(&TGetClass(AChickenCoopDefenderHen))) static_cast<AChickenCoopDefenderHen*>(m_pTarget)->SetState(AChickenCoopDefenderHen::STATE_CARRIED);
  // Ownership passes from target to carried, so the loot is never in both fields; the state itself
  // stays at picking up.
  m_pCarried = m_pTarget;
  m_pTarget = TNULL;
  Attach(m_pCarried);
  SetAnimationSet("carrysmall");
}

// Small steps

void AChickenCoopDefenderThief::Stop()
{
  if (GetSteer()) GetSteer()->Stop();
}

void AChickenCoopDefenderThief::Freeze(TBOOL a_bFrozen)
{
  if (GetSteer()) GetSteer()->SetHold(a_bFrozen);
}

// The wish is remembered even when there is no icon yet. The call also passes the current position
// and facing, which is how PlaceIcon makes the icon follow the thief.
void AChickenCoopDefenderThief::ShowIcon(TBOOL a_bShown)
{
  m_bIconShown = a_bShown;
  if (m_pGameData && m_iMapIcon >= 0 && GetSteer()) m_pGameData->MoveMapIcon(m_iMapIcon, GetSteer()->GetPositionRef(), GetSteer()->GetFacingRef(), a_bShown);
}

// The icon is created on the first call that has both a game and a steer; later calls reuse its
// index.
void AChickenCoopDefenderThief::PlaceIcon()
{
  if (!m_pGameData || !GetSteer()) return;
  if (m_iMapIcon < 0)
  {
    m_iMapIcon = m_pGameData->AddMapIcon(GetSteer()->GetPositionRef(), GetSteer()->GetFacingRef(), StateCoop::THIEF_ICON_TYPE, 0xFFFFFFFF);
    m_bIconShown = TFALSE;
  }
  ShowIcon(m_bIconShown);
}

// The scale is kept so that EnterInactive can restore full alpha without changing the size.
void AChickenCoopDefenderThief::SetIconLook(TFLOAT a_fAlpha, TFLOAT a_fScale)
{
  m_fIconScale = a_fScale;
  if (m_pGameData && m_iMapIcon >= 0) m_pGameData->SetMapIconLook(m_iMapIcon, a_fAlpha, a_fScale);
}

// Alpha swings between 0 and 1 and scale between 0.5 and 1.5, in step. A phase of 0.25 gives 1 and
// 1.5, a phase of 0.75 gives 0 and 0.5, and a phase of 0 gives 0.5 and 1.
void AChickenCoopDefenderThief::PulseIcon()
{
  if (!m_pGameData) return;
  const TFLOAT fWave = TMath::Sin(TMath::TWO_PI * m_pGameData->fPulsePhase);
  SetIconLook((fWave + 1.0f) * 0.5f, fWave * 0.5f + 1.0f);
}

void AChickenCoopDefenderThief::StopStars()
{
  AYardUnitSteps::LetEffectGo(m_pStarsEffect, TFALSE);
}

// Returns false without doing anything unless the thief has an interior steer, so the steer type
// must be set before a warp.
TBOOL AChickenCoopDefenderThief::WarpToGoal(const char* a_szGoal)
{
  return GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && static_cast<AInteriorSteer*>(GetSteer())->Command_SnapToGoal(TPString8(a_szGoal));
}

TBOOL AChickenCoopDefenderThief::SeekGoal(const char* a_szGoal)
{
  return GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && static_cast<AInteriorSteer*>(GetSteer())->Command_SeekGoal(TPString8(a_szGoal));
}

TBOOL AChickenCoopDefenderThief::HasArrived() const
{
  return GetSteer() && GetSteer()->HasArrived();
}

TBOOL AChickenCoopDefenderThief::IsPlaying(const char* a_szName) const
{
  return GetAnimatableObject() && GetAnimatableObject()->IsAnimationPlaying(TPString8(a_szName), 0.0f);
}

void AChickenCoopDefenderThief::Queue(const char* a_szName)
{
  AYardUnitSteps::QueueLoop(this, a_szName);
}

void AChickenCoopDefenderThief::Attach(AUnit* a_pLoot)
{
  AttachUnit(a_pLoot, m_strCarryName1, m_strCarryName2);
}

// Accepts null, so callers need not check for loot first.
void AChickenCoopDefenderThief::Detach(AUnit* a_pLoot)
{
  if (a_pLoot) DetachUnit(a_pLoot, TTRUE, TTRUE);
}
