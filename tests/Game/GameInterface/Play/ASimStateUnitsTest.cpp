// The play state with units: the player's control and launchers, the night
// bull held through its proxy and seeing the player out of the barn, the
// companion's mission marker and the grave's music.
#include <gtest/gtest.h>

#include <memory>

#include "FX/AGameTimeFXManager.h"
#include "Game/Helpers/LadderBeansTestSupport.h"
#include "Game/Player/PlayerTestSupport.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Cameras/ACamera.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "HUD/AHudManager.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerManager.h"
#include "Services/AGameMode.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Quests/AQuestManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AMusicManager.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace playertest;

// A player unit without a model or launchers of its own.
class ASimStateUnitsPlayer : public AUnitPlayer
{
  // Together with TDEFINE_CLASS below this makes the class known by its name, which SetUp passes
  // as a string when it spawns the player.
  TDECLARE_CLASS(ASimStateUnitsPlayer, AUnitPlayer)

public:
  // Calls AVisibleUnit's version and so passes over AUnitPlayer's own spawning. The tests that
  // need a launcher or a behaviour add it themselves.
  TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override { return AVisibleUnit::OnSpawn(a_rParams); }
  AModelInstance* GetModelInstance() override { return TNULL; }
};

TDEFINE_CLASS(ASimStateUnitsPlayer, AUnitPlayer, 0, 1)

