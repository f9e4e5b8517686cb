// Control components: their data, their creation on units, their switching
// by game-state activations, and the routing of input events through the
// player's input map to the component of the player's unit.
#include "Game/Input/GameInputSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "DemoWorld/DemoUnitTypes.h"
#include "File/TKVZ.h"
#include "Fixtures/PropertyTreeWriter.h"
#include "GameInterface/Stack/AGameState.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Menus/AStartMenuState.h"
#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "UnitMovement/Steering/AKinematicsPool.h"
#include "UnitMovement/Steering/ASteerPool.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Player/AControlComponentData.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"

using namespace gameinput;
using fixtures::PropertyNode;

// A control component that records its commands and handles the first of
// each event only.
class ATestRiderControl : public AControlComponent
{
  TDECLARE_CLASS(ATestRiderControl, AControlComponent)

public:
  TBOOL ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*) override
  {
    m_aCommands.push_back(a_eCommand);
    return m_aCommands.size() % 3 == 1;
  }
  void OnEnabled() override { m_iEnables++; }
  void OnDisabled() override { m_iDisables++; }

  std::vector<TINT32> m_aCommands;
  int m_iEnables = 0;
  int m_iDisables = 0;
};

TDEFINE_CLASS(ATestRiderControl, AControlComponent, 0, 1)

namespace {

typedef TInputDeviceKeyboard K;

class AControlComponentTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The data class the types name, and so linked into the program.
    ASSERT_STREQ(TGetClass(AControlComponentData).GetName(), "AControlComponentData");
    ASSERT_TRUE(ReadControls(*m_oWorld.m_pMaps, {{"RiderMap", {{"OK", {"Return"}}, {"Back", {"Return"}}, {"Menu", {"Return"}}}}}));
    m_pUnits = new AUnitManager;
    m_pUnits->Create();
    m_pKeyboard = m_oWorld.m_pHandler->GetKeyboardDevice();
  }

  void TearDown() override
  {
    // The sets let go of the proxies before the units' map goes.
    m_oPlayers.GetPlayerSet(0)->Reset();
    m_oPlayers.GetPlayerSet(1)->Reset();
    delete m_pUnits;
    m_aFiles.clear();
    EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
  }

  // A block written to a file and read back; valid while the test runs.
  const PBProperties* Load(const PropertyNode& a_rBlock)
  {
    const std::string oName = "control" + std::to_string(m_aFiles.size()) + ".kvz";
    fixtures::PropertyTreeWriter::WriteFile(oName, a_rBlock);
    m_aFiles.push_back(std::make_unique<TKVZ>());
    if (m_aFiles.back()->Load(oName.c_str(), 0) != TKVZ::LOAD_OK) return nullptr;
    return PBProperties::GetMainFromKVZ(*m_aFiles.back());
  }

  static PropertyNode ControlBlock(const char* a_szType, const std::vector<std::string>& a_aStates, const char* a_szMap = "RiderMap")
  {
    return PropertyNode::Block(
        {{"inputmap", PropertyNode::String(a_szMap)}, {"type", PropertyNode::String(a_szType)}, {"gamestates", PropertyNode::Strings(a_aStates)}});
  }

  // A unit type of the class AUnit with control data.
  AUnitType* MakeType(const char* a_szName, const PropertyNode& a_rControl)
  {
    const PBProperties* pBlock = Load(PropertyNode::Block({{"Unit", PropertyNode::Block({{"Name", PropertyNode::String(a_szName)},
                                                                                          {"TClass", PropertyNode::String("AUnit")}})},
                                                           {"AControlComponentData", a_rControl}}));
    return pBlock ? m_pUnits->GetUnitFactory()->AddUnitType(a_szName, pBlock) : nullptr;
  }

  AUnit* Spawn(AUnitType* a_pType)
  {
    return m_pUnits->SpawnUnitAt(a_pType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
  }

  static ATestRiderControl* Control(AUnit* a_pUnit)
  {
    return a_pUnit ? static_cast<ATestRiderControl*>(a_pUnit->GetComponent<AControlComponent>()) : nullptr;
  }

  TBOOL Press(TInputDevice* a_pDevice)
  {
    TInputInterface::InputEvent oEvent(a_pDevice, K::KEY_RETURN, TInputInterface::EVENT_TYPE_DOWN);
    return AControlComponentManager::GetSingleton()->ProcessInput(&oEvent);
  }

  testsupport::TFakeLocale m_oLocale{LocaleStrings()};
  testsupport::TAssertCounter m_oAsserts;
  LogRecord m_oLog;
  GameInputWorld m_oWorld;
  ASteerPool m_oSteers;
  AKinematicsPool m_oKinematics;
  APlayerManager m_oPlayers;
  AUnitManager* m_pUnits = nullptr;
  TInputDevice* m_pKeyboard = nullptr;
  std::vector<std::unique_ptr<TKVZ>> m_aFiles;
};

