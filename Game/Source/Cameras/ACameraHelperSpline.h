// Moves a camera from where it stands to a destination along one Hermite
// segment, easing in and out and turning the view from a start direction to
// an end direction.
#pragma once

#include "Cameras/ACameraSplineSegment.h"
#include "Vorlen/TObject.h"

class ACamera;

class ACameraHelperSpline : public Vorlen::TObject
{
  TDECLARE_CLASS(ACameraHelperSpline, Vorlen::TObject)

public:
  ACameraHelperSpline();
  ~ACameraHelperSpline() override = default;

  // The curve starts at the camera, along its forward row times the scale.
  void Start(ACamera* a_pCamera, const Vorlen::TVector4& a_rDestination, const Vorlen::TVector4& a_rEndDirection, Vorlen::TFLOAT a_fTangentScale,
             Vorlen::TFLOAT a_fSpeed);
  // Within the restart distance of the old destination only the end moves;
  // farther, the curve starts afresh from the camera.
  void SetDestination(const Vorlen::TVector4& a_rDestination, const Vorlen::TVector4& a_rEndTangent, const Vorlen::TVector4& a_rEndDirection,
                      Vorlen::TFLOAT a_fRestartDistance);
  // Advances and places the camera; true while the end is not reached.
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime);

  const ACameraSplineSegment& GetSegment() const { return m_oSegment; }
  Vorlen::TFLOAT GetProgress() const { return m_fProgress; }

private:
  ACameraSplineSegment m_oSegment;
  Vorlen::TVector4 m_vStartDirection;
  Vorlen::TVector4 m_vEndDirection;
  ACamera* m_pCamera;
  Vorlen::TFLOAT m_fProgress;
  Vorlen::TFLOAT m_fSpeed;
};
