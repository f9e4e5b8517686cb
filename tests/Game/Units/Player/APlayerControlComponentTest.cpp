// The player control component's context scan: which unit in front is the
// target, the prompt it shows, "Interact" next to a speaker and at the last
// leak (not while actions are locked); and the player's inventory
// callbacks on the hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Game/Player/PlayerTestSupport.h"
#include "Game/Helpers/HintTestSupport.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "FX/AAniEffectManager.h"
#include "FX/ADieAniEffect.h"
#include "FX/AFadeAniEffect.h"
#include "FX/AInventoryAniEffect.h"
#include "FX/AWaitAniEffect.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/AInventoryState2.h"
#include "GameInterface/Play/ASimState.h"
#include "HUD/AHudManager.h"
#include "HUD/AInteractionHudElement.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Helpers/AHintManager.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/ATreasureManager.h"
#include "Input/AInputCommand.h"
#include "MiniGame/AMiniGameManager.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "UnitMovement/Steering/ABallSteer2.h"
#include "Units/Interaction/AConversationManager.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Player/APlayerInventoryCallbacks.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Core/AUnitActionReceiver.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Components/AUnitFacialComponentData.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AVisibleUnit.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using namespace playertest;

// A player without a model, as the hint notes ask of a reader.
class APlayerControlTestReader : public AUnitPlayer
{
  TDECLARE_CLASS(APlayerControlTestReader, AUnitPlayer)

public:
  TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override { return AVisibleUnit::OnSpawn(a_rParams); }
  AModelInstance* GetModelInstance() override { return TNULL; }
};

TDEFINE_CLASS(APlayerControlTestReader, AUnitPlayer, 0, 1)

namespace {

class PlayerControlTest : public PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    // Every interaction speaks (without an update nothing runs); "player"
    // is the conversation of a unit with the player.
    interactiontest::InteractionEntries aInteractions =
        interactiontest::TriggeredInteractions({"talk", "chat", "trigger_hint", "trigger_gate", "milkweed", "allleaksfixed", "allleaksfixed2"});
    aInteractions.push_back(interactiontest::TriggeredInteractions({"player"}, 2)[0]);
    m_pInteractions = interactiontest::MakeInteractionManager({{"speech", fixtures::PropertyNode::Block({})}}, aInteractions);
    m_pHud = std::make_unique<AHudManager>();
    m_pPrompt = new AInteractionHudElement;
    m_pHud->AddElement(m_pPrompt, true, true, true);
    m_pConversations = std::make_unique<AConversationManager>();
    m_pTreasure = std::make_unique<ATreasureManager>();
    m_pTreasure->Initialise();
    AddMesh(Patch(-20.0f, -20.0f, 20.0f, 20.0f, kFloorY));
    fixtures::Network oNetwork;
    // A nameless area: it names no interaction of its own.
    oNetwork.oAreas.push_back(navtest::Box(-20.0f, -20.0f, 20.0f, 20.0f, ""));
    UseNetwork("yard", oNetwork);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    m_pChase = nullptr;
    testsupport::TGameServices::Clear();
    m_pCameras.reset();
    m_pUnits.reset();
    m_pTreasure.reset();
    m_pConversations.reset();
    m_pHud->OnDestroy();
    m_pHud.reset();
    m_pInteractions.reset();
    PlayerTest::TearDown();
  }

  // The player at the origin of the floor facing +Z, with its control.
  APlayerControlComponent* SpawnControlledPlayer(const char* a_szClass = "AUnit")
  {
    m_pPlayer = SpawnPlayer(Point(0.0f, kFloorY, 0.0f), kRun, true, true, a_szClass);
    if (!m_pPlayer) return nullptr;
    // The player talks only when its own interaction allows conversation.
    if (AInteractionComponent* pInteraction = m_pPlayer->GetComponent<AInteractionComponent>()) pInteraction->SetAllowConversation(TTRUE);
    AControlComponent* pComponent = AControlComponentManager::GetSingleton()->AllocateComponent(&TGetClass(APlayerControlComponent));
    if (!pComponent) return nullptr;
    m_pPlayer->AddComponent(pComponent);
    pComponent->SetEnabled(TTRUE);
    return static_cast<APlayerControlComponent*>(pComponent);
  }

  // A character that may be talked to, standing at the place. Its steer
  // knows no interior areas, so the pair test lets it talk to the player
  // (whose type here is not the player's).
  AUnit* SpawnCharacter(const TVector4& a_rPosition, bool a_bConversation = true)
  {
    static int s_iTypes = 0;
    const std::string oName = "hen" + std::to_string(s_iTypes++);
    AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "ABallSteer")
                                              .Block("AInteractionComponentData", unittest::BlockBuilder().Bool("allowconversation", a_bConversation)));
    return m_pUnits->Spawn(pType, a_rPosition);
  }

  // The treasure's record of the sabotage stage with the leaks (place and
  // number) showing, leak 1 first.
  void LoadLeaks(int a_iStage, const std::vector<std::pair<TVector4, int>>& a_rLeaks)
  {
    AHackedQuickSave::Buffer oBuffer(8192);
    oBuffer.WriteString("ATMan");
    oBuffer.WriteInt32(a_iStage);
    oBuffer.WriteInt32(1);
    oBuffer.WriteUInt8(ATreasureManager::FLAG_LEAKS);
    for (int k = 0; k < ATreasureManager::NUM_KINDS; k++)
    {
      oBuffer.WriteInt32(0);
      oBuffer.WriteFloat(-1200.0f);
    }
    for (size_t i = 0; i < size_t(ATreasureManager::MAX_TREASURES); i++)
    {
      const bool bLeak = i < a_rLeaks.size();
      const TVector4 vAt = bLeak ? a_rLeaks[i].first : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
      oBuffer.WriteFloat(vAt.x);
      oBuffer.WriteFloat(vAt.y);
      oBuffer.WriteFloat(vAt.z);
      oBuffer.WriteFloat(ATreasureManager::HIDDEN_TIME);
      oBuffer.WriteUInt8(bLeak ? ATreasureManager::KIND_LEAK : ATreasureManager::KIND_FREE);
      if (bLeak) oBuffer.WriteUInt8(TUINT8(a_rLeaks[i].second));
    }
    oBuffer.WriteString("ATManEnd");
    ASSERT_FALSE(oBuffer.HasOverrun());
    oBuffer.SetCursor(0);
    m_pTreasure->Load(&oBuffer);
  }

  // Two scans: the first finds the area, the second the conversations in it.
  void Scan(APlayerControlComponent* a_pControl)
  {
    a_pControl->Update(0.25f);
    a_pControl->Update(0.25f);
  }

  void Press(APlayerControlComponent* a_pControl, AInputCommand a_eCommand)
  {
    const TInputInterface::InputEvent oEvent(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
    a_pControl->ProcessCommand(a_eCommand, &oEvent);
  }

  interactiontest::InteractionManagerPtr m_pInteractions;
  std::unique_ptr<AHudManager> m_pHud;
  AInteractionHudElement* m_pPrompt = nullptr;
  std::unique_ptr<AConversationManager> m_pConversations;
  std::unique_ptr<ATreasureManager> m_pTreasure;
  AUnit* m_pPlayer = nullptr;
};

}  // namespace

