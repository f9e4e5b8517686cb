// The hits that collision-model queries append to a caller's list: which
// placed model, collision mesh and face, at which distance (model space;
// 0 for sphere and box queries), under which transform.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

namespace Vorlen {
class TTransformObject;
}

class ACollisionData;

class ACollisionModelRayHit
{
public:
  // The face's normal (b - a) x (c - a) turned by the transform's local
  // matrix, normalised; (0, 0, 1) for a hit whose face cannot be found.
  void GetNormal(Vorlen::TVector4& a_rOut) const;
  // The face's corners carried by the transform's local matrix; false, with
  // the corners at the origin, for a hit whose face cannot be found.
  Vorlen::TBOOL GetTriangle(Vorlen::TVector4& a_rA, Vorlen::TVector4& a_rB, Vorlen::TVector4& a_rC) const;

  ACollisionData* m_pData;
  Vorlen::TINT32 m_iMeshIndex;
  Vorlen::TINT32 m_iFaceIndex;
  Vorlen::TFLOAT m_fDistance;
  Vorlen::TTransformObject* m_pTransform;
};

class ACollisionModelRayHitList
{
public:
  static constexpr Vorlen::TINT32 MAX_HITS = 256;

  ACollisionModelRayHitList() : m_iNumHits(0) {}

  Vorlen::TBOOL IsFull() const { return m_iNumHits >= MAX_HITS; }
  // False, nothing added, when the list is full.
  Vorlen::TBOOL Add(ACollisionData* a_pData, Vorlen::TINT32 a_iMeshIndex, Vorlen::TINT32 a_iFaceIndex, Vorlen::TFLOAT a_fDistance,
                    Vorlen::TTransformObject* a_pTransform);
  // The later hits move down; the freed last place is cleared.
  void RemoveAt(Vorlen::TINT32 a_iIndex);
  // Zeroes the hits held and empties the list.
  void Clear();

  Vorlen::TINT32 m_iNumHits;
  ACollisionModelRayHit m_aHits[MAX_HITS];
};
