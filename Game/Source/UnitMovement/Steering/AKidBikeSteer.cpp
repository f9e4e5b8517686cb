/*
 * Moves a bike along a spline and builds the model matrix that tilts it to the terrain. With a
 * path set, each update advances the path parameter by the current speed, takes position and
 * heading from the spline and hands them to FitBikeToGround, which finds a ground point per wheel
 * and derives the axes from them. TakeOver, Initialise and the position setters end in the same
 * fit, so matrix, up and right change together. The wheel bones are read before the first fit
 * because their offsets decide where the ground is sampled.
 */
#include "UnitMovement/Steering/AKidBikeSteer.h"

#include "Assets/AModelInstance.h"
#include "Helpers/ASpline.h"
#include "Math/TMath.h"
#include "Render/TSkeletonInstance.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AKidBikeSteer, ASteer, 0, 1)

namespace {

// World up is negative y, so a smaller y is higher. With forward (0, 0, 1), forward cross up gives
// right as (1, 0, 0).
const TVector4 kKidBikeSteerUp(0.0f, -1.0f, 0.0f, 1.0f);

AModelInstance* ModelOf(AUnit* a_pUnit)
{
  return (a_pUnit && a_pUnit->IsA(&TGetClass(AVisibleUnit))) ? static_cast<AVisibleUnit*>(a_pUnit)->GetModelInstance() : TNULL;
}

TVector4 KidBikeSteerNormalised(TVector4 a_vVector)
{
  a_vVector.Normalise();
  a_vVector.w = 1.0f;
  return a_vVector;
}

TVector4 KidBikeSteerCross(const TVector4& a_rA, const TVector4& a_rB)
{
  TVector4 vOut;
  vOut.CrossProduct(a_rA, a_rB);
  vOut.w = 1.0f;
  return vOut;
}

}  // namespace

