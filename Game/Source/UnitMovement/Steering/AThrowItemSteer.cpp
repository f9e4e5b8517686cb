/*
 * Moves a thrown item through its flight without a kinematics object. TakeOver or Initialise sets
 * place, facing, bounce values and the model's centre, and the item then stays at rest until
 * SetVelocity or SetSpeed gives it motion. OnUpdate casts the frame's step against the terrain,
 * reflects the velocity at each hit, then adds gravity and refreshes spin, model, facing and
 * aesthetic speed. Both start calls clear the collision mask, so layers must be added after them.
 * The y axis points down: gravity adds to y, and a place above the ground has a smaller y.
 */
#include "UnitMovement/Steering/AThrowItemSteer.h"

#include "Assets/AModelInstance.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/APhysics.h"
#include "Render/TSkeletonInstance.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AThrowItemSteer, ASteer, 3, 0)

namespace {

// Half of kGravity, for the distance fallen from the frame's start: half g times time squared.
constexpr TFLOAT kHalfGravity = 4.9f;
constexpr TFLOAT kGravity = 9.8f;
// A bounce stops this short of the surface.
constexpr TFLOAT kSurfaceGap = 0.05f;
constexpr TFLOAT kStillDistance = 1.1920929e-7f;
// The counter must exceed this, so the third still update in a row brings the item to rest.
constexpr TINT32 kMaxStillFrames = 2;
constexpr TFLOAT kFloorProbe = 1000.0f;
constexpr TFLOAT kThrownSpin = 10.0f;

// The step of a_fTime at the velocity under gravity: its direction, and its
// length into a_rfLength.
TVector4 FlightStep(const TVector4& a_rVelocity, TFLOAT a_fTime, TFLOAT& a_rfLength)
{
  // Velocity zero over 0.1 gives y = 0.01 * 4.9 = 0.049. The length is taken before normalising,
  // because the ray test needs direction and distance apart.
  TVector4 vStep = a_rVelocity * a_fTime;
  vStep.y += a_fTime * a_fTime * kHalfGravity;
  a_rfLength = vStep.Magnitude();
  vStep.Normalise();
  return vStep;
}

}  // namespace

AThrowItemSteer::AThrowItemSteer()
    : m_vPosition(TVector4::VEC_ZERO),
      m_vVelocity(TVector4::VEC_ZERO),
      m_vFacing(TVector4::VEC_POSX),
      m_fSpinRate(0.0f),
      m_fSpinAngle(0.0f),
      m_fRestitution(0.5f),
      m_fTangentialRestitution(0.5f),
      m_bAtRest(TTRUE),
      m_bBouncedThisFrame(TFALSE),
      m_bDriveModel(TFALSE),
      m_fAestheticSpeed(0.0f),
      m_bAestheticSpeedFrozen(TFALSE),
      m_oCentreInverse(TMatrix44::IDENTITY),
      m_iStillFrames(0),
      m_uiCollisionMask(0)
{
}

// Life cycle

TBOOL AThrowItemSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  // A refusal by the base leaves this steer's own values untouched.
  if (!ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  a_pPrevious->GetPosition(m_vPosition);
  a_pPrevious->GetFacing(m_vFacing);
  // The velocity is copied but m_bAtRest is not cleared, so the item does not fly on with it until
  // SetSpeed or SetVelocity wakes it.
  a_pPrevious->GetVelocityPoint(m_vVelocity);
  m_bDriveModel = TFALSE;
  m_uiCollisionMask = 0;
  TakeBounceValues();
  TakeCentreInverse();
  m_fAestheticSpeed = 0.0f;
  m_bAestheticSpeedFrozen = TFALSE;
  m_fSpinRate = 1.0f;
  return TTRUE;
}

TBOOL AThrowItemSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  m_vPosition = a_rPosition;
  m_vFacing = a_rDirection;
  m_fSpinRate = 1.0f;
  m_bDriveModel = TFALSE;
  m_uiCollisionMask = 0;
  TakeBounceValues();
  TakeCentreInverse();
  m_fAestheticSpeed = 0.0f;
  m_bAestheticSpeedFrozen = TFALSE;
  return TTRUE;
}

void AThrowItemSteer::TakeBounceValues()
{
  AUnit* pUnit = GetUnit();
  AUnitType* pType = pUnit ? pUnit->GetUnitType() : TNULL;
  const AObjectTraits* pTraits = pType ? static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  // Without traits the present values stay, which are 0.5 each from the constructor.
  if (!pTraits) return;
  m_fRestitution = pTraits->GetRestitution();
  m_fTangentialRestitution = pTraits->GetTangentialRestitution();
}

void AThrowItemSteer::TakeCentreInverse()
{
  m_oCentreInverse = TMatrix44::IDENTITY;
  AUnit* pUnit = GetUnit();
  if (!pUnit || !pUnit->IsA(&TGetClass(AVisibleUnit))) return;
  AModelInstance* pModel = static_cast<AVisibleUnit*>(pUnit)->GetModelInstance();
  TSkeletonInstance* pSkeleton = pModel ? pModel->GetSkeletonInstance() : TNULL;
  const TINT32 iBone = pSkeleton ? pSkeleton->GetBoneID("center") : -1;
  if (iBone < 0) return;
  TMatrix44 oCentre;
  pSkeleton->GetBoneTransformCurrent(iBone, oCentre);
  // A matrix that cannot be inverted counts as no centre at all, so the model is then placed by
  // its own origin.
  if (!m_oCentreInverse.Invert(oCentre)) m_oCentreInverse = TMatrix44::IDENTITY;
}

