// The car chase in a world with models: every road block, barrier and the
// finish line collide through a mesh over their own models, which follows a
// road block when a run moves it; each coin of the coin run has a shadow
// that hides with its map icon (the scene has room for all of them);
// removal leaves no shadow and no object of the game.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AModelInstance.h"
#include "FX/AParticleEffectManager.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/SplineWriter.h"
#include "FX/AParticleLibrary.h"
#include "Game/Physics/CollisionTestSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "MiniGame/CarChase/ACarChaseMiniGameState.h"
#include "Physics/APhysicsCar.h"
#include "Physics/AVehicleSkidManager.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ATreeManager.h"
#include "Render/TSceneObject.h"
#include "Render/AShadowManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "support/TMiniGameRegistry.h"
#include "support/TTempFolder.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "support/TRecordingGameLoader.h"

using namespace unitmodels;

namespace {

class ACarChaseUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    for (const char* szType : {"car_finishline", "road_block1", "road_block2", "carstar", "car_coin"})
      ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << szType;
    // The coins' blob shadows are made of the "shadow" effect.
    m_pParticles->LoadParticleLibrary("carchasefx");
    ASSERT_NE(g_pParticleLibrary, nullptr);
    g_pParticleLibrary->AddEffectType("shadow", TNULL);
    m_pGames = std::make_unique<testsupport::TMiniGameRegistry>(
        std::vector<testsupport::TMiniGameRegistry::Entry>{{"ACarChaseMiniGameState", "ACarChaseMiniGameState", 0, 1, 1, 1}});
  }
  void TearDown() override
  {
    m_pGames.reset();
    UnitModelTest::TearDown();
  }
  void AddCarType()
  {
    PropertyBlock oUnit;
    oUnit.Add("Name", PropertyValue::String("car_chase_car1"))
        .Add("TClass", PropertyValue::String("AUnitCarChaseCar"))
        .Add("Steer", PropertyValue::String("ARacingCarSteer"));
    PropertyBlock oType;
    oType.Add("Unit", PropertyValue::Block(oUnit)).Add("Animations", PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings({"cowtype"}))));
    ASSERT_NE(m_pUnits->GetUnitFactory()->AddUnitType("car_chase_car1", Load(oType)), nullptr);
  }
  static APhysicsCar* VehicleOf(ACarChaseMiniGameState& a_rGame, TINT32 a_iSlot)
  {
    AUnitCarChaseCar* pCar = a_rGame.GetCar(a_iSlot);
    return pCar && pCar->GetRacingSteer() ? pCar->GetRacingSteer()->GetPhysicsCar() : nullptr;
  }
  static TSceneObject* SceneObjectOf(AAnimatableObject* a_pObject)
  {
    AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : nullptr;
    return pInstance ? pInstance->GetSceneObject() : nullptr;
  }

  std::unique_ptr<testsupport::TMiniGameRegistry> m_pGames;
  // The game selects its level; this world has none to load.
  testsupport::TRecordingGameLoader m_oLoader;
};

}  // namespace

TEST_F(ACarChaseUnitsTest, RoadBlocksBarriersAndTheFinishCollideAndRemovalLeavesNoObject)
{
  (*m_pGames)->SetLevelIndex(1);
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  {
    ACarChaseMiniGameState oGame;
    oGame.OnInsertion();
    for (TINT32 i = 0; i < ACarChaseRules::MAX_ROAD_BLOCKS; i++)
    {
      ACollisionObjectMesh* pCollision = oGame.GetRoadBlockCollision(i);
      ASSERT_NE(pCollision, nullptr) << "road block " << i;
      EXPECT_EQ(pCollision->GetSceneObject(), SceneObjectOf(oGame.GetRoadBlock(i)));
    }
    for (TINT32 i = 0; i < ACarChaseRules::NUM_BARRIERS; i++) EXPECT_NE(oGame.GetBarrierCollision(i), nullptr) << "barrier " << i;
    ASSERT_NE(oGame.GetFinishCollision(), nullptr);

    // Level 1's road block at the reversed track's start follows its block.
    const TINT32 iLast = oGame.GetNumRoadBlocks() - 1;
    ASSERT_GE(iLast, 0);
    AModelInstance* pBlock = oGame.GetRoadBlock(iLast)->GetModelInstance().Get();
    pBlock->SetPosition(TVector4(30.0f, 0.0f, 40.0f, 1.0f));
    oGame.StartRun();
    TVector4 vBlock;
    pBlock->GetPosition(vBlock);
    const TVector3* pCentre = oGame.GetRoadBlockCollision(iLast)->GetPosition();
    EXPECT_NEAR(pCentre->x, vBlock.x, 2.0f);
    EXPECT_NEAR(pCentre->z, vBlock.z, 2.0f);
    EXPECT_GT(std::fabs(vBlock.x - 30.0f) + std::fabs(vBlock.z - 40.0f), 5.0f) << "the run moved the block";
    oGame.OnRemoval();
  }
  EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore);
}

