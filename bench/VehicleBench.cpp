// The vehicle simulation at its fixed step.
//
// BM_Vehicles: eight vehicles (four bikes, four cars, with the set-ups the
// riding and driving code gives them) driven in circles over the small
// fixture terrain (its four sections' collision models, flat ground at
// y = 2 over x 0 to 400 and z 0 to 100) for 60 simulated seconds, 3600
// steps of 1/60 s: wheel probes, box sweeps against the terrain, body pairs,
// forces and integration. "sim_s_per_wall_s" is the simulated seconds per
// second of wall time; "restarts" counts vehicles put back at their start
// after straying from the terrain.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "File/TKVZ.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "Physics/ACollisionManager.h"
#include "Physics/APhysicsBike.h"
#include "Physics/APhysicsCar.h"
#include "Physics/AVehicleManager.h"
#include "Platform/DX8/TModelHAL.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;

namespace {

// Builds a terrain and a fixed set of vehicles once, then measures how long the vehicle manager
// takes to step them. Setup writes the fixture files to a temporary folder, loads the collision
// models into terrain nodes, and fills s_pVehicles with vehicles from MakeBike and MakeCar.
// RunMinute then repeats the same cycle: set the controls, update the manager, put strays back
// with Place. The vehicles outlive each run, so a later iteration carries on from where the last
// one left them.
constexpr float kGround = fixtures::kSmallTerrainGround;
constexpr int kStepsPerRun = 60 * 60;

// A model of collision meshes only, read from its file.
class CollisionModel : public TModelHAL
{
public:
  ~CollisionModel() override { Unload(); }
  // The TKVZ is deleted here only if its own load fails; otherwise it is handed to LoadKVZ, whose
  // result becomes the return value, and is not touched here again.
  bool LoadFile(const std::string& a_rPath)
  {
    TKVZ* pKVZ = new TKVZ();
    if (pKVZ->Load(TString8(a_rPath.c_str()), 0) != TKVZ::LOAD_OK)
    {
      delete pKVZ;
      return false;
    }
    m_eFlags |= Flags_Created;
    return LoadKVZ(pKVZ);
  }
};

ARigidBodyShape BoxShape(const TVector4& a_rHalf, const TVector4& a_rCentre)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(a_rCentre);
  ARigidBodyShape oShape;
  oShape.SetKind(ARigidBodyShape::Kind_Box);
  oShape.SetBox(TOBBox(oMatrix, a_rHalf));
  return oShape;
}

// Fills a zeroed set-up, so a field not assigned here stays zero. The one travel value serves as
// both rest length and maximum compression, which lets the wheel compress over its whole rest
// length.
APhysicsWheelSetup Wheel(float a_fGrip, float a_fRadius, float a_fSpring, float a_fCompression, float a_fRebound, float a_fTravel, const TVector4& a_rMount,
                         bool a_bSteered, float a_fLoad, int a_iModel, float a_fSlide, float a_fBrakingSlide)
{
  APhysicsWheelSetup oWheel = {};
  oWheel.m_fGrip = a_fGrip;
  oWheel.m_fRadius = a_fRadius;
  oWheel.m_fSpringRate = a_fSpring;
  oWheel.m_fCompressionDamping = a_fCompression;
  oWheel.m_fReboundDamping = a_fRebound;
  oWheel.m_fRestLength = a_fTravel;
  oWheel.m_fMaxCompression = a_fTravel;
  oWheel.m_vMountPoint = a_rMount;
  oWheel.m_bSteered = a_bSteered;
  // Steered and driven exclude each other, so both the bikes and the cars steer with the front and
  // drive with the rear.
  oWheel.m_bDriven = !a_bSteered;
  oWheel.m_fStaticLoad = a_fLoad;
  oWheel.m_iTyreModel = a_iModel;
  oWheel.m_fSlideGrip = a_fSlide;
  oWheel.m_fBrakingSlideGrip = a_fBrakingSlide;
  return oWheel;
}

