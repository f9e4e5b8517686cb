// A small world for the projectile tests: the collision manager with the
// main world's object hash, a terrain whose meshes each test adds, units of
// a unit world (visible units with a body of 0.5, on a steer that keeps what
// it is told), the projectile manager, and recording effects (the milk
// effect types) and sound faces.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Projectiles/AProjectile.h"
#include "support/TAssertCounter.h"
#include "support/TRecordingEffects.h"
#include "Game/Units/InteractionServicesSupport.h"

namespace projectiletest {

using collisiontest::Point;

class ProjectileWorld : public testing::Test
{
protected:
  void SetUp() override
  {
    m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    m_pEffects = std::make_unique<testsupport::TRecordingEffects>(std::vector<std::string>{"milksplat", "milksplash", "outofmilksquirt", "milkmussleflash"});
    m_pSound = std::make_unique<interactiontest::SoundRequests>();
    m_pCollisions = new ACollisionManager;
    m_pCollisions->OnCreate();
    ACollisionManager::CreateObjectHash(0);
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    m_pProjectiles = std::make_unique<ASimpleProjectileManager>();
    m_pBodyType = m_pUnits->MakeType(unittest::TypeBlock("crate", "AStationarySteer", "TTestVisibleUnit")
                                         .Block("AUnitCollisionComponentData",
                                                unittest::BlockBuilder().Float("CollisionRadius", 0.5f).Float("Height", 0.0f).Int("CollideFlags", -1)));
  }
  void TearDown() override
  {
    m_pProjectiles.reset();
    m_pUnits->Units().Reset();
    m_pTerrain.reset();
    ACollisionManager::DestroyObjectHash();
    m_pCollisions->OnDestroy();
    delete m_pCollisions;
    m_pSound.reset();
    m_pEffects.reset();
    m_pUnits.reset();
    EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
    m_pAsserts.reset();
  }

  // The terrain again, without meshes.
  void ClearTerrain()
  {
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
  }
  // A floor at the height, 50 each way.
  void AddFloor(float a_fY)
  {
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, a_fY, 50.0f);
    m_pTerrain->AddMesh(oFloor);
  }
  // Ground rising along +z from height 2 at z = 0 (up is -y) with the
  // slope: its normal's y is -1 / sqrt(1 + slope^2).
  void AddRamp(float a_fSlope)
  {
    collisiontest::MeshDesc oRamp;
    const auto At = [a_fSlope](float a_fX, float a_fZ) { return Vorlen::TVector3(a_fX, 2.0f - a_fSlope * a_fZ, a_fZ); };
    oRamp.AddTriangle(At(-20, -20), At(20, -20), At(20, 20));
    oRamp.AddTriangle(At(-20, -20), At(20, 20), At(-20, 20));
    m_pTerrain->AddMesh(oRamp);
  }
  // A visible unit with a body at the place.
  TTestVisibleUnit* Body(const Vorlen::TVector4& a_rAt)
  {
    auto* pUnit = static_cast<TTestVisibleUnit*>(m_pUnits->Spawn(m_pBodyType, a_rAt));
    auto* pBody = new ACollisionObjectUnit;
    pBody->Create(pUnit, TNULL, TFALSE);
    pUnit->SetCollisionObject(pBody);
    return pUnit;
  }
  // A projectile of the type whose next update tests the segment from one
  // point to the other.
  AProjectile* Segment(Vorlen::TINT32 a_iType, const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo)
  {
    AProjectile* pProjectile = m_pProjectiles->AcquireProjectile(a_iType);
    if (!pProjectile) return nullptr;
    pProjectile->SetPosition(a_rFrom);
    pProjectile->SetVelocity(a_rTo - a_rFrom);
    pProjectile->Update(0.0f);
    pProjectile->SetPosition(a_rTo);
    return pProjectile;
  }

  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  std::unique_ptr<testsupport::TRecordingEffects> m_pEffects;
  std::unique_ptr<interactiontest::SoundRequests> m_pSound;
  ACollisionManager* m_pCollisions = nullptr;
  std::unique_ptr<collisiontest::TestTerrain> m_pTerrain;
  std::unique_ptr<ASimpleProjectileManager> m_pProjectiles;
  AUnitType* m_pBodyType = nullptr;
};

}  // namespace projectiletest
