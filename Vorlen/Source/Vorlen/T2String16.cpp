/*
 * Gives NUL-terminated 16-bit strings a common set of static helpers, layered over the runtime
 * with a count convention, normalised comparison results and bounded variants. Calls without a
 * count take the whole-string runtime function, the others the counted one. CopySafe and
 * CreateCopy measure the source through Length, and the bounded IntToString finishes through
 * CopySafe. The Format functions only collect their arguments for FormatV. Results go to buffers
 * the caller supplies, except for the array CreateCopy allocates.
 */
#include "Vorlen/T2String16.h"

#include <climits>
#include <cstring>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TDebug.h"
#include "Win32/Win32Crt.h"

namespace Vorlen {

TWCHAR T2String16::ms_aScratchMem[T2String16::SCRATCH_MEM_SIZE];
// Set by a call during static initialisation, so another source file's static constructors may run
// while it is still null.
T2Allocator* T2String16::sm_pDefaultAllocatorCB = T2String16::GetDefaultAllocatorCB();

namespace {

constexpr TUINT32 kT2String16WholeString = TUINT32(-1);

inline TINT32 T2String16Sign(int a_iValue)
{
  return a_iValue < 0 ? -1 : (a_iValue > 0 ? 1 : 0);
}

}  // namespace

T2Allocator* T2String16::GetDefaultAllocatorCB()
{
  return GetGlobalAllocator();
}

TINT32 T2String16::Compare(const TWCHAR* a_szA, const TWCHAR* a_szB, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String16WholeString) return T2String16Sign(crt16::wcscmp(a_szA, a_szB));
  return T2String16Sign(crt16::wcsncmp(a_szA, a_szB, a_uiCount));
}

TINT32 T2String16::CompareNoCase(const TWCHAR* a_szA, const TWCHAR* a_szB, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String16WholeString) return T2String16Sign(_wcsicmp(a_szA, a_szB));
  return T2String16Sign(_wcsnicmp(a_szA, a_szB, a_uiCount));
}

TWCHAR* T2String16::Copy(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String16WholeString) return crt16::wcscpy(a_pDst, a_szSrc);
  return crt16::wcsncpy(a_pDst, a_szSrc, a_uiCount);
}

TWCHAR* T2String16::Concat(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String16WholeString) return crt16::wcscat(a_pDst, a_szSrc);
  return crt16::wcsncat(a_pDst, a_szSrc, a_uiCount);
}

TWCHAR* T2String16::CopySafe(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiSize)
{
  // No room even for the terminator: nothing can be written.
  if (a_uiSize == 0) return a_pDst;
  TUINT32 uiLength = Length(a_szSrc);
  // The size is at least 1 here, so the subtraction cannot wrap. Size 4 with "abcdef" gives min(3,
  // 6) = 3: "abc" and the terminator.
  TUINT32 uiCount = a_uiSize - 1 < uiLength ? a_uiSize - 1 : uiLength;
  // Length reports 0 for a null source, so it is not read and the result is an empty string.
  if (uiCount != 0) memcpy(a_pDst, a_szSrc, size_t(uiCount) * sizeof(TWCHAR));
  a_pDst[uiCount] = u'\0';
  return a_pDst;
}

TWCHAR* T2String16::CreateCopy(const TWCHAR* a_szSrc, TUINT32 a_uiCount)
{
  if (a_uiCount == kT2String16WholeString) a_uiCount = Length(a_szSrc);
  // Widened before adding 1 so that a 64-bit size_t cannot wrap; nothrow makes a failed allocation
  // return null. The caller releases the array with delete[].
  TWCHAR* pCopy = new (std::nothrow) TWCHAR[size_t(a_uiCount) + 1];
  if (!pCopy) return pCopy;
  if (a_uiCount != 0) memcpy(pCopy, a_szSrc, size_t(a_uiCount) * sizeof(TWCHAR));
  pCopy[a_uiCount] = u'\0';
  return pCopy;
}

TWCHAR* T2String16::Move(TWCHAR* a_pDst, const TWCHAR* a_szSrc, TUINT32 a_uiCount)
{
  // With the destination below the source, the backward loop would overwrite characters it has not
  // read yet.
  if (a_pDst < a_szSrc) return Copy(a_pDst, a_szSrc, a_uiCount);
  if (a_uiCount == kT2String16WholeString) a_uiCount = Length(a_szSrc);
  // Last character first, so an overlapping source is read before it is overwritten. Moving "abc"
  // up one place runs i through 3, 2, 1, 0, starting with the terminator; testing before
  // decrementing keeps the unsigned index from wrapping inside the body.
  for (size_t i = size_t(a_uiCount) + 1; i-- > 0;) a_pDst[i] = a_szSrc[i];
  return a_pDst;
}

