// Functions over NUL-terminated 16-bit character arrays (UTF-16 code units).
//
// A count of -1 means the whole string. Case mapping is ASCII only (the C
// locale is never changed); classification follows the runtime's wide table.
#pragma once

#include <cstdarg>

#include "Core/Types.h"

namespace Vorlen {

class T2Allocator;

class T2String16
{
public:
  static constexpr TUINT32 SCRATCH_MEM_SIZE = 512;

  T2String16& operator=(const T2String16&) { return *this; }
  T2String16& operator=(T2String16&&) { return *this; }

  static T2Allocator* GetDefaultAllocatorCB();

  // Results are -1, 0 or 1: the sign of the first differing character.
  static TINT32 Compare(const TWCHAR* a_szA, const TWCHAR* a_szB, TUINT32 a_uiCount = TUINT32(-1));
  static TINT32 CompareNoCase(const TWCHAR* a_szA, const TWCHAR* a_szB, TUINT32 a_uiCount = TUINT32(-1));
  // A counted copy pads with NULs and leaves a longer source unterminated.
  static TWCHAR* Copy(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  // A counted concat appends at most a_uiCount characters, then a terminator.
  static TWCHAR* Concat(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  // Copies what fits a buffer of a_uiSize characters and always terminates.
  static TWCHAR* CopySafe(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiSize);
  // A new[] array of a_uiCount characters and a terminator.
  static TWCHAR* CreateCopy(const TWCHAR* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  // Overlap-safe copy. Moving up copies a_uiCount + 1 characters, last first
  // (with -1: the whole string and its terminator).
  static TWCHAR* Move(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));

  // Bounded formatting: the buffer is always terminated at a_iSize - 1; the
  // result is the length, a_iSize when the text filled the buffer exactly, or
  // -1 (reported) when it was cut. "%s" takes a wide string.
  static TINT32 Format(TWCHAR* a_pString, TINT32 a_iSize, const TWCHAR* a_szFormat, ...);
  static TINT32 FormatV(TWCHAR* a_pString, TINT32 a_iSize, const TWCHAR* a_szFormat, va_list a_vArgs);
  // Unbounded formatting: the buffer must hold the result.
  static TINT32 Format(TWCHAR* a_pString, const TWCHAR* a_szFormat, ...);
  static TINT32 FormatV(TWCHAR* a_pString, const TWCHAR* a_szFormat, va_list a_vArgs);

  // Null when absent, also for the NUL character.
  static TWCHAR* FindChar(TWCHAR* a_szString, TWCHAR a_cChar);
  static const TWCHAR* FindChar(const TWCHAR* a_szString, TWCHAR a_cChar);
  static TWCHAR* FindString(TWCHAR* a_szString, const TWCHAR* a_szPattern);
  static const TWCHAR* FindString(const TWCHAR* a_szString, const TWCHAR* a_szPattern);

  // 0 for a null pointer.
  static TUINT32 Length(const TWCHAR* a_szString);

  static TBOOL IsLowerCase(const TWCHAR* a_szString);
  static TBOOL IsUpperCase(const TWCHAR* a_szString);
  static void ToLowerCase(TWCHAR* a_szString);
  static void ToUpperCase(TWCHAR* a_szString);
  static TWCHAR CharToUpperCase(unsigned char a_cChar);

  // Lower-case digits; a minus sign only in base 10, other bases print the
  // 32-bit two's complement.
  static void IntToString(TINT32 a_iValue, TWCHAR* a_pDst, TINT32 a_iRadix);
  // The same, cut to a buffer of a_iSize characters (always terminated).
  static void IntToString(TINT32 a_iValue, TWCHAR* a_pDst, TINT32 a_iSize, TINT32 a_iRadix);
  static TINT32 StringToInt(const TWCHAR* a_szString);
  static TFLOAT StringToFloat(const TWCHAR* a_szString);

  static TWCHAR* SkipSpaces(TWCHAR* a_szString);
  static const TWCHAR* SkipSpaces(const TWCHAR* a_szString);

  static TWCHAR ms_aScratchMem[SCRATCH_MEM_SIZE];
  static T2Allocator* sm_pDefaultAllocatorCB;
};

}  // namespace Vorlen
