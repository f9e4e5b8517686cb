/*
 * Wraps the Win32 sleep and code-page calls and swaps path separators in place. Both text
 * conversions make two passes: the first call only asks for the size, the second fills a buffer of
 * that size, from which the returned string is built.
 */
#include "Plugins/PPropertyParser/TPlatformText.h"

#include "Vorlen/T2Allocator.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"
#include "VorlenTools/T2DynamicVector.h"
#include "Win32/Win32.h"

namespace Vorlen {

void ThreadSleep(unsigned int a_uiMilliseconds)
{
  Sleep(a_uiMilliseconds);
}

void FixPathSlashes(TString8& a_rPath)
{
  for (TINT32 i = 0; i < a_rPath.Length(); i++)
    if (a_rPath[i] == '/') a_rPath[i] = '\\';
}

void FixPathSlashesBack(TString8& a_rPath)
{
  for (TINT32 i = 0; i < a_rPath.Length(); i++)
    if (a_rPath[i] == '\\') a_rPath[i] = '/';
}

TString8 UTF16ToUTF8(const TWCHAR* a_wszText)
{
  if (!a_wszText || T2String16::Length(a_wszText) == 0) return TString8();
  // The length of -1 makes the call count the terminator as well: a two-letter ASCII text gives 3.
  const int iSize = WideCharToMultiByte(CP_UTF8, 0, a_wszText, -1, TNULL, 0, TNULL, TNULL);
  if (iSize <= 0) return TString8();
  T2DynamicVector<char> oBuffer(GetGlobalAllocator(), iSize);
  for (int i = 0; i < iSize; i++) oBuffer.PushBack('\0');
  // The second call writes through a raw pointer, so it runs only if the vector really holds iSize
  // elements.
  if (oBuffer.Size() != iSize) return TString8();
  if (WideCharToMultiByte(CP_UTF8, 0, a_wszText, -1, &oBuffer[0], iSize, TNULL, TNULL) == 0) return TString8();
  return TString8(&oBuffer[0]);
}

TString16 UTF8ToUTF16(const char* a_szText)
{
  if (!a_szText || T2String8::Length(a_szText) == 0) return TString16();
  // This size counts UTF-16 units, not bytes.
  const int iSize = MultiByteToWideChar(CP_UTF8, 0, a_szText, -1, TNULL, 0);
  if (iSize <= 0) return TString16();
  T2DynamicVector<TWCHAR> oBuffer(GetGlobalAllocator(), iSize);
  for (int i = 0; i < iSize; i++) oBuffer.PushBack(0);
  if (oBuffer.Size() != iSize) return TString16();
  if (MultiByteToWideChar(CP_UTF8, 0, a_szText, -1, &oBuffer[0], iSize) == 0) return TString16();
  return TString16(&oBuffer[0]);
}

}  // namespace Vorlen