TINT32 T2String16::Format(TWCHAR* a_pString, TINT32 a_iSize, const TWCHAR* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TINT32 iResult = FormatV(a_pString, a_iSize, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

TINT32 T2String16::Format(TWCHAR* a_pString, const TWCHAR* a_szFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  TINT32 iResult = FormatV(a_pString, a_szFormat, vArgs);
  va_end(vArgs);
  return iResult;
}

TINT32 T2String16::FormatV(TWCHAR* a_pString, TINT32 a_iSize, const TWCHAR* a_szFormat, va_list a_vArgs)
{
  TINT32 iResult = _vsnwprintf(a_pString, a_iSize > 0 ? size_t(a_iSize) : 0, a_szFormat, a_vArgs);
  TASSERT_MSG(iResult != -1,
              "PS2/GC/X360 do not correctly support _vsnprintf, this code will cause memory to be clobbered on those "
              "platforms! Increase the size of the destination string to avoid this problem");
  // The runtime writes no terminator when the text fills or exceeds the limit. With size 4, "abcd"
  // returns 4 and "abcde" returns -1, and both end up as "abc".
  if (a_pString && a_iSize > 0) a_pString[a_iSize - 1] = u'\0';
  return iResult;
}

TINT32 T2String16::FormatV(TWCHAR* a_pString, const TWCHAR* a_szFormat, va_list a_vArgs)
{
  TINT32 iResult = _vsnwprintf(a_pString, size_t(INT_MAX), a_szFormat, a_vArgs);
  TASSERT_MSG(iResult != -1,
              "PS2/GC/X360 do not correctly support _vsnprintf, this code will cause memory to be clobbered on those "
              "platforms! Increase the size of the destination string to avoid this problem");
  return iResult;
}

TWCHAR* T2String16::FindChar(TWCHAR* a_szString, TWCHAR a_cChar)
{
  return const_cast<TWCHAR*>(FindChar(static_cast<const TWCHAR*>(a_szString), a_cChar));
}

const TWCHAR* T2String16::FindChar(const TWCHAR* a_szString, TWCHAR a_cChar)
{
  // wcschr counts the terminator as part of the string and would return its address.
  if (a_cChar == u'\0') return TNULL;
  return crt16::wcschr(a_szString, a_cChar);
}

TWCHAR* T2String16::FindString(TWCHAR* a_szString, const TWCHAR* a_szPattern)
{
  return const_cast<TWCHAR*>(crt16::wcsstr(a_szString, a_szPattern));
}

const TWCHAR* T2String16::FindString(const TWCHAR* a_szString, const TWCHAR* a_szPattern)
{
  return crt16::wcsstr(a_szString, a_szPattern);
}

TUINT32 T2String16::Length(const TWCHAR* a_szString)
{
  if (!a_szString) return 0;
  return TUINT32(crt16::wcslen(a_szString));
}

// Fails only on an upper-case character, so digits, punctuation and an empty string pass both this
// test and IsUpperCase.
TBOOL T2String16::IsLowerCase(const TWCHAR* a_szString)
{
  for (const TWCHAR* p = a_szString; *p; ++p)
    if (crt16::iswupper(*p)) return TFALSE;
  return TTRUE;
}

TBOOL T2String16::IsUpperCase(const TWCHAR* a_szString)
{
  for (const TWCHAR* p = a_szString; *p; ++p)
    if (crt16::iswlower(*p)) return TFALSE;
  return TTRUE;
}

void T2String16::ToLowerCase(TWCHAR* a_szString)
{
  for (TWCHAR* p = a_szString; *p; ++p) *p = crt16::towlower(*p);
}

void T2String16::ToUpperCase(TWCHAR* a_szString)
{
  for (TWCHAR* p = a_szString; *p; ++p) *p = crt16::towupper(*p);
}

TWCHAR T2String16::CharToUpperCase(unsigned char a_cChar)
{
  // The unsigned parameter widens 0x80 to 0xFF without sign extension.
  return crt16::towupper(TWCHAR(a_cChar));
}

void T2String16::IntToString(TINT32 a_iValue, TWCHAR* a_pDst, TINT32 a_iRadix)
{
  _itow(a_iValue, a_pDst, a_iRadix);
}

void T2String16::IntToString(TINT32 a_iValue, TWCHAR* a_pDst, TINT32 a_iSize, TINT32 a_iRadix)
{
  // Thirty-two binary digits, a sign and the terminator at most.
  TWCHAR aDigits[34];
  _itow(a_iValue, aDigits, a_iRadix);
  // Cut from the right: 12345 in a buffer of 4 becomes "123". A size of zero or less leaves the
  // destination untouched and must be caught before the unsigned cast.
  if (a_iSize > 0) CopySafe(a_pDst, aDigits, TUINT32(a_iSize));
}

TINT32 T2String16::StringToInt(const TWCHAR* a_szString)
{
  return _wtoi(a_szString);
}

TFLOAT T2String16::StringToFloat(const TWCHAR* a_szString)
{
  return TFLOAT(_wtof(a_szString));
}

TWCHAR* T2String16::SkipSpaces(TWCHAR* a_szString)
{
  return const_cast<TWCHAR*>(SkipSpaces(static_cast<const TWCHAR*>(a_szString)));
}

const TWCHAR* T2String16::SkipSpaces(const TWCHAR* a_szString)
{
  while (crt16::iswspace(*a_szString)) ++a_szString;
  return a_szString;
}

}  // namespace Vorlen
