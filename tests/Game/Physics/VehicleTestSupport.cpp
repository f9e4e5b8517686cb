/*
 * Supplies ready-made bikes, cars and box bodies, and the worlds they are tested in. The set-up
 * functions return plain values that Bike and Car feed to a vehicle taken from AVehicleManager,
 * which is then placed, registered and remembered in a list. DestroyVehicles walks those lists to
 * give the vehicles back, and both worlds call it before the collision world is taken down. Up is
 * -Y throughout, so heights above the origin are negative.
 */
#include "Game/Physics/VehicleTestSupport.h"

#include <cmath>
#include <filesystem>

#include "File/TFileManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Math/TMatrix44.h"

using namespace Vorlen;

namespace vehicletest {

namespace {

// Takes full sizes and halves them, because TOBBox is given half extents around the centre held in
// the matrix.
ARigidBodyShape BoxShape(const TVector4& a_rSize, const TVector4& a_rCentre)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(a_rCentre);
  ARigidBodyShape oShape;
  oShape.SetKind(ARigidBodyShape::Kind_Box);
  oShape.SetBox(TOBBox(oMatrix, TVector4(a_rSize.x / 2.0f, a_rSize.y / 2.0f, a_rSize.z / 2.0f, 1.0f)));
  return oShape;
}

APhysicsWheelSetup Wheel(float a_fGrip, float a_fRadius, float a_fSpring, float a_fCompression, float a_fRebound, float a_fRest, const TVector4& a_rMount,
                         bool a_bSteered, bool a_bDriven, float a_fLoad, int a_iModel, float a_fSlide, float a_fBrakingSlide)
{
  APhysicsWheelSetup oWheel = {};
  oWheel.m_fGrip = a_fGrip;
  oWheel.m_fRadius = a_fRadius;
  oWheel.m_fSpringRate = a_fSpring;
  oWheel.m_fCompressionDamping = a_fCompression;
  oWheel.m_fReboundDamping = a_fRebound;
  oWheel.m_fRestLength = a_fRest;
  // The suspension can be compressed by its whole rest length.
  oWheel.m_fMaxCompression = a_fRest;
  oWheel.m_afOffsets[0] = a_rMount.x;
  // The height comes from the radius and not from the mount point: a wheel of radius 0.4 gets
  // -0.4, one radius above the plane it stands on.
  oWheel.m_afOffsets[1] = -a_fRadius;
  oWheel.m_afOffsets[2] = a_rMount.z;
  oWheel.m_afOffsets[3] = 1.0f;
  oWheel.m_vMountPoint = a_rMount;
  oWheel.m_bSteered = a_bSteered;
  oWheel.m_bDriven = a_bDriven;
  oWheel.m_fStaticLoad = a_fLoad;
  oWheel.m_iTyreModel = a_iModel;
  oWheel.m_fSlideGrip = a_fSlide;
  oWheel.m_fBrakingSlideGrip = a_fBrakingSlide;
  return oWheel;
}

}  // namespace

APhysicsVehicleSetup BikeChassis()
{
  return APhysicsVehicleSetup{100.0f, TVector4(1.75f, 1.5f, 2.0f, 1.0f), 0.5f, 0.6108652f, 0.028f, 3.472222f, 2, 0.01f, 0.0f, 0.0f, 0.1f, 0.005f};
}

APhysicsBikeSetup BikeSetup()
{
  APhysicsBikeSetup oBike;
  oBike.m_iCount = 5;
  oBike.m_fNormalTopSpeed = 8.333334f;
  oBike.m_fBoostTopSpeed = 13.33333f;
  oBike.m_fReverseTopSpeed = 2.777778f;
  oBike.m_fWheelieTopSpeed = 5.555556f;
  oBike.m_fMaxLeanAngle = 0.5235988f;
  oBike.m_fDriveForce = 750.0f;
  oBike.m_fBoostDriveForce = 1000.0f;
  oBike.m_fBrakeForce = 800.0f;
  oBike.m_fJumpForce = 60000.0f;
  oBike.m_fStuntMinSpeed = 1.388889f;
  oBike.m_fStuntFullSpeed = 2.777778f;
  oBike.m_fMaxWheelieAngle = 0.7853982f;
  oBike.m_fMaxStoppieAngle = 0.7853982f;
  // The box reaches from y = -1.3 to y = -0.4 (-0.85 plus and minus half of 0.9), so its underside
  // is 0.4 above the plane of the wheels' contact.
  oBike.m_oRidingShape = BoxShape(TVector4(0.57f, 0.9f, 1.7f, 1.0f), TVector4(0.0f, -0.85f, 0.0f, 1.0f));
  oBike.m_oCrashedShape = oBike.m_oRidingShape;
  return oBike;
}

