/*
 * Animates a bike rider, and the bike model attached to it, from the state of the unit's steer and
 * physics vehicle. Each update places the rider's model first; then, unless a requested animation
 * has taken over, it picks the rider's base animation, adjusts the arm flapping and drives the
 * attached bike. That order matters: flapping depends on the coasting animation chosen just
 * before, and the bike's pedals copy speed and progress from the rider's pedalling. Without an
 * ABikeSteer that has a physics vehicle there is nothing to place or choose.
 */
#include "Animation/ABikeAnimController.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "Math/TMath.h"
#include "Physics/APhysicsVehicle.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeAnimController, AAnimController, 0, 1)

namespace {

constexpr TFLOAT kBikeAnimControllerTwoPi = 6.2831855f;
constexpr TFLOAT kBikeAnimControllerHalfPi = 1.5707964f;
constexpr TFLOAT kBikeAnimControllerPi = 3.1415927f;

// Searches the base list alone, so an overlay of the same name does not count.
TBOOL InBase(const AVorlenAnimationInterface& a_rInterface, const TPString8& a_rName)
{
  return a_rInterface.FindAnimationInList(a_rInterface.GetBaseAnimations(), a_rName) != TNULL;
}

TBOOL InOverlay(const AVorlenAnimationInterface& a_rInterface, const TPString8& a_rName)
{
  return a_rInterface.FindAnimationInList(a_rInterface.GetOverlayAnimations(), a_rName) != TNULL;
}

TBOOL Runs(const AVorlenAnimationInterface& a_rInterface, const TPString8& a_rName)
{
  return a_rInterface.FindRunningAnimation(a_rName) != TNULL;
}

// Also false when no set is current. Callers use it to leave out animations that a set need not
// have.
TBOOL HasAnimation(const AVorlenAnimationInterface& a_rInterface, const char* a_szName)
{
  const ANamedAnimationSet* pSet = a_rInterface.GetCurrentAnimationSet();
  return pSet && pSet->GetNamedAnimation(TPString8(a_szName));
}

// Plays unless it runs in the base list.
void PlayBase(AVorlenAnimationInterface& a_rInterface, const TPString8& a_rName)
{
  if (!InBase(a_rInterface, a_rName)) AAnimController::PlayIfInSet(a_rInterface, a_rName);
}

TFLOAT BikeAnimControllerClamp01(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? 0.0f : (a_fValue > 1.0f ? 1.0f : a_fValue);
}

// The arm-flapping weight: forward speed over the vehicle's top speed.
TFLOAT FlapWeight(ABikeSteer* a_pSteer, APhysicsVehicle* a_pVehicle)
{
  const TFLOAT fMax = a_pVehicle->GetMaxSpeed();
  // A top speed of 0 gives weight 0 instead of a division by zero. Speed 5 of 10 gives 0.5, and
  // reversing at -2 is clamped to 0.
  return fMax != 0.0f ? BikeAnimControllerClamp01(a_pSteer->GetSpeed() / fMax) : 0.0f;
}

}  // namespace

// The foot-down timer starts at the full delay, so a bike that is at rest from the beginning puts
// the foot down on its first update with a positive time step.
ABikeAnimController::ABikeAnimController()
    : m_fFootDownTime(FOOT_DOWN_DELAY), m_bOverridden(0), m_bRestoreProgress(0), m_fSavedProgress(0.0f), m_fSteerAngle(0.0f)
{
}

TBOOL ABikeAnimController::OnCreate()
{
  m_bRestoreProgress = 0;
  return TTRUE;
}

// From here OnUpdate just places the rider, until one of the four riding animations it checks is
// playing again.
TBOOL ABikeAnimController::OnAnimationRequested(ANamedAnimation*)
{
  m_bOverridden = 1;
  return TTRUE;
}

