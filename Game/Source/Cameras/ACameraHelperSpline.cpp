/*
 * Flies a camera along one curve, with progress running from 0 to 1 at a speed divided by the
 * curve's length. Start must come first, since it supplies the camera that SetDestination and
 * Update use untested. Each Update then advances the progress, places the camera and turns it.
 */
#include "Cameras/ACameraHelperSpline.h"

#include "Cameras/ACamera.h"
#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS(ACameraHelperSpline, TObject, 0, 1)

ACameraHelperSpline::ACameraHelperSpline()
    : m_vStartDirection(0.0f, 0.0f, 0.0f, 1.0f), m_vEndDirection(0.0f, 0.0f, 0.0f, 1.0f), m_pCamera(TNULL), m_fProgress(-1.0f), m_fSpeed(-1.0f)
{
}

void ACameraHelperSpline::Start(ACamera* a_pCamera, const TVector4& a_rDestination, const TVector4& a_rEndDirection, TFLOAT a_fTangentScale,
                                TFLOAT a_fSpeed)
{
  const TVector4 vForward = a_pCamera->GetOrientation();
  m_oSegment.Set(a_pCamera->GetPosition(), vForward * a_fTangentScale, a_rDestination, a_rEndDirection * a_fTangentScale);
  m_fSpeed = a_fSpeed;
  m_vStartDirection = vForward;
  m_pCamera = a_pCamera;
  m_fProgress = 0.0f;
  m_vEndDirection = a_rEndDirection;
}

void ACameraHelperSpline::SetDestination(const TVector4& a_rDestination, const TVector4& a_rEndTangent, const TVector4& a_rEndDirection,
                                         TFLOAT a_fRestartDistance)
{
  m_vEndDirection = a_rEndDirection;
  if (TVector4::Distance(a_rDestination, m_oSegment.GetEnd()) <= a_fRestartDistance)
  {
    // Progress and start direction are kept, so a slowly moving destination bends the curve
    // without restarting the ease.
    m_oSegment.SetEnd(a_rDestination, a_rEndTangent);
    return;
  }
  const TVector4 vForward = m_pCamera->GetOrientation();
  m_oSegment.Set(m_pCamera->GetPosition(), vForward, a_rDestination, a_rEndTangent);
  m_vStartDirection = vForward;
  m_fProgress = 0.0f;
}

TBOOL ACameraHelperSpline::Update(TFLOAT a_fDeltaTime)
{
  // A segment of no length is travelled at once.
  if (m_oSegment.GetLength() > 0.0f)
    m_fProgress += m_fSpeed * m_oSegment.GetOneOverLength() * a_fDeltaTime;
  else
    m_fProgress = 1.0f;
  // At speed 5 on a length of 10, a 0.1 s frame adds 0.05. Clipping makes the last frame land
  // exactly on the end.
  TMath::Clip(m_fProgress, 0.0f, 1.0f);

  TVector4 vPosition;
  m_oSegment.Evaluate(vPosition, TMath::EaseInOut(m_fProgress));
  m_pCamera->SetPosition(vPosition);

  TVector4 vDirection;
  vDirection.Lerp3(m_vStartDirection, m_vEndDirection, m_fProgress);
  vDirection.Normalise();
  // Opposite start and end directions cancel out halfway; the turn is then skipped and the camera
  // keeps its last view.
  if (vDirection.MagnitudeSq() > 0.01f) m_pCamera->LookAtDirection(vDirection);
  return m_fProgress < 1.0f;
}
