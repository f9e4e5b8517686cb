/*
 * Checks how a command line is split into parameters and looked up, and the token reader
 * T2StringParser on its own. The text is cut into tokens at white space and quotes, and the
 * lookups then work on the resulting list, in which the program name is entry 0. Both text and
 * tokens have length limits, which the tests meet from either side. Calls on an uninitialised
 * command line or with unusable buffers are watched through an assert counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vorlen/T2StringParser.h"
#include "VorlenTools/T2CommandLine.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Copies the parameters into strings so that EXPECT_EQ compares texts and not pointers.
std::vector<std::string> Parameters(const T2CommandLine& a_rCommandLine)
{
  std::vector<std::string> oResult;
  for (int i = 0; i < a_rCommandLine.GetParameterCount(); i++) oResult.push_back(a_rCommandLine.GetParameter(i).GetString());
  return oResult;
}

typedef std::vector<std::string> Strings;

}  // namespace

TEST(T2CommandLine, QuotedValueWithASpaceIsOneParameter)
{
  T2CommandLine oCommandLine("prog -modsdir \"a b\" -x");
  EXPECT_EQ(Parameters(oCommandLine), (Strings{"prog", "-modsdir", "a b", "-x"}));
  // The value of a parameter is simply the entry after it.
  EXPECT_STREQ(oCommandLine.GetParameterValue("-modsdir", "def"), "a b");
  EXPECT_STREQ(oCommandLine.GetParameterValue("-absent", "def"), "def");
  // The default is for absent parameters only: "-x" is present as the last entry, so its value is
  // empty and its next parameter null.
  EXPECT_STREQ(oCommandLine.GetParameterValue("-x"), "");
  EXPECT_EQ(oCommandLine.GetNextParameter("-x"), nullptr);
  EXPECT_STREQ(oCommandLine.GetNextParameter("prog"), "-modsdir");

  TINT32 iIndex = 7;
  EXPECT_TRUE(oCommandLine.HasParameter("-x", &iIndex));
  EXPECT_EQ(iIndex, 3);
  // Names are matched with their case, and a failed search overwrites the index with -1.
  EXPECT_FALSE(oCommandLine.HasParameter("-X", &iIndex));
  EXPECT_EQ(iIndex, -1);
  // The whole name must match; a prefix of "-modsdir" is not enough.
  EXPECT_FALSE(oCommandLine.HasParameter("-mods"));
}

TEST(T2CommandLine, TokenRules)
{
  struct Case
  {
    const char* szCommandLine;
    Strings oExpected;
  };
  // An opening quote inside a word continues it, while the closing quote ends the token, so "tail"
  // stands alone. An empty pair between spaces gives an empty parameter. A quote after a backslash
  // neither opens nor closes, and the backslash stays in the text.
  const Case aCases[] = {
      {"a''b", {"a", "b"}},
      {"one '' two", {"one", "", "two"}},
      {"word\"with space\"tail", {"wordwith space", "tail"}},
      // Either quote closes; the second stretch never closes and is dropped.
      {"'mixed \" quote' x", {"mixed "}},
      {"esc\\\"aped q\\'", {"esc\\\"aped", "q\\'"}},
      {"  lead   and\ttabs\n", {"lead", "and", "tabs"}},
      {"-o \"unterminated value", {"-o"}},
      {"trailing  ", {"trailing"}},
      {"   ", {}},
      {"", {}},
      {"-a -a -b", {"-a", "-a", "-b"}},
  };
  for (const Case& rCase : aCases)
  {
    T2CommandLine oCommandLine(rCase.szCommandLine);
    EXPECT_EQ(Parameters(oCommandLine), rCase.oExpected) << rCase.szCommandLine;
  }

  T2CommandLine oTwice("-a -a -b");
  TINT32 iIndex;
  EXPECT_TRUE(oTwice.HasParameter("-a", &iIndex));
  EXPECT_EQ(iIndex, 0);
  // The lookup stops at the first "-a", whose next entry is the second one.
  EXPECT_STREQ(oTwice.GetNextParameter("-a"), "-a");
}

TEST(T2CommandLine, LongTextsAndTokensAreCut)
{
  // The text is cut after 4,095 characters, inside "-last".
  std::string oText = "prog " + std::string(4087, 'p') + " -last";
  ASSERT_GT(oText.size(), 4095u);
  T2CommandLine oCommandLine(oText.c_str());
  // Full 1,023-character pieces are incomplete and dropped; the rest stays.
  Strings oParameters = Parameters(oCommandLine);
  // "prog " and the 4,087 letters take 4,092 characters, which leaves three for " -l". Three full
  // pieces of 1,023 are dropped from the long word, and 4,087 - 3,069 = 1,018 letters remain.
  EXPECT_EQ(oParameters, (Strings{"prog", std::string(4087 - 3 * 1023, 'p'), "-l"}));

  // 1,022 characters is the longest token that is kept whole.
  T2CommandLine oExact(("x " + std::string(1022, 'e')).c_str());
  EXPECT_EQ(Parameters(oExact), (Strings{"x", std::string(1022, 'e')}));
}

TEST(T2CommandLine, RecreatingReplacesTheParameters)
{
  T2CommandLine oCommandLine;
  EXPECT_FALSE(oCommandLine.IsInitialised());
  {
    testsupport::TAssertCounter oCounter;
    // Lookups before Create are reported and answer as if the parameter were absent.
    EXPECT_FALSE(oCommandLine.HasParameter("-x"));
    EXPECT_STREQ(oCommandLine.GetParameterValue("-x", "d"), "d");
    EXPECT_TRUE(oCounter.Saw("m_bInitialised"));
  }
  // An empty view does not count as a command line, so the object stays uninitialised.
  oCommandLine.Create(T2StringView());
  EXPECT_FALSE(oCommandLine.IsInitialised());

  oCommandLine.Create("first -x 1");
  // The second call must drop the old list, or "-x" would still be found.
  oCommandLine.Create("second");
  EXPECT_EQ(Parameters(oCommandLine), (Strings{"second"}));
  EXPECT_FALSE(oCommandLine.HasParameter("-x"));
}

TEST(T2StringParser, ReadsWithinTheGivenLength)
{
  // Five characters cover "ab cd"; the parser must not read the "ef" that follows in memory.
  T2StringParser oParser("ab cd ef", 5);
  char szToken[8];
  EXPECT_TRUE(oParser.ReadToken(szToken, sizeof(szToken)));
  EXPECT_STREQ(szToken, "ab");
  EXPECT_TRUE(oParser.ReadToken(szToken, sizeof(szToken)));
  EXPECT_STREQ(szToken, "cd");
  EXPECT_TRUE(oParser.IsOver());

  testsupport::TAssertCounter oCounter;
  T2StringParser oOther("x");
  // A buffer of one character could hold only the terminator, so it is refused.
  EXPECT_FALSE(oOther.ReadToken(szToken, 1));
  EXPECT_FALSE(oOther.ReadToken(nullptr, 8));
  EXPECT_TRUE(oCounter.Saw("a_uiTokenMaxSize > 1"));
  EXPECT_TRUE(oCounter.Saw("TNULL != a_pszToken"));
  EXPECT_TRUE(T2StringParser(nullptr).IsOver());
}
