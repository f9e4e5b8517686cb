// Units walking through the world with the collision manager's sliding
// movement.
//
// BM_MoveSphere: one frame of 200 units, each moved by MoveSphere (the
// steering's arguments) over the small fixture terrain (its four sections'
// collision models, a flat ground at y = 2 over x 0 to 400 and z 0 to 100)
// among 500 collision objects (spheres and posts, in the world's hash); the
// units' own bodies are hashed too and follow their moves. "us_per_move"
// is the time of one move, "contact_share" the share of moves that handled
// a contact.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "Fixtures/JWFWriter.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/TerrainWriter.h"
#include "File/TKVZ.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObjectSimple.h"
#include "Physics/AObjectHash.h"
#include "Platform/DX8/TModelHAL.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TPString8Pool.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Layer.h"

using namespace Vorlen;

namespace {

constexpr int kUnits = 200;
constexpr int kObjects = 500;
constexpr float kGround = fixtures::kSmallTerrainGround;
constexpr float kUnitRadius = 0.5f;
constexpr float kSpeed = 4.0f;
constexpr float kFrame = 1.0f / 30.0f;

// A model of collision meshes only, read from its file.
class CollisionModel : public TModelHAL
{
public:
  ~CollisionModel() override { Unload(); }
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

struct Unit
{
  ACollisionObjectSimple oBody;
  TVector4 vDirection;
};

struct World
{
  ACollisionManager* pManager = nullptr;
  ATerrainInterface* pTerrain = nullptr;
  std::vector<std::unique_ptr<ACollisionObjectSimple>> apObjects;
  std::vector<std::unique_ptr<Unit>> apUnits;
};

World* s_pWorld = nullptr;

// The engine, the fixture terrain's collision as terrain nodes, the
// objects and the units; once.
void Setup()
{
  if (s_pWorld) return;
  std::string oTemplate = std::filesystem::temp_directory_path().string() + "/worldbench.XXXXXX";
  if (!mkdtemp(oTemplate.data()) || chdir(oTemplate.c_str()) != 0) abort();
  static std::string s_oFolder = oTemplate;
  atexit([] { std::filesystem::remove_all(s_oFolder); });
  std::filesystem::create_directories("Logs");
  Win32Layer::SetDebuggerPresent(0);
  TUtil::VorlenCreate(TUtil::VORLENParams());
  TUtil::SetTPStringPool(new TPString8Pool(GetGlobalAllocator()));
  // Collision models need no meshes drawn.
  TModel::SetLoaderKVZCallback([](TModel*) { return TTRUE; });

  const fixtures::SmallTerrainFiles oFiles = fixtures::SmallTerrain();
  for (const auto& rFile : oFiles.oFiles)
  {
    const std::filesystem::path oPath(rFile.first);
    if (!oPath.parent_path().empty()) std::filesystem::create_directories(oPath.parent_path());
    fixtures::WriteBytes(rFile.first, rFile.second);
  }

  s_pWorld = new World;
  s_pWorld->pManager = new ACollisionManager;
  s_pWorld->pManager->OnCreate();
  ACollisionManager::CreateObjectHash(0);
  s_pWorld->pTerrain = new ATerrainInterface(4, 5242880, 7340032, -1);
  for (const fixtures::TerrainSection& rSection : oFiles.oTerrain.oSections)
  {
    auto* pModel = new CollisionModel;
    if (!pModel->LoadFile(rSection.oCollision)) abort();
    auto* pNode = new (TMalloc(sizeof(ATerrainInterface::ModelNode))) ATerrainInterface::ModelNode;
    pNode->GetManagedModel().SetModel(pModel);
    s_pWorld->pTerrain->CreateModelInstance(pNode, TNULL, "collision");
  }

  std::mt19937 oRandom(1234);
  std::uniform_real_distribution<float> oX(2.0f, 398.0f), oZ(2.0f, 98.0f), oUnit(0.0f, 1.0f);
  for (int i = 0; i < kObjects; i++)
  {
    auto pObject = std::make_unique<ACollisionObjectSimple>();
    // Half balls lying on the ground, half posts standing on it.
    const float fRadius = 0.4f + oUnit(oRandom);
    const bool bPost = i % 2 == 1;
    pObject->Create(TVector4(oX(oRandom), bPost ? kGround : kGround - fRadius, oZ(oRandom), 1.0f), fRadius, bPost ? 3.0f : 0.0f, 0.0f, 0, TNULL);
    s_pWorld->apObjects.push_back(std::move(pObject));
  }
  for (int i = 0; i < kUnits; i++)
  {
    auto pUnit = std::make_unique<Unit>();
    pUnit->oBody.Create(TVector4(oX(oRandom), kGround - kUnitRadius - 0.05f, oZ(oRandom), 1.0f), kUnitRadius, 0.0f, 0.0f, 0, TNULL);
    const float fAngle = oUnit(oRandom) * 6.2831855f;
    pUnit->vDirection.Set(std::sin(fAngle), 0.0f, std::cos(fAngle), 1.0f);
    s_pWorld->apUnits.push_back(std::move(pUnit));
  }
}

// Moves that handled a contact, and all moves.
long s_lContacts = 0, s_lMoves = 0;

// One frame: every unit moves; its body follows and a unit turned back
// takes the direction it was given.
void MoveUnits()
{
  ACollisionManager* pManager = s_pWorld->pManager;
  for (auto& rpUnit : s_pWorld->apUnits)
  {
    ACollisionObjectSimple& rBody = rpUnit->oBody;
    const TVector4 vStart = rBody.GetPositionPoint();
    // Walking, and pulled a little down.
    TVector4 vDirection = rpUnit->vDirection;
    vDirection.y = 0.15f;
    vDirection.Normalise();
    TFLOAT fDistance = kSpeed * kFrame, fLowestGap = -1.0f;
    TVector4 vEnd, vDirectionOut = rpUnit->vDirection;
    TBOOL bPushedOut = TFALSE;
    rBody.SetFlags(rBody.GetFlags() | ACollisionManager::MASK_PROBE);
    s_lMoves++;
    s_lContacts += pManager->MoveSphere(vStart, kUnitRadius, &rBody, vDirection, fDistance, 0.4f, 1.0f, fLowestGap, vEnd, vDirectionOut, 0x800, 0, TTRUE, &bPushedOut,
                         -0.5f, 0.5f, -0.47f);
    rBody.SetFlags(rBody.GetFlags() & ~ACollisionManager::MASK_PROBE);
    // Kept on the terrain.
    if (vEnd.x < 1.0f || vEnd.x > 399.0f || vEnd.z < 1.0f || vEnd.z > 99.0f)
    {
      vDirectionOut.Set(-rpUnit->vDirection.x, 0.0f, -rpUnit->vDirection.z, 1.0f);
      vEnd = vStart;
    }
    rBody.SetPosition(vEnd);
    rpUnit->vDirection = vDirectionOut;
  }
}

void BM_MoveSphere(benchmark::State& a_rState)
{
  Setup();
  double dSeconds = 0.0;
  for (auto _ : a_rState)
  {
    const auto oStart = std::chrono::steady_clock::now();
    MoveUnits();
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - oStart).count();
  }
  a_rState.counters["us_per_move"] = dSeconds * 1e6 / (double(a_rState.iterations()) * kUnits);
  a_rState.counters["contact_share"] = s_lMoves ? double(s_lContacts) / double(s_lMoves) : 0.0;
}
BENCHMARK(BM_MoveSphere)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
