// Debug keys and key bindings: presses and releases across frames, names,
// bindings that fire once per press of their combination, removal, the
// table's limit.
#include <map>
#include <string>
#include <vector>

#include "PDebugTestSupport.h"
#include "Plugins/PDebug/PDebugBindings.h"
#include "Plugins/PDebug/PDebugKeys.h"

using namespace Vorlen;
using pdebugtest::ExecutorTest;

namespace {

// Binds command lines to keys through the bind.* commands, plays key states frame by frame and
// checks which bound commands ran and what was logged. The fixture registers a "fire" command
// whose handler counts each run in a shared map under its first argument, so the binding "fire f1"
// shows up as the entry f1. A simulated frame sets the keys, updates the bindings and then rolls
// the key states over, in that order. The map and the key and binding tables start afresh for each
// test.
std::map<std::string, int> s_oFired;

TBOOL Fire(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  // The subscript creates a missing entry with 0 first. A command that never ran therefore has no
  // entry, and comparing the whole map also shows that nothing else fired.
  s_oFired[a_ppArgv[1]]++;
  return TTRUE;
}

TINT32 Key(const char* a_szName)
{
  TINT32 iIndex = -1;
  // A failed lookup marks the test as failed but does not stop it; the caller then goes on with
  // -1.
  EXPECT_TRUE(PDebugKeys_FindByName(&iIndex, a_szName)) << a_szName;
  return iIndex;
}

class PDebugBindingsTest : public ExecutorTest
{
protected:
  void SetUp() override
  {
    ExecutorTest::SetUp();
    PDebugKeys_Reset();
    PDebugBindings_Initialise();
    s_oFired.clear();
    ASSERT_TRUE(crCFunc_Create(&m_oFire, "fire", "", nullptr, Fire, 1, 0));
    // Cleared last, so messages logged during set-up cannot come before those a test reads.
    m_oLog.Clear();
  }
  void TearDown() override
  {
    PDebugBindings_Shutdown();
    ExecutorTest::TearDown();
  }

  // One frame as the game runs it: the keys held, the bindings, the roll-over.
  void Frame(std::initializer_list<const char*> a_oHeld)
  {
    // Releasing every key first makes the list the complete state of the frame: a key left out
    // counts as let go, and an empty list is a frame with nothing held.
    for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) PDebugKeys_SetDown(i, TFALSE);
    for (const char* szKey : a_oHeld) PDebugKeys_SetDown(Key(szKey), TTRUE);
    PDebugBindings_Update();
    PDebugKeys_EndFrame();
  }

  crCFunc m_oFire = {};
};

TEST_F(PDebugBindingsTest, KeysArePressedAndReleasedInOneFrame)
{
  const TINT32 iKey = Key("Space");
  std::vector<std::string> aSeen;
  for (bool bDown : {true, true, true, false, false})
  {
    PDebugKeys_SetDown(iKey, bDown);
    // The flags are read between setting the key and the roll-over, while the frame's change still
    // shows. The first held frame gives "p-d", later ones "--d", the first one up "-r-" and the
    // next "---".
    aSeen.push_back(std::string(PDebugKeys_WasPressed(iKey) ? "p" : "-") + (PDebugKeys_WasReleased(iKey) ? "r" : "-") +
                    (PDebugKeys_IsDown(iKey) ? "d" : "-"));
    PDebugKeys_EndFrame();
  }
  EXPECT_EQ(aSeen, (std::vector<std::string>{"p-d", "--d", "--d", "-r-", "---"}));

  for (const char* szName : {"numpad5", "NUMPAD5", "Numpad5"}) EXPECT_EQ(Key(szName), 56);
  TINT32 iIndex = -1;
  // An unknown name must leave the caller's index as it was, hence the check for -1.
  EXPECT_FALSE(PDebugKeys_FindByName(&iIndex, "Num5"));
  EXPECT_EQ(iIndex, -1);
  EXPECT_STREQ(PDebugKeys_GetName(110), "RightBrace");
  EXPECT_EQ(PDebugKeys_GetDoodad(Key("F12")), 0x20059);
  EXPECT_EQ(PDebugKeys_GetName(111), nullptr);
}

