// One placed copy of a model: its scene object and draw scale.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"

class AModelInstance
{
public:
  AModelInstance() : m_vScale(1.0f, 1.0f, 1.0f, 1.0f), m_pSceneObject(TNULL) {}
  explicit AModelInstance(Vorlen::TSceneObject* a_pSceneObject) : m_vScale(1.0f, 1.0f, 1.0f, 1.0f), m_pSceneObject(a_pSceneObject) {}

  Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
  const Vorlen::TVector4& GetScale() const { return m_vScale; }
  void SetScale(const Vorlen::TVector4& a_rScale) { m_vScale = a_rScale; }

  // The skeleton instance's current bone matrix, its translation scaled by
  // the draw scale.
  void GetBoneLocalMatrix(Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const
  {
    a_rOut = Vorlen::TMatrix44::IDENTITY;
    Vorlen::TSkeletonInstance* pSkeleton = m_pSceneObject ? m_pSceneObject->GetSkeletonInstance() : TNULL;
    if (!pSkeleton) return;
    pSkeleton->GetBoneTransformCurrent(a_iBone, a_rOut);
    a_rOut.GetTranslation().Multiply(m_vScale);
  }
  // The local matrix applied after the bone's.
  void GetBoneWorldMatrix(Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const
  {
    Vorlen::TMatrix44 oLocal = Vorlen::TMatrix44::IDENTITY;
    if (m_pSceneObject) m_pSceneObject->GetTransform().GetLocalMatrixImp(oLocal);
    Vorlen::TMatrix44 oBone;
    GetBoneLocalMatrix(a_iBone, oBone);
    a_rOut.Multiply(oLocal, oBone);
  }

private:
  Vorlen::TVector4 m_vScale;
  Vorlen::TSceneObject* m_pSceneObject;
};
