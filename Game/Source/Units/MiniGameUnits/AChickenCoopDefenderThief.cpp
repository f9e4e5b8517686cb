/*
 * Runs one thief of the yard, whose kind decides what it steals and how it takes fright. Each
 * frame Update places the icon, asks whether the thief may act, and then runs the timer, the
 * state's handler, the alarm, the ambient cue and the movement loop, in that order. Handlers poll
 * for arrival, for an animation's end or for the alarm, and move on through SetState or
 * PickTarget. The alarm is worked out after the handler, so a handler reacts to the value of the
 * frame before. Speeds come from the game's tuning record for the kind, reached through GetData
 * once Init has supplied the game.
 */
#include "Units/MiniGameUnits/AChickenCoopDefenderThief.h"

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Physics/ACollisionObject.h"
#include "Render/AShadowManager.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AUnitType.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderGameBlock.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderHen.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThiefData.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using ThiefCoop = AChickenCoopDefenderGameBlock;

TDEFINE_CLASS(AChickenCoopDefenderThief, AAnimatedUnit, 0, 1)

TBOOL AChickenCoopDefenderThief::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->AddShadow(this, 0.5f, -1, -0.1f, 32, 0);
  // The unit type's name decides the kind, and a missing or unknown name makes a raccoon. The kind
  // is also the index into the tuning table.
  const TPString8 strName = GetUnitType() ? GetUnitType()->GetName() : TPString8();
  if (strName == TPString8("chickencoop_coyote"))
    m_eKind = KIND_COYOTE;
  else if (strName == TPString8("chickencoop_evilulric"))
    m_eKind = KIND_EVIL;
  else
    m_eKind = KIND_RACCOON;
  // Only the raccoon reels under stars when hit, so the head bone and the stars effect are looked
  // up for it alone.
  if (m_eKind == KIND_RACCOON)
  {
    if (AModelInstance* pModel = GetModelInstance()) m_iHeadBone = pModel->FindBoneID(TPString8("c_head"));
    m_iStarsEffectType = AEffectService::Get().FindEffectType("KO_stars");
  }
  // In the world's searches, its body in the collision world.
  SetStateBit6(TTRUE);
  if (ACollisionObject* pBody = GetCollisionObject())
  {
    if (!pBody->IsEnabled()) pBody->Enable();
    pBody->SetFlags(2);
  }
  if (AModelInstance* pModel = GetModelInstance()) pModel->SetFlagBits(64);
  return TTRUE;
}

// Dropping the game record makes GetData return null from here on. The stars effect is let go
// before the base class despawns the unit.
void AChickenCoopDefenderThief::OnDespawn()
{
  m_pGameData = TNULL;
  AYardUnitSteps::LetEffectGo(m_pStarsEffect, TTRUE);
  AAnimatedUnit::OnDespawn();
}

// The record read here depends on the kind, so OnSpawn must have settled that first. Without a
// record the carry names stay as they were.
void AChickenCoopDefenderThief::Init(ThiefCoop* a_pGame)
{
  m_pGameData = a_pGame;
  const AChickenCoopDefenderThiefData* pData = GetData();
  if (!pData) return;
  if (pData->pCarryName1) m_strCarryName1 = TPString8(pData->pCarryName1.Get());
  if (pData->pCarryName2) m_strCarryName2 = TPString8(pData->pCarryName2.Get());
}

// The result points into the game's own table and is not the thief's to free. It is null without a
// game or a table, so callers test it or fall back on a speed of 1.
const AChickenCoopDefenderThiefData* AChickenCoopDefenderThief::GetData() const
{
  return m_pGameData && m_pGameData->pThiefData ? &m_pGameData->pThiefData[m_eKind] : TNULL;
}

// The state is read after Update, so a thief that enters the coop or goes inactive in this frame
// is already held back from the base movement.
TBOOL AChickenCoopDefenderThief::UpdateMovement(TFLOAT a_fDeltaTime)
{
  Update(a_fDeltaTime);
  // Parked far off it stays there (the world would pull a unit that moved
  // back inside its bounds).
  if (m_eState == STATE_IN_COOP || m_eState == STATE_INACTIVE) return TFALSE;
  return AAnimatedUnit::UpdateMovement(a_fDeltaTime);
}