// Checks the class before the cast and also requires a vehicle, so callers can use
// GetPhysicsVehicle() on the result without a null test.
ABikeSteer* ABikeAnimController::GetBikeSteer(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (!pSteer || !pSteer->IsA(&TGetClass(ABikeSteer))) return TNULL;
  ABikeSteer* pBikeSteer = static_cast<ABikeSteer*>(pSteer);
  return pBikeSteer->GetPhysicsVehicle() ? pBikeSteer : TNULL;
}

void ABikeAnimController::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (!m_pUnit || m_pUnit->IsMarkedForDeletion()) return;
  const AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  if (m_bOverridden)
  {
    for (const char* szName : {"bk_ftdn", "bk_cst", "bk_slow", "bk_fast"})
      if (rInterface.IsAnimationPlaying(TPString8(szName), TFALSE)) m_bOverridden = 0;
  }
  // Placed even while overridden, so the model keeps following the bike during a requested
  // animation.
  PlaceBikeRider();
  if (m_bOverridden) return;
  UpdateRiderAnimation(a_fDeltaTime);
  UpdateRiderFlapping();
  UpdateBikeModel();
}

// Placing

void ABikeAnimController::BuildBikeMatrix(ABikeSteer* a_pSteer, TFLOAT a_fUpright, TMatrix44& a_rOut)
{
  // The orientation comes from the rigid body, but the position comes from the steer.
  ARigidBody& rBody = a_pSteer->GetPhysicsVehicle()->GetRigidBody();
  a_rOut.SetFromQuaternion(rBody.GetOrientation());
  TVector4 vPosition;
  a_pSteer->GetPosition(vPosition);
  if (a_fUpright > 0.0f)
  {
    TVector4& rY = a_rOut.AsBasisVector4(1);
    const TVector4& rZ = a_rOut.AsBasisVector4(2);
    // Blends the up axis towards world up. With a_fUpright 0.5, an axis of (0.6, 0.8, 0) becomes
    // (0.3, 0.9, 0).
    rY.Set(rY.x + (0.0f - rY.x) * a_fUpright, rY.y + (1.0f - rY.y) * a_fUpright, rY.z + (0.0f - rY.z) * a_fUpright, rY.w);
    TVector4 vX;
    // The blended axis is no longer of unit length or square to Z, so X is rebuilt from Y and Z,
    // and then Y from Z and X. Z itself stays unchanged, which keeps the heading.
    vX.CrossProduct(rY, rZ);
    vX.Normalise();
    vX.w = 0.0f;
    a_rOut.AsBasisVector4(0) = vX;
    TVector4 vY;
    vY.CrossProduct(rZ, vX);
    vY.Normalise();
    vY.w = rY.w;
    rY = vY;
  }
  TVector4 vOffset;
  // The offset is given in the bike's own axes, so it is rotated before being added to the world
  // position. Doing this after the blend makes it follow the straightened axes.
  TMatrix44::RotateVector(vOffset, a_rOut, TVector4(0.0f, -0.05f, -0.12f, 0.0f));
  a_rOut.SetTranslation(TVector4(vPosition.x + vOffset.x, vPosition.y + vOffset.y, vPosition.z + vOffset.z, 1.0f));
  // These two turns must keep their order, since rotations about different axes do not commute.
  a_rOut.RotateY(kBikeAnimControllerPi);
  a_rOut.RotateX(kBikeAnimControllerHalfPi);
}

void ABikeAnimController::PlaceBikeRider()
{
  ABikeSteer* pSteer = GetBikeSteer(m_pUnit);
  AModelInstance* pInstance = m_pAnimatableObject->GetModelInstance().Get();
  if (!pSteer || !pInstance) return;
  const AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  TFLOAT fSlide = 0.0f;
  // The weight of a running slide sets how far the rider is straightened up. With no slide it
  // stays 0 and the body's orientation is used as it is.
  const AVorlenAnimationRef* pSlide = rInterface.FindRunningAnimation(TPString8("bk_slide_left"));
  if (!pSlide) pSlide = rInterface.FindRunningAnimation(TPString8("bk_slide_right"));
  if (pSlide) fSlide = rInterface.GetAnimationWeight(pSlide);
  TMatrix44 oMatrix;
  BuildBikeMatrix(pSteer, fSlide, oMatrix);
  pInstance->SetTransform(oMatrix);
}

