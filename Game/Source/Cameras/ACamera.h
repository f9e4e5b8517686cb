// The game's view: a world transform, a field of view and a projection
// centre. Helpers place it; the renderer copies it into the render camera.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class ACamera : public Vorlen::TObject
{
  TDECLARE_CLASS(ACamera, Vorlen::TObject)

public:
  // Pi / 3: the default field of view of cameras and helpers.
  static const Vorlen::TFLOAT sm_fCurrentFOV;
  static const Vorlen::TVector4 sm_vInitialLookDirection;
  // The world's vertical axis grows downward: up is -Y.
  static const Vorlen::TVector4 sm_vWorldUp;

  ACamera();
  ACamera(const ACamera&) = default;
  ACamera& operator=(const ACamera&) = default;
  ~ACamera() override = default;

  // Rows: right, the negated up, forward, position.
  Vorlen::TMatrix44& GetMatrix() { return m_oMatrix; }
  const Vorlen::TMatrix44& GetMatrix() const { return m_oMatrix; }
  void GetMatrix(Vorlen::TMatrix44& a_rOut) const { a_rOut = m_oMatrix; }
  void SetMatrix(const Vorlen::TMatrix44& a_rMatrix) { m_oMatrix = a_rMatrix; }

  Vorlen::TVector4 GetPosition() const { return m_oMatrix.GetTranslation(); }
  void SetPosition(const Vorlen::TVector4& a_rPosition) { m_oMatrix.SetTranslation(a_rPosition); }
  // The viewing direction (third row, w = 1).
  Vorlen::TVector4 GetOrientation() const
  {
    const Vorlen::TVector4& rForward = m_oMatrix.AsBasisVector4(2);
    return Vorlen::TVector4(rForward.x, rForward.y, rForward.z, 1.0f);
  }
  // The forward direction through the matrix's rotation (w = 0).
  void GetDirection(Vorlen::TVector4& a_rOut) const;
  // The viewing direction in the horizontal plane, normalised; (0, 0, 1)
  // when the camera looks straight along the vertical.
  void GetFlatDirection(Vorlen::TVector4& a_rOut) const;
  Vorlen::TVector4 GetUp() const
  {
    const Vorlen::TVector4& rDown = m_oMatrix.AsBasisVector4(1);
    return Vorlen::TVector4(-rDown.x, -rDown.y, -rDown.z, 1.0f);
  }
  void GetRotation(Vorlen::TQuaternion& a_rOut) const;

  // The direction must be normalised; the position is kept.
  void LookAtDirection(const Vorlen::TVector4& a_rDirection);
  void LookAtPoint(const Vorlen::TVector4& a_rPoint);
  // Looks from the position at the target and moves to the position.
  void LookAt(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rTarget);

  // (-sin angle, 0, cos angle, 1).
  static void CreateCameraDirection_RotateY(Vorlen::TVector4& a_rOut, Vorlen::TFLOAT a_fAngle);

  // Within the circular cone of the field of view about the forward axis,
  // no deeper than the distance along that axis.
  Vorlen::TBOOL IsPointInView(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fMaxDistance) const;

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
  void SetLookRows(const Vorlen::TVector4& a_rDirection) { m_oMatrix.LookAtDirection(a_rDirection, sm_vWorldUp); }

  Vorlen::TMatrix44 m_oMatrix;
  Vorlen::TFLOAT m_fFOV;
  Vorlen::TFLOAT m_fProjectionCentreX;
  Vorlen::TFLOAT m_fProjectionCentreY;
};
