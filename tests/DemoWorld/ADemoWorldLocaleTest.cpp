// The demo's string table: an id given twice, by one list or by two, and a
// text with a tag its formatter does not fill are refused with the id and
// the lists named; the demo's own lists pass.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoWorld/DemoLocale.h"

namespace demoworld_locale {

using demoworld::LocaleList;
using demoworld::LocaleTags;

// The refusal's message, or "" when the lists are taken.
std::string Refusal(const std::vector<LocaleList>& a_rLists)
{
  try
  {
    demoworld::MergeLocaleLists(a_rLists);
  }
  catch (const std::runtime_error& rError)
  {
    return rError.what();
  }
  return "";
}

TEST(DemoWorldLocale, AnIdGivenTwiceIsRefusedWithItsWriters)
{
  const std::string oTwoLists = Refusal({{"cooking", LocaleTags::VALUES, {{326, u"Well done!"}, {276, u"Oh dear"}}},
                                         {"grades", LocaleTags::VALUES, {{244, u"A"}, {276, u"F"}}}});
  EXPECT_NE(oTwoLists.find("locale id 276 \"F\" (grades): also given \"Oh dear\" (cooking)"), std::string::npos) << oTwoLists;
  EXPECT_EQ(oTwoLists.find("326"), std::string::npos) << oTwoLists;
  // The same text twice is a duplicate too.
  const std::string oOneList = Refusal({{"grades", LocaleTags::VALUES, {{276, u"F"}, {276, u"F"}}}});
  EXPECT_NE(oOneList.find("locale id 276 \"F\" (grades): also given \"F\" (grades)"), std::string::npos) << oOneList;
  const std::string oOutside = Refusal({{"grades", LocaleTags::VALUES, {{demoworld::kNumLocaleStrings, u"F"}, {-1, u"F"}}}});
  EXPECT_NE(oOutside.find("locale id 4000 \"F\" (grades): outside the table"), std::string::npos) << oOutside;
  EXPECT_NE(oOutside.find("locale id -1 \"F\" (grades): outside the table"), std::string::npos) << oOutside;
}

TEST(DemoWorldLocale, OnlyTagsTheTextsFormatterFillsAreTaken)
{
  const struct
  {
    LocaleTags eTags;
    const char16_t* wszText;
    bool bTaken;
  } aCases[] = {
      {LocaleTags::VALUES, u"Round %d", false},
      {LocaleTags::VALUES, u"%s wins the frame", false},
      {LocaleTags::VALUES, u"100% sure", false},
      {LocaleTags::VALUES, u"Ends with %", false},
      {LocaleTags::VALUES, u"Round %0", false},
      {LocaleTags::VALUES, u"%{1:egg:eggs", false},
      {LocaleTags::VALUES, u"%{x:$}", false},
      {LocaleTags::VALUES, u"%c_DialogInputMap  Next", false},
      {LocaleTags::VALUES, u"Hi %player name", false},
      {LocaleTags::VALUES, u"Lap %1/%2, 100%%", true},
      {LocaleTags::VALUES, u"%{1:$} for %1 %{1:egg:eggs}", true},
      {LocaleTags::VALUES, u"%c_DialogInputMap[OK]  Continue", true},
      {LocaleTags::SPEECH, u"Hi %player name, %a species and %p rank", true},
      {LocaleTags::SPEECH, u"%c_DialogInputMap[Interact]  Next", true},
      {LocaleTags::SPEECH, u"Round %1", false},
      {LocaleTags::SPEECH, u"%player age", false},
      {LocaleTags::INTEGER, u"%d%%", true},
      {LocaleTags::INTEGER, u"%d of %d", false},
      {LocaleTags::INTEGER, u"%1", false},
  };
  for (const auto& rCase : aCases)
  {
    const std::u16string oText = rCase.wszText;
    SCOPED_TRACE(std::string(oText.begin(), oText.end()));
    const std::string oRefusal = Refusal({{"hud", rCase.eTags, {{994, oText}}}});
    if (rCase.bTaken)
      EXPECT_EQ(oRefusal, "");
    else
      EXPECT_NE(oRefusal.find("locale id 994 \"" + std::string(oText.begin(), oText.end()) + "\" (hud): a '%' tag its formatter does not fill"),
                std::string::npos)
          << oRefusal;
  }
}

TEST(DemoWorldLocale, TheDemosListsAreTaken)
{
  std::map<int, std::u16string> oTexts;
  ASSERT_NO_THROW(oTexts = demoworld::MergeLocaleLists(demoworld::DemoLocaleLists()));
  // One text each where two lists once gave two, and the tags filled.
  EXPECT_EQ(oTexts[276], u"Oh dear");
  EXPECT_EQ(oTexts[994], u"Round %1");
  EXPECT_EQ(oTexts[1064], u"Are you sure?");
  EXPECT_EQ(oTexts[526], u"Lap %1/%2");
  EXPECT_EQ(oTexts[1130], u"%d") << "the hash float's zero takes its own integer";
}

}  // namespace demoworld_locale
