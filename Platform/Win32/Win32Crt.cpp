/*
 * Gives the Windows C runtime's formatting, comparison, number and time functions, with wide text
 * as 16-bit units. The printf family meets in FormatBounded, which runs one parser over the
 * format; each conversion takes its argument from a shared argument list and writes into a
 * counting output that drops what does not fit. Numbers are handed to the C library's snprintf
 * with a rebuilt format, while strings, characters and NaNs are padded here. The remaining
 * functions are small and independent, and their case mapping is ASCII only, whatever the locale.
 */
#include "Win32/Win32Crt.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Formatting engine, shared by the narrow and the wide functions.

// Collects the output: characters beyond the count are counted but dropped.
template <typename C>
class FormatOutput
{
public:
  FormatOutput(C* a_pBuffer, size_t a_uiCount) : m_pBuffer(a_pBuffer), m_uiCount(a_uiCount) {}

  void Put(C a_cChar)
  {
    // The length grows even when nothing is stored, so Finish can tell whether the text fitted,
    // and a null buffer with a count of 0 can be used to measure.
    if (m_uiLength < m_uiCount) m_pBuffer[m_uiLength] = a_cChar;
    ++m_uiLength;
  }

  void Repeat(C a_cChar, size_t a_uiTimes)
  {
    for (size_t i = 0; i < a_uiTimes; ++i) Put(a_cChar);
  }

  // Narrow text produced by the C library (ASCII), widened as needed.
  void PutAscii(const char* a_pText, size_t a_uiLength)
  {
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended to 0xFFxx
    // in a 16-bit unit.
    for (size_t i = 0; i < a_uiLength; ++i) Put(C(static_cast<unsigned char>(a_pText[i])));
  }

  size_t Length() const { return m_uiLength; }

  // The legacy bounded result.
  int Finish()
  {
    // Three outcomes, shown for a count of 4: "abc" is terminated and gives 3; "abcd" fills the
    // buffer without a terminator and gives 4; "abcde" stores "abcd", again without a terminator,
    // and gives -1. Callers must not rely on a terminator unless the result is below the count.
    if (m_uiLength < m_uiCount)
    {
      m_pBuffer[m_uiLength] = C(0);
      return m_uiLength > size_t(INT_MAX) ? INT_MAX : int(m_uiLength);
    }
    if (m_uiLength == m_uiCount) return m_uiCount > size_t(INT_MAX) ? INT_MAX : int(m_uiCount);
    return -1;
  }

private:
  C* m_pBuffer;
  size_t m_uiCount;
  size_t m_uiLength = 0;
};

// The size prefix of a conversion. FetchInteger reads 32 bits for every value it has no case for,
// which is how "l" keeps the Windows size of long.
enum class Length
{
  None,
  Char,      // hh
  Short,     // h
  Long,      // l (32 bits; wide for c and s)
  LongLong,  // ll, I64, j
  Int32,     // I32
  Pointer,   // I, z, t
  Wide,      // w
  LongDouble // L
};

struct Conversion
{
  bool bLeft = false;
  bool bPlus = false;
  bool bSpace = false;
  bool bAlternate = false;
  bool bZero = false;
  int iWidth = 0;
  int iPrecision = -1;  // -1: none
  Length eLength = Length::None;
};

// Cap on width and precision. It also keeps ParseNumber inside an int: the largest value still
// multiplied is 16777215, which gives at most 167772159.
constexpr int kMaxField = 1 << 24;

// Flags of a C library conversion rebuilt from the parsed one.
char* AppendFlags(char* a_pOut, const Conversion& a_rConversion, bool a_bSignFlags, bool a_bAllowZero)
{
  // Writes at most five characters and no terminator; the callers' 24-byte buffers have room for
  // these and the rest of the format. Sign flags are left out for unsigned conversions, where C
  // gives them no meaning.
  if (a_rConversion.bLeft) *a_pOut++ = '-';
  if (a_bSignFlags && a_rConversion.bPlus) *a_pOut++ = '+';
  if (a_bSignFlags && a_rConversion.bSpace) *a_pOut++ = ' ';
  if (a_rConversion.bAlternate) *a_pOut++ = '#';
  if (a_bAllowZero && a_rConversion.bZero) *a_pOut++ = '0';
  return a_pOut;
}

