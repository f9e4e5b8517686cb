// Console lines and batch files: splitting into tokens, dispatch to
// commands and variables, files with comments and mixed line ends, save and
// load, names by prefix and completion, the listings.
#include <algorithm>
#include <string>
#include <vector>

#include "PDebugTestSupport.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using pdebugtest::ExecutorTest;
using testsupport::TTempFolder;

namespace {

// Checks the path of a console line from text to effect: splitting into tokens, dispatch to a
// command or variable, batch files, saving and loading, and finally the lookup and listing of
// names. The commands registered here share one handler, Echo, which leaves its arguments and a
// call count in the two variables below. Those outlive a single test, so SetUp resets them, and
// tests that count calls in several steps reset the count between them.
std::vector<std::string> s_aEchoed;
int s_iEchoCalls = 0;

// Keeps its arguments.
TBOOL Echo(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  s_iEchoCalls++;
  // The first argument is the command's own name and is left out.
  s_aEchoed.assign(a_ppArgv + 1, a_ppArgv + a_iArgc);
  return TTRUE;
}

// Splits a writable, terminated copy of the line and copies the tokens into strings before that
// buffer goes away. A failed split gives an empty list, as an empty line does, so only a_pResult
// tells the two apart.
std::vector<std::string> Tokens(const std::string& a_rLine, bool* a_pResult = nullptr)
{
  std::vector<char> aLine(a_rLine.begin(), a_rLine.end());
  aLine.push_back('\0');
  char* apTokens[CR_MAX_TOKENS];
  TINT32 iCount = -1;
  const bool bResult = crExecutor_Tokenize(aLine.data(), apTokens, CR_MAX_TOKENS, &iCount);
  if (a_pResult) *a_pResult = bResult;
  return bResult ? std::vector<std::string>(apTokens, apTokens + iCount) : std::vector<std::string>();
}

// The blank after the last word adds no token, so Words(50) is exactly 50 tokens.
std::string Words(int a_iCount)
{
  std::string oLine;
  for (int i = 0; i < a_iCount; i++) oLine += "w ";
  return oLine;
}

class crLineTest : public ExecutorTest
{
protected:
  void SetUp() override
  {
    // The base starts the executor with which the records below are registered, so it comes first.
    ExecutorTest::SetUp();
    s_aEchoed.clear();
    s_iEchoCalls = 0;
    // -1 lets echo take any number of arguments, while "one" accepts exactly one.
    ASSERT_TRUE(crCFunc_Create(&m_oEcho, "echo", "Keeps its arguments", nullptr, Echo, -1, 0));
    ASSERT_TRUE(crCFunc_Create(&m_oOne, "one", "Takes one", nullptr, Echo, 1, 0));
    // This variable keeps its value in m_iValue, so a test can check the effect of a console line
    // on the member itself.
    ASSERT_TRUE(crCVar_CreateIntPtr(&m_oInt, "test.int", "", 0, &m_iValue, nullptr, 0));
    ASSERT_TRUE(crCVar_CreateFloat(&m_oFloat, "test.float", "", CR_CVAR_VALIDATE_RANGE, 0.5f, nullptr, 0, -10.0f, 10.0f, 1.0f));
    ASSERT_TRUE(crCVar_Create(&m_oVector, "test.vector", "", 0, CR_CVAR_VECTOR4, nullptr, nullptr, nullptr, 0));
    ASSERT_TRUE(crCVar_Create(&m_oMatrix, "test.matrix", "", 0, CR_CVAR_MATRIX44, nullptr, m_afMatrix, nullptr, 0));
    ASSERT_TRUE(crCVar_Create(&m_oText, "test.text", "", 0, CR_CVAR_STRING, nullptr, nullptr, nullptr, 0));
    ASSERT_TRUE(crCVar_CreateInt(&m_oReadOnly, "test.fixed", "", CR_CVAR_READ_ONLY, 4, nullptr, 0));
    ASSERT_TRUE(crCVar_CreateInt(&m_oHash, "test.hash", "", CR_CVAR_HASH, 0, nullptr, 0));
    m_oLog.Clear();
  }

