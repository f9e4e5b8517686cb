// The world's bounds: where the terrain's collision ends in x and z. Units
// and vehicles are kept inside them, so nothing leaves the ground at the
// terrain's edge.
#include "Terrain/ATerrainInterface.h"

#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/TModelCollision.h"

using namespace Vorlen;

// Clearing the count matters as much as the pointer: GetWorldBounds allocates again only when the
// count differs from the number of sections, so a stale count would let it index a null array.
void ATerrainInterface::ReleaseWorldBounds()
{
  delete[] m_pSectionBounds;
  m_pSectionBounds = TNULL;
  m_iNumSectionBounds = 0;
}

// Every vertex of the node's collision meshes, placed as the collision
// queries place them; an empty box (min above max) without any.
void ATerrainInterface::MeasureCollision(ModelNode* a_pNode, SectionBounds& a_rBounds)
{
  // The four values are min x, min z, max x and max z, in that order.
  TFLOAT* pfBox = a_rBounds.m_afBox;
  pfBox[0] = pfBox[1] = 1.0e30f;
  pfBox[2] = pfBox[3] = -1.0e30f;
  ACollisionModelSet* pSet = a_pNode->GetCollisionSet();
  // Recorded before any vertex is read, so a set without usable vertices is remembered too: its
  // box stays empty and GetWorldBounds skips it without measuring again.
  a_rBounds.m_pCollision = pSet;
  for (TINT32 m = 0; pSet && m < pSet->GetNumModels(); m++)
  {
    const TModelCollisionData* pMesh = pSet->GetModel(m);
    if (!pMesh || !pMesh->m_pVertices) continue;
    TMatrix44 oPlacement;
    a_pNode->GetCollisionData().GetMatrix(pMesh->m_iBone, oPlacement);
    for (TUINT32 v = 0; v < pMesh->m_uiNumVertices; v++)
    {
      TVector3 vWorld;
      TMatrix44::TransformVector(vWorld, oPlacement, pMesh->m_pVertices[v]);
      pfBox[0] = vWorld.x < pfBox[0] ? vWorld.x : pfBox[0];
      pfBox[1] = vWorld.z < pfBox[1] ? vWorld.z : pfBox[1];
      pfBox[2] = vWorld.x > pfBox[2] ? vWorld.x : pfBox[2];
      pfBox[3] = vWorld.z > pfBox[3] ? vWorld.z : pfBox[3];
    }
  }
}

// Joins one cached box per section, measuring a box again only when the section's collision set is
// a different pointer. On TFALSE the four outputs are left unwritten.
TBOOL ATerrainInterface::GetWorldBounds(TFLOAT& a_rfMinX, TFLOAT& a_rfMinZ, TFLOAT& a_rfMaxX, TFLOAT& a_rfMaxZ)
{
  const TINT32 iNumSections = GetNumSections();
  if (iNumSections <= 0) return TFALSE;
  if (m_iNumSectionBounds != iNumSections)
  {
    ReleaseWorldBounds();
    m_pSectionBounds = new SectionBounds[iNumSections];
    m_iNumSectionBounds = iNumSections;
  }
  TBOOL bAny = TFALSE;
  for (TINT32 i = 0; i < iNumSections; i++)
  {
    ModelNode* pNode = GetSection(i)->GetCollisionNode();
    if (!pNode || !pNode->GetCollisionSet()) continue;
    SectionBounds& rBounds = m_pSectionBounds[i];
    if (rBounds.m_pCollision != pNode->GetCollisionSet()) MeasureCollision(pNode, rBounds);
    const TFLOAT* pfBox = rBounds.m_afBox;
    if (pfBox[0] > pfBox[2]) continue;
    // Until bAny is set the outputs hold whatever the caller passed, so the first box overwrites
    // them. Later boxes widen them: x from 0 to 50, then 40 to 120, gives 0 to 120.
    a_rfMinX = bAny && a_rfMinX < pfBox[0] ? a_rfMinX : pfBox[0];
    a_rfMinZ = bAny && a_rfMinZ < pfBox[1] ? a_rfMinZ : pfBox[1];
    a_rfMaxX = bAny && a_rfMaxX > pfBox[2] ? a_rfMaxX : pfBox[2];
    a_rfMaxZ = bAny && a_rfMaxZ > pfBox[3] ? a_rfMaxZ : pfBox[3];
    bAny = TTRUE;
  }
  return bAny;
}

namespace {

// With bounds 0 to 100 and a margin of 5, 98 becomes 95. A margin of 60 would cross the limits (60
// above 40), so the middle, 50, is returned instead.
TFLOAT TerrainBoundsKeep(TFLOAT a_fValue, TFLOAT a_fMin, TFLOAT a_fMax, TFLOAT a_fMargin)
{
  const TFLOAT fLow = a_fMin + a_fMargin, fHigh = a_fMax - a_fMargin;
  if (fLow > fHigh) return 0.5f * (a_fMin + a_fMax);
  return a_fValue < fLow ? fLow : (a_fValue > fHigh ? fHigh : a_fValue);
}

}  // namespace

TBOOL ATerrainInterface::KeepInsideWorld(TVector4& a_rPoint, TFLOAT a_fMargin)
{
  TFLOAT fMinX, fMinZ, fMaxX, fMaxZ;
  if (!GetWorldBounds(fMinX, fMinZ, fMaxX, fMaxZ)) return TFALSE;
  const TFLOAT fX = TerrainBoundsKeep(a_rPoint.x, fMinX, fMaxX, a_fMargin);
  const TFLOAT fZ = TerrainBoundsKeep(a_rPoint.z, fMinZ, fMaxZ, a_fMargin);
  // An exact comparison works because TerrainBoundsKeep returns a value inside the limits
  // unchanged. TTRUE therefore means the point was moved.
  if (fX == a_rPoint.x && fZ == a_rPoint.z) return TFALSE;
  a_rPoint.x = fX;
  a_rPoint.z = fZ;
  return TTRUE;
}