APhysicsBike* MakeBike()
{
  APhysicsBikeSetup oBike = {};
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
  oBike.m_oRidingShape = BoxShape(TVector4(0.285f, 0.45f, 0.85f, 1.0f), TVector4(0.0f, -0.85f, 0.0f, 1.0f));
  // The same box for both states, so a crash does not change the bike's collision shape.
  oBike.m_oCrashedShape = oBike.m_oRidingShape;
  // Filled by position, so the values must stay in the order in which APhysicsVehicleSetup
  // declares its members.
  const APhysicsVehicleSetup oChassis{100.0f, TVector4(1.75f, 1.5f, 2.0f, 1.0f), 0.5f, 0.6108652f, 0.028f, 3.472222f, 2, 0.01f, 0.0f, 0.0f, 0.1f, 0.005f};
  // About 1095.4, used for both compression and rebound on both wheels.
  const float fDamping = std::sqrt(100.0f * 12000.0f);
  APhysicsBike* pBike = AVehicleManager::CreateBike();
  pBike->Init(oBike, oChassis, Wheel(1.8f, 0.3f, 6000.0f, fDamping, fDamping, 0.15f, TVector4(0.0f, 0.0f, 0.58f, 1.0f), true, 50.0f, 0, 0.5f, 1.0f),
              Wheel(1.8f, 0.3f, 6000.0f, fDamping, fDamping, 0.15f, TVector4(0.0f, 0.0f, -0.58f, 1.0f), false, 50.0f, 0, 0.575f, 0.3f));
  return pBike;
}

APhysicsCar* MakeCar()
{
  APhysicsCarSetup oCar = {};
  oCar.m_fBrakeForce = 18000.0f;
  oCar.m_fBrakeBias = 0.5f;
  oCar.m_fDownforceSpeed = 55.55556f;
  oCar.m_fFrontAntiRoll = 49000.0f;
  oCar.m_fRearAntiRoll = 5880.0f;
  oCar.m_fUprightRestitution = 0.01f;
  oCar.m_fUpsideDownFriction = 0.2f;
  oCar.m_fUpsideDownRestitution = 0.01f;
  oCar.m_fDownforceFactor = 0.5f;
  oCar.m_vBoxExtents.Set(1.15f, 0.85f, 2.7f, 1.0f);
  oCar.m_vBoxCentre.Set(0.0f, -1.35f, -0.1f, 1.0f);
  const APhysicsVehicleSetup oChassis{1000.0f, TVector4(2.6f, 2.0f, 5.0f, 1.0f), 0.75f, 0.6981317f, 0.005f, 6.944445f, 4, 0.01f, 0.0f, 0.005f, 0.1f, 0.002f};
  const APhysicsEngineSetup oEngine{990.0f, 4000.0f, 660.0f, 858.0f, 6000.0f, 1500.0f, 1.0f, 0.0f, 10.0f, {-9.5f, 9.5f, 9.5f, 5.6f, 4.0f, 3.0f, 2.5f},
                                    1.6f,   7.0f,    0.5f,   0.1f,   1.0f,    2.0f};
  // About 3873; the wheels take it as compression damping and 1.5 times it, about 5809, as rebound
  // damping.
  const float fSpring = std::sqrt(15000000.0f);
  APhysicsWheelSetup aWheels[4];
  for (int i = 0; i < 4; i++)
  {
    // Wheels 0 and 1 are the front pair, and even numbers sit at positive x. Wheel 3, for example,
    // is mounted at x = -0.85, z = -1.78 and is driven. Init below takes them in this order.
    const bool bFront = i < 2;
    aWheels[i] = Wheel(2.0f, 0.4f, 15000.0f, fSpring, 1.5f * fSpring, 0.3f, TVector4(i % 2 == 0 ? 0.85f : -0.85f, 0.0f, bFront ? 1.78f : -1.78f, 1.0f),
                       bFront, 250.0f, 1, 0.85f, bFront ? 1.0f : 0.3f);
  }
  APhysicsCar* pCar = AVehicleManager::CreateCar();
  pCar->Init(oCar, oChassis, oEngine, aWheels[0], aWheels[1], aWheels[2], aWheels[3]);
  return pCar;
}

// A vehicle with its start point and the constant controls that RunMinute applies at every step.
struct Vehicle
{
  APhysicsVehicle* pVehicle;
  TVector4 vStart;
  float fThrottle, fSteering;
};

// Null until Setup has run, which is also how Setup knows to do its work only once.
std::vector<Vehicle>* s_pVehicles = nullptr;
long s_lRestarts = 0;

// Used for the first start and for every restart, so both begin at the same point, unrotated and
// in the same gear.
void Place(Vehicle& a_rVehicle)
{
  a_rVehicle.pVehicle->Place(a_rVehicle.vStart, TQuaternion::IDENTITY);
  a_rVehicle.pVehicle->SetGear(2);
}

