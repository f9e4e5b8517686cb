// The placement of something in the world: a translation, a per-axis scale
// and a rotation kept as a quaternion, as Euler angles applied in a chosen
// axis order, or as a whole local matrix. It builds its local matrix on
// request and can push itself onto the render interface's transform stack.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"

namespace Vorlen {

class TTransformObject
{
public:
  enum class Mode : TUINT32
  {
    Quat = 0,
    Euler = 1,
    Matrix = 2,
  };

  // Axis codes of the Euler order.
  enum Axis : TUINT8
  {
    Axis_X = 0,
    Axis_Y = 1,
    Axis_Z = 2,
  };

  TTransformObject();
  TTransformObject(const TTransformObject&) = default;
  TTransformObject& operator=(const TTransformObject&) = default;

  void SetQuat(const TQuaternion& a_rQuat);
  void SetEuler(const TVector3& a_rAngles);
  // The translation follows the matrix's translation row.
  void SetMatrix(const TMatrix44& a_rMatrix);
  // The stored rotation is not converted: it is read in the new form.
  Mode SetMode(Mode a_eMode);
  Mode GetMode() const { return m_eMode; }
  void SetEulerOrder(TUINT8 a_uiFirst, TUINT8 a_uiSecond, TUINT8 a_uiThird);
  const TUINT8* GetEulerOrder() const { return m_aEulerOrder; }

  // In matrix mode the matrix's translation row moves too.
  void SetTranslate(const TVector3& a_rTranslation);
  const TVector3& GetTranslation() const;
  void SetScale(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ);
  void SetScale(const TVector3& a_rScale);
  const TVector3& GetScale() const { return m_vScale; }

  // The rotation storage read as each of its forms.
  TMatrix44& GetMatrix() { return m_oRotation.m_Matrix; }
  const TMatrix44& GetMatrix() const { return m_oRotation.m_Matrix; }
  const TQuaternion& GetQuat() const { return m_oRotation.m_Quat; }
  const TVector3& GetEuler() const { return m_oRotation.m_Euler; }

  // Scale, then rotation, then translation; in matrix mode the stored matrix.
  void GetLocalMatrixImp(TMatrix44& a_rOut) const;

  // Pushes the local matrix times the stack's top onto the render
  // interface's transform stack and makes it the current context's
  // model-view matrix; Pop undoes it.
  void Push() const;
  void Pop() const;

  // Set by every change of the placement.
  TBOOL HasChanged() const { return m_bChanged; }
  void ResetChangedState() { m_bChanged = TFALSE; }

private:
  // Rotate the stored matrix about an axis; the object is in Euler mode.
  void RotateX(TFLOAT a_fAngle);
  void RotateY(TFLOAT a_fAngle);
  void RotateZ(TFLOAT a_fAngle);

  // Rotates a_rOut about each axis of the Euler order by the stored angles.
  void ApplyEulerRotations(TMatrix44& a_rOut) const;

  // The 64 bytes of the rotation, in the form of the current mode.
  union Rotation {
    Rotation() : m_Matrix(TMatrix44::IDENTITY) {}

    TMatrix44 m_Matrix;
    TQuaternion m_Quat;
    TVector3 m_Euler;
  };

  Rotation m_oRotation;
  Mode m_eMode;
  TVector3 m_vTranslation;
  TVector3 m_vScale;
  TUINT8 m_aEulerOrder[3];
  TBOOL m_bChanged;
};

}  // namespace Vorlen
