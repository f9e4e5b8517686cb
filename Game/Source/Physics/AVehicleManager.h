// The static owner of the vehicle simulation: the registered bodies and
// vehicles, the per-step contact pool, the pools of every bike and car, the
// switches of the box sweeps, and the step. The collision manager creates
// the storage with its task, frees it with the task and steps the
// simulation in fixed steps of 1/60 s.
//
// A step: contacts emptied; body-body box contacts; every body's shape
// swept against the world (terrain faces and collision objects) into
// contacts with an impulse response; the contacts of each body resolved
// into one impulse and one position correction; the vehicles' forces; the
// integration; the contacts handed to the bodies' handlers; the vehicles'
// post-updates.
//
//   APhysicsBike* pBike = AVehicleManager::CreateBike();
//   pBike->Init(oBike, oVehicle, oFront, oRear);
//   pBike->Place(vPosition, qOrientation);
//   AVehicleManager::AddVehicle(pBike);
//   ...
//   AVehicleManager::RemoveVehicle(pBike);
//   AVehicleManager::DestroyBike(pBike);
#pragma once

#include "Math/TOBBox.h"
#include "Physics/ARigidBody.h"
#include "Physics/AVehicleRayCast.h"
#include "Vorlen/T2Vector.h"

class ACollisionObject;
class APhysicsBike;
class APhysicsCar;
class APhysicsVehicle;
class ASteer;

class AVehicleManager
{
public:
  static constexpr Vorlen::TINT32 MAX_BODIES = 8;
  static constexpr Vorlen::TINT32 MAX_VEHICLES = 8;
  static constexpr Vorlen::TINT32 MAX_VEHICLE_STEERS = 8;
  static constexpr Vorlen::TINT32 NUM_CONTACTS = 32;
  // Bikes and cars each pool.
  static constexpr Vorlen::TINT32 POOL_SIZE = 8;
  // Faces one box query takes; later ones are ignored.
  static constexpr Vorlen::TINT32 MAX_TRIANGLES = 512;

  AVehicleManager() = delete;

  // Storage (the collision manager task)

  // Lists emptied, no contact used, 32 contact records made and reset, both
  // switches off, one iteration.
  static void CreateStorage();
  // Frees the contacts and empties the lists.
  static void DestroyStorage();

  // How far inside the world's bounds a vehicle's body stays.
  static constexpr Vorlen::TFLOAT WORLD_MARGIN = 1.0f;

  // One simulation step; vehicles end it inside the world's bounds.
  static void Update(Vorlen::TFLOAT a_fDeltaTime);
  // A vehicle whose body left the world's bounds is put back at their edge,
  // its speed across the edge gone.
  static void KeepInsideWorld(APhysicsVehicle* a_pVehicle);
  // The steps run since the program started.
  static Vorlen::TUINT32 GetNumSteps() { return ms_uiNumSteps; }

  // Registration: a ninth entry is refused (asserted); removal closes the
  // gap in order and ignores what is not listed.
  static void AddBody(ARigidBody* a_pBody);
  static void RemoveBody(ARigidBody* a_pBody);
  static void AddVehicle(APhysicsVehicle* a_pVehicle);
  static void RemoveVehicle(APhysicsVehicle* a_pVehicle);
  // The steers that drive a vehicle: a bike or racing-car steer is listed
  // once it has set its vehicle up, until it goes.
  static void AddSteer(ASteer* a_pSteer);
  static void RemoveSteer(ASteer* a_pSteer);

  // The pools: a vehicle constructed in a free slot (null, asserted, when
  // all 8 are taken), to be initialised and placed; destroying runs its
  // destructor and frees the slot.
  static APhysicsBike* CreateBike();
  static APhysicsCar* CreateCar();
  static void DestroyBike(APhysicsBike* a_pBike);
  static void DestroyCar(APhysicsCar* a_pCar);
  static Vorlen::TINT32 GetNumFreeBikes();
  static Vorlen::TINT32 GetNumFreeCars();

  // The next free contact record of this step, reset; null when all 32 are
  // in use.
  static ARigidBodyContact* AllocContact();

  // How often each sweep of a body's shape is repeated in one step.
  static void SetIterationCount(Vorlen::TINT32 a_iCount) { ms_iIterationCount = a_iCount; }
  static Vorlen::TINT32 GetIterationCount() { return ms_iIterationCount; }

  // World collision of one body