// The flight

TBOOL AThrowItemSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_bAtRest) return TTRUE;

  // The part of the frame not yet flown; each bounce shortens it.
  TFLOAT fRemaining = a_fDeltaTime;
  TFLOAT fLength;
  TVector4 vStep = FlightStep(m_vVelocity, a_fDeltaTime, fLength);
  const TVector4 vStart = m_vPosition;
  m_bBouncedThisFrame = TFALSE;

  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  // Each pass handles one bounce. The length check also protects the division by fLength below.
  for (TINT32 iBounce = 0; pTerrain && iBounce < MAX_BOUNCES_PER_FRAME && !m_bAtRest && fLength > 0.0f; iBounce++)
  {
    ACollisionModelRayHitList oHits;
    // Goes in as the reach of the ray and is read afterwards as the distance to the hit.
    TFLOAT fHit = fLength;
    if (!pTerrain->CollideRay(m_vPosition, vStep, fHit, &oHits, m_uiCollisionMask, TFALSE) || oHits.m_iNumHits <= 0) break;
    const ACollisionModelRayHit* pNearest = &oHits.m_aHits[0];
    for (TINT32 i = 1; i < oHits.m_iNumHits; i++)
      if (oHits.m_aHits[i].m_fDistance < pNearest->m_fDistance) pNearest = &oHits.m_aHits[i];
    TVector4 vNormal;
    pNearest->GetNormal(vNormal);
    // The normal has been copied out by now; pNearest points into this list and must not be used
    // after the clear.
    oHits.Clear();

    // Reflected across the surface, the part along it kept by the
    // tangential restitution.
    const TFLOAT fInto = TVector4::DotProduct3(m_vVelocity, vNormal);
    // With both restitutions 0.5, velocity (3, 4, 0) on a floor of normal (0, -1, 0) has fInto -4.
    // The part along the floor becomes (1.5, 0, 0), and the next line adds (0, -2, 0), so the item
    // leaves upwards at (1.5, -2, 0).
    TVector4 vBounced = (m_vVelocity - vNormal * fInto) * m_fTangentialRestitution;
    vBounced -= vNormal * (fInto * m_fRestitution);

    // A hit within the gap leaves the item where it is rather than moving it backwards.
    if (fHit > kSurfaceGap) m_vPosition += vStep * (fHit - kSurfaceGap);
    // A hit at 0.5 on a step of length 2 uses a quarter of the time: 0.1 becomes 0.075.
    fRemaining *= 1.0f - fHit / fLength;
    m_vVelocity = vBounced;
    // Each bounce reverses the spin and damps it: 10 at 0.5 becomes -5.
    m_fSpinRate = -(m_fTangentialRestitution * m_fSpinRate);

    const TFLOAT fSpeed = m_vVelocity.Magnitude();
    if (fSpeed < REST_SPEED)
    {
      PlayRestSound();
      Rest();
      return TTRUE;
    }

    // Nothing below at all: rest on the top ground under the item.
    ACollisionManager* pCollision = ACollisionManager::GetSingleton();
    // The probe looks straight down, since positive y is down.
    TFLOAT fFloor = kFloorProbe;
    if (pCollision && !pCollision->CollideRayWithTerrain(APhysics::ARay(m_vPosition, TVector4::VEC_POSY, kFloorProbe), fFloor, m_uiCollisionMask))
    {
      PlayRestSound();
      Rest();
      m_vPosition.y = pTerrain->GetGroundHeightTop(m_vPosition.x, m_vPosition.z, m_uiCollisionMask) - kSurfaceGap;
    }

    // This step only feeds the next pass's ray; the position is not advanced along it unless that
    // ray hits.
    vStep = FlightStep(m_vVelocity, fRemaining, fLength);
    m_bBouncedThisFrame = TTRUE;
    if (fSpeed > LOUD_BOUNCE_SPEED)
      ASoundService::Get().PlayCueAtPosition(CUE_BOUNCE, m_vPosition);
  }

  // After a bounce the rest of the frame's motion waits.
  if (!m_bBouncedThisFrame)
  {
    // The same motion as FlightStep, so the item lands where the ray test found the way free. The
    // velocity still lacks this frame's gravity here, which is added further down.
    m_vPosition += m_vVelocity * a_fDeltaTime;
    m_vPosition.y += a_fDeltaTime * a_fDeltaTime * kHalfGravity;
  }

  // A bounce within kSurfaceGap does not move the item, so one caught against a surface is counted
  // here although its velocity is not zero.
  if (TMath::Abs(m_vPosition.x - vStart.x) < kStillDistance && TMath::Abs(m_vPosition.y - vStart.y) < kStillDistance &&
      TMath::Abs(m_vPosition.z - vStart.z) < kStillDistance)
  {
    if (++m_iStillFrames > kMaxStillFrames)
    {
      // This way of coming to rest plays no sound.
      Rest();
      return TTRUE;
    }
  }
  else
  {
    m_iStillFrames = 0;
  }

  if (!m_bAtRest) m_vVelocity.y += kGravity * a_fDeltaTime;
  m_fSpinAngle += m_fSpinRate * a_fDeltaTime;

  if (m_bDriveModel)
  {
    AUnit* pUnit = GetUnit();
    AModelInstance* pModel = (pUnit && pUnit->IsA(&TGetClass(AVisibleUnit))) ? static_cast<AVisibleUnit*>(pUnit)->GetModelInstance() : TNULL;
    if (pModel)
    {
      TMatrix44 oTransform;
      pModel->SetTransform(GetModelTransform(oTransform));
    }
  }

  m_vFacing.Set(m_vVelocity.x, 0.0f, m_vVelocity.z, m_vFacing.w);
  m_vFacing.Normalise();

  // Closes nine tenths of the gap per update, whatever the frame time: from 0 towards a steady 10
  // it reads 9, then 9.9.
  if (!m_bAestheticSpeedFrozen) m_fAestheticSpeed += (m_vVelocity.Magnitude() - m_fAestheticSpeed) * 0.9f;
  return TTRUE;
}