// The rider

TBOOL ABikeAnimController::UpdateTrick(ABikeSteer* a_pSteer, APhysicsVehicle* a_pVehicle, TFLOAT a_fDeltaTime)
{
  // The steer's rider state holds the phase: 0 no trick, 1 start, 2 loop, 3 end. A true result
  // means the trick has the rider for this update and the caller must choose nothing else.
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  static const char* const s_aapszTricks[3][3] = {{"bk_trick_left_start", "bk_trick_left_loop", "bk_trick_left_end"},
                                                  {"bk_trick_centre_start", "bk_trick_centre_loop", "bk_trick_centre_end"},
                                                  {"bk_trick_right_start", "bk_trick_right_loop", "bk_trick_right_end"}};
  const TINT32 iKind = a_pSteer->GetTrickKind();
  const char* const* ppszNames = s_aapszTricks[iKind == 1 ? 0 : (iKind == 2 ? 1 : 2)];
  switch (a_pSteer->GetRiderState())
  {
  case 0:
    // A trick can begin just in the air and while it is held.
    if (!a_pSteer->IsTrickHeld() || !a_pSteer->IsAirborne()) return TFALSE;
    PlayIfInSet(TPString8(ppszNames[0]));
    a_pSteer->SetRiderState(1);
    return TTRUE;
  case 1:
    // The start plays out first.
    if (m_pAnimatableObject->WillAnimationContinue(TPString8(ppszNames[0]), a_fDeltaTime)) return TTRUE;
    PlayIfInSet(TPString8(ppszNames[1]));
    a_pSteer->SetRiderState(2);
    return TTRUE;
  case 2:
    // The loop lasts as long as the trick is held, whether or not the bike has landed meanwhile.
    if (a_pSteer->IsTrickHeld()) return TTRUE;
    PlayIfInSet(TPString8(ppszNames[2]));
    a_pSteer->SetRiderState(3);
    return TTRUE;
  case 3:
    // Touching the ground cuts the trick's end short in favour of the landing.
    if (a_pVehicle->GetNumWheelsOnGround() >= 1)
    {
      PlayIfInSet(TPString8("bk_jump_end"));
      a_pSteer->SetRiderState(0);
      return TTRUE;
    }
    // Still in the air, the end plays out first. Then the rider returns to the middle of the jump,
    // and false lets the caller carry on with its jump handling. State 0 also allows another trick
    // before landing.
    if (InBase(rInterface, TPString8(ppszNames[2]))) return TTRUE;
    PlayIfInSet(TPString8("bk_jump_mid"));
    a_pSteer->SetRiderState(0);
    return TFALSE;
  default: return TFALSE;
  }
}

