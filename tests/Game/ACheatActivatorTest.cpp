// The cheat activator: codes typed with Tab held through the whole input
// path, their contexts and effects, the developer entries, and the
// story-progress latches.
#include "Game/Input/GameInputSupport.h"

#include <cstdio>
#include <filesystem>

#include "ACheatActivator.h"
#include "APStringConstants.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2MessageBoxState.h"
#include "GameInterface/FrontEnd/AFrontEndBonusState.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/ABikeManager.h"
#include "support/TBikeRideState.h"
#include "Helpers/APlayerProgress.h"
#include "MiniGame/AMiniGameState.h"
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"
#include "Platform/Windows/TInputDXDeviceKeyboard.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Quests/AQuestManager.h"
#include "support/TRecordingSound.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionComponentManager.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Core/AUnitProxy.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Game/Units/InteractionFilesSupport.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryGroupComponentData.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnit.h"
#include "support/TSoundCues.h"

using namespace gameinput;

namespace {

typedef TInputDeviceKeyboard K;

// The game around the activator: progress, quests, latches, players,
// sound and GUI, with the main menu on top of the base state.
class ACheatActivatorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pActivator = new ACheatActivator;
    m_oWorld.m_pStates->PushState(new AFrontEndMainMenuState2);
    m_oWorld.Frame();
  }

  void TearDown() override
  {
    delete m_pActivator;
    EXPECT_EQ(m_oAsserts.Count(), 0);
  }

  // Each letter ('<' and '>' the arrows, digits as they are) pressed and
  // released with Tab held.
  void Type(const char* a_szKeys, bool a_bHoldTab = true)
  {
    if (a_bHoldTab) m_oWorld.Key(DIK_TAB, true);
    for (const char* p = a_szKeys; *p; p++)
    {
      TINT32 iDoodad = 0;
      if (*p >= 'A' && *p <= 'Z') iDoodad = ACheatActivator::ms_aValidKeys[*p - 'A'];
      if (*p == '>') iDoodad = K::KEY_RIGHT;
      if (*p == '<') iDoodad = K::KEY_LEFT;
      if (*p >= '1' && *p <= '9') iDoodad = K::KEY_1 + (*p - '1');
      m_oWorld.Tap(BYTE(TInputDXDeviceKeyboard::GetScanCodeFromDoodad(iDoodad)));
    }
  }

  void ReleaseTab() { m_oWorld.Key(DIK_TAB, false); }

  // The interaction file loaded with requirements of these names (its
  // loaded event reaches the activator).
  void LoadRequirements(const std::vector<std::string>& a_rNames)
  {
    m_pInteractions.reset();
    m_pInteractions = interactiontest::MakeTriggeredInteractions({}, 1, a_rNames);
  }

  TINT32 Override(TINT32 a_iRequirement) const { return m_pInteractions->GetRequirement(a_iRequirement)->GetOverride(); }

  AGameState* Top() const { return m_oWorld.m_pStates->GetCurrentState(); }

  testsupport::TAssertCounter m_oAsserts;
  testsupport::TFakeLocale m_oLocale{LocaleStrings()};
  GameInputWorld m_oWorld;
  APlayerProgress m_oProgress{1, 4, 0, 0};
  AQuestManager m_oQuests;
  interactiontest::InteractionManagerPtr m_pInteractions{new AInteractionManager};
  APlayerManager m_oPlayers;
  APlayerProfileManager m_oProfiles;
  testsupport::TBikeRideState m_oBikes;
  testsupport::TRecordingSound m_oSound;
  CreatedGUI m_oGUI;
  ACheatActivator* m_pActivator = nullptr;
};

}  // namespace