TEST_F(PlayerControlTest, TargetsLieInFrontWithinTheRangeAndHeightBand)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  struct Case
  {
    const char* szWhere;
    TVector4 vOffset;
    bool bTarget;
  };
  const Case aCases[] = {
      {"ahead", TVector4(0.0f, 0.0f, 2.0f, 1.0f), true},
      {"exactly at the range", TVector4(0.0f, 0.0f, 2.5f, 1.0f), false},
      {"exactly abeam", TVector4(2.0f, 0.0f, 0.0f, 1.0f), true},
      {"a little behind", TVector4(1.0f, 0.0f, -0.1f, 1.0f), false},
      {"1.5 above", TVector4(0.0f, -1.5f, 1.0f, 1.0f), true},
      {"2 above", TVector4(0.0f, -2.001f, 1.0f, 1.0f), false},
      {"0.9 below", TVector4(0.0f, 0.9f, 1.0f, 1.0f), true},
      {"1 below", TVector4(0.0f, 1.001f, 1.0f, 1.0f), false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhere);
    const TVector4 vPlayer = m_pPlayer->GetSteer()->GetPositionRef();
    AUnit* pHen = SpawnCharacter(Point(vPlayer.x + rCase.vOffset.x, vPlayer.y + rCase.vOffset.y, vPlayer.z + rCase.vOffset.z));
    ASSERT_NE(pHen, nullptr);
    Scan(pControl);
    EXPECT_EQ(pControl->GetTarget(), rCase.bTarget ? pHen : nullptr);
    EXPECT_EQ(pControl->GetSpeaker(), nullptr);
    // The trial sequences are gone again.
    EXPECT_EQ(m_pInteractions->GetSequencePool().GetNumUsed(), 0);
    EXPECT_FALSE(m_pPlayer->IsInteracting());
    m_pUnits->Destroy(pHen);
  }

  // The nearer of two wins.
  AUnit* pFar = SpawnCharacter(Point(0.5f, kFloorY, 2.2f));
  AUnit* pNear = SpawnCharacter(Point(-0.5f, kFloorY, 1.2f));
  Scan(pControl);
  EXPECT_EQ(pControl->GetTarget(), pNear);
  m_pUnits->Destroy(pNear);
  Scan(pControl);
  EXPECT_EQ(pControl->GetTarget(), pFar);
  // Conversations switched off: nobody to talk to.
  pControl->SetConversationEnabled(TFALSE);
  Scan(pControl);
  EXPECT_EQ(pControl->GetTarget(), nullptr);
}

