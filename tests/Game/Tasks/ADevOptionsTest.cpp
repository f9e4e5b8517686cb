// The command line's option record: what counts as an option, the text
// after one, repeated options and the developer options.
#include <gtest/gtest.h>

#include <string>

#include "Tasks/ADevOptions.h"

using namespace Vorlen;

namespace {

// Command lines go through Parse into an ADevOptions record, which is then asked by name for
// presence, text, count and developer use. The table tests make a fresh record for each row, while
// the repeat test parses twice into one record to show that a second Parse replaces the first.
// Lookups past the stored options answer null or false.
TEST(ADevOptionsTest, OptionsAreWordsThatStartWithADashAndALetter)
{
  struct Case
  {
    const char* szLine;
    const char* szName;
    bool bHas;
    const char* szValue;  // null: none
  };
  // Names match as whole words, so -devsave is not found in -devsavefile. A dash before a digit
  // starts no option, which lets -5 stand as text. Quotes around a name are dropped, but quotes
  // around a value stay in it.
  const Case aCases[] = {
      {"pastrel -devkeys W:1-2,mark:3", "-devkeys", true, "W:1-2,mark:3"},
      {"pastrel -devkeys \"W:1-2\"", "-devkeys", true, "\"W:1-2\""},
      {"pastrel -devkeys", "-devkeys", true, nullptr},
      {"pastrel \"-devsave\" -devload", "-devsave", true, nullptr},
      {"pastrel -devsavefile /tmp/a-dev.pz", "-devsave", false, nullptr},
      {"pastrel -devsavefile /tmp/a-dev.pz", "-devsavefile", true, "/tmp/a-dev.pz"},
      {"pastrel x-devkeys W", "-devkeys", false, nullptr},
      {"pastrel -devsavetime -5", "-5", false, nullptr},
      {"-simstate", "-simstate", true, nullptr},
      {"", "-simstate", false, nullptr},
      {nullptr, "-simstate", false, nullptr},
      {"pastrel -devkeys W", "", false, nullptr},
  };
  for (const Case& rCase : aCases)
  {
    ADevOptions oOptions;
    oOptions.Parse(rCase.szLine);
    const std::string oWhat = std::string(rCase.szLine ? rCase.szLine : "(null)") + " / " + rCase.szName;
    EXPECT_EQ(bool(oOptions.Has(rCase.szName)), rCase.bHas) << oWhat;
    const char* szValue = oOptions.GetValue(rCase.szName);
    if (rCase.szValue)
      EXPECT_STREQ(szValue, rCase.szValue) << oWhat;
    else
      EXPECT_EQ(szValue, nullptr) << oWhat;
  }
}

TEST(ADevOptionsTest, RepeatedOptionsAreReadInOrderAndTheExtraTextCounts)
{
  ADevOptions oOptions;
  // The second argument is appended as it is, so it brings its own leading space.
  oOptions.Parse("pastrel -devpointer 1,2:3 -devmouse 5,5:0-1 -devpointer 4,5:6 -devpointer", " -simstate");
  EXPECT_STREQ(oOptions.GetLine(), "pastrel -devpointer 1,2:3 -devmouse 5,5:0-1 -devpointer 4,5:6 -devpointer -simstate");
  // A value is the rest of the line: its reader stops where it must.
  EXPECT_STREQ(oOptions.GetValue("-devpointer", 0), "1,2:3 -devmouse 5,5:0-1 -devpointer 4,5:6 -devpointer -simstate");
  EXPECT_STREQ(oOptions.GetValue("-devpointer", 1), "4,5:6 -devpointer -simstate");
  EXPECT_STREQ(oOptions.GetValue("-devpointer", 2), "-simstate") << "the next option is read as its text";
  EXPECT_EQ(oOptions.GetValue("-devpointer", 3), nullptr);
  EXPECT_TRUE(oOptions.Has("-simstate"));
  // Three -devpointer, one -devmouse and one -simstate; the leading program word is not counted.
  EXPECT_EQ(oOptions.GetCount(), 5);

  const char* szAfter = nullptr;
  ASSERT_TRUE(oOptions.Has("-devmouse", &szAfter));
  // The pointer from Has stands right behind the name and keeps the space that GetValue skips.
  // Calling rfind from position 0 makes this a starts-with test.
  EXPECT_EQ(std::string(szAfter).rfind(" 5,5:0-1", 0), 0u);

  // Read again: the record holds the new line only.
  oOptions.Parse("pastrel -windowed");
  EXPECT_FALSE(oOptions.Has("-devpointer"));
  EXPECT_EQ(oOptions.GetCount(), 1);
}

TEST(ADevOptionsTest, OnlyDevelopmentOptionsAskForTheDriver)
{
  // -minigame and -simstate count as developer options without the -dev prefix, and -de is too
  // short to match it.
  const struct
  {
    const char* szLine;
    bool bDeveloper;
  } aCases[] = {
      {"pastrel -windowed -renderdistance 3", false},
      {"pastrel -multiinstance", false},
      {"pastrel -windowed -devkeys W:1", true},
      {"pastrel -minigame AGolfMiniGameState", true},
      {"pastrel -simstate", true},
      {"pastrel -de", false},
  };
  for (const auto& rCase : aCases)
  {
    ADevOptions oOptions;
    oOptions.Parse(rCase.szLine);
    EXPECT_EQ(bool(oOptions.HasDeveloperOption()), rCase.bDeveloper) << rCase.szLine;
  }
}

TEST(ADevOptionsTest, OptionsPastTheLimitAreLeftOut)
{
  std::string oLine = "pastrel";
  // Each option carries its own number, so the text found later tells which ones were kept.
  for (int i = 0; i < ADevOptions::MAX_OPTIONS + 10; i++) oLine += " -devpointer " + std::to_string(i) + ",0:1";
  ADevOptions oOptions;
  oOptions.Parse(oLine.c_str());
  EXPECT_EQ(oOptions.GetCount(), ADevOptions::MAX_OPTIONS);
  EXPECT_EQ(oOptions.GetValue("-devpointer", ADevOptions::MAX_OPTIONS), nullptr);
  // The first options win: the last kept index, 255, still has its own number as text.
  EXPECT_EQ(std::string(oOptions.GetValue("-devpointer", ADevOptions::MAX_OPTIONS - 1)).substr(0, 3), "255");
}

}  // namespace
