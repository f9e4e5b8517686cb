/*
 * Builds the world the player steer tests run in and what goes into it: terrain, an interior
 * network, player units and walls. SetUp makes the managers on top of the navigation fixture and
 * sets the game services last; TearDown clears the services first, then takes the managers apart
 * so that users go before what they use. A test adds its meshes before it spawns a player, because
 * SpawnPlayer ends by snapping the unit to the ground. Run then drives the steer alone, in fixed
 * steps.
 */
#include "Game/Player/PlayerTestSupport.h"

#include <array>

#include "Physics/ACollisionObjectUnit.h"
#include "Units/Core/AUnit.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace playertest {

void PlayerTest::SetUp()
{
  NavTest::SetUp();
  // The ground record is static and outlives a test, so it is reset here and again in TearDown;
  // otherwise one test's ground could reach the next.
  APlayerSteer::ResetGroundRecord();
  m_pCollision = new ACollisionManager;
  m_pCollision->OnCreate();
  ACollisionManager::CreateObjectHash(0);
  m_pSound = std::make_unique<testsupport::TRecordingSound>();
  m_pFades = std::make_unique<AFadeManager>();
  m_pEffects = std::make_unique<AParticleEffectManager>();
  m_pCameras = std::make_unique<ACameraManager>();
  // Borrowed from m_pCameras and not deleted here; the cast relies on the helper at this index
  // being of that class.
  m_pChase = static_cast<AGTAStyleCameraHelper*>(m_pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE));
  m_pProfiles = std::make_unique<APlayerProfileManager>();
  m_pSplashes = std::make_unique<ASplashManager>();
  m_pNetworks = std::make_unique<AInteriorNetworkManager>();
  testsupport::TGameServices::Set();
}

void PlayerTest::TearDown()
{
  testsupport::TGameServices::Clear();
  // The camera helpers hold references to units' proxies: they go first.
  m_pChase = nullptr;
  m_pCameras.reset();
  // The units go here rather than in NavTest::TearDown, so that they die while the collision
  // manager and its object hash still exist.
  if (m_pUnits) m_pUnits.reset();
  m_pNetworks.reset();
  m_pSplashes.reset();
  m_pProfiles.reset();
  m_pEffects.reset();
  m_pFades.reset();
  m_pSound.reset();
  m_pWorld.reset();
  ACollisionManager::DestroyObjectHash();
  m_pCollision->OnDestroy();
  delete m_pCollision;
  APlayerSteer::ResetGroundRecord();
  NavTest::TearDown();
}

void PlayerTest::AddMesh(const collisiontest::MeshDesc& a_rMesh)
{
  if (!m_pWorld) m_pWorld = std::make_unique<collisiontest::TestTerrain>();
  m_pWorld->AddMesh(a_rMesh);
}

AInteriorNetwork* PlayerTest::UseNetwork(const std::string& a_rName, const fixtures::Network& a_rNetwork)
{
  Write(a_rName, a_rNetwork);
  AInteriorNetwork* pNetwork = m_pNetworks->LoadNetwork(TPString8(a_rName.c_str()));
  // A failed load is recorded but does not end the test: the caller gets the null.
  EXPECT_NE(pNetwork, nullptr);
  m_pNetworks->SetCurrentNetwork(TPString8(a_rName.c_str()));
  return pNetwork;
}