// Runs snprintf with a rebuilt format and sends its text to the output.
template <typename C, typename... Args>
void EmitLibrary(FormatOutput<C>& a_rOut, const char* a_szFormat, Args... a_args)
{
  char aStack[512];
  // The first call also measures: up to 511 characters are used straight from the stack, longer
  // text is formatted again on the heap. The arguments are plain values, so they can be passed
  // twice. If snprintf or malloc fails, the conversion adds nothing and formatting goes on.
  int iLength = snprintf(aStack, sizeof(aStack), a_szFormat, a_args...);
  if (iLength < 0) return;
  if (size_t(iLength) < sizeof(aStack))
  {
    a_rOut.PutAscii(aStack, size_t(iLength));
    return;
  }
  char* pHeap = static_cast<char*>(malloc(size_t(iLength) + 1));
  if (!pHeap) return;
  snprintf(pHeap, size_t(iLength) + 1, a_szFormat, a_args...);
  a_rOut.PutAscii(pHeap, size_t(iLength));
  free(pHeap);
}

// Pads a field of a_uiLength characters written by a_fnWrite, as the
// runtime does for every conversion it formats itself ('0' pads with zeros).
template <typename C, typename Writer>
void EmitField(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, size_t a_uiLength, bool a_bZeroPad, Writer a_fnWrite)
{
  // Compared before subtracting, as the unsigned difference would wrap for text longer than the
  // field. Width 5 with "ab" gives 3 pads, put in front, or behind as spaces with '-', which thus
  // overrides '0'.
  size_t uiPad = size_t(a_rConversion.iWidth) > a_uiLength ? size_t(a_rConversion.iWidth) - a_uiLength : 0;
  if (!a_rConversion.bLeft) a_rOut.Repeat(C(a_bZeroPad && a_rConversion.bZero ? '0' : ' '), uiPad);
  a_fnWrite();
  if (a_rConversion.bLeft) a_rOut.Repeat(C(' '), uiPad);
}

// Narrow to wide as in the C locale: each byte is its own code unit.
inline char16_t WidenChar(char a_cChar)
{
  return char16_t(static_cast<unsigned char>(a_cChar));
}

// Wide to narrow as in the C locale: code units above 0xFF have no byte.
inline char NarrowChar(char16_t a_cChar)
{
  return a_cChar <= 0xFF ? char(a_cChar) : '?';
}

// A character of either width in the output's width.
template <typename C>
C ConvertChar(char a_cChar)
{
  if constexpr (sizeof(C) == 1)
    return a_cChar;
  else
    return WidenChar(a_cChar);
}

template <typename C>
C ConvertChar(char16_t a_cChar)
{
  if constexpr (sizeof(C) == 1)
    return NarrowChar(a_cChar);
  else
    return a_cChar;
}

template <typename C, typename S>
void EmitString(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, const S* a_pText)
{
  static const S s_aNull[] = {S('('), S('n'), S('u'), S('l'), S('l'), S(')'), S(0)};
  // A null string prints as "(null)" and still obeys the precision: "%.3s" gives "(nu".
  if (!a_pText) a_pText = s_aNull;
  size_t uiLength = 0;
  // No precision means no limit. The limit is tested before the character is read, so text with a
  // precision needs no terminator within that many characters.
  size_t uiMax = a_rConversion.iPrecision < 0 ? size_t(-1) : size_t(a_rConversion.iPrecision);
  while (uiLength < uiMax && a_pText[uiLength]) ++uiLength;
  EmitField(a_rOut, a_rConversion, uiLength, true, [&] {
    for (size_t i = 0; i < uiLength; ++i) a_rOut.Put(ConvertChar<C>(a_pText[i]));
  });
}

template <typename C, typename S>
void EmitChar(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, S a_cChar)
{
  EmitField(a_rOut, a_rConversion, 1, true, [&] { a_rOut.Put(ConvertChar<C>(a_cChar)); });
}

// Whether a c/s conversion takes wide characters: "h" forces narrow, "l" and
// "w" force wide, otherwise lower case is the function's own width.
bool TakesWide(bool a_bWideFunction, bool a_bUpper, Length a_eLength)
{
  if (a_eLength == Length::Short || a_eLength == Length::Char) return false;
  if (a_eLength == Length::Long || a_eLength == Length::Wide) return true;
  // Without a prefix, upper case means the other width: "%S" takes narrow text in a wide function
  // and wide text in a narrow one.
  return a_bUpper ? !a_bWideFunction : a_bWideFunction;
}