// Works down by priority: a running crash, tricks, jumps, foot down, and then one base animation
// from the vehicle's state. A step that takes the rider returns, so the later ones do not run in
// that update.
void ABikeAnimController::UpdateRiderAnimation(TFLOAT a_fDeltaTime)
{
  ABikeSteer* pSteer = GetBikeSteer(m_pUnit);
  if (!pSteer) return;
  APhysicsVehicle* pVehicle = pSteer->GetPhysicsVehicle();
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();

  const TFLOAT fSpeed = pSteer->GetSpeed();
  const ASteerTraits* pTraits = m_pUnit->GetSteerTraits();
  const TFLOAT fWalkSpeed = pTraits ? pTraits->GetAnimatedSpeed(ASteer::SPEED_WALK) : 1.0f;
  // Animation speed for slow pedalling and driven wheelies: 0.14 at walking speed, 0.28 at twice
  // that. A walking speed of 0 gives 0 instead of a division by zero.
  const TFLOAT fFactor = fWalkSpeed != 0.0f ? fSpeed / fWalkSpeed * 0.14f : 0.0f;

  if (Runs(rInterface, TPString8("bk_simple_crash"))) return;

  // Tricks.
  if (HasAnimation(rInterface, "bk_trick_left_start") && UpdateTrick(pSteer, pVehicle, a_fDeltaTime)) return;

  // Jumps.
  if (Runs(rInterface, TPString8("bk_jump_prep")) || Runs(rInterface, TPString8("bk_jump_start")) || Runs(rInterface, TPString8("bk_jump_end"))) return;
  // The middle of the jump holds until at least one wheel touches the ground.
  if (Runs(rInterface, TPString8("bk_jump_mid")))
  {
    if (pVehicle->GetNumWheelsOnGround() > 0) PlayIfInSet(TPString8("bk_jump_end"));
    return;
  }
  if (pSteer->HasJumped())
  {
    PlayIfInSet(TPString8("bk_jump_start"));
    return;
  }

  // Foot down.
  if (TMath::Abs(fSpeed) < 0.1f && (pSteer->IsHolding() || pVehicle->IsAsleep()) && !pVehicle->IsWheelie())
  {
    // Time adds up just while the bike stands. Until the delay has passed, the return leaves the
    // current animation in place, so a brief stop does not put the foot down.
    m_fFootDownTime += a_fDeltaTime;
    if (m_fFootDownTime > FOOT_DOWN_DELAY && !rInterface.IsAnimationPlaying(TPString8("bk_ftdn"), TFALSE)) PlayIfInSet(TPString8("bk_ftdn"));
    return;
  }
  // Any update that gets past the standing test restarts the wait.
  m_fFootDownTime = 0.0f;

  // Pedalling: with the drive direction set the throttle pedals, else the
  // brake (reversing).
  const TFLOAT fPedal = pVehicle->GetThrottle();
  const TFLOAT fBrake = pVehicle->GetBrake();
  const TBOOL bDrive = pVehicle->GetGear() != 0;
  TBOOL bCoasting = TTRUE;
  if (!pSteer->IsHolding())
  {
    // Pedalling needs one control without the other: driving with throttle 0.5 and brake 0.2 still
    // counts as coasting, as does holding.
    if (bDrive && fBrake <= 0.0f && fPedal > 0.0f) bCoasting = TFALSE;
    if (!bDrive && fPedal <= 0.0f && fBrake > 0.0f) bCoasting = TFALSE;
  }

  const TBOOL bWheelie = pVehicle->IsWheelie();
  const TBOOL bDrivenWheelie = bWheelie && bDrive && fPedal > 0.0f && fSpeed > 0.0f;

  // A head-on hit at low speed and with force.
  TBOOL bCrash = TFALSE;
  if (HasAnimation(rInterface, "bk_simple_crash") && pVehicle->GetNumContacts() > 0)
  {
    ARigidBody& rBody = pVehicle->GetRigidBody();
    const TVector4& rForward = rBody.GetMatrix().AsBasisVector4(2);
    for (TINT32 i = 0; i < pVehicle->GetNumContacts() && i < APhysicsVehicle::MAX_CONTACTS; i++)
    {
      const APhysicsVehicle::Contact* pContact = pVehicle->GetContact(i);
      // With unit vectors, -0.85 limits this to normals within about 32 degrees of head-on. The
      // break below makes the first such contact decide alone.
      if (!pContact || TVector4::DotProduct3(pContact->vNormal, rForward) >= -0.85f) continue;
      bCrash = rBody.GetVelocity().Magnitude() < 2.0f && pContact->fMagnitude > 70.0f;
      break;
    }
  }

  const TPString8 strSlideLeft("bk_slide_left");
  const TPString8 strSlideRight("bk_slide_right");
  const TPString8 strWheeliePedal("bk_wheelie_pedal");
  const TPString8 strSlow("bk_slow");
  const TPString8 strFast("bk_fast");
  if (pSteer->IsSkidding())
  {
    // A slide already showing keeps its side, even if the turn reverses during the skid.
    if (InBase(rInterface, strSlideLeft) || InBase(rInterface, strSlideRight)) return;
    const ARigidBody& rBody = pVehicle->GetRigidBody();
    // Turning about the bike's up axis picks the side: a positive rate gives the right slide.
    const TBOOL bRight = TVector4::DotProduct3(rBody.GetAngularVelocity(), rBody.GetMatrix().AsBasisVector4(1)) > 0.0f;
    PlayIfInSet(bRight ? strSlideRight : strSlideLeft);
  }
  else if (pVehicle->IsStoppie())
  {
    PlayBase(rInterface, TPString8("bk_stoppie"));
  }
  else if (bWheelie && !bDrivenWheelie)
  {
    AVorlenAnimationRef* pPedal = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strWheeliePedal);
    // With throttle but no real drive, the pedalling pose is frozen at speed 0 instead of being
    // swapped for the plain wheelie.
    if (fPedal > 0.0f && pPedal)
      rInterface.SetAnimationSpeed(pPedal, 0.0f);
    else
      PlayBase(rInterface, TPString8("bk_wheelie"));
  }
  else if (bDrivenWheelie)
  {
    AVorlenAnimationRef* pPedal = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strWheeliePedal);
    // An entry started here gets its speed from fFactor on the next update.
    if (!pPedal)
      PlayIfInSet(strWheeliePedal);
    else
      rInterface.SetAnimationSpeed(pPedal, fFactor);
  }
  else if (bCrash)
  {
    PlayIfInSet(TPString8("bk_simple_crash"));
    // While the crash animation runs, the check near the top returns early, so the feedback is not
    // repeated each update.
    pSteer->PlayCrashFeedback();
  }
  else if (bCoasting)
  {
    PlayBase(rInterface, TPString8("bk_cst"));
  }
  else if (fSpeed < 0.0f)
  {
    // Without a reverse animation in the set, the current one simply stays.
    if (HasAnimation(rInterface, "bk_reverse")) PlayBase(rInterface, TPString8("bk_reverse"));
  }
  else if (fPedal <= 1.0f)
  {
    // Throttle up to 1 pedals slowly; anything above, such as 1.2, takes the fast branch below.
    AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strSlow);
    if (!pEntry) pEntry = PlayIfInSet(strSlow);
    if (pEntry) rInterface.SetAnimationSpeed(pEntry, fFactor);
  }
  else
  {
    AVorlenAnimationRef* pSlow = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strSlow);
    if (!InBase(rInterface, strFast) && pSlow)
    {
      // The progress of slow pedalling is saved before the fast animation is requested, so the
      // feet continue from the same point of the turn instead of jumping.
      m_bRestoreProgress = 1;
      m_fSavedProgress = rInterface.GetAnimationProgress(pSlow);
    }
    AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetBaseAnimations(), strFast);
    if (!pEntry) pEntry = PlayIfInSet(strFast);
    if (!pEntry) return;
    const TFLOAT fMin = pVehicle->GetMinSpeed();
    const TFLOAT fRange = pVehicle->GetMaxSpeed() - fMin;
    // With a minimum of 5 and a maximum of 15, speed 10 gives 0.5 and so half of FAST_PEDAL_SPEED.
    // Equal limits give 0.
    const TFLOAT fRate = fRange != 0.0f ? BikeAnimControllerClamp01((fSpeed - fMin) / fRange) : 0.0f;
    rInterface.SetAnimationSpeed(pEntry, fRate * FAST_PEDAL_SPEED);
    if (m_bRestoreProgress)
    {
      rInterface.SetAnimationProgress(pEntry, m_fSavedProgress);
      // Cleared so that the progress is set once; otherwise every update would throw the pedalling
      // back to the saved point.
      m_bRestoreProgress = 0;
    }
  }
}

