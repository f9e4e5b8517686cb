/*
 * Finds the visible meshes of a world by walking the sphere tree of each built cell and hands them
 * to a callback. Given a file, Bind checks the data once, and the walks then follow its pointers
 * and indices without range tests. Each frame needs Reset, BuildCell and Render in that order;
 * Render does one walk per rectangle that BuildCell linked to the cell. Reset and Release may
 * write into the bound world, so its file must still be in memory when they run.
 */
#include "World/AWorldVIS.h"

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Returns false so that a failed check can log and leave in one statement.
TBOOL Refuse(const char* a_szProblem)
{
  TUtil::Log(TUtil::LogType_Error, "AWorldVIS: %s\n", a_szProblem);
  return TFALSE;
}

// Checks one cell's tree: every group in the file, leaves' indices and the
// spheres they name in the file, no deeper than a walk can go.
TBOOL CheckTree(const AWorldCellNode* a_pCell, const TKVZRange& a_rRange, TUINT64 a_uiMaxGroups)
{
  // iDepth is the stack size WalkTree would have at this group, not the size of the stack used
  // here.
  struct Pending
  {
    const ARenderGroup* pGroup;
    TINT32 iDepth;
  };
  Pending aStack[AWorldVIS::MAX_STACK_SIZE];
  TINT32 iSize = 0;
  // Depth starts at 2 because WalkTree begins with the root on its stack twice.
  aStack[iSize++] = {&a_pCell->m_oRenderGroup, 2};
  TUINT64 uiVisited = 0;
  const TPtr32<const CellMeshSphere>* ppSpheres = a_pCell->m_ppMeshSpheres.Get();
  while (iSize > 0)
  {
    const Pending oPending = aStack[--iSize];
    const ARenderGroup* pGroup = oPending.pGroup;
    // Stops on links that lead back into the tree, which would otherwise keep this loop running.
    if (++uiVisited > a_uiMaxGroups) return Refuse("a sphere tree that does not end");
    // Just the first 20 bytes are needed here, since a branch's front child starts at that offset.
    // The full 28 bytes are required once the group proves to be a leaf.
    if (!a_rRange.Contains(pGroup, ARenderGroup::FRONT_OFFSET, 4)) return Refuse("a sphere-tree node outside the file");
    if (!pGroup->IsLeaf())
    {
      // The first test covers WalkTree's stack: depth 99 passes, 100 is refused. The second covers
      // this stack, which grows in the same order as DrawSubtree's, so a tree that passes fits
      // there too.
      if (oPending.iDepth + 1 >= AWorldVIS::MAX_STACK_SIZE || iSize + 2 > AWorldVIS::MAX_STACK_SIZE)
        return Refuse("a sphere tree too deep");
      // WalkTree reuses the slot of a finished branch for its second child, so only the front
      // child goes one deeper.
      aStack[iSize++] = {pGroup->GetSecondChild(), oPending.iDepth};
      aStack[iSize++] = {pGroup->GetFrontGroup(), oPending.iDepth + 1};
      continue;
    }
    if (!a_rRange.ContainsRecords(pGroup, 1)) return Refuse("a sphere-tree leaf outside the file");
    const TUINT32 uiNumMeshes = pGroup->m_uiNumMeshes;
    if (uiNumMeshes == 0) continue;
    if (!a_rRange.ContainsRecords(pGroup->m_pMeshIndices.Get(), uiNumMeshes)) return Refuse("leaf mesh indices outside the file");
    for (TUINT32 m = 0; m < uiNumMeshes; m++)
    {
      // No length is known for the sphere array, so an index passes when its slot and the record
      // the slot points at both lie in the file.
      const TPtr32<const CellMeshSphere>* pSlot = ppSpheres ? ppSpheres + pGroup->m_pMeshIndices.Get()[m] : TNULL;
      if (!pSlot || !a_rRange.ContainsRecords(pSlot, 1) || !a_rRange.ContainsRecords(pSlot->Get(), 1))
        return Refuse("a leaf mesh index out of range");
    }
  }
  return TTRUE;
}

}  // namespace

