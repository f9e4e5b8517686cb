// The game's collision back end: the collision interface for rays, spheres
// and swept spheres, answered by the collision manager with a temporary
// mover that never enters the object hash. Rays and swept spheres meet the
// terrain only (every object kind is masked); spheres meet the collision
// objects (except those marked 0x800) and the terrain. Created and
// destroyed by the game-system manager.
#pragma once

#include "Physics/APhysics.h"
#include "Vorlen/TSingleton.h"

class APastrelCollision final : public APhysics::ACollisionInterface<APhysics::ARay>,
                          public APhysics::ACollisionInterface<APhysics::ASphere>,
                          public APhysics::ACollisionInterface<APhysics::ASweptSphere>,
                          public Vorlen::TSingleton<APastrelCollision>
{
public:
  // The object mask of ray and swept-sphere queries: every object kind and
  // the bits 0x40 and 0x400.
  static constexpr Vorlen::TUINT32 RAY_OBJECT_MASK = 0x44E;
  // The object mask of sphere queries: objects marked by a prober.
  static constexpr Vorlen::TUINT32 SPHERE_OBJECT_MASK = 0x800;

  APastrelCollision() = default;
  ~APastrelCollision() = default;
  APastrelCollision(const APastrelCollision&) = delete;
  APastrelCollision& operator=(const APastrelCollision&) = delete;

  using APhysics::ACollisionInterface<APhysics::ARay>::Collide;
  using APhysics::ACollisionInterface<APhysics::ASphere>::Collide;
  using APhysics::ACollisionInterface<APhysics::ASweptSphere>::Collide;

  // False while there is no collision manager.
  Vorlen::TBOOL Collide(const APhysics::ARay& a_rRay, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rResult) override;
  Vorlen::TBOOL Collide(const APhysics::ASphere& a_rSphere, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rResult) override;
  Vorlen::TBOOL Collide(const APhysics::ASweptSphere& a_rSphere, Vorlen::TFLOAT& a_rfDistance, Vorlen::TVector4& a_rResult) override;
};
