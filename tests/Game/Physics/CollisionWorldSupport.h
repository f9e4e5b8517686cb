// A small world for the collision manager's tests: the manager task with
// its statics, the main world's object hash, and a terrain whose collision
// is a flat floor at y = kGround (x and z from -50 to 50); units from a unit
// world, with a body of their type's collision data.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Game/Physics/CollisionTestSupport.h"
#include "Game/UnitMovement/SteerTestClasses.h"
#include "Game/Units/UnitTestSupport.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectUnit.h"
#include "UnitMovement/Steering/ASteer.h"
#include "support/TAssertCounter.h"

namespace collisiontest {

constexpr float kGround = 2.0f;


// A unit of a type with the given collision data, spawned with a steer that
// keeps what it is told, and its body (owned by the unit).
struct BodyUnit
{
  BodyUnit(unittest::UnitWorld& a_rWorld, const Vorlen::TVector4& a_rPosition, float a_fRadius = 0.5f)
      : oKinematic(a_rWorld, unittest::TypeBlock("crate", "ATestKinematicSteer")
                                 .Block("AUnitCollisionComponentData",
                                        unittest::BlockBuilder().Float("CollisionRadius", a_fRadius).Float("Height", 0.0f).Int("CollideFlags", -1))),
        pUnit(oKinematic.m_pUnit)
  {
    oKinematic.m_pSteer->SetPosition(a_rPosition);
    pBody = new ACollisionObjectUnit;
    pBody->Create(pUnit, TNULL, TFALSE);
    pUnit->SetCollisionObject(pBody);
  }

  KinematicUnit oKinematic;
  AUnit* pUnit;
  ACollisionObjectUnit* pBody;
};

class CollisionWorld : public testing::Test
{
protected:
  void SetUp() override
  {
    m_pAsserts = std::make_unique<testsupport::TAssertCounter>();
    m_pManager = new ACollisionManager;
    m_pManager->OnCreate();
    ACollisionManager::CreateObjectHash(0);
    m_pTerrain = std::make_unique<TestTerrain>();
    MeshDesc oFloor;
    AddFloor(oFloor, kGround, 50.0f);
    m_pTerrain->AddMesh(oFloor);
  }
  void TearDown() override
  {
    m_pTerrain.reset();
    ACollisionManager::DestroyObjectHash();
    m_pManager->OnDestroy();
    delete m_pManager;
    EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
    m_pAsserts.reset();
  }

  testsupport::TAssertCounter& Asserts() { return *m_pAsserts; }

  ACollisionManager* m_pManager = nullptr;
  std::unique_ptr<TestTerrain> m_pTerrain;
  std::unique_ptr<testsupport::TAssertCounter> m_pAsserts;
};

}  // namespace collisiontest
