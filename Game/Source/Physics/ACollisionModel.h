// One collision mesh of a model made testable: an AABB tree over its
// triangles (built, or taken from the model's "CollisionTree" record) that
// answers ray, sphere, box, capsule and swept-sphere queries, placed by the
// collision data that owns the model's set.
//
// Placement: M is the data's matrix for the mesh's bone and s the data's
// scale (at least 0.001). A query shape is taken into model space through
// the inverse of M (lengths divided by s) unless s is 1, when the kit is
// given M; distances found in model space are multiplied by s on the way
// out, except those a hit list keeps.
//
// All models share one set of colliders and containers (s_pCache), made by
// CreateCache: the queries are not re-entrant and belong to the thread that
// made the cache, which they assert.
#pragma once

#include <thread>

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Opcode/Opcode.h"

namespace Vorlen {
class TModel;
class TModelCollisionData;
class TOBBox;
}  // namespace Vorlen

class ACollisionData;
class ACollisionModelRayHitList;

class ACollisionModel
{
public:
  static constexpr Vorlen::TINT32 CACHE_FACES = 256;
  // Touched faces a swept sphere examines.
  static constexpr Vorlen::TUINT32 MAX_SWEPT_FACES = 200;

  // The colliders and their containers, shared by every query.
  struct Cache
  {
    Cache();

    Opcode::RayCollider m_oRayCollider;
    Opcode::CollisionFaces m_oRayFaces;
    Opcode::SphereCollider m_oSphereCollider;
    Opcode::SphereCache m_oSphereCache;
    Opcode::LSSCollider m_oLSSCollider;
    Opcode::LSSCache m_oLSSCache;
    Opcode::OBBCollider m_oOBBCollider;
    Opcode::OBBCache m_oOBBCache;
    std::thread::id m_oOwner;
  };

  ACollisionModel();
  virtual ~ACollisionModel();
  ACollisionModel(const ACollisionModel&) = delete;
  ACollisionModel& operator=(const ACollisionModel&) = delete;

  // Builds the model of collision mesh a_iMeshIndex. A mesh without
  // vertices or indices gives an empty model (true); queries on it find
  // nothing. A stored tree that does not lie inside the model's file or
  // does not fit the mesh is logged and replaced by one built here.
  Vorlen::TBOOL Create(Vorlen::TINT32 a_iMeshIndex, Vorlen::TModel* a_pModel);

  const Vorlen::TModelCollisionData* GetCollisionMesh() const;

  static void CreateCache();
  static void DestroyCache();
  static Cache* s_pCache;

  // The nearest face the ray (unit direction) meets below the distance,
  // which receives its distance.
  Vorlen::TBOOL CollideRay(ACollisionData* a_pData, const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfDistance,
                           Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull);
  // As CollideRay; the list first loses the hits farther than the face and
  // then takes it, with its model-space distance, unless it is full.
  Vorlen::TBOOL CollideRayHits(ACollisionData* a_pData, const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection,
                               Vorlen::TFLOAT& a_rfDistance, ACollisionModelRayHitList* a_pHits, Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull);
  // Lowers the distance (from the sphere's centre to the nearest face it
  // reaches, below the radius) and sets the normal; true when a face did.
  Vorlen::TBOOL CollideSphere(ACollisionData* a_pData, const Vorlen::TVector4& a_rSphere, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal,
                              Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask);
  // Every face touched goes into the list (distance 0); the answer is the
  // collider's contact.
  Vorlen::TBOOL CollideSphereHits(ACollisionData* a_pData, const Vorlen::TVector4& a_rSphere, ACollisionModelRayHitList* a_pHits,
                                  Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask);
  Vorlen::TBOOL CollideBoxHits(ACollisionData* a_pData, const Vorlen::TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, Vorlen::TINT32 a_iSurfaceType,
                               Vorlen::TUINT32 a_uiTypeMask);
  // CollideSphereHits for the sphere halfway between the boxes' centres,
  // its radius their distance plus the start box's bounding radius.
  Vorlen::TBOOL CollideSweptBoxHits(ACollisionData* a_pData, const Vorlen::TOBBox& a_rStart, const Vorlen::TOBBox& a_rEnd,
                                    ACollisionModelRayHitList* a_pHits, Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask);
  // A sphere of radius r from start along the unit direction for t. On a
  // contact t becomes its distance, the normal the face's, the edge flag
  // whether an edge or corner was met, the plane distance the lowest signed
  // distance of a contact point from its face's plane, and the step gap the
  // sphere's lowest model z at the start less the face's highest corner z,
  // or -1 when that exceeds the step limit. Only the first 200 faces the
  // capsule around the sweep touches are examined.
  Vorlen::TBOOL CollideSweptSphere(ACollisionData* a_pData, const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius,
                                   const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfT, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                   Vorlen::TFLOAT& a_rfStepGap, Vorlen::TFLOAT& a_rfPlaneDistance, Vorlen::TBOOL& a_rbEdge, Vorlen::TUINT32 a_uiTypeMask);