void ABikeAnimController::UpdateRiderFlapping()
{
  AVorlenAnimationInterface& rInterface = GetAnimationInterface();
  if (!HasAnimation(rInterface, "bk_flapping")) return;
  const TPString8 aFlaps[3] = {TPString8("bk_flapping"), TPString8("bk_flapping_left"), TPString8("bk_flapping_right")};
  ABikeSteer* pSteer = GetBikeSteer(m_pUnit);
  // Arms flap just while coasting; any other base animation stops all three overlays.
  if (!pSteer || !InBase(rInterface, TPString8("bk_cst")))
  {
    for (const TPString8& rName : aFlaps) rInterface.StopAnimation(rName);
    return;
  }
  APhysicsVehicle* pVehicle = pSteer->GetPhysicsVehicle();
  const TFLOAT fLean = pVehicle->GetLean();
  // A lean within 0.05 of upright takes the centre flap; 0.1 takes the left one and -0.1 the right
  // one.
  const TINT32 iChosen = TMath::Abs(fLean) < 0.05f ? 0 : (fLean <= -0.05f ? 2 : 1);
  const TFLOAT fWeight = FlapWeight(pSteer, pVehicle);
  // If the chosen flap is already an overlay, changing its weight is enough, because the other two
  // were stopped when it was started.
  if (AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetOverlayAnimations(), aFlaps[iChosen]))
  {
    rInterface.SetAnimationWeight(pEntry, fWeight);
    return;
  }
  PlayIfInSet(aFlaps[iChosen], fWeight);
  for (TINT32 i = 0; i < 3; i++)
    if (i != iChosen) rInterface.StopAnimation(aFlaps[i]);
}