namespace {

// Builds a small yard with a player unit under a real state controller, but without the screen
// tests' GUI world. The tests place characters around the player, push the play state and look at
// the units, the map markers and the interactions that are playing.
class SimStateUnits : public PlayerTest
{
protected:
  // The order matters: the base world comes first, then the ground and the navigation network,
  // then the managers, and the player last, since he is spawned into all of them. The play state
  // is left to each test, because the tests prepare the phase, the units or the flags that
  // insertion looks at.
  void SetUp() override
  {
    PlayerTest::SetUp();
    // "player" is the talk of a unit with the player, a mission objective.
    interactiontest::InteractionEntries aInteractions = interactiontest::TriggeredInteractions({"barn_exit_trigger"}, 2);
    // The interaction takes two units, so the talk needs both the companion and the player. Its
    // "mission objective" semantic is what the companion's marker depends on.
    aInteractions.emplace_back("iplayer", interactiontest::Interaction({{"trigger", fixtures::PropertyNode::String("player")},
                                                                        {"numunits", fixtures::PropertyNode::Int(2)},
                                                                        {"semantic", fixtures::PropertyNode::String("mission objective")}},
                                                                       {0}));
    m_pInteractions = interactiontest::MakeInteractionManager({{"speech", fixtures::PropertyNode::Block({})}}, aInteractions);
    AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(navtest::Box(-20.0f, -20.0f, 20.0f, 20.0f, ""));
    // The network covers the same 40 by 40 square as the mesh, so units placed within 20 of the
    // origin have both floor and area under them.
    UseNetwork("yard", oNetwork);
    m_pHud = std::make_unique<AHudManager>();
    m_pStates = new AGameStateController;
    m_pStates->OnCreate();
    m_pTime = std::make_unique<AGameTimeManager>();
    m_pEffects = std::make_unique<AGameTimeFXManager>();
    m_pAnimals = std::make_unique<AAnimalPopulationManager>();
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetCurrentPlayerSet()->AddHumanPlayer(nullptr, -1);
    m_pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f), kRun, true, true, "ASimStateUnitsPlayer");
    ASSERT_NE(m_pPlayer, nullptr);
    ASSERT_TRUE(m_pPlayers->GetCurrentPlayerSet()->SetPlayerUnit(m_pPlayer, 0));
    // The player must allow conversation too, as the characters from SpawnCharacter do; the
    // companion's talk involves them both.
    m_pPlayer->GetComponent<AInteractionComponent>()->SetAllowConversation(TTRUE);
    // The component comes from the manager, is added to the player and only then enabled.
    // m_pControl keeps the typed pointer for tests that switch the input.
    AControlComponent* pComponent = AControlComponentManager::GetSingleton()->AllocateComponent(&TGetClass(APlayerControlComponent));
    ASSERT_NE(pComponent, nullptr);
    m_pPlayer->AddComponent(pComponent);
    pComponent->SetEnabled(TTRUE);
    m_pControl = static_cast<APlayerControlComponent*>(pComponent);
    testsupport::TGameServices::Set();
  }
  // The states go first, while the managers and units they use still exist. The units follow
  // before the player, animal, effects and time managers, and the base world comes last. The
  // controller is a plain pointer, so it is destroyed and deleted by hand; the barn flag is static
  // and is reset for the next test.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    m_pStates->OnDestroy();
    delete m_pStates;
    AGameLoader::ResetWasBarnExploreMiniGame();
    m_pUnits.reset();
    m_pPlayers.reset();
    m_pAnimals.reset();
    m_pEffects.reset();
    m_pTime.reset();
    m_pHud->OnDestroy();
    m_pHud.reset();
    m_pInteractions.reset();
    PlayerTest::TearDown();
  }
  // No frame is run here, so a test can tell what insertion and activation do from what the first
  // update does.
  ASimState* PushSim()
  {
    ASimState* pSim = new ASimState;
    m_pStates->PushState(pSim);
    return pSim;
  }
  // Dying states are deleted right after the update, so a state removed during a frame is gone
  // when it returns.
  void Frame()
  {
    m_pStates->OnUpdate(kFrame);
    AGameState::DeleteDyingStates();
  }
  // A unit of the type (its name) that may talk, at the place.
  AUnit* SpawnCharacter(const char* a_szType, const TVector4& a_rAt)
  {
    AUnitType* pType = m_pUnits->Units().GetUnitFactory()->FindUnitType(a_szType);
    // The type is made only once: the second bull in the proxy test finds the type that the first
    // one left in the factory.
    if (!pType)
      pType = m_pUnits->MakeType(
          unittest::TypeBlock(a_szType, "ABallSteer").Block("AInteractionComponentData", unittest::BlockBuilder().Bool("allowconversation", true)));
    return m_pUnits->Spawn(pType, a_rAt);
  }
  // The cast holds because SetUp spawns the unit as ASimStateUnitsPlayer, which derives from
  // AUnitPlayer.
  AUnitPlayer* Player() const { return static_cast<AUnitPlayer*>(m_pPlayer); }

  interactiontest::InteractionManagerPtr m_pInteractions;
  std::unique_ptr<AHudManager> m_pHud;
  AGameStateController* m_pStates = nullptr;
  std::unique_ptr<AGameTimeManager> m_pTime;
  std::unique_ptr<AGameTimeFXManager> m_pEffects;
  std::unique_ptr<AAnimalPopulationManager> m_pAnimals;
  std::unique_ptr<APlayerManager> m_pPlayers;
  AUnit* m_pPlayer = nullptr;
  APlayerControlComponent* m_pControl = nullptr;
};

// A launcher that adds up the time of its updates.
class TTimedLauncher : public AProjectileLauncher
{
public:
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override
  {
    // The time is added before the base class runs, so it counts whatever the base update returns.
    m_fUpdateTime += a_fDeltaTime;
    return AProjectileLauncher::Update(a_fDeltaTime);
  }
  Vorlen::TFLOAT GetUpdateTime() const { return m_fUpdateTime; }

private:
  Vorlen::TFLOAT m_fUpdateTime = 0.0f;
};

}  // namespace

