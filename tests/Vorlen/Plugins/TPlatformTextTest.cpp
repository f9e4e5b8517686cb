/*
 * Tests the text conversions between UTF-16 and UTF-8, first through the string helpers and then
 * through the Win32-style calls with their lengths and error codes. The last test covers the two
 * functions that switch the separators in a path.
 */
#include <gtest/gtest.h>

#include <string>

#include "Plugins/PPropertyParser/TPlatformText.h"
#include "Win32/Win32.h"

using namespace Vorlen;

TEST(TPlatformTextTest, TextRoundTripsBetweenUTF16AndUTF8)
{
  EXPECT_TRUE(UTF16ToUTF8(nullptr).IsEmpty());
  EXPECT_TRUE(UTF16ToUTF8(u"").IsEmpty());
  EXPECT_TRUE(UTF8ToUTF16(nullptr).IsEmpty());
  EXPECT_TRUE(UTF8ToUTF16("").IsEmpty());

  // The texts need one, two, three and four UTF-8 bytes per character; the last uses a surrogate
  // pair.
  const char16_t* const awszTexts[] = {u"plain", u"caf\u00e9 \u00fc\u00df", u"\u65e5\u672c\u8a9e", u"\U0001F600 ok"};
  for (const char16_t* wszText : awszTexts)
  {
    const TString8 oUTF8 = UTF16ToUTF8(wszText);
    const TString16 oBack = UTF8ToUTF16(oUTF8.GetString());
    EXPECT_EQ(std::u16string(oBack.GetString()), std::u16string(wszText));
  }
  EXPECT_STREQ(UTF16ToUTF8(u"caf\u00e9").GetString(), "caf\xC3\xA9");
  EXPECT_EQ(UTF16ToUTF8(u"\U0001F600").Length(), 4);
  // Malformed input converts to replacement characters.
  EXPECT_EQ(std::u16string(UTF8ToUTF16("a\xFF" "b").GetString()), u"a\uFFFD" u"b");
  EXPECT_STREQ(UTF16ToUTF8(u"\xD800x").GetString(), "\xEF\xBF\xBDx");
}

TEST(TPlatformTextTest, TheConverterItself)
{
  char aBuffer[4];
  // A length of -1 includes the terminator, so abc counts 4, and a buffer size of 0 only measures.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", 2, aBuffer, 4, nullptr, nullptr), 2);
  // Five bytes with the terminator don't fit into four, so the result is 0.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abcd", -1, aBuffer, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"abc", -1, aBuffer, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  char16_t aWide[3];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE6\x97\xA5", -1, aWide, 3), 2);
  EXPECT_EQ(aWide[0], u'\u65e5');
  // Overlong forms and encoded surrogates are not accepted.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC0\xAF", 2, aWide, 3), 2);
  EXPECT_EQ(aWide[0], u'\uFFFD');
  // Each of the three bytes becomes its own replacement character.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xED\xA0\x80", 3, aWide, 3), 3);
}

TEST(TPlatformTextTest, PathSeparators)
{
  TString8 oPath("Data\\GUI\\main.txt");
  FixPathSlashes(oPath);
  EXPECT_STREQ(oPath.GetString(), "Data\\GUI\\main.txt");
  // FixPathSlashesBack gives forward slashes, and FixPathSlashes gives backslashes.
  FixPathSlashesBack(oPath);
  EXPECT_STREQ(oPath.GetString(), "Data/GUI/main.txt");
  FixPathSlashes(oPath);
  EXPECT_STREQ(oPath.GetString(), "Data\\GUI\\main.txt");
  TString8 oEmpty;
  FixPathSlashesBack(oEmpty);
  EXPECT_TRUE(oEmpty.IsEmpty());
  ThreadSleep(1);
}
