// The miscellaneous natives: their table, the operations, random numbers
// and goals, the debug natives, the player's distance, voice lines, the
// barn detail's price, the champion chart and the message boxes.
#include <gtest/gtest.h>

#include <set>

#include "FSM/AFunctionRef.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "Game/FSM/FSMTestSupport.h"
#include "GUI/AGUI2MessageBoxState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AHudManager.h"
#include "HUD/AMenuNavHudElement.h"
#include "HUD/ASimPlayerPickUpHudElement.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "MiniGame/GopherShop/AGopherShopInterface.h"
#include "support/TGopherShopRecord.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Quests/AQuestManager.h"
#include "Sound/AVoiceOverStreamer.h"

using namespace Vorlen;

namespace miscfunctionstest {

// Drives the AMiscFunctions singleton in two ways: by name through its function table with boxed
// arguments, and by direct calls on the object. Tests that need a quest, player, profile, HUD,
// score or voice manager build it as a local, so its absence can be tested simply by not building
// it yet. Purchases are set in the fixture's shop record, which feeds the bought check, the goal
// picks and the barn detail's price. Random picks are drawn many times, and either the range or
// the set of results is compared.
class AMiscFunctionsTest : public fsmtest::FSMTest
{
protected:
  void TearDown() override
  {
    // Emptied while the base fixture is still up; the record's own destructor runs only after
    // TearDown has returned.
    m_oShop.Clear();
    FSMTest::TearDown();
  }

  testsupport::TGopherShopRecord m_oShop;

  AMiscFunctions& Misc() { return *AMiscFunctions::GetSingleton(); }

  // The native of that name called through the table with the values.
  PPropertyValue Call(const char* a_szName, std::vector<PPropertyValue> a_aArgs)
  {
    // Looking the native up by its table and function names also checks the table's entry, which a
    // direct call on the singleton would miss.
    AFunctionRef oRef;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one. After a failed lookup the call below still runs.
    EXPECT_TRUE(oRef.Find(TPString8("amiscfunctions"), TPString8(a_szName))) << a_szName;
    // The vector is this function's own copy and lives until the return, so the pointer to its
    // elements stays valid through Invoke. With no arguments the count is 0.
    PProperties::PPropertyValueArray oArgs(a_aArgs.data(), TINT32(a_aArgs.size()));
    PPropertyValue oResult;
    ATaggedObjectRef oContext;
    EXPECT_TRUE(oRef.Invoke(&oContext, &oResult, oArgs)) << a_szName;
    return oResult;
  }

