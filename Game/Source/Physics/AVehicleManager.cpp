/*
 * Runs the vehicle simulation from static state: lists of registered bodies, vehicles and steers,
 * one contact array, and two fixed pools that vehicles are built in. CreateStorage has to run
 * before contacts can be handed out, and creating a vehicle is separate from registering it.
 * Update drives a step: it gathers contacts into the shared array, resolves them per body, lets
 * the vehicles act, integrates, and then reports to the handlers. The lists hold plain pointers
 * and own nothing.
 */
#include "Physics/AVehicleManager.h"

#include "Physics/APhysicsBike.h"
#include "Physics/APhysicsCar.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2ObjectPool.h"

using namespace Vorlen;

ARigidBodyContact* AVehicleManager::ms_pContacts = TNULL;
TINT32 AVehicleManager::ms_iNumContacts = 0;
TINT32 AVehicleManager::ms_iMaxContacts = 0;
T2Vector<ARigidBody*, AVehicleManager::MAX_BODIES> AVehicleManager::ms_oBodies;
T2Vector<APhysicsVehicle*, AVehicleManager::MAX_VEHICLES> AVehicleManager::ms_oVehicles;
T2Vector<ASteer*, AVehicleManager::MAX_VEHICLE_STEERS> AVehicleManager::ms_oSteers;
TBOOL AVehicleManager::ms_bObjectCollision = TFALSE;
TBOOL AVehicleManager::ms_bUsePlaneNormals = TFALSE;
TINT32 AVehicleManager::ms_iIterationCount = 1;
TUINT32 AVehicleManager::ms_uiNumSteps = 0;

namespace {

// Every bike and car lives in one of these; slots are our own size.
T2ObjectPool<APhysicsBike, AVehicleManager::POOL_SIZE> s_oBikePool;
T2ObjectPool<APhysicsCar, AVehicleManager::POOL_SIZE> s_oCarPool;

// Erases the one entry Find returns and ignores a missing one, so an entry added twice has to be
// removed twice.
template <typename T, TINT32 CAPACITY>
void Remove(T2Vector<T, CAPACITY>& a_rList, T a_pEntry)
{
  auto it = a_rList.Find(a_pEntry);
  if (it != a_rList.End()) a_rList.Erase(it);
}

}  // namespace

// Storage

void AVehicleManager::CreateStorage()
{
  ms_oBodies.Clear();
  ms_oVehicles.Clear();
  ms_oSteers.Clear();
  ms_iNumContacts = 0;
  ms_iMaxContacts = NUM_CONTACTS;
  // Deleting first lets the storage be created again without leaking the old array; on the first
  // call the pointer is null and the delete does nothing.
  delete[] ms_pContacts;
  ms_pContacts = new ARigidBodyContact[NUM_CONTACTS];
  for (TINT32 i = 0; i < NUM_CONTACTS; i++)
  {
    ms_pContacts[i].Reset();
    // Replaces the up normal that Reset gives. It lasts only until AllocContact resets the record
    // on handing it out.
    ms_pContacts[i].m_vNormal.Set(0.0f, 0.0f, 0.0f, 0.0f);
  }
  ms_bObjectCollision = TFALSE;
  ms_bUsePlaneNormals = TFALSE;
  ms_iIterationCount = 1;
}

void AVehicleManager::DestroyStorage()
{
  ms_iNumContacts = 0;
  TASSERT_TEXT(ms_pContacts != TNULL, "AVehicleManager::ms_pContacts != TNULL", "TASSERT");
  delete[] ms_pContacts;
  ms_pContacts = TNULL;
  ms_oBodies.Clear();
  ms_oVehicles.Clear();
}

// Registration

void AVehicleManager::AddBody(ARigidBody* a_pBody)
{
  ms_oBodies.PushBack(a_pBody);
}

void AVehicleManager::RemoveBody(ARigidBody* a_pBody)
{
  Remove(ms_oBodies, a_pBody);
}

void AVehicleManager::AddVehicle(APhysicsVehicle* a_pVehicle)
{
  ms_oVehicles.PushBack(a_pVehicle);
}

void AVehicleManager::RemoveVehicle(APhysicsVehicle* a_pVehicle)
{
  Remove(ms_oVehicles, a_pVehicle);
}

void AVehicleManager::AddSteer(ASteer* a_pSteer)
{
  ms_oSteers.PushBack(a_pSteer);
}

void AVehicleManager::RemoveSteer(ASteer* a_pSteer)
{
  Remove(ms_oSteers, a_pSteer);
}

// Pools

APhysicsBike* AVehicleManager::CreateBike()
{
  return s_oBikePool.NewObject();
}

APhysicsCar* AVehicleManager::CreateCar()
{
  return s_oCarPool.NewObject();
}

// Leaves ms_oVehicles alone, so RemoveVehicle comes first or the next step could follow a dangling
// pointer.
void AVehicleManager::DestroyBike(APhysicsBike* a_pBike)
{
  s_oBikePool.DeleteObject(a_pBike);
}

void AVehicleManager::DestroyCar(APhysicsCar* a_pCar)
{
  s_oCarPool.DeleteObject(a_pCar);
}

TINT32 AVehicleManager::GetNumFreeBikes()
{
  // Dividing by the slot size turns the remaining space into vehicles: with three of eight slots
  // used, the result is 5.
  return TINT32((s_oBikePool.GetCapacity() - s_oBikePool.GetUsedSize()) / s_oBikePool.kSlotSize);
}