  // A sphere from one point to another: an overlap at the start (time 0),
  // else the first contact of the sweep.
  static Vorlen::TBOOL SweepSphere(ARigidBody* a_pBody, AVehicleRayCast* a_pOut, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo,
                                   Vorlen::TFLOAT a_fRadius);
  // Each sweeps the body-space primitive from the previous transform to the
  // current one, iteration-count times, into world contacts; true when the
  // body holds a contact.
  static Vorlen::TBOOL CollideSphere(ARigidBody* a_pBody, const Vorlen::TVector4& a_rLocalCentreAndRadius, Vorlen::TFLOAT a_fDeltaTime);
  static Vorlen::TBOOL CollidePoints(ARigidBody* a_pBody, const Vorlen::TVector4* a_pPoints, Vorlen::TINT32 a_iCount, Vorlen::TFLOAT a_fDeltaTime);
  // Unswept: the current box is pushed out (PushOutBox).
  static Vorlen::TBOOL CollideBox(ARigidBody* a_pBody, const Vorlen::TOBBox& a_rLocalBox, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bSwept);
  // By the shape's kind (a box is swept).
  static Vorlen::TBOOL CollideShape(ARigidBody* a_pBody, Vorlen::TFLOAT a_fDeltaTime);
  // The collide operation, then ResolveContacts.
  static Vorlen::TBOOL CollideSphereAndResolve(ARigidBody* a_pBody, const Vorlen::TVector4& a_rLocalCentreAndRadius, Vorlen::TFLOAT a_fDeltaTime,
                                               Vorlen::TINT32& a_riCount, Vorlen::TVector4& a_rImpulse);
  static Vorlen::TBOOL CollidePointsAndResolve(ARigidBody* a_pBody, const Vorlen::TVector4* a_pPoints, Vorlen::TINT32 a_iNumPoints,
                                               Vorlen::TFLOAT a_fDeltaTime, Vorlen::TINT32& a_riCount, Vorlen::TVector4& a_rImpulse);
  static Vorlen::TBOOL CollideBoxAndResolve(ARigidBody* a_pBody, const Vorlen::TOBBox& a_rLocalBox, Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bSwept,
                                            Vorlen::TINT32& a_riCount, Vorlen::TVector4& a_rImpulse);

  // The box moved from its previous to its current world place: cleaned
  // out of what it starts in, swept (while the sweep-test switch is on),
  // and cleaned out at the end; the hit carries the whole correction.
  static Vorlen::TBOOL SweepBox(ARigidBody* a_pBody, AVehicleRayCast* a_pOut, const Vorlen::TOBBox& a_rPrevious, const Vorlen::TOBBox& a_rCurrent);
  // The current box pushed out of what it meets, at most ten times.
  static Vorlen::TBOOL PushOutBox(ARigidBody* a_pBody, AVehicleRayCast* a_pOut, const Vorlen::TOBBox& a_rPrevious, const Vorlen::TOBBox& a_rCurrent);
  // A box against one collision object's box, capsule or sphere; the
  // normal points from the object to the box. Objects with collision data
  // answer false (their faces come with the terrain's).
  static Vorlen::TBOOL TestBoxObject(const Vorlen::TOBBox& a_rBox, ACollisionObject* a_pObject, Vorlen::TCollisionContact& a_rResult);

  // The response to a world hit (against the world material, friction 1
  // and restitution 0.1), the push out of it, and its contact record.
  static void AddWorldContact(ARigidBody* a_pBody, AVehicleRayCast* a_pHit, Vorlen::TFLOAT a_fDeltaTime);
  // The contacts that count (another body or an impulse) averaged into one
  // impulse at once, and the body moved by their corrections.
  static Vorlen::TBOOL ResolveContacts(ARigidBody* a_pBody, Vorlen::TINT32& a_riCount, Vorlen::TVector4& a_rImpulse);

  // Bodies against each other

  // The world bounding spheres overlap (strictly).
  static Vorlen::TBOOL BodiesMayTouch(ARigidBody* a_pA, ARigidBody* a_pB);
  // Their boxes; on a contact, a pair of contact records. True when a
  // holds a contact.
  static Vorlen::TBOOL CollideBodies(ARigidBody* a_pA, ARigidBody* a_pB, Vorlen::TFLOAT a_fDeltaTime);
  // Both bodies' corrections by their mass shares, the impulse between them
  // and a contact for each.
  static void AddBodyContact(ARigidBody* a_pA, ARigidBody* a_pB, AVehicleRayCast* a_pHit, Vorlen::TFLOAT a_fDeltaTime);

  static ARigidBodyContact* ms_pContacts;
  static Vorlen::TINT32 ms_iNumContacts;
  static Vorlen::TINT32 ms_iMaxContacts;
  static Vorlen::T2Vector<ARigidBody*, MAX_BODIES> ms_oBodies;
  static Vorlen::T2Vector<APhysicsVehicle*, MAX_VEHICLES> ms_oVehicles;
  static Vorlen::T2Vector<ASteer*, MAX_VEHICLE_STEERS> ms_oSteers;
  // The swept box test's switches (APhysicsVehicle::SetObjectCollisionEnabled
  // and APhysicsVehicle::SetUsePlaneNormals).
  static Vorlen::TBOOL ms_bObjectCollision;
  static Vorlen::TBOOL ms_bUsePlaneNormals;
  static Vorlen::TINT32 ms_iIterationCount;

private:
  static Vorlen::TUINT32 ms_uiNumSteps;
};
