// Honey collecting in a world with units and models: the woods' locators
// make the first three hives (the last royal), the flower beds and at most
// eight hiding places, the player starts hidden and the guards are set; a
// story replay's saved honey; stings on an unhidden player down to the
// loss and its trophy result; a hidden player is not stung and the swarms
// give up on him; seven "Jump" presses scatter the stingers; the prompt
// line keeps the text it formatted; the exit's prompt stays while the
// demo's player stands in the exit; the removal leaves nothing of the game
// (its projectile pools and map go with it).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpointAttachment.h"
#include "Assets/AModelInstance.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/NetworkWriter.h"
#include "Cameras/AGTAStyleCameraHelper.h"
#include "GUI/AGUI2.h"
#include "HUD/AGUI2NewPoolPower.h"
#include "Game/Helpers/HintTestSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/AReplayManager.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGame.h"
#include "Platform/Windows/TInputDXDeviceMouse.h"
#include "Render/TSkeletonInstance.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Services/AGameMode.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"
#include "Vorlen/TBitArray.h"
#include "Vorlen/TSystemManager.h"
#include "support/TFakeLocale.h"
#include "support/TLogRecord.h"
#include "support/TRecordingHud.h"
#include "support/TRecordingStateStack.h"

using namespace unitmodels;

namespace {

namespace hcrules = AHoneyCollectingRules;

// The game GUI (its root, cursor and fonts) for its lifetime.
class HoneyGUI : public AGUI2
{
public:
  HoneyGUI() { OnCreate(); }
  ~HoneyGUI() override { OnDestroy(); }
};

class AHoneyCollectingUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    for (const char* szType : {"beehive", "beehive_empty", "beehive_bee"})
      ASSERT_NE(MakeType(szType, PropertyBlock().Add("Model", PropertyValue::String("cow"))), nullptr) << szType;
    // The player's body: the cow's set, and a "honey" set whose scoop
    // puts a glob of honey on it.
    PropertyBlock oFarm;
    oFarm.Add("Name", PropertyValue::String("farm"));
    oFarm.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("wave", "Wave")));
    oFarm.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("idle_lp", "Idle")));
    PropertyBlock oScoop;
    oScoop.Add("B1", PropertyValue::Block(animtest::Breakpoint("Attachment", 0.1f,
                                                               PropertyBlock()
                                                                   .Add("Mode", PropertyValue::String("CreateChild"))
                                                                   .Add("ModelName", PropertyValue::String("honeyglob")))));
    oScoop.Add("B2", PropertyValue::Block(animtest::Breakpoint("Attachment", 0.2f,
                                                               PropertyBlock()
                                                                   .Add("Mode", PropertyValue::String("HideChild"))
                                                                   .Add("ModelName", PropertyValue::String("honeyglob")))));
    PropertyBlock oHoney;
    oHoney.Add("Name", PropertyValue::String("honey"));
    oHoney.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("honey_lp", "Walk", oScoop)));
    // Hiding and leaving the hiding place.
    PropertyBlock oDefault;
    oDefault.Add("Name", PropertyValue::String("default"));
    oDefault.Add("NamedAnimation", PropertyValue::Block(animtest::Anim("hide_loop", "Idle")));
    oDefault.Add("NamedAnimation",
                 PropertyValue::Block(animtest::Anim("hide_end", "Wave", PropertyBlock().Add("DefaultFinishType", PropertyValue::String("EndOfAnim")))));
    PropertyBlock oBody;
    oBody.Add("Model", PropertyValue::String("cow")).Add("NamedAnimationSet", PropertyValue::Block(oFarm)).Add("NamedAnimationSet", PropertyValue::Block(oHoney));
    oBody.Add("NamedAnimationSet", PropertyValue::Block(oDefault));
    ASSERT_NE(MakeType("hcbody", oBody), nullptr);
    ASSERT_NE(MakeType("hcdemo", DemoBody()), nullptr);
    if (m_bDemoPlayer)
      ASSERT_NE(MakeDemoPlayerType(), nullptr);
    else
      ASSERT_NE(MakeUnitType("player_hc", "AUnitPlayer", {m_bDemoBody ? "hcdemo" : "hcbody"}), nullptr);
    ASSERT_NE(MakeUnitType("beeswarm", "ABeeSwarm", {"cowtype"}), nullptr);
    if (!APlayerProfileManager::GetSingleton()) m_pProfiles = std::make_unique<APlayerProfileManager>();
  }
  void TearDown() override
  {
    m_pProfiles.reset();
    UnitModelTest::TearDown();
  }
  // The game inserted with these locators.
  std::unique_ptr<AHoneyCollectingGame> Insert(const std::vector<fixtures::TerrainLocator>& a_rLocators)
  {
    auto pGame = std::make_unique<AHoneyCollectingGame>();
    pGame->OnInsertion();
    if (!a_rLocators.empty())
    {
      std::unique_ptr<ATerrainLocatorList> pList(hinttest::MakeHintList(a_rLocators, "woods.kvz"));
      if (pList) pGame->SetUpWoods(pList.get());
    }
    return pGame;
  }
  static TBOOL IsShown(AAnimatableObject* a_pObject)
  {
    AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : nullptr;
    return pInstance && pInstance->IsVisible();
  }
  static bool IsOnItsLine(ABeeSwarm* a_pSwarm)
  {
    return a_pSwarm->GetState() == ABeeSwarm::STATE_RETURN || a_pSwarm->GetState() == ABeeSwarm::STATE_PATROL;
  }
  static void Frames(AHoneyCollectingGame& a_rGame, int a_iCount, float a_fDelta)
  {
    for (int i = 0; i < a_iCount; i++) a_rGame.UpdateGame(a_fDelta);
  }

  // The demo's body with its sets as they stand, on the test model's
  // sequences: a loop idles, anything else waves once.
  static PropertyBlock DemoBody()
  {
    fixtures::PropertyNode oWrapped = demoworld::HoneyPlayerObjectType("cow");
    fixtures::PropertyNode& rType = oWrapped.aProperties.at(0).second;
    PropertyBlock oBody;
    for (auto& [rName, rValue] : rType.aProperties)
    {
      if (rName == "AnimControllerType") continue;
      if (rName == "NamedAnimationSet")
        for (auto& [rSetItem, rAnimation] : rValue.aProperties)
        {
          if (rSetItem != "NamedAnimation") continue;
          bool bLoop = false;
          for (const auto& [rKey, rField] : rAnimation.aProperties) bLoop = bLoop || (rKey == "Loop" && rField.iValue != 0);
          for (auto& [rKey, rField] : rAnimation.aProperties)
            if (rKey == "ExportedName") rField = PropertyValue::String(bLoop ? "Idle" : "Wave");
        }
      oBody.Add(rName, rValue);
    }
    return oBody;
  }

  // The demo's own "player_hc" (its steer, its control and the rest) in the
  // demo's body.
  AUnitType* MakeDemoPlayerType()
  {
    for (const auto& [rName, rBlock] : demoworld::UnitTypes())
    {
      if (rName != "player_hc") continue;
      PropertyBlock oType;
      for (const auto& [rKey, rValue] : rBlock.aProperties)
        oType.Add(rKey, rKey == "Animations" ? PropertyValue::Block(PropertyBlock().Add("Models", PropertyValue::Strings({"hcdemo"}))) : rValue);
      const PBProperties* pBlock = Load(oType);
      return pBlock ? m_pUnits->GetUnitFactory()->AddUnitType("player_hc", pBlock) : nullptr;
    }
    return nullptr;
  }

  bool m_bDemoBody = false;
  bool m_bDemoPlayer = false;
  std::unique_ptr<APlayerProfileManager> m_pProfiles;
  testsupport::TRecordingStateStack m_oStack;
  testsupport::TLogRecord m_oLog;
};

