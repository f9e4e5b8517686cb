/*
 * Answers ray, sphere, box and capsule queries against a model by walking its tree with one shared
 * loop. A query clears the counts and old results, carries the shape into the model's space, then
 * hands Walk two callbacks: one judges a node's box, the other handles a triangle and may end the
 * walk. The volume queries share Run, which adds the remembered face and the result list; the ray
 * has its own face test because its reach can shrink as it goes. Collide answers false when it
 * cannot run; whether anything was met is read from the contact status.
 */
#include "OpcodeColliders.h"

#include "OpcodePrimitives.h"

namespace Opcode {

void Collider::BeginQuery()
{
  m_bContact = false;
  m_uiNbVolumeTests = 0;
  m_uiNbPrimitiveTests = 0;
}

template <typename BoxTest, typename LeafVisit>
void Collider::Walk(const Model& a_rModel, BoxTest a_fnBoxTest, LeafVisit a_fnVisitLeaf)
{
  const AABBNoLeafTree* pTree = a_rModel.GetTree();
  if (!pTree) return;
  // Clearing keeps the storage and drops nodes left by a walk that ended early. Each level leaves
  // at most one sibling waiting, so depth + 1 entries suffice and the pushes below do not
  // reallocate.
  m_oStack.clear();
  if (m_oStack.capacity() < size_t(a_rModel.GetTreeDepth()) + 1) m_oStack.reserve(size_t(a_rModel.GetTreeDepth()) + 1);
  m_oStack.push_back(pTree->GetNodes());
  while (!m_oStack.empty())
  {
    const AABBNoLeafNode* pNode = m_oStack.back();
    m_oStack.pop_back();
    m_uiNbVolumeTests++;
    if (!a_fnBoxTest(*pNode)) continue;

    // Pushed last, walked first.
    if (!pNode->HasNegLeaf()) m_oStack.push_back(pNode->GetNeg());
    if (!pNode->HasPosLeaf()) m_oStack.push_back(pNode->GetPos());
    if (pNode->HasPosLeaf() && !a_fnVisitLeaf(pNode->GetPosPrimitive())) return;
    // A node over a single triangle has it on both sides.
    if (pNode->HasNegLeaf() && !(pNode->HasPosLeaf() && pNode->m_uiNegData == pNode->m_uiPosData) && !a_fnVisitLeaf(pNode->GetNegPrimitive()))
      return;
  }
}

bool RayCollider::Collide(const Ray& a_rWorldRay, const Model& a_rModel, const Matrix4x4* a_pWorld, uint32_t* a_puiCache)
{
  BeginQuery();
  m_uiNbIntersections = 0;
  // Emptied ahead of the checks, so a query that fails leaves no faces from an earlier one.
  if (m_pDestination) m_pDestination->Reset();
  const MeshInterface* pMesh = a_rModel.GetMeshInterface();
  if (!a_rModel.HasTree() || !pMesh) return false;

  Point o = a_rWorldRay.m_Origin;
  Point d = a_rWorldRay.m_Direction;
  if (a_pWorld)
  {
    // The direction keeps the length the inverse gives it, so distances
    // stay in the world's units.
    Matrix4x4 oInverse;
    if (!a_pWorld->InvertAffine(oInverse)) return false;
    o = oInverse.TransformPoint(o);
    // With a model scaled by 2, a unit direction becomes 0.5 long here; a face 10 world units away
    // is 5 model units away, and t = 5 / 0.5 = 10.
    d = oInverse.TransformVector(d);
  }

  float fMaxT = m_fMaxDist;
  CollisionFace oBest = {0, 0.0f, 0.0f, 0.0f};
  bool bHaveBest = false;

  auto TestFace = [&](uint32_t a_uiFace) -> bool {
    m_uiNbPrimitiveTests++;
    const Point *pA, *pB, *pC;
    pMesh->GetTriangle(a_uiFace, pA, pB, pC);
    float t, u, v;
    if (!RayTriangle(o, d, *pA, *pB, *pC, m_bCulling, t, u, v) || !(t <= fMaxT)) return false;
    m_uiNbIntersections++;
    m_bContact = true;
    const CollisionFace oFace = {a_uiFace, t, u, v};
    if (m_bClosestHit)
    {
      if (!bHaveBest || t < oBest.m_fDistance) oBest = oFace;
      bHaveBest = true;
      // The box test reads this same variable, so subtrees beyond the best face are skipped from
      // here on. Faces tested at 8, 5 and 6 in that order count two intersections, 8 and 5, and
      // keep one face.
      fMaxT = t;
    }
    else
    {
      if (!bHaveBest) oBest = oFace;
      bHaveBest = true;
      if (m_pDestination) m_pDestination->AddFace(oFace);
    }
    return true;
  };

  const RaySlabs oSlabs(o, d);
  bool bDone = false;
  // The range check must come before the test, which indexes the mesh with the number. The caller
  // sets the number before the first such query. A miss adds nothing and falls through to the full
  // walk.
  if (m_bTemporalCoherence && m_bFirstContact && a_puiCache && *a_puiCache < pMesh->GetNbTriangles()) bDone = TestFace(*a_puiCache);

  if (!bDone)
  {
    Walk(
        a_rModel, [&](const AABBNoLeafNode& a_rNode) { return RayAABB(oSlabs, fMaxT, a_rNode.m_Center, a_rNode.m_Extents); },
        [&](uint32_t a_uiFace) {
          if (!m_bPrimitiveTests)
          {
            // Every face under a box the ray meets, at the box's distance 0.
            m_bContact = true;
            m_uiNbIntersections++;
            const CollisionFace oFace = {a_uiFace, 0.0f, 0.0f, 0.0f};
            if (!bHaveBest) oBest = oFace;
            bHaveBest = true;
            if (m_pDestination && !m_bClosestHit) m_pDestination->AddFace(oFace);
            return !m_bFirstContact;
          }
          return !(TestFace(a_uiFace) && m_bFirstContact);
        });
  }

  if (m_bClosestHit && bHaveBest && m_pDestination) m_pDestination->AddFace(oBest);
  // After a miss the old number stays, ready to be tried again.
  if (bHaveBest && a_puiCache) *a_puiCache = oBest.m_uiFaceID;
  return true;
}

bool VolumeCollider::ShapeToModel(const Matrix4x4* a_pWorldShape, const Matrix4x4* a_pWorldModel, Matrix4x4& a_rOut, float& a_rfScale)
{
  a_rOut = a_pWorldShape ? *a_pWorldShape : Matrix4x4::Identity();
  a_rfScale = a_pWorldShape ? a_pWorldShape->GetScale() : 1.0f;
  if (a_pWorldModel)
  {
    Matrix4x4 oInverse;
    if (!a_pWorldModel->InvertAffine(oInverse)) return false;
    // Shape to world comes first, then world to model. A shape scaled by 3 in a model scaled by 2
    // gets the factor 3 / 2 = 1.5.
    a_rOut = Matrix4x4::Multiply(a_rOut, oInverse);
    a_rfScale /= a_pWorldModel->GetScale();
  }
  return true;
}

template <typename BoxTest, typename PrimTest>
bool VolumeCollider::Run(VolumeCache& a_rCache, const Model& a_rModel, BoxTest a_fnBoxTest, PrimTest a_fnPrimTest)
{
  Container& rTouched = a_rCache.TouchedPrimitives;
  const MeshInterface* pMesh = a_rModel.GetMeshInterface();

  auto Touch = [&](uint32_t a_uiFace) {
    m_bContact = true;
    rTouched.Add(a_uiFace);
  };
  auto TestFace = [&](uint32_t a_uiFace) {
    m_uiNbPrimitiveTests++;
    const Point *pA, *pB, *pC;
    pMesh->GetTriangle(a_uiFace, pA, pB, pC);
    return a_fnPrimTest(*pA, *pB, *pC);
  };

  // The model is matched by address, so one rebuilt in place still matches; the range check covers
  // a stale number, and the test itself decides.
  if (m_bTemporalCoherence && m_bFirstContact && m_bPrimitiveTests && a_rCache.m_pLastModel == &a_rModel &&
      a_rCache.m_uiLastFace < pMesh->GetNbTriangles() && TestFace(a_rCache.m_uiLastFace))
  {
    Touch(a_rCache.m_uiLastFace);
    return true;
  }

  Walk(a_rModel, a_fnBoxTest, [&](uint32_t a_uiFace) {
    if (m_bPrimitiveTests && !TestFace(a_uiFace)) return true;
    Touch(a_uiFace);
    return !m_bFirstContact;
  });

  // A list that could not grow drops its entry, so contact may be set with nothing stored to read
  // at index 0.
  if (m_bContact && rTouched.GetNbEntries())
  {
    a_rCache.m_pLastModel = &a_rModel;
    a_rCache.m_uiLastFace = rTouched.GetEntries()[0];
  }
  return true;
}

bool SphereCollider::Collide(SphereCache& a_rCache, const Sphere& a_rSphere, const Model& a_rModel, const Matrix4x4* a_pWorldSphere,
                             const Matrix4x4* a_pWorldModel)
{
  BeginQuery();
  // Emptied and attached before the checks, so a failed query reports no faces. The collider keeps
  // a pointer into the caller's cache, which must live as long as the touched faces are read
  // through the collider.
  a_rCache.TouchedPrimitives.Reset();
  m_pTouched = &a_rCache.TouchedPrimitives;
  Matrix4x4 oToModel;
  float fScale;
  if (!a_rModel.HasTree() || !a_rModel.GetMeshInterface() || !ShapeToModel(a_pWorldSphere, a_pWorldModel, oToModel, fScale)) return false;

  const Point c = oToModel.TransformPoint(a_rSphere.m_Center);
  const float r = a_rSphere.m_fRadius * fScale;
  return Run(
      a_rCache, a_rModel, [&](const AABBNoLeafNode& a_rNode) { return SphereAABB(c, r, a_rNode.m_Center, a_rNode.m_Extents); },
      [&](const Point& a_rA, const Point& a_rB, const Point& a_rC) { return SphereTriangle(c, r, a_rA, a_rB, a_rC); });
}

bool OBBCollider::Collide(OBBCache& a_rCache, const OBB& a_rBox, const Model& a_rModel, const Matrix4x4* a_pWorldBox, const Matrix4x4* a_pWorldModel)
{
  BeginQuery();
  a_rCache.TouchedPrimitives.Reset();
  m_pTouched = &a_rCache.TouchedPrimitives;
  Matrix4x4 oToModel;
  float fScale;
  if (!a_rModel.HasTree() || !a_rModel.GetMeshInterface() || !ShapeToModel(a_pWorldBox, a_pWorldModel, oToModel, fScale)) return false;

  // The axes carry the scale; the extents stay.
  OBB oBox;
  oBox.m_Center = oToModel.TransformPoint(a_rBox.m_Center);
  oBox.m_Extents = a_rBox.m_Extents;
  // An axis scaled to length 2 doubles the box's reach in each projection, so applying fScale to
  // the extents as well would count the scale twice.
  for (int i = 0; i < 3; i++) oBox.m_Axes[i] = oToModel.TransformVector(a_rBox.m_Axes[i]);
  return Run(
      a_rCache, a_rModel, [&](const AABBNoLeafNode& a_rNode) { return OBBAABB(oBox, a_rNode.m_Center, a_rNode.m_Extents); },
      [&](const Point& a_rA, const Point& a_rB, const Point& a_rC) { return OBBTriangle(oBox, a_rA, a_rB, a_rC); });
}

bool LSSCollider::Collide(LSSCache& a_rCache, const LSS& a_rCapsule, const Model& a_rModel, const Matrix4x4* a_pWorldCapsule,
                          const Matrix4x4* a_pWorldModel)
{
  BeginQuery();
  a_rCache.TouchedPrimitives.Reset();
  m_pTouched = &a_rCache.TouchedPrimitives;
  Matrix4x4 oToModel;
  float fScale;
  if (!a_rModel.HasTree() || !a_rModel.GetMeshInterface() || !ShapeToModel(a_pWorldCapsule, a_pWorldModel, oToModel, fScale)) return false;

  LSS oCapsule;
  oCapsule.m_P0 = oToModel.TransformPoint(a_rCapsule.m_P0);
  oCapsule.m_P1 = oToModel.TransformPoint(a_rCapsule.m_P1);
  // One factor fits the radius when the placements scale evenly in all directions.
  oCapsule.m_fRadius = a_rCapsule.m_fRadius * fScale;
  return Run(
      a_rCache, a_rModel, [&](const AABBNoLeafNode& a_rNode) { return LSSAABB(oCapsule, a_rNode.m_Center, a_rNode.m_Extents); },
      [&](const Point& a_rA, const Point& a_rB, const Point& a_rC) { return LSSTriangle(oCapsule, a_rA, a_rB, a_rC); });
}

}  // namespace Opcode