APhysicsWheelSetup BikeWheel(bool a_bFront)
{
  // About 1095.4, used for compression and rebound alike. The front wheel steers and the rear one
  // drives, and each carries 50, half of the chassis mass.
  const float fDamping = std::sqrt(100.0f * 12000.0f);
  return Wheel(1.8f, 0.3f, 6000.0f, fDamping, fDamping, 0.15f, TVector4(0.0f, 0.0f, a_bFront ? 0.58f : -0.58f, 1.0f), a_bFront, !a_bFront, 50.0f, 0,
               a_bFront ? 0.5f : 0.575f, a_bFront ? 1.0f : 0.3f);
}

APhysicsVehicleSetup CarChassis()
{
  return APhysicsVehicleSetup{1000.0f, TVector4(2.6f, 2.0f, 5.0f, 1.0f), 0.75f, 0.6981317f, 0.005f, 6.944445f, 4, 0.01f, 0.0f, 0.005f, 0.1f, 0.002f};
}

APhysicsCarSetup CarSetup()
{
  APhysicsCarSetup oCar = {};
  oCar.m_fUnused1 = 8000.0f;
  oCar.m_fBrakeForce = 18000.0f;
  oCar.m_fBrakeBias = 0.5f;
  oCar.m_fDownforceSpeed = 55.55556f;
  oCar.m_fUnused2 = 11.11111f;
  oCar.m_iNumPoints = 4;
  oCar.m_fFrontAntiRoll = 49000.0f;
  oCar.m_fRearAntiRoll = 5880.0f;
  oCar.m_fUprightFriction = 0.0f;
  oCar.m_fUprightRestitution = 0.01f;
  oCar.m_fUpsideDownFriction = 0.2f;
  oCar.m_fUpsideDownRestitution = 0.01f;
  oCar.m_fDownforceFactor = 0.5f;
  // These are half sizes already, unlike the full sizes BoxShape takes. Around the centre below,
  // the box spans y from -2.2 to -0.5.
  oCar.m_vBoxExtents.Set(1.15f, 0.85f, 2.7f, 1.0f);
  oCar.m_vBoxCentre.Set(0.0f, -1.35f, -0.1f, 1.0f);
  return oCar;
}

APhysicsEngineSetup CarEngine()
{
  return APhysicsEngineSetup{990.0f, 4000.0f, 660.0f, 858.0f, 6000.0f, 1500.0f, 1.0f, 0.0f, 10.0f, {-9.5f, 9.5f, 9.5f, 5.6f, 4.0f, 3.0f, 2.5f},
                             1.6f,   7.0f,    0.5f,   0.1f,   1.0f,    2.0f};
}

APhysicsWheelSetup CarWheel(int a_iWheel)
{
  // Indices 0 and 1 are the front wheels, and even indices sit at +0.85. Index 3 is therefore a
  // rear wheel at x = -0.85, z = -1.78.
  const bool bFront = a_iWheel < 2;
  const float w = (a_iWheel % 2 == 0) ? 0.85f : -0.85f;
  const float z = bFront ? 1.78f : -1.78f;
  // About 3873. Despite its name it is passed as the compression damping, and 1.5 times it as the
  // rebound damping; the spring rate is the 15000 below. The static load works out at 250, a
  // quarter of the car's 1000.
  const float fSpring = std::sqrt(15000000.0f);
  return Wheel(2.0f, 0.4f, 15000.0f, fSpring, 1.5f * fSpring, 0.3f, TVector4(w, 0.0f, z, 1.0f), bFront, !bFront, 1.78f * 1000.0f / 3.56f * 0.5f, 1,
               0.85f, bFront ? 1.0f : 0.3f);
}

std::unique_ptr<ARigidBody> BoxBody(const TVector4& a_rPosition, float a_fHalf, float a_fMass)
{
  auto pBody = std::make_unique<ARigidBody>();
  const float fSize = 2.0f * a_fHalf;
  // The first argument is a density, the mass divided by the cube's volume: half size 1 and mass
  // 10 give 10 / 8 = 1.25. The half size must therefore be above zero.
  pBody->SetBoxMass(a_fMass / (fSize * fSize * fSize), TVector4(fSize, fSize, fSize, 1.0f));
  pBody->SetMass(a_fMass);
  pBody->GetShape().SetKind(ARigidBodyShape::Kind_Box);
  pBody->GetShape().SetBox(TOBBox(TMatrix44::IDENTITY, TVector4(a_fHalf, a_fHalf, a_fHalf, 1.0f)));
  pBody->SetPosition(a_rPosition, TTRUE);
  return pBody;
}

