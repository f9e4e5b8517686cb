// The built-in commands: help, the listings' argument counts, exit, the
// calculator, the key names, set.
#include <algorithm>
#include <string>
#include <vector>

#include "PDebugTestSupport.h"

using namespace Vorlen;
using pdebugtest::ExecutorTest;

namespace {

using crCommandsTest = ExecutorTest;

// Runs built-in console commands and compares both the lines logged at level Info and the returned
// result. Both are needed: a wrong argument count logs nothing there and fails, while help for an
// unknown name logs nothing there and succeeds.
TEST_F(crCommandsTest, CalcWorksLeftToRightInWrappingIntegers)
{
  struct Case
  {
    const char* szExpression;
    const char* szLogged;
  };
  // The results follow from one running value and the last operator read: "10 + - 3" subtracts, "2
  // + 3 4" adds again (5, then 9), and a number with no operator before it replaces the value, so
  // "2 3" gives 3. Division truncates towards zero, and dividing by 0 gives 0.
  const Case aCases[] = {
    {"2+3*4", "Result: 20\n"},
    {"2 + 3 * 4", "Result: 20\n"},
    {"\"2 + 3\" * 4", "Result: 20\n"},
    {"10 + - 3", "Result: 7\n"},
    {"2 3", "Result: 3\n"},
    {"2 + 3 4", "Result: 9\n"},
    {"7 / 0", "Result: 0\n"},
    {"-7 / 2", "Result: -3\n"},
    {"", "Result: 0\n"},
    {"4294967295 + 2", "Result: 1\n"},
    {"2147483647 + 1", "Result: -2147483648\n"},
    // The least integer over -1 (both reached by wrapping) keeps the least integer.
    {"2147483648 / 4294967295", "Result: -2147483648\n"},
    {"5x", "Invalid character in expression: 'x'\n"},
    {"1 + (2)", "Invalid character in expression: '('\n"},
  };
  for (const Case& rCase : aCases)
  {
    bool bResult = false;
    EXPECT_EQ(Run(std::string("calc ") + rCase.szExpression, &bResult), std::vector<std::string>{rCase.szLogged}) << rCase.szExpression;
    // An invalid character is logged, yet the command still succeeds.
    EXPECT_TRUE(bResult);
  }
}

TEST_F(crCommandsTest, KeysListNamesEveryKeyTenThenNineToALine)
{
  const std::vector<std::string> aLines = Run("keys.list");
  ASSERT_EQ(aLines.size(), 14u);
  EXPECT_EQ(aLines[0], "Available keys (111):\n");
  EXPECT_EQ(aLines[1], "0 1 2 3 4 5 6 7 8 9 \n");
  EXPECT_EQ(aLines[2], "A B C D E F G H I \n");
  EXPECT_EQ(aLines[13], "LeftBrace RightBrace \n");
  // A blank follows every name, so nine blanks are nine keys: 10 + 11 * 9 + 2 = 111.
  for (size_t i = 2; i < 13; i++) EXPECT_EQ(std::count(aLines[i].begin(), aLines[i].end(), ' '), 9) << aLines[i];
}

TEST_F(crCommandsTest, HelpListsAndExit)
{
  bool bResult = false;
  EXPECT_EQ(Run("help", &bResult), std::vector<std::string>{"Type 'list {prefix}' for the commands and variables, 'help <name>' for one of them\n"});
  EXPECT_EQ(Run("help load"), std::vector<std::string>{"load: Loads batch file containing console commands.\nUsage: load <file>\n"});
  // Names are found regardless of case, and help for a variable also shows its value.
  EXPECT_EQ(Run("help exitcode"),
            (std::vector<std::string>{"exitCode: The error code that is returned when the app exits.\n", "exitCode = 0\n"}));
  EXPECT_TRUE(Run("help nosuch", &bResult).empty());
  EXPECT_TRUE(bResult);
  for (const char* szLine : {"list_commands a b", "list_vars a b", "list a b", "exit now", "load", "load a b"})
  {
    EXPECT_TRUE(Run(szLine, &bResult).empty()) << szLine;
    EXPECT_FALSE(bResult) << szLine;
  }
  // "exit" succeeds and the program goes on.
  Run("exit", &bResult);
  EXPECT_TRUE(bResult);
  EXPECT_EQ(Run("list_vars"), std::vector<std::string>{"exitCode            0\n"});
}

}  // namespace
