// The debug menu: its default rows and header, adding and removing rows,
// the "*" form, navigation with the debug keys, variables swept and typed,
// labels and command lines, and the debug.menu.* commands.
#include <cstring>
#include <vector>

#include "PDebugToolsTestSupport.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;
using pdebugtest::DebugToolsTest;

namespace {

// Works the debug menu through simulated keys, its functions and the debug.menu.* commands, then
// checks the tree of rows, the selection, the variables and the recorded drawing. Label callbacks
// append to a shared list and a test command raises a shared counter; the fixture resets both
// before each test. Rows are found again by paths such as "./debug/a", and the open position is
// read as a depth plus a selected row for each level. Tests that use keys show the menu first.
std::vector<std::pair<int, int>> s_aMenuLabelCalls;
int s_iMenuCommandRuns = 0;

void MenuLabelCallback(TINT32 a_iId, TINT32 a_iValue) { s_aMenuLabelCalls.push_back({a_iId, a_iValue}); }

TBOOL MenuCountCommand(TINT32, char**, crCFunc*)
{
  s_iMenuCommandRuns++;
  return TTRUE;
}

class PDebugMenuTest : public DebugToolsTest
{
protected:
  void SetUp() override
  {
    DebugToolsTest::SetUp();
    s_aMenuLabelCalls.clear();
    s_iMenuCommandRuns = 0;
    m_pMenu = PDebugMenu_Get();
  }
  void TearDown() override
  {
    // All slots are destroyed, including those a test never created, which are still zero-filled.
    // This comes before the base class takes its own set-up down.
    for (crCFunc& rFunc : m_aFuncs) crCFunc_Destroy(&rFunc);
    for (crCVar& rVar : m_aVars) crCVar_Destroy(&rVar);
    DebugToolsTest::TearDown();
  }
  std::string Path()
  {
    char acPath[256];
    m_pMenu->GetPathText(acPath, sizeof(acPath));
    return acPath;
  }
  std::string ChildName(const char* a_szPath, int a_iIndex)
  {
    PDebugNode* pNode = m_pMenu->FindNode(a_szPath, nullptr);
    // A missing path, a row that is no submenu and an index without a child all give "(none)", so
    // a wrong tree fails a comparison instead of crashing the test. The cast below is valid only
    // after the IsMenu check.
    if (!pNode || !pNode->IsMenu()) return "(none)";
    PDebugNode* pChild = static_cast<PDebugMenuNode*>(pNode)->GetChild(a_iIndex);
    return pChild ? pChild->GetName() : "(none)";
  }
  void Show()
  {
    Tap("Home");
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(PDebugMenu_IsVisible());
  }

