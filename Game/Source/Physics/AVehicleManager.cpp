#include "Physics/AVehicleManager.h"

using namespace Vorlen;

ARigidBodyContact* AVehicleManager::ms_pContacts = TNULL;
TINT32 AVehicleManager::ms_iNumContacts = 0;
TINT32 AVehicleManager::ms_iMaxContacts = 0;
T2Vector<ARigidBody*, AVehicleManager::MAX_BODIES> AVehicleManager::ms_oBodies;
T2Vector<APhysicsVehicle*, AVehicleManager::MAX_VEHICLES> AVehicleManager::ms_oVehicles;
TBOOL AVehicleManager::ms_bObjectCollision = TFALSE;
TBOOL AVehicleManager::ms_bUsePlaneNormals = TFALSE;
TINT32 AVehicleManager::ms_iIterationCount = 1;
TUINT32 AVehicleManager::ms_uiNumSteps = 0;

void AVehicleManager::CreateStorage()
{
  ms_oBodies.Clear();
  ms_oVehicles.Clear();
  ms_iNumContacts = 0;
  ms_iMaxContacts = NUM_CONTACTS;
  delete[] ms_pContacts;
  ms_pContacts = new ARigidBodyContact[NUM_CONTACTS];
  for (TINT32 i = 0; i < NUM_CONTACTS; i++) ms_pContacts[i].Reset();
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

void AVehicleManager::Update(TFLOAT)
{
  ms_iNumContacts = 0;
  ms_uiNumSteps++;
}

ARigidBodyContact* AVehicleManager::AllocContact()
{
  if (!ms_pContacts || ms_iNumContacts >= ms_iMaxContacts) return TNULL;
  ARigidBodyContact* pContact = &ms_pContacts[ms_iNumContacts++];
  pContact->Reset();
  return pContact;
}
