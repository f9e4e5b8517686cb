// Chasing chicks in a world with units and models: the mini-games' player
// set made afresh with the human and the rivals' units in their slots, the
// chicks running on the yard's network without stepping round others or
// waiting for them, the players and the chicks lit where they stand every
// frame, milk stunning a free player at once and a human taking aim only
// once his throw is done, the ending taking every player's controls, his
// input and his camera input, and the round played again on the same scene.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Assets/AModelInstance.h"
#include "Cameras/ACameraHelper.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/NetworkWriter.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "MiniGame/ChasingChicks/AChasingChicksMiniGame.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Input/AInputCommand.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Player/ASimplePlayerControlComponent.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "support/TSceneStateStack.h"
#include "support/TTempFolder.h"

using namespace unitmodels;

namespace {

class AChasingChicksUnitsTest : public UnitModelTest
{
protected:
  // The players' model: the test's skeleton with the hand a chick hangs at.
  void WriteModelFiles() override
  {
    assettest::WriteModel("data/models/chicksplayer.kvz", animtest::TestModelWith({}, {AChasingChicksMiniGame::HAND_LOCATOR}));
  }
  void SetUp() override
  {
    UnitModelTest::SetUp();
    for (const char* szFolder : {"Data", "Data/Networks", "Data/MinigameData", "Data/MinigameData/ChasingChicks"})
      testsupport::TTempFolder::MakeFolder(szFolder);
    fixtures::ChasingChicksData oData;
    oData.aRows[0].fTimeLimit = 30.0f;
    oData.aRows[0].fHumanStun = 2.0f;
    oData.aRows[0].fComputerStun = 3.0f;
    oData.aRows[0].aKinds = {{{2.0f, 5, 1}, {2.0f, 10, 0}, {2.0f, 20, 0}, {2.0f, 40, 0}}};
    const std::vector<uint8_t> aBytes = fixtures::WriteChasingChicksData(oData);
    testsupport::TTempFolder::WriteFile("Data/MinigameData/ChasingChicks/Data.kvz", std::string(aBytes.begin(), aBytes.end()));
    fixtures::Network oYard;
    oYard.oAreas.push_back(fixtures::PolygonArea({{0, 0}, {0, 20}, {20, 20}, {20, 0}}, "yard"));
    for (const char* szGoal : {"spawn", "spawn", "orla", "PlayerStart0", "PlayerStart1"})
      oYard.oGoals.push_back(fixtures::NetworkGoal::At(2.0f + 2.0f * float(oYard.oGoals.size()), 5.0f, 0, szGoal));
    fixtures::WriteNetworkFile("Data/Networks/chasingchicks.kvz", oYard);
    m_pNetworks = std::make_unique<AInteriorNetworkManager>();
    m_pPlayers = std::make_unique<APlayerManager>();
    // The players' bodies, with the players' animations.
    PropertyBlock oSet;
    oSet.Add("Name", PropertyValue::String("default"));
    for (const char* szName : {"yuk", "pickup", "throw", "throw2", "carry_overlay", "idle_lp"})
      oSet.Add("NamedAnimation", PropertyValue::Block(animtest::Anim(szName, "Wave")));
    ASSERT_NE(MakeType("chicksbody", PropertyBlock().Add("Model", PropertyValue::String("chicksplayer")).Add("NamedAnimationSet", PropertyValue::Block(oSet))),
              nullptr);
    const std::vector<std::pair<std::string, PropertyBlock>> aControl = {
        {"AControlComponentData", PropertyBlock().Add("type", PropertyValue::String("AManualPlayerControlComponent"))}};
    // The human walks by the player's own control, as in the game, and
    // squirts milk.
    std::vector<std::pair<std::string, PropertyBlock>> aHuman = {
        {"AControlComponentData", PropertyBlock().Add("type", PropertyValue::String("APlayerControlComponent"))}};
    aHuman.emplace_back("APlayerLauncherData", PropertyBlock()
                                                   .Add("EnabledLaunchers", PropertyValue::Strings({"AMilkSquirtProjectileLauncher"}))
                                                   .Add("PrimaryLauncher", PropertyValue::String("AMilkSquirtProjectileLauncher")));
    ASSERT_NE(MakeUnitType("player_chicks", "AUnitPlayer", {"chicksbody"}, aHuman), nullptr);
    ASSERT_NE(MakeUnitType("chasingchicks_ai", "AChasingChicksAI", {"chicksbody"}, aControl), nullptr);
    ASSERT_NE(MakeUnitType("chasingchicks_chick", "AChasingChicksChick", {"cowtype"}), nullptr);
    ASSERT_NE(MakeUnitType("chasingchicks_orla", "AChasingChicksOrla", {"cowtype"}), nullptr);
  }
  void TearDown() override
  {
    m_pPlayers.reset();
    m_pNetworks.reset();
    UnitModelTest::TearDown();
  }
  static TUINT8 LightingMode(AUnit* a_pUnit)
  {
    AModelInstance* pInstance = a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance() : nullptr;
    return pInstance ? TUINT8(pInstance->GetFlags() & AModelInstance::FLAGS_LIGHTING_MODE) : TUINT8(0xFF);
  }
  // The player control is registered beside the simple one it derives from.
  static ASimplePlayerControlComponent* Control(AUnit* a_pUnit)
  {
    if (!a_pUnit) return nullptr;
    if (APlayerControlComponent* pPlayer = a_pUnit->GetComponent<APlayerControlComponent>()) return pPlayer;
    return a_pUnit->GetComponent<ASimplePlayerControlComponent>();
  }

