/*
 * Compares, copies, formats, searches and converts char arrays, largely through the C runtime,
 * with the same conventions as the wide string helpers. Case tests, case changes and white-space
 * tests use local ASCII predicates instead, so they do not depend on the locale, and StringToInt
 * parses by hand. A count equal to the whole-string constant selects the unbounded runtime call.
 * Unlike the wide version, Length does not accept a null pointer, so a null source is invalid for
 * CopySafe and CreateCopy as well.
 */
#include "Vorlen/T2String8.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TDebug.h"
#include "Win32/Win32Crt.h"

namespace Vorlen {

char T2String8::ms_aScratchMem[T2String8::SCRATCH_MEM_SIZE];
T2Allocator* T2String8::sm_pDefaultAllocatorCB = T2String8::GetDefaultAllocatorCB();

namespace {

constexpr TUINT32 kT2String8WholeString = TUINT32(-1);

inline bool IsAsciiUpper(unsigned char a_cChar)
{
  return a_cChar >= 'A' && a_cChar <= 'Z';
}

inline bool IsAsciiLower(unsigned char a_cChar)
{
  return a_cChar >= 'a' && a_cChar <= 'z';
}

inline bool IsAsciiSpace(unsigned char a_cChar)
{
  // The range '\t' to '\r' is codes 9 to 13: tab, line feed, vertical tab, form feed and carriage
  // return.
  return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
}

// The runtime promises only the sign of a comparison, so 7 becomes 1 and -32 becomes -1.
inline TINT32 T2String8Sign(int a_iValue)
{
  return a_iValue < 0 ? -1 : (a_iValue > 0 ? 1 : 0);
}

}  // namespace

T2Allocator* T2String8::GetDefaultAllocatorCB()
{
  return GetGlobalAllocator();
}

TINT32 T2String8::Compare(const char* a_szA, const char* a_szB, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String8WholeString) return T2String8Sign(strcmp(a_szA, a_szB));
  return T2String8Sign(strncmp(a_szA, a_szB, a_uiCount));
}

TINT32 T2String8::CompareNoCase(const char* a_szA, const char* a_szB, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String8WholeString) return T2String8Sign(_stricmp(a_szA, a_szB));
  return T2String8Sign(_strnicmp(a_szA, a_szB, a_uiCount));
}

char* T2String8::Copy(char* a_pDst, const char* a_szSrc, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String8WholeString) return strcpy(a_pDst, a_szSrc);
  return strncpy(a_pDst, a_szSrc, a_uiCount);
}

char* T2String8::Concat(char* a_pDst, const char* a_szSrc, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String8WholeString) return strcat(a_pDst, a_szSrc);
  return strncat(a_pDst, a_szSrc, a_uiCount);
}

char* T2String8::CopySafe(char* a_pDst, const char* a_szSrc, TUINT32 a_uiSize)
{
  // No room even for the terminator: nothing can be written.
  if (a_uiSize == 0) return a_pDst;
  TUINT32 uiLength = Length(a_szSrc);
  TUINT32 uiCount = a_uiSize - 1 < uiLength ? a_uiSize - 1 : uiLength;
  memcpy(a_pDst, a_szSrc, uiCount);
  a_pDst[uiCount] = '\0';
  return a_pDst;
}

char* T2String8::CreateCopy(const char* a_szSrc, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String8WholeString) a_uiCount = Length(a_szSrc);
  char* pCopy = new (std::nothrow) char[size_t(a_uiCount) + 1];
  if (!pCopy) return pCopy;
  // A counted copy reads exactly that many characters without looking for a terminator, so the
  // source must hold them all.
  memcpy(pCopy, a_szSrc, a_uiCount);
  pCopy[a_uiCount] = '\0';
  return pCopy;
}

