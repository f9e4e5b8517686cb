// The veggie-patch thief's state entries, its pickup actions and the
// tomato's launch.
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Math/TMath.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"
#include "Units/MiniGameUnits/AVeggiePatchRules.h"
#include "Units/MiniGameUnits/AVeggiePatchThief.h"
#include "Units/MiniGameUnits/AVeggiePatchVeggie.h"
#include "Units/MiniGameUnits/AYardUnitSteps.h"

using namespace Vorlen;
using Patch = AVeggiePatchData;

namespace {

// Runs the work that goes with each change of the thief's state. SetState calls the entry for the
// wanted state, and the entry may refuse, or put a waiting or getting-off state in its place; the
// new state is stored after that. Walking states need an interior steer and a network to plan on,
// while perched, held, thrown, passing and inactive ones use a stationary steer, so entries swap
// steers as they go. The pickup's actions and the tomato's launch work on the same vegetable, gate
// and tomato pointers that the entries set.
const TVector4 kVeggieThiefParked(0.0f, 0.0f, -1000000.0f, 1.0f);

}  // namespace

TBOOL AVeggiePatchThief::SetState(TINT32 a_iState)
{
  // m_eState still holds the old state while an entry runs, so entries can decide by where the
  // thief comes from. A refusal keeps that state, but what the entry has already done, such as
  // stopping or choosing a vegetable, is not rolled back.
  const TINT32 iFrom = m_eState;
  const AVeggiePatchThiefParams* pParams = m_pPatch ? &m_pPatch->oThiefParams : TNULL;
  switch (a_iState)
  {
  case STATE_ENTER: EnterEnter(); break;
  case STATE_SEEK_VEGGIE:
    // A null m_pVeggie means that no vegetable could be picked, so the thief flees. With one
    // picked but no path to it, the call just fails and a later try can pick another.
    if (!EnterSeekVeggie()) return m_pVeggie ? TFALSE : SetState(STATE_FLEE);
    break;
  case STATE_CARRY_OFF:
    // a_iState goes in by reference: with no gate to leave by, it comes back as STATE_CARRY_WAIT
    // and that is what gets stored below.
    if (!EnterCarryOff(a_iState)) return TFALSE;
    break;
  case STATE_CARRY_WAIT: EnterWait(CARRY_WAIT_TIME, m_fTopSpeed); break;
  case STATE_PICKUP:
    Stop();
    Queue("pickup");
    break;
  case STATE_INACTIVE: EnterInactive(iFrom); break;
  case STATE_KNOCKED_OUT:
    if (!EnterKnockedOut(iFrom)) return TFALSE;
    break;
  case STATE_SCARED: EnterScared(); break;
  case STATE_FLEE:
    if (!EnterFlee(iFrom, a_iState)) return TFALSE;
    // The nested SetState has already stored STATE_GET_OFF. A change to STATE_FLEE_WAIT, in
    // contrast, is stored at the end of this call.
    if (a_iState == STATE_GET_OFF) return TTRUE;
    break;
  case STATE_FLEE_WAIT:
    EnterWait(FLEE_WAIT_TIME, pParams ? pParams->fFleeSpeed : 0.0f);
    SetMoving(TTRUE);
    break;
  case STATE_APPROACH_GATE:
    if (!EnterApproachGate()) return TFALSE;
    break;
  case STATE_WAIT_AT_GATE:
    Stop();
    m_fTimer = pParams ? pParams->fGateWaitTime : 0.0f;
    break;
  case STATE_CLIMB_GATE:
    Stop();
    if (m_pPatch && m_pGate) m_pPatch->TakeForClimbing(m_pGate, this);
    break;
  case STATE_GET_ON:
    if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer))) SetSteerType(&TGetClass(AStationarySteer));
    AYardUnitSteps::KillAnimations(this);
    Queue("geton");
    SetMoving(TFALSE);
    SetVisible(TTRUE);
    AYardUnitSteps::SetSearchable(this, TTRUE);
    ShowIcon(TTRUE);
    if (m_pPatch) m_pPatch->SetThiefActive(this, TTRUE);
    break;
  case STATE_SLINGSHOT_DRAW:
    DrawSlingshot();
    m_pTarget = GetPlayerUnit();
    Queue("slingshot_draw");
    m_fTimer = pParams ? pParams->fSlingshotAimTime : 0.0f;
    SetMoving(TTRUE);
    AYardUnitSteps::SetSearchable(this, TTRUE);
    break;
  case STATE_SLINGSHOT_FIRE:
    // The launch comes first so that the pouch's position is read before the fire animation is
    // queued and the tomato is detached.
    LaunchTomato();
    FireSlingshot();
    Queue("slingshot_fire");
    break;
  case STATE_GET_OFF:
    AYardUnitSteps::KillAnimations(this);
    Queue("getoff");
    SetMoving(TFALSE);
    AYardUnitSteps::SetSearchable(this, TFALSE);
    break;
  case STATE_HELD: EnterHeld(); break;
  case STATE_THROWN:
    // A thief thrown out of STATE_HELD has its stationary steer already; the swap is for other
    // starting states.
    if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer)))
    {
      SetSteerType(&TGetClass(AStationarySteer));
      SetMoving(TFALSE);
    }
    ShowIcon(TFALSE);
    break;
  case STATE_PASS_IN:
  case STATE_PASS_OUT_FLEEING:
  case STATE_PASS_OUT_CARRYING:
    if (!EnterPass(a_iState == STATE_PASS_IN)) return TFALSE;
    // The vegetable counts as stolen once the gate has let the thief through, not while it is
    // still being carried across the patch.
    if (a_iState == STATE_PASS_OUT_CARRYING && m_pVeggie) m_pVeggie->OnStolen();
    break;
  default: break;
  }
  m_eState = a_iState;
  return TTRUE;
}