  std::unique_ptr<AInteriorNetworkManager> m_pNetworks;
  std::unique_ptr<APlayerManager> m_pPlayers;
};

}  // namespace

// Whoever the mini-games' set held before, the game plays the human and its
// rival, each unit in its slot.
TEST_F(AChasingChicksUnitsTest, TheMiniGamesSetIsMadeAfreshWithEachPlayersUnitInItsSlot)
{
  APlayerSet* pSet = m_pPlayers->GetMiniGamePlayerSet();
  pSet->AddHumanPlayer(nullptr, -1);
  pSet->AddHumanPlayer(nullptr, -1);
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  EXPECT_EQ(m_pPlayers->GetCurrentPlayerSet(), pSet);
  EXPECT_EQ(pSet->GetHumanPlayerCount(), 1);
  EXPECT_EQ(pSet->GetTotalPlayerCount(), 2);
  ASSERT_EQ(oGame.iPlayerCount, 2);
  EXPECT_EQ(pSet->GetPlayerUnit(0), oGame.aPlayers[0].pUnit);
  EXPECT_EQ(pSet->GetPlayerUnit(1), oGame.aPlayers[1].pUnit);
  EXPECT_NE(oGame.aPlayers[1].pUnit, nullptr);
  oGame.OnRemoval();
}

// Through the intro and the countdown the human stands at his start
// whatever he presses; the countdown's end lets him walk.
TEST_F(AChasingChicksUnitsTest, TheHumanCannotMoveBeforeTheCountdownEnds)
{
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  AUnit* pHuman = oGame.aPlayers[0].pUnit;
  ASSERT_NE(pHuman, nullptr);
  ASimplePlayerControlComponent* pControl = Control(pHuman);
  ASSERT_NE(pControl, nullptr);
  const TInputInterface::InputEvent oPress(nullptr, -1, TInputInterface::EVENT_TYPE_DOWN);
  // "Forward" held for a second of frames.
  const auto Walk = [&]() {
    for (int i = 0; i < 30; i++)
    {
      pControl->ProcessCommand(AInputCommand_Forward, &oPress);
      pControl->ASimplePlayerControlComponent::Update(1.0f / 30.0f);
      pHuman->GetSteer()->OnUpdate(1.0f / 30.0f);
    }
    return pHuman->GetSteer()->GetPositionRef();
  };
  const TVector4 vStart = pHuman->GetSteer()->GetPositionRef();
  EXPECT_FALSE(pControl->IsMovementEnabled());
  EXPECT_LT(TVector4::DistanceSqXZ(Walk(), vStart), 1e-6f) << "he stands through the countdown";
  oGame.OnPreStart();
  oGame.OnPause();
  EXPECT_LT(TVector4::DistanceSqXZ(Walk(), vStart), 1e-6f) << "and after the intro";

  oGame.OnStartHudFinished();
  EXPECT_TRUE(pControl->IsMovementEnabled());
  EXPECT_GT(TVector4::DistanceSqXZ(Walk(), vStart), 0.01f) << "the countdown's end lets him walk";
  oGame.OnRemoval();
}

