// Support of the vehicle tests: the set-ups the riding and driving code
// gives a bike and a car, vehicles taken from the manager's pools, placed
// and registered (and given back when the test ends), and worlds to drive
// in: the collision world's flat floor, or the small fixture terrain's
// collision read from its files.
#pragma once

#include <memory>
#include <vector>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Physics/APhysicsBike.h"
#include "Physics/APhysicsCar.h"
#include "Physics/AVehicleManager.h"
#include "support/TTempFolder.h"

namespace vehicletest {

// The riding code's bike: 100 kg, wheels 0.58 ahead of and behind the
// origin, whose plane they stand on; a box of 0.57 x 0.9 x 1.7 above them.
APhysicsVehicleSetup BikeChassis();
APhysicsBikeSetup BikeSetup();
APhysicsWheelSetup BikeWheel(bool a_bFront);

// The driving code's car (its first variant): 1000 kg, wheels 1.78 ahead
// of and behind the origin at +-0.85, a box of 2.3 x 1.7 x 5.4 above them.
APhysicsVehicleSetup CarChassis();
APhysicsCarSetup CarSetup();
APhysicsEngineSetup CarEngine();
// 0 front left, 1 front right, 2 rear left, 3 rear right.
APhysicsWheelSetup CarWheel(int a_iWheel);

// A box body (a cube of the half size) of the mass at the position.
std::unique_ptr<ARigidBody> BoxBody(const Vorlen::TVector4& a_rPosition, float a_fHalf = 0.5f, float a_fMass = 10.0f);

// Facing the direction, upright (up is -Y).
Vorlen::TQuaternion Facing(const Vorlen::TVector4& a_rDirection);

// Vehicles made in a test are given back at its end.
class VehicleTestBase
{
protected:
  APhysicsBike* Bike(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection = Vorlen::TVector4::VEC_POSZ);
  APhysicsCar* Car(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection = Vorlen::TVector4::VEC_POSZ);
  void DestroyVehicles();
  // Steps of the simulation at the fixed step.
  static void Steps(int a_iCount);

  std::vector<APhysicsBike*> m_apBikes;
  std::vector<APhysicsCar*> m_apCars;
};

// The collision world (a flat floor at y = 2, x and z within 50).
class VehicleWorld : public collisiontest::CollisionWorld, public VehicleTestBase
{
protected:
  void TearDown() override;
};

// The small fixture terrain's collision (flat ground at y = 2 over x 0 to
// 400 and z 0 to 100) read from its files into the terrain.
class FixtureTerrainWorld : public collisiontest::CollisionWorld, public VehicleTestBase
{
protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<testsupport::TTempFolder> m_pFolder;
};

}  // namespace vehicletest
