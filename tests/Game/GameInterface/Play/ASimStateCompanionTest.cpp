// The play state's companion riding on the player's head, the farm's
// characters coming back when the farmer's scene is over, and the player's
// current launcher handed back on activation; with animated units and a
// state stack.
#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "Game/Animation/AnimationTestSupport.h"
#include "Game/Units/CarryTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/ASimPersistData.h"
#include "Helpers/ASimTruck.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AMilkComponent.h"
#include "Units/Projectiles/APlayerLauncherData.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace carrytest;

namespace {

// Sets up what the play state works with: a player whose model has a "c_head" bone, a companion
// type, a player set, the unit names, the persistent data and a state stack. Tests prepare the
// persistent flag, the names or the player's launchers first, since the play state acts on them as
// soon as it is pushed. Removing it writes back whether the companion was riding.
class SimCompanion : public CarryTest
{
protected:
  void SetUp() override
  {
    CarryTest::SetUp();
    assettest::WriteModel("data/models/rider.kvz", animtest::TestModelWith({}, {"c_head"}));
    ASSERT_NE(MakeType("rider", PropertyBlock().Add("Model", PropertyValue::String("rider"))), nullptr);
    m_pPlayer = SpawnAnimated(MakeTypeWith("player", "AMovableUnit", nullptr, "rider"));
    ASSERT_NE(m_pPlayer, nullptr);
    m_pCompanionType = MakeTypeWith("tamsin", "AMovableUnit", "AInteriorSteer", "carrier");
    ASSERT_NE(m_pCompanionType, nullptr);
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetPlayerSet(0)->AddHumanPlayer(nullptr, -1);
    // The play state works on the unit in this slot. The launcher tests put their own player here
    // before they push it.
    m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(m_pPlayer, 0);
    m_pNames = std::make_unique<AUnitNameManager>();
    m_pPersist = std::make_unique<ASimPersistData>();
    m_pStates = new AGameStateController;
    m_pStates->Create();
    m_pStates->PushState(new AGameState);
  }
  void TearDown() override
  {
    // Order matters: removing a play state looks at the companion and writes to the persistent
    // data, so the stack is emptied and its dying states deleted while the names, players and data
    // still exist.
    m_pStates->ResetStack();
    AGameState::DeleteDyingStates();
    m_pStates->OnDestroy();
    delete m_pStates;
    m_pPersist.reset();
    m_pNames.reset();
    m_pPlayers.reset();
    CarryTest::TearDown();
  }
  // Insertion runs within the push, so the tests can check its results without running a frame.
  // The stack owns the state.
  ASimState* PushSim()
  {
    ASimState* pSim = new ASimState;
    m_pStates->PushState(pSim);
    return pSim;
  }
  // Gives the object the unit is attached to, or null when it rides on nothing. The cast is
  // unchecked, so pass only animated units.
  AAnimatableObject* RiderOf(AUnit* a_pUnit) const
  {
    AAnimatableObject* pParent = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject()->GetAttachedParent();
    return pParent;
  }

  AAnimatedUnit* m_pPlayer = nullptr;
  AUnitType* m_pCompanionType = nullptr;
  std::unique_ptr<APlayerManager> m_pPlayers;
  std::unique_ptr<AUnitNameManager> m_pNames;
  std::unique_ptr<ASimPersistData> m_pPersist;
  AGameStateController* m_pStates = nullptr;
};

}  // namespace

