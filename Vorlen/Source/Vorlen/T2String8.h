// Functions over NUL-terminated 8-bit character arrays.
//
// A count of -1 means the whole string. Character classes and case are those
// of ASCII (the C locale is never changed).
#pragma once

#include <cstdarg>

#include "Core/Types.h"

namespace Vorlen {

class T2Allocator;

class T2String8
{
public:
  static constexpr TUINT32 SCRATCH_MEM_SIZE = 2048;

  T2String8& operator=(const T2String8&) { return *this; }
  T2String8& operator=(T2String8&&) { return *this; }

  static T2Allocator* GetDefaultAllocatorCB();

  // Results are -1, 0 or 1: the sign of the first differing character.
  static TINT32 Compare(const char* a_szA, const char* a_szB, TUINT32 a_uiCount = TUINT32(-1));
  static TINT32 CompareNoCase(const char* a_szA, const char* a_szB, TUINT32 a_uiCount = TUINT32(-1));
  // A counted copy pads with NULs and leaves a longer source unterminated.
  static char* Copy(char* a_pDst, const char* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  // A counted concat appends at most a_uiCount characters, then a terminator.
  static char* Concat(char* a_pDst, const char* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  // Copies what fits a buffer of a_uiSize characters and always terminates.
  static char* CopySafe(char* a_pDst, const char* a_szSrc, TUINT32 a_uiSize);
  // A new[] array of a_uiCount characters and a terminator.
  static char* CreateCopy(const char* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));

  // Bounded formatting: the buffer is always terminated at a_iSize - 1; the
  // result is the length, a_iSize when the text filled the buffer exactly, or
  // -1 (reported) when it was cut.
  static TINT32 Format(char* a_pString, TINT32 a_iSize, const char* a_szFormat, ...);
  static TINT32 FormatV(char* a_pString, TINT32 a_iSize, const char* a_szFormat, va_list a_vArgs);
  // Unbounded formatting: the buffer must hold the result.
  static TINT32 Format(char* a_pString, const char* a_szFormat, ...);
  static TINT32 FormatV(char* a_pString, const char* a_szFormat, va_list a_vArgs);

  // Null when absent, also for the NUL character.
  static char* FindChar(char* a_szString, char a_cChar);
  static const char* FindChar(const char* a_szString, char a_cChar);
  static char* FindString(char* a_szString, const char* a_szPattern);
  static const char* FindString(const char* a_szString, const char* a_szPattern);

  static TUINT32 Length(const char* a_szString);

  static TBOOL IsLowerCase(const char* a_szString);
  static TBOOL IsUpperCase(const char* a_szString);
  static void ToLowerCase(char* a_szString);
  static void ToUpperCase(char* a_szString);

  // Lower-case digits; a minus sign only in base 10, other bases print the
  // 32-bit two's complement.
  static void IntToString(TINT32 a_iValue, char* a_pDst, TINT32 a_iRadix);
  // The same, cut to a buffer of a_iSize characters (always terminated).
  static void IntToString(TINT32 a_iValue, char* a_pDst, TINT32 a_iSize, TINT32 a_iRadix);
  static TINT32 StringToInt(const char* a_szString);
  static TFLOAT StringToFloat(const char* a_szString);

  static char* SkipSpaces(char* a_szString);
  static const char* SkipSpaces(const char* a_szString);

  static char ms_aScratchMem[SCRATCH_MEM_SIZE];
  static T2Allocator* sm_pDefaultAllocatorCB;
};

}  // namespace Vorlen