TEST_F(PlayerControlTest, TheFixedPromptWinsAndDisabledPromptsHideTheElement)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  AUnit* pHen = SpawnCharacter(Point(0.0f, kFloorY, 1.5f));
  ASSERT_NE(pHen, nullptr);
  static const TWCHAR s_wszFixed[] = u"Press to milk";
  pControl->SetFixedPrompt(s_wszFixed);
  Scan(pControl);
  EXPECT_EQ(pControl->GetTarget(), pHen);
  ASSERT_NE(m_pPrompt->GetLine(0), nullptr);
  EXPECT_EQ(std::u16string(m_pPrompt->GetLine(0)), s_wszFixed);
  EXPECT_FALSE(m_pPrompt->IsHidden());

  // An empty fixed prompt does not count; without any text the line goes.
  pControl->SetFixedPrompt(u"");
  Scan(pControl);
  EXPECT_EQ(m_pPrompt->GetLine(0), nullptr);
  EXPECT_TRUE(m_pPrompt->IsHidden());

  pControl->SetFixedPrompt(s_wszFixed);
  pControl->SetPromptEnabled(TFALSE);
  Scan(pControl);
  EXPECT_EQ(m_pPrompt->GetLine(0), nullptr);
  EXPECT_TRUE(m_pPrompt->IsHidden());
}

TEST_F(PlayerControlTest, InteractNextToASpeakerAdvancesItsSpeech)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  AUnit* pHen = SpawnCharacter(Point(0.3f, kFloorY, 1.8f));
  ASSERT_NE(pHen, nullptr);
  // The hen speaks a line that may be advanced, in an interaction that
  // cannot be interrupted.
  AInteractionSequence* pSequence =
      m_pInteractions->AssignInteraction(pHen, TPString8("talk"), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS);
  ASSERT_NE(pSequence, nullptr);
  ASSERT_TRUE(pSequence->GetCurrentActivity()->IsA(&TGetClass(ASpeechActivity)));
  ASpeechActivity& oSpeech = *static_cast<ASpeechActivity*>(pSequence->GetCurrentActivity());
  ASSERT_FALSE(pHen->CanInteract());

  Scan(pControl);
  EXPECT_EQ(pControl->GetSpeaker(), pHen);
  EXPECT_EQ(pControl->GetTarget(), nullptr);
  EXPECT_EQ(pControl->GetSpeakerSequence(), pSequence);
  Press(pControl, AInputCommand_Interact);
  EXPECT_EQ(m_pConversations->GetActiveConversation(), pSequence->GetId());
  // Locked, "Interact" is taken without acting.
  m_pConversations->SetActiveConversation(-1);
  pControl->SetActionLocked(TTRUE);
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(pControl->ProcessCommand(AInputCommand_Interact, &oPress));
  EXPECT_EQ(m_pConversations->GetActiveConversation(), -1);
  pControl->SetActionLocked(TFALSE);
  Press(pControl, AInputCommand_Interact);
  EXPECT_EQ(m_pConversations->GetActiveConversation(), pSequence->GetId());
  m_pConversations->SetActiveConversation(-1);

  // A line that may not be advanced makes no speaker.
  oSpeech.SetFlags(ASpeechActivity::FLAG_NO_ADVANCE);
  Scan(pControl);
  EXPECT_EQ(pControl->GetSpeaker(), nullptr);
  Press(pControl, AInputCommand_Interact);
  EXPECT_EQ(m_pConversations->GetActiveConversation(), -1);
  m_pInteractions->FinishSequence(pSequence, TFALSE);
}

TEST_F(PlayerControlTest, FixingTheLastLeakOfARoundStartsItsInteraction)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  // Any unit may take the round's interaction: the player does.
  for (int iRound : {1, 2})
  {
    SCOPED_TRACE(iRound);
    // Leaks 1 and 2 in front of the player; leak 3, the last, behind.
    LoadLeaks(iRound, {{Point(0.0f, kFloorY, 1.0f), 1}, {Point(0.2f, kFloorY, 0.8f), 2}, {Point(0.0f, kFloorY, -1.0f), 3}});
    for (int iLeft = 3; iLeft > 1; iLeft--)
    {
      Scan(pControl);
      Press(pControl, AInputCommand_Interact);
      EXPECT_EQ(m_pTreasure->CountTreasures(ATreasureManager::KIND_LEAK), iLeft - 1);
    }
    // The scan finds nothing more in front; the one behind is fixed last.
    Scan(pControl);
    Press(pControl, AInputCommand_Interact);
    EXPECT_EQ(m_pTreasure->CountTreasures(ATreasureManager::KIND_LEAK), 1);
    EXPECT_EQ(interactiontest::PlayingTriggers(*m_pInteractions), std::vector<std::string>{});
    LoadLeaks(iRound, {{Point(0.0f, kFloorY, 1.0f), 1}});
    Scan(pControl);
    Press(pControl, AInputCommand_Interact);
    EXPECT_EQ(m_pTreasure->CountTreasures(ATreasureManager::KIND_LEAK), 0);
    EXPECT_EQ(interactiontest::PlayingTriggers(*m_pInteractions), std::vector<std::string>{iRound == 1 ? "allleaksfixed" : "allleaksfixed2"});
    interactiontest::FinishAllSequences(*m_pInteractions);
  }
}

