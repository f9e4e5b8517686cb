/*
 * Converts text between 8-bit characters and 16-bit code units in buffers the caller supplies, and
 * hands the other string operations to T2String8 and T2String16. Both conversions take the same
 * path: check the pointers, measure the source, cap the length, convert unit by unit, terminate.
 * No state is kept between calls.
 */
#include "Vorlen/TStringManager.h"

#include <cstdarg>

#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

TWCHAR* TStringManager::String8ToString16(TWCHAR* a_UnicodeString, const char* a_CharString, TUINT32 a_uiCount)
{
  // With either pointer null nothing is written and the destination comes back as passed, so the
  // result can itself be null.
  if (!TVERIFY(( a_UnicodeString != TNULL ) && ( a_CharString != TNULL ))) return a_UnicodeString;
  TUINT32 uiLength = T2String8::Length(a_CharString);
  // The cap leaves out the terminator, so the destination needs room for one element more: "hello"
  // with a count of 3 writes three characters and the terminator at index 3.
  if (a_uiCount != TUINT32(-1) && uiLength >= a_uiCount) uiLength = a_uiCount;
  // Going through TINT8 gives the same sign extension whether plain char is signed or not.
  for (TUINT32 i = 0; i < uiLength; ++i) a_UnicodeString[i] = TWCHAR(TINT16(TINT8(a_CharString[i])));
  a_UnicodeString[uiLength] = u'\0';
  return a_UnicodeString;
}

char* TStringManager::String16ToString8(char* a_CharString, const TWCHAR* a_UnicodeString, TUINT32 a_uiCount)
{
  if (!TVERIFY(( a_UnicodeString != TNULL ) && ( a_CharString != TNULL ))) return a_CharString;
  TUINT32 uiLength = T2String16::Length(a_UnicodeString);
  if (a_uiCount != TUINT32(-1) && uiLength >= a_uiCount) uiLength = a_uiCount;
  // Units above 0xFF lose their high byte: 0x20AC becomes 0xAC, and 0x0100 becomes 0, which ends
  // the 8-bit text early.
  for (TUINT32 i = 0; i < uiLength; ++i) a_CharString[i] = char(a_UnicodeString[i] & 0xFF);
  a_CharString[uiLength] = '\0';
  return a_CharString;
}

char* TStringManager::String8Copy(char* a_pDst, const char* a_szSrc, TUINT32 a_uiCount)
{
  return T2String8::Copy(a_pDst, a_szSrc, a_uiCount);
}

TUINT32 TStringManager::String8Length(const char* a_szString)
{
  return T2String8::Length(a_szString);
}

TINT32 TStringManager::String8Compare(const char* a_szA, const char* a_szB, TUINT32 a_uiCount)
{
  return T2String8::Compare(a_szA, a_szB, a_uiCount);
}

TINT32 TStringManager::String8CompareNoCase(const char* a_szA, const char* a_szB, TUINT32 a_uiCount)
{
  return T2String8::CompareNoCase(a_szA, a_szB, a_uiCount);
}

char* TStringManager::String8FindString(char* a_szString, const char* a_szPattern)
{
  return T2String8::FindString(a_szString, a_szPattern);
}

const char* TStringManager::String8FindString(const char* a_szString, const char* a_szPattern)
{
  return T2String8::FindString(a_szString, a_szPattern);
}

TINT32 TStringManager::String8Format(char* a_pString, TINT32 a_iSize, const char* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  // C++ cannot pass "..." on to another function, so the arguments travel as a va_list.
  TINT32 iResult = T2String8::FormatV(a_pString, a_iSize, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

void TStringManager::String8ToLowerCase(char* a_szString)
{
  T2String8::ToLowerCase(a_szString);
}

TWCHAR* TStringManager::String16Copy(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount)
{
  return T2String16::Copy(a_pDst, a_szSrc, a_uiCount);
}

TUINT32 TStringManager::String16Length(const TWCHAR* a_szString)
{
  return T2String16::Length(a_szString);
}

}  // namespace Vorlen