// The player in the demo's body.
class AHoneyCollectingDemoBodyTest : public AHoneyCollectingUnitsTest
{
protected:
  void SetUp() override
  {
    m_bDemoBody = true;
    AHoneyCollectingUnitsTest::SetUp();
  }
};

// The demo's player, his control included, in the woods' network: a path
// and the exit "entrance2" east of it.
class AHoneyCollectingExitTest : public AHoneyCollectingUnitsTest
{
protected:
  void SetUp() override
  {
    m_bDemoBody = true;
    m_bDemoPlayer = true;
    AHoneyCollectingUnitsTest::SetUp();
    fixtures::Network oWoods;
    oWoods.oAreas = {fixtures::PolygonArea({{-40.0f, -40.0f}, {40.0f, -40.0f}, {40.0f, 40.0f}, {-40.0f, 40.0f}}, "path"),
                     fixtures::PolygonArea({{40.0f, -40.0f}, {48.0f, -40.0f}, {48.0f, 40.0f}, {40.0f, 40.0f}}, "entrance2")};
    fixtures::LinkSharedEdges(oWoods);
    std::filesystem::create_directories("Data/Networks");
    fixtures::WriteNetworkFile("Data/Networks/woods.kvz", oWoods);
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    ASSERT_NE(m_pNetworks->LoadNetwork(TPString8("woods")), nullptr);
    m_pNetworks->SetCurrentNetwork(TPString8("woods"));
  }
  void TearDown() override
  {
    m_pNetworks.reset();
    AHoneyCollectingUnitsTest::TearDown();
  }

  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  testsupport::TRecordingHud m_oHud;
};

std::vector<fixtures::TerrainLocator> Woods()
{
  using hinttest::LocatorAt;
  std::vector<fixtures::TerrainLocator> aLocators = {
      LocatorAt("beehive_01", 0.0f, 0.0f, 0.0f),        LocatorAt("beehive_stump_01", 2.0f, 0.0f, 0.0f), LocatorAt("beehive_02", 10.0f, 0.0f, 0.0f),
      LocatorAt("beehive_03", 20.0f, 0.0f, 0.0f),       LocatorAt("beehive_04", 30.0f, 0.0f, 0.0f),
  };
  for (int i = 0; i < 10; i++) aLocators.push_back(LocatorAt("BeeFlowerBed_" + std::to_string(i), float(i), 0.0f, 20.0f));
  for (int i = 0; i < 9; i++) aLocators.push_back(LocatorAt("P_hiding_" + std::to_string(i), float(i) * 3.0f, 0.0f, -20.0f));
  return aLocators;
}

}  // namespace

