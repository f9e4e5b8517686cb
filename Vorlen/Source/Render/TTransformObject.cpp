/*
 * Turns a translation, a scale and a rotation into a matrix, either a local one on request or one
 * combined with the parent on the render interface's stack. The rotation forms share one union, so
 * m_eMode decides which member may be read, and storing a form also selects its mode. Matrix mode
 * stands apart: the stored matrix is used whole and m_vScale has no effect. Each Push needs one
 * Pop after it, and both refresh the current context's model-view matrix.
 */
#include "Render/TTransformObject.h"

#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"

namespace Vorlen {

TTransformObject::TTransformObject()
    : m_eMode(Mode::Quat), m_vTranslation(0.0f, 0.0f, 0.0f), m_vScale(1.0f, 1.0f, 1.0f), m_aEulerOrder{Axis_Z, Axis_Y, Axis_X},
      m_bChanged(TFALSE)
{
  // The union starts out holding an identity matrix; the initial mode reads a quaternion, so that
  // form is stored over it.
  m_oRotation.m_Quat = TQuaternion::IDENTITY;
}

void TTransformObject::SetQuat(const TQuaternion& a_rQuat)
{
  m_eMode = Mode::Quat;
  m_oRotation.m_Quat = a_rQuat;
  m_bChanged = TTRUE;
}

void TTransformObject::SetEuler(const TVector3& a_rAngles)
{
  m_eMode = Mode::Euler;
  m_oRotation.m_Euler = a_rAngles;
  m_bChanged = TTRUE;
}

void TTransformObject::SetMatrix(const TMatrix44& a_rMatrix)
{
  m_eMode = Mode::Matrix;
  m_oRotation.m_Matrix = a_rMatrix;
  // Kept in step so that the position survives a later switch to another mode.
  m_vTranslation = a_rMatrix.GetTranslation3();
  m_bChanged = TTRUE;
}

TTransformObject::Mode TTransformObject::SetMode(Mode a_eMode)
{
  // The old mode is returned so that a caller can put it back; with no other setter called in
  // between, the untouched bytes then give the same rotation again.
  Mode eOld = m_eMode;
  m_eMode = a_eMode;
  m_bChanged = TTRUE;
  return eOld;
}

void TTransformObject::SetEulerOrder(TUINT8 a_uiFirst, TUINT8 a_uiSecond, TUINT8 a_uiThird)
{
  m_aEulerOrder[0] = a_uiFirst;
  m_aEulerOrder[1] = a_uiSecond;
  m_aEulerOrder[2] = a_uiThird;
  m_bChanged = TTRUE;
}

void TTransformObject::SetTranslate(const TVector3& a_rTranslation)
{
  m_vTranslation = a_rTranslation;
  if (m_eMode == Mode::Matrix) m_oRotation.m_Matrix.SetTranslation(TVector4(a_rTranslation.x, a_rTranslation.y, a_rTranslation.z, 1.0f));
  m_bChanged = TTRUE;
}

const TVector3& TTransformObject::GetTranslation() const
{
  // Read from the matrix itself, because GetMatrix hands out a writable reference through which
  // the position can change without m_vTranslation following.
  if (m_eMode == Mode::Matrix) return m_oRotation.m_Matrix.GetTranslation3();
  return m_vTranslation;
}

void TTransformObject::SetScale(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  m_vScale.Set(a_fX, a_fY, a_fZ);
  m_bChanged = TTRUE;
}

void TTransformObject::SetScale(const TVector3& a_rScale)
{
  SetScale(a_rScale.x, a_rScale.y, a_rScale.z);
}

void TTransformObject::ApplyEulerRotations(TMatrix44& a_rOut) const
{
  const TVector3& rAngles = m_oRotation.m_Euler;
  // Each turn builds on the result of the one before, so the order matters: the default codes 2,
  // 1, 0 rotate about Z, then Y, then X. A code given twice rotates twice.
  for (TUINT8 uiAxis : m_aEulerOrder)
  {
    // Codes other than the three axes name no rotation.
    switch (uiAxis)
    {
      case Axis_X: a_rOut.RotateX(rAngles.x); break;
      case Axis_Y: a_rOut.RotateY(rAngles.y); break;
      case Axis_Z: a_rOut.RotateZ(rAngles.z); break;
      default: break;
    }
  }
}

void TTransformObject::GetLocalMatrixImp(TMatrix44& a_rOut) const
{
  switch (m_eMode)
  {
    case Mode::Quat:
      a_rOut.SetFromQuaternion(m_oRotation.m_Quat);
      a_rOut.SetTranslation(TVector4(m_vTranslation.x, m_vTranslation.y, m_vTranslation.z, 1.0f));
      // Called last but first to act on a point, so the translation is not scaled. Without
      // rotation, a scale of 2 and a translation of 5 take x = 1 to 1 * 2 + 5 = 7, not to 12.
      a_rOut.Scale(m_vScale.x, m_vScale.y, m_vScale.z);
      return;
    case Mode::Euler:
      // The caller's matrix may hold anything, and the rotations below multiply onto what is
      // there.
      a_rOut.Identity();
      a_rOut.SetTranslation(TVector4(m_vTranslation.x, m_vTranslation.y, m_vTranslation.z, 1.0f));
      ApplyEulerRotations(a_rOut);
      a_rOut.Scale(m_vScale.x, m_vScale.y, m_vScale.z);
      return;
    default:
      TASSERT(m_eMode == Mode::Matrix);
      a_rOut = m_oRotation.m_Matrix;
      return;
  }
}

void TTransformObject::Push() const
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (!pRenderer) return;