// d is the centre's signed distance from the plane, positive outside. With radius 2, d = 3 returns
// 1, d = -5 retires the plane and d = 1 keeps it. Retired planes are swapped behind the active
// ones, and later tests reorder only the active part, so restoring m_iNumActive alone brings an
// earlier set back.
TINT32 AWorldVIS::Frustum::TestSphere(const TSphere& a_rSphere)
{
  const TFLOAT fRadius = a_rSphere.GetRadius();
  TINT32 i = 0;
  while (i < m_iNumActive)
  {
    const TPlane& rPlane = m_aPlanes[m_aiActive[i]];
    const TFLOAT d = TVector3::DotProduct(a_rSphere.GetOrigin(), rPlane.GetNormal()) - rPlane.GetD();
    // Planes may already have been retired here, so the caller must restore the count before its
    // next test.
    if (d > fRadius) return 1;
    if (-d >= fRadius)
    {
      // Wholly inside this plane: the swapped-in plane is tested next.
      const TINT32 iLast = m_iNumActive - 1;
      const TINT32 iPlane = m_aiActive[i];
      m_aiActive[i] = m_aiActive[iLast];
      m_aiActive[iLast] = iPlane;
      m_iNumActive = iLast;
      continue;
    }
    i++;
  }
  // No active plane left means the sphere is wholly inside.
  return m_iNumActive > 0 ? 2 : 0;
}

AWorldVIS::AWorldVIS()
    : m_pWorld(TNULL), m_oRect{TNULL, 0.0f, 0.0f, 0.0f, 0.0f}, m_pBuiltCells(TNULL), m_iNumBuiltCells(0), m_iNumRects(0),
      m_vViewerPosition(0.0f, 0.0f, 0.0f), m_fnMeshCallback(TNULL)
{
}

AWorldVIS::~AWorldVIS()
{
  Release();
}

TBOOL AWorldVIS::CheckWorld(const AWorldCell* a_pWorld, const TKVZ& a_rFile)
{
  const TKVZRange oRange(a_rFile);
  if (!oRange.ContainsRecords(a_pWorld, 1)) return Refuse("a world outside the file");
  const TINT32 iNumCells = a_pWorld->m_iNumNodes;
  if (iNumCells < 0) return Refuse("a cell count out of range");
  if (iNumCells && !oRange.ContainsRecords(a_pWorld->m_ppNodes.Get(), TUINT64(iNumCells))) return Refuse("cells outside the file");

  TUINT64 uiFileSize = 0;
  for (TINT32 s = 0; s < a_rFile.GetNumSections(); s++) uiFileSize += a_rFile.GetSectionInfo(s)->m_uiSize;
  // An upper bound on the groups to visit, at 20 bytes each: 1000 bytes allow 51.
  const TUINT64 uiMaxGroups = uiFileSize / ARenderGroup::FRONT_OFFSET + 1;
  for (TINT32 c = 0; c < iNumCells; c++)
  {
    const AWorldCellNode* pCell = a_pWorld->m_ppNodes.Get()[c].Get();
    if (!oRange.ContainsRecords(pCell, 1)) return Refuse("a cell outside the file");
    if (!CheckTree(pCell, oRange, uiMaxGroups)) return TFALSE;
  }
  return TTRUE;
}

// Checks no more than the records it reads; the world's cells are left to CheckWorld.
AWorldCell* AWorldVIS::FindWorld(const void* a_pDatabase, const TKVZ& a_rFile)
{
  const AWorldDatabase* pDatabase = static_cast<const AWorldDatabase*>(a_pDatabase);
  const TKVZRange oRange(a_rFile);
  if (!oRange.ContainsRecords(pDatabase, 1) || pDatabase->m_iNumCells <= 0) return TNULL;
  const TPtr32<const AWorldCell>* ppWorlds = pDatabase->m_ppCells.Get();
  if (!oRange.ContainsRecords(ppWorlds, 1) || !oRange.ContainsRecords(ppWorlds[0].Get(), 1)) return TNULL;
  // The const is dropped because binding and building write to the cells.
  return const_cast<AWorldCell*>(ppWorlds[0].Get());
}

TBOOL AWorldVIS::Bind(AWorldCell* a_pWorld, const TKVZ* a_pFile)
{
  // Released before the checks, so a refused Bind leaves nothing bound, not the former world.
  Release();
  if (!a_pWorld) return TFALSE;
  if (a_pFile && !CheckWorld(a_pWorld, *a_pFile)) return TFALSE;

  const TINT32 iNumCells = a_pWorld->m_iNumNodes > 0 ? a_pWorld->m_iNumNodes : 0;
  if (iNumCells > 0)
  {
    // The records are not initialised here; BuildCell fills each one as it takes it.
    m_pBuiltCells = new (std::nothrow) AWorldBuiltCell[iNumCells];
    if (!m_pBuiltCells) return Refuse("no memory for the built cells");
  }
  for (TINT32 c = 0; c < iNumCells; c++)
  {
    AWorldCellNode* pCell = a_pWorld->m_ppNodes.Get()[c].Get();
    // The cell lives in the file's memory and may hold old values. A set flag would make BuildCell
    // return at once, and a stale pointer would pass for this frame's record.
    pCell->m_uiFlags &= ~AWorldCellNode::FLAG_BUILDING;
    pCell->m_pBuiltCell = TNULL;
  }
  m_pWorld = a_pWorld;
  Reset();
  return TTRUE;
}