TEST_F(SimCompanion, ARidingCompanionIsSpawnedOnTheHeadAndNotedRidingWhenThePlayStateGoes)
{
  m_pPersist->SetCarryingTamsin(TTRUE);
  ASimState* pSim = PushSim();
  // No unit was given this name beforehand, so the play state has to spawn the companion itself
  // from the type made in SetUp.
  AUnit* pCompanion = m_pNames->FindUnit(TPString8("tamsin"));
  ASSERT_NE(pCompanion, nullptr);
  EXPECT_TRUE(pSim->IsCompanionSpawned());
  EXPECT_EQ(RiderOf(pCompanion), m_pPlayer->GetAnimatableObject());
  const TINT32 iHead = m_pPlayer->GetModelInstance()->GetBoneID(TPString8("c_head"));
  EXPECT_GE(iHead, 0);
  // Being attached to the player is not enough: the parent bone must be the head's index in the
  // player's model.
  EXPECT_EQ(static_cast<AAnimatedUnit*>(pCompanion)->GetAnimatableObject()->GetAttachmentInfo().iParentBone, iHead);
  EXPECT_NE(pCompanion->GetFlags() & AUnit::STATE_HIDDEN, 0u);
  EXPECT_EQ(pCompanion->GetFlags() & AUnit::STATE_MOVEMENT, 0u);
  // The flag is used up when she is put on the head and set again when the play state goes, so it
  // survives from one play state to the next.
  EXPECT_FALSE(m_pPersist->IsCarryingTamsin());
  ASSERT_TRUE(pCompanion->GetSteer() && pCompanion->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  AInteriorSteer* pSteer = static_cast<AInteriorSteer*>(pCompanion->GetSteer());
  // The mask covers 0x80, 0x100 and 0x200. Getting 0x180 back means the first two are set and
  // 0x200 is clear.
  EXPECT_EQ(pSteer->GetFlags() & 0x380u, 0x180u) << "0x180 set, collision on";
  EXPECT_EQ(pSteer->GetSteerMode(), 1);
  // The proxy outlives its unit and then returns null, so the test can ask whether the companion
  // was destroyed without touching a dangling pointer.
  TRef<AUnitProxy> oProxy;
  pCompanion->GetProxyRef(oProxy);
  pSim->Remove();
  EXPECT_TRUE(m_pPersist->IsCarryingTamsin());
  EXPECT_EQ(oProxy->GetUnit(), nullptr) << "the state's own companion goes with it";
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(SimCompanion, AFoundCompanionIsKeptAndOnlyARiderIsNotedRiding)
{
  AAnimatedUnit* pCompanion = SpawnAnimated(m_pCompanionType);
  ASSERT_NE(pCompanion, nullptr);
  // Naming her before the push lets the play state find her instead of spawning a second
  // companion.
  m_pNames->SetUnitName(TPString8("tamsin"), pCompanion->GetId());
  // Not riding: she stays where she is, and is not noted riding on removal.
  ASimState* pSim = PushSim();
  EXPECT_EQ(RiderOf(pCompanion), nullptr);
  pSim->Remove();
  EXPECT_FALSE(m_pPersist->IsCarryingTamsin());
  // Riding: put on the head, noted again on removal, and not destroyed.
  m_pPersist->SetCarryingTamsin(TTRUE);
  pSim = PushSim();
  // Since the state did not spawn her, it must leave her alive when it goes; the proxy below still
  // returns the same unit.
  EXPECT_FALSE(pSim->IsCompanionSpawned());
  EXPECT_EQ(RiderOf(pCompanion), m_pPlayer->GetAnimatableObject());
  TRef<AUnitProxy> oProxy;
  pCompanion->GetProxyRef(oProxy);
  pSim->Remove();
  EXPECT_TRUE(m_pPersist->IsCarryingTamsin());
  EXPECT_EQ(oProxy->GetUnit(), pCompanion);
  EXPECT_EQ(Asserts().Count(), 0);
}

TEST_F(SimCompanion, TheFarmsCharactersComeBackWhenThePlayStateIsOnTopAfterTheFarmersScene)
{
  AAnimatedUnit* pCharacter = SpawnAnimated(m_pCompanionType);
  // Characters are hidden and shown by looking up their names, so the unit has to carry one from
  // the list.
  m_pNames->SetUnitName(TPString8(ASimTruck::ms_aszCharacterNames[0]), pCharacter->GetId());
  ASimTruck::ms_pState = new ASimTruck::State;
  ASimState* pSim = PushSim();
  ASimTruck::SetCharactersHidden(TTRUE);
  // Marks the scene above as the farmer's. The play state brings the characters back when it is on
  // top again, which happens within the scene's Remove.
  pSim->SetStateFlags(ASimState::FLAG_FARMER_SEQUENCE);
  AGameState* pScene = new AGameState;
  m_pStates->PushState(pScene);
  EXPECT_FALSE(pCharacter->IsVisible()) << "hidden while the scene runs";
  pScene->Remove();
  EXPECT_TRUE(pCharacter->IsVisible());
  EXPECT_FALSE(ASimTruck::ms_pState->m_bCharactersHidden);
  delete ASimTruck::ms_pState;
  // The pointer is static, so it is cleared after the delete to keep later tests from using freed
  // memory.
  ASimTruck::ms_pState = nullptr;
}

// The aimed squirt (the secondary launcher) held when the play state becomes
// active again goes back to the milk squirt; the milk squirt stays.
TEST_F(SimCompanion, ActivationHandsTheCurrentLauncherBackToTheDefault)
{
  PropertyBlock oLaunchers;
  oLaunchers.Add("EnabledLaunchers", PropertyValue::Strings({"AMilkSquirtProjectileLauncher", "AAimedSquirtProjectileLauncher"}));
  oLaunchers.Add("PrimaryLauncher", PropertyValue::String("AMilkSquirtProjectileLauncher"));
  oLaunchers.Add("SecondaryLauncher", PropertyValue::String("AAimedSquirtProjectileLauncher"));
  AUnitType* pType = MakeTypeWith("squirter", "AUnitPlayer", nullptr, "carrier", {{"APlayerLauncherData", oLaunchers}});
  ASSERT_NE(pType, nullptr);
  AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(Spawn(pType));
  ASSERT_NE(pPlayer, nullptr);
  ASSERT_NE(pPlayer->GetSecondaryLauncher(), nullptr);
  m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  PushSim();
  // The first round holds the secondary launcher and must see it swapped for launcher 0; the
  // second already holds the primary and must see it kept.
  for (const bool bSecondary : {true, false})
  {
    pPlayer->SelectDefaultLauncher(bSecondary);
    AGameState* pCover = new AGameState;
    // Covering the play state and removing the cover is what activates it again.
    m_pStates->PushState(pCover);
    pCover->Remove();
    EXPECT_EQ(pPlayer->GetActiveLauncher(), pPlayer->GetLauncher(0)) << bSecondary;
  }
  EXPECT_EQ(Asserts().Count(), 0);
}

// A farm frame (the player's components, then the play state's world
// objects) moves the active launcher's fire timer and milk on by exactly
// the frame's time: the launcher is updated once a frame, by the play state.
TEST_F(SimCompanion, AFarmFrameUpdatesThePlayersLauncherOnce)
{
  PropertyBlock oLaunchers;
  oLaunchers.Add("EnabledLaunchers", PropertyValue::Strings({"AMilkSquirtProjectileLauncher"}));
  oLaunchers.Add("PrimaryLauncher", PropertyValue::String("AMilkSquirtProjectileLauncher"));
  PropertyBlock oMilk;
  oMilk.Add("milkrechargerate", PropertyValue::Float(2.0f)).Add("milkfiredelay", PropertyValue::Float(0.3f));
  oMilk.Add("milkmaxammo", PropertyValue::Int(20));
  AUnitType* pType = MakeTypeWith("squirter", "AUnitPlayer", nullptr, "carrier", {{"APlayerLauncherData", oLaunchers}, {"AMilkComponent", oMilk}});
  ASSERT_NE(pType, nullptr);
  AUnitPlayer* pPlayer = static_cast<AUnitPlayer*>(Spawn(pType));
  ASSERT_NE(pPlayer, nullptr);
  AProjectileLauncher* pLauncher = pPlayer->GetActiveLauncher();
  ASSERT_NE(pLauncher, nullptr);
  m_pPlayers->GetPlayerSet(0)->SetPlayerUnit(pPlayer, 0);
  ASimState* pSim = PushSim();
  // Four is well under the maximum of 20, so the recharge cannot be cut off at the limit and hide
  // a second update.
  pLauncher->GetAmmo()->SetAmount(4);
  const float fTimer = pLauncher->GetFireTimer();
  const float fFrame = 0.25f;
  // Both halves of a farm frame run with the same time, so an update of the launcher in each of
  // them would count double.
  pPlayer->UpdateComponents(fFrame);
  pSim->UpdateSimObjects(fFrame);
  EXPECT_FLOAT_EQ(pLauncher->GetFireTimer(), fTimer + fFrame);
  // One update gives 4 + 2.0 * 0.25 = 4.5; two would give 5.0, and would move the timer on by 0.5
  // instead of 0.25.
  EXPECT_FLOAT_EQ(pLauncher->GetAmmo()->GetAmount(), 4.0f + 2.0f * fFrame);
  EXPECT_EQ(Asserts().Count(), 0);
}