TEST_F(AChasingChicksUnitsTest, TheChicksRunFreeOfOthersAndEveryoneIsLitWhereHeStands)
{
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  ASSERT_EQ(oGame.GetChickCount(), AChasingChicksMiniGame::NUM_CHICKS);
  for (TINT32 i = 0; i < oGame.GetChickCount(); i++)
  {
    SCOPED_TRACE(i);
    ASteer* pSteer = oGame.GetChick(i)->GetSteer();
    ASSERT_TRUE(pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)));
    const TUINT32 uiFree = AInteriorSteer::FLAG_KINEMATICS_0x1 | AInteriorSteer::FLAG_NO_OBSTRUCTION_STOP;
    EXPECT_EQ(static_cast<AInteriorSteer*>(pSteer)->GetFlags() & uiFree, uiFree) << "no stepping round others, no waiting for them";
    EXPECT_EQ(LightingMode(oGame.GetChick(i)), 0x40);
  }
  ASSERT_EQ(oGame.iPlayerCount, 2);
  for (TINT32 i = 0; i < oGame.iPlayerCount; i++) EXPECT_EQ(LightingMode(oGame.aPlayers[i].pUnit), 0x40) << i;
  oGame.OnRemoval();
}

// Milk stuns a free rival at once, for the computers' stun time, and he
// plays on as a computer once it is over; the human hit while he takes aim
// is stunned only once his throw is done, for the human's stun time; a
// stunned player is left alone.
TEST_F(AChasingChicksUnitsTest, MilkStunsAFreePlayerAtOnceAndAHumanTakingAimOnceHisThrowIsDone)
{
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  oGame.OnStartHudFinished();
  ASSERT_EQ(oGame.iPlayerCount, 2);
  AUnit* pHuman = oGame.aPlayers[0].pUnit;
  AUnit* pRival = oGame.aPlayers[1].pUnit;
  AChasingChicksPlayerRecord& rHuman = oGame.aPlayers[0];
  AChasingChicksPlayerRecord& rRival = oGame.aPlayers[1];

  oGame.KnockOutUnit(pRival);
  EXPECT_EQ(rRival.iState, AChasingChicksMiniGame::PLAYER_STUNNED);
  EXPECT_FLOAT_EQ(oGame.GetStunTimer(1), 3.0f);
  EXPECT_EQ(rRival.iFlags & AChasingChicksMiniGame::FLAG_COMPUTER, 0) << "no computer while stunned";
  EXPECT_FALSE(Control(pRival)->IsMovementEnabled());
  oGame.UpdateGame(1.0f);
  oGame.KnockOutUnit(pRival);
  EXPECT_FLOAT_EQ(oGame.GetStunTimer(1), 2.0f) << "a stunned player is left alone";

  rHuman.iState = AChasingChicksMiniGame::PLAYER_TURNING;
  oGame.KnockOutUnit(pHuman);
  EXPECT_EQ(rHuman.iState, AChasingChicksMiniGame::PLAYER_TURNING);
  EXPECT_NE(rHuman.iFlags & AChasingChicksMiniGame::FLAG_KNOCK_OUT_PENDING, 0);
  // The throw is done: the human is knocked out as he comes free.
  rHuman.iState = AChasingChicksMiniGame::PLAYER_THROWING;
  oGame.UpdateGame(1.5f);
  EXPECT_EQ(rHuman.iState, AChasingChicksMiniGame::PLAYER_STUNNED);
  EXPECT_FLOAT_EQ(oGame.GetStunTimer(0), 2.0f);
  EXPECT_EQ(rHuman.iFlags & AChasingChicksMiniGame::FLAG_KNOCK_OUT_PENDING, 0);
  // The rival's stun is over: free, his controls back, a computer again.
  oGame.UpdateGame(1.0f);
  EXPECT_EQ(rRival.iState, AChasingChicksMiniGame::PLAYER_FREE);
  EXPECT_TRUE(Control(pRival)->IsMovementEnabled());
  EXPECT_NE(rRival.iFlags & AChasingChicksMiniGame::FLAG_COMPUTER, 0);
  oGame.OnRemoval();
}