void AThrowItemSteer::Rest()
{
  m_bAtRest = TTRUE;
  m_vVelocity = TVector4::VEC_ZERO;
}

void AThrowItemSteer::PlayRestSound()
{
  AUnit* pUnit = GetUnit();
  AUnitType* pType = pUnit ? pUnit->GetUnitType() : TNULL;
  if (!pType || pType->GetName() != TPString8("egg")) return;
  ASoundService::Get().PlayCueAtPosition(CUE_EGG_REST, m_vPosition);
}

// At rest the item is only placed, without heading or spin.
TMatrix44& AThrowItemSteer::GetModelTransform(TMatrix44& a_rOut)
{
  TMatrix44 oPlace = TMatrix44::IDENTITY;
  oPlace.SetTranslation(m_vPosition);
  if (!m_bAtRest)
  {
    TVector4 vDirection = m_vVelocity;
    vDirection.Normalise();
    TFLOAT fHeading = vDirection.z != 0.0f ? TMath::ATan(vDirection.x / vDirection.z) : 0.0f;
    // The arctangent covers only half a turn, so directions with negative z are moved by pi. For x
    // 0.6 and z -0.8 it gives -0.64, corrected to 2.50.
    if (vDirection.z < 0.0f) fHeading += vDirection.x > 0.0f ? TMath::PI : -TMath::PI;
    oPlace.RotateY(fHeading);
    oPlace.RotateX(m_fSpinAngle + TMath::HALF_PI);
  }
  // The inverse cancels the centre bone's own offset, so the item turns about its centre.
  a_rOut.Multiply(oPlace, m_oCentreInverse);
  return a_rOut;
}

// Placement and motion

TBOOL AThrowItemSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vPosition = a_rPosition;
  // A placed item starts a new count, so still frames from the old place do not bring it to rest
  // early.
  m_iStillFrames = 0;
  return TTRUE;
}

TBOOL AThrowItemSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void AThrowItemSteer::SetDirection(const TVector4& a_rDirection)
{
  // Holds only until the next update in flight, which takes the facing from the velocity again.
  m_vFacing.Set(a_rDirection.x, 0.0f, a_rDirection.z, a_rDirection.w);
  m_vFacing.Normalise();
}

void AThrowItemSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vPosition.x, m_vPosition.y, m_vPosition.z);
}

void AThrowItemSteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut.Set(m_vFacing.x, m_vFacing.y, m_vFacing.z);
}

TVector4& AThrowItemSteer::GetVelocity(TVector4& a_rOut)
{
  a_rOut = m_vVelocity;
  return a_rOut;
}

void AThrowItemSteer::SetSpeed(TFLOAT a_fSpeed)
{
  // Unlike SetVelocity, this leaves the spin rate as it is.
  TVector4 vDirection = m_vVelocity;
  vDirection.Normalise();
  m_vVelocity = vDirection * a_fSpeed;
  if (!m_vVelocity.IsEqual(TVector4::VEC_ZERO)) m_bAtRest = TFALSE;
}

void AThrowItemSteer::SetVelocity(const TVector4& a_rVelocity)
{
  m_vVelocity = a_rVelocity;
  // A zero velocity does not put a flying item to rest; gravity pulls it on from the next update.
  if (a_rVelocity.IsEqual(TVector4::VEC_ZERO)) return;
  m_fSpinRate = kThrownSpin;
  m_bAtRest = TFALSE;
}

void AThrowItemSteer::AddCollisionLayer(TINT32 a_iLayer)
{
  // A shift by 32 or more is undefined for the 32-bit mask, so such layers are refused.
  if (!TVERIFY(a_iLayer >= 0 && a_iLayer < 32)) return;
  m_uiCollisionMask |= 1u << a_iLayer;
}
