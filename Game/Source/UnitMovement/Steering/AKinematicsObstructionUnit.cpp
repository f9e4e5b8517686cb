/*
 * Answers the kinematics' questions about a unit by passing them to its current steer, reached
 * through the proxy on each call. Once unit or steer is gone, vectors read as zero and speed and
 * radius as 0. Only the position has a second source, the pelvis bone, which SetFlags looks up and
 * GetPosition uses while the flag is on.
 */
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"

#include "Assets/AModelInstance.h"
#include "Math/TMatrix44.h"
#include "Render/TSkeletonInstance.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AVisibleUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsObstructionUnit, AKinematicsObstruction, 0, 1)

const TVector2 AKinematicsObstructionUnit::ms_vHalfExtents(1.0f, 0.75f);

namespace {

AModelInstance* ModelInstanceOf(AUnit* a_pUnit)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AVisibleUnit))) return TNULL;
  return static_cast<AVisibleUnit*>(a_pUnit)->GetModelInstance();
}

}  // namespace

AUnit* AKinematicsObstructionUnit::GetUnit() const
{
  return m_oUnit.Get() ? m_oUnit->GetUnit() : TNULL;
}

ASteer* AKinematicsObstructionUnit::GetSteer() const
{
  AUnit* pUnit = GetUnit();
  return pUnit ? pUnit->GetSteer() : TNULL;
}

const TVector4& AKinematicsObstructionUnit::GetPosition()
{
  if ((m_uiFlags & FLAG_FOLLOW_PELVIS) && m_iBoneIndex >= 0)
  {
    if (AModelInstance* pInstance = ModelInstanceOf(GetUnit()))
    {
      // Static because a reference is returned. All unit obstructions share this storage and the
      // next bone lookup overwrites it, so copy the position before asking another one.
      static TMatrix44 s_oBone;
      static TVector4 s_vBonePosition;
      pInstance->GetBoneWorldMatrix(m_iBoneIndex, s_oBone);
      s_vBonePosition = s_oBone.GetTranslation();
      return s_vBonePosition;
    }
  }
  ASteer* pSteer = GetSteer();
  return pSteer ? pSteer->GetPositionRef() : TVector4::VEC_ZERO;
}

TVector4& AKinematicsObstructionUnit::GetForward(TVector4& a_rOut)
{
  ASteer* pSteer = GetSteer();
  a_rOut = pSteer ? pSteer->GetFacingRef() : TVector4::VEC_ZERO;
  return a_rOut;
}

TVector4& AKinematicsObstructionUnit::GetVelocity(TVector4& a_rOut)
{
  if (ASteer* pSteer = GetSteer()) return pSteer->GetVelocity(a_rOut);
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

TFLOAT AKinematicsObstructionUnit::GetSpeed()
{
  ASteer* pSteer = GetSteer();
  return pSteer ? pSteer->GetSpeed() : 0.0f;
}

TFLOAT AKinematicsObstructionUnit::GetRadius()
{
  ASteer* pSteer = GetSteer();
  return pSteer ? pSteer->GetRadius() : 0.0f;
}

TVector4& AKinematicsObstructionUnit::GetPredictedPosition(TFLOAT a_fTime, TVector4& a_rOut)
{
  if (ASteer* pSteer = GetSteer()) return pSteer->PredictPosition(a_fTime, a_rOut);
  a_rOut = TVector4::VEC_ZERO;
  return a_rOut;
}

void AKinematicsObstructionUnit::SetFlags(TUINT8 a_uiMask, TBOOL a_bOn)
{
  // Only the bits in the mask change: flags 5 with mask 4 switched off leave 1.
  if (a_bOn)
    m_uiFlags |= a_uiMask;
  else
    m_uiFlags &= TUINT8(~a_uiMask);

  // Looked up again on each call, whichever flag changes. If the model or skeleton is not there
  // yet, the index stays -1 and GetPosition uses the steer until SetFlags is called again.
  m_iBoneIndex = -1;
  if (m_uiFlags & FLAG_FOLLOW_PELVIS)
  {
    AModelInstance* pInstance = ModelInstanceOf(GetUnit());
    TSkeletonInstance* pSkeleton = pInstance ? pInstance->GetSkeletonInstance() : TNULL;
    if (pSkeleton) m_iBoneIndex = pSkeleton->GetBoneID("C_Pelvis");
  }
}
