// The 2D affine transform of the GUI: an X axis, a Y axis and a translation.
// A point p maps to (a x + c y + tx, b x + d y + ty), with X axis (a, b) and
// Y axis (c, d).
#pragma once

#include "Core/Types.h"
#include "Math/TVector2.h"

namespace Vorlen {

class T2GUITransform
{
public:
  // Leaves the six floats unset.
  struct TUninitialised
  {
  };

  T2GUITransform() : m_vXAxis(1.0f, 0.0f), m_vYAxis(0.0f, 1.0f), m_vTranslation(0.0f, 0.0f) {}
  explicit T2GUITransform(TUninitialised) {}
  T2GUITransform(const T2GUITransform&) = default;
  T2GUITransform& operator=(const T2GUITransform&) = default;

  void SetIdentity();
  void SetZero();
  void Set(const TVector2& a_rXAxis, const TVector2& a_rYAxis, const TVector2& a_rTranslation);

  // Turns the axes by the angle in radians; the translation stays.
  void Rotate(TFLOAT a_fAngle);
  // The axes taken through the other transform's axes; its translation is ignored.
  void PreMultiply(const T2GUITransform& a_rOther);
  void Scale(TFLOAT a_fX, TFLOAT a_fY);
  // Keeps the translation.
  void SetScale(TFLOAT a_fX, TFLOAT a_fY);
  // Clears the translation.
  void SetFromScale(TFLOAT a_fX, TFLOAT a_fY);

  // out must not be in.
  void Transform(TVector2& a_rOut, const TVector2& a_rIn) const;
  // out = a after b: out maps p to a(b(p)); out must be neither argument.
  static void Multiply(T2GUITransform& a_rOut, const T2GUITransform& a_rA, const T2GUITransform& a_rB);
  void GetInverse(T2GUITransform& a_rOut) const;

  TFLOAT GetScaleX() const { return m_vXAxis.x; }
  TFLOAT GetScaleY() const { return m_vYAxis.y; }
  const TVector2& GetXAxis() const { return m_vXAxis; }
  const TVector2& GetYAxis() const { return m_vYAxis; }
  TVector2& GetTranslation() { return m_vTranslation; }
  const TVector2& GetTranslation() const { return m_vTranslation; }
  void SetTranslation(TFLOAT a_fX, TFLOAT a_fY) { m_vTranslation.Set(a_fX, a_fY); }
  void SetTranslation(const TVector2& a_rTranslation) { m_vTranslation = a_rTranslation; }

private:
  TVector2 m_vXAxis;
  TVector2 m_vYAxis;
  TVector2 m_vTranslation;
};

}  // namespace Vorlen