// The icon is placed even for a thief that may not act. The timer and the alarm stand still for
// it, so a wait resumes where it stopped.
void AChickenCoopDefenderThief::Update(TFLOAT a_fDeltaTime)
{
  PlaceIcon();
  if (!ActsThisFrame(a_fDeltaTime))
  {
    Freeze(TTRUE);
    Queue("idle_lp");
    return;
  }
  Freeze(TFALSE);
  m_fTimer -= a_fDeltaTime;
  RunState(a_fDeltaTime);
  UpdateAlarm(a_fDeltaTime);
  UpdateAmbientCue(a_fDeltaTime);
  UpdateMoveAnimation();
}

// Phase 1 stops every thief. In phase 2 one without an interior steer carries on, as does one for
// which UpdateHowl returns true; the others act just while loot and lives remain. A thief without
// a game record acts freely.
TBOOL AChickenCoopDefenderThief::ActsThisFrame(TFLOAT a_fDeltaTime)
{
  if (!m_pGameData) return TTRUE;
  if (m_pGameData->iPhase == 1) return TFALSE;
  if (m_pGameData->iPhase != 2) return TTRUE;
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) return TTRUE;
  if (UpdateHowl(a_fDeltaTime)) return TTRUE;
  return m_pGameData->iLootCount > 0 && m_pGameData->iLives != 0;
}

void AChickenCoopDefenderThief::RunState(TFLOAT a_fDeltaTime)
{
  switch (m_eState)
  {
  case STATE_SPAWN:
    if (m_fTimer < 0.0f) PickTarget();
    break;
  case STATE_SEEK_LOOT: UpdateSeekLoot(); break;
  case STATE_APPROACH_LOOT: UpdateApproach(); break;
  case STATE_PICK_UP:
    // Both conditions are needed: the animation must have ended and something must be in hand, or
    // the thief stays in this state.
    if (!IsPlaying("pickup") && m_pCarried)
    {
      SetAnimationSet("carrysmall");
      Queue("idle_lp");
      SetState(STATE_CARRY_HOME);
    }
    break;
  case STATE_GO_TO_COOP:
    // After an alarm the state has already changed, and going on could overwrite it with the
    // arrival below.
    if (CheckAlarm()) return;
    UpdateSpeedForArea();
    if (HasArrived()) SetState(STATE_IN_COOP);
    break;
  case STATE_IN_COOP:
    if (m_fTimer < 0.0f) SetState(STATE_CARRY_HOME);
    break;
  case STATE_CARRY_HOME:
    // Only the raccoon breaks off with its loot when frightened; the other kinds carry on home.
    if (m_eKind == KIND_RACCOON && m_fAlarm > ALARM_FRIGHT)
    {
      SetState(STATE_FLEE);
      return;
    }
    UpdateSpeedForArea();
    PulseIcon();
    if (HasArrived()) SetState(STATE_INACTIVE);
    break;
  case STATE_RUN_HOME:
    if (HasArrived()) SetState(STATE_INACTIVE);
    break;
  case STATE_HIT: UpdateHit(); break;
  case STATE_HIT_WHILE_CARRYING:
    // Hits still to take send the thief fleeing, and with none left it runs home.
    if (!IsPlaying("yuk")) SetState(m_iHitsLeft != 0 ? STATE_FLEE : STATE_RUN_HOME);
    break;
  case STATE_THROWN: UpdateThrown(a_fDeltaTime); break;
  case STATE_FLEE: UpdateFlee(); break;
  case STATE_CHARGE:
    // Arrived, it attacks; calmed down, it goes back to the loot, even
    // from the attack it has just begun.
    if (HasArrived()) SetState(STATE_ATTACK);
    if (m_fAlarm < 4.0f) PickTarget();
    break;
  case STATE_ATTACK: UpdateAttack(); break;
  default: break;
  }
}

// The target is checked every frame because it can leave the free list while the thief is on its
// way.
void AChickenCoopDefenderThief::UpdateSeekLoot()
{
  if (CheckAlarm()) return;
  UpdateSpeedForArea();
  if (!IsTargetAvailable())
  {
    m_pTarget = TNULL;
    PickTarget();
  }
  else if (HasArrived())
    SetState(TVector4::DistanceSqXZ(AYardUnitSteps::PositionOf(this), AYardUnitSteps::PositionOf(m_pTarget)) >= 1.0f ? STATE_APPROACH_LOOT : STATE_PICK_UP);
}