TINT32 AVehicleManager::GetNumFreeCars()
{
  return TINT32((s_oCarPool.GetCapacity() - s_oCarPool.GetUsedSize()) / s_oCarPool.kSlotSize);
}

ARigidBodyContact* AVehicleManager::AllocContact()
{
  // With 32 records, a count of 31 still yields the last one and 32 yields null, so callers must
  // handle null.
  if (!ms_pContacts || ms_iNumContacts >= ms_iMaxContacts) return TNULL;
  ARigidBodyContact* pContact = &ms_pContacts[ms_iNumContacts++];
  pContact->Reset();
  return pContact;
}

// The step

void AVehicleManager::KeepInsideWorld(APhysicsVehicle* a_pVehicle)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  ARigidBody& rBody = a_pVehicle->GetRigidBody();
  const TVector4 vWas = rBody.GetPosition();
  TVector4 vPosition = vWas;
  if (!pTerrain->KeepInsideWorld(vPosition, WORLD_MARGIN)) return;
  // Stopped at the edge: no speed across it is left.
  TVector4 vVelocity = rBody.GetVelocity();
  // A coordinate that differs from the saved one marks the edge that was crossed. If only x was
  // moved back, a velocity of (20, 0, 5) becomes (0, 0, 5) and the vehicle slides along the edge.
  if (vPosition.x != vWas.x) vVelocity.x = 0.0f;
  if (vPosition.z != vWas.z) vVelocity.z = 0.0f;
  rBody.SetPosition(vPosition, TFALSE);
  rBody.SetVelocity(vVelocity);
}

void AVehicleManager::Update(TFLOAT a_fDeltaTime)
{
  ms_uiNumSteps++;
  // Rewinds the contact array, so records from the previous step are overwritten as new ones are
  // taken.
  ms_iNumContacts = 0;

  // Both counts are taken once for the whole step, so handlers and vehicle updates must not add or
  // remove entries.
  const TINT32 iNumBodies = ms_oBodies.Size();
  const TINT32 iNumVehicles = ms_oVehicles.Size();
  for (TINT32 i = 0; i < iNumBodies; i++)
    if (ms_oBodies[i]->IsActive()) ms_oBodies[i]->ClearContacts();
  // The collision centre has to be in place before any contact is computed, and stays until the
  // contacts are resolved.
  for (TINT32 i = 0; i < iNumVehicles; i++)
    if (ms_oVehicles[i]->IsActive()) ms_oVehicles[i]->UseCollisionCentre();

  // Each pair once, the first of it earlier in the list and a box.
  for (TINT32 i = 0; i < iNumBodies; i++)
  {
    ARigidBody* pA = ms_oBodies[i];
    if (!pA->IsActive() || pA->GetShape().GetKind() != ARigidBodyShape::Kind_Box) continue;
    for (TINT32 j = i + 1; j < iNumBodies; j++)
    {
      ARigidBody* pB = ms_oBodies[j];
      // The pointer comparison matters when a body is listed twice, as AddBody does not check for
      // duplicates.
      if (pB == pA || !pB->IsActive() || !BodiesMayTouch(pA, pB)) continue;
      CollideBodies(pA, pB, a_fDeltaTime);
    }
  }

  // Runs after the body pairs, which therefore get first call on the shared contact records.
  for (TINT32 i = 0; i < iNumBodies; i++)
    if (ms_oBodies[i]->IsActive()) CollideShape(ms_oBodies[i], a_fDeltaTime);
  for (TINT32 i = 0; i < iNumBodies; i++)
  {
    if (!ms_oBodies[i]->IsActive()) continue;
    TINT32 iCount;
    TVector4 vImpulse;
    // Averages body and world contacts together, so both passes must be complete. The count and
    // impulse it returns are not used here.
    ResolveContacts(ms_oBodies[i], iCount, vImpulse);
  }

  // Switches back before forces and integration, which work about the dynamics centre.
  for (TINT32 i = 0; i < iNumVehicles; i++)
    if (ms_oVehicles[i]->IsActive()) ms_oVehicles[i]->UseDynamicsCentre();
  for (TINT32 i = 0; i < iNumVehicles; i++)
    if (ms_oVehicles[i]->IsActive()) ms_oVehicles[i]->Update(a_fDeltaTime);
  for (TINT32 i = 0; i < iNumBodies; i++)
    if (ms_oBodies[i]->IsActive()) ms_oBodies[i]->Integrate(a_fDeltaTime);
  // Follows the integration because that is what can carry a body over the edge.
  for (TINT32 i = 0; i < iNumVehicles; i++)
    if (ms_oVehicles[i]->IsActive()) KeepInsideWorld(ms_oVehicles[i]);

  // Every listed body tells its handler, active or not.
  for (TINT32 i = 0; i < iNumBodies; i++)
  {
    ARigidBody* pBody = ms_oBodies[i];
    ARigidBodyEventHandler* pHandler = pBody->GetEventHandler();
    if (!pHandler) continue;
    for (TINT32 c = 0; c < pBody->GetNumContacts(); c++)
    {
      ARigidBodyContact* pContact = pBody->GetContact(c);
      if (pContact->m_pOtherBody)
        pHandler->OnBodyContact(pContact);
      else
        pHandler->OnWorldContact(pContact);
    }
  }

  for (TINT32 i = 0; i < iNumVehicles; i++)
    if (ms_oVehicles[i]->IsActive()) ms_oVehicles[i]->PostUpdate(a_fDeltaTime);
}