TEST_F(AHoneyCollectingUnitsTest, TheWoodsMakeThreeHivesTheLastRoyalAndTheRemovalLeavesNothing)
{
  const TINT32 iObjectsBefore = m_pObjects->GetObjects().Size();
  ASimpleProjectileManager oProjectiles;
  {
    std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
    AHoneyCollectingGame& rGame = *pGame;
    EXPECT_TRUE(m_oLog.Saw("beepatrol1.kvz")) << "a patrol file that is missing is logged";
    EXPECT_TRUE(rGame.GetPatrolLine(0).IsEmpty()) << "and its swarm hovers on an empty line";
    ASSERT_EQ(rGame.GetNumHives(), 3) << "the first three, the stump not among them";
    const float afX[3] = {0.0f, 10.0f, 20.0f};
    for (int i = 0; i < 3; i++)
    {
      SCOPED_TRACE(i);
      AHoneyCollectingGame::Hive& rHive = rGame.GetHive(i);
      EXPECT_FLOAT_EQ(rHive.m_vPosition.x, afX[i]);
      EXPECT_EQ(rHive.m_oHoney.m_iHoney, i == 2 ? 6 : 5);
      EXPECT_EQ(rHive.m_oHoney.m_bRoyal, i == 2);
      EXPECT_TRUE(IsShown(rHive.m_pFull));
      EXPECT_FALSE(IsShown(rHive.m_pEmpty));
    }
    EXPECT_EQ(rGame.GetNumFlowerBeds(), 9);
    EXPECT_EQ(rGame.GetNumHidingPlaces(), 8);
    EXPECT_TRUE(m_oLog.Saw("more than 8 hiding places"));
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("beeswarm"), 4);
    EXPECT_EQ(rGame.GetHive(0).m_pGuard, rGame.GetSwarm(0));
    EXPECT_EQ(rGame.GetHive(1).m_pGuard, rGame.GetSwarm(1));
    EXPECT_EQ(rGame.GetHive(2).m_pGuard, rGame.GetSwarm(3)) << "swarm 2 guards no hive";
    EXPECT_TRUE(rGame.IsPlayerHidden());
    ASSERT_NE(rGame.GetPlayer(), nullptr);
    ASSERT_NE(rGame.GetPlayer()->GetSteer(), nullptr);
    EXPECT_NEAR(rGame.GetPlayer()->GetSteer()->GetPositionRef().z, -20.0f, 1e-4f) << "in the first hiding place";
    EXPECT_EQ(oProjectiles.GetPoolSize(AHoneyCollectingGame::UNIT_KIND), 10);
    EXPECT_EQ(oProjectiles.GetPoolSize(AHoneyCollectingGame::SQUIRT_KIND), 25);
    EXPECT_NE(rGame.GetMiniMap().GetParent(), nullptr) << "the woods' map is in the HUD";
    EXPECT_EQ(rGame.GetMiniMap().GetCapacity(), 50u);
    EXPECT_FLOAT_EQ(rGame.GetMiniMap().GetZoom(), 0.51f);

    rGame.OnRemoval();
    EXPECT_EQ(oProjectiles.GetPoolSize(AHoneyCollectingGame::UNIT_KIND), 0);
    EXPECT_EQ(oProjectiles.GetPoolSize(AHoneyCollectingGame::SQUIRT_KIND), 0);
    EXPECT_EQ(rGame.GetMiniMap().GetParent(), nullptr);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("beeswarm"), 0);
    EXPECT_EQ(m_pUnits->GetUnitCountOfType("player_hc"), 0);
    EXPECT_EQ(rGame.GetNumHives(), 0);
    EXPECT_EQ(m_pObjects->GetObjects().Size(), iObjectsBefore);
  }
}

TEST_F(AHoneyCollectingUnitsTest, AStoryReplayStartsFromTheSavedHoneyZeroEmptySixRoyal)
{
  AReplayManager oReplays;
  AGameMode::SetStoryMode(TTRUE);
  APlayerSimProfile* pProfile = APlayerProfileManager::GetSingleton()->GetMainProfile();
  const int aiSaved[3] = {0, 6, 3};
  for (int i = 0; i < 3; i++) pProfile->SetHoneyReplay(i, aiSaved[i]);
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  AGameMode::SetStoryMode(TFALSE);
  ASSERT_EQ(pGame->GetNumHives(), 3);
  for (int i = 0; i < 3; i++)
  {
    SCOPED_TRACE(i);
    const AHoneyCollectingGame::Hive& rHive = pGame->GetHive(i);
    EXPECT_EQ(rHive.m_oHoney.m_iHoney, aiSaved[i]);
    EXPECT_EQ(rHive.m_oHoney.m_bRoyal, i == 1);
    EXPECT_EQ(IsShown(rHive.m_pFull), i != 0);
    EXPECT_EQ(IsShown(rHive.m_pEmpty), i == 0);
  }
  pGame->OnRemoval();
}

