// Collision in the running game: a game-system task and singleton. Each
// frame every enabled collision object follows its owner and the vehicle
// simulation advances in fixed steps of 1/60 s; between frames it answers
// rays, spheres, swept spheres and boxes against the collision objects the
// object hash finds (at most 20 per query, asked by double dispatch) and the
// terrain, and moves units' bodies by sliding (MoveSphere).
//
// Object masks: an object whose flag word shares a bit with the mask is
// passed over (kind bits 0x2, 0x4, 0x8; 0x800 marks a prober's own object);
// bit 0x1 leaves the terrain out. Terrain masks are type masks of the
// terrain's faces.
//
// It creates the object hash of each world (CreateObjectHash) and owns the
// static storage of the vehicle simulation and the shared ray-hit vector.
#pragma once

#include "Math/TVector4.h"
#include "Physics/ACollisionObject.h"
#include "Physics/AHitResult.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"
#include "VorlenTools/T2DynamicVector.h"

namespace APhysics {
struct ARay;
}
namespace Vorlen {
class TOBBox;
}

class ACollisionModelRayHitList;
class AObjectHashMain;
class AUnit;
class AUnitProxy;

class ACollisionManager : public Vorlen::TTask, public Vorlen::TSingleton<ACollisionManager>
{
  TDECLARE_CLASS(ACollisionManager, Vorlen::TTask)

public:
  typedef Vorlen::T2DynamicVector<AHitResult> HitVector;

  // The float nearest 1/60.
  static constexpr Vorlen::TFLOAT STEP = 0.016666668f;
  // Candidates a query takes from the object hash.
  static constexpr Vorlen::TINT32 MAX_QUERY_OBJECTS = 20;
  // Cell entries of a world's object hash.
  static constexpr Vorlen::TINT32 NUM_HASH_ENTRIES = 6500;
  // The object bit of a prober's own object, and the terrain bit.
  static constexpr Vorlen::TUINT32 MASK_PROBE = 0x800;
  static constexpr Vorlen::TUINT32 MASK_TERRAIN = 0x1;
  // The word bit of a terrain hit (CollideSweptSphere).
  static constexpr Vorlen::TUINT32 HIT_TERRAIN = 0x1;
  // The most sub-steps of a sliding move.
  static constexpr Vorlen::TINT32 MAX_SLIDE_STEPS = 15;

  ACollisionManager();
  // Every collision object should have been disabled; any still listed is
  // unlinked so that none points into a manager that is gone.
  ~ACollisionManager() override;

  // Task
  Vorlen::TBOOL Reset() override;
  // The statics, the clock at 0.
  Vorlen::TBOOL OnCreate() override;
  // Every object's Update in list order (while enabled), then the vehicle
  // steps.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnDestroy() override;
  // Both drop a partial step.
  void OnActivate() override;
  void OnDeactivate() override;

  // The enabled collision objects, linked by ACollisionObject::Enable.
  Vorlen::T2DList<ACollisionObject>& GetObjectList() { return m_oObjects; }

  // The object hash of a world: kind 3 spans x -1250 to 1150 and z -1000
  // to 1950 in 24 x 24 cells, every other kind x -400 to 400 and z -200 to
  // 200 in 18 x 18.
  static AObjectHashMain* CreateObjectHash(Vorlen::TINT32 a_iWorldKind);
  static void DestroyObjectHash();
  // The world grid of an instance set: the hash is made for it, or the one
  // there takes its bounds.
  static void SetupForInstanceSet(Vorlen::TINT32 a_iInstanceSet);

