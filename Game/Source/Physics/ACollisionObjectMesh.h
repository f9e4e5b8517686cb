// A collision object over a scene object whose model carries collision
// meshes: it owns a collision model set and the collision data that places
// it by the scene object's transform, and answers through them. It counts
// as enabled while the scene object's skeleton update is on; queries of a
// mesh that is not answer false.
#pragma once

#include "Physics/ACollisionObjectSimple.h"

namespace Vorlen {
class TSceneObject;
}

class ACollisionModelSet;

class ACollisionObjectMesh : public ACollisionObjectSimple
{
  TDECLARE_CLASS(ACollisionObjectMesh, ACollisionObjectSimple)

public:
  ACollisionObjectMesh();
  // Frees the collision data and the set it owns.
  ~ACollisionObjectMesh() override;

  // Binds the object to the scene object once (a bound object answers
  // true at once): the bounding sphere of the model's first level, the set
  // and data when the model has collision meshes; then enables.
  Vorlen::TBOOL CreateFromSceneObject(Vorlen::TSceneObject* a_pSceneObject);
  // The bounding sphere's centre from the scene object's current transform,
  // and a rehash; nothing while unbound.
  void RefreshBounds();
  Vorlen::TBOOL IsMeshEnabled() const;
  Vorlen::TSceneObject* GetSceneObject() const { return m_pSceneObject; }
  ACollisionModelSet* GetModelSet() const { return m_pModelSet; }

  const Vorlen::TVector4* GetHashPosition() override { return &m_vCentre; }
  Vorlen::TBOOL CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult) override;
  // The target's models test a sphere of this mesh's radius at the centre.
  Vorlen::TBOOL CollideSphere(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT& a_rfDistance,
                              Vorlen::TVector4& a_rNormal) override;
  const Vorlen::TSphere* GetBoundingSphere() override { return &m_oLocalSphere; }
  const Vorlen::TVector3* GetPosition() override { return &m_vCentre.AsVector3(); }
  Vorlen::TFLOAT GetRadius() override { return m_fSphereRadius; }
  Vorlen::TFLOAT GetHeight() override { return m_fMeshHeight; }

  // The ray against the models: the nearest hit within the length gives the
  // result's distance and surface value (object and normal not written).
  virtual Vorlen::TBOOL CollideRayWithModels(const APhysics::ARay& a_rRay, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength,
                                             AHitResult& a_rResult);
  // The sliding move of this mesh's sphere over its own models; the values
  // are the step limit and the slide factor, the outputs the step gap and
  // the final position.
  virtual Vorlen::TBOOL MoveSphereThroughModels(Vorlen::TFLOAT& a_rfDistance, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fIgnored,
                                                Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap, Vorlen::TFLOAT a_fSlideFactor,
                                                Vorlen::TVector4& a_rOutPosition);
  // This mesh's sphere swept through its own models.
  virtual Vorlen::TBOOL SweepOwnSphereThroughModels(Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection, Vorlen::TVector4& a_rNormal,
                                                    Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap, Vorlen::TFLOAT& a_rfPlaneDistance);
  // A sphere of this mesh's radius swept from the start through the
  // target's models.
  virtual Vorlen::TBOOL SweepSphereThroughTargetModels(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                                       const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rNormal);
  virtual Vorlen::TBOOL ReservedQuery(void*, void*, void*, void*) { return TFALSE; }

private:
  ACollisionModelSet* m_pModelSet;
  Vorlen::TSceneObject* m_pSceneObject;
  Vorlen::TSphere m_oLocalSphere;
  Vorlen::TVector4 m_vCentre;
  Vorlen::TFLOAT m_fSphereRadius;
  Vorlen::TFLOAT m_fMeshHeight;
};