namespace {

// Items the player can carry: units with a carry helper and object traits.
class InventoryTest : public PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    m_pOwner = SpawnPlayer(Point(0.0f, 0.0f, 0.0f), kRun, false, true);
    ASSERT_NE(m_pOwner, nullptr);
    m_pGroups = static_cast<AInventoryGroupComponent*>(AInventoryComponentInterface::FindInventoryComponent(m_pOwner));
    ASSERT_NE(m_pGroups, nullptr);
    for (const char* szGroup : {"Hand", "Knapsack", "BackPack"}) m_pGroups->GetGroup(TPString8(szGroup))->SetCallbacks(&m_oCallbacks);
    testsupport::TGameServices::Set();
  }

  AUnitType* ItemType(const char* a_szName, int a_iMaxCarry, const char* a_szUseGroup)
  {
    return m_pUnits->MakeType(unittest::TypeBlock(a_szName, "AStationarySteer", "ACharacterUnitCarrable")
                                  .Block("AObjectTraits", unittest::BlockBuilder().Int("MaxCarry", a_iMaxCarry).String("InventoryForUse", a_szUseGroup)));
  }
  AUnit* Item(AUnitType* a_pType) { return m_pUnits->Spawn(a_pType, Point(1.0f, 0.0f, 1.0f)); }
  AInventoryComponent* Group(const char* a_szName) { return m_pGroups->GetGroup(TPString8(a_szName)); }

  APlayerInventoryCallbacks m_oCallbacks;
  AUnit* m_pOwner = nullptr;
  AInventoryGroupComponent* m_pGroups = nullptr;
};

}  // namespace

TEST_F(InventoryTest, ASecondTypeIntoAFullHandSwapsTheHeldItemToItsUseGroup)
{
  AUnitType* pApple = ItemType("apple", 1, "Knapsack");
  AUnitType* pPear = ItemType("pear", 1, "Knapsack");
  AUnit* pFirst = Item(pApple);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pFirst->GetCarryableHelper(), nullptr);
  AInventoryComponent* pHand = Group("Hand");
  ASSERT_TRUE(pHand->AddUnit(pFirst, 1, TPString8()));
  ASSERT_EQ(pHand->GetItemCount(), 1);
  EXPECT_EQ(pFirst->GetCarryableHelper()->GetCarrier(), m_pOwner);

  AUnit* pSecond = Item(pPear);
  ASSERT_TRUE(pHand->AddUnit(pSecond, 1, TPString8()));
  ASSERT_EQ(pHand->GetItemCount(), 1);
  EXPECT_EQ(pHand->GetItem(0)->GetUnit(), pSecond);
  AInventoryItem* pMoved = Group("Knapsack")->FindItemByTypeName(TPString8("apple"));
  ASSERT_NE(pMoved, nullptr);
  EXPECT_EQ(pMoved->GetCount(), 1);
  EXPECT_EQ(pMoved->GetUnit(), pFirst);

  // An empty hand also takes an item afresh; a store group hides it.
  AUnit* pThird = Item(pApple);
  ASSERT_TRUE(Group("BackPack")->AddUnit(pThird, 1, TPString8()));
  EXPECT_FALSE(static_cast<AVisibleUnit*>(pThird)->IsVisible());
}

TEST_F(InventoryTest, ReachingMaxCarryReplacesTheItemsByOneBunch)
{
  AUnitType* pDaisy = ItemType("daisy", 3, "FlowerPack");
  ASSERT_NE(m_pUnits->MakeType(unittest::TypeBlock("daisy_bunch", "AStationarySteer", "ACharacterUnitCarrable")), nullptr);
  AInventoryComponent* pHand = Group("Hand");
  AUnit* pFirst = Item(pDaisy);
  ASSERT_TRUE(pHand->AddUnit(pFirst, 1, TPString8()));
  // More of the same type join the held bunch while fewer than MaxCarry.
  ASSERT_TRUE(pHand->AddUnit(Item(pDaisy), 1, TPString8()));
  ASSERT_EQ(pHand->GetItemCount(), 1);
  EXPECT_EQ(pHand->GetItem(0)->GetCount(), 2);
  ASSERT_TRUE(pHand->AddUnit(Item(pDaisy), 1, TPString8()));
  ASSERT_EQ(pHand->GetItemCount(), 1);
  AInventoryItem* pBunch = pHand->GetItem(0);
  ASSERT_NE(pBunch->GetUnitType(), nullptr);
  EXPECT_EQ(pBunch->GetUnitType()->GetName(), TPString8("daisy_bunch"));
  EXPECT_EQ(pBunch->GetCount(), 1);
  EXPECT_EQ(pHand->FindItemByTypeName(TPString8("daisy")), nullptr);

  // Outside the hand the same happens, with nothing moved to a use group.
  AInventoryComponent* pPack = Group("BackPack");
  for (int i = 0; i < 3; i++) ASSERT_TRUE(pPack->AddUnit(Item(pDaisy), 1, TPString8()));
  ASSERT_NE(pPack->FindItemByTypeName(TPString8("daisy_bunch")), nullptr);
  EXPECT_EQ(pPack->FindItemByTypeName(TPString8("daisy")), nullptr);
}

namespace {

// The control component with a game-state stack (a play state at its
// bottom) and an inventory.
class PlayerFreePlayTest : public PlayerControlTest
{
protected:
  void SetUp() override
  {
    PlayerControlTest::SetUp();
    m_pStates = new AGameStateController;
    m_pStates->Create();
    m_pSim = new ASimState;
    m_pStates->PushState(m_pSim);
    m_pMiniGames = std::make_unique<AMiniGameManager>();
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    m_pChase = nullptr;
    testsupport::TGameServices::Clear();
    m_pCameras.reset();
    m_pUnits.reset();
    m_pMiniGames.reset();
    m_pStates->ResetStack();
    m_pStates->OnDestroy();
    delete m_pStates;
    PlayerControlTest::TearDown();
  }