TEST_F(SimStateUnits, InsertionGivesThePlayerHisControlAndFramesUpdateHisLauncher)
{
  // Switched off first, so that only the insertion can have switched it on again.
  m_pControl->SetInputEnabled(TFALSE);
  TTimedLauncher* pLauncher = new TTimedLauncher;
  Player()->SetActiveLauncher(pLauncher, TFALSE);
  PushSim();
  EXPECT_TRUE(m_pControl->IsInputEnabled());
  for (int i = 0; i < 3; i++) Frame();
  // PushSim runs no update, so three frames must give three steps. The narrow tolerance also rules
  // out a launcher that is updated twice in a frame.
  EXPECT_NEAR(pLauncher->GetUpdateTime(), 3.0f * kFrame, 1e-5f);
  // The launcher belongs to the test, so the player has to let go of it before it is deleted.
  Player()->SetActiveLauncher(nullptr, TFALSE);
  delete pLauncher;
  EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
}

// The night bull found at insertion is held through its proxy: once it is
// gone the state reads none, and finds the next bull.
TEST_F(SimStateUnits, TheNightBullIsHeldThroughItsProxy)
{
  // Night must have come before the push, because the bull is looked for at insertion.
  m_pTime->ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
  AUnit* pBull = SpawnCharacter("nb_bull", Point(10.0f, kFloorY, 10.0f));
  ASSERT_NE(pBull, nullptr);
  ASimState* pSim = PushSim();
  EXPECT_EQ(pSim->GetNightBull(), pBull);
  m_pUnits->Units().DestroyUnit(pBull);
  // DestroyUnit only marks the bull; this call deletes it. The state is then asked without a frame
  // between, so the null must come from the proxy and not from a new search.
  m_pUnits->Units().DeleteMarkedUnits();
  EXPECT_EQ(pSim->GetNightBull(), nullptr);
  AUnit* pNext = SpawnCharacter("nb_bull", Point(-10.0f, kFloorY, 10.0f));
  // Insertion is long past, so it is the update that has to find the second bull.
  Frame();
  EXPECT_EQ(pSim->GetNightBull(), pNext);
  EXPECT_NE(m_pAnimals->FindMarker(pNext), nullptr) << "marked on the map";
  EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
}

// Back from exploring the barn by night, the bull sees the player out.
TEST_F(SimStateUnits, BackFromTheBarnAtNightTheBullAndThePlayerPlayTheBarnExit)
{
  m_pTime->ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
  ASSERT_NE(SpawnCharacter("nb_bull", Point(3.0f, kFloorY, 0.0f)), nullptr);
  PushSim();
  Frame();
  // Night and a bull near the player are not enough: without the barn flag nothing plays.
  EXPECT_TRUE(interactiontest::PlayingTriggers(*m_pInteractions).empty());
  AGameLoader::SetWasBarnExploreMiniGame();
  Frame();
  // The bull and the player share one interaction for two units, so the trigger appears once.
  EXPECT_EQ(interactiontest::PlayingTriggers(*m_pInteractions), std::vector<std::string>{"barn_exit_trigger"});
  EXPECT_TRUE(m_pEffects->IsInBarn());
  EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
}

// A companion on her own whose talk with the player is a mission objective
// is marked on the map; the talk asked for is given back at once.
TEST_F(SimStateUnits, TheCompanionIsMarkedWhileHerTalkIsAMissionObjective)
{
  AUnit* pCompanion = SpawnCharacter("tamsin", Point(2.0f, kFloorY, 2.0f));
  ASSERT_NE(pCompanion, nullptr);
  ASimState* pSim = PushSim();
  EXPECT_EQ(pSim->GetCompanion(), pCompanion);
  // The companion is found at insertion, but her marker has to wait for the first update.
  EXPECT_EQ(m_pAnimals->FindMarker(pCompanion), nullptr);
  Frame();
  EXPECT_NE(m_pAnimals->FindMarker(pCompanion), nullptr);
  // To learn whether the talk is an objective the state asks for it, so within the same frame it
  // must also be given up, or the player would be caught in a conversation he did not start.
  EXPECT_TRUE(interactiontest::PlayingTriggers(*m_pInteractions).empty()) << "the talk is not kept";
  EXPECT_FALSE(m_pPlayer->IsInteracting());
  EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
}