// Without a hiding place the player starts in the open; a stinging swarm
// stings at once, then every 10 s; the fifth sting loses, and the results
// go up with the trophy screen.
TEST_F(AHoneyCollectingUnitsTest, StingsComeAtOnceThenEveryTenSecondsAndTheFifthLoses)
{
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert({hinttest::LocatorAt("beehive_01", 0.0f, 0.0f, 0.0f)});
  AHoneyCollectingGame& rGame = *pGame;
  EXPECT_TRUE(m_oLog.Saw("no hiding place"));
  EXPECT_FALSE(rGame.IsPlayerHidden());
  ASSERT_NE(rGame.GetSwarm(0), nullptr);
  rGame.GetSwarm(0)->SetState(ABeeSwarm::STATE_STING);
  rGame.UpdateGame(0.5f);
  EXPECT_EQ(rGame.GetStingingCount(), 1);
  EXPECT_EQ(rGame.GetLives(), 4) << "12 > 10: the first lands at once";
  Frames(rGame, 20, 0.5f);
  EXPECT_EQ(rGame.GetLives(), 4) << "10 s have not passed";
  Frames(rGame, 1, 0.5f);
  EXPECT_EQ(rGame.GetLives(), 3);
  Frames(rGame, 3 * 21, 0.5f);
  EXPECT_EQ(rGame.GetLives(), 0);
  EXPECT_TRUE(rGame.IsLost());
  // Back to its line, which (empty) it reaches at once.
  EXPECT_TRUE(IsOnItsLine(rGame.GetSwarm(0))) << "the stinger goes back to its line";
  EXPECT_FALSE(rGame.GetSwarm(0)->IsAlert());
  EXPECT_TRUE(m_oStack.m_aPushed.empty());
  rGame.UpdateGame(0.5f);
  ASSERT_EQ(m_oStack.m_aPushed.size(), 1u) << "the results, once \"defeat\" has stopped";
  const AMiniGameState::S1& rResults = rGame.GetResultTable();
  EXPECT_EQ(rResults.m_iWinner, -1);
  EXPECT_FALSE(rResults.m_bWon);
  EXPECT_TRUE(rResults.m_bShowTrophyScreen);
  EXPECT_TRUE(m_oLog.Saw("[minigame] result"));
  rGame.UpdateGame(0.5f);
  EXPECT_EQ(m_oStack.m_aPushed.size(), 1u) << "once";
  rGame.OnRemoval();
}

TEST_F(AHoneyCollectingUnitsTest, AHiddenPlayerIsNotStungTheNearStingerAndTheHovererGiveUp)
{
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  AHoneyCollectingGame& rGame = *pGame;
  ASSERT_TRUE(rGame.IsPlayerHidden());
  ABeeSwarm* pNear = rGame.GetSwarm(0);
  ABeeSwarm* pFar = rGame.GetSwarm(1);
  ASSERT_NE(pNear, nullptr);
  ASSERT_NE(pFar, nullptr);
  const TVector4 vPlayer = rGame.GetPlayer()->GetSteer()->GetPositionRef();
  pNear->SetPosition(TVector4(vPlayer.x + 0.4f, vPlayer.y, vPlayer.z, 1.0f));
  pFar->SetPosition(TVector4(vPlayer.x + 5.0f, vPlayer.y, vPlayer.z, 1.0f));
  pNear->SetState(ABeeSwarm::STATE_STING);
  pFar->SetState(ABeeSwarm::STATE_STING);
  rGame.UpdateGame(0.5f);
  EXPECT_EQ(pNear->GetState(), ABeeSwarm::STATE_IDLE) << "within 0.5 it gives up and hovers";
  EXPECT_EQ(pFar->GetState(), ABeeSwarm::STATE_STING);
  EXPECT_EQ(rGame.GetStingingCount(), 0) << "a hidden player is not counted as stung";
  Frames(rGame, 6, 0.5f);
  EXPECT_EQ(pNear->GetState(), ABeeSwarm::STATE_IDLE) << "3 s hovering";
  Frames(rGame, 1, 0.5f);
  EXPECT_TRUE(IsOnItsLine(pNear)) << "hovering over the hidden player, it leaves after 3 s";
  Frames(rGame, 20, 0.5f);
  EXPECT_EQ(rGame.GetLives(), hcrules::LIVES);
  rGame.OnRemoval();
}