  // Vehicle clock: whole steps from the accumulator.
  void StepVehicles(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TFLOAT GetAccumulator() const { return m_fAccumulator; }
  void SetAccumulator(Vorlen::TFLOAT a_fSeconds) { m_fAccumulator = a_fSeconds; }
  Vorlen::TFLOAT GetStep() const { return m_fStep; }
  Vorlen::TBOOL IsVehicleStepEnabled() const { return m_bStepVehicles; }
  void SetVehicleStepEnabled(Vorlen::TBOOL a_bEnabled) { m_bStepVehicles = a_bEnabled; }
  // The per-frame update of the collision objects (on by default).
  Vorlen::TBOOL IsObjectUpdateEnabled() const { return m_bUpdateObjects; }
  void SetObjectUpdateEnabled(Vorlen::TBOOL a_bEnabled) { m_bUpdateObjects = a_bEnabled; }

  // Rays

  // The nearest hit of the terrain or an object not of the unit; the
  // distance receives it, or the ray's length.
  Vorlen::TBOOL CollideRay(AUnit* a_pIgnoredUnit, const APhysics::ARay& a_rRay, Vorlen::TFLOAT& a_rfDistance, Vorlen::TUINT32 a_uiTerrainMask,
                           Vorlen::TUINT32 a_uiObjectMask);
  // The distance is written only on a hit.
  Vorlen::TBOOL CollideRayWithTerrain(const APhysics::ARay& a_rRay, Vorlen::TFLOAT& a_rfDistance, Vorlen::TUINT32 a_uiTerrainMask);
  // The distance receives the hit distance or the ray's length.
  Vorlen::TBOOL CollideRayWithTerrain(AUnit* a_pUnused, const APhysics::ARay& a_rRay, Vorlen::TFLOAT& a_rfDistance, Vorlen::TUINT32 a_uiTerrainMask);
  // Every object hit is appended to the vector (when given), the nearest
  // kept; true when an object is hit before any terrain.
  Vorlen::TBOOL CollideRayWithObjects(AUnit* a_pIgnoredUnit, const APhysics::ARay& a_rRay, HitVector* a_pHits, AHitResult& a_rNearest,
                                      Vorlen::TUINT32 a_uiTerrainMask, Vorlen::TUINT32 a_uiObjectMask);

  // Swept spheres

  // The mover swept against the objects near its path; t falls to each
  // contact; a start inside objects gives the deepest (most negative) t.
  // The object hit last, or null.
  ACollisionObject* SweepObject(ACollisionObject* a_pMover, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT& a_rfT, const Vorlen::TVector4& a_rDirection,
                                const Vorlen::TVector4& a_rStart, Vorlen::TUINT32 a_uiObjectMask, Vorlen::TFLOAT a_fStepLimit,
                                Vorlen::TFLOAT* a_pfStepGap);
  // SweepObject with a sphere of that radius at the start.
  ACollisionObject* SweepSphere(const Vorlen::TVector4& a_rStart, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT& a_rfT,
                                Vorlen::TVector4& a_rNormal, Vorlen::TUINT32 a_uiObjectMask, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT* a_pfStepGap);
  // The objects, then the terrain up to the object contact: the hit
  // object's flag word, with bit 0x1 for the terrain; 0 for no hit.
  Vorlen::TUINT32 CollideSweptSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, ACollisionObject* a_pMover,
                                     const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT& a_rfT, Vorlen::TVector4& a_rNormal, Vorlen::TFLOAT a_fStepLimit,
                                     Vorlen::TFLOAT& a_rfStepGap, Vorlen::TFLOAT& a_rfPlaneDistance, void* a_pReserved, Vorlen::TUINT32 a_uiObjectMask,
                                     ACollisionObject** a_ppObjectOut, Vorlen::TUINT32 a_uiTerrainMask);

  // Spheres and boxes

  // The last object the mover's sphere meets, or null.
  ACollisionObject* CollideSphereWithObjects(const Vorlen::TVector4& a_rCentre, ACollisionObject* a_pMover, Vorlen::TFLOAT& a_rfDistance,
                                             Vorlen::TVector4& a_rNormal, Vorlen::TUINT32 a_uiObjectMask);
  static Vorlen::TBOOL CollideSphereWithWorld(const Vorlen::TVector4& a_rCentre, ACollisionObject* a_pMover, Vorlen::TFLOAT& a_rfDistance,
                                              Vorlen::TVector4& a_rNormal, Vorlen::TUINT32 a_uiObjectMask, Vorlen::TUINT32 a_uiTerrainMask);
  // The last object the mover's box test meets, or null.
  ACollisionObject* CollideBoxWithObjects(const Vorlen::TOBBox& a_rBox, ACollisionObject* a_pMover, ACollisionModelRayHitList* a_pContacts,
                                          ACollisionObjectHitList* a_pHitList, Vorlen::TFLOAT& a_rfValue, Vorlen::TVector4& a_rNormal,
                                          Vorlen::TUINT32 a_uiObjectMask);
  static Vorlen::TBOOL CollideBoxWithTerrain(const Vorlen::TOBBox& a_rBox, ACollisionModelRayHitList* a_pHits, Vorlen::TUINT32 a_uiTerrainMask);
  static Vorlen::TBOOL PushOutSphereFromTerrain(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TVector4& a_rOut,
                                                Vorlen::TUINT32 a_uiTerrainMask);