  // The player's grouped inventory (made with the player).
  AInventoryGroupComponent* GiveInventory()
  {
    return static_cast<AInventoryGroupComponent*>(AInventoryComponentInterface::FindInventoryComponent(m_pPlayer));
  }

  AGameStateController* m_pStates = nullptr;
  ASimState* m_pSim = nullptr;
  std::unique_ptr<AMiniGameManager> m_pMiniGames;
};

}  // namespace

TEST_F(PlayerFreePlayTest, NothingHappensWhileInputIsIgnoredOrAMiniGameWaits)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  AUnit* pHen = SpawnCharacter(Point(0.0f, kFloorY, 1.5f));
  ASSERT_NE(pHen, nullptr);
  ASSERT_EQ(m_pStates->GetFlags() & (AGameStateController::FLAGS_IGNORE_INPUT | AGameStateController::FLAGS_IMMEDIATE), 0);

  m_pMiniGames->SetRequestedMiniGame(TPString8("cowtipping"));
  Scan(pControl);
  EXPECT_EQ(pControl->GetInventoryDelay(), 1.0f);
  EXPECT_EQ(pControl->GetTarget(), nullptr);
  m_pMiniGames->SetRequestedMiniGame(TPString8());

  Scan(pControl);
  EXPECT_EQ(pControl->GetInventoryDelay(), 0.5f);
  EXPECT_EQ(pControl->GetTarget(), pHen);

  // Ignored input: no update at all, so the hen that stepped behind the
  // player is still the target.
  m_pStates->AddFlags(AGameStateController::FLAGS_IGNORE_INPUT);
  pHen->GetSteer()->SetPosition(Point(0.0f, kFloorY, -1.5f));
  Scan(pControl);
  EXPECT_EQ(pControl->GetInventoryDelay(), 0.5f);
  EXPECT_EQ(pControl->GetTarget(), pHen);
}

TEST_F(PlayerFreePlayTest, AutomaticPickupScansWhileMovingFirstAfterFiveSeconds)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  AAniEffectManager oEffects;
  // The units presented for pickup, each carried by one inventory effect.
  auto fnPresented = [&oEffects]() {
    int iCount = 0;
    for (TINT32 i = 0; i < oEffects.GetNumEffects(); i++) iCount += oEffects.GetEffect(i)->IsA(&TGetClass(AInventoryAniEffect)) ? 1 : 0;
    return iCount;
  };
  AUnitType* pCoin = m_pUnits->MakeType(
      unittest::TypeBlock("coin", "AStationarySteer").Block("AObjectTraits", unittest::BlockBuilder().Bool("AutoPickup", true)));
  AUnitType* pStone = m_pUnits->MakeType(unittest::TypeBlock("stone", "AStationarySteer").Block("AObjectTraits", unittest::BlockBuilder()));
  ASSERT_NE(m_pUnits->Spawn(pCoin, Point(1.0f, kFloorY, 0.0f)), nullptr);
  ASSERT_NE(m_pUnits->Spawn(pCoin, Point(-0.5f, kFloorY, -1.0f)), nullptr);
  ASSERT_NE(m_pUnits->Spawn(pCoin, Point(0.0f, kFloorY, 2.5f)), nullptr);
  ASSERT_NE(m_pUnits->Spawn(pStone, Point(0.0f, kFloorY, 0.5f)), nullptr);
  ASteer* pSteer = m_pPlayer->GetSteer();

  // Standing still: no scan, however long.
  for (int i = 0; i < 8; i++) pControl->Update(1.0f);
  EXPECT_EQ(fnPresented(), 0);
  EXPECT_LT(pControl->GetPickupTimer(), 0.0f);
  // Moving: the scan comes at once now and presents both coins within 1.7.
  TVector4 vPosition = pSteer->GetPositionRef();
  vPosition.x += 0.01f;
  pSteer->SetPosition(vPosition);
  pControl->Update(0.05f);
  EXPECT_TRUE(pControl->HasMoved());
  EXPECT_EQ(fnPresented(), 2);
  EXPECT_EQ(pControl->GetPickupTimer(), 0.1f);
  // The next scan waits 0.1 s.
  vPosition.x += 0.01f;
  pSteer->SetPosition(vPosition);
  pControl->Update(0.05f);
  EXPECT_EQ(fnPresented(), 2);
}

TEST_F(PlayerFreePlayTest, InventoryOpensOnceItsDelayHasRunDown)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  GiveInventory();
  Press(pControl, AInputCommand_Inventory);
  EXPECT_EQ(m_pSim->FindChildState(&TGetClass(AInventoryState2)), nullptr);
  pControl->Update(1.0f);
  Press(pControl, AInputCommand_Inventory);
  AGameState* pScreen = m_pSim->FindChildState(&TGetClass(AInventoryState2));
  ASSERT_NE(pScreen, nullptr);
  EXPECT_TRUE(static_cast<AInventoryState2*>(pScreen)->IsShelfActive());
  // Blocked: ignored.
  pScreen->Remove();
  AGameState::DeleteDyingStates();
  pControl->SetInventoryBlocked(TTRUE);
  Press(pControl, AInputCommand_Inventory);
  EXPECT_EQ(m_pSim->FindChildState(&TGetClass(AInventoryState2)), nullptr);
}