TEST_F(AHoneyCollectingUnitsTest, SevenJumpPressesScatterTheStingersSixDoNot)
{
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert({hinttest::LocatorAt("beehive_01", 0.0f, 0.0f, 0.0f)});
  AHoneyCollectingGame& rGame = *pGame;
  rGame.GetStartHud().Start(1, 0);
  for (int i = 0; i < 600 && !rGame.GetStartHud().IsFinished(); i++) rGame.GetStartHud().Update(0.1f);
  rGame.OnUpdate(0.0f);
  ASSERT_TRUE(rGame.IsStartFinished());
  ABeeSwarm* pSwarm = rGame.GetSwarm(2);
  ASSERT_NE(pSwarm, nullptr);
  pSwarm->SetState(ABeeSwarm::STATE_STING);
  rGame.UpdateGame(0.01f);
  ASSERT_EQ(rGame.GetStingingCount(), 1);
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(nullptr, 0, TInputInterface::EVENT_TYPE_UP);
  TBOOL bStop = TFALSE;
  EXPECT_FALSE(rGame.ProcessCommand(AInputCommand_Jump, &oRelease, bStop)) << "only the press counts";
  for (int i = 0; i < 6; i++) EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Jump, &oPress, bStop));
  EXPECT_NEAR(rGame.GetSwatMeter(), 0.9f, 1e-5f);
  rGame.UpdateGame(0.01f);
  EXPECT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_STING);
  EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Jump, &oPress, bStop));
  rGame.UpdateGame(0.01f);
  EXPECT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_DISPERSE);
  EXPECT_TRUE(pSwarm->IsAlert());
  EXPECT_EQ(rGame.GetSwatMeter(), 0.0f);
  EXPECT_EQ(rGame.GetStingingCount(), 0);
  pSwarm->SetState(ABeeSwarm::STATE_PATROL);
  rGame.UpdateGame(0.01f);
  EXPECT_FALSE(rGame.ProcessCommand(AInputCommand_Jump, &oPress, bStop)) << "without a stinger it is not consumed";
  rGame.OnRemoval();
}

// The scoop's glob of honey: found in the "honey" set, switched on at each
// scoop's start and off when the player leaves without having scooped.
TEST_F(AHoneyCollectingUnitsTest, TheHoneyGlobShowsOnlyAfterSomethingWasScooped)
{
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  AHoneyCollectingGame& rGame = *pGame;
  AAnimationBreakpointAttachment* pGlob = rGame.GetHoneyGlob();
  ASSERT_NE(pGlob, nullptr) << "the create-child one, not the one that hides it";
  EXPECT_EQ(pGlob->GetMode(), AAnimationBreakpointAttachment::MODE_CREATE_CHILD);

  rGame.SetCurrentHive(0);
  pGlob->SetEnabled(TFALSE);
  rGame.StartCollecting();
  ASSERT_TRUE(rGame.IsCollecting());
  EXPECT_TRUE(pGlob->IsEnabled());
  rGame.StopCollecting(TFALSE);
  EXPECT_FALSE(rGame.IsCollecting());
  EXPECT_TRUE(rGame.IsWalkingAway());
  EXPECT_FALSE(pGlob->IsEnabled()) << "nothing scooped: no glob";

  rGame.StartCollecting();
  EXPECT_TRUE(pGlob->IsEnabled());
  rGame.GetCollectHud().TakeSector(5);
  rGame.StopCollecting(TFALSE);
  EXPECT_FALSE(rGame.IsCollecting());
  EXPECT_TRUE(pGlob->IsEnabled()) << "a sector taken: the glob stays";
  rGame.OnRemoval();
}

// Milk: the woods' bottle locators give the power-ups; the ammo bar is in
// the HUD from the start, shown with the play HUD; the target arrows are
// switched on by the game's frames; the removal takes all of it away.
TEST_F(AHoneyCollectingUnitsTest, MilkPowerUpsAmmoBarAndArrowsComeAndGoWithTheGame)
{
  std::vector<fixtures::TerrainLocator> aWoods = Woods();
  aWoods.push_back(hinttest::LocatorAt("powerup_full_milk01", 5.0f, 0.0f, 5.0f));
  auto pGame = std::make_unique<AHoneyCollectingGame>();
  std::unique_ptr<ATerrainLocatorList> pList(hinttest::MakeHintList(aWoods, "woods.kvz"));
  ASSERT_NE(pList, nullptr);
  // The locators read at insertion are the terrain's: here they come with
  // the woods' scan.
  pGame->OnInsertion();
  pGame->SetUpWoods(pList.get());
  AHoneyCollectingGame& rGame = *pGame;
  EXPECT_EQ(rGame.GetPowerUps().GetNumBottles(), 1);
  EXPECT_NE(rGame.GetAmmoBar().GetParent(), nullptr);
  EXPECT_FALSE(rGame.GetAmmoBar().IsVisible()) << "hidden until the play HUD shows";
  EXPECT_FALSE(rGame.AreArrowsEnabled());
  rGame.OnStartHudFinished();
  EXPECT_TRUE(rGame.GetAmmoBar().IsVisible());
  rGame.UpdateGame(0.1f);
  EXPECT_TRUE(rGame.AreArrowsEnabled());
  rGame.OnDeactivate();
  EXPECT_FALSE(rGame.GetAmmoBar().IsVisible());
  rGame.OnRemoval();
  EXPECT_EQ(rGame.GetAmmoBar().GetParent(), nullptr);
  EXPECT_EQ(rGame.GetPowerUps().GetNumBottles(), 0);
  EXPECT_FALSE(rGame.AreArrowsEnabled());
}

