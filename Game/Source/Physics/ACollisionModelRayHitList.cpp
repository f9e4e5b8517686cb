/*
 * Turns recorded hits back into geometry and keeps the array that holds them. A hit stores
 * pointers and indices but no corners, so each request for a normal or triangle looks the face up
 * again through the collision data's model set and then applies the local matrix of the hit's
 * transform as it is at that moment. The collision data, its set and the transform must therefore
 * still exist when a hit is read. The list keeps its hits packed at the front of the array.
 */
#include "Physics/ACollisionModelRayHitList.h"

#include <cstring>

#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/TModelCollision.h"
#include "Render/TTransformObject.h"

using namespace Vorlen;

namespace {

// The face's three corners in model space; false when the hit's face
// cannot be found.
TBOOL GetCorners(const ACollisionModelRayHit& a_rHit, TVector4 (&a_rCorners)[3])
{
  // Set before any lookup, so each early return leaves corners that GetTriangle can hand out.
  for (TVector4& rCorner : a_rCorners) rCorner.Set(0.0f, 0.0f, 0.0f, 1.0f);
  const ACollisionModelSet* pSet = a_rHit.m_pData ? a_rHit.m_pData->GetSet() : TNULL;
  const TModelCollisionData* pMesh = pSet ? pSet->GetModel(a_rHit.m_iMeshIndex) : TNULL;
  // A negative index must stop here: the cast to unsigned below would turn it into a huge face
  // number.
  if (!pMesh || a_rHit.m_iFaceIndex < 0) return TFALSE;
  const TVector3* apCorners[3];
  pMesh->GetTriangle(TUINT32(a_rHit.m_iFaceIndex), apCorners[0], apCorners[1], apCorners[2]);
  if (!apCorners[0]) return TFALSE;
  for (TINT32 i = 0; i < 3; i++) a_rCorners[i] = TVector4(*apCorners[i]);
  return TTRUE;
}

// Without a transform the identity is used, so the result stays in model space.
TMatrix44 LocalMatrix(const ACollisionModelRayHit& a_rHit)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  if (a_rHit.m_pTransform) a_rHit.m_pTransform->GetLocalMatrixImp(oMatrix);
  return oMatrix;
}

}  // namespace

void ACollisionModelRayHit::GetNormal(TVector4& a_rOut) const
{
  TVector4 avCorners[3];
  if (!GetCorners(*this, avCorners))
  {
    a_rOut.Set(0.0f, 0.0f, 1.0f, 1.0f);
    return;
  }
  const TVector4* apCorners[3] = {&avCorners[0], &avCorners[1], &avCorners[2]};
  TVector4 vNormal;
  TMath::FaceNormal(vNormal, apCorners);
  TMatrix44::RotateVector(a_rOut, LocalMatrix(*this), vNormal);
  a_rOut.Normalise();
}

TBOOL ACollisionModelRayHit::GetTriangle(TVector4& a_rA, TVector4& a_rB, TVector4& a_rC) const
{
  TVector4 avCorners[3];
  const TBOOL bFound = GetCorners(*this, avCorners);
  const TMatrix44 oMatrix = LocalMatrix(*this);
  TVector4* apOut[3] = {&a_rA, &a_rB, &a_rC};
  for (TINT32 i = 0; i < 3; i++)
  {
    // The matrix is skipped here, otherwise the corners would land at the transform's position and
    // not at the origin.
    if (!bFound)
    {
      *apOut[i] = avCorners[i];
      continue;
    }
    TVector3 vOut;
    TMatrix44::TransformVector(vOut, oMatrix, avCorners[i].AsVector3());
    apOut[i]->Set(vOut.x, vOut.y, vOut.z, 1.0f);
  }
  return bFound;
}

TBOOL ACollisionModelRayHitList::Add(ACollisionData* a_pData, TINT32 a_iMeshIndex, TINT32 a_iFaceIndex, TFLOAT a_fDistance, TTransformObject* a_pTransform)
{
  if (IsFull()) return TFALSE;
  ACollisionModelRayHit& rHit = m_aHits[m_iNumHits++];
  rHit.m_pData = a_pData;
  rHit.m_iMeshIndex = a_iMeshIndex;
  rHit.m_iFaceIndex = a_iFaceIndex;
  rHit.m_fDistance = a_fDistance;
  rHit.m_pTransform = a_pTransform;
  return TTRUE;
}

void ACollisionModelRayHitList::RemoveAt(TINT32 a_iIndex)
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < m_iNumHits)) return;
  // Keeps the order of the hits: removing 1 of 4 copies 2 to 1 and 3 to 2, then clears place 3. A
  // loop that removes while counting up must test the same index again.
  for (TINT32 i = a_iIndex; i < m_iNumHits - 1; i++) m_aHits[i] = m_aHits[i + 1];
  m_iNumHits--;
  memset(&m_aHits[m_iNumHits], 0, sizeof(ACollisionModelRayHit));
}

void ACollisionModelRayHitList::Clear()
{
  if (m_iNumHits > 0) memset(m_aHits, 0, sizeof(ACollisionModelRayHit) * size_t(m_iNumHits));
  m_iNumHits = 0;
}
