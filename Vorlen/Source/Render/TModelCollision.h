// The collision meshes of a model: triangles whose vertices and indices stay
// in the model's resource file, split into named groups of consecutive faces.
// Built by TModel::LoadKVZ from the "Collision" symbol.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TVector3.h"
#include "Vorlen/TString8.h"
#include "VorlenTools/T2DynamicVector.h"

namespace Vorlen {

class TModelCollisionGroup
{
public:
  struct Pair
  {
    TUINT16 m_uiFirst;
    TUINT16 m_uiSecond;
  };

  static constexpr TINT32 PAIRS_GROWSIZE = 64;

  TModelCollisionGroup();

  TString8 m_Name;
  // Copied from the file.
  TUINT32 m_uiValue;
  // The length of the group's run of faces.
  TUINT32 m_uiNumFaces;
  T2DynamicVector<Pair> m_Pairs;
  TUINT32 m_uiReserved;
  // 0 after loading; the game's loader sets it from the name.
  TINT32 m_iCollisionKind;
};

class TModelCollisionData
{
public:
  static constexpr TINT32 GROUPS_GROWSIZE = 64;

  TModelCollisionData();

  // The three vertices of a face; all null (reported) for a face the mesh
  // does not have.
  void GetTriangle(TUINT32 a_uiFaceId, const TVector3*& a_rpVertex0, const TVector3*& a_rpVertex1, const TVector3*& a_rpVertex2) const;
  // The group whose run holds the face; 0 for a face past the last run.
  TINT32 GetGroupIndexFromFace(TUINT32 a_uiFaceId) const;

  TUINT32 GetNumFaces() const { return m_uiNumIndices / 3; }

  // The skeleton bone the mesh moves with; -1 for the model's own transform.
  TINT32 m_iBone;
  const TVector3* m_pVertices;
  TUINT32 m_uiNumVertices;
  const TUINT16* m_pIndices;
  // Three per face.
  TUINT32 m_uiNumIndices;
  T2DynamicVector<TModelCollisionGroup> m_Groups;
};

// The records of the "Collision" symbol as the file stores them.
struct TModelCollisionFileGroup
{
  TPtr32<const char> m_szName;
  TUINT32 m_uiUnused;
  TUINT32 m_uiValue;
  TUINT32 m_uiNumFaces;
  TUINT32 m_uiNumPairs;
  TPtr32<const TModelCollisionGroup::Pair> m_pPairs;
};

struct TModelCollisionFileMesh
{
  TINT32 m_iBone;
  TPtr32<const TVector3> m_pVertices;
  TUINT32 m_uiNumVertices;
  TPtr32<const TUINT16> m_pIndices;
  TUINT32 m_uiNumIndices;
  TUINT32 m_uiNumGroups;
  TPtr32<const TModelCollisionFileGroup> m_pGroups;
};

struct TModelCollisionFileHeader
{
  TINT32 m_iNumMeshes;
  TPtr32<const TModelCollisionFileMesh> m_pMeshes;
};

static_assert(sizeof(TModelCollisionGroup::Pair) == 4);
static_assert(sizeof(TModelCollisionFileGroup) == 24 && offsetof(TModelCollisionFileGroup, m_uiValue) == 8 &&
              offsetof(TModelCollisionFileGroup, m_uiNumFaces) == 12 && offsetof(TModelCollisionFileGroup, m_pPairs) == 20);
static_assert(sizeof(TModelCollisionFileMesh) == 28 && offsetof(TModelCollisionFileMesh, m_pIndices) == 12 &&
              offsetof(TModelCollisionFileMesh, m_uiNumGroups) == 20 && offsetof(TModelCollisionFileMesh, m_pGroups) == 24);
static_assert(sizeof(TModelCollisionFileHeader) == 8);

}  // namespace Vorlen