// While scooping, the mouse's first button holds the chase camera still
// (its motion turns the scoop instead) and its release, the end of the
// scoop or a deactivation lets the player turn it again; other buttons
// and devices leave it alone.
TEST_F(AHoneyCollectingUnitsTest, TheScoopingMouseButtonHoldsTheChaseCameraUntilReleased)
{
  HoneyGUI oGUI;
  AGUI2MouseCursor& rCursor = oGUI.GetMouseCursor();
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  AHoneyCollectingGame& rGame = *pGame;
  auto* pChase = static_cast<AGTAStyleCameraHelper*>(m_pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE));
  ASSERT_NE(pChase, nullptr);
  m_pCameras->SetCameraHelper(pChase);
  rGame.GetStartHud().Start(1, 0);
  for (int i = 0; i < 600 && !rGame.GetStartHud().IsFinished(); i++) rGame.GetStartHud().Update(0.1f);
  rGame.OnUpdate(0.0f);
  ASSERT_TRUE(rGame.IsStartFinished());
  rGame.SetCurrentHive(0);
  rGame.StartCollecting();
  ASSERT_TRUE(rGame.IsCollecting());

  TInputDXDeviceMouse oMouse;
  const TInputInterface::InputEvent oPress(&oMouse, 0x30001, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oRelease(&oMouse, 0x30001, TInputInterface::EVENT_TYPE_UP);
  const TInputInterface::InputEvent oSecond(&oMouse, 0x30002, TInputInterface::EVENT_TYPE_DOWN);
  const TInputInterface::InputEvent oPad(nullptr, 0x30001, TInputInterface::EVENT_TYPE_DOWN);
  TBOOL bStop = TFALSE;
  EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Shoot, &oSecond, bStop)) << "consumed while scooping";
  EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Shoot, &oPad, bStop));
  EXPECT_TRUE(pChase->IsUserTurnAllowed()) << "not the mouse's first button";
  // The cursor's distance from the collect HUD's centre after a long move.
  float fHomeX = 0.0f, fHomeY = 0.0f;
  rGame.GetCollectHud().GetBackgroundPosition(fHomeX, fHomeY);
  const auto ReachAfterMove = [&]() {
    rCursor.MoveCursor(150.0f, 0.0f);
    return TVector2(rCursor.GetPosition().x - fHomeX, rCursor.GetPosition().y - fHomeY).Magnitude();
  };
  EXPECT_GT(ReachAfterMove(), 100.0f) << "free before the press";
  EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Shoot, &oPress, bStop));
  EXPECT_FALSE(pChase->IsUserTurnAllowed());
  EXPECT_EQ(rCursor.GetPosition().x, fHomeX) << "placed at the centre";
  EXPECT_EQ(rCursor.GetPosition().y, fHomeY);
  EXPECT_NEAR(ReachAfterMove(), 70.0f, 1e-3f) << "held within 70 of it";
  EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Shoot, &oRelease, bStop));
  EXPECT_TRUE(pChase->IsUserTurnAllowed());
  EXPECT_GT(ReachAfterMove(), 100.0f) << "let go at the release";

  // A return to the game while scooping holds it again; leaving lets go.
  rGame.OnActivate();
  EXPECT_NEAR(ReachAfterMove(), 70.0f, 1e-3f);
  rGame.OnDeactivate();
  EXPECT_GT(ReachAfterMove(), 100.0f);

  rGame.ProcessCommand(AInputCommand_Shoot, &oPress, bStop);
  oGUI.SetCursorVisible(TTRUE);
  rGame.StopCollecting(TFALSE);
  ASSERT_FALSE(rGame.IsCollecting());
  EXPECT_TRUE(pChase->IsUserTurnAllowed()) << "the scoop is over";
  EXPECT_FALSE(oGUI.IsCursorVisible());
  EXPECT_GT(ReachAfterMove(), 100.0f);

  pChase->SetUserTurn(TFALSE);
  rGame.OnDeactivate();
  EXPECT_TRUE(pChase->IsUserTurnAllowed()) << "deactivated";
  rGame.OnRemoval();
}