TEST_F(AControlComponentTest, TheDataResolvesItsMapAndKeepsUnknownStatesAsNullEntries)
{
  AControlComponentData oData;
  ASSERT_TRUE(oData.Parse(Load(ControlBlock("ATestRiderControl", {"ASimState", "NoSuchState", "AStartMenuState"}))));
  EXPECT_EQ(oData.GetInputMap(), m_oWorld.m_pMaps->FindMap(TPString8("RiderMap")));
  EXPECT_NE(oData.GetInputMap(), nullptr);
  EXPECT_STREQ(oData.GetType().GetString(), "ATestRiderControl");
  ASSERT_EQ(oData.GetGameStates().Size(), 3);
  EXPECT_EQ(oData.GetGameStates()[0], &TGetClass(ASimState));
  EXPECT_EQ(oData.GetGameStates()[1], nullptr);
  EXPECT_EQ(oData.GetGameStates()[2], &TGetClass(AStartMenuState));

  // A map of no name gives none; states beyond 16 are dropped with a warning.
  std::vector<std::string> aMany(20, "ASimState");
  AControlComponentData oMany;
  ASSERT_TRUE(oMany.Parse(Load(ControlBlock("ATestRiderControl", aMany, "Nowhere"))));
  EXPECT_EQ(oMany.GetInputMap(), nullptr);
  EXPECT_EQ(oMany.GetGameStates().Size(), 16);
  EXPECT_EQ(m_oLog.Count("more than 16 game states"), 1);
  AControlComponentData oEmpty;
  ASSERT_TRUE(oEmpty.Parse(Load(PropertyNode::Block({}))));
  EXPECT_TRUE(oEmpty.GetType().IsEmpty());
  EXPECT_TRUE(oEmpty.GetGameStates().IsEmpty());
}

TEST_F(AControlComponentTest, ActivationsOfListedStatesEnableTheComponentAndOthersDisableIt)
{
  AUnit* pRider = Spawn(MakeType("rider", ControlBlock("ATestRiderControl", {"ASimState"})));
  ATestRiderControl* pControl = Control(pRider);
  ASSERT_NE(pControl, nullptr);
  EXPECT_TRUE(pControl->IsEnabled()) << "enabled at once, whatever the current state";
  EXPECT_EQ(pControl->m_iEnables, 1);
  EXPECT_EQ(pControl->GetData()->GetType(), TPString8("ATestRiderControl"));

  ASimState oSim;
  AGameState oMenu;
  AGameStateControllerEvent::Send(&oMenu, AGameStateControllerEvent::KIND_ACTIVATED);
  EXPECT_FALSE(pControl->IsEnabled());
  AGameStateControllerEvent::Send(&oSim, AGameStateControllerEvent::KIND_ACTIVATED);
  EXPECT_TRUE(pControl->IsEnabled());
  AGameStateControllerEvent::Send(&oSim, AGameStateControllerEvent::KIND_DEACTIVATED);
  AGameStateControllerEvent::Send(&oMenu, AGameStateControllerEvent::KIND_INSERTED);
  EXPECT_TRUE(pControl->IsEnabled()) << "only activations count";
  AGameStateControllerEvent::Send(&oSim, AGameStateControllerEvent::KIND_ACTIVATED);
  EXPECT_EQ(pControl->m_iEnables, 2) << "no second notice of the same state";
  EXPECT_EQ(pControl->m_iDisables, 1);

  // The controller's own activations switch it as well.
  AGameStateControllerEvent::Send(&oMenu, AGameStateControllerEvent::KIND_ACTIVATED);
  m_oWorld.m_pStates->PushState(new ASimState);
  m_oWorld.Frame();
  EXPECT_TRUE(pControl->IsEnabled());

  // A component whose data lists no states is disabled by every activation.
  AUnit* pLoner = Spawn(MakeType("loner", ControlBlock("ATestRiderControl", {})));
  EXPECT_TRUE(Control(pLoner)->IsEnabled());
  AGameStateControllerEvent::Send(&oSim, AGameStateControllerEvent::KIND_ACTIVATED);
  EXPECT_FALSE(Control(pLoner)->IsEnabled());
  EXPECT_TRUE(pControl->IsEnabled());
}

