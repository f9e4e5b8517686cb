// The car-chase car's wheels on the ground: dust and grass puffs, skid
// marks, and the landing cue.
#include <algorithm>

#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Physics/APhysicsVehicle.h"
#include "Physics/APhysicsWheel.h"
#include "Physics/AVehicleSkidManager.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"

using namespace Vorlen;

namespace {

// Surface kinds that raise puffs, followed by the shortest time between two puffs of one wheel.
constexpr TINT32 kCarWheelsGravel = 1;
constexpr TINT32 kCarWheelsGrass = 0;
constexpr TFLOAT kCarWheelsDustTime = 0.05f;
constexpr TFLOAT kCarWheelsGrassTime = 0.1f;
constexpr TFLOAT kCarWheelsPuffLift = 0.2f;
// Y points down, so up is negative.
const TVector4 kCarWheelsUp(0.0f, -1.0f, 0.0f, 0.0f);

}  // namespace

// Surfaces 1 and 6 are marked even by a rolling wheel, 3 and 7 in the same colour only when
// sliding. Any other surface gets a black mark, also only when sliding.
AUnitCarChaseCar::SkidStyle AUnitCarChaseCar::SkidStyleFor(TINT32 a_iSurface, TBOOL a_bSliding)
{
  const SkidStyle oDirt = {TTRUE, 0.71f, 0.64f, 0.39f, 0.5f};
  if (a_iSurface == 1 || a_iSurface == 6) return oDirt;
  if (!a_bSliding) return {TFALSE, 0.0f, 0.0f, 0.0f, 0.0f};
  if (a_iSurface == 3 || a_iSurface == 7) return oDirt;
  return {TTRUE, 0.0f, 0.0f, 0.0f, 1.0f};
}

// Lays a skid mark as segments between spaced contact points. The caller keeps a_rLast and
// a_rTexOffset for each wheel between calls; a zero a_rLast means that no mark is in progress.
AUnitCarChaseCar::SkidStep AUnitCarChaseCar::StepSkid(const SkidStyle& a_rStyle, const TVector4& a_rContact, TFLOAT a_fWheelSpeed, TFLOAT a_fWidth,
                                                      TVector4& a_rLast, TFLOAT& a_rTexOffset)
{
  SkidStep oStep = {TFALSE, TVector4::VEC_ZERO, 0.0f, 0u, 0.0f};
  if (!a_rStyle.bMarks)
  {
    a_rLast = TVector4::VEC_ZERO;
    a_rTexOffset = 0.0f;
    return oStep;
  }
  TVector4 vBack(a_rLast.x - a_rContact.x, a_rLast.y - a_rContact.y, a_rLast.z - a_rContact.z, 0.0f);
  // a_rLast stays put here, so short moves add up over several calls until they are long enough
  // for a segment.
  if (vBack.MagnitudeSq() <= SKID_SPACING_SQ) return oStep;
  // The first contact of a mark is only remembered, since there is no earlier point to join it to.
  if (!a_rLast.IsEqual(TVector4::VEC_ZERO))
  {
    oStep.bSegment = TTRUE;
    oStep.fLength = vBack.Magnitude();
    // The spacing test above rules out a zero length. The direction runs from the new contact back
    // to the last one.
    vBack.Multiply(1.0f / oStep.fLength);
    oStep.vForward = vBack;
    // Opacity rises with wheel speed up to the style's limit: speed 2 gives 0.4, and dirt stops at
    // 0.5 from speed 2.5. The limit must not be negative, as std::clamp needs ordered bounds.
    const TFLOAT fAlpha = std::clamp(a_fWheelSpeed * 0.2f, 0.0f, a_rStyle.fAlpha);
    oStep.uiColour = AVehicleSkidManager::PackColour(a_rStyle.fR, a_rStyle.fG, a_rStyle.fB, fAlpha);
    // Taken before the offset advances, so the next segment's texture carries on where this one
    // ends.
    oStep.fTexOffset = a_rTexOffset;
    a_rTexOffset = AVehicleSkidManager::AdvanceTexOffset(a_rTexOffset, oStep.fLength, a_fWidth);
  }
  a_rLast = a_rContact;
  return oStep;
}

// Every wheel must have been off the ground before; a car that touches down again with one wheel
// already in contact does not count.
TBOOL AUnitCarChaseCar::IsHardLanding(TINT32 a_iWheelsBefore, TINT32 a_iWheelsNow, TFLOAT a_fFallSpeed)
{
  return a_iWheelsBefore == 0 && a_iWheelsNow > 0 && a_fFallSpeed > LANDING_SPEED;
}

void AUnitCarChaseCar::UpdateLanding(APhysicsVehicle& a_rVehicle)
{
  const TINT32 iWheels = a_rVehicle.GetNumWheelsOnGround();
  // Y points down: the fall is the last step's +Y speed.
  const TFLOAT fFall = a_rVehicle.GetPreviousVelocity().y;
  if (IsHardLanding(m_iWheelsOnGround, iWheels, fFall)) PlayImpactCue(m_iLandHandle, CUE_LAND, GetSpeed());
  // Stored after the test, which needs the previous count. It also keeps one touchdown from
  // counting again on the next update.
  m_iWheelsOnGround = iWheels;
}