TEST_F(PDebugBindingsTest, BindingsFireOnceWhenTheirCombinationBecomesHeld)
{
  // Home F1 and F1 Home count as two bindings, so both are accepted. The line "nosuch 1" is
  // accepted too: the command's name is not checked when it is bound.
  for (const char* szLine : {"bind.add \"fire f1\" F1", "bind.add \"fire shift\" f1 LeftShift", "bind.add \"fire home\" Home F1",
                             "bind.add \"fire f1home\" F1 Home", "bind.add \"nosuch 1\" F2"})
    ASSERT_TRUE(crExecutor_ExecuteLine(szLine)) << szLine;
  EXPECT_EQ(Take()[0], "Command 'fire f1' was bound successfully.\n");

  Frame({"LeftShift"});
  // F1 completes two bindings at once. The one on F1 alone fires although LeftShift is also held.
  Frame({"LeftShift", "F1"});
  EXPECT_EQ(s_oFired, (std::map<std::string, int>{{"f1", 1}, {"shift", 1}}));
  // Holding on adds no runs, and neither does letting go of LeftShift, because F1 stays down
  // throughout.
  for (int i = 0; i < 5; i++) Frame({"LeftShift", "F1"});
  Frame({"F1"});
  EXPECT_EQ(s_oFired, (std::map<std::string, int>{{"f1", 1}, {"shift", 1}}));
  // Released and pressed anew; the order of the keys going down does not matter.
  Frame({});
  Frame({"F1", "Home"});
  EXPECT_EQ(s_oFired, (std::map<std::string, int>{{"f1", 2}, {"shift", 1}, {"home", 1}, {"f1home", 1}}));
  // A bound line that fails does so silently.
  Frame({"F2"});
  EXPECT_TRUE(Take(TUtil::LogType_Warning).empty());
}

TEST_F(PDebugBindingsTest, AddRemoveAndListReportTheirResults)
{
  struct Case
  {
    std::string oLine;
    bool bResult;
    std::vector<std::string> aLogged;
  };
  const std::string oLong(128, 'x');
  // The cases run in order on one table, so later ones depend on the bindings a, b and c. A
  // command can log a refusal and still return true, as for a combination already in use; a call
  // with no keys, with five keys or with a line of 128 characters returns false and logs nothing.
  const std::vector<Case> aCases = {
    {"bind.add \"fire a\" F1", true, {"Command 'fire a' was bound successfully.\n"}},
    {"bind.add \"fire b\" Home F1", true, {"Command 'fire b' was bound successfully.\n"}},
    {"bind.add \"fire c\" F1 Home", true, {"Command 'fire c' was bound successfully.\n"}},
    {"bind.add \"fire d\" f1", true, {"Failed to bind command 'fire d': the same key combination is already used.\n"}},
    {"bind.add \"fire e\" F1 Num5", true, {"Failed to bind command 'fire e': unknown key name 'Num5'.\n"}},
    {"bind.add \"fire f\"", false, {}},
    {"bind.add \"fire g\" A B C D E", false, {}},
    {"bind.add " + oLong + " G", false, {}},
    {"bind.remove Home", true, {"Failed to unbind command: no existing command is bound to specified keys.\n"}},
    {"bind.remove Num5", true, {}},
    {"bind.remove", false, {}},
    {"bind.list", true, {"Current command bindings (3)\n", "  'fire a' F1\n", "  'fire b' Home F1\n", "  'fire c' F1 Home\n"}},
    // The middle binding goes: the last takes its place.
    {"bind.remove Home F1", true, {"Command 'fire b' was unbound successfully.\n"}},
    {"bind.list", true, {"Current command bindings (2)\n", "  'fire a' F1\n", "  'fire c' F1 Home\n"}},
  };
  for (const Case& rCase : aCases)
  {
    bool bResult = false;
    EXPECT_EQ(Run(rCase.oLine, &bResult), rCase.aLogged) << rCase.oLine;
    EXPECT_EQ(bResult, rCase.bResult) << rCase.oLine;
  }
}

TEST_F(PDebugBindingsTest, TheTableHoldsTwoHundredAndFiftySixBindings)
{
  std::vector<std::string> aNames;
  for (TINT32 i = 0; i < PDEBUGKEYS_NUM_KEYS; i++) aNames.push_back(PDebugKeys_GetName(i));
  int iAdded = 0;
  // Taking b above a gives each pair of keys once, so no add is refused as a duplicate. The count
  // rises with the inner step, and both loops stop at 256.
  for (size_t a = 0; a < aNames.size() && iAdded < 256; a++)
    for (size_t b = a + 1; b < aNames.size() && iAdded < 256; b++, iAdded++)
      ASSERT_TRUE(crExecutor_ExecuteLine(("bind.add \"fire x\" " + aNames[a] + " " + aNames[b]).c_str()));
  EXPECT_EQ(PDebugBindings_GetCount(), 256);
  // Starts as true so that the false below must come from the call. Space alone matches none of
  // the two-key bindings, so the refusal is due to the full table.
  bool bResult = true;
  EXPECT_TRUE(Run("bind.add \"fire x\" Space", &bResult).empty());
  EXPECT_FALSE(bResult);
  EXPECT_EQ(PDebugBindings_GetCount(), 256);
}

}  // namespace