  // Moves the cow along x alone, so its squared distance from the origin is simply a_fX squared.
  AUnit* SpawnAt(float a_fX)
  {
    return m_pWorld->Spawn(m_pWorld->Units().FindUnitType("cow"), TVector4(a_fX, 0.0f, 0.0f, 1.0f));
  }
};

TEST_F(AMiscFunctionsTest, TheOperationsAndTheDebugNatives)
{
  // A native added to or taken from the table changes this count, so the number has to change with
  // it.
  EXPECT_EQ(AMiscFunctions::ms_oFunctionTable.GetNumFunctions(), 32);
  struct Case
  {
    const char* m_szName;
    std::vector<PPropertyValue> m_aArgs;
    PPropertyValue m_oExpected;
  };
  // The three getrandomint rows have one possible result each. The upper bound is excluded, so 3
  // to 4 gives 3; an empty range (5, 5) or a reversed one (7, 2) gives the first argument.
  // Subtract takes a float and an integer and must give a float.
  const Case aCases[] = {
      {"not", {PPropertyValue(true)}, PPropertyValue(false)},
      {"or", {PPropertyValue(false), PPropertyValue(true)}, PPropertyValue(true)},
      {"and", {PPropertyValue(true), PPropertyValue(false)}, PPropertyValue(false)},
      {"xor", {PPropertyValue(true), PPropertyValue(true)}, PPropertyValue(false)},
      {"xor", {PPropertyValue(false), PPropertyValue(false)}, PPropertyValue(false)},
      {"xor", {PPropertyValue(true), PPropertyValue(false)}, PPropertyValue(true)},
      {"subtract", {PPropertyValue(5.0f), PPropertyValue(2)}, PPropertyValue(3.0f)},
      {"add", {PPropertyValue(1.5f), PPropertyValue(2.0f)}, PPropertyValue(3.5f)},
      {"multiply", {PPropertyValue(1.5f), PPropertyValue(4.0f)}, PPropertyValue(6.0f)},
      {"getrandomint", {PPropertyValue(3), PPropertyValue(4)}, PPropertyValue(3)},
      {"getrandomint", {PPropertyValue(5), PPropertyValue(5)}, PPropertyValue(5)},
      {"getrandomint", {PPropertyValue(7), PPropertyValue(2)}, PPropertyValue(7)},
  };
  for (const Case& rCase : aCases)
  {
    const PPropertyValue oResult = Call(rCase.m_szName, rCase.m_aArgs);
    // Checked apart from the value, so an integer 3 from subtract fails against 3.0 whatever the
    // comparison makes of mixed types.
    EXPECT_EQ(oResult.GetType(), rCase.m_oExpected.GetType()) << rCase.m_szName;
    EXPECT_TRUE(oResult == rCase.m_oExpected) << rCase.m_szName;
  }
  EXPECT_TRUE(Call("getcurabsquesttier", {}) == -1) << "no quest manager";
  // The draws are random, so the bounds are tried repeatedly: the lower one may come up, the upper
  // one may not.
  for (int i = 0; i < 50; i++)
  {
    EXPECT_EQ(Misc().GetRandomInt(3, 4), 3);
    const float fValue = Misc().GetRandom(2.0f, 3.0f);
    EXPECT_TRUE(fValue >= 2.0f && fValue < 3.0f) << fValue;
  }

  Call("debugprint", {PPropertyValue("hello")});
  // Despite its name this native raises no assert: its text goes to the log, and the assert count
  // below does not include it.
  Call("debugassertfail", {PPropertyValue("only logged")});
  EXPECT_TRUE(m_pLog->Saw("FSM: hello\n"));
  EXPECT_TRUE(m_pLog->Saw("FSM: only logged\n"));
  // A false condition reports once in a run (of the program: when this test
  // runs again, it has reported).
  static bool s_bReported = false;
  const int iReports = s_bReported ? 0 : 1;
  s_bReported = true;
  // Of these three calls the true condition reports nothing, the first false one reports, and the
  // second is swallowed, so a first run counts 1 and not 2.
  Call("debugassert", {PPropertyValue(true), PPropertyValue("fine")});
  Call("debugassert", {PPropertyValue(false), PPropertyValue("the hay is gone")});
  Call("debugassert", {PPropertyValue(false), PPropertyValue("again")});
  ASSERT_EQ(m_pAsserts->Count(), iReports);
  if (iReports > 0)
  {
    // The expression is the native's own parameter name, so the message is what tells one script's
    // failure from another's.
    EXPECT_EQ(m_pAsserts->Reports()[0].oExpression, "a_bCondition");
    EXPECT_EQ(m_pAsserts->Reports()[0].oMessage, "the hay is gone");
  }
  m_iExpectedAsserts = iReports;
  EXPECT_TRUE(Call("playerhasbought", {PPropertyValue(923)}) == false);
  m_oShop.Set(923, 1);
  EXPECT_TRUE(Call("playerhasbought", {PPropertyValue(923)}) == true);
}

TEST_F(AMiscFunctionsTest, TheBartenderAndTheWaiterPickTheirGoals)
{
  EXPECT_STREQ(Misc().GetRandomBartenderGoal().GetCString(), "bn_cows_milk");
  // A damaged record's negative number is no drink bought (the pick below
  // would look for one for ever).
  m_oShop.Set(926, -1);
  EXPECT_STREQ(Misc().GetRandomBartenderGoal().GetCString(), "bn_cows_milk");
  // Replaces the negative count. With one bought, the milk goal is no longer picked, as the 20
  // draws show.
  m_oShop.Set(926, 1);
  for (int i = 0; i < 20; i++) EXPECT_STREQ(Misc().GetRandomBartenderGoal().GetCString(), "bn_stud_molasses");

  // No booths bought and a tier below 17: never a booth.
  AQuestManager oQuests;
  std::set<std::string> aGoals;
  for (int i = 0; i < 200; i++) aGoals.insert(Misc().GetRandomWaiterGoal().GetCString());
  // Comparing whole sets fails both on a goal that should not come up and on one that never did;
  // hence the 200 draws.
  EXPECT_EQ(aGoals, (std::set<std::string>{"waiter_start", "base_table"}));
  // The far booths bought, and one extra table.
  m_oShop.Set(966, 1);
  m_oShop.Set(956, 1);
  // Without this the goals of the first round would still be in the set and would hide a base goal
  // that had stopped coming up. Seven goals are possible now, so the draws are doubled.
  aGoals.clear();
  for (int i = 0; i < 400; i++) aGoals.insert(Misc().GetRandomWaiterGoal().GetCString());
  EXPECT_EQ(aGoals, (std::set<std::string>{"waiter_start", "base_table", "table2", "booth5", "booth6", "booth7", "booth8"}));
}

TEST_F(AMiscFunctionsTest, ThePlayersDistanceIsComparedSquared)
{
  APlayerManager oPlayers;
  // The AI player is added first so that the set has an index 0 to take the unit.
  oPlayers.GetCurrentPlayerSet()->AddAIPlayer();
  oPlayers.GetCurrentPlayerSet()->FinishUpAddingAIs();
  oPlayers.GetCurrentPlayerSet()->SetPlayerUnit(m_pUnit, 0);
  AUnit* pNear = SpawnAt(9.9f);
  AUnit* pFar = SpawnAt(10.1f);
  ASSERT_TRUE(pNear && pFar);
  // The limit is a squared distance, so 100 means a radius of 10: 9.9 squared is 98.01 and inside,
  // 10.1 squared is 102.01 and outside. Passing a plain distance here would shrink the radius to
  // its root.
  EXPECT_TRUE(Misc().PlayerNearUnit(pNear, 100.0f));
  EXPECT_FALSE(Misc().PlayerNearUnit(pFar, 100.0f));
  EXPECT_FALSE(Misc().PlayerNearUnit(nullptr, 100.0f));
  // Through a script: a unit argument of another class reads as null.
  EXPECT_TRUE(Call("playernearunit", {PPropertyValue(static_cast<TObject*>(pNear)), PPropertyValue(100)}) == true);
  EXPECT_TRUE(Call("playernearunit", {PPropertyValue(static_cast<TObject*>(&oPlayers)), PPropertyValue(100)}) == false);
}

TEST_F(AMiscFunctionsTest, VoiceLinesAreNamedAfterTheUnitsType)
{
  AVoiceOverStreamer oStreamer;
  Misc().PlayRandomVO(m_pUnit, TPString8("moo"));
  EXPECT_STREQ(AVoiceOverStreamer::GetLineName(), "cow_moo");
  Misc().PlayRandomVO(nullptr, TPString8("baa"));
  // A null unit has no type to build a name from, so the request is dropped and the previous
  // line's name stays.
  EXPECT_STREQ(AVoiceOverStreamer::GetLineName(), "cow_moo");
  EXPECT_FALSE(Misc().IsVOPlaying());
}

TEST_F(AMiscFunctionsTest, TheBarnDetailIsChargedOnceUnlessBought)
{
  APlayerProfileManager oProfiles;
  AHudManager oHud;
  ASimPlayerPickUpHudElement oCounter;
  oHud.AddElement(&oCounter, false, true, true);
  APlayerSimProfile* pProfile = oProfiles.GetMainProfile();
  struct Case
  {
    int m_iPickups;
    bool m_bBought;
    int m_iAfter;
  };
  // The price is 500 and is taken only when the pickups cover it: 499 is left alone, 500 goes to 0
  // and 1200 to 700. With the detail already bought, 500 stays 500.
  for (const Case& rCase : {Case{499, false, 499}, Case{500, true, 500}, Case{500, false, 0}, Case{1200, false, 700}})
  {
    // Written in both cases, since the record carries over from one row to the next.
    m_oShop.Set(923, rCase.m_bBought ? 1 : 0);
    pProfile->SetPickups(rCase.m_iPickups, TFALSE, TFALSE);
    Misc().DeinitBarnDetailQuest();
    EXPECT_EQ(pProfile->GetPickups(), rCase.m_iAfter) << rCase.m_iPickups << " " << rCase.m_bBought;
    // Holds for the rows that were not charged as well.
    EXPECT_TRUE(oCounter.IsFollowing());
  }
  // The counter is a local and is destroyed before the HUD manager, so it is taken off while both
  // still exist.
  oCounter.RemoveFromHud();
}

TEST_F(AMiscFunctionsTest, TheChampionChartSetsAndRestoresTheHud)
{
  AHudManager oHud;
  AHighScoreManager oScores;
  AMenuNavHudElement oPrompts;
  AGameStateController* pStates = new AGameStateController;
  pStates->Create();
  pStates->PushState(new AGameState);
  // A recognisable value, to show below that hiding the chart brings back the state's own flags
  // and not a default.
  pStates->GetCurrentState()->GetHUDParams().SetFlags(5);

  // Without the prompts' element the chart shows all the same.
  Misc().ShowChampionChart();
  EXPECT_TRUE(oScores.GetChart().IsVisible());
  EXPECT_EQ(pStates->GetCurrentState()->GetHUDParams().GetFlags(), AMiscFunctions::CHAMPION_CHART_HUD_MASK);
  // Showing the chart overwrites the current state's flags, so the old ones are kept aside for
  // HideChampionChart to put back.
  EXPECT_EQ(AMiscFunctions::GetSavedHUDParams().GetFlags(), 5u);
  Misc().HideChampionChart();
  EXPECT_FALSE(oScores.GetChart().IsVisible());
  EXPECT_EQ(pStates->GetCurrentState()->GetHUDParams().GetFlags(), 5u);

  oHud.AddElement(&oPrompts, false, true, true);
  Misc().ShowChampionChart();
  // The chart swaps prompts: 0 goes and 2 comes while it is up, and hiding it reverses both.
  EXPECT_FALSE(oPrompts.GetPrompt(0).IsVisible());
  EXPECT_TRUE(oPrompts.GetPrompt(2).IsVisible()) << "the chart's own prompt";
  Misc().HideChampionChart();
  EXPECT_TRUE(oPrompts.GetPrompt(0).IsVisible());
  EXPECT_FALSE(oPrompts.GetPrompt(2).IsVisible());
  oPrompts.RemoveFromHud();

  // The message boxes: the game's, and the one other states show. Without
  // the GUI's data their lookups report the missing sections and fonts.
  testsupport::TAssertCounter oMissingGUIData;
  Misc().GameMessage(1, 2);
  AGUI2MessageBoxState* pBox = static_cast<AGUI2MessageBoxState*>(pStates->GetCurrentState());
  // Must pass before the pointer is used as a message box; the cast above checks nothing by
  // itself.
  ASSERT_TRUE(pBox->IsA(&TGetClass(AGUI2MessageBoxState)));
  EXPECT_EQ(pBox->GetNumButtons(), 1);
  EXPECT_FALSE(pBox->HasBlackout());
  EXPECT_EQ(pBox->GetMarginX(), 64.0f);
  AMiscFunctions::ShowMessageBox(1, 2);
  // The second box becomes the current state in place of the first, so the pointer has to be
  // fetched again.
  pBox = static_cast<AGUI2MessageBoxState*>(pStates->GetCurrentState());
  ASSERT_TRUE(pBox->IsA(&TGetClass(AGUI2MessageBoxState)));
  EXPECT_TRUE(pBox->HasBlackout());
  EXPECT_EQ(pBox->GetWidth(), 500.0f);
  EXPECT_EQ(pBox->GetHeight(), 400.0f);
  // The states still on the stack go first, while the controller is alive, and the controller
  // itself is deleted last.
  pStates->ResetStack();
  pStates->OnDestroy();
  delete pStates;
  // Two kinds of report are accepted, the second by its beginning (rfind at position 0 is a prefix
  // test). Another expression fails the test and is printed.
  for (const testsupport::TAssertCounter::Report& rReport : oMissingGUIData.Reports())
    EXPECT_TRUE(rReport.oExpression == "g_defblock && g_sections" || rReport.oExpression.rfind("TDebug_IsValidAddress(", 0) == 0)
        << rReport.oExpression;
}

}  // namespace miscfunctionstest