// The finish line's model is drawn in the locators' space: it stands
// where the list's transform puts it, its mesh with it, and a run leaves
// it there (it is not moved to the track's end).
TEST_F(ACarChaseUnitsTest, TheFinishLineTakesTheLocatorSpaceAndARunLeavesIt)
{
  (*m_pGames)->SetLevelIndex(0);
  ACarChaseMiniGameState oGame;
  oGame.OnInsertion();
  ASSERT_NE(oGame.GetFinishLine(), nullptr);
  ATerrainLocatorList oList;
  TMatrix44 oSpace;
  oList.GetTransform().GetLocalMatrixImp(oSpace);
  oSpace.SetTranslation(TVector4(30.0f, 0.0f, 70.0f, 1.0f));
  oList.GetTransform().SetMatrix(oSpace);
  oGame.PlaceFinishLine(&oList);
  oGame.GetGame().m_vFinishPosition = TVector4(-50.0f, 0.0f, -50.0f, 1.0f);
  oGame.StartRun();

  TMatrix44 oLine;
  oGame.GetFinishLine()->GetModelInstance()->GetLocalMatrix(oLine);
  for (int iRow = 0; iRow < 4; iRow++)
  {
    const TVector4& rGot = oLine.AsBasisVector4(iRow);
    const TVector4& rWant = oSpace.AsBasisVector4(iRow);
    EXPECT_NEAR(rGot.x, rWant.x, 1e-5f) << "row " << iRow;
    EXPECT_NEAR(rGot.y, rWant.y, 1e-5f) << "row " << iRow;
    EXPECT_NEAR(rGot.z, rWant.z, 1e-5f) << "row " << iRow;
  }
  const TVector3* pCentre = oGame.GetFinishCollision()->GetPosition();
  EXPECT_NEAR(pCentre->x, 30.0f, 3.0f);
  EXPECT_NEAR(pCentre->z, 70.0f, 3.0f);
  oGame.OnRemoval();
}

TEST_F(ACarChaseUnitsTest, EveryCoinHasAShadowThatHidesWithItsIconAndGoesOnRemoval)
{
  (*m_pGames)->SetLevelIndex(6);
  const TINT32 iShadowsBefore = m_pShadows->GetNumShadows();
  {
    ACarChaseMiniGameState oGame;
    oGame.OnInsertion();
    // The scene holds every coin besides the road blocks, barriers and
    // their collision: none is destroyed for want of room.
    for (TINT32 i = 0; i < ACarChaseGame::NUM_COINS; i++) ASSERT_NE(oGame.GetCoin(i), nullptr) << "coin " << i;
    EXPECT_TRUE(oGame.GetGame().m_aCoins[ACarChaseGame::NUM_COINS - 1].m_bExists);
    EXPECT_EQ(m_pShadows->GetNumShadows(), iShadowsBefore + ACarChaseGame::NUM_COINS);
    AModelInstance* pCoin = oGame.GetCoin(3)->GetModelInstance().Get();
    const AShadowManager::Entry* pShadow = m_pShadows->FindEntry(pCoin);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_NE(pShadow->m_uiFlags & AShadowManager::FLAG_SHOWN, 0);
    oGame.ShowCoinIcon(3, TFALSE);
    EXPECT_EQ(pShadow->m_uiFlags & AShadowManager::FLAG_SHOWN, 0) << "a coin off the map loses its shadow";
    oGame.ShowCoinIcon(3, TTRUE);
    EXPECT_NE(pShadow->m_uiFlags & AShadowManager::FLAG_SHOWN, 0);
    oGame.OnRemoval();
  }
  EXPECT_EQ(m_pShadows->GetNumShadows(), iShadowsBefore);
}

