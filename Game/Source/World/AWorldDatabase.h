// The world meshes of a model as stored under its symbol "Database": a list
// of worlds (AWorldCell), each a list of cells (AWorldCellNode); a cell holds
// its meshes (an array of CellMeshSphere pointers) and a tree of bounding
// spheres over them, whose leaves list meshes by their index into that
// array. Read in place; every address is a 32-bit field made absolute by the
// resource file's relocation. A few fields of a cell are written while it is
// drawn (AWorldVIS).
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Math/TSphere.h"
#include "Render/TZMVBase.h"

struct AWorldBuiltCell;

// A mesh of the world with its bounding sphere (model space).
struct CellMeshSphere
{
  Vorlen::TSphere m_oBoundingSphere;
  Vorlen::TPtr32<Vorlen::TZMVWorldMesh> m_pMesh;
};

// A node of a cell's sphere tree. A leaf (no second child) lists meshes; a
// branch holds its first child inline from offset 20 and points at its
// second child.
struct ARenderGroup
{
  // The size of a group's fixed part; a branch's first child starts there.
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
  const ARenderGroup* GetSecondChild() const { return m_pNextGroup.Get(); }
};

// A cell: 136 bytes of which the visibility reads the flags, the portal
// count and its built record, then its meshes and the top of its tree.
struct AWorldCellNode
{
  // Set while the cell is being built.
  static constexpr Vorlen::TUINT32 FLAG_BUILDING = 0x1;

  Vorlen::TUINT32 m_uiFlags;
  Vorlen::TUINT8 m_aUnread1[108];
  Vorlen::TINT32 m_iNumPortals;
  Vorlen::TUINT8 m_aUnread2[12];
  // This frame's built record; null when the cell is not built.
  Vorlen::TPtr32<AWorldBuiltCell> m_pBuiltCell;
  Vorlen::TUINT8 m_aUnread3[4];
  Vorlen::TPtr32<const Vorlen::TPtr32<const CellMeshSphere>> m_ppMeshSpheres;
  ARenderGroup m_oRenderGroup;
};

// A world: its cells.
struct AWorldCell
{
  Vorlen::TINT32 m_iNumNodes;
  Vorlen::TPtr32<const Vorlen::TPtr32<AWorldCellNode>> m_ppNodes;
};

struct AWorldDatabase
{
  Vorlen::TINT32 m_iNumCells;
  Vorlen::TPtr32<const Vorlen::TPtr32<const AWorldCell>> m_ppCells;
};

static_assert(sizeof(CellMeshSphere) == 20 && offsetof(CellMeshSphere, m_pMesh) == 16);
static_assert(sizeof(ARenderGroup) == 28 && offsetof(ARenderGroup, m_pNextGroup) == 16 && offsetof(ARenderGroup, m_uiNumMeshes) == 20 &&
              offsetof(ARenderGroup, m_pMeshIndices) == 24);
static_assert(offsetof(AWorldCellNode, m_iNumPortals) == 112 && offsetof(AWorldCellNode, m_pBuiltCell) == 128 &&
              offsetof(AWorldCellNode, m_ppMeshSpheres) == 136 && offsetof(AWorldCellNode, m_oRenderGroup) == 140 &&
              sizeof(AWorldCellNode) == 168);
static_assert(sizeof(AWorldCell) == 8 && sizeof(AWorldDatabase) == 8);