  Vorlen::TBOOL IsEmpty() const { return !m_oOpcodeModel.HasTree(); }
  // Whether the tree in use is the one stored in the model's file.
  Vorlen::TBOOL UsesStoredTree() const { return m_oOpcodeModel.HasTree() && !m_oOpcodeModel.OwnsTree(); }
  const Opcode::Model& GetOpcodeModel() const { return m_oOpcodeModel; }
  const Vorlen::TVector4& GetBoundingCentre() const { return m_vBoundingCentre; }
  Vorlen::TFLOAT GetBoundingRadius() const { return m_fBoundingRadius; }
  Vorlen::TModel* GetModel() const { return m_pModel; }
  Vorlen::TINT32 GetMeshIndex() const { return m_iMeshIndex; }

  // Whether the face's collision group is left out by the type mask, and
  // whether it has the surface type (-1: any).
  static Vorlen::TBOOL IsFaceMasked(const Vorlen::TModelCollisionData& a_rMesh, Vorlen::TUINT32 a_uiFace, Vorlen::TUINT32 a_uiTypeMask);
  static Vorlen::TBOOL HasSurfaceType(const Vorlen::TModelCollisionData& a_rMesh, Vorlen::TUINT32 a_uiFace, Vorlen::TINT32 a_iSurfaceType);
  // The type of the face's collision group (0 for a mesh without groups).
  static Vorlen::TINT32 GetFaceType(const Vorlen::TModelCollisionData& a_rMesh, Vorlen::TUINT32 a_uiFace);

private:
  // The cache, when it exists and this thread made it.
  static Cache* UseCache();
  // The nearest face of a ray: false when none; a_rfModelDistance in model
  // space, a_rfScale the placement's scale.
  Vorlen::TBOOL CastRay(ACollisionData* a_pData, const Vorlen::TVector4& a_rOrigin, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fDistance,
                        Vorlen::TUINT32 a_uiTypeMask, Vorlen::TBOOL a_bCull, Vorlen::TFLOAT& a_rfModelDistance, Vorlen::TUINT32& a_ruiFace,
                        Vorlen::TFLOAT& a_rfScale);
  // Appends the touched faces of a volume query.
  void AppendTouched(ACollisionData* a_pData, const Opcode::VolumeCollider& a_rCollider, ACollisionModelRayHitList* a_pHits,
                     Vorlen::TINT32 a_iSurfaceType, Vorlen::TUINT32 a_uiTypeMask) const;

  Vorlen::TVector4 m_vBoundingCentre;
  Vorlen::TFLOAT m_fBoundingRadius;
  Vorlen::TModel* m_pModel;
  Vorlen::TINT32 m_iMeshIndex;
  Opcode::Model m_oOpcodeModel;
  Opcode::MeshInterface m_oMeshInterface;
};