// Integer arguments as a 64-bit pattern, sign- or zero-extended from their size.
unsigned long long FetchInteger(va_list& a_rArgs, Length a_eLength, bool a_bSigned)
{
  // The list is passed by reference so that each read moves it on for the next conversion. Types
  // below int arrive promoted to int and are cut back here: -1 with "hh" becomes 255 when unsigned
  // and stays -1 when signed.
  switch (a_eLength)
  {
    case Length::Char:
    {
      int iValue = va_arg(a_rArgs, int);
      return a_bSigned ? static_cast<unsigned long long>(static_cast<long long>(static_cast<signed char>(iValue)))
                       : static_cast<unsigned char>(iValue);
    }
    case Length::Short:
    {
      int iValue = va_arg(a_rArgs, int);
      return a_bSigned ? static_cast<unsigned long long>(static_cast<long long>(static_cast<short>(iValue)))
                       : static_cast<unsigned short>(iValue);
    }
    case Length::LongLong:
      return va_arg(a_rArgs, unsigned long long);
    case Length::Pointer:
      return va_arg(a_rArgs, size_t);
    default:
    {
      unsigned int uiValue = va_arg(a_rArgs, unsigned int);
      return a_bSigned ? static_cast<unsigned long long>(static_cast<long long>(static_cast<int>(uiValue))) : uiValue;
    }
  }
}

// NaNs print as the Windows runtime prints them: "nan", "-nan(ind)" for the
// default indeterminate value, "nan(snan)" for a signalling one.
template <typename C>
void EmitNaN(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, bool a_bNegative, bool a_bSignalling, bool a_bIndeterminate,
             bool a_bUpper)
{
  // The longest text, "-nan(snan)", has 10 characters; no terminator is kept because the length is
  // passed on.
  char aText[16];
  char* pOut = aText;
  if (a_bNegative)
    *pOut++ = '-';
  else if (a_rConversion.bPlus)
    *pOut++ = '+';
  else if (a_rConversion.bSpace)
    *pOut++ = ' ';
  const char* szBody = a_bSignalling ? "nan(snan)" : a_bIndeterminate ? "nan(ind)" : "nan";
  for (const char* p = szBody; *p; ++p) *pOut++ = a_bUpper && *p >= 'a' && *p <= 'z' ? char(*p - 32) : *p;
  size_t uiLength = size_t(pOut - aText);
  // Never padded with zeros: "%06f" of a positive quiet NaN gives three spaces and "nan".
  EmitField(a_rOut, a_rConversion, uiLength, false, [&] { a_rOut.PutAscii(aText, uiLength); });
}

template <typename C>
void EmitFloat(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, char a_cConversion, va_list& a_rArgs)
{
  bool bUpper = a_cConversion >= 'A' && a_cConversion <= 'Z';
  int iPrecision = a_rConversion.iPrecision;
  // The runtime prints hexadecimal floats with all 13 fraction digits.
  if (iPrecision < 0 && (a_cConversion == 'a' || a_cConversion == 'A')) iPrecision = 13;

  char aFormat[24];
  char* pFormat = aFormat;
  *pFormat++ = '%';
  // Width, and precision if there is one, are passed as '*' arguments, so the rebuilt format stays
  // short whatever their values. Without a precision the C library applies its own default.
  pFormat = AppendFlags(pFormat, a_rConversion, true, true);
  *pFormat++ = '*';
  if (iPrecision >= 0)
  {
    *pFormat++ = '.';
    *pFormat++ = '*';
  }
  if (a_rConversion.eLength == Length::LongDouble)
  {
    long double fValue = va_arg(a_rArgs, long double);
    // NaNs are caught after the argument has been read, so the next conversion still finds its
    // own. For long double only the sign is told apart, not the kind of NaN.
    if (std::isnan(fValue))
    {
      EmitNaN(a_rOut, a_rConversion, std::signbit(fValue), false, false, bUpper);
      return;
    }
    *pFormat++ = 'L';
    *pFormat++ = a_cConversion;
    *pFormat = 0;
    if (iPrecision >= 0)
      EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, iPrecision, fValue);
    else
      EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, fValue);
    return;
  }

  double fValue = va_arg(a_rArgs, double);
  if (std::isnan(fValue))
  {
    uint64_t uiBits;
    memcpy(&uiBits, &fValue, sizeof(uiBits));
    // The top fraction bit marks a quiet NaN. The bits 0xFFF8000000000000 are negative with only
    // that bit set and print as "-nan(ind)"; with the sign clear they print as "nan"; with the
    // quiet bit clear the NaN is signalling.
    const uint64_t uiQuiet = 0x0008000000000000ull;
    const uint64_t uiFraction = uiBits & 0x000FFFFFFFFFFFFFull;
    bool bNegative = (uiBits >> 63) != 0;
    EmitNaN(a_rOut, a_rConversion, bNegative, (uiFraction & uiQuiet) == 0, bNegative && uiFraction == uiQuiet, bUpper);
    return;
  }
  *pFormat++ = a_cConversion;
  *pFormat = 0;
  if (iPrecision >= 0)
    EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, iPrecision, fValue);
  else
    EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, fValue);
}

