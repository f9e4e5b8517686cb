// The game's view: a world transform, a field of view and a projection
// centre.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class ACamera : public Vorlen::TObject
{
  TDECLARE_CLASS(ACamera, Vorlen::TObject)

public:
  // Pi / 3.
  static const Vorlen::TFLOAT sm_fCurrentFOV;
  static const Vorlen::TVector4 sm_vInitialLookDirection;
  // The world's vertical axis grows downward: up is -Y.
  static const Vorlen::TVector4 sm_vWorldUp;

  ACamera();
  ~ACamera() override = default;

  // Rows: right, the negated up, forward, position.
  Vorlen::TMatrix44& GetMatrix() { return m_oMatrix; }
  const Vorlen::TMatrix44& GetMatrix() const { return m_oMatrix; }
  void GetMatrix(Vorlen::TMatrix44& a_rOut) const { a_rOut = m_oMatrix; }
  void SetMatrix(const Vorlen::TMatrix44& a_rMatrix) { m_oMatrix = a_rMatrix; }
  void GetRotation(Vorlen::TQuaternion& a_rOut) const;
  // The viewing direction (third row) without its vertical part,
  // normalised; +Z when the camera looks straight up or down.
  Vorlen::TVector4 GetFlatDirection() const;
  // The viewing direction (third row, w = 1).
  Vorlen::TVector4 GetOrientation() const
  {
    const Vorlen::TVector4& rForward = m_oMatrix.AsBasisVector4(2);
    return Vorlen::TVector4(rForward.x, rForward.y, rForward.z, 1.0f);
  }
  Vorlen::TFLOAT GetFOV() const { return m_fFOV; }
  void SetFOV(Vorlen::TFLOAT a_fFOV) { m_fFOV = a_fFOV; }
  Vorlen::TFLOAT GetProjectionCentreX() const { return m_fProjectionCentreX; }
  Vorlen::TFLOAT GetProjectionCentreY() const { return m_fProjectionCentreY; }
  void SetProjectionCentre(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY)
  {
    m_fProjectionCentreX = a_fX;
    m_fProjectionCentreY = a_fY;
  }

private:
  Vorlen::TMatrix44 m_oMatrix;
  Vorlen::TFLOAT m_fFOV;
  Vorlen::TFLOAT m_fProjectionCentreX;
  Vorlen::TFLOAT m_fProjectionCentreY;
};
