/*
 * Casts rays against the terrain and reduces the collected hits to one nearest distance. Both
 * casts share one hit list, cleared before each query, so results are copied out before returning
 * and the casts must not overlap. Without a terrain or a matching hit the output arguments stay
 * untouched.
 */
#include "UnitMovement/Steering/ASteerTerrain.h"

#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/TModelCollision.h"
#include "Terrain/ATerrainInterface.h"

using namespace Vorlen;

namespace ASteerTerrain {

namespace {

// Rays of every steer are cast one at a time on the main thread.
ACollisionModelRayHitList s_oHits;

}  // namespace

TINT32 GetHitSurfaceType(const ACollisionModelRayHit& a_rHit)
{
  const ACollisionModelSet* pSet = a_rHit.m_pData ? a_rHit.m_pData->GetSet() : TNULL;
  const TModelCollisionData* pMesh = pSet ? pSet->GetModel(a_rHit.m_iMeshIndex) : TNULL;
  // The negative test comes before the cast, which would turn -1 into a huge index.
  if (!pMesh || a_rHit.m_iFaceIndex < 0 || TUINT32(a_rHit.m_iFaceIndex) >= pMesh->GetNumFaces()) return -1;
  return ACollisionModel::GetFaceType(*pMesh, TUINT32(a_rHit.m_iFaceIndex));
}

TBOOL CastRay(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, TUINT32 a_uiMask, TFLOAT& a_rfDistance, TINT32& a_riSurfaceType)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  s_oHits.Clear();
  TFLOAT fLength = a_fLength;
  pTerrain->CollideRay(a_rFrom, a_rDirection, fLength, &s_oHits, a_uiMask, TFALSE);
  const ACollisionModelRayHit* pBest = TNULL;
  // The hits are not assumed to be sorted. The strict comparison keeps the earlier of two equally
  // distant hits.
  for (TINT32 i = 0; i < s_oHits.m_iNumHits; i++)
    if (!pBest || s_oHits.m_aHits[i].m_fDistance < pBest->m_fDistance) pBest = &s_oHits.m_aHits[i];
  if (!pBest) return TFALSE;
  a_rfDistance = pBest->m_fDistance;
  // This can be -1 although the cast succeeds.
  a_riSurfaceType = GetHitSurfaceType(*pBest);
  return TTRUE;
}

TBOOL CastRayForType(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, TUINT32 a_uiMask, TINT32 a_iSurfaceType,
                     TFLOAT& a_rfDistance)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return TFALSE;
  s_oHits.Clear();
  TFLOAT fLength = a_fLength;
  pTerrain->CollideRay(a_rFrom, a_rDirection, fLength, &s_oHits, a_uiMask, TFALSE);
  const ACollisionModelRayHit* pBest = TNULL;
  for (TINT32 i = 0; i < s_oHits.m_iNumHits; i++)
  {
    const ACollisionModelRayHit& rHit = s_oHits.m_aHits[i];
    // Filtering comes before the distance test, so a nearer face of another type does not hide a
    // match: with type 3 at 2.0 and type 7 at 5.0, asking for 7 gives 5.0.
    if (GetHitSurfaceType(rHit) != a_iSurfaceType) continue;
    if (!pBest || rHit.m_fDistance < pBest->m_fDistance) pBest = &rHit;
  }
  if (!pBest) return TFALSE;
  a_rfDistance = pBest->m_fDistance;
  return TTRUE;
}

}  // namespace ASteerTerrain