// Activated while a saved game is loaded, the play state starts the
// player's "player_startgame" command.
TEST_F(SimStateUnits, ActivationWhileASavedGameLoadsStartsThePlayersStartGameCommand)
{
  AUnitBehaviour* pBehaviour = new AUnitBehaviour;
  m_pPlayer->AddComponent(pBehaviour);
  ASimState* pSim = PushSim();
  // The ordinary activation in PushSim must leave the request empty, so the command seen later
  // belongs to the second one.
  EXPECT_TRUE(pBehaviour->GetCommandRequest().GetName().IsEmpty());
  AGameMode::SetLoadingSavedGame(TTRUE);
  pSim->OnDeactivate();
  pSim->OnActivate();
  // The switch is static and is needed only during OnActivate, so it is put back before the check.
  AGameMode::SetLoadingSavedGame(TFALSE);
  EXPECT_EQ(pBehaviour->GetCommandRequest().GetName(), TPString8("player_startgame"));
}

// With the main game loaded the play state makes the bean plants and draws
// them faded by the camera's distance (60 units: 0.648).
TEST_F(SimStateUnits, ThePlayStateDrawsItsBeanPlantsFadedByTheCamerasDistance)
{
  // The type has to exist before the push, since the plants are made at insertion. Its test class
  // records the opacity that is read at the end.
  m_pUnits->MakeType(unittest::TypeBlock("milkweed", nullptr, "ALadderBeansTestStalk"));
  ASimPersistData oPersist;
  oPersist.CreatePlants();
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(navtest::Box(-20.0f, -20.0f, 20.0f, 20.0f, "mweed07"));
  UseNetwork("weeds", oNetwork);
  AGameLoader::SetMainGameLoaded(TTRUE);
  ASimState* pSim = PushSim();
  // Only insertion needs the flag; clearing it at once keeps the static value from reaching other
  // tests.
  AGameLoader::SetMainGameLoaded(TFALSE);
  ASSERT_NE(pSim->GetLadderBeansGame(), nullptr);
  AUnit* pStalk = pSim->GetLadderBeansGame()->GetStalk(5);
  ASSERT_NE(pStalk, nullptr);
  TVector4 vStalk;
  pStalk->GetSteer()->GetPosition(vStalk);
  // The camera keeps the stalk's x and stands 60 further along z, the distance behind the expected
  // 0.648.
  m_pCameras->GetCurrentCamera()->GetMatrix().GetTranslation().Set(vStalk.x, -30.0f, vStalk.z + 60.0f, 1.0f);
  // The states are drawn and not updated here, because the opacity is given to the stalk when the
  // plants are drawn.
  m_pStates->RenderStates(kFrame);
  EXPECT_NEAR(static_cast<ALadderBeansTestStalk*>(pStalk)->m_fOpacity, 0.648f, 1e-3f);
  // The stack is emptied here and not left to TearDown, because oPersist is a local and would be
  // gone by then.
  m_pStates->ResetStack();
  AGameState::DeleteDyingStates();
  EXPECT_EQ(m_pAsserts->Count(), 0) << m_pAsserts->Describe();
}

