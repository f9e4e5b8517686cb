// Culls the meshes of one world model against the view before they are
// drawn. The model's world (the first entry of its "Database") is divided
// into cells; each frame the owner resets the object, builds cell 0 and
// renders: the cell's sphere tree is walked with the six frustum planes
// carried into model space, subtrees outside are skipped, subtrees wholly
// inside are drawn without further tests, and every other mesh is tested by
// its own sphere. Every visible mesh goes to the per-mesh callback.
//
//   oVIS.Bind(pWorld, pModel->GetKVZ());   // once: checks the tree
//   oVIS.SetMeshCallback(DrawMesh);
//   oVIS.Reset();                           // every frame
//   oVIS.BuildCell(mModelView, 0);
//   oVIS.Render(mModelView);
//
// No allocation per frame. Main thread only.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TPlane.h"
#include "Math/TVector3.h"
#include "World/AWorldDatabase.h"

namespace Vorlen {
class TKVZ;
}

class AWorldVIS
{
public:
  static constexpr Vorlen::TINT32 MAX_VISIBLE_CELLS = 1;
  static constexpr Vorlen::TINT32 NUM_PLANES = 6;
  // Pending entries of a tree walk; a checked tree is at most this deep.
  static constexpr Vorlen::TINT32 MAX_STACK_SIZE = 100;

  // The planes of a walk, each with its bit, and the planes still active.
  struct Frustum
  {
    Vorlen::TPlane m_aPlanes[NUM_PLANES];
    Vorlen::TUINT32 m_auiBits[NUM_PLANES];
    Vorlen::TINT32 m_aiActive[NUM_PLANES];
    Vorlen::TINT32 m_iNumActive;

    // 0 inside, 1 outside, 2 crossing. A plane the sphere lies wholly
    // inside of (-d >= radius) leaves the active list.
    Vorlen::TINT32 TestSphere(const Vorlen::TSphere& a_rSphere);
  };

  // What a per-mesh callback is given besides the mesh.
  struct RenderContext
  {
    const AWorldCellNode* m_pCell;
    Frustum* m_pFrustum;
  };

  typedef void (*t_MeshCallback)(const CellMeshSphere* a_pMeshSphere, RenderContext* a_pContext);

  AWorldVIS();
  ~AWorldVIS();
  AWorldVIS(const AWorldVIS&) = delete;
  AWorldVIS& operator=(const AWorldVIS&) = delete;

  // Stores the world and makes one built record per cell. With a_pFile the
  // cells and trees are checked against it first: a world that leaves the
  // file, a tree deeper than the walk allows or a mesh index outside the
  // file is refused (logged) and nothing is bound. The cells' run-time
  // fields are cleared.
  Vorlen::TBOOL Bind(AWorldCell* a_pWorld, const Vorlen::TKVZ* a_pFile);
  // Forgets this frame's built cells.
  void Reset();
  // Reset, and frees the built records.
  void Release();
  Vorlen::TBOOL IsBound() const { return m_pWorld != TNULL; }

  // Builds cell a_iCellIndex for the view: one cell per Reset.
  void BuildCell(const Vorlen::TMatrix44& a_rModelView, Vorlen::TINT32 a_iCellIndex);
  // Walks the built cells with the current render context's frustum.
  void Render(const Vorlen::TMatrix44& a_rModelView);
  // The same with the given view-space planes (normals pointing out).
  void Render(const Vorlen::TMatrix44& a_rModelView, const Vorlen::TPlane* a_pViewPlanes);

  void SetMeshCallback(t_MeshCallback a_fnCallback) { m_fnMeshCallback = a_fnCallback; }
  t_MeshCallback GetMeshCallback() const { return m_fnMeshCallback; }
  Vorlen::TINT32 GetNumBuiltCells() const { return m_iNumBuiltCells; }
  const Vorlen::TVector3& GetViewerPosition() const { return m_vViewerPosition; }
  AWorldCell* GetWorld() const { return m_pWorld; }

  // Whether the cells of a_pWorld and their trees lie in a_rFile.
  static Vorlen::TBOOL CheckWorld(const AWorldCell* a_pWorld, const Vorlen::TKVZ& a_rFile);
  // The first world of a model's "Database" record, when the record and
  // that world lie in a_rFile; null otherwise.
  static AWorldCell* FindWorld(const void* a_pDatabase, const Vorlen::TKVZ& a_rFile);

  struct VisRect
  {
    VisRect* m_pNext;
    Vorlen::TFLOAT m_fLeft;
    Vorlen::TFLOAT m_fTop;
    Vorlen::TFLOAT m_fWidth;
    Vorlen::TFLOAT m_fHeight;
  };

private:
  void WalkTree(const AWorldCellNode* a_pCell, Frustum& a_rFrustum);
  // Every mesh of the subtree, untested.
  void DrawSubtree(const AWorldCellNode* a_pCell, const ARenderGroup* a_pGroup, RenderContext& a_rContext);
  void DrawMesh(const AWorldCellNode* a_pCell, Vorlen::TUINT16 a_uiIndex, RenderContext& a_rContext);

  AWorldCell* m_pWorld;
  VisRect m_oRect;
  AWorldBuiltCell* m_pBuiltCells;
  Vorlen::TINT32 m_iNumBuiltCells;
  Vorlen::TINT32 m_iNumRects;
  Vorlen::TVector3 m_vViewerPosition;
  t_MeshCallback m_fnMeshCallback;
};

// A cell built for this frame: its index and its screen rectangles.
struct AWorldBuiltCell
{
  Vorlen::TINT32 m_iCellIndex;
  AWorldVIS::VisRect* m_pRects;
};