  PDebugMenu* m_pMenu = nullptr;
  crCFunc m_aFuncs[3] = {};
  crCVar m_aVars[4] = {};
};

TEST_F(PDebugMenuTest, FreshMenuShowsItsDefaultsAndHeader)
{
  EXPECT_FALSE(PDebugMenu_IsVisible());
  EXPECT_EQ(Render(), "") << "hidden";
  Show();
  const std::string oText = Render();
  EXPECT_NE(oText.find("Prime Debug Menu"), std::string::npos) << oText;
  EXPECT_NE(oText.find("./[ 2] debug"), std::string::npos) << oText;
  EXPECT_EQ(Path(), "./");
  // Six of the seven rectangles belong to the panel and header, so the rows start at index 6. The
  // colour checks below rely on this.
  EXPECT_EQ(m_oRenderer.m_aRects.size(), 5u + 2u) << "panel, header and one row";
  Tap("Return");
  EXPECT_EQ(Path(), "./debug/");
  const std::string oInside = Render();
  EXPECT_NE(oInside.find("./debug/text_size 1.000000"), std::string::npos) << oInside;
  EXPECT_NE(oInside.find("transparency"), std::string::npos) << oInside;
  // The selected row is light, the other has the menu's transparency.
  EXPECT_EQ(m_oRenderer.m_aRects[6].colour, 0xFFF5F5F5u);
  // The top byte is the alpha: 0xB2 is 178 of 255, about 0.7.
  EXPECT_EQ(m_oRenderer.m_aRects[7].colour, 0xB2808080u);
  Tap("Home");
  EXPECT_FALSE(PDebugMenu_IsVisible());
  // Once disabled, the menu refuses to be shown and reports false.
  PDebugMenu_SetEnabled(false);
  EXPECT_FALSE(PDebugMenu_SetVisible(true));
}

TEST_F(PDebugMenuTest, AddingRefusesDuplicatesAndBadParents)
{
  EXPECT_GT(PDebugMenu_AddSubmenu(".", "a"), 0);
  // A name must be unique only within its parent: a second "a" at the top is refused, but one
  // below ./debug is accepted.
  EXPECT_EQ(PDebugMenu_AddSubmenu(".", "a"), -1);
  EXPECT_GT(PDebugMenu_AddSubmenu("./debug", "a"), 0);
  EXPECT_EQ(PDebugMenu_AddLabel("./nosuch", "x", nullptr, 0), -1);
  EXPECT_EQ(PDebugMenu_AddLabel("./debug/debug.text_size", "x", nullptr, 0), -1) << "a variable row is no parent";
  EXPECT_EQ(PDebugMenu_AddVar("./a", "no.such.variable"), -1);
  EXPECT_EQ(PDebugMenu_AddVar("./a", ""), -1);
  const TINT32 iId = PDebugMenu_AddCommandLine("./a", "run", "debug.stats");
  PDebugNode* pParent = nullptr;
  PDebugNode* pNode = m_pMenu->FindNode("./a/run", &pParent);
  ASSERT_TRUE(pNode);
  EXPECT_EQ(pNode->GetId(), iId);
  EXPECT_EQ(pParent, m_pMenu->FindNode("./a", nullptr));
  // A trailing slash keeps the path from matching, even though ./a exists.
  EXPECT_EQ(m_pMenu->FindNode("./a/", nullptr), nullptr);
  // Names are cut to 95 characters.
  const std::string oLong(120, 'n');
  EXPECT_GT(PDebugMenu_AddLabel(".", oLong.c_str(), nullptr, 0), 0);
  EXPECT_NE(m_pMenu->FindNode(("./" + oLong.substr(0, 95)).c_str(), nullptr), nullptr);
}

TEST_F(PDebugMenuTest, RemovingMovesTheLastRowAndReturnsToTheTop)
{
  PDebugMenu_AddLabel("./debug", "x", nullptr, 0);
  PDebugMenu_AddLabel("./debug", "y", nullptr, 0);
  Show();
  Tap("Return");
  EXPECT_EQ(m_pMenu->GetDepth(), 2);
  // ./debug holds text_size, transparency, x, y: remove the second.
  EXPECT_TRUE(PDebugMenu_Remove("./debug/debug.transparency"));
  EXPECT_EQ(ChildName("./debug", 1), "y");
  EXPECT_EQ(ChildName("./debug", 2), "x");
  // The removal also closes the open submenu and selects the first row at the top, although
  // ./debug itself still exists.
  EXPECT_EQ(m_pMenu->GetDepth(), 1);
  EXPECT_EQ(m_pMenu->GetSelection(0), 0);
  // The root cannot be removed. Removing the only row at the top later leaves the selection at -1,
  // meaning none.
  EXPECT_FALSE(PDebugMenu_Remove("."));
  EXPECT_FALSE(PDebugMenu_Remove("./debug/nosuch"));
  EXPECT_TRUE(PDebugMenu_Remove("./debug"));
  EXPECT_EQ(m_pMenu->GetSelection(0), -1);
}

TEST_F(PDebugMenuTest, UpAndDownWrapAndEscapeLeaves)
{
  PDebugMenu_AddSubmenu(".", "b");
  PDebugMenu_AddLabel(".", "c", nullptr, 0);
  Show();
  // Escape at the top level changes nothing: the depth stays 1.
  Tap("Escape");
  EXPECT_EQ(m_pMenu->GetDepth(), 1);
  // The rows are debug, b and c, so Up from row 0 wraps to row 2 and Down wraps back to 0.
  Tap("Up");
  EXPECT_EQ(m_pMenu->GetSelection(0), 2);
  Tap("Down");
  EXPECT_EQ(m_pMenu->GetSelection(0), 0);
  Tap("Down");
  Tap("Return");
  EXPECT_EQ(m_pMenu->GetDepth(), 1) << "an empty submenu is not entered";
  Tap("Up");
  Tap("Return");
  EXPECT_EQ(m_pMenu->GetDepth(), 2);
  Tap("Escape");
  EXPECT_EQ(m_pMenu->GetDepth(), 1);
  EXPECT_EQ(m_pMenu->GetSelection(0), 0);
}

TEST_F(PDebugMenuTest, HoldingRightSweepsAFloatAtMostAStepAFrame)
{
  crCVar* pVar = crExecutor_FindVariable("debug.transparency");
  Show();
  Tap("Return");
  Tap("Down");
  ASSERT_EQ(m_pMenu->GetSelectedNode()->GetName(), std::string("debug.transparency"));
  // Right runs first and carries the value to its upper end of 1.0, so Left then starts from there
  // and sweeps down to 0.3.
  for (const char* szKey : {"Right", "Left"})
  {
    const bool bUp = strcmp(szKey, "Right") == 0;
    const float fStart = pVar->GetFloat();
    Frame({szKey});
    EXPECT_NEAR(pVar->GetFloat(), fStart + (bUp ? 0.1f : -0.1f), 1e-5f) << szKey;
    float fLast = pVar->GetFloat();
    float fReached = -1.0f;
    // Together with the press above, the key is held for 180 frames, which is 3 seconds at 60
    // frames a second. No frame may move the value by more than 0.1, however long the hold lasts.
    for (int i = 1; i < 180; i++)
    {
      Frame({szKey});
      EXPECT_LE(std::fabs(pVar->GetFloat() - fLast), 0.1f + 1e-5f) << szKey << " frame " << i;
      fLast = pVar->GetFloat();
      // Keeps only the first arrival, -1 meaning not yet. Step i is held frame i + 1, so i = 59
      // would give 1 second. The exact comparison needs the value to stop precisely at its end.
      if (fReached < 0 && fLast == (bUp ? 1.0f : 0.3f)) fReached = float(i + 1) / 60.0f;
    }
    EXPECT_GT(fReached, 0.0f) << szKey;
    EXPECT_LE(fReached, 3.0f) << szKey;
    // An idle frame ends the hold, so the other direction begins as a new press.
    Frame({});
  }
  // The menu's own value follows the variable.
  crCVar_SetFloat(pVar, 0.5f);
  Render();
  // 0.5 * 255 is 127.5, cut to 127 or 0x7F. Row 6 is text_size here, since transparency is still
  // selected.
  EXPECT_EQ(m_oRenderer.m_aRects[6].colour, 0x7F808080u) << "the unselected row";
}

TEST_F(PDebugMenuTest, TypedTextSetsTheVariableOnReturn)
{
  crCVar* pVar = crExecutor_FindVariable("debug.transparency");
  Show();
  Tap("Return");
  Tap("Down");
  Tap("0");
  Tap("Period");
  Tap("Numpad5");
  EXPECT_STREQ(PDebugMenu_GetTypedText(), "0.5");
  EXPECT_NE(Render().find("0.5"), std::string::npos);
  // Only the press is played here, which shows that the text is applied when Return goes down; the
  // release follows in its own frame.
  Frame({"Return"});
  EXPECT_FLOAT_EQ(pVar->GetFloat(), 0.5f);
  EXPECT_STREQ(PDebugMenu_GetTypedText(), "");
  Frame({});
  EXPECT_EQ(m_pMenu->GetDepth(), 2) << "releasing Return on a variable enters nothing";

  Tap("9");
  // Moving to another row throws the typed 9 away without applying it.
  Tap("Up");
  EXPECT_STREQ(PDebugMenu_GetTypedText(), "");
  EXPECT_FLOAT_EQ(pVar->GetFloat(), 0.5f);
  EXPECT_EQ(m_pMenu->GetSelection(1), 0);
  // At most 16 characters.
  for (int i = 0; i < 20; i++) Tap("7");
  EXPECT_EQ(strlen(PDebugMenu_GetTypedText()), 16u);
}

TEST_F(PDebugMenuTest, LabelsAndCommandLinesFireOncePerPress)
{
  crCFunc_Create(&m_aFuncs[0], "menutest.count", "", "", &MenuCountCommand, 0, 0);
  // The argument false leaves the menu without its default rows, so the label added next is row 0
  // and selected once the menu is shown.
  PDebugMenu_Reset(false);
  const TINT32 iLabel = PDebugMenu_AddLabel(".", "label", &MenuLabelCallback, 7);
  PDebugMenu_AddLabel(".", "quiet", nullptr, 0);
  PDebugMenu_AddCommandLine(".", "count", "menutest.count");
  Show();
  TINT32 iValue = 0;
  EXPECT_TRUE(PDebugMenu_GetSelectedLabelValue(&iValue));
  EXPECT_EQ(iValue, 7);
  // Five held frames call the label once. The press of Right further down makes the second call,
  // with the same id and value.
  for (int i = 0; i < 5; i++) Frame({"Return"});
  // Releasing Return keeps the hold time; the idle frame after it ends it.
  Frame({});
  Frame({});
  Frame({"Right"});
  EXPECT_EQ(s_aMenuLabelCalls, (std::vector<std::pair<int, int>>{{iLabel, 7}, {iLabel, 7}}));
  Frame({});
  Tap("Down");
  // This row has no callback; Return on it must do nothing, and the final count of label calls is
  // still 2.
  Tap("Return");
  Tap("Down");
  // Return held for four frames and the Right and Left presses after it add up to just two runs.
  for (int i = 0; i < 4; i++) Frame({"Return"});
  Frame({});
  Frame({});
  Tap("Right");
  Tap("Left");
  Frame({"Left"});
  Frame({"Left"});
  EXPECT_EQ(s_iMenuCommandRuns, 2);
  EXPECT_EQ(s_aMenuLabelCalls.size(), 2u);
}

TEST_F(PDebugMenuTest, StarNamesAddMatchingVariablesAndCommands)
{
  crCVar_CreateInt(&m_aVars[0], "menutest.alpha", "", CR_CVAR_VALIDATE_RANGE, 3, nullptr, 0, 0, 10, 1);
  crCVar_CreateInt(&m_aVars[1], "menutest.group.beta", "", 0, 4, nullptr, 0, 0, 10, 1);
  crCVar_CreateInt(&m_aVars[2], "menutest.plain.gamma", "", 0, 5, nullptr, 0, 0, 10, 1);
  crCFunc_Create(&m_aFuncs[1], "menutest.group.run", "", "", &MenuCountCommand, 0, 0);
  PDebugMenu_AddSubmenu(".", "m");
  // A row "plain" that is no submenu: names below it are skipped.
  PDebugMenu_AddLabel("./m", "plain", nullptr, 0);
  // The "*" form returns -1 even though it adds rows, so the result does not tell whether anything
  // matched. The middle part of a name becomes a submenu: menutest.group.beta goes to ./m/group
  // under its full name, while menutest.alpha has no middle part and lands directly in ./m.
  EXPECT_EQ(PDebugMenu_AddVar("./m", "menutest.*"), -1);
  EXPECT_NE(m_pMenu->FindNode("./m/menutest.alpha", nullptr), nullptr);
  EXPECT_NE(m_pMenu->FindNode("./m/group/menutest.group.beta", nullptr), nullptr);
  PDebugNode* pRun = m_pMenu->FindNode("./m/group/menutest.group.run", nullptr);
  ASSERT_NE(pRun, nullptr);
  EXPECT_EQ(pRun->GetType(), PDEBUGNODE_COMMANDLINE);
  EXPECT_EQ(m_pMenu->FindNode("./m/plain/menutest.plain.gamma", nullptr), nullptr);
  // Rows of one submenu come out in the reverse of the listing's order.
  EXPECT_EQ(ChildName("./m/group", 0), "menutest.group.beta");
  EXPECT_EQ(ChildName("./m/group", 1), "menutest.group.run");

  // Integer rows step once per press.
  PDebugMenu_Reset(false);
  PDebugMenu_AddVar(".", "menutest.alpha");
  Show();
  // Three held frames move the integer by one step only, from 3 to 4.
  for (int i = 0; i < 3; i++) Frame({"Right"});
  Frame({});
  EXPECT_EQ(m_aVars[0].GetInt(), 4);
  Tap("Left");
  EXPECT_EQ(m_aVars[0].GetInt(), 3);
  Tap("1");
  Tap("2");
  Frame({"Return"});
  EXPECT_EQ(m_aVars[0].GetInt(), 3) << "the variable's range check refuses 12";
  Frame({});
  // The refused 12 must be gone from the typed text by now, or this entry would read 128 and be
  // refused as well.
  Tap("8");
  Frame({"Return"});
  EXPECT_EQ(m_aVars[0].GetInt(), 8);
}

TEST_F(PDebugMenuTest, MenuCommandsBuildTheMenu)
{
  const struct
  {
    const char* line;
    bool result;
  } aLines[] = {
      {"debug.menu.add_submenu . tools", true},   {"debug.menu.add_submenu . tools", true},
      {"debug.menu.add_label ./tools hello", true}, {"debug.menu.add_var ./tools debug.stats", true},
      {"debug.menu.add_command_line ./tools stats \"set debug.stats 1\"", true},
      {"debug.menu.remove ./tools/hello", true},  {"debug.menu.remove ./tools/hello", false},
  };
  for (const auto& rLine : aLines) EXPECT_EQ(crExecutor_ExecuteLine(rLine.line), rLine.result) << rLine.line;
  PDebugMenuNode* pTools = static_cast<PDebugMenuNode*>(m_pMenu->FindNode("./tools", nullptr));
  ASSERT_NE(pTools, nullptr);
  // Three rows were added below tools and hello was removed again, which leaves two.
  EXPECT_EQ(pTools->GetChildCount(), 2);
  // Unlike the reset with false used above, this command brings the default rows back.
  EXPECT_TRUE(crExecutor_ExecuteLine("debug.menu.reset"));
  EXPECT_EQ(m_pMenu->FindNode("./tools", nullptr), nullptr);
  EXPECT_NE(m_pMenu->FindNode("./debug/debug.text_size", nullptr), nullptr);
}

}  // namespace
