// Conversions between 8-bit and 16-bit text, and forwarders to T2String8 and
// T2String16.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TStringManager
{
public:
  // Widens each byte as a signed value (0xE9 becomes 0xFFE9), so that
  // String16ToString8 gives the same bytes back. At most a_uiCount characters
  // (-1: all); the result is terminated.
  static TWCHAR* String8ToString16(TWCHAR* a_UnicodeString, const char* a_CharString, TUINT32 a_uiCount = TUINT32(-1));
  // Keeps the low byte of each code unit.
  static char* String16ToString8(char* a_CharString, const TWCHAR* a_UnicodeString, TUINT32 a_uiCount = TUINT32(-1));

  static char* String8Copy(char* a_pDst, const char* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  static TUINT32 String8Length(const char* a_szString);
  static TINT32 String8Compare(const char* a_szA, const char* a_szB, TUINT32 a_uiCount = TUINT32(-1));
  static TINT32 String8CompareNoCase(const char* a_szA, const char* a_szB, TUINT32 a_uiCount = TUINT32(-1));
  static char* String8FindString(char* a_szString, const char* a_szPattern);
  static const char* String8FindString(const char* a_szString, const char* a_szPattern);
  static TINT32 String8Format(char* a_pString, TINT32 a_iSize, const char* a_szFormat, ...);
  static void String8ToLowerCase(char* a_szString);
  static TWCHAR* String16Copy(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount = TUINT32(-1));
  static TUINT32 String16Length(const TWCHAR* a_szString);
};

}  // namespace Vorlen