TEST_F(ACheatActivatorTest, ACodeTypedAnywhereInTheWindowAppliesOnceInItsContext)
{
  Type("QX");
  EXPECT_EQ(m_pActivator->GetNumKeys(), 2);
  EXPECT_FALSE(m_oProgress.IsMiniGameAvailable(4));
  Type("MUDDYB1OOTSJUMP");  // the digit is taken and dropped
  EXPECT_TRUE(m_oProgress.IsMiniGameAvailable(4));
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);
  EXPECT_EQ(m_pActivator->GetCheatIndex(), ACheatActivator::CHEAT_MUD_JUMP);

  // The message box: its text, its one button with the input tag expanded, the sound.
  ASSERT_TRUE(Top()->IsExactly(&TGetClass(AGUI2MessageBoxState)));
  AGUI2MessageBoxState* pBox = static_cast<AGUI2MessageBoxState*>(Top());
  EXPECT_EQ(std::u16string(pBox->GetTextBox().GetText()), u"Cheat");
  EXPECT_EQ(pBox->GetTextBox().GetScale(), 0.8f);
  ASSERT_EQ(pBox->GetNumButtons(), 1);
  EXPECT_EQ(std::u16string(pBox->GetButton(0).GetText()), u"Unlocked! Press %c_DialogInputMap[OK]");  // no maps read
  EXPECT_EQ(pBox->GetWidth(), 320.0f);
  EXPECT_EQ(pBox->GetHeight(), 300.0f);
  EXPECT_FALSE(pBox->HasBlackout());
  EXPECT_TRUE(pBox->IsAutoSize());
  EXPECT_EQ(pBox->GetTextBox().GetColour(), 0xFFFFEFB4u);
  EXPECT_EQ(pBox->GetButton(0).GetTextBox().GetColour(), 0xFFFFFFFFu);  // focused
  EXPECT_EQ(pBox->GetMarginY(), 128.0f);
  EXPECT_EQ(m_oSound.GetLastCue(), ACheatActivator::MESSAGE_SOUND_CUE);

  // Typed again over the box: the wrong context, nothing more.
  const TINT32 iMessages = m_oWorld.m_pStates->GetNumStates();
  Type("MUDDYBOOTSJUMP");
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iMessages);
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);
}

TEST_F(ACheatActivatorTest, ACodeOfAnotherContextOnlyEmptiesTheWindow)
{
  Type("PIGGYBANKFUL");
  EXPECT_EQ(m_pActivator->GetNumKeys(), 12);
  Type("L");
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 0);
  EXPECT_TRUE(Top()->IsExactly(&TGetClass(AFrontEndMainMenuState2)));
}

TEST_F(ACheatActivatorTest, OnlyKeysTypedWithTabHeldAreRecorded)
{
  Type("MUDDY", false);
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);
  Type("MUDDY");
  EXPECT_EQ(m_pActivator->GetNumKeys(), 5);
  // Key-up events are not consumed; any event with Tab up empties the window.
  const TInputInterface::InputEvent oUp(m_oWorld.m_pHandler->GetKeyboardDevice(), K::KEY_M, TInputInterface::EVENT_TYPE_UP);
  EXPECT_FALSE(m_pActivator->ProcessInput(&oUp));
  const TInputInterface::InputEvent oDown(m_oWorld.m_pHandler->GetKeyboardDevice(), K::KEY_F1, TInputInterface::EVENT_TYPE_DOWN);
  EXPECT_TRUE(m_pActivator->ProcessInput(&oDown));
  EXPECT_EQ(m_pActivator->GetNumKeys(), 5);
  ReleaseTab();
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);

  // The window keeps the last 32 keys in order.
  for (int i = 0; i < 40; i++) m_pActivator->AddKey(ACheatActivator::ms_aValidKeys[i % 26]);
  EXPECT_EQ(m_pActivator->GetNumKeys(), 32);
  EXPECT_EQ(m_pActivator->GetKey(0), ACheatActivator::ms_aValidKeys[8]);
  EXPECT_EQ(m_pActivator->GetKey(31), ACheatActivator::ms_aValidKeys[39 % 26]);
  m_pActivator->ResetKeys();
  // A code that ends the window, after 18 other keys, still matches.
  for (int i = 0; i < 18; i++) m_pActivator->AddKey(K::KEY_Q);
  Type("MUDDYBOOTSJUMP");
  EXPECT_TRUE(m_oProgress.IsMiniGameAvailable(4));
}

