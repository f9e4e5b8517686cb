// The world meshes of a model as stored under its symbol "Database": cells of
// nodes, each node with a tree of render groups whose leaves list meshes by
// their index into the node's array of CellMeshSphere pointers. Read in
// place; every address is a 32-bit field made absolute by the resource file's
// relocation.
// Least version: only what its callers need so far.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Math/TSphere.h"
#include "Render/TZMVBase.h"

// A mesh of the world with its bounding sphere.
struct CellMeshSphere
{
  Vorlen::TSphere m_oBoundingSphere;
  Vorlen::TPtr32<Vorlen::TZMVWorldMesh> m_pMesh;
};

// A node of a render-group tree. A leaf (no following group) lists meshes;
// any other group holds its front part inline from offset 20 and points at
// the group that follows.
struct ARenderGroup
{
  // The size of a group's fixed part; a front part starts there.
  static constexpr Vorlen::TUINT32 FRONT_OFFSET = 20;

  Vorlen::TSphere m_oBoundingSphere;
  Vorlen::TPtr32<const ARenderGroup> m_pNextGroup;
  // Leaves only.
  Vorlen::TUINT32 m_uiNumMeshes;
  Vorlen::TPtr32<const Vorlen::TUINT16> m_pMeshIndices;

  Vorlen::TBOOL IsLeaf() const { return m_pNextGroup.GetRaw() == 0; }
  const ARenderGroup* GetFrontGroup() const
  {
    return reinterpret_cast<const ARenderGroup*>(reinterpret_cast<const Vorlen::TUINT8*>(this) + FRONT_OFFSET);
  }
};

struct AWorldCellNode
{
  static constexpr Vorlen::TUINT32 UNREAD_SIZE = 136;

  Vorlen::TUINT8 m_aUnread[UNREAD_SIZE];
  Vorlen::TPtr32<const Vorlen::TPtr32<const CellMeshSphere>> m_ppMeshSpheres;
  ARenderGroup m_oRenderGroup;
};

struct AWorldCell
{
  Vorlen::TINT32 m_iNumNodes;
  Vorlen::TPtr32<const Vorlen::TPtr32<const AWorldCellNode>> m_ppNodes;
};

struct AWorldDatabase
{
  Vorlen::TINT32 m_iNumCells;
  Vorlen::TPtr32<const Vorlen::TPtr32<const AWorldCell>> m_ppCells;
};

static_assert(sizeof(CellMeshSphere) == 20 && offsetof(CellMeshSphere, m_pMesh) == 16);
static_assert(sizeof(ARenderGroup) == 28 && offsetof(ARenderGroup, m_pNextGroup) == 16 && offsetof(ARenderGroup, m_uiNumMeshes) == 20 &&
              offsetof(ARenderGroup, m_pMeshIndices) == 24);
static_assert(offsetof(AWorldCellNode, m_ppMeshSpheres) == 136 && offsetof(AWorldCellNode, m_oRenderGroup) == 140 &&
              sizeof(AWorldCellNode) == 168);
static_assert(sizeof(AWorldCell) == 8 && sizeof(AWorldDatabase) == 8);
