/*
 * Looks up a face of a collision mesh by its number: its three vertices through the index table,
 * or its group by walking the runs of faces, which follow one another in group order.
 */
#include "Render/TModelCollision.h"

namespace Vorlen {

TModelCollisionGroup::TModelCollisionGroup()
    : m_uiValue(0), m_uiNumFaces(0), m_Pairs(GetGlobalAllocator(), PAIRS_GROWSIZE, PAIRS_GROWSIZE), m_uiReserved(0), m_iCollisionKind(0)
{
}

TModelCollisionData::TModelCollisionData()
    : m_iBone(-1),
      m_pVertices(TNULL),
      m_uiNumVertices(0),
      m_pIndices(TNULL),
      m_uiNumIndices(0),
      m_Groups(GetGlobalAllocator(), GROUPS_GROWSIZE, GROUPS_GROWSIZE)
{
}

void TModelCollisionData::GetTriangle(TUINT32 a_uiFaceId, const TVector3*& a_rpVertex0, const TVector3*& a_rpVertex1,
                                      const TVector3*& a_rpVertex2) const
{
  a_rpVertex0 = a_rpVertex1 = a_rpVertex2 = TNULL;
  // A face must have all three of its indices, and the mesh its data.
  TASSERT(a_uiFaceId * 3 < m_uiNumIndices);
  if (a_uiFaceId >= GetNumFaces() || !m_pIndices || !m_pVertices) return;

  const TUINT16* pFace = m_pIndices + a_uiFaceId * 3;
  if (!TVERIFY(pFace[0] < m_uiNumVertices && pFace[1] < m_uiNumVertices && pFace[2] < m_uiNumVertices)) return;
  a_rpVertex0 = &m_pVertices[pFace[0]];
  a_rpVertex1 = &m_pVertices[pFace[1]];
  a_rpVertex2 = &m_pVertices[pFace[2]];
}

TINT32 TModelCollisionData::GetGroupIndexFromFace(TUINT32 a_uiFaceId) const
{
  // The running sum is where each group's run ends. With runs of 10 and 5 faces, face 10 is not
  // below 10 but is below 15, giving group 1. An empty group adds nothing and is passed over.
  TUINT64 uiEnd = 0;
  for (TINT32 i = 0; i < m_Groups.Size(); i++)
  {
    uiEnd += m_Groups[i].m_uiNumFaces;
    if (a_uiFaceId < uiEnd) return i;
  }
  return 0;
}

}  // namespace Vorlen