// Taking aim lets the camera go; once the throw is done (its chick not
// followed) the camera follows the human again.
TEST_F(AChasingChicksUnitsTest, TheCameraFollowsTheHumanAgainOnceHisThrowIsDone)
{
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  oGame.OnStartHudFinished();
  AChasingChicksPlayerRecord& rHuman = oGame.aPlayers[0];
  ACameraHelper* pHelper = ACameraManager::GetSingleton()->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE);
  ASSERT_NE(pHelper, nullptr);
  EXPECT_EQ(pHelper->GetTargetUnit(), rHuman.pUnit);
  pHelper->ResetTarget();
  rHuman.iState = AChasingChicksMiniGame::PLAYER_THROWING;
  oGame.UpdateGame(0.1f);
  EXPECT_EQ(rHuman.iState, AChasingChicksMiniGame::PLAYER_FREE);
  EXPECT_EQ(pHelper->GetTargetUnit(), rHuman.pUnit);
  oGame.OnRemoval();
}

TEST_F(AChasingChicksUnitsTest, TheEndingTakesEveryPlayersControlsInputAndCameraInput)
{
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  oGame.OnStartHudFinished();
  ASSERT_EQ(oGame.iPlayerCount, 2);
  for (TINT32 i = 0; i < oGame.iPlayerCount; i++)
  {
    ASimplePlayerControlComponent* pControl = Control(oGame.aPlayers[i].pUnit);
    ASSERT_NE(pControl, nullptr) << i;
    EXPECT_TRUE(pControl->IsInputEnabled()) << i;
    pControl->SetCameraInputEnabled(TTRUE);
  }
  oGame.SetElapsedTime(31.0f);
  ASSERT_TRUE(oGame.IsGameOver());
  oGame.UpdateGameOver(0.1f);
  EXPECT_EQ(oGame.iMode, 2) << "ending";
  for (TINT32 i = 0; i < oGame.iPlayerCount; i++)
  {
    SCOPED_TRACE(i);
    const ASimplePlayerControlComponent* pControl = Control(oGame.aPlayers[i].pUnit);
    EXPECT_FALSE(pControl->IsMovementEnabled());
    EXPECT_FALSE(pControl->IsLauncherInputEnabled());
    EXPECT_FALSE(pControl->IsSwitchEnabled());
    EXPECT_FALSE(pControl->IsInputEnabled());
    EXPECT_FALSE(pControl->IsCameraInputEnabled());
  }
  oGame.OnRemoval();
}