void AUnitCarChaseCar::UpdateWheelPuffs(TINT32 a_iWheel, APhysicsWheel& a_rWheel, const TVector4& a_rVelocity, TFLOAT a_fDeltaTime)
{
  const TVector4& rContact = a_rWheel.GetContactPoint();
  // One step back along the car's motion and lifted by 0.2. At speed 30 with a step of 0.02 the
  // puff appears 0.6 behind the contact.
  const TVector4 vAt(rContact.x - a_rVelocity.x * a_fDeltaTime, rContact.y - kCarWheelsPuffLift - a_rVelocity.y * a_fDeltaTime,
                     rContact.z - a_rVelocity.z * a_fDeltaTime, 1.0f);
  AEffectService& rEffects = AEffectService::Get();
  const TINT32 iSurface = a_rWheel.GetSurfaceKind();
  // The exact comparison with zero works because UpdateWheelEffects clamps the timers at 0 when
  // counting them down.
  if (iSurface == kCarWheelsGravel && m_afDustTimer[a_iWheel] == 0.0f)
  {
    if (m_iDustEffect >= 0) rEffects.CreateEffect(m_iDustEffect, vAt, kCarWheelsUp);
    m_afDustTimer[a_iWheel] = kCarWheelsDustTime;
  }
  else if (iSurface == kCarWheelsGrass && m_afGrassTimer[a_iWheel] == 0.0f)
  {
    if (m_iGrassEffect >= 0) rEffects.CreateEffect(m_iGrassEffect, vAt, kCarWheelsUp);
    m_afGrassTimer[a_iWheel] = kCarWheelsGrassTime;
  }
}

// StepSkid changes this wheel's stored point and offset directly, so they move on even when no
// segment can be obtained; that stretch is then missing from the mark.
void AUnitCarChaseCar::UpdateSkidMark(TINT32 a_iWheel, APhysicsWheel& a_rWheel, TBOOL a_bSliding)
{
  const SkidStyle oStyle = SkidStyleFor(a_rWheel.GetSurfaceKind(), a_bSliding);
  const TVector4& rContact = a_rWheel.GetContactPoint();
  const SkidStep oStep = StepSkid(oStyle, rContact, a_rWheel.GetPointVelocity().Magnitude(), m_afSkidWidth[a_iWheel], m_avSkidPoint[a_iWheel],
                                  m_afSkidU[a_iWheel]);
  if (!oStep.bSegment) return;
  AVehicleSkidManager* pSkids = AVehicleSkidManager::GetSingleton();
  AVehicleSkidManager::Segment* pSegment = pSkids ? pSkids->NewSegment() : TNULL;
  if (!pSegment) return;
  pSegment->m_vPosition = rContact;
  pSegment->m_vUp = a_rWheel.GetGroundNormal();
  pSegment->m_vForward = oStep.vForward;
  pSegment->m_fWidth = m_afSkidWidth[a_iWheel];
  pSegment->m_fLength = oStep.fLength;
  pSegment->m_uiColour = oStep.uiColour;
  pSegment->m_fTexOffset = oStep.fTexOffset;
}

void AUnitCarChaseCar::UpdateWheelEffects(APhysicsVehicle& a_rVehicle, TFLOAT a_fDeltaTime)
{
  TVector4 vVelocity = a_rVehicle.GetRigidBody().GetVelocity();
  vVelocity.w = 0.0f;
  const TBOOL bMoving = vVelocity.Magnitude() > WHEEL_EFFECT_SPEED;
  // Covers all NUM_WHEELS slots, not just the vehicle's wheels, so timers keep running and unused
  // slots stay reset.
  for (TINT32 i = 0; i < NUM_WHEELS; i++)
  {
    m_afDustTimer[i] = std::max(m_afDustTimer[i] - a_fDeltaTime, 0.0f);
    m_afGrassTimer[i] = std::max(m_afGrassTimer[i] - a_fDeltaTime, 0.0f);
    // The wheels carry no contact object of their own.
    m_aiSkidObject[i] = -1;
    // The index is tested first, so GetWheel is not asked for a wheel the vehicle lacks.
    const TBOOL bTouches = i < a_rVehicle.GetNumWheels() && a_rVehicle.GetWheel(i).IsOnGround();
    if (!bMoving || !bTouches)
    {
      // Ends the mark, so a wheel that lands again does not draw a strip across the gap.
      m_avSkidPoint[i] = TVector4::VEC_ZERO;
      m_afSkidU[i] = 0.0f;
      continue;
    }
    APhysicsWheel& rWheel = a_rVehicle.GetWheel(i);
    UpdateWheelPuffs(i, rWheel, vVelocity, a_fDeltaTime);
    // Both are needed: enough slip angle and a contact speed above the grip speed.
    const TBOOL bSliding = TMath::Abs(rWheel.GetDriftAngle()) > SLIDE_SLIP && rWheel.GetPointVelocity().Magnitude() > a_rVehicle.GetSetup().m_fGripSpeed;
    UpdateSkidMark(i, rWheel, bSliding);
  }
}
