/*
 * Builds, combines and inverts the GUI's 2D transforms. Rotate, Scale and PreMultiply rework the
 * two axes and leave the translation alone, while Multiply and GetInverse carry the translation
 * through as well. Results are written field by field, so an output object must not also be an
 * input.
 */
#include "GUI/T2GUITransform.h"

#include <cmath>

namespace Vorlen {

void T2GUITransform::SetIdentity()
{
  m_vXAxis.Set(1.0f, 0.0f);
  m_vYAxis.Set(0.0f, 1.0f);
  m_vTranslation.Set(0.0f, 0.0f);
}

void T2GUITransform::SetZero()
{
  m_vXAxis.Set(0.0f, 0.0f);
  m_vYAxis.Set(0.0f, 0.0f);
  m_vTranslation.Set(0.0f, 0.0f);
}

void T2GUITransform::Set(const TVector2& a_rXAxis, const TVector2& a_rYAxis, const TVector2& a_rTranslation)
{
  m_vXAxis = a_rXAxis;
  m_vYAxis = a_rYAxis;
  m_vTranslation = a_rTranslation;
}

void T2GUITransform::Rotate(TFLOAT a_fAngle)
{
  const TFLOAT fSin = std::sin(a_fAngle);
  const TFLOAT fCos = std::cos(a_fAngle);
  // Both new axes need both old ones, so these are copied first. A quarter turn of the identity
  // gives X (0, 1) and Y (-1, 0).
  const TVector2 vX = m_vXAxis;
  const TVector2 vY = m_vYAxis;
  m_vXAxis.Set(fCos * vX.x + fSin * vY.x, fCos * vX.y + fSin * vY.y);
  m_vYAxis.Set(fCos * vY.x - fSin * vX.x, fCos * vY.y - fSin * vX.y);
}

void T2GUITransform::PreMultiply(const T2GUITransform& a_rOther)
{
  const TVector2 vX = m_vXAxis;
  const TVector2 vY = m_vYAxis;
  const TVector2& rA = a_rOther.m_vXAxis;
  const TVector2& rB = a_rOther.m_vYAxis;
  // X' = other.a X + other.b Y, Y' = other.c X + other.d Y.
  m_vXAxis.Set(rA.x * vX.x + rA.y * vY.x, rA.x * vX.y + rA.y * vY.y);
  m_vYAxis.Set(rB.x * vX.x + rB.y * vY.x, rB.x * vX.y + rB.y * vY.y);
}

void T2GUITransform::Scale(TFLOAT a_fX, TFLOAT a_fY)
{
  T2GUITransform oScale;
  oScale.SetFromScale(a_fX, a_fY);
  // Each axis is multiplied by its own factor, so a rotation survives: X axis (0, 2) scaled by 3
  // becomes (0, 6). SetScale instead overwrites the axes and loses it.
  PreMultiply(oScale);
}

void T2GUITransform::SetScale(TFLOAT a_fX, TFLOAT a_fY)
{
  m_vXAxis.Set(a_fX, 0.0f);
  m_vYAxis.Set(0.0f, a_fY);
}

void T2GUITransform::SetFromScale(TFLOAT a_fX, TFLOAT a_fY)
{
  SetIdentity();
  SetScale(a_fX, a_fY);
}

void T2GUITransform::Transform(TVector2& a_rOut, const TVector2& a_rIn) const
{
  a_rOut.x = m_vXAxis.x * a_rIn.x + m_vYAxis.x * a_rIn.y + m_vTranslation.x;
  a_rOut.y = m_vXAxis.y * a_rIn.x + m_vYAxis.y * a_rIn.y + m_vTranslation.y;
}

void T2GUITransform::Multiply(T2GUITransform& a_rOut, const T2GUITransform& a_rA, const T2GUITransform& a_rB)
{
  const TVector2& rAX = a_rA.m_vXAxis;
  const TVector2& rAY = a_rA.m_vYAxis;
  a_rOut.m_vXAxis.Set(rAX.x * a_rB.m_vXAxis.x + rAY.x * a_rB.m_vXAxis.y, rAX.y * a_rB.m_vXAxis.x + rAY.y * a_rB.m_vXAxis.y);
  a_rOut.m_vYAxis.Set(rAX.x * a_rB.m_vYAxis.x + rAY.x * a_rB.m_vYAxis.y, rAX.y * a_rB.m_vYAxis.x + rAY.y * a_rB.m_vYAxis.y);
  // The inner translation passes through the outer axes before the outer one is added: with a
  // scaling by 2 and moving by 10, and b moving by 3, x moves by 16.
  a_rOut.m_vTranslation.Set(rAX.x * a_rB.m_vTranslation.x + rAY.x * a_rB.m_vTranslation.y + a_rA.m_vTranslation.x,
                            rAX.y * a_rB.m_vTranslation.x + rAY.y * a_rB.m_vTranslation.y + a_rA.m_vTranslation.y);
}

void T2GUITransform::GetInverse(T2GUITransform& a_rOut) const
{
  // The axes must not be zero or parallel, as fDet is then 0 and no inverse exists.
  const TFLOAT fDet = m_vXAxis.x * m_vYAxis.y - m_vXAxis.y * m_vYAxis.x;
  const TFLOAT fR = 1.0f / fDet;
  a_rOut.m_vXAxis.Set(m_vYAxis.y * fR, -m_vXAxis.y * fR);
  a_rOut.m_vYAxis.Set(-m_vYAxis.x * fR, m_vXAxis.x * fR);
  // Uses the inverse axes just written, so it must come last. Scale 2 with translation 10 gives
  // scale 0.5 and translation -5.
  a_rOut.m_vTranslation.Set(-(a_rOut.m_vXAxis.x * m_vTranslation.x + a_rOut.m_vYAxis.x * m_vTranslation.y),
                            -(a_rOut.m_vXAxis.y * m_vTranslation.x + a_rOut.m_vYAxis.y * m_vTranslation.y));
}

}  // namespace Vorlen
