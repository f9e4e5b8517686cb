// A solid thing of the world that rays, spheres, swept spheres and boxes
// can hit. Every collision object is a hashed object of the world's hash and,
// while enabled, in the collision manager's list. Queries are answered by
// double dispatch: a mover asks a target through the operations below.
//
// The flag word carries the kind (0x2 simple, dummy, box and model; 0x4
// unit; 0x8 mesh) and bits of its creators; queries skip objects whose flags
// share a bit with their mask (a prober sets 0x800 on its own object).
#pragma once

#include "Math/TSphere.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Physics/AHashedObject.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"

namespace APhysics {
struct ARay;
}
namespace Vorlen {
class TOBBox;
}

class ACollisionData;
class ACollisionModelRayHitList;
class ACollisionObject;
class AHitResult;
class AUnit;

// The objects a box query hit: a count and room for every candidate of one
// query of the collision manager.
struct ACollisionObjectHitList
{
  static constexpr Vorlen::TINT32 MAX_OBJECTS = 20;

  // False, nothing added, when the list is full.
  Vorlen::TBOOL Add(ACollisionObject* a_pObject);

  Vorlen::TINT32 m_iCount = 0;
  ACollisionObject* m_apObjects[MAX_OBJECTS] = {};
};

class ACollisionObject : public AHashedObjectAuto, public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(ACollisionObject, Vorlen::TObject)

public:
  enum Flags : Vorlen::TUINT32
  {
    Flags_Primitive = 0x2,
    Flags_Unit = 0x4,
    Flags_Mesh = 0x8,
    Flags_Probe = 0x800,
  };

  // The vertical capsules of the primitive kinds run down from their top.
  static const Vorlen::TVector4 DOWN;
  // Tolerance of the engine's capsule tests.
  static constexpr Vorlen::TFLOAT TOLERANCE = 0.001f;

  ACollisionObject() : m_pCollisionData(TNULL), m_uiFlags(0) {}
  ~ACollisionObject() override = default;

  // The hashed object's operations: the radius times 1.2 around the position.
  Vorlen::TFLOAT GetHashRadius() override { return GetRadius() * 1.2f; }
  const Vorlen::TVector4* GetHashPosition() override { return reinterpret_cast<const Vorlen::TVector4*>(GetPosition()); }

  // Called by the collision manager every frame while the object is enabled.
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) = 0;
  // The result's distance starts at the ray's length; a hit writes the
  // object, the distance and the normal.
  virtual Vorlen::TBOOL CollideRay(const APhysics::ARay& a_rRay, AHitResult& a_rResult) = 0;
  // This object moves, sweeping a sphere of its radius from the start along
  // the direction; t (in/out) only ever falls and the normal is written only
  // when it does.
  virtual Vorlen::TBOOL SweepAgainst(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                     const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                     Vorlen::TFLOAT& a_rfStepGap) = 0;
  virtual Vorlen::TBOOL SweepAgainstNoNormal(ACollisionObject* a_pTarget, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                             const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT& a_rfStepGap) = 0;
  // This object asks; the target answers.
  virtual Vorlen::TBOOL CollideSphere(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT& a_rfDistance,
                                      Vorlen::TVector4& a_rNormal) = 0;
  virtual Vorlen::TBOOL CollideBox(ACollisionObject* a_pTarget, const Vorlen::TOBBox& a_rBox, ACollisionModelRayHitList* a_pContacts,
                                   ACollisionObjectHitList* a_pHitList, Vorlen::TFLOAT& a_rfValue, Vorlen::TVector4& a_rNormal)
  {
    return TFALSE;
  }
  virtual void SyncTransform() {}
  virtual const Vorlen::TSphere* GetBoundingSphere() = 0;
  virtual const Vorlen::TVector3* GetPosition() = 0;
  virtual Vorlen::TFLOAT GetRadius() = 0;
  virtual void GetVelocity(Vorlen::TVector4& a_rOut) = 0;
  virtual Vorlen::TFLOAT GetHeight() = 0;
  virtual Vorlen::TBOOL SetRadius(Vorlen::TFLOAT a_fRadius) { return TFALSE; }
  virtual AUnit* GetUnit() { return TNULL; }
  // The mover sweeps against this object: by default the mover's own sweep.
  virtual Vorlen::TBOOL CollideSweptSphere(ACollisionObject* a_pMover, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                           const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                           Vorlen::TFLOAT& a_rfStepGap)
  {
    return a_pMover->SweepAgainst(this, a_rfT, a_rDirection, a_rStart, a_rNormal, a_fStepLimit, a_rfStepGap);
  }
  virtual void Move(const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fScale) = 0;
  virtual void SetVelocity(const Vorlen::TVector4& a_rVelocity) = 0;

  // Into the collision manager's list (when the manager exists), then into
  // the hash.
  void Enable();
  // Out of the hash and the manager's list.
  void Disable();
  Vorlen::TBOOL IsEnabled() const { return Vorlen::T2GenericDList::Node::IsLinked(); }
  // (Re)assigns the hash cells, when the world has a hash.
  void Rehash();

  Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(Vorlen::TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  ACollisionData* GetCollisionData() const { return m_pCollisionData; }

  // The position as a point (w = 1).
  Vorlen::TVector4 GetPositionPoint() { return Vorlen::TVector4(*GetPosition()); }

protected:
  // A ray that met the object's shape: the object is hit; without
  // collision data at the shape's distance, otherwise at the data's nearest
  // face, with the faces' normals that face the ray averaged.
  Vorlen::TBOOL FinishRayHit(const APhysics::ARay& a_rRay, AHitResult& a_rResult, Vorlen::TFLOAT a_fShapeDistance);
  // The sweep of a sphere of a_fRadius against a target: a mesh's models,
  // else the target's vertical capsule and then its models.
  static Vorlen::TBOOL SweepSphereAgainst(ACollisionObject* a_pTarget, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                         const Vorlen::TVector4& a_rStart, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                         Vorlen::TFLOAT& a_rfStepGap);
  // A sphere (centre, radius) against the target's vertical capsule (or,
  // for a target without height, its sphere), then its models with the
  // sphere at a_rDataCentre.
  static Vorlen::TBOOL SphereAgainst(ACollisionObject* a_pTarget, const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius,
                                     const Vorlen::TVector4& a_rDataCentre, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rNormal);

  ACollisionData* m_pCollisionData;
  Vorlen::TUINT32 m_uiFlags;
};