TEST_F(PlayerFreePlayTest, MilkweedAreasReadTheirTrackerEntryFromTheSeventhCharacter)
{
  m_pSim->SetHasCollectibleTracker(TTRUE);
  struct Case
  {
    const char* szArea;
    int iFound;
    bool bMilkweed;
  };
  // A name too short for a seventh character names no entry; "mweed_5"
  // names entry 3.
  const Case aCases[] = {{"mw", -1, true}, {"mweed_5", -1, true}, {"mweed_5", 3, false}, {"mweed_x", 3, true}};
  int iNetwork = 0;
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.szArea << " found " << rCase.iFound);
    for (int& rCount : m_pSim->GetCollectibleTracker()->m_aiCounts) rCount = 0;
    if (rCase.iFound >= 0) m_pSim->GetCollectibleTracker()->m_aiCounts[rCase.iFound] = 1;
    fixtures::Network oNetwork;
    oNetwork.oAreas.push_back(navtest::Box(-20.0f, -20.0f, 20.0f, 20.0f, rCase.szArea, 0.0f, AInteriorArea::FLAG_SPECIAL | 0x400));
    UseNetwork("weeds" + std::to_string(iNetwork++), oNetwork);
    APlayerControlComponent* pControl = SpawnControlledPlayer();
    ASSERT_NE(pControl, nullptr);
    if (!AUnitManager::GetSingleton()->GetUnitFactory()->FindUnitType("milkweed_seed"))
      m_pUnits->MakeType(unittest::TypeBlock("milkweed_seed", "AStationarySteer"));
    ASSERT_TRUE(GiveInventory()->GetGroup(TPString8("BackPack"))->AddItemByName(TPString8("milkweed_seed"), 1));
    // The scan probes the offer: the sequence is taken from the pool and
    // given back at once (with a new id). No other interaction than
    // "milkweed" can be asked for in such an area.
    AInteractionSequence* pFirstFree = m_pInteractions->GetSequencePool().GetFree().Head();
    const TINT32 iFirstId = pFirstFree->GetId();
    pControl->Update(0.25f);
    EXPECT_EQ(pFirstFree->GetId() != iFirstId, rCase.bMilkweed);
    EXPECT_EQ(m_pInteractions->GetSequencePool().GetNumUsed(), 0);
    // Such an area is no ladder.
    EXPECT_EQ(static_cast<APlayerSteer*>(m_pPlayer->GetSteer())->GetState(), APlayerSteer::STATE_WALKING);
    m_pUnits->Destroy(m_pPlayer);
  }
}

TEST_F(PlayerFreePlayTest, ThePlayStateAnswersMilkweedSpotsForFacingsAndSwitchesItsTargetArrows)
{
  m_pInteractions.reset();
  m_pInteractions = interactiontest::MakeInteractionManager(
      {{"facing", fixtures::PropertyNode::Block({{"target", fixtures::PropertyNode::String("milkweed")}})}}, interactiontest::TriggeredInteractions({"face"}));
  ASSERT_NE(m_pInteractions, nullptr);
  fixtures::Network oNetwork;
  oNetwork.oAreas.push_back(navtest::Box(-20.0f, -20.0f, 20.0f, 20.0f, "mweed02", 0.0f, AInteriorArea::FLAG_SPECIAL | 0x400));
  AInteriorNetwork* pNetwork = UseNetwork("weeds", oNetwork);
  ASSERT_NE(pNetwork, nullptr);
  TVector4 vSpot;
  ASSERT_TRUE(ALadderBeansGame::GetAreaMilkweedPosition(pNetwork->GetNode(0), vSpot));
  m_pPlayer = SpawnPlayer(Point(3.0f, kFloorY, -2.0f), kRun, true);
  ASSERT_NE(m_pPlayer, nullptr);
  TVector4 vToSpot(vSpot.x - 3.0f, 0.0f, vSpot.z + 2.0f, 0.0f);
  vToSpot.Normalise();
  // Only a play state with a collectible tracker answers the spot.
  for (bool bTracker : {false, true})
  {
    SCOPED_TRACE(bTracker);
    m_pSim->SetHasCollectibleTracker(bTracker);
    Steer(m_pPlayer)->GetKinematics3D()->SetDesiredFacing(TVector4(0.0f, 0.0f, 1.0f, 0.0f));
    ASSERT_NE(m_pInteractions->AssignInteraction(m_pPlayer, TPString8("face"), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_NO_NEIGHBOURS),
              nullptr);
    m_pInteractions->OnUpdate(0.1f);
    const TVector4& rFacing = Steer(m_pPlayer)->GetKinematics3D()->GetDesiredFacing();
    EXPECT_NEAR(rFacing.x, bTracker ? vToSpot.x : 0.0f, 1e-4f);
    EXPECT_NEAR(rFacing.z, bTracker ? vToSpot.z : 1.0f, 1e-4f);
  }

  // A spoken line turns the play state's arrows off through the stack.
  m_pSim->GetTargetArrows().SetEnabled(TTRUE);
  AStateStackService::Get().Request(AScreenRequest::Flag(AScreenRequest::KIND_TARGET_ARROWS, TFALSE));
  EXPECT_FALSE(m_pSim->GetTargetArrows().IsActive());
}