TINT32 T2String8::Format(char* a_pString, TINT32 a_iSize, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TINT32 iResult = FormatV(a_pString, a_iSize, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

TINT32 T2String8::Format(char* a_pString, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TINT32 iResult = FormatV(a_pString, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

TINT32 T2String8::FormatV(char* a_pString, TINT32 a_iSize, const char* a_szFormat, va_list a_vArgs)
{
  // A negative size converted straight to size_t would become a huge limit, so it is passed as 0.
  TINT32 iResult = _vsnprintf(a_pString, a_iSize > 0 ? size_t(a_iSize) : 0, a_szFormat, a_vArgs);
  TASSERT_MSG(iResult != -1,
              "PS2/GC/X360 do not correctly support _vsnprintf, this code will cause memory to be clobbered on those "
              "platforms! Increase the size of the destination string to avoid this problem");
  if (a_pString && a_iSize > 0) a_pString[a_iSize - 1] = '\0';
  return iResult;
}

TINT32 T2String8::FormatV(char* a_pString, const char* a_szFormat, va_list a_vArgs)
{
  // The limit is only nominal, so the runtime writes the whole text and its own terminator; the
  // caller must have sized the buffer for both.
  TINT32 iResult = _vsnprintf(a_pString, size_t(INT_MAX), a_szFormat, a_vArgs);
  TASSERT_MSG(iResult != -1,
              "PS2/GC/X360 do not correctly support _vsnprintf, this code will cause memory to be clobbered on those "
              "platforms! Increase the size of the destination string to avoid this problem");
  return iResult;
}

char* T2String8::FindChar(char* a_szString, char a_cChar)
{
  // The cast selects the const overload; without it this function would call itself.
  return const_cast<char*>(FindChar(static_cast<const char*>(a_szString), a_cChar));
}

const char* T2String8::FindChar(const char* a_szString, char a_cChar)
{
  if (a_cChar == '\0') return TNULL;
  return strchr(a_szString, a_cChar);
}

char* T2String8::FindString(char* a_szString, const char* a_szPattern)
{
  return strstr(a_szString, a_szPattern);
}

const char* T2String8::FindString(const char* a_szString, const char* a_szPattern)
{
  return strstr(a_szString, a_szPattern);
}

TUINT32 T2String8::Length(const char* a_szString)
{
  return TUINT32(strlen(a_szString));
}

TBOOL T2String8::IsLowerCase(const char* a_szString)
{
  for (const char* p = a_szString; *p; ++p)
    if (IsAsciiUpper(static_cast<unsigned char>(*p))) return TFALSE;
  return TTRUE;
}

TBOOL T2String8::IsUpperCase(const char* a_szString)
{
  for (const char* p = a_szString; *p; ++p)
    if (IsAsciiLower(static_cast<unsigned char>(*p))) return TFALSE;
  return TTRUE;
}

void T2String8::ToLowerCase(char* a_szString)
{
  // The distance between the cases is 32: 'G' (71) becomes 'g' (103). Bytes outside A to Z stay as
  // they are.
  for (char* p = a_szString; *p; ++p)
    if (IsAsciiUpper(static_cast<unsigned char>(*p))) *p = char(*p + ('a' - 'A'));
}

void T2String8::ToUpperCase(char* a_szString)
{
  for (char* p = a_szString; *p; ++p)
    if (IsAsciiLower(static_cast<unsigned char>(*p))) *p = char(*p - ('a' - 'A'));
}

// Nothing limits the output: -1 in base 2 writes 32 ones and a terminator, so the buffer must hold
// 33 characters for it.
void T2String8::IntToString(TINT32 a_iValue, char* a_pDst, TINT32 a_iRadix)
{
  _itoa(a_iValue, a_pDst, a_iRadix);
}

void T2String8::IntToString(TINT32 a_iValue, char* a_pDst, TINT32 a_iSize, TINT32 a_iRadix)
{
  // Thirty-two binary digits, a sign and the terminator at most.
  char aDigits[34];
  _itoa(a_iValue, aDigits, a_iRadix);
  if (a_iSize > 0) CopySafe(a_pDst, aDigits, TUINT32(a_iSize));
}

TINT32 T2String8::StringToInt(const char* a_szString)
{
  // atoi as the runtime does it: blanks, a sign, decimal digits, clamped.
  const char* p = a_szString;
  while (IsAsciiSpace(static_cast<unsigned char>(*p))) ++p;
  bool bNegative = false;
  // Either sign is consumed, but only a minus sets the flag; a second sign ends the number with
  // the value 0.
  if (*p == '-' || *p == '+') bNegative = *p++ == '-';
  long long iValue = 0;
  // Digits stop being added once the value passes 2147483648, which keeps the 64-bit total from
  // overflowing; the rest are still skipped. "99999999999" stops at 9999999999, already far enough
  // out for the clamp below.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (iValue <= 0x80000000ll) iValue = iValue * 10 + (*p - '0');
  if (bNegative) iValue = -iValue;
  // The clamp comes after the sign, so "-2147483648" reaches INT_MIN exactly while "2147483648"
  // becomes INT_MAX.
  if (iValue > INT_MAX) return INT_MAX;
  if (iValue < INT_MIN) return INT_MIN;
  return TINT32(iValue);
}

TFLOAT T2String8::StringToFloat(const char* a_szString)
{
  return TFLOAT(atof(a_szString));
}

char* T2String8::SkipSpaces(char* a_szString)
{
  return const_cast<char*>(SkipSpaces(static_cast<const char*>(a_szString)));
}

// The terminator is not in the white-space class, so the scan stops there at the latest.
const char* T2String8::SkipSpaces(const char* a_szString)
{
  while (IsAsciiSpace(static_cast<unsigned char>(*a_szString))) ++a_szString;
  return a_szString;
}

}  // namespace Vorlen