AKidBikeSteer::AKidBikeSteer()
    : m_pPath(TNULL),
      m_mModel(TMatrix44::IDENTITY),
      m_vBikePosition(0.0f, 0.0f, 0.0f, 0.0f),
      m_vBikeForward(0.0f, 0.0f, 1.0f, 1.0f),
      m_vBikeUp(kKidBikeSteerUp),
      m_vBikeRight(1.0f, 0.0f, 0.0f, 1.0f),
      m_vFrontWheelLocal(0.0f, 0.0f, 0.0f, 1.0f),
      m_vRearWheelLocal(0.0f, 0.0f, 0.0f, 1.0f),
      m_fPathParameter(0.0f),
      m_fWheelDistance(0.0f),
      m_fBikeSpeed(0.0f),
      m_fTargetSpeed(0.0f),
      m_fSideOffset(0.0f)
{
  m_avWheelGround[0] = m_avWheelGround[1] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

TBOOL AKidBikeSteer::TakeOver(ASteer* a_pPrevious, TINT32 a_iLevel)
{
  if (!a_pPrevious || !ASteer::TakeOver(a_pPrevious, a_iLevel)) return TFALSE;
  SetUpWheelBones();
  TVector4 vFacing;
  a_pPrevious->GetPosition(m_vBikePosition);
  a_pPrevious->GetFacing(vFacing);
  FitBikeToGround(vFacing);
  return TTRUE;
}

TBOOL AKidBikeSteer::Initialise(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection, TINT32 a_iLevel)
{
  if (!ASteer::Initialise(a_pUnit, a_rPosition, a_rDirection, a_iLevel)) return TFALSE;
  SetUpWheelBones();
  m_vBikePosition = a_rPosition;
  FitBikeToGround(a_rDirection);
  return TTRUE;
}

// Without a model, a skeleton or either bone the offsets keep their old values. From construction
// both are the origin, the wheel distance and so GetRadius are 0, and the fit falls back to the
// heading.
void AKidBikeSteer::SetUpWheelBones()
{
  AModelInstance* pInstance = ModelOf(GetUnit());
  TSkeletonInstance* pSkeleton = pInstance ? pInstance->GetSkeletonInstance() : TNULL;
  if (!pSkeleton) return;
  const TINT32 iFront = pSkeleton->GetBoneID("frontwheel");
  const TINT32 iRear = pSkeleton->GetBoneID("rearwheel");
  if (iFront < 0 || iRear < 0) return;
  m_vFrontWheelLocal = pSkeleton->GetBoneTransformCurrent(iFront).GetTranslation();
  m_vRearWheelLocal = pSkeleton->GetBoneTransformCurrent(iRear).GetTranslation();
  m_vFrontWheelLocal.w = m_vRearWheelLocal.w = 1.0f;
  m_fWheelDistance = TVector4::Distance(m_vFrontWheelLocal, m_vRearWheelLocal);
}

TBOOL AKidBikeSteer::OnUpdate(TFLOAT a_fDeltaTime)
{
  FollowPath(a_fDeltaTime);
  // Done without a path too, so a matrix built by SetPosition or SetDirection still reaches the
  // model.
  if (AModelInstance* pInstance = ModelOf(GetUnit())) pInstance->SetTransform(m_mModel);
  return TTRUE;
}

void AKidBikeSteer::FollowPath(TFLOAT a_fDeltaTime)
{
  if (!m_pPath) return;
  m_fBikeSpeed = TMath::Lerp(m_fBikeSpeed, m_fTargetSpeed, a_fDeltaTime * SPEED_FOLLOW);
  const TFLOAT fLength = m_pPath->GetLength();
  // Turns distance into a share of the spline: speed 5 over a time of 0.1 on length 50 adds 0.01.
  // The test avoids a division by zero.
  if (fLength > 0.0f) m_fPathParameter += m_fBikeSpeed * a_fDeltaTime / fLength;
  m_fPathParameter = m_fPathParameter < 0.0f ? 0.0f : (m_fPathParameter > 1.0f ? 1.0f : m_fPathParameter);
  TVector4 vHeading;
  // The position is sampled afresh, so the side offset added by the fit counts from the spline and
  // does not build up over frames.
  m_pPath->GetPositionAndDirection(m_fPathParameter, m_vBikePosition, vHeading);
  FitBikeToGround(vHeading);
}

void AKidBikeSteer::SetPathPosition(TFLOAT a_fT)
{
  // Stored before the path test, so a spline set later is ridden from here.
  m_fPathParameter = a_fT < 0.0f ? 0.0f : (a_fT > 1.0f ? 1.0f : a_fT);
  if (!m_pPath) return;
  TVector4 vHeading;
  m_pPath->GetPositionAndDirection(m_fPathParameter, m_vBikePosition, vHeading);
  m_vBikeForward = vHeading;
  FitBikeToGround(vHeading);
}

TFLOAT AKidBikeSteer::GroundHeight(const TVector4& a_rPoint)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain ? pTerrain->GetGroundHeightTop(a_rPoint.x, a_rPoint.z, 0) : a_rPoint.y;
}