// The engine, the fixture terrain's collision as terrain nodes and the
// vehicles; once.
void Setup()
{
  if (s_pVehicles) return;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/vehiclebench.XXXXXX";
  // mkdtemp writes the final name into the string itself, and the chdir makes the relative paths
  // used below land in that folder.
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  // A static copy, because the atexit handler is a lambda without captures and runs long after
  // oTemplate is gone.
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  // Accepts every model without doing any work, since only collision is wanted; set before the
  // first LoadFile.
  TModel::SetLoaderKVZCallback([](TModel*) { return TTRUE; });

  const fixtures::SmallTerrainFiles oFiles = fixtures::SmallTerrain();
  for (const auto& rFile : oFiles.oFiles)
  {
    const std::filesystem::path oPath(rFile.first);
    // A bare file name has an empty parent path, and create_directories would fail on it.
    if (!oPath.parent_path().empty()) std::filesystem::create_directories(oPath.parent_path());
    fixtures::WriteBytes(rFile.first, rFile.second);
  }
  ACollisionManager* pManager = new ACollisionManager;
  pManager->OnCreate();
  ACollisionManager::CreateObjectHash(0);
  ATerrainInterface* pTerrain = new ATerrainInterface(4, 5242880, 7340032, -1);
  for (const fixtures::TerrainSection& rSection : oFiles.oTerrain.oSections)
  {
    auto* pModel = new CollisionModel;
    if (!pModel->LoadFile(rSection.oCollision)) abort();
    // TMalloc supplies the memory and placement new only runs the constructor in it. The node gets
    // its model before it is passed to the terrain.
    auto* pNode = new (TMalloc(sizeof(ATerrainInterface::ModelNode))) ATerrainInterface::ModelNode;
    pNode->GetManagedModel().SetModel(pModel);
    pTerrain->CreateModelInstance(pNode, TNULL, "collision");
  }

  APhysicsVehicle::SetObjectCollisionEnabled(TTRUE);
  s_pVehicles = new std::vector<Vehicle>;
  for (int i = 0; i < 4; i++)
  {
    // Pairs start at x = 50, 150, 250 and 350, the bike at z = 30 and the car at z = 70, so that
    // all begin well apart and away from the edges.
    const float x = 50.0f + 100.0f * float(i);
    s_pVehicles->push_back({MakeBike(), TVector4(x, kGround, 30.0f, 1.0f), 1.0f, 0.9f});
    s_pVehicles->push_back({MakeCar(), TVector4(x, kGround, 70.0f, 1.0f), 0.12f, 1.0f});
  }
  for (Vehicle& rVehicle : *s_pVehicles)
  {
    Place(rVehicle);
    AVehicleManager::AddVehicle(rVehicle.pVehicle);
  }
}

// One simulated minute; a vehicle that strays from the terrain starts again.
void RunMinute()
{
  for (int i = 0; i < kStepsPerRun; i++)
  {
    for (Vehicle& rVehicle : *s_pVehicles)
    {
      rVehicle.pVehicle->SetThrottle(rVehicle.fThrottle);
      rVehicle.pVehicle->SetSteering(rVehicle.fSteering);
    }
    // kStepsPerRun and the 60.0 in sim_s_per_wall_s both assume this step is 1/60 s; a different
    // step needs both changed.
    AVehicleManager::Update(ACollisionManager::STEP);
    for (Vehicle& rVehicle : *s_pVehicles)
    {
      const TVector4& rPosition = rVehicle.pVehicle->GetRigidBody().GetPosition();
      // Written as a negated "inside" test so that a NaN coordinate, which fails every comparison,
      // also counts as strayed. The limits lie 5 units within the ground's edges. y grows
      // downwards, so with the ground at 2 a vehicle at y = 3 or more has fallen below it, while
      // height above the ground is not limited.
      if (!(rPosition.x > 5.0f && rPosition.x < 395.0f && rPosition.z > 5.0f && rPosition.z < 95.0f && rPosition.y < kGround + 1.0f))
      {
        Place(rVehicle);
        s_lRestarts++;
      }
    }
  }
}

void BM_Vehicles(benchmark::State& a_rState)
{
  Setup();
  double dSeconds = 0.0;
  for (auto _ : a_rState)
  {
    // Setup has already finished here, so building the world is not part of the measured time.
    const auto oStart = std::chrono::steady_clock::now();
    RunMinute();
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
  }
  // Two iterations in 0.5 s of wall time give 60 * 2 / 0.5 = 240.
  a_rState.counters["sim_s_per_wall_s"] = dSeconds > 0.0 ? 60.0 * double(a_rState.iterations()) / dSeconds : 0.0;
  // One iteration of 0.36 s gives 360,000 / 3600 = 100 microseconds, for a step of all the
  // vehicles together.
  a_rState.counters["us_per_step"] = dSeconds * 1e6 / (double(a_rState.iterations()) * kStepsPerRun);
  a_rState.counters["restarts"] = double(s_lRestarts);
}
BENCHMARK(BM_Vehicles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