TQuaternion Facing(const TVector4& a_rDirection)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  TVector4 vDirection = a_rDirection;
  // The caller's w has no influence, and neither has the length of the direction as long as it is
  // not zero.
  vDirection.w = 1.0f;
  vDirection.Normalise();
  oMatrix.LookAtDirection(vDirection, TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  TQuaternion oOrientation;
  TMatrix44::MatToQuat(oOrientation, oMatrix);
  return oOrientation;
}

// Vehicles

APhysicsBike* VehicleTestBase::Bike(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  APhysicsBike* pBike = AVehicleManager::CreateBike();
  // A null from the manager is passed on before anything is registered, so the caller has to check
  // the result.
  if (!pBike) return nullptr;
  pBike->Init(BikeSetup(), BikeChassis(), BikeWheel(true), BikeWheel(false));
  pBike->Place(a_rPosition, Facing(a_rDirection));
  AVehicleManager::AddVehicle(pBike);
  m_apBikes.push_back(pBike);
  return pBike;
}

APhysicsCar* VehicleTestBase::Car(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  APhysicsCar* pCar = AVehicleManager::CreateCar();
  if (!pCar) return nullptr;
  // The wheels go in by CarWheel's index: front left, front right, rear left, rear right.
  pCar->Init(CarSetup(), CarChassis(), CarEngine(), CarWheel(0), CarWheel(1), CarWheel(2), CarWheel(3));
  pCar->Place(a_rPosition, Facing(a_rDirection));
  AVehicleManager::AddVehicle(pCar);
  m_apCars.push_back(pCar);
  return pCar;
}

void VehicleTestBase::DestroyVehicles()
{
  for (APhysicsBike* pBike : m_apBikes)
  {
    // A vehicle is taken off the manager's list before it is given back, so the manager never
    // updates one that has been destroyed. Clearing the lists afterwards makes a second call
    // harmless.
    AVehicleManager::RemoveVehicle(pBike);
    AVehicleManager::DestroyBike(pBike);
  }
  for (APhysicsCar* pCar : m_apCars)
  {
    AVehicleManager::RemoveVehicle(pCar);
    AVehicleManager::DestroyCar(pCar);
  }
  m_apBikes.clear();
  m_apCars.clear();
}

void VehicleTestBase::Steps(int a_iCount)
{
  for (int i = 0; i < a_iCount; i++) AVehicleManager::Update(ACollisionManager::STEP);
}

void VehicleWorld::TearDown()
{
  // Vehicles go while the manager and the terrain still exist. Asserts raised by their removal are
  // still counted, because the base class checks its counter afterwards.
  DestroyVehicles();
  CollisionWorld::TearDown();
}

// The fixture terrain

void FixtureTerrainWorld::SetUp()
{
  m_pFolder = std::make_unique<testsupport::TTempFolder>();
  ASSERT_TRUE(TFileManager::Create());
  TModel::SetLoaderKVZCallback([](TModel*) { return TTRUE; });
  CollisionWorld::SetUp();

  const fixtures::SmallTerrainFiles oFiles = fixtures::SmallTerrain();
  for (const auto& rFile : oFiles.oFiles)
  {
    const std::filesystem::path oPath(rFile.first);
    // Writing a file does not create its folders, so they are made first.
    if (!oPath.parent_path().empty()) std::filesystem::create_directories(oPath.parent_path());
    fixtures::WriteBytes(rFile.first, rFile.second);
  }
  // The base class has put its flat floor here. Resetting first destroys that terrain before the
  // new one is built; a plain assignment would have both alive for a moment.
  m_pTerrain.reset();
  m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
  for (const fixtures::TerrainSection& rSection : oFiles.oTerrain.oSections)
  {
    auto* pModel = new collisiontest::TTestModel;
    ASSERT_TRUE(pModel->LoadFile(rSection.oCollision)) << rSection.oCollision;
    m_pTerrain->AddModel(pModel);
  }
}

void FixtureTerrainWorld::TearDown()
{
  // Undoes SetUp in reverse: the vehicles, then the world with the models loaded from files, and
  // only then the file manager and the folder.
  DestroyVehicles();
  CollisionWorld::TearDown();
  TModel::SetLoaderKVZCallback(TNULL);
  TFileManager::Destroy();
  m_pFolder.reset();
}

}  // namespace vehicletest