TEST_F(ACheatActivatorTest, MoneyAndItemsInThePlayState)
{
  m_oWorld.m_pStates->PushState(new ASimState);
  m_oProfiles.GetMainProfile()->SetPickups(12, TFALSE, TFALSE);
  Type("PIGGYBANKFULL");
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 9999);
  ReleaseTab();
  m_oWorld.m_pStates->PopCurrentGameState();

  // Nobody holds an inventory: nothing is added, the box still shows, and the
  // window stays filled, so the next valid key tries the cheat again (over
  // the box, whose context empties the window).
  const TINT32 iStates = m_oWorld.m_pStates->GetNumStates();
  Type("BASKETFUL");
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iStates + 1);
  EXPECT_EQ(m_pActivator->GetNumKeys(), 9);
  Type("Q");
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iStates + 1);
  ReleaseTab();
  m_oWorld.m_pStates->PopCurrentGameState();

  // The bike's inventory when the player has none; full items get nothing.
  using fixtures::PropertyNode;
  auto MakeType = [](const char* a_szName, std::vector<std::pair<std::string, PropertyNode>> a_aExtra) {
    std::vector<std::pair<std::string, PropertyNode>> aType = {
        {"Unit", PropertyNode::Block({{"Name", PropertyNode::String(a_szName)}, {"TClass", PropertyNode::String("AUnit")}})}};
    for (auto& rExtra : a_aExtra) aType.push_back(rExtra);
    return std::make_pair(std::string(a_szName), PropertyNode::Block(aType));
  };
  std::filesystem::create_directories("Data/Units");
  PropertyNode oBasket = PropertyNode::Block({{"CategoryType", PropertyNode::Block({{"MaxItems", PropertyNode::Int(30)}})}});
  fixtures::PropertyTreeWriter::WriteFile(AUnitManager::UNIT_TYPES_FILE,
                                          PropertyNode::Block({MakeType("bike", {{"AInventoryGroupComponentData", oBasket}}), MakeType("apple", {}),
                                                               MakeType("egg", {}), MakeType("treasurebells", {})}));
  ASSERT_NE(TClass::Find(TGetClass(AInventoryGroupComponentData).GetName(), TNULL), nullptr);
  ASteerPool oSteers;
  AUnitManager* pUnits = new AUnitManager;
  ASSERT_TRUE(pUnits->Create());
  AUnit* pBike = pUnits->SpawnUnitByNameAt("bike", TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  ASSERT_NE(pBike, nullptr);
  AInventoryGroupComponent* pBikeInventory = pBike->GetComponent<AInventoryGroupComponent>();
  ASSERT_NE(pBikeInventory, nullptr);
  m_oBikes.SetPlayerUnit(pBike);
  pBikeInventory->AddItemByName(g_oPS_apple, 12);
  pBikeInventory->AddItemByName(g_oPS_egg, 3);
  Type("BASKETFUL");
  // The other items name no unit type here: each is refused, none becomes
  // an apple.
  EXPECT_EQ(pBikeInventory->GetCountOfType(g_oPS_apple), 12);
  EXPECT_EQ(pBikeInventory->GetCountOfType(g_oPS_egg), 10);
  EXPECT_EQ(pBikeInventory->GetCountOfType(g_oPS_treasurebells), 10);
  EXPECT_EQ(m_pActivator->GetNumKeys(), 0);
  m_oBikes.SetPlayerUnit(nullptr);
  delete pUnits;
  std::remove(AUnitManager::UNIT_TYPES_FILE);
}