TEST_F(PlayerControlTest, HintsAndPadlocksAreProbedByTheScanAndStartedByInteract)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer("APlayerControlTestReader");
  ASSERT_NE(pControl, nullptr);
  // A note 2 ahead of the player, facing it.
  AHintManager::ResetState();
  AHintManager oHints;
  oHints.Load();
  oHints.OnActivate();
  std::unique_ptr<ATerrainLocatorList> pNotes(hinttest::MakeHintList({hinttest::HintNote(1, 0.0f, kFloorY, 2.0f)}, "notes.kvz"));
  ASSERT_NE(pNotes, nullptr);
  // A manager whose nearby padlock the test sets.
  struct TNearbyPadlockGates : AGateManager
  {
    void SetNearbyPadlock(Gate* a_pGate) { m_pNearbyPadlock = a_pGate; }
  } oGates;
  AGateManager::Gate oGate;
  AGateManager::Gate* pGate = &oGate;
  struct Case
  {
    bool bHint, bPadlock;
    const char* szInteraction;
  };
  for (const Case& rCase : {Case{true, false, "trigger_hint"}, Case{false, true, "trigger_gate"}, Case{true, true, "trigger_hint"}})
  {
    SCOPED_TRACE(rCase.szInteraction);
    oHints.LoadSpots(rCase.bHint ? pNotes.get() : nullptr);
    oHints.SetNumHints(1000);
    oGates.SetNearbyPadlock(rCase.bPadlock ? pGate : nullptr);
    // The scan's trials are released at once.
    Scan(pControl);
    EXPECT_EQ(m_pInteractions->GetSequencePool().GetNumUsed(), 0);
    EXPECT_FALSE(m_pPlayer->IsInteracting());
    Press(pControl, AInputCommand_Interact);
    EXPECT_EQ(interactiontest::PlayingTriggers(*m_pInteractions), std::vector<std::string>{rCase.szInteraction});
    EXPECT_TRUE(m_pPlayer->IsInteracting());
    interactiontest::FinishAllSequences(*m_pInteractions);
  }
  // Nothing to offer: Interact starts nothing.
  oHints.LoadSpots(nullptr);
  oGates.SetNearbyPadlock(nullptr);
  Scan(pControl);
  Press(pControl, AInputCommand_Interact);
  EXPECT_EQ(m_pInteractions->GetSequencePool().GetNumUsed(), 0);
}

TEST_F(PlayerControlTest, LauncherCommandsAreSwallowedInTheMainGameWithoutSunglasses)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  for (bool bMainGame : {true, false})
  {
    SCOPED_TRACE(bMainGame);
    AGameLoader::SetMainGameLoaded(bMainGame);
    EXPECT_EQ(pControl->CanUseLauncher(), !bMainGame);
    // Swallowed (handled) when blocked; otherwise offered on and, with no
    // launcher to take them, not handled.
    EXPECT_EQ(pControl->ProcessCommand(AInputCommand_Shoot, &oPress), bMainGame);
    EXPECT_EQ(pControl->ProcessCommand(AInputCommand_Switch, &oPress), bMainGame);
  }
  AGameLoader::SetMainGameLoaded(TFALSE);
  // "ShootAlt" is swallowed on a press while the player is in an
  // interaction.
  EXPECT_FALSE(pControl->ProcessCommand(AInputCommand_ShootAlt, &oPress));
  AInteractionSequence* pSequence = m_pInteractions->AssignInteractionForced(m_pPlayer, TPString8("chat"));
  ASSERT_NE(pSequence, nullptr);
  EXPECT_TRUE(pControl->IsInInteraction());
  EXPECT_TRUE(pControl->ProcessCommand(AInputCommand_ShootAlt, &oPress));
  m_pInteractions->FinishSequence(pSequence, TFALSE);
}