void AKidBikeSteer::FitBikeToGround(const TVector4& a_rHeading)
{
  // The heading is flattened; the slope comes from the wheel points alone.
  TVector4 vForward(a_rHeading.x, 0.0f, a_rHeading.z, 1.0f);
  m_vBikeForward = KidBikeSteerNormalised(vForward);
  TVector4 vRight = KidBikeSteerCross(m_vBikeForward, kKidBikeSteerUp);

  m_vBikePosition += vRight * m_fSideOffset;
  m_vBikePosition.w = 1.0f;
  m_vBikePosition.y = GroundHeight(m_vBikePosition);

  const TVector4* apLocal[2] = {&m_vFrontWheelLocal, &m_vRearWheelLocal};
  for (TINT32 i = 1; i >= 0; i--)
  {
    const TVector4& rLocal = *apLocal[i];
    // Bone offsets are x right, y forward, z up. At (10, 2, 20) heading (0, 0, 1), an offset of
    // (0, 0.5, 0.3) gives (10, 1.7, 20.5), whose y the terrain height then replaces.
    TVector4 vPoint = m_vBikePosition + vRight * rLocal.x + m_vBikeForward * rLocal.y + kKidBikeSteerUp * rLocal.z;
    vPoint.w = 1.0f;
    vPoint.y = GroundHeight(vPoint);
    m_avWheelGround[i] = vPoint;
  }

  TVector4 vAlong = m_avWheelGround[0] - m_avWheelGround[1];
  // Wheels at one point (no bones): along the heading.
  if (vAlong.MagnitudeSq() == 0.0f) vAlong = m_vBikeForward;
  const TVector4 d = KidBikeSteerNormalised(vAlong);
  // Crossing twice makes an up square to the slope. If the front wheel is 0.5 higher over a run of
  // 1, d is about (0, -0.45, 0.89) and up becomes about (0, -0.89, -0.45), leaning back.
  const TVector4 vUp = KidBikeSteerNormalised(KidBikeSteerCross(KidBikeSteerCross(d, kKidBikeSteerUp), d));
  vRight = KidBikeSteerNormalised(KidBikeSteerCross(d, vUp));
  m_mModel = TMatrix44::IDENTITY;
  TVector4 vRow = vRight;
  vRow.w = 0.0f;
  m_mModel.SetBasisVector4(0, vRow);
  vRow = d;
  vRow.w = 0.0f;
  m_mModel.SetBasisVector4(1, vRow);
  vRow = vUp;
  vRow.w = 0.0f;
  m_mModel.SetBasisVector4(2, vRow);
  m_mModel.SetTranslation(TVector4(m_vBikePosition.x, m_vBikePosition.y, m_vBikePosition.z, 1.0f));
  m_vBikeUp = vUp;
  m_vBikeRight = vRight;
}

// Turns the bike to face +z, whatever its heading was.
TBOOL AKidBikeSteer::SetPosition(const TVector4& a_rPosition)
{
  m_vBikePosition = a_rPosition;
  FitBikeToGround(TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  return TTRUE;
}

TBOOL AKidBikeSteer::SetPositionVector3(const TVector3& a_rPosition)
{
  return SetPosition(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

void AKidBikeSteer::SetDirection(const TVector4&)
{
  const TVector4 vHeading = m_vBikeForward;
  FitBikeToGround(vHeading);
}

void AKidBikeSteer::GetPositionVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vBikePosition.x, m_vBikePosition.y, m_vBikePosition.z);
}

void AKidBikeSteer::GetFacingVector3(TVector3& a_rOut)
{
  a_rOut = TVector3(m_vBikeForward.x, m_vBikeForward.y, m_vBikeForward.z);
}

// Sets both values so the speed holds at once; SetTargetSpeed alone lets FollowPath ease towards
// it.
void AKidBikeSteer::SetSpeed(TFLOAT a_fSpeed)
{
  m_fBikeSpeed = a_fSpeed;
  m_fTargetSpeed = a_fSpeed;
}

void AKidBikeSteer::SetVelocity(const TVector4& a_rVelocity)
{
  const TFLOAT fLength = a_rVelocity.Magnitude();
  // The matrix is not rebuilt here, and on a path the next update replaces this heading with the
  // spline's.
  m_vBikeForward = KidBikeSteerNormalised(a_rVelocity);
  m_fBikeSpeed = fLength;
  m_fTargetSpeed = fLength;
}

void AKidBikeSteer::GetTravelVelocity(TVector4& a_rOut)
{
  a_rOut = m_vBikeForward * m_fBikeSpeed;
}

TVector4& AKidBikeSteer::ComputeTravelVelocity(TVector4& a_rOut)
{
  a_rOut = m_vBikeForward * m_fBikeSpeed;
  return a_rOut;
}