// Flag 0x200: aimed launchers may lock on to a moving thief.
void AVeggiePatchThief::SetMoving(TBOOL a_bMoving)
{
  if (a_bMoving)
    AddFlags(STATE_MINIGAME_MARK);
  else
    RemoveFlags(STATE_MINIGAME_MARK);
}

void AVeggiePatchThief::EnterEnter()
{
  ReleaseSlingshot();
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer))) SetSteerType(&TGetClass(AInteriorSteer));
  AInteriorNetwork* pOutside = m_pPatch ? m_pPatch->pOutside : TNULL;
  // A thief already on the outside network enters from where it stands; one from elsewhere is
  // moved to the spawn goal. The steer's type is tested again because the swap above may not have
  // taken effect.
  if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer)) && !IsOnNetwork(pOutside))
  {
    AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(GetSteer());
    pSteer->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    if (pOutside) pSteer->SetNetwork(pOutside);
    pSteer->Command_SnapToGoal(TPString8("thiefspawn1"));
  }
  m_fTimer = ENTER_WAIT_TIME;
  if (GetSteer()) GetSteer()->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 1.0f));
  SetMoving(TFALSE);
  AYardUnitSteps::SetSearchable(this, TTRUE);
  SetVisible(TTRUE);
  if (m_pPatch) m_pPatch->SetThiefActive(this, TTRUE);
  RemoveStars(TFALSE);
  // Its icon comes back as it was left (made on first use elsewhere).
  if (m_pPatch && m_iMapIcon >= 0) m_pPatch->SetMapIconVisible(m_iMapIcon, TTRUE);
}

TBOOL AVeggiePatchThief::EnterSeekVeggie()
{
  // Cleared before the first return, since SetState reads a null here as "nothing to seek".
  m_pVeggie = TNULL;
  const TINT32 iCount = m_pPatch ? m_pPatch->GetPlantedCount() : 0;
  if (iCount <= 0) return TFALSE;
  // Random times the count is cut to an index: with 3 planted, 0.5 gives 1.5 and so index 1. The
  // modulo covers a random value of exactly 1, where 3 % 3 wraps to 0 instead of running past the
  // end.
  const TINT32 iIndex = TINT32(AYardUnitSteps::Random() * TFLOAT(iCount)) % iCount;
  AUnit* pUnit = m_pPatch->GetPlanted(iIndex);
  if (!pUnit || !pUnit->IsA(&TGetClass(AVeggiePatchVeggie))) return TFALSE;
  m_pVeggie = static_cast<AVeggiePatchVeggie*>(pUnit);
  Stop();
  if (!PlanTo(AYardUnitSteps::PositionOf(m_pVeggie)))
  {
    Stop();
    return TFALSE;
  }
  SetTopSpeed(m_pPatch->oThiefParams.fSeekVeggieSpeed);
  ShowIcon(TTRUE);
  SetMoving(TTRUE);
  return TTRUE;
}