template <typename C>
void EmitInteger(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, char a_cConversion, va_list& a_rArgs)
{
  bool bSigned = a_cConversion == 'd' || a_cConversion == 'i';
  // FetchInteger has already cut and extended the value, so a single "ll" format serves all sizes:
  // "%hhx" of -1 fetches 0xFF, is rebuilt as "%*llx" and prints "ff".
  unsigned long long uiValue = FetchInteger(a_rArgs, a_rConversion.eLength, bSigned);

  char aFormat[24];
  char* pFormat = aFormat;
  *pFormat++ = '%';
  pFormat = AppendFlags(pFormat, a_rConversion, bSigned, true);
  *pFormat++ = '*';
  if (a_rConversion.iPrecision >= 0)
  {
    *pFormat++ = '.';
    *pFormat++ = '*';
  }
  *pFormat++ = 'l';
  *pFormat++ = 'l';
  *pFormat++ = a_cConversion;
  *pFormat = 0;
  if (bSigned)
  {
    long long iValue = static_cast<long long>(uiValue);
    if (a_rConversion.iPrecision >= 0)
      EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, a_rConversion.iPrecision, iValue);
    else
      EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, iValue);
  }
  else if (a_rConversion.iPrecision >= 0)
    EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, a_rConversion.iPrecision, uiValue);
  else
    EmitLibrary(a_rOut, aFormat, a_rConversion.iWidth, uiValue);
}

template <typename C>
void EmitPointer(FormatOutput<C>& a_rOut, const Conversion& a_rConversion, va_list& a_rArgs)
{
  void* pValue = va_arg(a_rArgs, void*);
  unsigned long long uiValue = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pValue));
  // Upper-case hexadecimal at full pointer size without "0x": on a 64-bit build 0x1234 prints as
  // 0000000000001234. Only the width and '-' are taken from the conversion; a given precision is
  // ignored.
  EmitLibrary(a_rOut, a_rConversion.bLeft ? "%-*.*llX" : "%*.*llX", a_rConversion.iWidth, int(2 * sizeof(void*)), uiValue);
}

template <typename C>
bool IsDigit(C a_cChar)
{
  return a_cChar >= C('0') && a_cChar <= C('9');
}

template <typename C>
int ParseNumber(const C*& a_rp)
{
  // No digits give 0, so "%.f" means precision 0. Past the cap the digits are still consumed,
  // which leaves the pointer at the next part of the conversion: "20000000" yields 16777216.
  int iValue = 0;
  while (IsDigit(*a_rp))
  {
    if (iValue < kMaxField) iValue = iValue * 10 + int(*a_rp - C('0'));
    ++a_rp;
  }
  return iValue < kMaxField ? iValue : kMaxField;
}