void AWorldVIS::Reset()
{
  for (TINT32 i = 0; i < m_iNumBuiltCells && m_pWorld; i++)
    m_pWorld->m_ppNodes.Get()[m_pBuiltCells[i].m_iCellIndex]->m_pBuiltCell = TNULL;
  m_iNumBuiltCells = 0;
  m_iNumRects = 0;
}

void AWorldVIS::Release()
{
  // Must come first: Reset reaches the cells through the built records and m_pWorld, which are
  // dropped below.
  Reset();
  delete[] m_pBuiltCells;
  m_pBuiltCells = TNULL;
  m_pWorld = TNULL;
}

void AWorldVIS::BuildCell(const TMatrix44& a_rModelView, TINT32 a_iCellIndex)
{
  if (!m_pWorld) return;
  TMatrix44 oInverse;
  oInverse.InvertOrthogonal(a_rModelView);
  // The inverse's translation is the viewer's place in model space.
  m_vViewerPosition = oInverse.GetTranslation3();

  // Without a renderer the size stays 0; culling is unaffected, as Render does not read it.
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton())
  {
    if (const TRenderInterface::DISPLAYPARAMS* pDisplay = pRenderer->GetCurrentDisplayParams())
    {
      fWidth = TFLOAT(pDisplay->uiWidth);
      fHeight = TFLOAT(pDisplay->uiHeight);
    }
  }

  // A world without cells fails here even for index 0, so m_pBuiltCells is not null below.
  if (!TVERIFY_TEXT(a_iCellIndex >= 0 && a_iCellIndex < m_pWorld->m_iNumNodes, "a_iCellIndex < m_pWorld->m_iNumCells", "TASSERT")) return;
  AWorldCellNode* pCell = m_pWorld->m_ppNodes.Get()[a_iCellIndex].Get();
  if (pCell->m_uiFlags & AWorldCellNode::FLAG_BUILDING) return;
  // Each way out from here on must clear the flag, or later calls for this cell would do nothing.
  pCell->m_uiFlags |= AWorldCellNode::FLAG_BUILDING;

  AWorldBuiltCell* pBuilt = pCell->m_pBuiltCell.Get();
  if (!pBuilt)
  {
    if (!TVERIFY(m_iNumBuiltCells < MAX_VISIBLE_CELLS))
    {
      pCell->m_uiFlags &= ~AWorldCellNode::FLAG_BUILDING;
      return;
    }
    pBuilt = &m_pBuiltCells[m_iNumBuiltCells++];
    pCell->m_pBuiltCell = pBuilt;
    pBuilt->m_iCellIndex = a_iCellIndex;
    pBuilt->m_pRects = TNULL;
  }

  // One rectangle record: a second one in a frame is refused.
  if (TVERIFY_MSG(m_iNumRects < 1, "AWorldVIS: one rectangle per frame"))
  {
    m_iNumRects++;
    m_oRect.m_fLeft = 0.0f;
    m_oRect.m_fTop = 0.0f;
    m_oRect.m_fWidth = fWidth;
    m_oRect.m_fHeight = fHeight;
    // There is a single m_oRect: linking it twice would make it point at itself, and Render's loop
    // over the rectangles would not end.
    m_oRect.m_pNext = pBuilt->m_pRects;
    pBuilt->m_pRects = &m_oRect;
  }

  // Portals are not followed.
  TASSERT(pCell->m_iNumPortals == 0);
  pCell->m_uiFlags &= ~AWorldCellNode::FLAG_BUILDING;
}

void AWorldVIS::Render(const TMatrix44& a_rModelView)
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  TRenderContext* pContext = pRenderer ? pRenderer->GetCurrentContext() : TNULL;
  if (!pContext) return;
  Render(a_rModelView, pContext->GetFrustumPlanes());
}

void AWorldVIS::Render(const TMatrix44& a_rModelView, const TPlane* a_pViewPlanes)
{
  if (!m_fnMeshCallback || !m_pWorld || !a_pViewPlanes) return;
  TMatrix44 oInverse;
  // The planes are taken into model space once, so the spheres need no transform.
  oInverse.InvertOrthogonal(a_rModelView);

  for (TINT32 i = 0; i < m_iNumBuiltCells; i++)
  {
    const AWorldCellNode* pCell = m_pWorld->m_ppNodes.Get()[m_pBuiltCells[i].m_iCellIndex].Get();
    for (const VisRect* pRect = m_pBuiltCells[i].m_pRects; pRect; pRect = pRect->m_pNext)
    {
      // Set up anew for each rectangle, because a walk reorders and narrows the active list.
      Frustum oFrustum;
      for (TINT32 p = 0; p < NUM_PLANES; p++)
      {
        TMatrix44::TransformPlaneOrthogonal(oFrustum.m_aPlanes[p], oInverse, a_pViewPlanes[p]);
        oFrustum.m_auiBits[p] = 1u << p;
        oFrustum.m_aiActive[p] = p;
      }
      oFrustum.m_iNumActive = NUM_PLANES;
      WalkTree(pCell, oFrustum);
    }
  }
}