TBOOL AVeggiePatchThief::EnterCarryOff(TINT32& a_riState)
{
  // Inside the fence the way leads to a gate; outside it leads straight to the spawn goal. On
  // neither network the thief waits, as it does when ChooseGate finds no gate for leaving.
  if (m_pPatch && IsOnNetwork(m_pPatch->pInside))
  {
    TVector4 vPoint;
    m_pGate = ChooseGate(TTRUE, vPoint);
    if (!m_pGate)
    {
      EnterWait(CARRY_WAIT_TIME, m_fTopSpeed);
      a_riState = STATE_CARRY_WAIT;
      return TTRUE;
    }
    Stop();
    if (!PlanTo(vPoint)) return TFALSE;
    SetTopSpeed(CarriedFactor() * m_pPatch->oThiefParams.fCarrySpeed);
    ShowIcon(TTRUE);
    SetMoving(TTRUE);
    return TTRUE;
  }
  if (m_pPatch && IsOnNetwork(m_pPatch->pOutside))
  {
    Stop();
    static_cast<AInteriorSteer*>(GetSteer())->Command_SeekGoal(TPString8("thiefspawn1"));
    return TTRUE;
  }
  EnterWait(CARRY_WAIT_TIME, m_fTopSpeed);
  a_riState = STATE_CARRY_WAIT;
  return TTRUE;
}

void AVeggiePatchThief::EnterWait(TFLOAT a_fTime, TFLOAT a_fSpeed)
{
  m_fTimer = a_fTime;
  Stop();
  Relocate();
  SetTopSpeed(a_fSpeed);
}

void AVeggiePatchThief::EnterInactive(TINT32 a_iFrom)
{
  // Coming from STATE_CARRY_OFF, the thief has got away with its loot, so the vegetable is
  // detached and hidden with it rather than dropped back into the patch.
  if (a_iFrom == STATE_CARRY_OFF && m_pVeggie)
  {
    Stop();
    DetachUnit(m_pVeggie, TTRUE, TFALSE);
    m_pVeggie->Hide();
    m_pVeggie = TNULL;
  }
  SetVisible(TFALSE);
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer))) SetSteerType(&TGetClass(AStationarySteer));
  AYardUnitSteps::SetSearchable(this, TFALSE);
  ShowIcon(TFALSE);
  SetMoving(TFALSE);
  // Parked far off along z, the hidden thief is out of reach of distance checks around the patch.
  // This follows the steer swap so that the new steer gets the position.
  if (GetSteer()) GetSteer()->SetPosition(kVeggieThiefParked);
  if (m_pPatch) m_pPatch->SetThiefActive(this, TFALSE);
}

TBOOL AVeggiePatchThief::EnterKnockedOut(TINT32 a_iFrom)
{
  // States in which a hit must not interrupt the thief refuse here, before the knock-out is
  // counted; a second hit on a thief already down therefore adds nothing to iKnockOuts. A perched
  // thief may be hit anywhere, the remaining states need it to be on the inside network.
  switch (a_iFrom)
  {
  case STATE_KNOCKED_OUT:
  case STATE_GET_ON:
  case STATE_GET_OFF:
  case STATE_HELD:
  case STATE_THROWN:
  case STATE_PASS_IN:
  case STATE_PASS_OUT_CARRYING:
  case STATE_PASS_OUT_FLEEING: return TFALSE;
  case STATE_SLINGSHOT_DRAW:
  case STATE_SLINGSHOT_FIRE: ReleaseSlingshot(); break;
  default:
    if (!m_pPatch || !IsOnNetwork(m_pPatch->pInside)) return TFALSE;
    Stop();
    // m_pVeggie is also set while the thief merely walks towards a vegetable, so the state decides
    // whether there is something to drop. A scared thief may or may not be carrying, hence the
    // extra test.
    if (a_iFrom == STATE_CARRY_OFF || a_iFrom == STATE_CARRY_WAIT || (a_iFrom == STATE_SCARED && IsCarryingVeggie())) DropVeggie();
    break;
  }
  if (m_pPatch) m_pPatch->iKnockOuts++;
  AYardUnitSteps::KillAnimations(this);
  const TBOOL bPerched = a_iFrom == STATE_SLINGSHOT_DRAW || a_iFrom == STATE_SLINGSHOT_FIRE;
  Queue(bPerched ? "falloff" : "yuk_start");
  SetMoving(TFALSE);
  m_fTimer = m_pPatch ? m_pPatch->oThiefParams.fKnockOutTime : 0.0f;
  // One stars effect at a time: one left from an earlier knock-out is kept and not created again.
  if (!m_pStarsEffect)
  {
    AEffectService& rEffects = AEffectService::Get();
    m_pStarsEffect = rEffects.CreateEffect(m_iStarsEffectType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, -1.0f, 0.0f, 1.0f));
    if (m_pStarsEffect && GetModelInstance()) rEffects.AttachEffect(m_pStarsEffect, GetModelInstance(), m_iHeadBone, 1, 0);
    AYardUnitSteps::HoldEffect(m_pStarsEffect);
  }
  return TTRUE;
}

