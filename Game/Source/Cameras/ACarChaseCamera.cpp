/*
 * Update eases the current shot's offsets as the car turns, adds them to the car's position, and
 * moves eye and look point towards the result. SetCar and SetCameraIndex supply the state it
 * reads, so they belong before it in a frame. Whether the eye moves or holds is remembered from
 * one call to the next.
 */
#include "Cameras/ACarChaseCamera.h"

#include "Cameras/ACamera.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ACarChaseCamera, ACameraHelper, 0, 1)

ACarChaseCamera::ACarChaseCamera()
    : m_vCarFront(0.0f, 0.0f, 1.0f, 1.0f),
      m_vCarBack(0.0f, 0.0f, -1.0f, 1.0f),
      m_vCarPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_iCameraIndex(-1),
      m_afHoldDistanceSq{},
      m_fOffsetRate(25.0f),
      m_fFollowRate(2.2f),
      m_bHolding(TTRUE),
      m_vEyeOffset(0.0f, 0.0f, 0.0f, 1.0f),
      m_vLookOffset(1.0f, 0.0f, 0.0f, 1.0f),
      m_vLook(0.0f, 0.0f, 0.0f, 1.0f),
      m_vEye(0.0f, 0.0f, 0.0f, 1.0f),
      m_iLastCameraIndex(-2)
{
  for (TINT32 i = 0; i < kNumCameras; i++)
  {
    m_avEyeOffsets[i] = TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_avLookOffsets[i] = TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  }
}

// The distance is stored squared because Update compares it with a squared distance. An index out
// of range is ignored.
void ACarChaseCamera::SetShot(TINT32 a_iIndex, const TVector4& a_rEyeOffset, const TVector4& a_rLookOffset, TFLOAT a_fHoldDistance)
{
  if (a_iIndex < 0 || a_iIndex >= kNumCameras) return;
  m_avEyeOffsets[a_iIndex] = a_rEyeOffset;
  m_avLookOffsets[a_iIndex] = a_rLookOffset;
  m_afHoldDistanceSq[a_iIndex] = a_fHoldDistance * a_fHoldDistance;
}

TVector4 ACarChaseCamera::ToCarFrame(const TVector4& a_rLocal) const
{
  // Dropping y keeps the shot level when the car pitches; local y is added along the world axis
  // instead. For a car at (10, 0, 0) facing +z, local (0, -2, -5) gives (10, -2, -5): behind and
  // above.
  TVector4 vForward = m_vCarFront - m_vCarBack;
  vForward.y = 0.0f;
  vForward.Normalise();
  TVector4 vRight;
  vRight.CrossProduct(vForward, TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  vRight.Normalise();
  TVector4 vOut = m_vCarPosition + vRight * a_rLocal.x + vForward * a_rLocal.z;
  vOut.y += a_rLocal.y;
  return vOut;
}

TVector4 ACarChaseCamera::StepTowards(const TVector4& a_rCurrent, const TVector4& a_rTarget, TFLOAT a_fT)
{
  TVector4 vOut = a_rCurrent;
  TFLOAT* pfOut = &vOut.x;
  const TFLOAT* pfTarget = &a_rTarget.x;
  const TFLOAT* pfCurrent = &a_rCurrent.x;
  for (TINT32 i = 0; i < 3; i++)
  {
    const TFLOAT v = pfCurrent[i] + (pfTarget[i] - pfCurrent[i]) * a_fT;
    // A share above 1, as after a long frame, would overshoot: from 0 to 10 with 1.5 gives 15,
    // which is cut to 10.
    const TBOOL bPassed = (pfTarget[i] > pfCurrent[i] && v > pfTarget[i]) || (pfTarget[i] < pfCurrent[i] && v < pfTarget[i]);
    pfOut[i] = bPassed ? pfTarget[i] : v;
  }
  return vOut;
}

TBOOL ACarChaseCamera::Update(TFLOAT a_fDeltaTime)
{
  const TINT32 i = m_iCameraIndex;
  // The tables hold nine cameras; any other index films nothing.
  if (i < 0 || i >= kNumCameras || !m_pCamera) return TTRUE;
  // Taking the car's position off leaves a pure offset, so the easing lags behind the car's
  // turning but not its travel.
  const TVector4 vEyeGoal = ToCarFrame(m_avEyeOffsets[i]) - m_vCarPosition;
  const TVector4 vLookGoal = ToCarFrame(m_avLookOffsets[i]) - m_vCarPosition;
  m_vEyeOffset = StepTowards(m_vEyeOffset, vEyeGoal, a_fDeltaTime * m_fOffsetRate);
  m_vLookOffset = StepTowards(m_vLookOffset, vLookGoal, a_fDeltaTime * m_fOffsetRate);
  const TVector4 vEyeTarget = m_vCarPosition + m_vEyeOffset;
  const TVector4 vLookTarget = m_vCarPosition + m_vLookOffset;
  // A new shot cuts straight to its place instead of gliding there. The initial -2 matches no
  // valid index, so the first shot cuts too.
  if (i != m_iLastCameraIndex)
  {
    m_vLook = vLookTarget;
    m_vEye = vEyeTarget;
    m_iLastCameraIndex = i;
  }
  const TFLOAT fDistanceSq = TVector4::DistanceSq(m_vCarPosition, m_vEye);
  const TFLOAT fHold = m_afHoldDistanceSq[i];
  // The extra 3, in squared units, stops flicker at the limit: with a hold distance of 10 the eye
  // stops below 100 and moves again from 103.
  m_bHolding = m_bHolding ? fHold + 3.0f > fDistanceSq : fHold > fDistanceSq;
  if (!m_bHolding) m_vEye = StepTowards(m_vEye, vEyeTarget, a_fDeltaTime * m_fFollowRate);
  m_vLook = StepTowards(m_vLook, m_bHolding ? m_vCarPosition : vLookTarget, a_fDeltaTime * m_fFollowRate);
  m_pCamera->LookAt(m_vEye, m_vLook);
  return TTRUE;
}