// Keeps turning toward the player on the ground plane while the attack plays, then chooses a
// target anew. With both on the same spot the facing stays as it is.
void AChickenCoopDefenderThief::UpdateAttack()
{
  if (m_pGameData && m_pGameData->pPlayerUnit && GetSteer())
  {
    TVector4 vTo = AYardUnitSteps::PositionOf(m_pGameData->pPlayerUnit) - AYardUnitSteps::PositionOf(this);
    vTo.y = 0.0f;
    const TFLOAT fLength = TMath::Sqrt(vTo.x * vTo.x + vTo.z * vTo.z);
    if (fLength > 0.0f) GetSteer()->SetDirection(TVector4(vTo.x / fLength, 0.0f, vTo.z / fLength, 1.0f));
  }
  if (!IsPlaying("attack")) PickTarget();
}

// Above the fright level a raccoon flees and a coyote charges, while the evil kind takes no
// notice. True tells the caller that the state has changed and its own work for the frame should
// stop.
TBOOL AChickenCoopDefenderThief::CheckAlarm()
{
  if (m_fAlarm <= ALARM_FRIGHT || m_eKind == KIND_EVIL) return TFALSE;
  return SetState(m_eKind == KIND_RACCOON ? STATE_FLEE : STATE_CHARGE);
}

TBOOL AChickenCoopDefenderThief::IsTargetAvailable() const
{
  if (!m_pTarget || !m_pGameData) return TFALSE;
  const TINT32 iList = m_eKind == KIND_RACCOON ? ThiefCoop::LIST_FREE_EGGS : ThiefCoop::LIST_FREE_HENS;
  // A unit still on the list is the nearest one to its own position, so a different answer means
  // that it has been taken. Raccoons look among free eggs, the other kinds among free hens.
  return m_pGameData->FindNearestIn(iList, AYardUnitSteps::PositionOf(m_pTarget)) == m_pTarget;
}

// Steers straight at the loot by velocity instead of by a path.
void AChickenCoopDefenderThief::UpdateApproach()
{
  if (CheckAlarm()) return;
  if (!IsTargetAvailable())
  {
    m_pTarget = TNULL;
    PickTarget();
    return;
  }
  TVector4 vOffset = AYardUnitSteps::PositionOf(m_pTarget) - AYardUnitSteps::PositionOf(this);
  vOffset.y = 0.0f;
  const TFLOAT fLength = TMath::Sqrt(vOffset.x * vOffset.x + vOffset.z * vOffset.z);
  // This check also keeps the division below from meeting a length of 0.
  if (fLength < 1.5f)
  {
    SetState(STATE_PICK_UP);
    return;
  }
  const AChickenCoopDefenderThiefData* pData = GetData();
  const TFLOAT fSpeed = pData ? pData->fRunSpeed : 1.0f;
  if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)))
    static_cast<AInteriorSteer*>(GetSteer())->SetDesiredVelocity(TVector4(vOffset.x / fLength * fSpeed, 0.0f, vOffset.z / fLength * fSpeed, 1.0f));
}

// The raccoon's reel has three parts: yuk_start plays out, the timer runs below 0, then yuk_end
// plays and the idle loop after it marks the end. The other kinds just wait for their one
// animation.
void AChickenCoopDefenderThief::UpdateHit()
{
  if (m_eKind != KIND_RACCOON)
  {
    if (!IsPlaying("yuk")) SetState(m_iHitsLeft != 0 ? STATE_FLEE : STATE_RUN_HOME);
    return;
  }
  if (IsPlaying("yuk_start") || m_fTimer >= 0.0f) return;
  // Once yuk_end is playing this test fails, so it is not queued again on each frame.
  if (!IsPlaying("idle_lp") && !IsPlaying("yuk_end"))
  {
    StopStars();
    Queue("yuk_end");
  }
  // Without an animated object nothing plays: the reel is over at once.
  if (IsPlaying("idle_lp") || !GetAnimatableObject()) SetState(m_iHitsLeft != 0 ? STATE_FLEE : STATE_RUN_HOME);
}

