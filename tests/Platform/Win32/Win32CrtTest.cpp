/*
 * Pins down the results of the Microsoft-style C runtime routines from Win32/Win32Crt.h: bounded
 * formatting, text comparison and conversion, 16-bit string handling and 32-bit time. The
 * formatting tests pass their arguments through small variadic helpers to _vsnprintf or
 * _vsnwprintf. Two of these return the finished text, and two fill a marked buffer so that a test
 * sees which characters were stored. Expected formatting results are literals, so they don't
 * depend on the host's printf, while the time test takes the host's clock and localtime_r as its
 * reference. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Win32/Win32Crt.h"

namespace {

// Builds the string from the returned length, not from a terminator, because a text that exactly
// fills the buffer is stored without one. A negative result fails the test and yields "<cut>";
// converting -1 to size_t would ask for an enormous string.
std::string Narrow(const char* a_szFormat, ...)
{
  char aBuffer[256];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  int iResult = _vsnprintf(aBuffer, sizeof(aBuffer), a_szFormat, vArgs);
  va_end(vArgs);
  EXPECT_GE(iResult, 0) << a_szFormat;
  return iResult < 0 ? std::string("<cut>") : std::string(aBuffer, size_t(iResult));
}

std::u16string Wide(const char16_t* a_szFormat, ...)
{
  char16_t aBuffer[256];
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // The count is in characters, not bytes: sizeof(aBuffer) would be 512 here and allow writes past
  // the 256 elements.
  int iResult = _vsnwprintf(aBuffer, 256, a_szFormat, vArgs);
  va_end(vArgs);
  EXPECT_GE(iResult, 0);
  return iResult < 0 ? std::u16string(u"<cut>") : std::u16string(aBuffer, size_t(iResult));
}

// Copies the bit pattern unchanged, so a test can choose the sign, the quiet bit and the payload
// of a NaN, which arithmetic doesn't let it do reliably.
double DoubleFromBits(uint64_t a_uiBits)
{
  double fValue;
  memcpy(&fValue, &a_uiBits, sizeof(fValue));
  return fValue;
}

// Bounded call into a guarded buffer: returns the result and the characters
// written, and checks that nothing was written past the count.
template <typename C>
struct Bounded
{
  // The formatter's own return value: the text length, or -1 when the text was cut.
  int iResult;
  std::basic_string<C> oStored;  // the count characters, terminator included if stored
};

// The count must not exceed the 32 characters of the buffer, since that many are copied into the
// result whether or not the formatter stored them. Positions it left alone show up there as '#'.
Bounded<char> NarrowInto(size_t a_uiCount, const char* a_szFormat, ...)
{
  char aBuffer[32];
  memset(aBuffer, '#', sizeof(aBuffer));
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  int iResult = _vsnprintf(aBuffer, a_uiCount, a_szFormat, vArgs);
  va_end(vArgs);
  // Starting at the count itself catches a terminator stored one too far: with count 5 and
  // "12345", aBuffer[5] must still be '#'.
  for (size_t i = a_uiCount; i < sizeof(aBuffer); ++i) EXPECT_EQ(aBuffer[i], '#') << "written past the count at " << i;
  return {iResult, std::string(aBuffer, a_uiCount)};
}

Bounded<char16_t> WideInto(size_t a_uiCount, const char16_t* a_szFormat, ...)
{
  char16_t aBuffer[32];
  // The marker is assigned element by element because memset works on bytes and would leave 0x2323
  // in each 16-bit unit instead of u'#'.
  for (char16_t& c : aBuffer) c = u'#';
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  int iResult = _vsnwprintf(aBuffer, a_uiCount, a_szFormat, vArgs);
  va_end(vArgs);
  for (size_t i = a_uiCount; i < 32; ++i) EXPECT_EQ(aBuffer[i], u'#') << "written past the count at " << i;
  return {iResult, std::u16string(aBuffer, a_uiCount)};
}

}  // namespace

TEST(Win32CrtFormat, LegacyBoundedRulesNarrow)
{
  // Shorter: stored with a terminator, length returned.
  Bounded<char> oShort = NarrowInto(8, "%d", 12345);
  EXPECT_EQ(oShort.iResult, 5);
  // The explicit length keeps the embedded NUL and what follows it. The two '#' show that the rest
  // of the buffer is not padded.
  EXPECT_EQ(oShort.oStored, std::string("12345\0##", 8));
  // Exactly count: stored unterminated, count returned.
  Bounded<char> oExact = NarrowInto(5, "%d", 12345);
  EXPECT_EQ(oExact.iResult, 5);
  EXPECT_EQ(oExact.oStored, "12345");
  // Longer: the first count characters, unterminated, -1.
  Bounded<char> oLong = NarrowInto(4, "%d", 12345);
  EXPECT_EQ(oLong.iResult, -1);
  EXPECT_EQ(oLong.oStored, "1234");
  // Count 0 with a buffer: nothing stored.
  EXPECT_EQ(NarrowInto(0, "%s", "x").iResult, -1);
  // An empty text has length 0, equal to the count, so it is an exact fit and returns 0 where "x"
  // returns -1.
  EXPECT_EQ(NarrowInto(0, "").iResult, 0);
  // Literal text is cut the same way as conversions.
  EXPECT_EQ(NarrowInto(3, "abcdef").oStored, "abc");
}

TEST(Win32CrtFormat, LegacyBoundedRulesWide)
{
  Bounded<char16_t> oShort = WideInto(8, u"%s", u"abcde");
  EXPECT_EQ(oShort.iResult, 5);
  EXPECT_EQ(oShort.oStored, std::u16string(u"abcde\0##", 8));
  Bounded<char16_t> oExact = WideInto(5, u"%s", u"abcde");
  EXPECT_EQ(oExact.iResult, 5);
  EXPECT_EQ(oExact.oStored, u"abcde");
  // The count limits the whole output, not each conversion: "%d" supplies "12" and "%s" may add
  // only "34" of its "345".
  Bounded<char16_t> oLong = WideInto(4, u"%d%s", 12, u"345");
  EXPECT_EQ(oLong.iResult, -1);
  EXPECT_EQ(oLong.oStored, u"1234");
}

// A null buffer is accepted only with count 0, and the call then just measures: "123-abcd" gives
// 8. A null buffer with a count of 4, or a null format, gives -1.
TEST(Win32CrtFormat, NullBufferMeasuresAndBadArgumentsFail)
{
  EXPECT_EQ(_snprintf(nullptr, 0, "%d-%s", 123, "abcd"), 8);
  EXPECT_EQ(_snwprintf(nullptr, 0, u"%d", -5), 2);
  EXPECT_EQ(_snprintf(nullptr, 4, "x"), -1);
  char aBuffer[4];
  EXPECT_EQ(_snprintf(aBuffer, sizeof(aBuffer), nullptr), -1);
}

TEST(Win32CrtFormat, NarrowConversions)
{
  // Each row pairs the formatted text with the expected one. Some values are worth tracing: "%hd"
  // keeps the low 16 bits of 0x12345, which are 0x2345 or 9029, and "%hu" turns 70000 into 70000 -
  // 65536 = 4464. A width of -4 taken from "*" means left-justified in 4 columns, and a precision
  // of -1 counts as none given. A null string is replaced by "(null)" before the precision
  // applies, so "%.3s" prints "(nu".
  const std::vector<std::pair<std::string, std::string>> aCases = {
      {Narrow("%d|%i|%5d|%-5d|%05d", 12345, -7, 42, 42, 42), "12345|-7|   42|42   |00042"},
      {Narrow("%+d|% d|%.3d|%.0d|%+.2d", 7, 7, 5, 0, -3), "+7| 7|005||-03"},
      {Narrow("%*d|%-*d|%*d|%.*d|%.*d", 4, 7, 4, 7, -4, 7, 3, 7, -1, 7), "   7|7   |7   |007|7"},
      {Narrow("%u|%x|%X|%#x|%o|%#o|%#x", -1, 255, 255, 255, 8, 8, 0), "4294967295|ff|FF|0xff|10|010|0"},
      // "l" is 32 bits, 64 bits come from "ll", "I64" and "j"; "I" and "z" are pointer size.
      {Narrow("%lu|%lx|%ld", 4000000000u, 0xFFFFFFFFu, -2), "4000000000|ffffffff|-2"},
      {Narrow("%lld|%I64d|%I64X|%jd", -5000000000ll, 5000000000ll, 0x123456789ABCull, -1ll),
       "-5000000000|5000000000|123456789ABC|-1"},
      {Narrow("%I32d|%I32u|%Iu|%zu|%zd", -5, 5u, size_t(1) << 40, size_t(7), ptrdiff_t(-8)), "-5|5|1099511627776|7|-8"},
      {Narrow("%hd|%hu|%hhd|%hhu|%hx", 0x12345, 70000, 0x1FF, 0x1FF, -1), "9029|4464|-1|255|ffff"},
      {Narrow("[%c][%3c][%-3c][%03c]", 'A', 'b', 'c', 'd'), "[A][  b][c  ][00d]"},
      // "%C", "%lc" and "%wc" take a 16-bit character; unrepresentable ones become '?'.
      {Narrow("%C%lc%wc%hc%C", int(u'W'), int(u'x'), int(u'y'), 'z', int(u'\u20AC')), "Wxyz?"},
      {Narrow("%s|%5s|%-5s|%.2s|%05s", "abc", "ab", "ab", "abc", "ab"), "abc|   ab|ab   |ab|000ab"},
      {Narrow("%s|%.3s|%8s", (const char*)nullptr, (const char*)nullptr, (const char*)nullptr), "(null)|(nu|  (null)"},
      // "%S", "%ls" and "%ws" take a 16-bit string; "%hs" and "%hS" a narrow one.
      {Narrow("%S|%ls|%ws|%hs|%hS|%.2S", u"wide", u"w2", u"w3", "n1", "n2", u"cut"), "wide|w2|w3|n1|n2|cu"},
      {Narrow("%S|%S", (const char16_t*)nullptr, u"\u00E9\u20AC"), "(null)|\xE9?"},
      {Narrow("%p|%20p|%-18p|%p", (void*)0x1234, (void*)0xABCDEF, (void*)0x1, (void*)nullptr),
       "0000000000001234|    0000000000ABCDEF|0000000000000001  |0000000000000000"},
      {Narrow("%f|%.2f|%8.3f|%+.1f|%010.2f|%lf|%.0f", 1.5, 3.14159, -1.5, 2.0, -3.5, 2.5, 2.75),
       "1.500000|3.14|  -1.500|+2.0|-000003.50|2.500000|3"},
      {Narrow("%e|%E|%.2e|%g|%G|%g|%#g", 12345.678, 0.00012, 1.0, 0.0001, 1e-10, 100000.0, 1.0),
       "1.234568e+04|1.200000E-04|1.00e+00|0.0001|1E-10|100000|1.00000"},
      // Hexadecimal floats show all 13 fraction digits unless a precision is given.
      {Narrow("%a|%A|%.2a|%a", 1.0, -2.5, 1.0, 0.0), "0x1.0000000000000p+0|-0X1.4000000000000P+1|0x1.00p+0|0x0.0000000000000p+0"},
      {Narrow("%f|%F|%e|%+f|%6.1f", 1.0 / 0.0, 1.0 / 0.0, -1.0 / 0.0, 1.0 / 0.0, 1.0 / 0.0), "inf|INF|-inf|+inf|   inf"},
      {Narrow("%f|%f|%e|%F|%G|%7f", DoubleFromBits(0xFFF8000000000000ull), DoubleFromBits(0x7FF8000000000000ull),
              DoubleFromBits(0x7FF4000000000000ull), DoubleFromBits(0xFFF8000000000001ull),
              DoubleFromBits(0xFFF8000000000000ull), DoubleFromBits(0x7FF8000000000000ull)),
       "-nan(ind)|nan|nan(snan)|-NAN|-NAN(IND)|    nan"},
      {Narrow("%Lf|%.1Le", 1.25L, 150.0L), "1.250000|1.5e+02"},
      // "%%", unknown conversions (and "%n") are printed as they stand, taking no argument.
      {Narrow("100%%|%y|%n|%d|50%", 9), "100%|%y|%n|9|50%"},
  };
  for (const auto& [oActual, oExpected] : aCases) EXPECT_EQ(oActual, oExpected);
}

TEST(Win32CrtFormat, WideConversions)
{
  // Where char is signed, int(char(0xE9)) arrives as -23, so the "%C" row also checks that the
  // argument is reduced to one byte before it is widened to U+00E9. The unknown "%q" is printed as
  // it stands, as in the narrow function.
  const std::vector<std::pair<std::u16string, std::u16string>> aCases = {
      // In the wide function "%s" and "%c" are wide, "%S", "%C", "%hs" and "%hc" narrow.
      {Wide(u"%s|%ls|%ws|%S|%hs|%hS", u"w\u20AC", u"a", u"b", "n", "h", "H"), u"w\u20AC|a|b|n|h|H"},
      {Wide(u"%c%C%hc%lc%wc", int(u'\u20AC'), 'n', 'h', int(u'l'), int(u'w')), u"\u20ACnhlw"},
      // Narrow bytes above 0x7F become the code units 0x80 to 0xFF.
      {Wide(u"%S|%C", "\xE9", int(char(0xE9))), u"\u00E9|\u00E9"},
      {Wide(u"%s|%S|%.2s", (const char16_t*)nullptr, (const char*)nullptr, (const char16_t*)nullptr), u"(null)|(null)|(n"},
      {Wide(u"%5s|%-4s|%.1s", u"ab", u"ab", u"xyz"), u"   ab|ab  |x"},
      {Wide(u"%d|%05.1f|%x|%I64d|%lu", -42, 2.5, 0xBEEF, 1ll << 40, 4000000000u), u"-42|002.5|beef|1099511627776|4000000000"},
      {Wide(u"%p|%e|%%|%q", (void*)0xFACE, 1.0), u"000000000000FACE|1.000000e+00|%|%q"},
  };
  for (const auto& [oActual, oExpected] : aCases) EXPECT_TRUE(oActual == oExpected);
}

TEST(Win32CrtStrings, CaseInsensitiveCompareFoldsToLowerCase)
{
  EXPECT_EQ(_stricmp("Hello", "hELLO"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_GT(_stricmp("abcd", "ABC"), 0);
  // '_' lies between the upper- and lower-case letters: folding to lower case
  // puts it before the letters.
  EXPECT_LT(_stricmp("a_", "aB"), 0);
  EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
  EXPECT_NE(_strnicmp("abcX", "ABCy", 4), 0);
  // With a count of 0 nothing is compared, so even different strings are equal.
  EXPECT_EQ(_strnicmp("a", "b", 0), 0);
  // Only ASCII letters have a case.
  EXPECT_NE(_stricmp("\xC9", "\xE9"), 0);
  // Bytes compare as unsigned values: 0xE9 is 233 and follows 'a' at 97, while as a signed char it
  // would be -23 and come first.
  EXPECT_GT(_stricmp("\xE9", "a"), 0);

  EXPECT_EQ(_wcsicmp(u"Hello", u"hELLO"), 0);
  EXPECT_LT(_wcsicmp(u"a_", u"aB"), 0);
  EXPECT_NE(_wcsicmp(u"\u00C9", u"\u00E9"), 0);
  EXPECT_EQ(_wcsnicmp(u"abcX", u"ABCy", 3), 0);
  EXPECT_GT(_wcsnicmp(u"abcY", u"ABCx", 4), 0);
}

// Only base 10 writes a minus sign. The other bases show the 32-bit two's complement pattern, so
// -255 becomes ffffff01 in base 16 and -1 becomes 32 ones in base 2, which with the terminator is
// 33 characters.
TEST(Win32CrtStrings, IntegerToText)
{
  char aBuffer[40];
  EXPECT_STREQ(_itoa(-255, aBuffer, 16), "ffffff01");
  EXPECT_STREQ(_itoa(-255, aBuffer, 10), "-255");
  EXPECT_STREQ(_itoa(-1, aBuffer, 2), "11111111111111111111111111111111");
  // The magnitude 2147483648 doesn't fit in an int, so a conversion that simply negates the value
  // would overflow here.
  EXPECT_STREQ(_itoa(INT_MIN, aBuffer, 10), "-2147483648");
  EXPECT_STREQ(_itoa(0, aBuffer, 10), "0");
  // 71 is 1 * 36 + 35, and digit 35 is 'z', the last one available.
  EXPECT_STREQ(_itoa(71, aBuffer, 36), "1z");
  EXPECT_STREQ(_itoa(-8, aBuffer, 8), "37777777770");

  char16_t aWide[40];
  EXPECT_TRUE(std::u16string(_itow(-255, aWide, 16)) == u"ffffff01");
  EXPECT_TRUE(std::u16string(_itow(-255, aWide, 10)) == u"-255");
}

TEST(Win32CrtStrings, WideTextToNumbers)
{
  EXPECT_EQ(_wtoi(u"  -42abc"), -42);
  EXPECT_EQ(_wtoi(u"+7"), 7);
  EXPECT_EQ(_wtoi(u"x1"), 0);
  // The ideographic space U+3000 is skipped as leading white space, just like the tab.
  EXPECT_EQ(_wtoi(u"\u3000\t12"), 12);
  // Values outside the int range stop at the nearest limit instead of wrapping round.
  EXPECT_EQ(_wtoi(u"99999999999"), INT_MAX);
  EXPECT_EQ(_wtoi(u"-99999999999"), INT_MIN);
  EXPECT_DOUBLE_EQ(_wtof(u" 2.5e1x"), 25.0);
  EXPECT_DOUBLE_EQ(_wtof(u"-0.125\u00E9"), -0.125);
  EXPECT_DOUBLE_EQ(_wtof(u"abc"), 0.0);
}

TEST(Win32CrtStrings, WideRoutines)
{
  // One buffer serves all the copy and append steps, so each expectation depends on what the calls
  // before it left behind.
  char16_t aBuffer[12];
  for (char16_t& c : aBuffer) c = u'#';
  crt16::wcsncpy(aBuffer, u"ab", 5);
  EXPECT_TRUE(std::u16string(aBuffer, 6) == std::u16string(u"ab\0\0\0#", 6));  // padded with NULs
  // The NUL at index 3 is left from the padding of the previous copy; this call stores three
  // characters and no terminator.
  crt16::wcsncpy(aBuffer, u"abcdef", 3);
  EXPECT_TRUE(std::u16string(aBuffer, 4) == std::u16string(u"abc\0", 4));  // longer source: unterminated
  crt16::wcscpy(aBuffer, u"ab");
  // At most two characters are appended, but a terminator always follows them, and wcscat needs it
  // to find the end.
  crt16::wcsncat(aBuffer, u"cdef", 2);
  EXPECT_TRUE(std::u16string(aBuffer) == u"abcd");
  crt16::wcscat(aBuffer, u"ef");
  EXPECT_TRUE(std::u16string(aBuffer) == u"abcdef");
  EXPECT_EQ(crt16::wcslen(aBuffer), 6u);

  EXPECT_EQ(crt16::wcscmp(u"abc", u"abc"), 0);
  EXPECT_LT(crt16::wcscmp(u"ab", u"abc"), 0);
  EXPECT_GT(crt16::wcscmp(u"\uFFFF", u"a"), 0);  // unsigned order
  EXPECT_EQ(crt16::wcsncmp(u"abX", u"abY", 2), 0);

  const char16_t* szText = u"hello world";
  EXPECT_EQ(crt16::wcsstr(szText, u"wor"), szText + 6);
  EXPECT_EQ(crt16::wcsstr(szText, u""), szText);
  EXPECT_EQ(crt16::wcsstr(szText, u"worlds"), nullptr);
  EXPECT_EQ(crt16::wcschr(szText, u'o'), szText + 4);
  // The terminator counts as part of the string, so searching for it gives the end, at index 11.
  EXPECT_EQ(crt16::wcschr(szText, u'\0'), szText + 11);
  EXPECT_EQ(crt16::wcschr(szText, u'z'), nullptr);

  EXPECT_EQ(crt16::towlower(u'Q'), u'q');
  EXPECT_EQ(crt16::towlower(u'\u00C9'), u'\u00C9');  // C locale: ASCII only
  EXPECT_EQ(crt16::towupper(u'q'), u'Q');
  // Classification reaches beyond ASCII although case mapping doesn't: U+00C9 is upper case, yet
  // towlower leaves it unchanged.
  EXPECT_TRUE(crt16::iswupper(u'\u00C9'));
  EXPECT_TRUE(crt16::iswlower(u'\u00E9'));
  // U+00D7 is the multiplication sign; it lies among the accented capitals but is no letter.
  EXPECT_FALSE(crt16::iswupper(u'\u00D7'));
  EXPECT_TRUE(crt16::iswspace(u'\u00A0'));
  EXPECT_TRUE(crt16::iswspace(u'\u3000'));
  EXPECT_FALSE(crt16::iswspace(u'x'));
}

TEST(Win32CrtTime, ClockAndLocalTime)
{
  __time32_t iStored = 0;
  __time32_t iNow = _time32(&iStored);
  EXPECT_EQ(iNow, iStored);
  time_t iReference = time(nullptr);
  // The two clocks are read one after the other, so a small difference is allowed for a second
  // that ticks over in between.
  EXPECT_LE(std::abs(int64_t(iReference) - int64_t(iNow)), 2);
  EXPECT_EQ(_time32(nullptr) >= iNow, true);

  // 365 days after the epoch is the start of 1971 in UTC, but still 1970 in zones west of it, so
  // the expected fields come from localtime_r rather than from constants.
  __time32_t iTime = 86400 * 365;
  tm* pTime = _localtime32(&iTime);
  ASSERT_NE(pTime, nullptr);
  time_t iWide = iTime;
  tm oExpected;
  // Filling the test's own struct keeps the reference conversion from overwriting the result that
  // pTime points to.
  localtime_r(&iWide, &oExpected);
  EXPECT_EQ(pTime->tm_year, oExpected.tm_year);
  EXPECT_EQ(pTime->tm_yday, oExpected.tm_yday);
  EXPECT_EQ(pTime->tm_hour, oExpected.tm_hour);

  // Times before 1970 are refused with a null result, as is a null pointer.
  __time32_t iNegative = -1;
  EXPECT_EQ(_localtime32(&iNegative), nullptr);
  EXPECT_EQ(_localtime32(nullptr), nullptr);
}