template <typename C>
void FormatInto(FormatOutput<C>& a_rOut, const C* a_szFormat, va_list& a_rArgs)
{
  constexpr bool kWideFunction = sizeof(C) > 1;
  const C* p = a_szFormat;
  while (*p)
  {
    if (*p != C('%'))
    {
      a_rOut.Put(*p++);
      continue;
    }
    // Kept so that a cut or unknown conversion can be printed from its '%' on.
    const C* pStart = p++;
    Conversion oConversion;

    // Flags come in any order and may repeat. A leading '0' is taken here, so the width that
    // follows starts at its first other digit.
    for (bool bFlag = true; bFlag;)
    {
      switch (*p)
      {
        case C('-'): oConversion.bLeft = true; ++p; break;
        case C('+'): oConversion.bPlus = true; ++p; break;
        case C(' '): oConversion.bSpace = true; ++p; break;
        case C('#'): oConversion.bAlternate = true; ++p; break;
        case C('0'): oConversion.bZero = true; ++p; break;
        default: bFlag = false; break;
      }
    }

    if (*p == C('*'))
    {
      int iWidth = va_arg(a_rArgs, int);
      // A negative width argument means left-aligned: -8 acts as "-" with width 8. INT_MIN has no
      // positive counterpart in an int and goes straight to the cap.
      if (iWidth < 0)
      {
        oConversion.bLeft = true;
        iWidth = iWidth == INT_MIN ? kMaxField : -iWidth;
      }
      oConversion.iWidth = iWidth < kMaxField ? iWidth : kMaxField;
      ++p;
    }
    else
      oConversion.iWidth = ParseNumber(p);

    if (*p == C('.'))
    {
      ++p;
      if (*p == C('*'))
      {
        int iPrecision = va_arg(a_rArgs, int);
        // A negative precision argument counts as none given.
        oConversion.iPrecision = iPrecision < 0 ? -1 : (iPrecision < kMaxField ? iPrecision : kMaxField);
        ++p;
      }
      else
        oConversion.iPrecision = ParseNumber(p);
    }

    switch (*p)
    {
      case C('h'):
        if (p[1] == C('h'))
        {
          oConversion.eLength = Length::Char;
          p += 2;
        }
        else
        {
          oConversion.eLength = Length::Short;
          ++p;
        }
        break;
      case C('l'):
        if (p[1] == C('l'))
        {
          oConversion.eLength = Length::LongLong;
          p += 2;
        }
        else
        {
          oConversion.eLength = Length::Long;
          ++p;
        }
        break;
      case C('I'):
        // Reading ahead cannot pass the terminator: p[2] is looked at only when p[1] is a digit
        // that matched.
        if (p[1] == C('6') && p[2] == C('4'))
        {
          oConversion.eLength = Length::LongLong;
          p += 3;
        }
        else if (p[1] == C('3') && p[2] == C('2'))
        {
          oConversion.eLength = Length::Int32;
          p += 3;
        }
        else
        {
          oConversion.eLength = Length::Pointer;
          ++p;
        }
        break;
      case C('z'):
      case C('t'):
        oConversion.eLength = Length::Pointer;
        ++p;
        break;
      case C('j'):
        oConversion.eLength = Length::LongLong;
        ++p;
        break;
      case C('w'):
        oConversion.eLength = Length::Wide;
        ++p;
        break;
      case C('L'):
        oConversion.eLength = Length::LongDouble;
        ++p;
        break;
      default:
        break;
    }

    C cConversion = *p;
    if (cConversion == C(0))
    {
      // A conversion cut by the end of the format is printed as it stands.
      while (pStart < p) a_rOut.Put(*pStart++);
      // Leaves the loop over the format, not just this conversion.
      break;
    }
    ++p;

    switch (cConversion)
    {
      case C('d'):
      case C('i'):
      case C('u'):
      case C('o'):
      case C('x'):
      case C('X'):
        EmitInteger(a_rOut, oConversion, char(cConversion), a_rArgs);
        break;
      case C('f'):
      case C('F'):
      case C('e'):
      case C('E'):
      case C('g'):
      case C('G'):
      case C('a'):
      case C('A'):
        EmitFloat(a_rOut, oConversion, char(cConversion), a_rArgs);
        break;
      case C('p'):
        EmitPointer(a_rOut, oConversion, a_rArgs);
        break;
      case C('c'):
      case C('C'):
      {
        // One read serves both widths, since char and char16_t are both promoted to int when
        // passed through "...".
        int iChar = va_arg(a_rArgs, int);
        if (TakesWide(kWideFunction, cConversion == C('C'), oConversion.eLength))
          EmitChar(a_rOut, oConversion, char16_t(iChar));
        else
          EmitChar(a_rOut, oConversion, char(iChar));
        break;
      }
      case C('s'):
      case C('S'):
        if (TakesWide(kWideFunction, cConversion == C('S'), oConversion.eLength))
          EmitString(a_rOut, oConversion, va_arg(a_rArgs, const char16_t*));
        else
          EmitString(a_rOut, oConversion, va_arg(a_rArgs, const char*));
        break;
      case C('%'):
        // Takes no argument and ignores flags and width: "%5%" prints a single '%'.
        a_rOut.Put(C('%'));
        break;
      default:
        // Unknown conversions (and "%n", which the runtime refuses) are
        // printed as they stand and take no argument.
        while (pStart < p) a_rOut.Put(*pStart++);
        break;
    }
  }
}