// The bike model

void ABikeAnimController::PlayWithSpeed(AAnimatableObject* a_pObject, const TPString8& a_rName, TFLOAT a_fSpeed)
{
  AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
  // A running animation takes the new speed at once; one started here gets it on the next call.
  if (AVorlenAnimationRef* pEntry = rInterface.FindRunningAnimation(a_rName))
    rInterface.SetAnimationSpeed(pEntry, a_fSpeed);
  else
    PlayIfInSet(rInterface, a_rName);
}

// Unlike a speed, the weight is passed along when the animation starts, so it applies from the
// first call.
void ABikeAnimController::PlayWithWeight(AAnimatableObject* a_pObject, const TPString8& a_rName, TFLOAT a_fWeight)
{
  AVorlenAnimationInterface& rInterface = a_pObject->GetAnimationInterface();
  if (AVorlenAnimationRef* pEntry = rInterface.FindRunningAnimation(a_rName))
    rInterface.SetAnimationWeight(pEntry, a_fWeight);
  else
    PlayIfInSet(rInterface, a_rName, a_fWeight);
}

void ABikeAnimController::UpdateWheels(AAnimatableObject* a_pBike, APhysicsVehicle* a_pVehicle)
{
  // Dividing by two pi turns radians into revolutions: a spin of 12.57 gives a speed of about 2.
  PlayWithSpeed(a_pBike, TPString8("bk_front_wheel_spin"), a_pVehicle->GetWheelSpin(0) / kBikeAnimControllerTwoPi);
  PlayWithSpeed(a_pBike, TPString8("bk_rear_wheel_spin"), a_pVehicle->GetWheelSpin(1) / kBikeAnimControllerTwoPi);
}

void ABikeAnimController::UpdateSteering(AAnimatableObject* a_pBike, APhysicsVehicle* a_pVehicle, TFLOAT& a_rfSteerAngle)
{
  // Closes three quarters of the remaining gap per call, whatever the time step: from 0 towards
  // 0.4 it goes to 0.3, then 0.375. The caller keeps the angle between updates.
  a_rfSteerAngle += (a_pVehicle->GetSteeringAngle() - a_rfSteerAngle) * 0.75f;
  // The weight grows with the square of the angle, without an upper bound.
  const TFLOAT fWeight = a_rfSteerAngle * a_rfSteerAngle / STEER_WEIGHT_DIVISOR;
  // Both sides are set on each call, so the side not steered to falls back to weight 0.
  PlayWithWeight(a_pBike, TPString8("bk_front_wheel_turn_right"), a_rfSteerAngle < 0.0f ? fWeight : 0.0f);
  PlayWithWeight(a_pBike, TPString8("bk_front_wheel_turn_left"), a_rfSteerAngle > 0.0f ? fWeight : 0.0f);
}

