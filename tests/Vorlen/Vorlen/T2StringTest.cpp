/*
 * Pins down the narrow and 16-bit string helpers, often by running the same case through both and
 * comparing whole buffers. Many buffers are filled with '#' beforehand, so cells that a call must
 * leave alone can be checked as well as the text. Reports are gathered by an assert counter that
 * has to be in scope before the call, since the helpers report and then return. The manager class
 * is expected to give the same kind of results as the string classes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TStringManager.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Compared word for word with each overflow report, so it has to change together with the
// library's text.
const char* const kT2StringOverflowMessage =
    "PS2/GC/X360 do not correctly support _vsnprintf, this code will cause memory to be clobbered on those platforms! "
    "Increase the size of the destination string to avoid this problem";

// Reads up to the first zero unit, so the buffer must be terminated, and whatever lies behind the
// terminator is not compared.
std::u16string T2StringW(const TWCHAR* a_szText)
{
  return std::u16string(a_szText);
}

}  // namespace

TEST(T2String, CopySafeAlwaysFitsTheBuffer)
{
  char aNarrow[8];
  memset(aNarrow, '#', sizeof(aNarrow));
  EXPECT_EQ(T2String8::CopySafe(aNarrow, "abcdef", 4), aNarrow);
  // The size counts the terminator: 4 leaves room for three characters and a zero, and the fifth
  // cell keeps its filler. The explicit length keeps the embedded zero in the comparison.
  EXPECT_EQ(std::string(aNarrow, 5), std::string("abc\0#", 5));
  T2String8::CopySafe(aNarrow, "ab", 4);
  EXPECT_STREQ(aNarrow, "ab");
  // No room even for the terminator: nothing is written.
  memset(aNarrow, '#', sizeof(aNarrow));
  T2String8::CopySafe(aNarrow, "ab", 0);
  EXPECT_EQ(aNarrow[0], '#');

  TWCHAR aWide[8];
  for (TWCHAR& c : aWide) c = u'#';
  EXPECT_EQ(T2String16::CopySafe(aWide, u"abcdef", 4), aWide);
  EXPECT_TRUE(std::u16string(aWide, 5) == std::u16string(u"abc\0#", 5));
  T2String16::CopySafe(aWide, u"ab", 4);
  EXPECT_TRUE(T2StringW(aWide) == u"ab");
  T2String16::CopySafe(aWide, TNULL, 4);  // a null source has length 0
  EXPECT_TRUE(T2StringW(aWide) == u"");
}

TEST(T2String, BoundedFormatCutsTerminatesAndReports)
{
  struct Case
  {
    TINT32 iSize;
    TINT32 iResult;
    const char* szText;
    int iReports;
  };
  // The text 12345 needs six cells. Size 4 gives -1 and a report. Size 5 also loses the last digit
  // to the terminator, but returns 5 without a report, so the return value alone does not tell
  // that cut from the full result at size 8.
  const Case aCases[] = {{4, -1, "123", 1}, {5, 5, "1234", 0}, {8, 5, "12345", 0}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iSize);
    testsupport::TAssertCounter oCounter;
    char aNarrow[12];
    memset(aNarrow, '#', sizeof(aNarrow));
    EXPECT_EQ(T2String8::Format(aNarrow, rCase.iSize, "%d", 12345), rCase.iResult);
    EXPECT_STREQ(aNarrow, rCase.szText);
    for (size_t i = size_t(rCase.iSize); i < sizeof(aNarrow); ++i) EXPECT_EQ(aNarrow[i], '#');

    TWCHAR aWide[12];
    for (TWCHAR& c : aWide) c = u'#';
    EXPECT_EQ(T2String16::Format(aWide, rCase.iSize, u"%d", 12345), rCase.iResult);
    std::u16string oExpected(rCase.szText, rCase.szText + strlen(rCase.szText));
    EXPECT_TRUE(T2StringW(aWide) == oExpected);
    for (size_t i = size_t(rCase.iSize); i < 12; ++i) EXPECT_EQ(aWide[i], u'#');

    ASSERT_EQ(oCounter.Count(), 2 * rCase.iReports);
    for (const testsupport::TAssertCounter::Report& rReport : oCounter.Reports())
    {
      EXPECT_EQ(rReport.oExpression, "iResult != -1");
      EXPECT_EQ(rReport.oMessage, kT2StringOverflowMessage);
    }
  }
}

TEST(T2String, FormatWithoutRoomWritesNothing)
{
  testsupport::TAssertCounter oCounter;
  char aNarrow[4] = {'#', '#', '#', '#'};
  // Starting one cell in leaves aNarrow[0] to catch a terminator written at index size - 1, which
  // is -1 here.
  EXPECT_EQ(T2String8::Format(aNarrow + 1, 0, "%d", 7), -1);
  EXPECT_EQ(std::string(aNarrow, 4), "####");
  EXPECT_EQ(oCounter.Count(), 1);
}

TEST(T2String, UnboundedFormatAndForwarders)
{
  char aNarrow[32];
  EXPECT_EQ(T2String8::Format(aNarrow, "%s-%03d", "ab", 7), 6);
  EXPECT_STREQ(aNarrow, "ab-007");
  TWCHAR aWide[32];
  // In the wide formatter "%s" takes a wide string and "%S" a narrow one.
  EXPECT_EQ(T2String16::Format(aWide, u"%s/%S", u"w\u20AC", "n"), 4);
  EXPECT_TRUE(T2StringW(aWide) == u"w\u20AC/n");

  testsupport::TAssertCounter oCounter;
  EXPECT_EQ(TStringManager::String8Format(aNarrow, 4, "%s", "abcdef"), -1);
  EXPECT_STREQ(aNarrow, "abc");
  EXPECT_EQ(oCounter.Count(), 1);
}

TEST(T2String, FindCharAndFindString)
{
  char szNarrow[] = "abcabc";
  EXPECT_EQ(T2String8::FindChar(szNarrow, 'c'), szNarrow + 2);
  EXPECT_EQ(T2String8::FindChar(szNarrow, 'z'), nullptr);
  // Unlike strchr, a search for the terminator finds nothing.
  EXPECT_EQ(T2String8::FindChar(szNarrow, '\0'), nullptr);
  EXPECT_EQ(T2String8::FindChar("", '\0'), nullptr);
  EXPECT_EQ(T2String8::FindString(szNarrow, "ca"), szNarrow + 2);
  EXPECT_EQ(T2String8::FindString(szNarrow, ""), szNarrow);
  EXPECT_EQ(TStringManager::String8FindString(szNarrow, "cb"), nullptr);

  TWCHAR szWide[] = u"abcabc";
  EXPECT_EQ(T2String16::FindChar(szWide, u'c'), szWide + 2);
  EXPECT_EQ(T2String16::FindChar(szWide, u'\0'), nullptr);
  EXPECT_EQ(T2String16::FindString(szWide, u"ca"), szWide + 2);
  EXPECT_EQ(T2String16::FindString(szWide, u""), szWide);
  EXPECT_EQ(T2String16::FindString(szWide, u"abcd"), nullptr);
}

TEST(T2String, CaseClassesAndMapping)
{
  // The check is for the absence of upper case letters, so digits, signs and the empty string
  // pass.
  EXPECT_TRUE(T2String8::IsLowerCase("abc 123 !?_"));
  EXPECT_TRUE(T2String8::IsLowerCase(""));
  EXPECT_FALSE(T2String8::IsLowerCase("abC1"));
  EXPECT_TRUE(T2String8::IsUpperCase("ABC 1"));
  EXPECT_FALSE(T2String8::IsUpperCase("ABc"));
  EXPECT_TRUE(T2String8::IsLowerCase("\xC9"));  // only ASCII letters have a case

  char szNarrow[] = "MiXeD 1\xC9";
  T2String8::ToLowerCase(szNarrow);
  EXPECT_STREQ(szNarrow, "mixed 1\xC9");
  T2String8::ToUpperCase(szNarrow);
  EXPECT_STREQ(szNarrow, "MIXED 1\xC9");
  TStringManager::String8ToLowerCase(szNarrow);
  EXPECT_STREQ(szNarrow, "mixed 1\xC9");

  EXPECT_TRUE(T2String16::IsLowerCase(u"abc 123"));
  EXPECT_TRUE(T2String16::IsLowerCase(u""));
  EXPECT_FALSE(T2String16::IsLowerCase(u"abcD"));
  EXPECT_FALSE(T2String16::IsLowerCase(u"\u00C9"));  // the wide table knows Latin-1
  EXPECT_TRUE(T2String16::IsUpperCase(u"ABC"));
  TWCHAR szWide[] = u"MiXeD\u00C9";
  T2String16::ToLowerCase(szWide);
  // The mapping leaves U+00C9 alone, though the wide case check above counts it as upper case;
  // lowered text can therefore still fail IsLowerCase.
  EXPECT_TRUE(T2StringW(szWide) == u"mixed\u00C9");
  T2String16::ToUpperCase(szWide);
  EXPECT_TRUE(T2StringW(szWide) == u"MIXED\u00C9");

  EXPECT_EQ(T2String16::CharToUpperCase('a'), u'A');
  EXPECT_EQ(T2String16::CharToUpperCase(0xE9), TWCHAR(0x00E9));
}

TEST(T2String, CompareCopyAndConcat)
{
  EXPECT_EQ(T2String8::Compare("abc", "abc"), 0);
  EXPECT_EQ(T2String8::Compare("abc", "abd"), -1);
  EXPECT_EQ(T2String8::Compare("abd", "abc"), 1);
  // As an unsigned byte 0xE9 is 233 and sorts after 'a' at 97; as a signed one it would be -23 and
  // sort before.
  EXPECT_EQ(T2String8::Compare("\xE9", "a"), 1);  // unsigned order
  EXPECT_EQ(T2String8::Compare("abX", "abY", 2), 0);
  EXPECT_EQ(T2String8::CompareNoCase("HeLLo", "hello"), 0);
  EXPECT_EQ(T2String8::CompareNoCase("abcX", "ABCy", 3), 0);
  // Shows that folding goes to lower case: '_' is 95, below 'b' at 98 but above 'B' at 66, so
  // folding upwards would give 1.
  EXPECT_EQ(T2String8::CompareNoCase("a_", "aB"), -1);
  EXPECT_EQ(TStringManager::String8Compare("a", "b"), -1);
  EXPECT_EQ(TStringManager::String8CompareNoCase("A", "a", TUINT32(-1)), 0);
  EXPECT_EQ(T2String16::Compare(u"abc", u"abd"), -1);
  EXPECT_EQ(T2String16::Compare(u"\uFFFF", u"a"), 1);
  EXPECT_EQ(T2String16::Compare(u"abX", u"abY", 2), 0);
  EXPECT_EQ(T2String16::CompareNoCase(u"HeLLo", u"hello"), 0);

  char aNarrow[8];
  memset(aNarrow, '#', sizeof(aNarrow));
  T2String8::Copy(aNarrow, "ab", 4);
  EXPECT_EQ(std::string(aNarrow, 5), std::string("ab\0\0#", 5));  // padded
  // Just two characters are written; the zero checked in the third cell is left from the padding
  // of the copy before.
  T2String8::Copy(aNarrow, "wxyz", 2);
  EXPECT_EQ(std::string(aNarrow, 3), std::string("wx\0", 3));  // not terminated by the copy
  T2String8::Copy(aNarrow, "ab");
  T2String8::Concat(aNarrow, "cdef", 2);
  EXPECT_STREQ(aNarrow, "abcd");
  T2String8::Concat(aNarrow, "ef");
  EXPECT_STREQ(TStringManager::String8Copy(aNarrow, "xyz"), "xyz");
  EXPECT_EQ(TStringManager::String8Length("abcdef"), 6u);

  TWCHAR aWide[8];
  T2String16::Copy(aWide, u"ab");
  T2String16::Concat(aWide, u"cdef", 2);
  EXPECT_TRUE(T2StringW(aWide) == u"abcd");
  TStringManager::String16Copy(aWide, u"xyz");
  EXPECT_EQ(TStringManager::String16Length(aWide), 3u);
}

TEST(T2String, CreateCopy)
{
  // The copy belongs to the caller, who releases it with delete[].
  char* pNarrow = T2String8::CreateCopy("hello");
  EXPECT_STREQ(pNarrow, "hello");
  delete[] pNarrow;
  pNarrow = T2String8::CreateCopy("hello", 3);
  EXPECT_STREQ(pNarrow, "hel");
  delete[] pNarrow;

  TWCHAR* pWide = T2String16::CreateCopy(u"hello", 2);
  EXPECT_TRUE(T2StringW(pWide) == u"he");
  delete[] pWide;
  // A null source still yields an allocated, empty string that has to be released.
  pWide = T2String16::CreateCopy(TNULL);
  EXPECT_TRUE(T2StringW(pWide) == u"");
  delete[] pWide;
}

TEST(T2String, LengthOfNullWideStringIsZero)
{
  EXPECT_EQ(T2String16::Length(TNULL), 0u);
  EXPECT_EQ(T2String16::Length(u"abc"), 3u);
  EXPECT_EQ(T2String8::Length("abc"), 3u);
}

TEST(T2String, MoveIsOverlapSafe)
{
  // One place right inside its own buffer: every character and the terminator.
  TWCHAR aBuffer[10] = u"abcdef";
  // The rest of the array is zero, so without this mark a missing terminator at index 7 would go
  // unseen.
  aBuffer[7] = u'#';
  EXPECT_EQ(T2String16::Move(aBuffer + 1, aBuffer, TUINT32(-1)), aBuffer + 1);
  EXPECT_TRUE(T2StringW(aBuffer) == u"aabcdef");

  // A counted move up copies count + 1 characters, last first.
  TWCHAR aCounted[10] = u"abcdef";
  // Count 3 moves a, b, c and d to indexes 2 to 5; the old zero at 6 still ends the text.
  T2String16::Move(aCounted + 2, aCounted, 3);
  EXPECT_TRUE(T2StringW(aCounted) == u"ababcd");

  // Down: a forward copy.
  TWCHAR aDown[10] = u"abcdef";
  T2String16::Move(aDown, aDown + 2, TUINT32(-1));
  EXPECT_TRUE(T2StringW(aDown) == u"cdef");
}

TEST(T2String, WidthConversionsWidenSignedAndRoundTrip)
{
  const char szBytes[] = {'A', char(0xE9), char(0x80), char(0xFF), 0};
  TWCHAR aWide[8];
  EXPECT_EQ(TStringManager::String8ToString16(aWide, szBytes), aWide);
  EXPECT_EQ(aWide[0], u'A');
  // The byte 0xE9 is widened as the signed value -23, which gives 0xFFE9, not the Latin-1 code
  // 0x00E9.
  EXPECT_EQ(aWide[1], TWCHAR(0xFFE9));
  EXPECT_EQ(aWide[2], TWCHAR(0xFF80));
  EXPECT_EQ(aWide[3], TWCHAR(0xFFFF));
  EXPECT_EQ(aWide[4], 0);

  char aBack[8];
  EXPECT_EQ(TStringManager::String16ToString8(aBack, aWide), aBack);
  // Narrowing keeps the low byte, so 0xFFE9 returns to 0xE9 and the text survives the round trip.
  EXPECT_STREQ(aBack, szBytes);

  // The count bounds the conversion; the result is terminated.
  TStringManager::String8ToString16(aWide, "abcdef", 3);
  EXPECT_TRUE(T2StringW(aWide) == u"abc");
  // Count 10 exceeds both the text and the 8-byte buffer, so the conversion has to stop at the
  // terminator, after seven bytes.
  TStringManager::String16ToString8(aBack, u"abcdef", 10);
  EXPECT_STREQ(aBack, "abcdef");
}

TEST(T2String, WidthConversionsRefuseNullPointers)
{
  testsupport::TAssertCounter oCounter;
  TWCHAR aWide[4] = {u'#', 0};
  // A refused call reports, leaves the buffer alone and still returns the destination it was
  // given, even when that is null.
  EXPECT_EQ(TStringManager::String8ToString16(aWide, TNULL), aWide);
  EXPECT_EQ(aWide[0], u'#');
  EXPECT_EQ(TStringManager::String16ToString8(TNULL, u"abc"), nullptr);
  ASSERT_EQ(oCounter.Count(), 2);
  EXPECT_EQ(oCounter.Reports()[0].oExpression, "( a_UnicodeString != TNULL ) && ( a_CharString != TNULL )");
}

TEST(T2String, IntToString)
{
  char aNarrow[40];
  // Base 16 prints the 32-bit pattern, 2^32 - 255 = ffffff01, while base 10 prints a sign.
  T2String8::IntToString(-255, aNarrow, 16);
  EXPECT_STREQ(aNarrow, "ffffff01");
  T2String8::IntToString(-255, aNarrow, 10);
  EXPECT_STREQ(aNarrow, "-255");
  // In this form the third argument is the buffer size and the base comes last; in the short form
  // above the third argument is the base.
  T2String8::IntToString(255, aNarrow, 40, 2);
  EXPECT_STREQ(aNarrow, "11111111");
  // The sized form keeps to its buffer.
  memset(aNarrow, '#', sizeof(aNarrow));
  T2String8::IntToString(-123456, aNarrow, 4, 10);
  EXPECT_EQ(std::string(aNarrow, 5), std::string("-12\0#", 5));

  TWCHAR aWide[40];
  T2String16::IntToString(-255, aWide, 16);
  EXPECT_TRUE(T2StringW(aWide) == u"ffffff01");
  T2String16::IntToString(-255, aWide, 40, 10);
  EXPECT_TRUE(T2StringW(aWide) == u"-255");
}

TEST(T2String, TextToNumbersAndSpaces)
{
  EXPECT_EQ(T2String8::StringToInt("  -42abc"), -42);
  EXPECT_EQ(T2String8::StringToInt("+17"), 17);
  EXPECT_EQ(T2String8::StringToInt("abc"), 0);
  // Too large a number stops at the largest 32-bit signed value instead of wrapping.
  EXPECT_EQ(T2String8::StringToInt("99999999999"), 2147483647);
  EXPECT_FLOAT_EQ(T2String8::StringToFloat(" 1.25x"), 1.25f);
  EXPECT_EQ(T2String16::StringToInt(u"\t-7"), -7);
  EXPECT_FLOAT_EQ(T2String16::StringToFloat(u"  -0.5"), -0.5f);

  char szNarrow[] = " \t\r\n x ";
  EXPECT_EQ(T2String8::SkipSpaces(szNarrow), szNarrow + 5);
  EXPECT_EQ(*T2String8::SkipSpaces("   "), '\0');
  TWCHAR szWide[] = u" \u3000x";
  // U+3000, the ideographic space, counts as a space in the wide version.
  EXPECT_EQ(T2String16::SkipSpaces(szWide), szWide + 2);
}

TEST(T2String, DefaultAllocatorIsTheGlobalOne)
{
  EXPECT_EQ(T2String8::GetDefaultAllocatorCB(), GetGlobalAllocator());
  EXPECT_EQ(T2String16::GetDefaultAllocatorCB(), GetGlobalAllocator());
  EXPECT_EQ(T2String8::sm_pDefaultAllocatorCB, GetGlobalAllocator());
  EXPECT_EQ(T2String16::sm_pDefaultAllocatorCB, GetGlobalAllocator());
}