TEST_F(ACarChaseUnitsTest, TheCarsLookTheComputersEnginesAndOnlyThePlayersCarRampsAndWaitsForGo)
{
  AddCarType();
  (*m_pGames)->SetLevelIndex(0);
  ACarChaseMiniGameState oGame;
  oGame.OnInsertion();
  for (TINT32 iSlot = 0; iSlot < ACarChaseGame::NUM_CARS; iSlot++)
  {
    SCOPED_TRACE(iSlot);
    AUnitCarChaseCar* pCar = oGame.GetCar(iSlot);
    ASSERT_NE(pCar, nullptr);
    AModelInstance* pInstance = pCar->GetModelInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->GetOpacity(), 1.0f);
    EXPECT_EQ((pInstance->GetFlags() & 0x20) != 0, iSlot != ACarChaseGame::SLOT_PLAYER) << "the computer's cars without high-detail lighting";
    APhysicsCar* pVehicle = VehicleOf(oGame, iSlot);
    ASSERT_NE(pVehicle, nullptr);
    if (iSlot != ACarChaseGame::SLOT_PLAYER)
    {
      EXPECT_EQ(pVehicle->GetGearboxEngine().GetPreviousEngineSpeed(), ACarChaseMiniGameState::AI_ENGINE_SPEED);
    }
    EXPECT_EQ(pVehicle->IsPlayerDriven(), iSlot == ACarChaseGame::SLOT_PLAYER);
    EXPECT_EQ(pVehicle->IsGo(), iSlot != ACarChaseGame::SLOT_PLAYER) << "only the player's car is held at the line";
    EXPECT_EQ(pVehicle->GetFlagWord(0), 0u) << "no kids' run";
  }
  // "ForwardWithUp" during the countdown ramps the throttle; "Go" lets the
  // car go, and every run holds it again.
  APhysicsCar* pPlayer = VehicleOf(oGame, ACarChaseGame::SLOT_PLAYER);
  TInputInterface::InputEvent oPress(TNULL, 0, TInputInterface::EVENT_TYPE_DOWN);
  TBOOL bStop = TFALSE;
  oGame.ProcessCommand(AInputCommand_ForwardWithUp, &oPress, bStop);
  EXPECT_LT(pPlayer->GetThrottle(), 1.0f) << "ramped, not jumped";
  oGame.OnStartHudFinished();
  EXPECT_TRUE(pPlayer->IsGo());
  oGame.StartRun();
  EXPECT_FALSE(pPlayer->IsGo());
  oGame.OnRemoval();
}

// A let-go pedal key sends one event; the frames go on easing both pedals
// off by the ramp's step until they are up: the car neither drives on nor
// brakes into reverse, and no pedal is left part-pressed.
TEST_F(ACarChaseUnitsTest, ALetGoPedalEasesOffEveryFrameDownToNothing)
{
  constexpr TFLOAT kFrame = 1.0f / 30.0f;
  constexpr TFLOAT kStep = ARacingCarSteer::PEDAL_RAMP * kFrame;
  const bool bOwnScheduler = !g_oSystemManager.GetScheduler();
  if (bOwnScheduler)
  {
    ASSERT_TRUE(TSystemManager::Create());
  }
  g_oSystemManager.GetScheduler()->Update(kFrame);
  AddCarType();
  (*m_pGames)->SetLevelIndex(0);
  {
    ACarChaseMiniGameState oGame;
    oGame.OnInsertion();
    oGame.OnStartHudFinished();
    for (int i = 0; i < 2; i++) oGame.UpdateGame(kFrame);
    ASSERT_EQ(oGame.GetGame().m_ePhase, ACarChaseGame::PHASE_RUNNING);
    APhysicsCar* pPlayer = VehicleOf(oGame, ACarChaseGame::SLOT_PLAYER);
    ASSERT_NE(pPlayer, nullptr);
    TBOOL bStop = TFALSE;
    for (const AInputCommand eCommand : {AInputCommand_ForwardWithUp, AInputCommand_BackwardWithUp, AInputCommand_Shoot})
    {
      SCOPED_TRACE(int(eCommand));
      TInputInterface::InputEvent oPress(TNULL, 0, TInputInterface::EVENT_TYPE_DOWN);
      oGame.ProcessCommand(eCommand, &oPress, bStop);
      oGame.UpdateGame(kFrame);
      pPlayer->SetThrottle(0.8f);
      pPlayer->SetBrake(0.5f);
      // Held, the frame adds nothing to the command's own ramp.
      oGame.UpdateGame(kFrame);
      EXPECT_EQ(pPlayer->GetThrottle(), 0.8f);
      EXPECT_EQ(pPlayer->GetBrake(), 0.5f);
      // The let-go event's frame takes one step off.
      TInputInterface::InputEvent oRelease(TNULL, 0, TInputInterface::EVENT_TYPE_UP);
      oGame.ProcessCommand(eCommand, &oRelease, bStop);
      oGame.UpdateGame(kFrame);
      TFLOAT fThrottle = 0.8f - kStep, fBrake = 0.5f - kStep;
      EXPECT_FLOAT_EQ(pPlayer->GetThrottle(), fThrottle);
      EXPECT_FLOAT_EQ(pPlayer->GetBrake(), fBrake);
      // Then one step a frame, down to exactly nothing.
      for (int iFrame = 0; iFrame < 30; iFrame++)
      {
        oGame.UpdateGame(kFrame);
        fThrottle = std::max(fThrottle - kStep, 0.0f);
        fBrake = std::max(fBrake - kStep, 0.0f);
        ASSERT_NEAR(pPlayer->GetThrottle(), fThrottle, 1e-5f) << "frame " << iFrame;
        ASSERT_NEAR(pPlayer->GetBrake(), fBrake, 1e-5f) << "frame " << iFrame;
      }
      EXPECT_EQ(pPlayer->GetThrottle(), 0.0f);
      EXPECT_EQ(pPlayer->GetBrake(), 0.0f);
      ASSERT_EQ(oGame.GetGame().m_ePhase, ACarChaseGame::PHASE_RUNNING);
    }
    oGame.OnRemoval();
  }
  if (bOwnScheduler) TSystemManager::DestroySystemTimer();
}