void AWorldVIS::DrawMesh(const AWorldCellNode* a_pCell, TUINT16 a_uiIndex, RenderContext& a_rContext)
{
  // The context and its frustum are locals of the walk, so the callback must not keep the
  // pointers.
  m_fnMeshCallback(a_pCell->m_ppMeshSpheres.Get()[a_uiIndex].Get(), &a_rContext);
}

void AWorldVIS::DrawSubtree(const AWorldCellNode* a_pCell, const ARenderGroup* a_pGroup, RenderContext& a_rContext)
{
  const ARenderGroup* aStack[MAX_STACK_SIZE];
  TINT32 iSize = 0;
  aStack[iSize++] = a_pGroup;
  while (iSize > 0)
  {
    const ARenderGroup* pGroup = aStack[--iSize];
    if (pGroup->IsLeaf())
    {
      for (TUINT32 m = 0; m < pGroup->m_uiNumMeshes; m++) DrawMesh(a_pCell, pGroup->m_pMeshIndices.Get()[m], a_rContext);
      continue;
    }
    // A checked tree never fills the stack; an unchecked one stops here.
    if (!TVERIFY(iSize + 2 <= MAX_STACK_SIZE)) return;
    // Pushed first so that the front child's meshes are drawn before it.
    aStack[iSize++] = pGroup->GetSecondChild();
    aStack[iSize++] = pGroup->GetFrontGroup();
  }
}

// For a crossing root R with leaves F and S, the stack starts as R, R and F is pushed. When F is
// done, Pop turns the upper R into S; when S is done, one entry is left and the walk ends.
void AWorldVIS::WalkTree(const AWorldCellNode* a_pCell, Frustum& a_rFrustum)
{
  // An entry: a node, then (once its first child's subtree is done) its
  // second child; the bottom entry stands for the whole tree.
  struct Entry
  {
    const ARenderGroup* pNode;
    // The count before the node's own test. The second child inherits it with the slot, so it may
    // test again planes its parent was already inside of.
    TINT32 iNumActive;
  };
  Entry aStack[MAX_STACK_SIZE];
  TINT32 iSize = 0;
  aStack[iSize++] = {&a_pCell->m_oRenderGroup, a_rFrustum.m_iNumActive};
  aStack[iSize++] = {&a_pCell->m_oRenderGroup, a_rFrustum.m_iNumActive};
  RenderContext oContext{a_pCell, &a_rFrustum};

  auto Pop = [&]() {
    iSize--;
    if (iSize > 1) aStack[iSize - 1].pNode = aStack[iSize - 1].pNode->GetSecondChild();
  };

  while (iSize > 1)
  {
    const Entry oEntry = aStack[iSize - 1];
    // Undoes the narrowing done by entries above this one.
    a_rFrustum.m_iNumActive = oEntry.iNumActive;
    const ARenderGroup* pNode = oEntry.pNode;

    // A leaf's own sphere is not tested; its meshes are tested one by one.
    if (pNode->IsLeaf())
    {
      for (TUINT32 m = 0; m < pNode->m_uiNumMeshes; m++)
      {
        const TUINT16 uiIndex = pNode->m_pMeshIndices.Get()[m];
        // Each mesh starts from the leaf's planes, not from those the previous mesh left.
        a_rFrustum.m_iNumActive = oEntry.iNumActive;
        if (a_rFrustum.TestSphere(a_pCell->m_ppMeshSpheres.Get()[uiIndex]->m_oBoundingSphere) != 1) DrawMesh(a_pCell, uiIndex, oContext);
      }
      Pop();
      continue;
    }

    switch (a_rFrustum.TestSphere(pNode->m_oBoundingSphere))
    {
      case 1:
        Pop();
        break;
      case 0:
        DrawSubtree(a_pCell, pNode, oContext);
        a_rFrustum.m_iNumActive = oEntry.iNumActive;
        Pop();
        break;
      default:
        if (iSize >= MAX_STACK_SIZE)
        {
          // The stack is full: the subtree is drawn untested.
          DrawSubtree(a_pCell, pNode, oContext);
          Pop();
          break;
        }
        // The front child tests only the planes its parent still crosses, which relies on the
        // parent's sphere enclosing its children.
        aStack[iSize++] = {pNode->GetFrontGroup(), a_rFrustum.m_iNumActive};
        break;
    }
  }
}