// Picks a direction by how near the player is and how near the point x 0, z 12 is. Fleeing ends
// when the timer has run out and the alarm is below 2, both together.
void AChickenCoopDefenderThief::UpdateFlee()
{
  const AChickenCoopDefenderThiefData* pData = GetData();
  if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && m_pGameData && m_pGameData->pPlayerUnit)
  {
    const TVector4 vThief = AYardUnitSteps::PositionOf(this);
    const TVector4 vFacing = GetSteer()->GetFacingRef();
    // The turn swings between minus and plus half a circle, once per unit of the game clock: at
    // 0.25 the sine is 1 and the heading is reversed. It serves when neither the player nor the
    // fixed point decides.
    const TFLOAT fTurn = TMath::Sin(TMath::TWO_PI * m_pGameData->fClock) * TMath::PI;
    TVector4 vDirection(vFacing.x * TMath::Cos(fTurn) - vFacing.z * TMath::Sin(fTurn), 0.0f, vFacing.x * TMath::Sin(fTurn) + vFacing.z * TMath::Cos(fTurn), 1.0f);
    TVector4 vA = vThief - AYardUnitSteps::PositionOf(m_pGameData->pPlayerUnit);
    TVector4 vB(vThief.x, 0.0f, vThief.z - 12.0f, 1.0f);
    vA.y = 0.0f;
    const TFLOAT fASq = vA.x * vA.x + vA.z * vA.z, fBSq = vB.x * vB.x + vB.z * vB.z;
    // Within 10 units of the player the thief runs directly away from him.
    if (fASq < 100.0f && fASq > 0.0f)
    {
      const TFLOAT fA = TMath::Sqrt(fASq);
      vDirection = TVector4(vA.x / fA, 0.0f, vA.z / fA, 1.0f);
      // If the fixed point is also within 20 units, both directions away are added and scaled to
      // length 1: (1, 0) and (0, 1) give about (0.71, 0.71). Exact opposites add up to 0, and then
      // the way from the player stands.
      if (fBSq < 400.0f && fBSq > 0.0f)
      {
        const TFLOAT fB = TMath::Sqrt(fBSq);
        TVector4 vSum(vDirection.x + vB.x / fB, 0.0f, vDirection.z + vB.z / fB, 1.0f);
        const TFLOAT fSum = TMath::Sqrt(vSum.x * vSum.x + vSum.z * vSum.z);
        if (fSum > 0.0f) vDirection = TVector4(vSum.x / fSum, 0.0f, vSum.z / fSum, 1.0f);
      }
    }
    else if (fBSq >= 400.0f)
    {
      // Far from both, the weaving direction is kept, but a random value above 0.8 turns it round.
      if (AYardUnitSteps::Random() > 0.8f) vDirection = TVector4(-vDirection.x, 0.0f, -vDirection.z, 1.0f);
    }
    else if (fBSq > 0.0f)
    {
      // With the player no threat, a thief within 20 units of the fixed point heads straight away
      // from it.
      const TFLOAT fB = TMath::Sqrt(fBSq);
      vDirection = TVector4(vB.x / fB, 0.0f, vB.z / fB, 1.0f);
    }
    const TFLOAT fSpeed = pData ? pData->fFleeSpeed : 1.0f;
    static_cast<AInteriorSteer*>(GetSteer())->SetDesiredVelocity(TVector4(vDirection.x * fSpeed, 0.0f, vDirection.z * fSpeed, 1.0f));
    if (pData && IsPlaying("scared")) SetLoopRate("scared", pData->fFleeSpeed, pData->fScaredAnimSpeed);
  }
  if (m_pCarried) PulseIcon();
  if (m_fTimer < 0.0f && m_fAlarm < 2.0f)
  {
    if (m_pCarried)
      SetState(STATE_CARRY_HOME);
    else
      PickTarget();
  }
}

