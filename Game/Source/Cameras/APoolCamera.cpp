/*
 * Glides an eye and a look point towards the selected setup, reading it through its pointers every
 * frame so that a moving setup is followed. Update splits the eye's way in two:
 * KeepHeightAndRadius corrects height and radius on the present bearing, then SwingTowards turns
 * that bearing. Both can set m_bMoving but not clear it, so Update clears it first.
 */
#include "Cameras/APoolCamera.h"

#include "Cameras/ACamera.h"
#include "Math/TMath.h"
#include "Math/TVector3.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APoolCamera, ACameraHelper, 0, 1)

const TFLOAT APoolCamera::ms_fSwingRate = 3.1415927f;

APoolCamera::APoolCamera()
    : m_apSetupEyes{},
      m_apSetupLooks{},
      m_vEye(0.0f, 0.0f, 0.0f, 1.0f),
      m_vLook(1.0f, 0.0f, 0.0f, 1.0f),
      m_fEyeSpeed(2.5f),
      m_fLookSpeed(2.5f),
      m_aiSetupValues{},
      m_iCurrentSetup(-1),
      m_iSetupCount(0),
      m_bMoving(TTRUE)
{
}

// The pointers are stored and read on later frames, so the vectors must live until ClearSetups or
// the end of the helper's use.
void APoolCamera::AddSetup(const TVector4* a_pEye, const TVector4* a_pLook, TINT32 a_iValue)
{
  if (m_iSetupCount >= kMaxSetups || !a_pEye || !a_pLook) return;
  m_apSetupEyes[m_iSetupCount] = a_pEye;
  m_apSetupLooks[m_iSetupCount] = a_pLook;
  m_aiSetupValues[m_iSetupCount] = a_iValue;
  m_iSetupCount++;
  // Selecting does not move the eye: without a CutToSetup the camera glides from where it was.
  if (m_iCurrentSetup < 0) m_iCurrentSetup = 0;
}

void APoolCamera::ClearSetups()
{
  m_iCurrentSetup = -1;
  m_iSetupCount = 0;
}

void APoolCamera::CutToSetup(TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= m_iSetupCount) return;
  m_iCurrentSetup = a_iIndex;
  m_vEye = *m_apSetupEyes[a_iIndex];
  m_vLook = *m_apSetupLooks[a_iIndex];
}

void APoolCamera::MoveToSetup(TINT32 a_iIndex)
{
  if (a_iIndex >= 0 && a_iIndex < m_iSetupCount) m_iCurrentSetup = a_iIndex;
}

void APoolCamera::GetDirection(TVector4& a_rOut) const
{
  if (m_pCamera) m_pCamera->GetDirection(a_rOut);
}

void APoolCamera::KeepHeightAndRadius(const TVector4& a_rEye, const TVector4& a_rLook, TFLOAT a_fStep)
{
  const TFLOAT fRadius = TVector4::DistanceXZ(a_rLook, a_rEye);
  TVector4 vBearing = m_vEye - a_rLook;
  vBearing.y = 0.0f;
  vBearing.Normalise();
  // Lies on the eye's present bearing: a setup 3 units out on the far side still gives a goal 3
  // units out on this side, and the way there never crosses the look point.
  const TVector4 vGoal(a_rLook.x + vBearing.x * fRadius, a_rEye.y, a_rLook.z + vBearing.z * fRadius, a_rLook.w);
  TVector4 vWay = vGoal - m_vEye;
  const TFLOAT fDistance = vWay.NormaliseMag();
  if (fDistance <= 0.001f)
  {
    m_vEye = vGoal;
    return;
  }
  if (fDistance >= a_fStep)
    m_vEye += vWay * a_fStep;
  else
    m_vEye = vGoal;
  m_bMoving = TTRUE;
}

void APoolCamera::SwingTowards(const TVector4& a_rSide, const TVector4& a_rLook, TFLOAT a_fDeltaTime)
{
  TVector4 vOffset = m_vEye - a_rLook;
  const TFLOAT fRadius = vOffset.NormaliseMag();
  const TVector3 vSide(a_rSide.x, 0.0f, a_rSide.z), vFlat(vOffset.x, 0.0f, vOffset.z);
  // With the eye or the setup straight above or below the look point, there is no bearing to turn.
  if (vSide.Magnitude() == 0.0f || vFlat.Magnitude() == 0.0f) return;
  const TFLOAT fAngle = vFlat.GetAngleBetweenVector(vSide);
  if (fAngle <= 0.001f) return;
  // Half a turn per second, 6 degrees at 1/30 second, and never past the setup's side; the sign
  // below picks the shorter way round.
  const TFLOAT fTurn = TMath::Min(fAngle, ms_fSwingRate * a_fDeltaTime);
  vOffset.AsVector3().RotateY(vOffset.z * a_rSide.x - a_rSide.z * vOffset.x < 0.0f ? -fTurn : fTurn);
  m_vEye = a_rLook + vOffset * fRadius;
  m_vEye.w = a_rLook.w;
  m_bMoving = TTRUE;
}

TBOOL APoolCamera::Update(TFLOAT a_fDeltaTime)
{
  if (m_iCurrentSetup < 0 || !m_pCamera) return TTRUE;
  const TVector4& rEye = *m_apSetupEyes[m_iCurrentSetup];
  const TVector4& rLook = *m_apSetupLooks[m_iCurrentSetup];
  m_bMoving = TFALSE;
  TVector4 vSide = rEye - rLook;
  vSide.Normalise();
  KeepHeightAndRadius(rEye, rLook, a_fDeltaTime * m_fEyeSpeed);

  const TFLOAT fLookStep = a_fDeltaTime * m_fLookSpeed;
  if (m_vLook.x != rLook.x || m_vLook.y != rLook.y || m_vLook.z != rLook.z)
  {
    TVector4 vWay = rLook - m_vLook;
    const TFLOAT fDistance = vWay.NormaliseMag();
    if (fDistance > fLookStep)
      m_vLook += vWay * fLookStep;
    else
      m_vLook = rLook;
    // A target that only jitters by rounding counts as reached.
    if (fDistance > 0.001f) m_bMoving = TTRUE;
  }
  SwingTowards(vSide, rLook, a_fDeltaTime);
  m_pCamera->LookAt(m_vEye, m_vLook);
  return TTRUE;
}