TEST_F(ACheatActivatorTest, NothingHappensWhileThePlayerInteracts)
{
  m_oWorld.m_pStates->PushState(new ASimState);
  AInteractionComponentManager oComponents;
  AUnit oPlayer;
  AInteractionComponent& oInteraction = *oComponents.AllocateComponent();
  oPlayer.AddComponent(&oInteraction);
  // The player's slot refers to the unit through a proxy of its own.
  APlayerSet* pSet = m_oPlayers.GetPlayerSet(0);
  pSet->AddHumanPlayer(nullptr, -1);
  AUnitProxy* pProxy = new AUnitProxy;
  pProxy->SetUnit(&oPlayer);
  pSet->GetPlayerSlot(0)->m_oUnit = pProxy;
  AInteractionSequence oSequence;
  oInteraction.JoinInteraction(&oSequence);
  Type("PIGGYBANKFULL");
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 0);
  EXPECT_EQ(m_pActivator->GetNumKeys(), 13);
  // A suspended interaction lets the next key apply it.
  oSequence.SetFlags(oSequence.GetFlags() | AInteractionSequence::FLAG_SUSPENDED);
  Type("Q");
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 9999);
  oInteraction.StopInteraction(TFALSE);
  pSet->Reset();
}

TEST_F(ACheatActivatorTest, FrontEndUnlocksAndTheDeveloperEntries)
{
  AFrontEndBonusState* pBonus = new AFrontEndBonusState(0);
  m_oWorld.m_pStates->PushState(pBonus);
  EXPECT_EQ(ACheatActivator::GetCheatContext(), ACheatActivator::CHEATCONTEXT_ANYWHERE | ACheatActivator::CHEATCONTEXT_BONUS);
  Type("GALLERYOPEN");
  for (int iBit = 13; iBit <= 30; iBit++) EXPECT_TRUE(m_oProgress.IsMiniGameAvailable(iBit)) << iBit;
  EXPECT_FALSE(m_oProgress.IsMiniGameAvailable(4));
  ReleaseTab();
  m_oWorld.m_pStates->PopCurrentGameState();
  m_oWorld.m_pStates->PopCurrentGameState();

  LogRecord oLog;
  ACheatActivator::DebugTypeCheatCode("an3tics1");
  EXPECT_TRUE(oLog.Saw("[debugmenu] typing the cheat code an3tics1"));
  EXPECT_EQ(m_pActivator->GetNumKeys(), 6);
  EXPECT_EQ(m_pActivator->GetKey(0), K::KEY_A);
  EXPECT_EQ(m_pActivator->GetKey(2), K::KEY_T);
  m_pActivator->ResetKeys();

  // In the main menu: a front-end cheat with its box; a sim cheat refused; a
  // front-end cheat elsewhere applied without a box.
  ACheatActivator::DebugActivateCheat(ACheatActivator::CHEAT_ANTICS);
  EXPECT_TRUE(oLog.Saw("[debugmenu] cheat 10\n"));
  EXPECT_TRUE(Top()->IsExactly(&TGetClass(AGUI2MessageBoxState)));
  for (int iBit = 4; iBit <= 10; iBit++) EXPECT_TRUE(m_oProgress.IsMiniGameAvailable(iBit)) << iBit;
  ACheatActivator::DebugActivateCheat(ACheatActivator::CHEAT_MONEY);
  EXPECT_TRUE(oLog.Saw("[debugmenu] cheat 7 only works in the sim"));
  EXPECT_EQ(m_oProfiles.GetMainProfile()->GetPickups(), 0);
  const TINT32 iStates = m_oWorld.m_pStates->GetNumStates();
  ACheatActivator::DebugActivateCheat(ACheatActivator::CHEAT_BARNTENDER);
  EXPECT_TRUE(oLog.Saw("[debugmenu] cheat 6 (front end cheat, no popup)"));
  EXPECT_TRUE(m_oProgress.IsMiniGameAvailable(10));
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), iStates);
  ACheatActivator::DebugActivateCheat(11);
}

