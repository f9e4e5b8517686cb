// Windows C runtime stand-in: the runtime routines the engine calls that the
// C library here lacks or that behave differently here (bounded formatting,
// case-insensitive compares, 32-bit time, 16-bit wide text).
//
// Wide text is char16_t. The C locale is never changed, so case mapping is
// ASCII only; 16-bit classification also knows Latin-1 and Unicode blanks.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>

// Bounded formatting with the legacy rules: output shorter than the count is
// stored with a terminator and its length returned; exactly count characters
// are stored unterminated and count is returned; longer output stores the
// first count characters unterminated and returns -1. A null buffer with a
// count of 0 returns the length the output needs.
//
// Conversions follow the Windows runtime: "l" is 32 bits, "I64"/"ll" 64 bits,
// "I"/"z" pointer size; "%s" and "%c" take the function's own character
// width and "%S"/"%C" the other one ("h" forces narrow, "l"/"w" wide); null
// strings print "(null)"; "%p" prints 16 upper-case hex digits.
int _vsnprintf(char* a_pBuffer, size_t a_uiCount, const char* a_szFormat, va_list a_vArgs);
int _vsnwprintf(char16_t* a_pBuffer, size_t a_uiCount, const char16_t* a_szFormat, va_list a_vArgs);
int _snprintf(char* a_pBuffer, size_t a_uiCount, const char* a_szFormat, ...);
int _snwprintf(char16_t* a_pBuffer, size_t a_uiCount, const char16_t* a_szFormat, ...);

// Case-insensitive compares: both sides folded to lower case (ASCII); the
// result is the difference of the first differing folded characters.
int _stricmp(const char* a_szA, const char* a_szB);
int _strnicmp(const char* a_szA, const char* a_szB, size_t a_uiCount);
int _wcsicmp(const char16_t* a_szA, const char16_t* a_szB);
int _wcsnicmp(const char16_t* a_szA, const char16_t* a_szB, size_t a_uiCount);

// Integer to text in radix 2 to 36 (lower-case digits). A minus sign only in
// base 10; other bases print the 32-bit two's complement. Returns the buffer.
char* _itoa(int a_iValue, char* a_pBuffer, int a_iRadix);
char16_t* _itow(int a_iValue, char16_t* a_pBuffer, int a_iRadix);

// Wide text to numbers: leading blanks, optional sign, digits. _wtoi clamps
// to the int range.
int _wtoi(const char16_t* a_szText);
double _wtof(const char16_t* a_szText);

// 32-bit clock: -1 once the time no longer fits (January 2038).
typedef int32_t __time32_t;
__time32_t _time32(__time32_t* a_pTime);
// Local broken-down time in a per-thread result; null for a null pointer or a
// negative time.
tm* _localtime32(const __time32_t* a_pTime);

// The runtime's wide string routines over char16_t.
namespace crt16 {

size_t wcslen(const char16_t* a_szText);
char16_t* wcscpy(char16_t* a_pDst, const char16_t* a_szSrc);
char16_t* wcsncpy(char16_t* a_pDst, const char16_t* a_szSrc, size_t a_uiCount);
char16_t* wcscat(char16_t* a_pDst, const char16_t* a_szSrc);
char16_t* wcsncat(char16_t* a_pDst, const char16_t* a_szSrc, size_t a_uiCount);
int wcscmp(const char16_t* a_szA, const char16_t* a_szB);
int wcsncmp(const char16_t* a_szA, const char16_t* a_szB, size_t a_uiCount);
// Like the C routine, finds the terminator when asked for it.
const char16_t* wcschr(const char16_t* a_szText, char16_t a_cChar);
const char16_t* wcsstr(const char16_t* a_szText, const char16_t* a_szPattern);

char16_t towlower(char16_t a_cChar);
char16_t towupper(char16_t a_cChar);
bool iswupper(char16_t a_cChar);
bool iswlower(char16_t a_cChar);
bool iswspace(char16_t a_cChar);
bool iswdigit(char16_t a_cChar);

}  // namespace crt16
