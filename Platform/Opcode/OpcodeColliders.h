// The colliders: a ray, a sphere, an oriented box or a capsule against a
// model's tree. Each query walks the tree from its top node, skips every
// subtree whose box the shape misses, and tests the shape against the
// triangles left.
//
// Common settings:
// - first contact: stop at the first triangle found;
// - temporal coherence: with first contact, test first the triangle the
//   cache found last on the same model (the answer is the same, found
//   sooner); without first contact it changes nothing;
// - primitive tests: off reports every triangle under a box the shape
//   meets, without testing the triangle itself.
//
// A placement of the model (model to world) and, for the volumes, of the
// shape (shape to world) may be given; null means none. The shape is taken
// into the model's space for the walk.
//
// A collider keeps its walking stack between queries; it and the caches may
// be used by one thread at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "OpcodeContainers.h"
#include "OpcodeModel.h"
#include "OpcodeTypes.h"

namespace Opcode {

class Collider
{
public:
  void SetFirstContact(bool a_bOn) { m_bFirstContact = a_bOn; }
  void SetTemporalCoherence(bool a_bOn) { m_bTemporalCoherence = a_bOn; }
  void SetPrimitiveTests(bool a_bOn) { m_bPrimitiveTests = a_bOn; }
  bool GetFirstContact() const { return m_bFirstContact; }
  bool GetTemporalCoherence() const { return m_bTemporalCoherence; }
  bool GetPrimitiveTests() const { return m_bPrimitiveTests; }

  // Whether the last query found anything.
  bool GetContactStatus() const { return m_bContact; }
  // Boxes and triangles the last query tested.
  uint32_t GetNbVolumeTests() const { return m_uiNbVolumeTests; }
  uint32_t GetNbPrimitiveTests() const { return m_uiNbPrimitiveTests; }

protected:
  // Walks the model's tree: a_fnVisitBox (node) says whether to enter a
  // node, a_fnVisitLeaf (face) handles a triangle and answers false to end
  // the walk.
  template <typename BoxTest, typename LeafVisit>
  void Walk(const Model& a_rModel, BoxTest a_fnBoxTest, LeafVisit a_fnVisitLeaf);
  void BeginQuery();

  bool m_bFirstContact = false;
  bool m_bTemporalCoherence = false;
  bool m_bPrimitiveTests = true;
  bool m_bContact = false;
  uint32_t m_uiNbVolumeTests = 0;
  uint32_t m_uiNbPrimitiveTests = 0;
  std::vector<const AABBNoLeafNode*> m_oStack;
};

class RayCollider : public Collider
{
public:
  // Closest hit: only the nearest face is kept.
  void SetClosestHit(bool a_bOn) { m_bClosestHit = a_bOn; }
  // Culling: faces seen from behind are passed through.
  void SetCulling(bool a_bOn) { m_bCulling = a_bOn; }
  // Faces farther along the ray are ignored.
  void SetMaxDist(float a_fMaxDist) { m_fMaxDist = a_fMaxDist; }
  // Where the faces go; the list is emptied by each query. Without one the
  // query only answers whether a face is hit.
  void SetDestination(CollisionFaces* a_pFaces) { m_pDestination = a_pFaces; }

  // The ray's direction is expected to have unit length; distances are
  // along it, in the world's units. The cache (optional) holds the face
  // found last, for temporal coherence.
  bool Collide(const Ray& a_rWorldRay, const Model& a_rModel, const Matrix4x4* a_pWorld = nullptr, uint32_t* a_puiCache = nullptr);

  uint32_t GetNbIntersections() const { return m_uiNbIntersections; }

private:
  bool m_bClosestHit = false;
  bool m_bCulling = true;
  float m_fMaxDist = 3.4028235e38f;
  CollisionFaces* m_pDestination = nullptr;
  uint32_t m_uiNbIntersections = 0;
};

// What a volume query found, and what temporal coherence remembers.
class VolumeCache
{
public:
  VolumeCache() = default;
  VolumeCache(const VolumeCache&) = delete;
  VolumeCache& operator=(const VolumeCache&) = delete;

  Container TouchedPrimitives;

private:
  friend class VolumeCollider;
  const Model* m_pLastModel = nullptr;
  uint32_t m_uiLastFace = 0;
};

class SphereCache : public VolumeCache
{
};
class OBBCache : public VolumeCache
{
};
class LSSCache : public VolumeCache
{
};

class VolumeCollider : public Collider
{
public:
  // The faces the last query touched (in the cache it used).
  uint32_t GetNbTouchedPrimitives() const { return m_pTouched ? m_pTouched->GetNbEntries() : 0; }
  const uint32_t* GetTouchedPrimitives() const { return m_pTouched ? m_pTouched->GetEntries() : nullptr; }

protected:
  // Runs a walk for a shape already in the model's space.
  template <typename BoxTest, typename PrimTest>
  bool Run(VolumeCache& a_rCache, const Model& a_rModel, BoxTest a_fnBoxTest, PrimTest a_fnPrimTest);
  // The placement that takes the shape into the model's space (identity
  // when neither is given), with the scale it applies; false when the
  // model's placement cannot be inverted.
  static bool ShapeToModel(const Matrix4x4* a_pWorldShape, const Matrix4x4* a_pWorldModel, Matrix4x4& a_rOut, float& a_rfScale);

  Container* m_pTouched = nullptr;
};

class SphereCollider : public VolumeCollider
{
public:
  bool Collide(SphereCache& a_rCache, const Sphere& a_rSphere, const Model& a_rModel, const Matrix4x4* a_pWorldSphere = nullptr,
               const Matrix4x4* a_pWorldModel = nullptr);
};

class OBBCollider : public VolumeCollider
{
public:
  bool Collide(OBBCache& a_rCache, const OBB& a_rBox, const Model& a_rModel, const Matrix4x4* a_pWorldBox = nullptr,
               const Matrix4x4* a_pWorldModel = nullptr);
};

class LSSCollider : public VolumeCollider
{
public:
  bool Collide(LSSCache& a_rCache, const LSS& a_rCapsule, const Model& a_rModel, const Matrix4x4* a_pWorldCapsule = nullptr,
               const Matrix4x4* a_pWorldModel = nullptr);
};

}  // namespace Opcode