TEST_F(ACheatActivatorTest, ContextsOfTheStates)
{
  struct MiniGame : AMiniGameState
  {
    S1* GetResults() override { return &GetResultTable(); }
  };
  const TUINT8 uiAnywhere = ACheatActivator::CHEATCONTEXT_ANYWHERE;
  EXPECT_EQ(ACheatActivator::GetCheatContext(), uiAnywhere | ACheatActivator::CHEATCONTEXT_MAINMENU);
  m_oWorld.m_pStates->PushState(new MiniGame);
  EXPECT_EQ(ACheatActivator::GetCheatContext(), uiAnywhere | ACheatActivator::CHEATCONTEXT_MINIGAME);
  m_oWorld.m_pStates->PushState(new AGameState);
  EXPECT_EQ(ACheatActivator::GetCheatContext(), uiAnywhere | ACheatActivator::CHEATCONTEXT_OTHER);
  // The barn, a play state of its own, takes the play state's cheats.
  m_oWorld.m_pStates->PushState(new ABarnExploreMinigameState);
  EXPECT_EQ(ACheatActivator::GetCheatContext(), uiAnywhere | ACheatActivator::CHEATCONTEXT_SIM);
  m_oWorld.m_pStates->PopCurrentGameState();
  m_oWorld.m_pStates->PopCurrentGameState();
  m_oWorld.m_pStates->PopCurrentGameState();
}

TEST_F(ACheatActivatorTest, StoryLatchesFollowTheQuestPosition)
{
  // Act 1 has 3 tiers, acts 2 and 3 two each; the latches (requirements)
  // come with the interaction file, after the activator was made (its table
  // grows then).
  m_oQuests.SetNumTiersInAct(0, 3);
  m_oQuests.SetNumTiersInAct(1, 2);
  m_oQuests.SetNumTiersInAct(2, 2);
  EXPECT_EQ(m_pActivator->GetNumTierLatches(), 3);
  std::vector<std::string> aNames;
  for (const char* szName : {"Act 1 Tier 1 - Complete", "Act 1 Tier 2 - Complete", "Act 1 Tier 3 - Complete", "Act 2 Tier 1 - Complete",
                             "Act 2 Tier 2 - Complete", "Act 3 Tier 1 - Complete", "Act 1 - Complete", "Act 2 - Complete",
                             "Act 1 Tier 0 - Complete", "secondary_has_bike_key"})
    aNames.push_back(szName);
  LoadRequirements(aNames);
  EXPECT_EQ(m_pActivator->GetNumTierLatches(), 10);
  EXPECT_EQ(m_pActivator->GetTierLatch(1, 1), 0);
  EXPECT_EQ(m_pActivator->GetTierLatch(2, 2), 4);
  EXPECT_EQ(m_pActivator->GetTierLatch(3, 2), -1);  // no such latch
  EXPECT_EQ(m_pActivator->GetTierLatch(2, -1), 7);
  EXPECT_EQ(m_pActivator->GetTierLatch(3, -1), -1);
  EXPECT_EQ(m_pActivator->GetTierLatch(3, 9), -1);  // beyond the table
  EXPECT_EQ(m_pActivator->GetTierLatch(0, 1), -1);
  EXPECT_EQ(m_pActivator->GetNamedLatch(ACheatActivator::NAMED_LATCH_ACT1_TIER0_COMPLETE), 8);
  EXPECT_EQ(m_pActivator->GetNamedLatch(ACheatActivator::NAMED_LATCH_BIKE_KEY), 9);
  EXPECT_EQ(m_pActivator->GetNamedLatch(ACheatActivator::NAMED_LATCH_GATE_KEY), -1);

  auto fnStates = [&]() {
    std::vector<TINT32> aStates;
    for (TINT32 i = 0; i < m_pInteractions->GetNumRequirements(); i++) aStates.push_back(Override(i));
    return aStates;
  };
  const TINT32 N = ACheatActivator::LATCH_NORMAL, S = ACheatActivator::LATCH_FORCED_SATISFIED, U = ACheatActivator::LATCH_FORCED_UNSATISFIED;
  m_pActivator->ApplyQuestTierLatches();
  EXPECT_EQ(fnStates(), (std::vector<TINT32>{N, N, N, N, N, N, N, N, N, N}));

  // Act 2, tier 1: act 1 closed, its act latch closed and then satisfied.
  m_oQuests.SetQuestTier(2, 1);
  EXPECT_EQ(m_pActivator->GetAct(), 2);
  m_pActivator->ApplyQuestTierLatches();
  EXPECT_EQ(fnStates(), (std::vector<TINT32>{U, U, U, N, N, N, S, N, N, N}));

  // Act 2, tier 2: tier (2, 1) is the step completed last.
  m_oQuests.SetQuestTier(2, 2);
  m_pActivator->ApplyQuestTierLatches();
  EXPECT_EQ(fnStates(), (std::vector<TINT32>{U, U, U, S, N, N, U, N, U, N}));

  EXPECT_TRUE(ACheatActivator::ReleaseLatch(3));
  EXPECT_EQ(Override(3), N);
  EXPECT_FALSE(ACheatActivator::SetLatch(-1, TTRUE));
  EXPECT_FALSE(ACheatActivator::SetLatch(10, TTRUE));
  EXPECT_FALSE(ACheatActivator::ReleaseLatch(99));
  EXPECT_TRUE(ACheatActivator::SetLatch(m_pActivator->GetNamedLatch(ACheatActivator::NAMED_LATCH_BIKE_KEY), TTRUE));
  EXPECT_EQ(Override(9), S);

  EXPECT_TRUE(m_pActivator->Reset());
  EXPECT_EQ(m_pActivator->GetAct(), 1);
  EXPECT_EQ(m_pActivator->GetTier(), 1);
}