// Out of hiding the current camera follows a look-at point, set at the
// player when "hide_end" starts and cleared once he stands at the way out.
TEST_F(AHoneyCollectingUnitsTest, LeavingHideTheCameraFollowsALookAtPointUntilThePlayerIsOut)
{
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  AHoneyCollectingGame& rGame = *pGame;
  auto* pChase = static_cast<AGTAStyleCameraHelper*>(m_pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE));
  ASSERT_NE(pChase, nullptr);
  m_pCameras->SetCameraHelper(pChase);
  rGame.GetStartHud().Start(1, 0);
  for (int i = 0; i < 600 && !rGame.GetStartHud().IsFinished(); i++) rGame.GetStartHud().Update(0.1f);
  rGame.OnUpdate(0.0f);
  ASSERT_TRUE(rGame.IsStartFinished());
  ASSERT_TRUE(rGame.IsPlayerHidden());
  rGame.UpdateGame(0.1f);
  const TVector4 vHidden = rGame.GetPlayer()->GetSteer()->GetPositionRef();
  TVector4 vLook;
  EXPECT_FALSE(pChase->GetLookAt(vLook));

  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  TBOOL bStop = TFALSE;
  EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Interact, &oPress, bStop));
  ASSERT_TRUE(rGame.IsLeavingHide());
  ASSERT_TRUE(pChase->GetLookAt(vLook));
  EXPECT_NEAR(vLook.x, vHidden.x, 1e-4f);
  EXPECT_NEAR(vLook.z, vHidden.z, 1e-4f);
  for (int i = 0; i < 10; i++)
  {
    rGame.UpdateGame(0.05f);
    ASSERT_TRUE(rGame.IsLeavingHide()) << "\"hide_end\" plays";
    EXPECT_TRUE(pChase->GetLookAt(vLook)) << "frame " << i;
  }
  // The animation over, the next frame puts the player out.
  AAnimatableObject* pBody = rGame.GetPlayer()->GetAnimatableObject();
  ASSERT_NE(pBody, nullptr);
  pBody->KillAllAnimations();
  rGame.UpdateGame(0.05f);
  EXPECT_FALSE(rGame.IsLeavingHide());
  EXPECT_FALSE(pChase->GetLookAt(vLook)) << "cleared once out";
  rGame.OnRemoval();
}

// Flower beds: the guards of hives 0, 1 and 2 (swarms 0, 1 and 3) visit
// beds 0, 3 and 2, swarm 2 bed 1; with one hive only its guard and swarm 2
// get a bed.
TEST_F(AHoneyCollectingUnitsTest, OnlyTheGuardsOfHivesThatExistAndTheFreeSwarmVisitFlowerBeds)
{
  using hinttest::LocatorAt;
  std::vector<fixtures::TerrainLocator> aLocators = {LocatorAt("beehive_01", 0.0f, 0.0f, 0.0f)};
  for (int i = 0; i < 4; i++) aLocators.push_back(LocatorAt("BeeFlowerBed_" + std::to_string(i), float(i + 1), 0.0f, 20.0f));
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(aLocators);
  AHoneyCollectingGame& rGame = *pGame;
  const struct
  {
    int iSwarm;
    float fBedX;  // 0: no bed
  } aCases[] = {{0, 1.0f}, {1, 0.0f}, {2, 2.0f}, {3, 0.0f}};
  for (const auto& rCase : aCases)
  {
    ABeeSwarm* pSwarm = rGame.GetSwarm(rCase.iSwarm);
    ASSERT_NE(pSwarm, nullptr);
    EXPECT_EQ(pSwarm->GetReturnPoint().x, rCase.fBedX) << "swarm " << rCase.iSwarm;
    EXPECT_EQ(pSwarm->GetReturnPoint().z, rCase.fBedX != 0.0f ? 20.0f : 0.0f) << "swarm " << rCase.iSwarm;
  }
  // All three hives: every swarm has its bed.
  std::unique_ptr<AHoneyCollectingGame> pFull = Insert(Woods());
  const float afBed[] = {0.0f, 3.0f, 1.0f, 2.0f};
  for (int i = 0; i < 4; i++) EXPECT_EQ(pFull->GetSwarm(i)->GetReturnPoint().x, afBed[i]) << "swarm " << i;
  pFull->OnRemoval();
  rGame.OnRemoval();
}

// The prompt line is half as wide as the GUI; the swat meter stands apart
// from it.
TEST_F(AHoneyCollectingUnitsTest, ThePromptIsHalfTheGUIWide)
{
  HoneyGUI oGUI;
  ASSERT_NE(oGUI.GetRootElement(), nullptr);
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  EXPECT_EQ(pGame->GetPromptText().GetWidth(), 0.5f * oGUI.GetRootElement()->GetWidth());
  EXPECT_NE(pGame->GetPromptText().GetWidth(), 320.0f);
  // The swat meter a quarter of the screen down from the top centre, clear
  // of the prompt at the bottom.
  ASSERT_NE(pGame->GetSwatMeterHud(), nullptr);
  T2GUIRectangle& rBar = pGame->GetSwatMeterHud()->GetBar();
  EXPECT_EQ(rBar.GetAnchor(), T2GUIATTACHMENT_TOPCENTER);
  EXPECT_EQ(rBar.GetPivot(), T2GUIATTACHMENT_TOPCENTER);
  EXPECT_FLOAT_EQ(rBar.GetTransform().GetTranslation().y, 0.25f * oGUI.GetRootElement()->GetHeight());
  pGame->OnRemoval();
}

