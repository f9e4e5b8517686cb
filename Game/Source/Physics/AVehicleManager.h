// The static owner of the vehicle simulation: the registered bodies and
// vehicles, the per-step contact pool and the sweep switches. The collision
// manager creates the storage with its task, frees it with the task and
// steps the simulation in fixed steps.
// Least version: only what its callers need so far.
// The storage and the step count; a step simulates nothing yet.
#pragma once

#include "Physics/ARigidBody.h"
#include "Vorlen/T2Vector.h"

class APhysicsVehicle;

class AVehicleManager
{
public:
  static constexpr Vorlen::TINT32 MAX_BODIES = 8;
  static constexpr Vorlen::TINT32 MAX_VEHICLES = 8;
  static constexpr Vorlen::TINT32 NUM_CONTACTS = 32;

  AVehicleManager() = delete;

  // Lists emptied, no contact used, 32 contact records made and reset, both
  // switches off, one iteration.
  static void CreateStorage();
  // Frees the contacts and empties the lists.
  static void DestroyStorage();

  // One simulation step.
  static void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The next free contact of this step, reset; null when all are in use.
  static ARigidBodyContact* AllocContact();

  static void SetIterationCount(Vorlen::TINT32 a_iCount) { ms_iIterationCount = a_iCount; }
  static Vorlen::TINT32 GetIterationCount() { return ms_iIterationCount; }
  // The steps run since the program started.
  static Vorlen::TUINT32 GetNumSteps() { return ms_uiNumSteps; }

  static ARigidBodyContact* ms_pContacts;
  static Vorlen::TINT32 ms_iNumContacts;
  static Vorlen::TINT32 ms_iMaxContacts;
  static Vorlen::T2Vector<ARigidBody*, MAX_BODIES> ms_oBodies;
  static Vorlen::T2Vector<APhysicsVehicle*, MAX_VEHICLES> ms_oVehicles;
  // The swept box test's switches.
  static Vorlen::TBOOL ms_bObjectCollision;
  static Vorlen::TBOOL ms_bUsePlaneNormals;
  static Vorlen::TINT32 ms_iIterationCount;

private:
  static Vorlen::TUINT32 ms_uiNumSteps;
};