namespace {

TEST_F(ACheatActivatorTest, ActLatchesAreReadWhereTheyWereWrittenAndASaveOfAnotherStoryIsRefused)
{
  // Seven tiers; a saved quest record that claims six.
  m_oQuests.SetNumTiersInAct(0, 3);
  m_oQuests.SetNumTiersInAct(1, 2);
  m_oQuests.SetNumTiersInAct(2, 2);
  TUINT8 aBytes[128] = {};
  AHackedQuickSave::Buffer oBuffer(aBytes, sizeof(aBytes));
  oBuffer.WriteString("QuestManager");
  for (TINT32 iWord : {1, 0, 1, 2, 6}) oBuffer.WriteInt32(iWord);
  oBuffer.WriteBool(TFALSE);
  oBuffer.WriteInt32(AQuestManager::BANNER_NONE);
  oBuffer.WriteBool(TFALSE);
  for (int i = 0; i < 6; i++) oBuffer.WriteUInt8(0);
  oBuffer.SetCursor(0);
  EXPECT_FALSE(m_oQuests.Load(&oBuffer));
  EXPECT_EQ(m_oQuests.GetNumTiers(), 7);
  EXPECT_EQ(m_oQuests.GetAct(), 1);

  LoadRequirements({"Act 1 Tier 1 - Complete", "Act 1 Tier 2 - Complete", "Act 1 Tier 3 - Complete", "Act 2 Tier 1 - Complete",
                    "Act 2 Tier 2 - Complete", "Act 3 Tier 1 - Complete", "Act 1 - Complete", "Act 2 - Complete"});
  EXPECT_EQ(m_pActivator->GetTierLatch(1, -1), 6);
  EXPECT_EQ(m_pActivator->GetTierLatch(2, -1), 7);
  EXPECT_EQ(m_pActivator->GetTierLatch(3, 1), 5);
}

}  // namespace