  // Units

  // The first unit near the ray's origin (not among the first a_iNumSkip of
  // the skip list) whose collision object the ray hits, else player 0's
  // unit when hit; the reference receives its proxy.
  static Vorlen::TBOOL FindUnitHitByRay(const APhysics::ARay& a_rRay, Vorlen::TFLOAT a_fRadius, Vorlen::TRef<AUnitProxy>& a_rUnitOut,
                                        AHitResult& a_rResult, Vorlen::TINT32 a_iNumSkip, AUnit* const* a_ppSkip);
  // The first such unit within 4 radii whose body lies within 2 radii.
  static Vorlen::TBOOL FindUnitNearPoint(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TRef<AUnitProxy>& a_rUnitOut,
                                         Vorlen::TINT32 a_iNumSkip, AUnit* const* a_ppSkip);
  // Whether queries may test the object under the mask: not masked, not of
  // a unit flagged 0x1 or 0x20 or with its model hidden, and for a mesh
  // object only while its scene object updates its skeleton.
  static Vorlen::TBOOL IsCollidable(ACollisionObject* a_pObject, Vorlen::TUINT32 a_uiObjectMask);

  // Sliding movement of a sphere (a walking unit's body): at most 15
  // sub-steps. See the definition for the arguments.
  Vorlen::TBOOL MoveSphere(const Vorlen::TVector4& a_rStart, Vorlen::TFLOAT a_fRadius, ACollisionObject* a_pMover, const Vorlen::TVector4& a_rDirection,
                           Vorlen::TFLOAT& a_rfDistance, Vorlen::TFLOAT a_fStepLimit, Vorlen::TFLOAT a_fFriction, Vorlen::TFLOAT& a_rfLowestStepGap,
                           Vorlen::TVector4& a_rEndOut, Vorlen::TVector4& a_rDirectionOut, Vorlen::TUINT32 a_uiObjectMask, Vorlen::TUINT32 a_uiTerrainMask,
                           Vorlen::TBOOL a_bUseSlope, Vorlen::TBOOL* a_pbPushedOut, Vorlen::TFLOAT a_fSlopeLow, Vorlen::TFLOAT a_fSlopeHigh,
                           Vorlen::TFLOAT a_fSlideLimit);

  // Whether a sphere already touches the terrain and the direction points
  // into one of the touched faces (false when a_uiFlags leaves the terrain
  // out).
  static Vorlen::TBOOL StartsInside(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, const Vorlen::TVector4& a_rDirection,
                                    Vorlen::TUINT32 a_uiFlags, Vorlen::TUINT32 a_uiTerrainMask);
  // A slide whose direction's y is at most a_fLower keeps its length; one
  // above a_fUpper is scaled by min(1, (y - upper)^0.4 / (1 - upper)); any
  // other is dropped.
  static void SlopeLimitSlide(Vorlen::TFLOAT& a_rfLength, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLower, Vorlen::TFLOAT a_fUpper);
  // Whether the sphere intersects the terrain; a_rOut receives it pushed
  // clear.
  static Vorlen::TBOOL IsSphereInTerrain(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TVector4& a_rOut,
                                         Vorlen::TUINT32 a_uiTerrainMask)
  {
    return PushOutSphereFromTerrain(a_rCentre, a_fRadius, a_rOut, a_uiTerrainMask);
  }

  // The shared vector of the object hits of a ray.
  static HitVector* ms_pRayHits;

private:
  void CreateStatics();
  void DestroyStatics();
  // The candidates of the hash near a ray of the given length.
  static AHashedObject** QueryRay(const APhysics::ARay& a_rRay, Vorlen::TFLOAT a_fLength, Vorlen::TINT32& a_riCount);
  // Whether a unit passes the unit finders' filter.
  static ACollisionObject* GetCandidateObject(AUnit* a_pUnit, Vorlen::TINT32 a_iNumSkip, AUnit* const* a_ppSkip, Vorlen::TBOOL a_bFull);

  Vorlen::T2DList<ACollisionObject> m_oObjects;
  Vorlen::TFLOAT m_fAccumulator;
  Vorlen::TFLOAT m_fStep;
  Vorlen::TBOOL m_bStepVehicles;
  Vorlen::TBOOL m_bUpdateObjects;
};