namespace {

// The music world of the stream tests around the player: streams playing,
// night in the story's last act on the hill, the grave's goal 20 north of
// the player.
class SimStateGrave : public SimStateUnits
{
protected:
  // Runs after the base SetUp, whose effects and time managers it needs. The network with the
  // grave's goal and the stream files are in place before the music is made, and the music is
  // enabled last, once act, area and night are set.
  void SetUp() override
  {
    SimStateUnits::SetUp();
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(navtest::Box(-20.0f, -20.0f, 20.0f, 20.0f, ""));
    fixtures::NetworkGoal oGrave = fixtures::NetworkGoal::At(0.0f, 20.0f, 0, "park2_goals_tovin_grave");
    oGrave.fFloorY = kFloorY;
    oNetwork.oGoals.push_back(oGrave);
    UseNetwork("park2", oNetwork);
    m_pSound->GetCues().WriteMusicStreams();
    m_pStreams = std::make_unique<AMultiplexStreamPlayer>();
    m_pMusic = std::make_unique<AMusicManager>();
    m_pQuests = std::make_unique<AQuestManager>();
    m_pQuests->SetQuestTier(3, 1);
    m_pEffects->SetAreaName("Hilltop");
    m_pTime->ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
    AGameLoader::SetMainGameLoaded(TTRUE);
    m_pMusic->SetEnabled(TTRUE, TFALSE);
  }
  // The music goes before the streams it plays on, and the quests after both. The pause count and
  // the loaded flag are static, so they are reset here; the units' world is taken down last.
  void TearDown() override
  {
    AGameLoader::SetMainGameLoaded(TFALSE);
    m_pMusic.reset();
    m_pStreams.reset();
    AMultiplexStreamPlayer::ResetPauseCount();
    m_pQuests.reset();
    SimStateUnits::TearDown();
  }
  // The music and its streams, then the play state.
  void MusicFrame()
  {
    // The play state comes last, so the channel volumes read after this call are the ones it left,
    // with no later music update over them.
    m_pMusic->OnUpdate(0.1f);
    m_pStreams->Update(0.1f);
    m_pSound->Update(0.1f);
    Frame();
  }

  std::unique_ptr<AMultiplexStreamPlayer> m_pStreams;
  std::unique_ptr<AMusicManager> m_pMusic;
  std::unique_ptr<AQuestManager> m_pQuests;
};

}  // namespace

// Near the grave both music sub-channels follow (1 - d / 4900)^4 of the
// squared distance d.
TEST_F(SimStateGrave, NearTheGraveBothMusicSubChannelsFollowTheDistance)
{
  PushSim();
  // Gives the stream at most 40 steps of 0.1, or 4 seconds, to start. The volumes can be compared
  // only once it is playing.
  for (int i = 0; i < 40 && m_pStreams->GetState() != AMultiplexStreamPlayer::STATE_PLAYING; i++) MusicFrame();
  ASSERT_TRUE(m_pMusic->IsNearTovinGrave());
  const TVector4& rGrave = m_pMusic->GetTovinGravePosition();
  EXPECT_FLOAT_EQ(rGrave.z, 20.0f);
  // With equal heights, z = 0 is 20 from the grave: d = 400, 1 - 400 / 4900 = 0.918, and its
  // fourth power is about 0.711. At z = 15, d = 25 gives about 0.980. As 4900 is 70 squared, the
  // formula reaches 0 at 70 units.
  for (const float fZ : {0.0f, 15.0f})
  {
    Steer(m_pPlayer)->SetPosition(Point(0.0f, kFloorY, fZ));
    MusicFrame();
    // Read back after the frame, so the expected volume is worked out from where the player really
    // stands, height included.
    const TVector4& rAt = Steer(m_pPlayer)->GetPositionRef();
    const float fDx = rAt.x - rGrave.x, fDy = rAt.y - rGrave.y, fDz = rAt.z - rGrave.z;
    const float fNear = 1.0f - (fDx * fDx + fDy * fDy + fDz * fDz) / 4900.0f;
    const float fVolume = fNear * fNear * fNear * fNear;
    EXPECT_NEAR(m_pStreams->GetChannelVolume(0), fVolume, 1e-4f) << fZ;
    EXPECT_NEAR(m_pStreams->GetChannelVolume(1), fVolume, 1e-4f) << fZ;
    // The two limits make sure that the places chosen give a real fade, neither full volume nor
    // near silence.
    EXPECT_LT(fVolume, 1.0f);
    EXPECT_GT(fVolume, 0.3f);
  }
}