// The game's ground probes see the terrain whatever its surface type: the
// rays up and down from a track point that place a cop's spawn.
TEST_F(ACarChaseUnitsTest, TheGroundProbesFindGroundOfEverySurfaceType)
{
  ASSERT_EQ(ATerrainInterface::GetSingleton(), nullptr);
  ACarChaseMiniGameState oGame;
  ACarChaseWorld& rWorld = oGame;
  for (const int iSurface : {0, 1, 3, 6, 7, 12, 31})
  {
    SCOPED_TRACE(iSurface);
    // y points down: the ground stands 3 above the origin.
    collisiontest::TestTerrain oTerrain;
    oTerrain.AddMesh(collisiontest::Patch(-200.0f, -200.0f, 200.0f, 200.0f, -3.0f, iSurface));
    TFLOAT fDistance = 0.0f;
    EXPECT_TRUE(rWorld.CollideRay(TVector4(5.0f, -10.0f, 5.0f, 1.0f), ACarChaseRules::UP * -1.0f, 20.0f, fDistance)) << "down";
    EXPECT_NEAR(fDistance, 7.0f, 1e-3f);
    EXPECT_TRUE(rWorld.CollideRay(TVector4(5.0f, 1.0f, 5.0f, 1.0f), ACarChaseRules::UP, 20.0f, fDistance)) << "up";
    EXPECT_NEAR(fDistance, 4.0f, 1e-3f);
  }
}

TEST_F(ACarChaseUnitsTest, SkidMarksGoAtInsertionAtEachRunAndOnRemoval)
{
  AVehicleSkidManager oSkids;
  oSkids.Create(4);
  ASSERT_EQ(oSkids.GetNumSegments(), 4);
  auto LayMarks = [&] {
    for (TINT32 i = 0; i < 4; i++) oSkids.GetSegment(i)->m_fAge = 0.0f;
  };
  auto AllExpired = [&] {
    for (TINT32 i = 0; i < 4; i++)
      if (oSkids.GetSegment(i)->m_fAge < oSkids.GetSegment(i)->m_fLifetime) return false;
    return true;
  };
  (*m_pGames)->SetLevelIndex(0);
  LayMarks();
  ACarChaseMiniGameState oGame;
  oGame.OnInsertion();
  EXPECT_TRUE(AllExpired());
  LayMarks();
  oGame.StartRun();
  EXPECT_TRUE(AllExpired()) << "a run starts without the last run's marks";
  LayMarks();
  oGame.OnRemoval();
  EXPECT_TRUE(AllExpired());
}