// The bike uses the centre flap alone, whatever the lean. The result tells whether its set has
// flapping at all.
TBOOL ABikeAnimController::UpdateBikeFlapping(AAnimatableObject* a_pBike, ABikeSteer* a_pSteer, APhysicsVehicle* a_pVehicle)
{
  AVorlenAnimationInterface& rInterface = a_pBike->GetAnimationInterface();
  if (!HasAnimation(rInterface, "bk_flapping")) return TFALSE;
  const TFLOAT fWeight = FlapWeight(a_pSteer, a_pVehicle);
  const TPString8 strFlapping("bk_flapping");
  if (AVorlenAnimationRef* pEntry = rInterface.FindAnimationInList(rInterface.GetOverlayAnimations(), strFlapping))
  {
    rInterface.SetAnimationWeight(pEntry, fWeight);
    return TTRUE;
  }
  PlayIfInSet(rInterface, strFlapping, fWeight);
  rInterface.StopAnimation(TPString8("bk_flapping_left"));
  rInterface.StopAnimation(TPString8("bk_flapping_right"));
  return TTRUE;
}

void ABikeAnimController::UpdateBikeModel()
{
  AModelInstance* pRider = m_pAnimatableObject->GetModelInstance().Get();
  ABikeSteer* pSteer = GetBikeSteer(m_pUnit);
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  // A rider model with the bike in it drives no bike model.
  if (!pRider || !pSteer || !pManager || pRider->GetBoneID(TPString8("ch_bikeaxl_1")) >= 0) return;
  AAnimatableObject* pBike = pManager->FindAttachedObjectAtBone(m_pAnimatableObject, TPString8("body_loc"), 0);
  if (!pBike) return;
  AVorlenAnimationInterface& rBike = pBike->GetAnimationInterface();
  // A bike whose set lacks the base idle is left without any of the animation below.
  if (!HasAnimation(rBike, "bk_base_idle")) return;
  PlayBase(rBike, TPString8("bk_base_idle"));

  APhysicsVehicle* pVehicle = pSteer->GetPhysicsVehicle();
  UpdateWheels(pBike, pVehicle);
  UpdateSteering(pBike, pVehicle, m_fSteerAngle);

  // The pedals turn with the rider's pedalling.
  const TPString8 strPedals("bk_pedal_spin");
  TFLOAT fSpeed = 0.0f;
  TFLOAT fProgress = 0.0f;
  // On the update that first starts the pedals, speed and progress stay 0; copying from the rider
  // begins with the next one.
  if (InOverlay(rBike, strPedals))
  {
    const AVorlenAnimationInterface& rRider = GetAnimationInterface();
    for (const char* szName : {"bk_slow", "bk_fast", "bk_wheelie_pedal"})
    {
      // The first of the three found in the rider's base list is copied. When none is there, both
      // values stay 0 and the pedals rest at their starting point.
      const AVorlenAnimationRef* pEntry = rRider.FindAnimationInList(rRider.GetBaseAnimations(), TPString8(szName));
      if (!pEntry) continue;
      fSpeed = rRider.GetAnimationSpeed(pEntry);
      fProgress = rRider.GetAnimationProgress(pEntry);
      break;
    }
  }
  else
  {
    PlayIfInSet(rBike, strPedals);
  }
  if (AVorlenAnimationRef* pPedals = rBike.FindRunningAnimation(strPedals))
  {
    rBike.SetAnimationSpeed(pPedals, fSpeed);
    // Setting the progress as well as the speed on each update keeps the pedals from drifting away
    // from the rider's feet.
    rBike.SetAnimationProgress(pPedals, fProgress);
  }

  UpdateBikeFlapping(pBike, pSteer, pVehicle);
}