void AVeggiePatchThief::DropVeggie()
{
  if (!m_pVeggie) return;
  DetachUnit(m_pVeggie, TTRUE, TFALSE);
  const TVector4 vThief = AYardUnitSteps::PositionOf(this);
  // The y axis points down, so subtracting 1 tosses the vegetable from one unit above the thief's
  // position.
  m_pVeggie->Toss(TVector4(vThief.x, vThief.y - 1.0f, vThief.z, 1.0f));
  m_pVeggie = TNULL;
}

void AVeggiePatchThief::EnterScared()
{
  if (GetSteer() && GetSteer()->IsA(&TGetClass(AInteriorSteer))) static_cast<AInteriorSteer*>(GetSteer())->SetCollisionFlag(TFALSE);
  Stop();
  if (AUnit* pPlayer = GetPlayerUnit())
  {
    TVector4 vAway = AYardUnitSteps::PositionOf(this) - AYardUnitSteps::PositionOf(pPlayer);
    // Only the horizontal part counts: a thief 3 along x and 4 along z from the player has length
    // 5 and faces (0.6, 0, 0.8). At length 0 there is no direction, so the facing is kept and the
    // division skipped.
    const TFLOAT fLength = TMath::Sqrt(vAway.x * vAway.x + vAway.z * vAway.z);
    if (fLength > 0.0f && GetSteer()) GetSteer()->FaceDirection(TVector4(vAway.x / fLength, 0.0f, vAway.z / fLength, 1.0f));
  }
  m_fTimer = m_pPatch ? m_pPatch->oThiefParams.fScaredTime : 0.0f;
  ShowIcon(TTRUE);
  SetMoving(TTRUE);
}

TBOOL AVeggiePatchThief::EnterFlee(TINT32 a_iFrom, TINT32& a_riState)
{
  // No interior steer means that the thief cannot walk yet. Held or thrown, it refuses to flee;
  // otherwise it has to get off first.
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AInteriorSteer)))
  {
    if (a_iFrom == STATE_HELD || a_iFrom == STATE_THROWN) return TFALSE;
    a_riState = STATE_GET_OFF;
    return SetState(STATE_GET_OFF);
  }
  // A thief with loot leaves through the carrying states, so fleeing is refused before the
  // slingshot, stars or animation are touched.
  if (IsCarryingVeggie()) return TFALSE;
  ReleaseSlingshot();
  RemoveStars(TTRUE);
  Queue("run_lp");
  SetMoving(TFALSE);
  const TFLOAT fFlee = m_pPatch ? m_pPatch->oThiefParams.fFleeSpeed : 0.0f;
  if (m_pPatch && IsOnNetwork(m_pPatch->pOutside))
  {
    Stop();
    static_cast<AInteriorSteer*>(GetSteer())->Command_SeekGoal(TPString8("thiefspawn1"));
    return TTRUE;
  }
  if (m_pPatch && IsOnNetwork(m_pPatch->pInside))
  {
    TVector4 vPoint;
    m_pGate = ChooseGate(TTRUE, vPoint);
    if (m_pGate)
    {
      Stop();
      if (!PlanTo(vPoint)) return TFALSE;
      SetTopSpeed(m_pPatch->oThiefParams.fGateSpeed);
      return TTRUE;
    }
  }
  EnterWait(FLEE_WAIT_TIME, fFlee);
  SetMoving(TTRUE);
  a_riState = STATE_FLEE_WAIT;
  return TTRUE;
}

TBOOL AVeggiePatchThief::EnterApproachGate()
{
  // Checked before ChooseGate, which falls back to a random gate when none is open and so needs at
  // least one to exist.
  if (!m_pPatch || m_pPatch->iGateCount <= 0) return TFALSE;
  TVector4 vPoint;
  m_pGate = ChooseGate(TFALSE, vPoint);
  Stop();
  if (!PlanTo(vPoint)) return TFALSE;
  SetTopSpeed(m_pPatch->oThiefParams.fGateSpeed);
  ShowIcon(TTRUE);
  SetMoving(TTRUE);
  return TTRUE;
}

void AVeggiePatchThief::EnterHeld()
{
  if (!GetSteer() || !GetSteer()->IsA(&TGetClass(AStationarySteer)))
  {
    SetSteerType(&TGetClass(AStationarySteer));
    SetMoving(TFALSE);
  }
  if (m_pVeggie && IsCarryingVeggie()) DropVeggie();
  // Also forgets a vegetable that was merely being sought and so was not dropped above.
  m_pVeggie = TNULL;
  RemoveStars(TTRUE);
}