TEST_F(ACarChaseUnitsTest, TheKidsAreDrawnHoweverFarAheadTheyRide)
{
  for (const char* szKid : {"car_kid_bike", "car_kid_bike2", "car_kid_bike3"}) ASSERT_NE(MakeUnitType(szKid, "AMovableUnit", {"cowtype"}), nullptr) << szKid;
  (*m_pGames)->SetLevelIndex(4);
  ACarChaseMiniGameState oGame;
  oGame.OnInsertion();
  for (TINT32 i = 0; i < ACarChaseGame::NUM_KIDS; i++)
  {
    SCOPED_TRACE(i);
    AUnit* pKid = oGame.GetKid(i);
    ASSERT_NE(pKid, nullptr);
    ASSERT_TRUE(pKid->IsA(&TGetClass(AVisibleUnit)));
    AModelInstance* pInstance = static_cast<AVisibleUnit*>(pKid)->GetModelInstance();
    TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : nullptr;
    ASSERT_NE(pSceneObject, nullptr);
    EXPECT_EQ(pSceneObject->GetFlags() & TSceneObject::Flags_DistanceCulling, 0);
  }
  oGame.OnRemoval();
}

TEST_F(ACarChaseUnitsTest, InsertionWidensTheDistancesAndRemovalRestoresThemAndTheFieldOfView)
{
  std::unique_ptr<AInstanceManager> pOwnInstances;
  if (!AInstanceManager::GetSingleton()) pOwnInstances = std::make_unique<AInstanceManager>();
  std::unique_ptr<ATreeManager> pOwnTrees;
  if (!ATreeManager::GetSingleton()) pOwnTrees = std::make_unique<ATreeManager>();
  AInstanceManager* pInstances = AInstanceManager::GetSingleton();
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  ACamera* pCamera = m_pCameras->GetCurrentCamera();
  ASSERT_NE(pCamera, nullptr);
  pInstances->SetVisibilityDistances(10.0f, 20.0f, 30.0f);
  pTrees->SetDistances(40.0f, 50.0f, 60.0f);
  pCamera->SetFOV(1.0f);
  auto Distances = [&] {
    std::vector<float> aDistances(6);
    pInstances->GetVisibilityDistances(aDistances[0], aDistances[1], aDistances[2]);
    pTrees->GetDistances(aDistances[3], aDistances[4], aDistances[5]);
    return aDistances;
  };

  (*m_pGames)->SetLevelIndex(0);
  ACarChaseMiniGameState oGame;
  oGame.OnInsertion();
  EXPECT_EQ(Distances(), (std::vector<float>{110.0f, 120.0f, 130.0f, 140.0f, 150.0f, 160.0f}));
  oGame.UpdatePreStart(0.0f);
  EXPECT_EQ(pCamera->GetFOV(), ACarChaseMiniGameState::PRE_START_FOV) << "the countdown's camera";
  oGame.OnRemoval();
  EXPECT_EQ(Distances(), (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f}));
  EXPECT_EQ(pCamera->GetFOV(), 1.0f);
}

// Levels 1 and 3 run their track the other way: the player starts 10 along
// the track's start tangent from the start locator (here the origin: the
// world has no terrain); other levels start on the locator.
TEST_F(ACarChaseUnitsTest, ReverseLevelsStartTheCarTenAlongTheTrack)
{
  AddCarType();
  for (const char* szFolder : {"Data", "Data/MiniGameData", "Data/MiniGameData/carchasedata"}) testsupport::TTempFolder::MakeFolder(szFolder);
  fixtures::KVZWriter oWriter;
  for (int i = 1; i <= 4; i++)
    fixtures::AddSpline(oWriter, "track0" + std::to_string(i) + "_spline", {fixtures::SplineSegmentDesc::Line({0, 0, 0}, {100, 0, 0})});
  const std::vector<uint8_t> oTracks = oWriter.Write();
  testsupport::TTempFolder::WriteFile("Data/MiniGameData/carchasedata/car_race.kvz", std::string(oTracks.begin(), oTracks.end()));
  for (const int iLevel : {1, 2, 3})
  {
    SCOPED_TRACE(iLevel);
    (*m_pGames)->SetLevelIndex(iLevel);
    ACarChaseMiniGameState oGame;
    oGame.OnInsertion();
    ASSERT_EQ(oGame.GetGame().m_oTrack.GetLength(), 100.0f);
    const TVector4& rStart = oGame.GetGame().m_aCars[ACarChaseGame::SLOT_PLAYER].m_vPosition;
    EXPECT_NEAR(rStart.x, iLevel == 2 ? 0.0f : 10.0f, 1e-4f);
    EXPECT_NEAR(rStart.z, 0.0f, 1e-4f);
    oGame.OnRemoval();
  }
}