template <typename C>
int FormatBounded(C* a_pBuffer, size_t a_uiCount, const C* a_szFormat, va_list a_vArgs)
{
  // A null buffer is accepted only with a count of 0, as a request for the length.
  if (!a_szFormat || (!a_pBuffer && a_uiCount != 0)) return -1;
  va_list vArgs;
  // Where va_list is an array type, as on x86-64 Linux, a parameter of it is really a pointer and
  // cannot bind to the va_list& of the functions above; the local copy can. It also leaves the
  // caller's list where it was.
  va_copy(vArgs, a_vArgs);
  FormatOutput<C> oOut(a_pBuffer, a_uiCount);
  FormatInto(oOut, a_szFormat, vArgs);
  va_end(vArgs);
  // Measuring bypasses Finish, which would report -1 for any text longer than the count of 0. A
  // buffer that is not null does get that -1 at count 0.
  if (!a_pBuffer) return oOut.Length() > size_t(INT_MAX) ? -1 : int(oOut.Length());
  return oOut.Finish();
}

// ---------------------------------------------------------------------------

inline int AsciiLower(int a_iChar)
{
  return a_iChar >= 'A' && a_iChar <= 'Z' ? a_iChar + ('a' - 'A') : a_iChar;
}

inline int AsciiUpper(int a_iChar)
{
  return a_iChar >= 'a' && a_iChar <= 'z' ? a_iChar - ('a' - 'A') : a_iChar;
}

template <typename C, typename U>
int CompareNoCase(const C* a_szA, const C* a_szB, size_t a_uiCount)
{
  // Null on either side, or on both, gives INT_MAX, so two nulls do not compare equal.
  if (!a_szA || !a_szB) return INT_MAX;
  for (size_t i = 0; i < a_uiCount; ++i)
  {
    // U makes the character unsigned, so bytes from 0x80 up sort after ASCII. Letters compare in
    // lower case: "abc" against "ABD" gives 'c' - 'd' = -1, and '_' sorts before the letters.
    int iA = AsciiLower(int(U(a_szA[i])));
    int iB = AsciiLower(int(U(a_szB[i])));
    // Equal characters that are zero end both strings; this stops the calls that pass size_t(-1)
    // as the count.
    if (iA != iB || iA == 0) return iA - iB;
  }
  return 0;
}

template <typename C>
C* IntegerToText(int a_iValue, C* a_pBuffer, int a_iRadix)
{
  // The buffer's size is not known here. The caller must provide up to 33 characters for radix 2
  // (32 digits and the terminator) and 12 for radix 10.
  if (!a_pBuffer) return a_pBuffer;
  if (a_iRadix < 2 || a_iRadix > 36)
  {
    a_pBuffer[0] = C(0);
    return a_pBuffer;
  }
  static const char s_aDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned int uiValue = static_cast<unsigned int>(a_iValue);
  C* pOut = a_pBuffer;
  // Only radix 10 shows a sign; other radices print the 32-bit pattern, so -1 in radix 16 is
  // "ffffffff". Negating as unsigned also works for INT_MIN, giving 2147483648.
  if (a_iRadix == 10 && a_iValue < 0)
  {
    *pOut++ = C('-');
    uiValue = 0u - uiValue;
  }
  char aDigits[33];
  int iCount = 0;
  // Digits come out lowest first and are copied in reverse below. The body runs at least once, so
  // 0 prints as "0".
  do
  {
    aDigits[iCount++] = s_aDigits[uiValue % unsigned(a_iRadix)];
    uiValue /= unsigned(a_iRadix);
  } while (uiValue != 0);
  while (iCount > 0) *pOut++ = C(aDigits[--iCount]);
  *pOut = C(0);
  return a_pBuffer;
}

}  // namespace

int _vsnprintf(char* a_pBuffer, size_t a_uiCount, const char* a_szFormat, va_list a_vArgs)
{
  return FormatBounded(a_pBuffer, a_uiCount, a_szFormat, a_vArgs);
}

int _vsnwprintf(char16_t* a_pBuffer, size_t a_uiCount, const char16_t* a_szFormat, va_list a_vArgs)
{
  return FormatBounded(a_pBuffer, a_uiCount, a_szFormat, a_vArgs);
}