// Moves the thief by its own velocity and sets the steer's position outright, so no path or
// steering velocity takes part in the flight.
void AChickenCoopDefenderThief::UpdateThrown(TFLOAT a_fDeltaTime)
{
  if (!GetSteer()) return;
  TVector4 vPosition = AYardUnitSteps::PositionOf(this);
  vPosition.x += m_vVelocity.x * a_fDeltaTime;
  vPosition.y += m_vVelocity.y * a_fDeltaTime;
  vPosition.z += m_vVelocity.z * a_fDeltaTime;
  GetSteer()->SetPosition(vPosition);
  // Down is +y, so gravity adds. It comes after the move, which therefore uses the velocity the
  // frame began with.
  m_vVelocity.y += 9.8f * a_fDeltaTime;
  // Without a player the thief's own position stands in, which makes the distance below 0.
  const TVector4 vPlayer = m_pGameData && m_pGameData->pPlayerUnit ? AYardUnitSteps::PositionOf(m_pGameData->pPlayerUnit) : vPosition;
  // Out of sight beyond the far plane.
  const TFLOAT fFar = ACameraService::Get().GetFarPlane();
  if (TVector4::DistanceSq(vPosition, vPlayer) > fFar * fFar)
  {
    SetState(STATE_INACTIVE);
    return;
  }
  // The look grows with height above the player, up being -y: 20 units above gives 2.
  SetIconLook(1.0f, (vPlayer.y - vPosition.y) * 0.05f + 1.0f);
}

// The alarm jumps up when the player faces the thief from nearby in plain sight, and otherwise
// sinks by the time passed, down to 0. It takes a new value just when that is higher, so a thief
// that moves off calms down gradually.
void AChickenCoopDefenderThief::UpdateAlarm(TFLOAT a_fDeltaTime)
{
  if (!m_pGameData || !m_pGameData->pPlayerUnit || !m_pGameData->pPlayerUnit->GetSteer()) return;
  const TVector4 vPlayer = AYardUnitSteps::PositionOf(m_pGameData->pPlayerUnit);
  const TVector4& rFacing = m_pGameData->pPlayerUnit->GetSteer()->GetFacingRef();
  const TVector4 vThief = AYardUnitSteps::PositionOf(this);
  TVector4 vTo = vThief - vPlayer;
  const TFLOAT fLength = vTo.Magnitude();
  TFLOAT fDistance = fLength - 1.0f;
  TFLOAT fCandidate = m_fAlarm - a_fDeltaTime;
  if (fDistance < 10.0f)
  {
    if (fDistance < 0.001f) fDistance = 0.001f;
    const TFLOAT fDot = fLength > 0.0f ? (rFacing.x * vTo.x + rFacing.y * vTo.y + rFacing.z * vTo.z) / fLength : 0.0f;
    // With the player facing away the factor is negative, so the candidate cannot exceed the alarm
    // and the alarm sinks. The sight test is made just for the facing half.
    TFLOAT fFactor = fDot * 0.5f;
    if (fDot >= 0.0f)
      fFactor = AYardUnitSteps::HasLineOfSight(TVector4(vPlayer.x, vPlayer.y - 2.0f, vPlayer.z, 1.0f), TVector4(vThief.x, vThief.y - 0.5f, vThief.z, 1.0f),
                                               m_pGameData->pPlayerUnit, this)
                    ? 1.0f
                    : 0.0f;
    // Nearer is more alarming: a length of 4 gives a distance of 3 and, in plain sight, a
    // candidate of 7.
    fCandidate = (10.0f - fDistance) * fFactor;
    if (m_fAlarm >= fCandidate) fCandidate = m_fAlarm - a_fDeltaTime;
  }
  m_fAlarm = fCandidate < 0.0f ? 0.0f : fCandidate;
}

// An area with a cost factor above 0.5 is run through and any other is walked. Speed is set just
// when the gait changes, so changing state with the same gait does not refresh it here.
void AChickenCoopDefenderThief::UpdateSpeedForArea()
{
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) return;
  AInteriorArea* pArea = static_cast<AInteriorSteer*>(GetSteer())->GetCurrentArea();
  if (!pArea) return;
  const AChickenCoopDefenderThiefData* pData = GetData();
  if (pArea->GetCostFactor() > 0.5f && m_eMoveAnim != MOVE_RUN)
  {
    if (pData) SetMaxSpeed(m_eState == STATE_CARRY_HOME ? pData->fCarryRunSpeed : pData->fRunSpeed);
    m_eMoveAnim = MOVE_RUN;
  }
  else if (pArea->GetCostFactor() <= 0.5f && m_eMoveAnim != MOVE_WALK)
    SetMoveAnim(MOVE_WALK);
}