// The prompt is formatted in the frame that chooses it and shown in the
// frames after: the line keeps its own copy of the text.
TEST_F(AHoneyCollectingUnitsTest, ThePromptLineKeepsItsTextAfterTheFrameThatFormattedIt)
{
  std::vector<std::u16string> aTexts(600, u"");
  aTexts[543] = u"Wait in hiding for the bees to pass";
  testsupport::TFakeLocale oLocale(aTexts);
  HoneyGUI oGUI;
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  ASSERT_TRUE(pGame->IsPlayerHidden());
  Frames(*pGame, 3, 1.0f / 30.0f);
  EXPECT_EQ(pGame->GetPromptId(), 3) << "the hidden player's prompt";
  ASSERT_NE(pGame->GetPromptText().GetText(), nullptr);
  EXPECT_EQ(std::u16string(pGame->GetPromptText().GetText()), aTexts[543]);
  pGame->OnRemoval();
}

// In the demo's body the scoop's start runs on into its loop, and with the
// loop playing the stick held forward takes the first sector of the hive.
TEST_F(AHoneyCollectingDemoBodyTest, TheScoopStartRunsIntoItsLoopAndTheStickTakesASector)
{
  std::vector<fixtures::TerrainLocator> aWoods;
  for (const fixtures::TerrainLocator& rLocator : Woods())
    if (rLocator.oName.rfind("P_hiding_", 0) != 0) aWoods.push_back(rLocator);
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(aWoods);
  AHoneyCollectingGame& rGame = *pGame;
  rGame.GetStartHud().Start(1, 0);
  for (int i = 0; i < 600 && !rGame.GetStartHud().IsFinished(); i++) rGame.GetStartHud().Update(0.1f);
  rGame.OnUpdate(0.0f);
  ASSERT_TRUE(rGame.IsStartFinished());
  ASSERT_FALSE(rGame.IsPlayerHidden()) << "no hiding place: out in the open";
  AAnimatableObject* pBody = rGame.GetPlayer()->GetAnimatableObject();
  ASSERT_NE(pBody, nullptr);

  rGame.SetCurrentHive(0);
  rGame.StartCollecting();
  ASSERT_TRUE(rGame.IsCollecting());
  ASSERT_NE(rGame.GetCollectHud().GetSectors(), nullptr);
  ASSERT_TRUE(rGame.GetCollectHud().GetSectors()->GetBit(0));
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  bool bLooped = false;
  for (int i = 0; i < 200 && rGame.GetCollectHud().GetSectors()->GetBit(0); i++)
  {
    // The body's frame: its skeleton's clock, then its animations.
    g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
    pBody->GetModelInstance()->GetSkeletonInstance()->UpdateTime(0.05f);
    pBody->Update(0.05f);
    bLooped = bLooped || pBody->IsAnimationPlaying(TPString8("honey_lp"), 0.0f);
    TBOOL bStop = TFALSE;
    EXPECT_TRUE(rGame.ProcessCommand(AInputCommand_Forward, &oPress, bStop));
    rGame.UpdateGame(0.05f);
  }
  EXPECT_TRUE(bLooped) << "\"honey_start\" goes on into \"honey_lp\"";
  EXPECT_FALSE(rGame.GetCollectHud().GetSectors()->GetBit(0)) << "forward is the first sector";
  EXPECT_EQ(rGame.GetCollectHud().GetCollectedCount(), 1);
  EXPECT_TRUE(rGame.IsCollecting());
  rGame.OnRemoval();
}

// Standing in the exit, the player is shown its prompt once, and it stays
// through every frame he stands there, his own control running; stepping
// back onto the path clears it.
TEST_F(AHoneyCollectingExitTest, TheExitPromptStaysWhileThePlayerStandsInTheExit)
{
  std::unique_ptr<AHoneyCollectingGame> pGame = Insert(Woods());
  AHoneyCollectingGame& rGame = *pGame;
  AUnitPlayer* pPlayer = rGame.GetPlayer();
  ASSERT_NE(pPlayer, nullptr);
  ASSERT_NE(pPlayer->GetSteer(), nullptr);
  ASSERT_TRUE(pPlayer->GetSteer()->IsA(&TGetClass(APlayerSteer)));
  AControlComponent* pControl = pPlayer->GetComponent<AControlComponent>();
  ASSERT_NE(pControl, nullptr);
  // As the game's activation does.
  pControl->SetEnabled(TTRUE);
  const auto Frames = [&](int a_iCount) {
    for (int i = 0; i < a_iCount; i++)
    {
      rGame.OnUpdate(0.1f);
      pControl->Update(0.1f);
    }
  };
  pPlayer->GetSteer()->SetPosition(TVector4(44.0f, 0.0f, 0.0f, 1.0f));
  m_oHud.m_aPrompts.clear();
  Frames(30);
  EXPECT_TRUE(rGame.IsExitPromptShown());
  ASSERT_FALSE(m_oHud.m_aPrompts.empty());
  EXPECT_NE(m_oHud.m_aPrompts.front().rfind("prompt \"", 0), std::string::npos) << m_oHud.m_aPrompts.front();
  EXPECT_EQ(m_oHud.m_aPrompts.size(), 1u) << "nothing hides it: " << m_oHud.m_aPrompts.back();

  pPlayer->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
  Frames(1);
  EXPECT_FALSE(rGame.IsExitPromptShown());
  EXPECT_EQ(m_oHud.m_aPrompts.back(), "prompt cleared");
  rGame.OnRemoval();
}