  TRenderInterface::t_TransformStack& rStack = pRenderer->GetTransforms();
  // A copy taken before the push, since afterwards the top is the new entry that is about to be
  // filled.
  const TMatrix44 oParent = rStack.Top();
  TMatrix44& rTop = rStack.Push();

  switch (m_eMode)
  {
    case Mode::Quat:
      rTop.PushQuaternion(m_oRotation.m_Quat, oParent, TVector4(m_vTranslation.x, m_vTranslation.y, m_vTranslation.z, 1.0f));
      rTop.Scale(m_vScale.x, m_vScale.y, m_vScale.z);
      break;
    case Mode::Euler:
    {
      rTop = oParent;
      TVector3 vPosition;
      // The new origin is the translation carried through the parent: under an unrotated, unscaled
      // parent at x = 10, a translation of 3 gives 13. The rotations and the scale then work on
      // the axes inherited from the parent.
      TMatrix44::TransformVector(vPosition, oParent, m_vTranslation);
      rTop.SetTranslation(TVector4(vPosition.x, vPosition.y, vPosition.z, oParent.m_f44));
      ApplyEulerRotations(rTop);
      rTop.Scale(m_vScale.x, m_vScale.y, m_vScale.z);
      break;
    }
    default:
      TASSERT(m_eMode == Mode::Matrix);
      rTop.Multiply(oParent, m_oRotation.m_Matrix);
      break;
  }

  // Without a current context the entry is still pushed, so the matching Pop stays balanced.
  if (TRenderContext* pContext = pRenderer->GetCurrentContext()) pContext->SetModelViewMatrix(rTop);
}

void TTransformObject::Pop() const
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  if (!pRenderer) return;

  TRenderInterface::t_TransformStack& rStack = pRenderer->GetTransforms();
  // Popped before the top is read, so the context gets the parent's matrix back.
  rStack.Pop();
  if (TRenderContext* pContext = pRenderer->GetCurrentContext()) pContext->SetModelViewMatrix(rStack.Top());
}

void TTransformObject::RotateX(TFLOAT a_fAngle)
{
  TASSERT(Mode::Euler == GetMode());
  m_oRotation.m_Matrix.RotateX(a_fAngle);
}

void TTransformObject::RotateY(TFLOAT a_fAngle)
{
  TASSERT(Mode::Euler == GetMode());
  m_oRotation.m_Matrix.RotateY(a_fAngle);
}

void TTransformObject::RotateZ(TFLOAT a_fAngle)
{
  TASSERT(Mode::Euler == GetMode());
  m_oRotation.m_Matrix.RotateZ(a_fAngle);
}

}  // namespace Vorlen