  crCFunc m_oEcho = {};
  crCFunc m_oOne = {};
  crCVar m_oInt = {};
  crCVar m_oFloat = {};
  crCVar m_oVector = {};
  crCVar m_oMatrix = {};
  crCVar m_oText = {};
  crCVar m_oReadOnly = {};
  crCVar m_oHash = {};
  TINT32 m_iValue = 0;
  TFLOAT m_afMatrix[16] = {};
};

TEST_F(crLineTest, LinesSplitIntoTokens)
{
  struct Case
  {
    std::string oLine;
    bool bResult;
    std::vector<std::string> aTokens;
  };
  // A quote has a meaning only at the start of a token: there it runs to the closing quote, after
  // which a new token begins even without a blank, while in x"y it is an ordinary character. A
  // carriage return does not separate tokens. Fifty tokens fit; one more fails the whole line,
  // quoted or not.
  const std::vector<Case> aCases = {
    {"a \"b c\"d", true, {"a", "b c", "d"}},
    {" \tone\ntwo\r three ", true, {"one", "two\r", "three"}},
    {"x\"y z\"", true, {"x\"y", "z\""}},
    {"\"\" end", true, {"", "end"}},
    {"", true, {}},
    {"a \"open", false, {}},
    {Words(50), true, std::vector<std::string>(50, "w")},
    {Words(51), false, {}},
    {Words(50) + "\"q\"", false, {}},
  };
  for (const Case& rCase : aCases)
  {
    bool bResult = false;
    EXPECT_EQ(Tokens(rCase.oLine, &bResult), rCase.aTokens) << rCase.oLine;
    EXPECT_EQ(bResult, rCase.bResult) << rCase.oLine;
  }
}

TEST_F(crLineTest, LinesDispatchToCommandsThenVariables)
{
  struct Case
  {
    std::string oLine;
    bool bResult;
    int iEchoCalls;
  };
  // Lines with nothing to run succeed. A '#' ends the line even inside a word, so "echo a#b c"
  // passes just "a". A wrong argument count fails without calling the handler. The command's name
  // counts as a token: echo with 49 words makes 50 and runs, with 50 words it fails.
  const std::vector<Case> aCases = {
    {"", true, 0},
    {"   ", true, 0},
    {"# only a comment", true, 0},
    {"echo a#b c", true, 1},
    {"ECHO \"x y\" z", true, 1},
    {"nosuch 1", false, 0},
    {"one", false, 0},
    {"one a b", false, 0},
    {"one a", true, 1},
    {"echo " + Words(49), true, 1},
    {"echo " + Words(50), false, 0},
    {"echo \"open", false, 0},
  };
  for (const Case& rCase : aCases)
  {
    s_iEchoCalls = 0;
    bool bResult = false;
    Run(rCase.oLine, &bResult);
    EXPECT_EQ(bResult, rCase.bResult) << rCase.oLine;
    EXPECT_EQ(s_iEchoCalls, rCase.iEchoCalls) << rCase.oLine;
  }
  Run("echo a#b c");
  EXPECT_EQ(s_aEchoed, std::vector<std::string>{"a"});
  Run("ECHO \"x y\" z");
  EXPECT_EQ(s_aEchoed, (std::vector<std::string>{"x y", "z"}));

  // Lines are cut to 511 characters.
  Run("echo " + std::string(600, 'x'));
  ASSERT_EQ(s_aEchoed.size(), 1u);
  // "echo " takes 5 of the 511 characters, which leaves 506.
  EXPECT_EQ(s_aEchoed[0].size(), 506u);
  // Nothing runs before the start or after the end.
  crExecutor_Shutdown();
  EXPECT_FALSE(crExecutor_ExecuteLine("echo"));
  // Started again so that TearDown has a running executor to stop.
  crExecutor_Initialise();
}

TEST_F(crLineTest, VariablesAreReadAndSetByName)
{
  struct Case
  {
    const char* szLine;
    bool bResult;
    const char* szShown;  // the line "name" prints afterwards
  };
  const Case aCases[] = {
    {"test.int 12", true, "test.int = 12"},
    {"test.int 0x10", true, "test.int = 0"},
    {"test.int 99999999999", true, "test.int = 2147483647"},
    {"test.int 1 2", false, "test.int = 2147483647"},
    {"test.float word", true, "test.float = 0.000000"},
    {"test.float 10.5", true, "test.float = 10.000000"},
    {"test.float 12", false, "test.float = 10.000000"},
    {"test.vector 1 2 3", false, "test.vector = (0.000000,0.000000,0.000000,0.000000)"},
    {"test.vector 1 2 3 4", true, "test.vector = (1.000000,2.000000,3.000000,4.000000)"},
    {"test.text \"a b\"", true, "test.text = \"a b\""},
    {"test.fixed 5", false, "test.fixed = 4"},
    {"test.hash name", true, "test.hash = 0x3b3f69c6 (?\?\?)"},
    {"set test.int 3", true, "test.int = 3"},
    {"set test.int 4 1.5", true, "test.int = 3"},
    {"set nosuch 1", false, "test.int = 3"},
  };
  for (const Case& rCase : aCases)
  {
    bool bResult = false;
    Run(rCase.szLine, &bResult);
    EXPECT_EQ(bResult, rCase.bResult) << rCase.szLine;
    std::string oName = rCase.szShown;
    // The expected line up to its first blank is the variable's name; run alone, it prints the
    // value.
    oName = oName.substr(0, oName.find(' '));
    EXPECT_EQ(Run(oName), std::vector<std::string>{std::string(rCase.szShown) + "\n"}) << rCase.szLine;
  }
  EXPECT_EQ(m_iValue, 3);
}

TEST_F(crLineTest, BatchFilesRunTheirLines)
{
  TTempFolder oFolder;
  // Line ends may be \n, \r\n or a lone \r, and the last line needs none. Echo is called for "echo
  // first" and "once 1", the latter leaving "1" behind; the line behind // is skipped. The unknown
  // command does not stop the file or make it fail.
  TTempFolder::WriteFile("mixed.cfg",
                         "echo first\r\n\r\n  // echo skipped\n\t\tonce 1\rexitCode 1 # c\n"
                         "nosuch line\r\r\n test.text \"last line\"");
  // The record has to outlive the test body, as the executor still lists it until TearDown; a
  // local one would be gone by then.
  crCFunc& oOnce = m_aSpareFuncs[0];
  ASSERT_TRUE(crCFunc_Create(&oOnce, "once", "", nullptr, Echo, 1, 0));
  EXPECT_TRUE(crExecutor_ExecuteFile("mixed.cfg"));
  EXPECT_EQ(crExecutor_FindVariable("exitCode")->GetInt(), 1);
  EXPECT_EQ(s_iEchoCalls, 2);
  EXPECT_EQ(s_aEchoed, std::vector<std::string>{"1"});
  EXPECT_STREQ(m_oText.GetString(), "last line");

  // Through a filter; a missing file; an empty file; the "load" command.
  s_iEchoCalls = 0;
  // The filter lets through lines that begin with "ec", which is "echo first" alone; exitCode
  // differs in its second letter.
  EXPECT_TRUE(crExecutor_ExecuteFile("mixed.cfg", [](const char* a_szLine) -> TBOOL { return a_szLine[0] == 'e' && a_szLine[1] == 'c'; }));
  EXPECT_EQ(s_iEchoCalls, 1);
  EXPECT_FALSE(crExecutor_ExecuteFile("missing.cfg"));
  TTempFolder::WriteFile("empty.cfg", "");
  EXPECT_TRUE(crExecutor_ExecuteFile("empty.cfg"));
  bool bResult = false;
  Run("load missing.cfg", &bResult);
  EXPECT_FALSE(bResult);
  // The file is found although the case of its name differs.
  Run("load MIXED.CFG", &bResult);
  EXPECT_TRUE(bResult);

  // A file that loads itself stops at the depth limit.
  TTempFolder::WriteFile("self.cfg", "echo again\nload self.cfg\n");
  s_iEchoCalls = 0;
  EXPECT_TRUE(crExecutor_ExecuteFile("self.cfg"));
  // Each level echoes once before it loads the next, so the count equals the depth limit. The load
  // refused at the innermost level is just a failed line and leaves the outer files successful.
  EXPECT_EQ(s_iEchoCalls, CR_MAX_FILE_DEPTH);
}

TEST_F(crLineTest, SaveThenLoadRestoresEveryWritableVariable)
{
  TTempFolder oFolder;
  const std::vector<std::string> aSet = {"test.int -7", "test.float 2.5", "test.vector 1 2 3 4.5", "test.text \"two words and more\"",
                                         "test.matrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"};
  for (const std::string& rLine : aSet) ASSERT_TRUE(crExecutor_ExecuteLine(rLine.c_str())) << rLine;
  bool bResult = false;
  Run("save saved.cfg", &bResult);
  ASSERT_TRUE(bResult);
  const std::string oSaved = TTempFolder::ReadFile("saved.cfg");
  EXPECT_NE(oSaved.find("test.text \"two words and more\"\n"), std::string::npos) << oSaved;
  EXPECT_NE(oSaved.find("test.vector 1.000000 2.000000 3.000000 4.500000\n"), std::string::npos) << oSaved;
  EXPECT_EQ(oSaved.find("test.fixed"), std::string::npos) << oSaved;

  // Different values go in first, so that the checks below can pass only through the load.
  for (const char* szLine : {"test.int 0", "test.float 0", "test.vector 0 0 0 0", "test.text x", "test.matrix 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"})
    ASSERT_TRUE(crExecutor_ExecuteLine(szLine));
  Run("load saved.cfg", &bResult);
  EXPECT_TRUE(bResult);
  EXPECT_EQ(m_iValue, -7);
  // 2.5, 4.5 and the small whole numbers survive being written with six decimals, so exact
  // comparison works.
  EXPECT_EQ(m_oFloat.GetFloat(), 2.5f);
  TFLOAT afVector[4];
  crCVar_GetVector4(&m_oVector, afVector);
  EXPECT_EQ(afVector[3], 4.5f);
  EXPECT_STREQ(m_oText.GetString(), "two words and more");
  for (int i = 0; i < 16; i++) EXPECT_EQ(m_afMatrix[i], TFLOAT(i + 1));

  Run("save", &bResult);
  EXPECT_FALSE(bResult);
}

// Every text that saves reads back as it was; one that could not (a quote,
// a line end, a comment sign, more than a line holds) is left out with a
// message and the save fails, the other variables saved all the same.
TEST_F(crLineTest, SavedTextsReadBackOrAreLeftOutWithAMessage)
{
  const std::string oLong(400, 'x');
  // Set directly, as the texts further down could not be given on a console line. Here the saved
  // line has 9 + 1 + 402 = 412 characters, below the limit of 511.
  ASSERT_TRUE(crCVar_SetString(&m_oText, oLong.c_str()));
  ASSERT_TRUE(crExecutor_ExecuteLine("test.int 12"));
  bool bResult = false;
  Run("save long.cfg", &bResult);
  EXPECT_TRUE(bResult);
  ASSERT_TRUE(crCVar_SetString(&m_oText, "x"));
  Run("load long.cfg", &bResult);
  EXPECT_EQ(m_oText.GetString(), oLong);

  for (const std::string& rText : {std::string("say \"hi\""), std::string("a\rb"), std::string("one\ntwo"), std::string("#1"), std::string(600, 'y')})
  {
    // Run clears m_oLog, so a second record holds on to the message of the save.
    testsupport::TLogRecord oLog;
    ASSERT_TRUE(crCVar_SetString(&m_oText, rText.c_str()));
    ASSERT_TRUE(crExecutor_ExecuteLine("test.int 12"));
    Run("save bad.cfg", &bResult);
    EXPECT_FALSE(bResult) << rText;
    EXPECT_TRUE(oLog.Saw("save: test.text is not saved")) << rText;
    const std::string oSaved = TTempFolder::ReadFile("bad.cfg");
    EXPECT_EQ(oSaved.find("test.text"), std::string::npos) << oSaved;
    ASSERT_TRUE(crExecutor_ExecuteLine("test.int 0"));
    Run("load bad.cfg");
    EXPECT_EQ(m_iValue, 12) << "the others are saved";
  }
}

TEST_F(crLineTest, NamesGroupByTheirDottedSegments)
{
  crCVar& oTextures = m_aSpareVars[0];
  crCVar& oSkin = m_aSpareVars[1];
  ASSERT_TRUE(crCVar_CreateInt(&oTextures, "render.texture_overrides", "", 0, 0, nullptr, 0));
  ASSERT_TRUE(crCVar_CreateInt(&oSkin, "render.low_end_skin", "", 0, 0, nullptr, 0));
  // A limit of -1 means no limit. The callback is a plain function without captures, so the vector
  // travels through the user pointer.
  auto Names = [](const char* a_szPrefix, TBOOL a_bWhole, TINT32 a_iMax = -1) {
    std::vector<std::string> aNames;
    crExecutor_EnumerateNames(a_szPrefix, a_iMax, a_bWhole,
                              [](const char* a_szName, void* a_pUser) { static_cast<std::vector<std::string>*>(a_pUser)->push_back(a_szName); },
                              &aNames);
    return aNames;
  };
  const std::vector<std::string> aTop = Names("", TFALSE);
  // Without whole names, the variables of a group are reported once, as the group's name with its
  // dot.
  EXPECT_EQ(std::count(aTop.begin(), aTop.end(), "render."), 1);
  EXPECT_EQ(std::count(aTop.begin(), aTop.end(), "test."), 1);
  EXPECT_EQ(std::count(aTop.begin(), aTop.end(), "help"), 1);
  // The prefix ignores case. It leaves just the render group, and then the group's members are
  // listed in order instead of "render." itself.
  EXPECT_EQ(Names("REN", TFALSE), (std::vector<std::string>{"render.low_end_skin", "render.texture_overrides"}));
  EXPECT_EQ(Names("test.", TTRUE, 2), (std::vector<std::string>{"test.fixed", "test.float"}));
  EXPECT_TRUE(Names("a b", TTRUE).empty());
}

TEST_F(crLineTest, CompletionCyclesThroughOneLevel)
{
  char acOut[128] = "untouched";
  EXPECT_FALSE(crExecutor_Complete("zz", acOut, sizeof(acOut)));
  EXPECT_STREQ(acOut, "untouched");
  EXPECT_FALSE(crExecutor_Complete((std::string(256, 'a') + ".x").c_str(), acOut, sizeof(acOut)));

  ASSERT_TRUE(crExecutor_Complete("te", acOut, sizeof(acOut)));
  // A group completes to its name without the dot.
  EXPECT_STREQ(acOut, "test");
  ASSERT_TRUE(crExecutor_Complete("test.f", acOut, sizeof(acOut)));
  EXPECT_STREQ(acOut, "test.fixed");
  // Complete names step to the next of their level, wrapping at its end.
  std::vector<std::string> aCycle;
  for (int i = 0; i < 9; i++)
  {
    // Input and output are the same buffer here, which the call has to allow.
    ASSERT_TRUE(crExecutor_Complete(acOut, acOut, sizeof(acOut)));
    aCycle.push_back(acOut);
  }
  // The group has seven names, so the seventh step is back at test.fixed and the last two repeat
  // the start.
  EXPECT_EQ(aCycle, (std::vector<std::string>{"test.float", "test.hash", "test.int", "test.matrix", "test.text", "test.vector", "test.fixed",
                                              "test.float", "test.hash"}));
  // The top level holds commands and groups.
  ASSERT_TRUE(crExecutor_Complete("set", acOut, sizeof(acOut)));
  EXPECT_STREQ(acOut, "test");
}

TEST_F(crLineTest, ListingsAlignTheSecondColumn)
{
  crCFunc& oLong = m_aSpareFuncs[0];
  ASSERT_TRUE(crCFunc_Create(&oLong, "a.name_of_twenty_ch", "Long", nullptr, Echo, 0, 0));
  // The second column starts after 20 characters: "echo" is followed by 16 blanks, and the name of
  // 19 characters below by one. The variable exitCode also begins with e but is not listed among
  // the commands.
  EXPECT_EQ(Run("list_commands e"), (std::vector<std::string>{"echo                Keeps its arguments\n", "exit                Closes an application.\n"}));
  EXPECT_EQ(Run("list_commands a."), std::vector<std::string>{"a.name_of_twenty_ch Long\n"});
  EXPECT_EQ(Run("list_vars test.i"), std::vector<std::string>{"test.int            0\n"});
  EXPECT_EQ(Run("list test.t"), std::vector<std::string>{"test.text           \"\"\n"});
}

}  // namespace
