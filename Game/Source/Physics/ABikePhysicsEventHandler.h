// Turns a vehicle body's contacts of the step into the vehicle's contacts
// (at most 20; the rest are dropped). The bike and the car use it.
#pragma once

#include "Physics/ARigidBody.h"

class APhysicsVehicle;

class ABikePhysicsEventHandler : public ARigidBodyEventHandler
{
public:
  ABikePhysicsEventHandler() : m_pOwner(TNULL) {}
  ~ABikePhysicsEventHandler() override = default;

  void SetOwner(APhysicsVehicle* a_pOwner) { m_pOwner = a_pOwner; }
  APhysicsVehicle* GetOwner() const { return m_pOwner; }

  // The owner's velocity as the relative velocity.
  void OnWorldContact(ARigidBodyContact* a_pContact) override;
  // The owner's velocity less the other body's.
  void OnBodyContact(ARigidBodyContact* a_pContact) override;

private:
  APhysicsVehicle* m_pOwner;
};
