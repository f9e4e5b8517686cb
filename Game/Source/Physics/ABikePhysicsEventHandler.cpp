/*
 * Copies rigid body contacts into records held by the owning vehicle. Both callbacks use Record
 * for the shared fields, then fill in the other body themselves.
 */
#include "Physics/ABikePhysicsEventHandler.h"

#include "Physics/APhysicsVehicle.h"

using namespace Vorlen;

namespace {

APhysicsVehicle::Contact* Record(APhysicsVehicle* a_pOwner, const ARigidBodyContact* a_pContact)
{
  // Without an owner, or when AddContact gives no record, the contact is dropped.
  APhysicsVehicle::Contact* pRecord = a_pOwner ? a_pOwner->AddContact() : TNULL;
  if (!pRecord) return TNULL;
  pRecord->fMagnitude = a_pContact->m_fMagnitude;
  pRecord->vNormal = a_pContact->m_vNormal;
  pRecord->vPoint = a_pContact->m_vPoint;
  pRecord->pObject = a_pContact->m_pObject;
  pRecord->iSurfaceKind = a_pContact->m_iSurfaceKind;
  pRecord->vRelativeVelocity = a_pOwner->GetRigidBody().GetVelocity();
  return pRecord;
}

}  // namespace

void ABikePhysicsEventHandler::OnWorldContact(ARigidBodyContact* a_pContact)
{
  if (APhysicsVehicle::Contact* pRecord = Record(m_pOwner, a_pContact)) pRecord->pOtherBody = TNULL;
}

void ABikePhysicsEventHandler::OnBodyContact(ARigidBodyContact* a_pContact)
{
  APhysicsVehicle::Contact* pRecord = Record(m_pOwner, a_pContact);
  if (!pRecord) return;
  pRecord->pOtherBody = a_pContact->m_pOtherBody;
  // Record stored the owner's velocity: 10 against a body moving at 4 the same way leaves 6.
  if (a_pContact->m_pOtherBody) pRecord->vRelativeVelocity -= a_pContact->m_pOtherBody->GetVelocity();
}