// Played again, the game is a fresh round on the same scene: the chick the
// human carried let go and every chick wandering from a spawn point, the
// players at their starts with nothing scored, no one stunned, the rival a
// computer again, the milk he started with and the controls off until the
// countdown ends, the spots of each kind in play again and the clock at 0;
// the game is started again and its intro comes once more.
TEST_F(AChasingChicksUnitsTest, PlayedAgainTheRoundStartsAfreshOnTheSameScene)
{
  fixtures::Network oScoring;
  // Two spots of kind 0 away from the yard; the row puts one in play.
  for (int i = 0; i < 2; i++)
  {
    const float x = 30.0f + 4.0f * float(i);
    oScoring.oAreas.push_back(fixtures::PolygonArea({{x, 0}, {x, 4}, {x + 4, 4}, {x + 4, 0}}, "Throw"));
  }
  oScoring.oGoals.push_back(fixtures::NetworkGoal::At(32.0f, 2.0f, 0, "Goal0"));
  fixtures::WriteNetworkFile("Data/Networks/chasingchicks_scoring.kvz", oScoring);
  testsupport::TSceneStateStack oStates;
  AChasingChicksMiniGame oGame;
  oGame.OnInsertion();
  oGame.OnStartHudFinished();
  ASSERT_EQ(oGame.iPlayerCount, 2);
  ASSERT_EQ(oGame.GetHotSpotCount(), 2);
  AUnit* pHuman = oGame.aPlayers[0].pUnit;
  AUnit* pRival = oGame.aPlayers[1].pUnit;

  // A round played out: the human carries a chick far from his start, his
  // milk spent; both have scored; the rival is stunned; the time is up.
  AChasingChicksChick* pChick = oGame.GetChick(0);
  ASSERT_TRUE(pChick->PickUp(0));
  static_cast<AAnimatedUnit*>(pHuman)->AttachUnit(pChick, TPString8(AChasingChicksMiniGame::HAND_LOCATOR));
  ASSERT_EQ(static_cast<AAnimatedUnit*>(pHuman)->GetAttachedUnit(TPString8(AChasingChicksMiniGame::HAND_LOCATOR), 0), pChick);
  oGame.aPlayers[0].iState = AChasingChicksMiniGame::PLAYER_CARRYING;
  oGame.aPlayers[0].pChick = pChick;
  oGame.aPlayers[0].iScore = 30;
  oGame.aPlayers[0].aiKindCount[0] = 6;
  oGame.aPlayers[1].iScore = 40;
  pHuman->GetSteer()->SetPosition(TVector4(15.0f, 0.0f, 15.0f, 1.0f));
  AProjectileLauncher* pLauncher = static_cast<AUnitPlayer*>(pHuman)->GetActiveLauncher();
  ASSERT_NE(pLauncher, nullptr);
  ALaunchAmmo* pMilk = pLauncher->GetAmmo();
  ASSERT_NE(pMilk, nullptr);
  const float fStartMilk = pMilk->GetAmount();
  ASSERT_GT(fStartMilk, 0.0f);
  pMilk->SetAmount(0);
  oGame.KnockOutUnit(pRival);
  ASSERT_EQ(oGame.aPlayers[1].iState, AChasingChicksMiniGame::PLAYER_STUNNED);
  oGame.SetElapsedTime(31.0f);
  ASSERT_TRUE(oGame.IsGameOver());
  oGame.UpdateGameOver(0.1f);
  ASSERT_TRUE(oGame.aHotSpotsInPlay[0].IsEmpty()) << "the ending took the spots out of play";

  oGame.PlayAgain();
  EXPECT_EQ(oStates.m_iPushes, 1) << "the intro";
  EXPECT_TRUE(oGame.IsStarted());
  EXPECT_EQ(oGame.iMode, 0);
  EXPECT_FALSE(oGame.IsLatched());
  EXPECT_FLOAT_EQ(oGame.GetElapsedTime(), 0.0f);
  EXPECT_EQ(oGame.aHotSpotsInPlay[0].Size(), 1);
  EXPECT_EQ(static_cast<AAnimatedUnit*>(pHuman)->GetAttachedUnit(TPString8(AChasingChicksMiniGame::HAND_LOCATOR), 0), nullptr);
  EXPECT_FLOAT_EQ(pMilk->GetAmount(), fStartMilk);
  for (TINT32 i = 0; i < oGame.iPlayerCount; i++)
  {
    SCOPED_TRACE(i);
    const AChasingChicksPlayerRecord& rPlayer = oGame.aPlayers[i];
    EXPECT_EQ(rPlayer.iState, AChasingChicksMiniGame::PLAYER_FREE);
    EXPECT_EQ(rPlayer.iScore, 0);
    EXPECT_EQ(rPlayer.aiKindCount[0], 0);
    EXPECT_EQ(rPlayer.pChick, nullptr);
    EXPECT_FLOAT_EQ(oGame.GetStunTimer(i), 0.0f);
    EXPECT_FALSE(Control(rPlayer.pUnit)->IsMovementEnabled());
    const TVector4& rAt = rPlayer.pUnit->GetSteer()->GetPositionRef();
    EXPECT_FLOAT_EQ(rAt.x, 8.0f + 2.0f * float(i)) << "at PlayerStart" << i;
    EXPECT_FLOAT_EQ(rAt.z, 5.0f);
  }
  EXPECT_NE(oGame.aPlayers[1].iFlags & AChasingChicksMiniGame::FLAG_COMPUTER, 0);
  for (TINT32 i = 0; i < oGame.GetChickCount(); i++)
  {
    SCOPED_TRACE(i);
    AChasingChicksChick* pEach = oGame.GetChick(i);
    EXPECT_EQ(pEach->GetState(), AChasingChicksChick::STATE_WANDER);
    EXPECT_EQ(pEach->GetPlayerSlot(), -1);
    const TVector4& rAt = pEach->GetSteer()->GetPositionRef();
    EXPECT_TRUE(rAt.x == 2.0f || rAt.x == 4.0f) << rAt.x << " is no spawn point";
  }
  // The countdown's end gives the controls back.
  oGame.OnStartHudFinished();
  EXPECT_TRUE(Control(pHuman)->IsMovementEnabled());
  oGame.OnRemoval();
}