TEST_F(AControlComponentTest, EventsGoToTheEnabledComponentOfTheirPlayersUnitWithEveryCommand)
{
  AUnitType* pType = MakeType("rider", ControlBlock("ATestRiderControl", {"ASimState"}));
  AUnit* pFirst = Spawn(pType);
  AUnit* pSecond = Spawn(pType);
  APlayerSet* pSet = m_oPlayers.GetCurrentPlayerSet();

  // With nobody playing, no component matches.
  EXPECT_FALSE(Press(m_pKeyboard));
  EXPECT_TRUE(Control(pFirst)->m_aCommands.empty());

  pSet->AddHumanPlayer(nullptr, -1);
  pSet->SetPlayerUnit(pFirst, 0);
  // A device of no player counts as slot 0's; the first command is handled
  // and the other two still arrive.
  EXPECT_TRUE(Press(m_pKeyboard));
  EXPECT_EQ(Control(pFirst)->m_aCommands, (std::vector<TINT32>{AInputCommand_OK, AInputCommand_Back, AInputCommand_Menu}));
  EXPECT_TRUE(Control(pSecond)->m_aCommands.empty()) << "another unit";
  EXPECT_EQ(m_oWorld.m_pMaps->GetNumPushedInputMaps(), 0) << "the map is popped again";

  // A disabled component gets nothing.
  Control(pFirst)->SetEnabled(TFALSE);
  EXPECT_FALSE(Press(m_pKeyboard));
  EXPECT_EQ(Control(pFirst)->m_aCommands.size(), 3u);

  // A second human's pad (slot 0, the human added last) reaches that
  // slot's unit only.
  TInputDeviceController* pPad = reinterpret_cast<TInputDeviceController*>(0x4000);
  pSet->AddHumanPlayer(pPad, -1);
  pSet->SetPlayerUnit(pSecond, 0);
  pSet->SetPlayerUnit(pFirst, 1);
  Control(pFirst)->SetEnabled(TTRUE);
  EXPECT_TRUE(Press(pPad));
  EXPECT_EQ(Control(pSecond)->m_aCommands.size(), 3u);
  EXPECT_EQ(Control(pFirst)->m_aCommands.size(), 3u);
  pSet->Reset();
}

TEST_F(AControlComponentTest, TheSeventeenthComponentIsRefusedWithAWarningAndTheUnitGetsNone)
{
  AUnitType* pType = MakeType("rider", ControlBlock("ATestRiderControl", {"ASimState"}));
  std::vector<AUnit*> aUnits;
  for (int i = 0; i < AControlComponentManager::MAX_NUM_COMPONENTS; i++) aUnits.push_back(Spawn(pType));
  for (AUnit* pUnit : aUnits) ASSERT_NE(Control(pUnit), nullptr);
  AUnit* pLate = Spawn(pType);
  ASSERT_NE(pLate, nullptr);
  EXPECT_EQ(Control(pLate), nullptr);
  EXPECT_EQ(m_oLog.Count("all 16 control components are in use"), 1);

  // A unit gives its component back, and the next unit gets the slot.
  m_pUnits->DestroyUnit(aUnits[0]);
  EXPECT_NE(Control(Spawn(pType)), nullptr);
  EXPECT_EQ(AControlComponentManager::GetSingleton()->GetComponents().Size(), 16);

  // A type that names no control class gives none, with a warning.
  EXPECT_EQ(Control(Spawn(MakeType("nobody", ControlBlock("AUnit", {})))), nullptr);
  EXPECT_EQ(m_oLog.Count("'AUnit' names no control component class"), 1);
}

}  // namespace

// Every player type of the demo, the farm's and each mini-game's: it has a
// control component, and that is switched on in the game states it plays in (a type that lists none is switched off by
// the first activation and its player cannot move).
TEST_F(AControlComponentTest, EveryPlayerTypeOfTheDemoIsControlledInTheStatesItPlaysIn)
{
  const auto Find = [](const PropertyNode& a_rBlock, const char* a_szName) -> const PropertyNode* {
    for (const auto& [rName, rValue] : a_rBlock.aProperties)
      if (rName == a_szName) return &rValue;
    return nullptr;
  };
  int iPlayers = 0;
  for (const auto& [rName, rBlock] : demoworld::UnitTypes())
  {
    const PropertyNode* pUnit = Find(rBlock, "Unit");
    const PropertyNode* pClass = pUnit ? Find(*pUnit, "TClass") : nullptr;
    if (!pClass || pClass->oText != "AUnitPlayer") continue;
    iPlayers++;
    const PropertyNode* pControl = Find(rBlock, "AControlComponentData");
    ASSERT_NE(pControl, nullptr) << rName;
    AControlComponentData oData;
    ASSERT_TRUE(oData.Parse(Load(*pControl))) << rName;
    const TClass* pType = TClass::Find(oData.GetType().GetString());
    EXPECT_TRUE(pType && pType->IsA(&TGetClass(AControlComponent))) << rName << ": " << oData.GetType().GetString();
    EXPECT_FALSE(oData.GetGameStates().IsEmpty()) << rName << " is switched on in no state";
    for (TINT32 i = 0; i < oData.GetGameStates().Size(); i++)
    {
      const TClass* pState = oData.GetGameStates()[i];
      EXPECT_TRUE(pState && pState->IsA(&TGetClass(AGameState))) << rName << ": state " << i << " is no game state";
      EXPECT_TRUE(pState && oData.IsEnabledInState(pState)) << rName;
    }
  }
  EXPECT_GE(iPlayers, 6) << "the farm's and the mini-games' players";
}