int _snprintf(char* a_pBuffer, size_t a_uiCount, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  int iResult = FormatBounded(a_pBuffer, a_uiCount, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

int _snwprintf(char16_t* a_pBuffer, size_t a_uiCount, const char16_t* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  int iResult = FormatBounded(a_pBuffer, a_uiCount, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

int _stricmp(const char* a_szA, const char* a_szB)
{
  return CompareNoCase<char, unsigned char>(a_szA, a_szB, size_t(-1));
}

int _strnicmp(const char* a_szA, const char* a_szB, size_t a_uiCount)
{
  return CompareNoCase<char, unsigned char>(a_szA, a_szB, a_uiCount);
}

int _wcsicmp(const char16_t* a_szA, const char16_t* a_szB)
{
  return CompareNoCase<char16_t, char16_t>(a_szA, a_szB, size_t(-1));
}

int _wcsnicmp(const char16_t* a_szA, const char16_t* a_szB, size_t a_uiCount)
{
  return CompareNoCase<char16_t, char16_t>(a_szA, a_szB, a_uiCount);
}

char* _itoa(int a_iValue, char* a_pBuffer, int a_iRadix)
{
  return IntegerToText(a_iValue, a_pBuffer, a_iRadix);
}

char16_t* _itow(int a_iValue, char16_t* a_pBuffer, int a_iRadix)
{
  return IntegerToText(a_iValue, a_pBuffer, a_iRadix);
}

int _wtoi(const char16_t* a_szText)
{
  if (!a_szText) return 0;
  const char16_t* p = a_szText;
  while (crt16::iswspace(*p)) ++p;
  bool bNegative = false;
  if (*p == u'-' || *p == u'+') bNegative = *p++ == u'-';
  long long iValue = 0;
  while (*p >= u'0' && *p <= u'9')
  {
    // Stops adding digits once the value is out of range for either sign, but still walks over
    // them. At most 21474836489 is reached, which fits in 64 bits, and the result is then clamped:
    // "99999999999" gives INT_MAX.
    if (iValue <= 0x80000000ll) iValue = iValue * 10 + (*p - u'0');
    ++p;
  }
  if (bNegative) iValue = -iValue;
  if (iValue > INT_MAX) return INT_MAX;
  if (iValue < INT_MIN) return INT_MIN;
  return int(iValue);
}

double _wtof(const char16_t* a_szText)
{
  if (!a_szText) return 0.0;
  const char16_t* p = a_szText;
  while (crt16::iswspace(*p)) ++p;
  // Numbers are ASCII: hand the ASCII run to the C library.
  size_t uiLength = 0;
  while (p[uiLength] != 0 && p[uiLength] < 0x80) ++uiLength;
  char aStack[256];
  // Up to 255 characters are converted on the stack. If the heap copy for a longer run cannot be
  // allocated, the result is 0.
  char* pText = uiLength < sizeof(aStack) ? aStack : static_cast<char*>(malloc(uiLength + 1));
  if (!pText) return 0.0;
  for (size_t i = 0; i < uiLength; ++i) pText[i] = char(p[i]);
  pText[uiLength] = 0;
  // strtod stops at the first character that does not belong to the number, so trailing ASCII text
  // is harmless; text without a number gives 0.
  double fValue = strtod(pText, nullptr);
  if (pText != aStack) free(pText);
  return fValue;
}

__time32_t _time32(__time32_t* a_pTime)
{
  time_t iNow = time(nullptr);
  // Seconds that do not fit in 32 bits become -1, a value that _localtime32 answers with null.
  __time32_t iResult = (iNow < 0 || iNow > time_t(INT32_MAX)) ? __time32_t(-1) : __time32_t(iNow);
  if (a_pTime) *a_pTime = iResult;
  return iResult;
}

tm* _localtime32(const __time32_t* a_pTime)
{
  // One result per thread: the next call on the same thread overwrites it, and the caller must not
  // free it.
  static thread_local tm s_oResult;
  if (!a_pTime || *a_pTime < 0) return nullptr;
  time_t iTime = *a_pTime;
  return localtime_r(&iTime, &s_oResult) ? &s_oResult : nullptr;
}

namespace crt16 {

size_t wcslen(const char16_t* a_szText)
{
  size_t uiLength = 0;
  while (a_szText[uiLength]) ++uiLength;
  return uiLength;
}

char16_t* wcscpy(char16_t* a_pDst, const char16_t* a_szSrc)
{
  char16_t* pOut = a_pDst;
  // Copies the terminator too. The destination must have room for it, and the two strings must not
  // overlap.
  while ((*pOut++ = *a_szSrc++) != 0)
  {
  }
  return a_pDst;
}

char16_t* wcsncpy(char16_t* a_pDst, const char16_t* a_szSrc, size_t a_uiCount)
{
  size_t i = 0;
  for (; i < a_uiCount && a_szSrc[i]; ++i) a_pDst[i] = a_szSrc[i];
  // Fills the rest with zeros. A source of a_uiCount characters or more leaves no terminator: "ab"
  // with count 2 stores just those two.
  for (; i < a_uiCount; ++i) a_pDst[i] = 0;
  return a_pDst;
}

char16_t* wcscat(char16_t* a_pDst, const char16_t* a_szSrc)
{
  wcscpy(a_pDst + wcslen(a_pDst), a_szSrc);
  return a_pDst;
}

char16_t* wcsncat(char16_t* a_pDst, const char16_t* a_szSrc, size_t a_uiCount)
{
  char16_t* pOut = a_pDst + wcslen(a_pDst);
  size_t i = 0;
  for (; i < a_uiCount && a_szSrc[i]; ++i) pOut[i] = a_szSrc[i];
  // Unlike wcsncpy, this always terminates. The count limits the characters added, not the buffer,
  // which needs up to a_uiCount + 1 units beyond the current text.
  pOut[i] = 0;
  return a_pDst;
}

int wcscmp(const char16_t* a_szA, const char16_t* a_szB)
{
  return wcsncmp(a_szA, a_szB, size_t(-1));
}

int wcsncmp(const char16_t* a_szA, const char16_t* a_szB, size_t a_uiCount)
{
  for (size_t i = 0; i < a_uiCount; ++i)
  {
    // Orders by code unit, not by code point: a surrogate pair (0xD800 and up) sorts before
    // U+FFFD.
    if (a_szA[i] != a_szB[i]) return a_szA[i] < a_szB[i] ? -1 : 1;
    if (a_szA[i] == 0) break;
  }
  return 0;
}

const char16_t* wcschr(const char16_t* a_szText, char16_t a_cChar)
{
  for (;; ++a_szText)
  {
    // Tested before the end check, so looking for 0 returns the position of the terminator.
    if (*a_szText == a_cChar) return a_szText;
    if (*a_szText == 0) return nullptr;
  }
}

const char16_t* wcsstr(const char16_t* a_szText, const char16_t* a_szPattern)
{
  // An empty pattern matches at the start, even in empty text, which the loop below would never
  // enter.
  if (!*a_szPattern) return a_szText;
  for (; *a_szText; ++a_szText)
  {
    size_t i = 0;
    while (a_szPattern[i] && a_szText[i] == a_szPattern[i]) ++i;
    if (!a_szPattern[i]) return a_szText;
  }
  return nullptr;
}

// Case mapping in the C locale touches the ASCII letters only.
char16_t towlower(char16_t a_cChar)
{
  return char16_t(AsciiLower(a_cChar));
}

char16_t towupper(char16_t a_cChar)
{
  // Letters beyond ASCII stay as they are, even those iswlower accepts, such as 0xE9.
  return char16_t(AsciiUpper(a_cChar));
}

// Classification covers Latin-1 as the runtime's table does; no letters
// above it are classified.
bool iswupper(char16_t a_cChar)
{
  // 0xD7 is the multiplication sign, which lies among the Latin-1 capitals.
  return (a_cChar >= u'A' && a_cChar <= u'Z') || (a_cChar >= 0xC0 && a_cChar <= 0xDE && a_cChar != 0xD7);
}

bool iswlower(char16_t a_cChar)
{
  // 0xF7 is the division sign; 0xB5 (the micro sign) counts as lower case although it lies outside
  // the letter range.
  return (a_cChar >= u'a' && a_cChar <= u'z') || a_cChar == 0xB5 || (a_cChar >= 0xDF && a_cChar <= 0xFF && a_cChar != 0xF7);
}

bool iswspace(char16_t a_cChar)
{
  // Zero is not a space, so the loops in _wtoi and _wtof that skip leading blanks stop at the
  // terminator.
  switch (a_cChar)
  {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return a_cChar >= 0x2000 && a_cChar <= 0x200A;
  }
}

bool iswdigit(char16_t a_cChar)
{
  return a_cChar >= u'0' && a_cChar <= u'9';
}

}  // namespace crt16