TBOOL AVeggiePatchThief::EnterPass(TBOOL a_bInward)
{
  // The gate chosen by an earlier entry may have closed or been taken since, so it is tested
  // again. LetPass can still refuse, and the animation and steer change only after it agrees.
  if (!m_pPatch || !m_pGate || m_pGate->eState != AVeggiePatchGate::GATE_OPEN || m_pGate->pUser) return TFALSE;
  if (!m_pPatch->LetPass(m_pGate, this, a_bInward)) return TFALSE;
  AYardUnitSteps::KillAnimations(this);
  Queue("passfence");
  SetSteerType(&TGetClass(AStationarySteer));
  SetMoving(TFALSE);
  return TTRUE;
}

void AVeggiePatchThief::OnAction(TINT32 a_iAction)
{
  if (a_iAction == 0)
  {
    // TryTake may fail, in which case the thief looks for another vegetable. On success it is
    // attached before the state changes, so the carry-off entry already finds it in the hand.
    if (m_pVeggie && m_pVeggie->TryTake())
    {
      AttachUnit(m_pVeggie, TPString8("cb_rlocator"));
      SetState(STATE_CARRY_OFF);
    }
    else
      SetState(STATE_SEEK_VEGGIE);
  }
  else if (a_iAction == 8 && m_pVeggie)
  {
    DetachUnit(m_pVeggie, TTRUE, TFALSE);
    m_pVeggie->Hide();
    m_pVeggie = TNULL;
  }
}

void AVeggiePatchThief::LaunchTomato()
{
  // Without a target, or with one at the very same spot, the launch is dropped and the tomato's
  // velocity and idle flag stay unchanged.
  AUnit* pTarget = m_pTarget ? m_pTarget : GetPlayerUnit();
  if (!pTarget) return;
  TVector4 v = AYardUnitSteps::PositionOf(pTarget) - AYardUnitSteps::PositionOf(this);
  v.w = 0.0f;
  const TFLOAT fLength = v.Magnitude();
  if (fLength <= 0.0f) return;
  v = v * (1.0f / fLength);
  // The elevation is clamped to the slingshot's range (45 degrees beyond it).
  const TFLOAT fAngle = AVeggiePatchRules::TomatoElevation(fLength);
  TVector4 vFlat(v.x, 0.0f, v.z, 0.0f);
  const TFLOAT fFlat = TMath::Sqrt(vFlat.x * vFlat.x + vFlat.z * vFlat.z);
  if (fFlat > 0.0f) vFlat = vFlat * (1.0f / fFlat);
  // Up is negative y, so subtracting the elevation raises the aim. For a target at the same height
  // with 45 degrees of elevation the pitch is -45 degrees, giving about 0.707 forward and -0.707
  // in y. The clamp keeps rounding from pushing the arcsine out of its range, which would yield
  // NaN.
  const TFLOAT fPitch = TMath::ASin(v.y < -1.0f ? -1.0f : (v.y > 1.0f ? 1.0f : v.y)) - fAngle;
  const TVector4 vAim(vFlat.x * TMath::Cos(fPitch), TMath::Sin(fPitch), vFlat.z * TMath::Cos(fPitch), 0.0f);
  if (m_pTomato && m_pTomato->GetSteer())
  {
    // From the slingshot's pouch; a unit above the thief without one.
    const TVector4 vThief = AYardUnitSteps::PositionOf(this);
    TVector4 vStart(vThief.x, vThief.y - 1.0f, vThief.z, 1.0f);
    AModelInstance* pSlingshotModel = m_pSlingshot ? m_pSlingshot->GetModelInstance().Get() : TNULL;
    const TINT32 iPouch = pSlingshotModel ? pSlingshotModel->FindBoneID(TPString8("cb_ss3")) : -1;
    if (iPouch >= 0)
    {
      TMatrix44 oPouch;
      pSlingshotModel->GetBoneWorldMatrix(iPouch, oPouch);
      vStart = oPouch.GetTranslation();
      vStart.w = 1.0f;
    }
    m_pTomato->GetSteer()->SetPosition(vStart);
    if (m_pTomato->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(m_pTomato)->SetVisible(TTRUE);
  }
  m_vTomatoVelocity = vAim * AVeggiePatchRules::TOMATO_SPEED;
  m_bTomatoIdle = TFALSE;
}

// Undoes LaunchTomato: hidden, idle and without velocity, the tomato is ready for another shot.
void AVeggiePatchThief::ReleaseTomato()
{
  if (m_pTomato && m_pTomato->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(m_pTomato)->SetVisible(TFALSE);
  m_bTomatoIdle = TTRUE;
  m_vTomatoVelocity = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
}