// Walking and running each have a separate speed for carrying home, chosen by the state at the
// time of the call. Other modes change the loop but not the speed.
void AChickenCoopDefenderThief::SetMoveAnim(TINT32 a_iMode)
{
  const AChickenCoopDefenderThiefData* pData = GetData();
  const TBOOL bCarry = m_eState == STATE_CARRY_HOME;
  if (pData && a_iMode == MOVE_WALK) SetMaxSpeed(bCarry ? pData->fCarryWalkSpeed : pData->fWalkSpeed);
  if (pData && a_iMode == MOVE_RUN) SetMaxSpeed(bCarry ? pData->fCarryRunSpeed : pData->fRunSpeed);
  m_eMoveAnim = a_iMode;
}

void AChickenCoopDefenderThief::SetMaxSpeed(TFLOAT a_fSpeed)
{
  if (GetSteer()) GetSteer()->SetDesiredSpeed(a_fSpeed);
}

void AChickenCoopDefenderThief::UpdateMoveAnimation()
{
  if (m_eMoveAnim == MOVE_NONE || !GetSteer()) return;
  const TFLOAT fSpeed = GetSteer()->GetSpeed();
  const TBOOL bHen = m_pCarried && m_pCarried->IsA(&TGetClass(AChickenCoopDefenderHen));
  if (fSpeed < 0.5f || m_eMoveAnim == MOVE_IDLE)
  {
    // StartLoop is true just on the frame the loop begins, so the hen in hand is stilled once per
    // change and not on every frame.
    if (StartLoop("idle_lp") && bHen && m_eMoveAnim != MOVE_IDLE) StillCarriedHen();
    return;
  }
  const AChickenCoopDefenderThiefData* pData = GetData();
  if (m_eMoveAnim == MOVE_SCARED)
  {
    StartLoop("scared");
    if (pData) SetLoopRate("scared", fSpeed, pData->fScaredAnimSpeed);
    return;
  }
  const TBOOL bRun = m_eMoveAnim == MOVE_RUN;
  const char* szLoop = bRun ? "run_lp" : "walk_lp";
  if (StartLoop(szLoop) && bHen) StillCarriedHen();
  if (!pData) return;
  const TBOOL bCarrying = bHen || m_eState == STATE_CARRY_HOME;
  // The reference must match the loop and the load, or the feet would slide: carrying has its own
  // pair for walking and running.
  const TFLOAT fReference = bCarrying ? (bRun ? pData->fCarryRunAnimSpeed : pData->fCarryWalkAnimSpeed) : (bRun ? pData->fRunAnimSpeed : pData->fWalkAnimSpeed);
  SetLoopRate(szLoop, fSpeed, fReference);
}

// True means the loop was started by this call, which callers use for work that belongs to the
// change.
TBOOL AChickenCoopDefenderThief::StartLoop(const char* a_szName)
{
  if (IsPlaying(a_szName)) return TFALSE;
  Queue(a_szName);
  return TTRUE;
}

void AChickenCoopDefenderThief::SetLoopRate(const char* a_szName, TFLOAT a_fSpeed, TFLOAT a_fReference)
{
  // A reference of 0 would divide by zero, so the rate is left as it is. Speed 3 over a reference
  // of 1.5 plays at double rate.
  if (a_fReference > 0.0f && GetAnimatableObject()) GetAnimatableObject()->SetAnimationSpeed(TPString8(a_szName), a_fSpeed / a_fReference);
}

// Holds the carried hen in its idle pose by playing that loop at rate 0. The callers have checked
// that m_pCarried is a hen, and it must not be null here.
void AChickenCoopDefenderThief::StillCarriedHen()
{
  AYardUnitSteps::KillAnimations(m_pCarried);
  AYardUnitSteps::Queue(m_pCarried, "idle_lp");
  if (m_pCarried->IsA(&TGetClass(AAnimatedUnit)))
    if (AAnimatableObject* pHen = static_cast<AAnimatedUnit*>(m_pCarried)->GetAnimatableObject()) pHen->SetAnimationSpeed(TPString8("idle_lp"), 0.0f);
}

void AChickenCoopDefenderThief::SetAnimationSet(const char* a_szSet)
{
  if (AAnimatableObject* pObject = GetAnimatableObject()) pObject->SwitchToNamedAnimationSet(TPString8(a_szSet));
}
