// Text formatting of the locale: value tags, money, hash floats and input
// tags, over a locale whose strings the test gives; and the table of
// languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "support/TAssertCounter.h"
#include "support/TFakeLocale.h"

using namespace Vorlen;

namespace {

// Strings 1130 to 1140 and 1285 as the formatting uses them.
std::vector<std::u16string> LocaleStrings()
{
  // Entries not set below are empty strings, and the size must stay above 1285, the highest index
  // written. String 5000, used by a later test, lies outside the table.
  std::vector<std::u16string> aStrings(1300, u"");
  aStrings[1130] = u"~%d%% %s%d";
  aStrings[1135] = u"#.##";
  aStrings[1138] = u"-$";
  aStrings[1139] = u"$";
  aStrings[1140] = u",";
  aStrings[1285] = u"move with %c_Map[Move]";
  return aStrings;
}

class ALocaleTest : public ::testing::Test
{
protected:
  testsupport::TFakeLocale m_oLocale{LocaleStrings()};

  static std::u16string Money(TINT32 a_iAmount, bool a_bPrefix)
  {
    TString16 oOut;
    ALocale::FormatMoney(a_iAmount, oOut, a_bPrefix);
    return oOut.GetString();
  }

  static std::u16string Tags(const char16_t* a_wszText, const std::vector<PPropertyValue>& a_rValues, TINT32 a_iCapacity = 256)
  {
    // The '?' fill makes a result without a terminator show up as extra characters, and the 8
    // spare characters keep a small overrun inside the allocation.
    std::vector<TWCHAR> aBuffer(size_t(a_iCapacity) + 8, u'?');
    ALocale::FormatTags(aBuffer.data(), a_iCapacity, a_wszText, TINT32(a_rValues.size()), a_rValues.empty() ? nullptr : a_rValues.data());
    return aBuffer.data();
  }
};

TEST_F(ALocaleTest, MoneyIsGroupedInThousandsWithTheLocalesSeparatorAndPrefix)
{
  struct Case
  {
    TINT32 m_iAmount;
    bool m_bPrefix;
    const char16_t* m_wszExpected;
  };
  // The minus sign comes from the negative prefix, string 1138, so -5 gives "-$5". Other amounts
  // take string 1139, and string 1140 separates groups of three digits, so 999 has no separator
  // and 1000 has one. The last amount is written as a subtraction because 2147483648 does not fit
  // an int.
  const Case aCases[] = {
      {1234567, true, u"$1,234,567"},
      {1000, false, u"1,000"},
      {999, false, u"999"},
      {0, true, u"$0"},
      {0, false, u"0"},
      {-5, true, u"-$5"},
      {-1000001, true, u"-$1,000,001"},
      {2147483647, false, u"2,147,483,647"},
      {2147483647, true, u"$2,147,483,647"},
      // The most negative amount keeps its magnitude.
      {-2147483647 - 1, true, u"-$2,147,483,648"},
  };
  for (const Case& rCase : aCases)
    EXPECT_EQ(Money(rCase.m_iAmount, rCase.m_bPrefix), rCase.m_wszExpected) << rCase.m_iAmount;
}

TEST_F(ALocaleTest, ValueTagsShowValuesMoneyAndPluralChoices)
{
  struct Case
  {
    const char16_t* m_wszText;
    std::vector<PPropertyValue> m_aValues;
    const char16_t* m_wszExpected;
  };
  const TWCHAR wszName[] = u"Bess";
  // In a plural tag exactly 1 picks the first word and the other values the second, so 0 gives
  // "eggs" while 1.5 is cut to 1 and gives "egg". A plain %1 prints a float with six decimals, but
  // the money form drops the fraction. The # form accepts a float and answers *ERROR* for an
  // integer. In "%%%1" the first two signs become one literal percent and the remaining %1 shows
  // the 9.
  const Case aCases[] = {
      {u"%{1:egg:eggs}", {PPropertyValue(1)}, u"egg"},
      {u"%{1:egg:eggs}", {PPropertyValue(0)}, u"eggs"},
      {u"%{1:egg:eggs}", {PPropertyValue(2)}, u"eggs"},
      // A float is read as an integer, truncated.
      {u"%{1:egg:eggs}", {PPropertyValue(1.5f)}, u"egg"},
      {u"%1 %{1:egg:eggs} for %{2:$}", {PPropertyValue(3), PPropertyValue(1500)}, u"3 eggs for $1,500"},
      {u"%{1:$}", {PPropertyValue(2500.75f)}, u"$2,500"},
      {u"%1", {PPropertyValue(2.5f)}, u"2.500000"},
      {u"%1", {PPropertyValue(7u)}, u"7"},
      {u"Hi %1!", {PPropertyValue(wszName)}, u"Hi Bess!"},
      {u"%{1:$}", {PPropertyValue(wszName)}, u"Bess"},
      {u"%{1:#}", {PPropertyValue(4)}, u"*ERROR*"},
      {u"%{1:#}", {PPropertyValue(0.5f)}, u"#.##"},
      {u"[%1]", {PPropertyValue(true)}, u"[*ERROR*]"},
      // A tag of one token, a tag that is no reference, "command": nothing.
      {u"a%{1}b", {PPropertyValue(1)}, u"ab"},
      {u"a%{x:y}b%{command:Jump}c%{12:$}d", {PPropertyValue(1)}, u"abcd"},
      {u"100%%", {}, u"100%"},
      {u"50%x and %", {}, u"50%x and %"},
      {u"%%%1", {PPropertyValue(9)}, u"%9"},
  };
  for (const Case& rCase : aCases)
  {
    const std::u16string oText(rCase.m_wszText);
    // Narrowing the text for the failure message loses nothing, since the cases hold only ASCII
    // characters.
    EXPECT_EQ(Tags(rCase.m_wszText, rCase.m_aValues), rCase.m_wszExpected) << std::string(oText.begin(), oText.end());
  }
}

TEST_F(ALocaleTest, ReferencesToValuesThatWereNotGivenReadNothing)
{
  // The values sit at the end of their own allocation: a read past them
  // would be caught by the address sanitizer.
  std::vector<PPropertyValue>* pValues = new std::vector<PPropertyValue>{PPropertyValue(5)};
  pValues->shrink_to_fit();
  // One value is passed, so 1 is the only valid reference. %0 is as invalid as %2 because counting
  // starts at 1, and the braced forms must check the number whichever option follows it.
  for (const char16_t* wszText : {u"%2", u"%0", u"%9", u"%{2:$}", u"%{0:egg:eggs}", u"%{3:x}"})
  {
    TWCHAR aBuffer[64];
    ALocale::FormatTags(aBuffer, 64, wszText, 1, pValues->data());
    EXPECT_EQ(std::u16string(aBuffer), u"*ERROR*");
  }
  TWCHAR aBuffer[64];
  // This form takes the value itself instead of a count and an array. A bad reference replaces
  // only its own tag, and the text around it is still formatted.
  ALocale::FormatTags(aBuffer, 64, u"%1 of %2", *pValues->data());
  EXPECT_EQ(std::u16string(aBuffer), u"5 of *ERROR*");
  ALocale::FormatTags(aBuffer, 64, u"%1", 0, nullptr);
  EXPECT_EQ(std::u16string(aBuffer), u"*ERROR*");
  delete pValues;
}

TEST_F(ALocaleTest, MalformedTagsStopSafely)
{
  // The counter has to exist before the formatting calls so that it sees the assertion raised by
  // the fifth token.
  testsupport::TAssertCounter oCounter;
  // Without its closing brace the rest stays as it is.
  EXPECT_EQ(Tags(u"a %{1:egg", {PPropertyValue(1)}), u"a %{1:egg");
  // A fifth token is refused and the tag shows nothing.
  EXPECT_EQ(Tags(u"<%{1:a:b:c:d}>", {PPropertyValue(1)}), u"<>");
  // The tokens are 1, a, b, c and d, so d is the one that trips this check.
  EXPECT_TRUE(oCounter.Saw("iNumTokens < MAX_NUM_TAG_TOKENS"));
  // Four tokens are within the limit but match neither the plural form nor a one-option form, so
  // the tag still shows nothing.
  EXPECT_EQ(Tags(u"<%{1:a:b:c}>", {PPropertyValue(1)}), u"<>");
}

TEST_F(ALocaleTest, TheResultIsCutToTheCapacity)
{
  // The capacity includes the terminator: 4 leaves room for three characters, which cuts the value
  // 12345 itself to "123", and 1 leaves room for none.
  EXPECT_EQ(Tags(u"%1 eggs", {PPropertyValue(12345)}, 4), u"123");
  EXPECT_EQ(Tags(u"abc", {}, 1), u"");

  TWCHAR aBuffer[4] = {u'x', u'x', u'x', u'x'};
  // With a capacity of 0 there is no room even for a terminator, so the buffer must stay
  // untouched.
  ALocale::FormatTags(aBuffer, 0, u"abc", 0, nullptr);
  EXPECT_EQ(aBuffer[0], u'x');
}

TEST_F(ALocaleTest, HashFloatsTakeTheirLocaleTexts)
{
  TString16 oOut;
  // String 1130 is no format: only its first integer is filled in.
  ALocale::FormatHashFloat(0.0f, oOut);
  EXPECT_EQ(std::u16string(oOut.GetString()), u"~0% %s%d");
  // A tiny negative value takes the same text as zero, string 1130, while the small positive value
  // below takes string 1135. In string 1130 the first %d becomes 0 and %% becomes a percent sign,
  // and the rest is copied unchanged.
  ALocale::FormatHashFloat(-1.0e-8f, oOut);
  EXPECT_EQ(std::u16string(oOut.GetString()), u"~0% %s%d");
  ALocale::FormatHashFloat(1.1920929e-7f, oOut);
  EXPECT_EQ(std::u16string(oOut.GetString()), u"#.##");
}

TEST_F(ALocaleTest, StringIdFormsTakeTheLocalesText)
{
  TWCHAR aBuffer[64];
  ALocale::FormatTags(aBuffer, 64, 1139);
  EXPECT_EQ(std::u16string(aBuffer), u"$");
  // The text of string 1140 has no tag, so the value passed along leaves no trace in the result.
  ALocale::FormatTags(aBuffer, 64, 1140, PPropertyValue(1));
  EXPECT_EQ(std::u16string(aBuffer), u",");
  // A string the language does not have is empty.
  ALocale::FormatTags(aBuffer, 64, 5000);
  EXPECT_EQ(std::u16string(aBuffer), u"");
}

TEST_F(ALocaleTest, InputTagsThatCannotBeExpandedStayAsTheyAre)
{
  TWCHAR aBuffer[128];
  // No input maps exist: the tag and the rest of the text stay.
  ALocale::FormatInputTags(aBuffer, 128, u"Press %c_Sim[Jump] to jump, %c_Sim[Run] to run");
  EXPECT_EQ(std::u16string(aBuffer), u"Press %c_Sim[Jump] to jump, %c_Sim[Run] to run");
  ALocale::FormatInputTags(aBuffer, 128, u"no tags here");
  EXPECT_EQ(std::u16string(aBuffer), u"no tags here");
  // The brackets are in the wrong order, so there is no name to look up and the text is copied
  // through.
  ALocale::FormatInputTags(aBuffer, 128, u"broken %c_Sim]Jump[");
  EXPECT_EQ(std::u16string(aBuffer), u"broken %c_Sim]Jump[");
  // A capacity of 8 holds seven characters and the terminator, which is exactly "no tags".
  ALocale::FormatInputTags(aBuffer, 8, u"no tags here");
  EXPECT_EQ(std::u16string(aBuffer), u"no tags");
}

TEST(ALocaleManager, Languages)
{
  // Both arrays are indexed by language and need an entry for every value below Lang_NUMOF, or the
  // loop reads past their end. Languages 0 and 1 share the name "ENG", and 2 is the only one not
  // supported.
  const char* const aszNames[] = {"ENG", "ENG", "JPN", "DEU", "ITA", "ESL", "FRE", "NLD"};
  const char* const aszFolders[] = {"", "", "", "GER/", "", "SPA/", "FRE/", ""};
  for (TINT32 i = 0; i < ALocaleManager::Lang_NUMOF; i++)
  {
    EXPECT_STREQ(ALocaleManager::GetLanguageName(i), aszNames[i]) << i;
    EXPECT_STREQ(ALocaleManager::GetVOLocaleDir(i), aszFolders[i]) << i;
    EXPECT_EQ(ALocaleManager::IsLanguageSupported(i), i != 2) << i;
  }
  // Numbers just outside the range on either side fall back to "ENG" instead of reading beyond the
  // table.
  EXPECT_STREQ(ALocaleManager::GetLanguageName(-1), "ENG");
  EXPECT_STREQ(ALocaleManager::GetLanguageName(8), "ENG");
  EXPECT_FALSE(ALocaleManager::IsLanguageSupported(8));
  EXPECT_EQ(ALocaleManager::GetDefaultLanguage(), 1);
  EXPECT_STREQ(ALocaleManager::s_pLangDataFileNames[1], "Data/Locale/eng-uk.kvz");
  EXPECT_STREQ(ALocaleManager::s_pLangDataFileNames[7], "Data/Locale/nld.kvz");
}

TEST(ALocaleManager, TheManagerIsTheLocaleWithItsBufferAndFileNames)
{
  // Created first so that it records the assertion raised by GetLanguageFilename(8) below.
  testsupport::TAssertCounter oCounter;
  ALocaleManager* pManager = new ALocaleManager;
  EXPECT_EQ(ALocaleManager::Interface(), pManager);
  // The pointer is taken while the manager exists, because it is needed after the delete to free
  // the memory.
  void* pBuffer = pManager->GetBuffer();
  EXPECT_NE(pBuffer, nullptr);
  EXPECT_FALSE(pManager->OwnsBuffer());
  EXPECT_STREQ(pManager->GetLanguageFilename(6), "Data/Locale/fre.kvz");
  // Unlike GetLanguageName, an out-of-range language gives null here and raises an assertion.
  EXPECT_EQ(pManager->GetLanguageFilename(8), nullptr);
  EXPECT_TRUE(oCounter.Saw("a_eLang >= 0 && a_eLang < Lang_NUMOF"));
  // The buffer is its owner's, freed after the locale.
  delete pManager;
  // Deleting the manager also clears the global interface pointer, so later code cannot reach a
  // dead locale through it.
  EXPECT_EQ(ALocaleManager::Interface(), nullptr);
  GetGlobalAllocator()->Free(pBuffer);
}

}  // namespace