TEST_F(PlayerFreePlayTest, TheDropActionLetsTheHandItemFallAndLaterVanish)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  AInventoryComponent* pHand = GiveInventory()->GetGroup(TPString8("Hand"));
  AAniEffectManager oEffects;
  // The wait of the unit's removal chain (wait, fade, die), or -1.
  auto fnRemovalWait = [&oEffects](AUnit* a_pUnit) {
    for (TINT32 i = 0; i < oEffects.GetNumEffects(); i++)
    {
      AAniEffect* pEffect = oEffects.GetEffect(i);
      if (pEffect->GetUnit() == a_pUnit && pEffect->IsA(&TGetClass(AWaitAniEffect)) && pEffect->GetNext() &&
          pEffect->GetNext()->IsA(&TGetClass(AFadeAniEffect)) && pEffect->GetNext()->GetNext() &&
          pEffect->GetNext()->GetNext()->IsA(&TGetClass(ADieAniEffect)))
        return static_cast<AWaitAniEffect*>(pEffect)->GetDuration();
    }
    return -1.0f;
  };
  struct Case
  {
    const char* szName;
    bool bKept;
  };
  for (const Case& rCase : {Case{"jug", false}, Case{"anvil", true}})
  {
    SCOPED_TRACE(rCase.szName);
    unittest::BlockBuilder oTraits;
    oTraits.Block("WhenUse", unittest::BlockBuilder().Bool("Drop", true));
    if (rCase.bKept) oTraits.Block("WhenThrow", unittest::BlockBuilder().Bool("Destroy", false));
    AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock(rCase.szName, "AStationarySteer", "ACharacterUnitCarrable").Block("AObjectTraits", oTraits));
    AUnit* pItem = m_pUnits->Spawn(pType, Point(0.5f, kFloorY - 1.0f, 0.5f));
    ASSERT_NE(pItem, nullptr);
    ASSERT_TRUE(pHand->AddUnit(pItem, 1, TPString8()));
    ASSERT_EQ(pControl->GetDropItem(), pItem);

    // Another unit's drop action does nothing.
    TRef<AUnitProxy> oItemProxy;
    pItem->GetProxyRef(oItemProxy);
    pControl->OnUnitAction(AUnitActionReceiver::Event(AAnimationBreakpointUnitAction::Action(APlayerControlComponent::ACTION_DROP), oItemProxy.Get()));
    EXPECT_EQ(pHand->GetItemCount(), 1);

    TRef<AUnitProxy> oProxy;
    m_pPlayer->GetProxyRef(oProxy);
    const float fY = pItem->GetSteer()->GetPositionRef().y;
    pControl->OnUnitAction(AUnitActionReceiver::Event(AAnimationBreakpointUnitAction::Action(APlayerControlComponent::ACTION_DROP), oProxy.Get()));
    EXPECT_EQ(pHand->GetItemCount(), 0);
    ASSERT_TRUE(pItem->GetSteer()->IsA(&TGetClass(ABallSteer2)));
    // 1.3 away from the player and 0.25 up (the player stands still).
    EXPECT_NEAR(pItem->GetSteer()->GetSpeed(), std::sqrt(1.3f * 1.3f + 0.25f * 0.25f), 1e-4f);
    if (rCase.bKept)
    {
      EXPECT_EQ(fnRemovalWait(pItem), -1.0f);
      // Its y less 0.3, as the drop's own step writes it.
      EXPECT_NEAR(pItem->GetSteer()->GetPositionRef().y, fY - 0.3f, 1e-4f);
    }
    else
    {
      EXPECT_GE(fnRemovalWait(pItem), 15.0f);
      EXPECT_LE(fnRemovalWait(pItem), 20.0f);
    }
  }
}

TEST_F(PlayerControlTest, TheHeadFollowsTheCameraOrWandersWhenIdle)
{
  APlayerControlComponent* pControl = SpawnControlledPlayer();
  ASSERT_NE(pControl, nullptr);
  AUnitFacialComponentData oData;
  AUnitFacialComponent* pFace = new AUnitFacialComponent;
  pFace->Initialise(m_pPlayer, &oData);
  m_pPlayer->AddComponent(pFace);
  m_pCameras->SetSplitscreenCameraHelper(1);
  ASSERT_EQ(m_pCameras->GetCurrentCameraHelper(), m_pChase);

  // More than 8 s idle and no fresh camera input: random nearby units,
  // without a time limit.
  // The chase helper counts its idle time from 100 s.
  pControl->Update(9.0f);
  pControl->Update(kFrame);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_LOOK_RANDOM_UNIT);
  EXPECT_FALSE(pFace->GetFlags() & AUnitFacialComponent::FLAG_TIMED);
  // Fresh camera input: the head looks where the camera looks, for 7 s.
  m_pChase->ProcessCommand(AInputCommand_RotateCameraCW, nullptr);
  pControl->Update(kFrame);
  EXPECT_TRUE(pFace->IsLooking());
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_LOOK_POINT);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_TIMED);
  // Old input and a short idle (a command came): the look ends, the head
  // turning back first.
  m_pChase->Update(5.0f);
  Press(pControl, AInputCommand_Forward);
  pControl->Update(kFrame);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_RETURNING);
  // Under direct control the look stops.
  m_pPlayer->GetSteer()->SetDirectControl(TTRUE);
  pControl->Update(kFrame);
  EXPECT_TRUE(pFace->GetFlags() & AUnitFacialComponent::FLAG_RETURNING);
  m_pPlayer->GetSteer()->SetDirectControl(TFALSE);

  // Disabling hides the prompt element and stops the look; enabling shows
  // it again with an empty line.
  m_pPrompt->SetLine(u"x", 2, nullptr, AInputCommand_Interact, 0, -1, -1.0f);
  pControl->SetEnabled(TFALSE);
  EXPECT_TRUE(m_pPrompt->IsHidden());
  EXPECT_EQ(m_pPrompt->GetLine(0), nullptr);
  pControl->SetEnabled(TTRUE);
  EXPECT_FALSE(m_pPrompt->IsHidden());
}