AUnit* PlayerTest::SpawnPlayer(const TVector4& a_rPosition, float a_fRun, bool a_bInteractive, bool a_bInventory, const char* a_szClass,
                               const char* a_szControl)
{
  unittest::BlockBuilder oTraits;
  oTraits.Float("Radius", 0.5f)
      .Float("MaxSpeed", 10.0f)
      .Float("Acc", 200.0f)
      .Float("Dec", 200.0f)
      .Float("TurningAcc", 200.0f)
      .Float("TurningDec", 200.0f)
      .Float("NHolonomicRate", 100.0f)
      .Float("LogicalWalkSpeed", kWalk)
      .Float("LogicalRunSpeed", a_fRun)
      .Float("LogicalSprintSpeed", kSprint)
      .Float("JumpPower", 6.0f)
      .Float("MinLogicalClimbSpeed", 0.5f)
      .Float("MaxLogicalClimbSpeed", 2.0f)
      .Float("AnimatedClimbSpeed", 1.0f);
  // The counter runs on across tests, so each spawn registers a type name of its own: farmer0,
  // farmer1 and so on.
  static int s_iTypes = 0;
  const std::string oName = "farmer" + std::to_string(s_iTypes++);
  unittest::BlockBuilder oType = unittest::TypeBlock(oName.c_str(), "APlayerSteer", a_szClass);
  oType.Block("ASteerTraits", oTraits)
      .Block("AUnitCollisionComponentData", unittest::BlockBuilder().Float("CollisionRadius", 0.4f).Float("Height", 0.0f).Int("CollideFlags", -1));
  if (a_bInteractive) oType.Block("AInteractionComponentData", unittest::BlockBuilder().Bool("allowconversation", false));
  if (a_szControl) oType.Block("AControlComponentData", unittest::BlockBuilder().String("type", a_szControl));
  if (a_bInventory)
  {
    unittest::BlockBuilder oGroups;
    const std::pair<const char*, int> aCategories[] = {{"Hand", 1}, {"Equip", 1}, {"BackPack", 8}, {"Knapsack", 8}, {"FlowerPack", 8}};
    for (const auto& rCategory : aCategories)
      oGroups.Block("CategoryType", unittest::BlockBuilder().String("CategoryName", rCategory.first).Int("MaxItems", rCategory.second));
    oType.Block("AInventoryGroupComponentData", oGroups);
  }
  AUnitType* pType = m_pUnits->MakeType(oType);
  AUnit* pUnit = m_pUnits->Spawn(pType, a_rPosition);
  if (!pUnit) return nullptr;
  // The body is handed to the unit below; the fixture keeps no pointer to it and does not delete
  // it.
  ACollisionObjectUnit* pBody = new ACollisionObjectUnit;
  EXPECT_TRUE(pBody->Create(pUnit, TNULL, TFALSE));
  pUnit->SetCollisionObject(pBody);
  // Settled on the ground, as a placement with a body does.
  static_cast<APlayerSteer*>(pUnit->GetSteer())->SnapToGround();
  return pUnit;
}

void PlayerTest::Run(APlayerSteer* a_pSteer, int a_iFrames)
{
  for (int i = 0; i < a_iFrames; i++) a_pSteer->OnUpdate(kFrame);
}

collisiontest::MeshDesc WallAt(float a_fZ, float a_fAbove, float a_fHalfWidth)
{
  collisiontest::MeshDesc oWall;
  // With y growing downwards, the lower edge lies at 2 + 1 = 3 and, for the default a_fAbove of
  // 10, the upper edge at 2 - 10 = -8.
  const TVector3 a(-a_fHalfWidth, kFloorY + 1.0f, a_fZ), b(a_fHalfWidth, kFloorY + 1.0f, a_fZ), c(a_fHalfWidth, kFloorY - a_fAbove, a_fZ),
      d(-a_fHalfWidth, kFloorY - a_fAbove, a_fZ);
  for (const auto& rTriangle : {std::array<TVector3, 3>{a, b, c}, std::array<TVector3, 3>{a, c, d}})
  {
    oWall.AddTriangle(rTriangle[0], rTriangle[1], rTriangle[2]);
    // Swapping the last two corners turns the normal round, so the wall has four faces, two for
    // each side.
    oWall.AddTriangle(rTriangle[0], rTriangle[2], rTriangle[1]);
  }
  oWall.oGroups.push_back({oWall.NumFaces(), 0});
  return oWall;
}

}  // namespace playertest
