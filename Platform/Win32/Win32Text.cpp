/*
 * Converts between UTF-16 and UTF-8 behind the two Win32 conversion calls. Each call checks its
 * arguments, decodes one code point at a time, appends it in the other encoding to a string and
 * hands that to Deliver. Malformed input does not fail a call: it becomes U+FFFD and decoding goes
 * on. The string is built in full even when only its size is asked for, so a size query costs as
 * much as the conversion.
 */
#include <string>

#include "Win32/Win32.h"

namespace {

const char32_t kReplacement = 0xFFFD;

// The next code point of UTF-16 text; a lone surrogate reads as U+FFFD.
char32_t NextUTF16(const char16_t*& a_rpText, const char16_t* a_pEnd)
{
  const char16_t cFirst = *a_rpText++;
  if (cFirst < 0xD800 || cFirst > 0xDFFF) return cFirst;
  // Only the first unit is used up here and below, so the unit after a lone surrogate is decoded
  // on its own.
  if (cFirst >= 0xDC00 || a_rpText == a_pEnd) return kReplacement;
  const char16_t cSecond = *a_rpText;
  if (cSecond < 0xDC00 || cSecond > 0xDFFF) return kReplacement;
  a_rpText++;
  // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  return 0x10000 + ((char32_t(cFirst) - 0xD800) << 10) + (char32_t(cSecond) - 0xDC00);
}

// The next code point of UTF-8 text; a bad, overlong or truncated sequence
// reads as U+FFFD and skips one byte.
char32_t NextUTF8(const unsigned char*& a_rpText, const unsigned char* a_pEnd)
{
  const unsigned char cFirst = *a_rpText;
  int iLength;
  char32_t cCode;
  if (cFirst < 0x80)
  {
    a_rpText++;
    return cFirst;
  }
  // Lead bytes C0 and C1 could only start overlong forms, and those above F4 only codes past
  // U+10FFFF, so they fall to the last branch.
  if (cFirst >= 0xC2 && cFirst <= 0xDF)
  {
    iLength = 2;
    cCode = cFirst & 0x1F;
  }
  else if (cFirst >= 0xE0 && cFirst <= 0xEF)
  {
    iLength = 3;
    cCode = cFirst & 0x0F;
  }
  else if (cFirst >= 0xF0 && cFirst <= 0xF4)
  {
    iLength = 4;
    cCode = cFirst & 0x07;
  }
  else
  {
    a_rpText++;
    return kReplacement;
  }
  if (a_pEnd - a_rpText < iLength)
  {
    a_rpText++;
    return kReplacement;
  }
  for (int i = 1; i < iLength; i++)
  {
    const unsigned char cNext = a_rpText[i];
    if ((cNext & 0xC0) != 0x80)
    {
      // Skipping just the lead byte keeps what follows: E2 41 reads as U+FFFD and then the letter
      // A.
      a_rpText++;
      return kReplacement;
    }
    cCode = (cCode << 6) | (cNext & 0x3F);
  }
  // The smallest code that needs each length, indexed by the length. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong.
  static const char32_t s_aMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cCode < s_aMinimum[iLength] || cCode > 0x10FFFF || (cCode >= 0xD800 && cCode <= 0xDFFF))
  {
    a_rpText++;
    return kReplacement;
  }
  a_rpText += iLength;
  return cCode;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC. The code must not exceed U+10FFFF,
// which the decoders here ensure.
void AppendUTF8(std::string& a_rOut, char32_t a_cCode)
{
  if (a_cCode < 0x80)
  {
    a_rOut += char(a_cCode);
  }
  else if (a_cCode < 0x800)
  {
    a_rOut += char(0xC0 | (a_cCode >> 6));
    a_rOut += char(0x80 | (a_cCode & 0x3F));
  }
  else if (a_cCode < 0x10000)
  {
    a_rOut += char(0xE0 | (a_cCode >> 12));
    a_rOut += char(0x80 | ((a_cCode >> 6) & 0x3F));
    a_rOut += char(0x80 | (a_cCode & 0x3F));
  }
  else
  {
    a_rOut += char(0xF0 | (a_cCode >> 18));
    a_rOut += char(0x80 | ((a_cCode >> 12) & 0x3F));
    a_rOut += char(0x80 | ((a_cCode >> 6) & 0x3F));
    a_rOut += char(0x80 | (a_cCode & 0x3F));
  }
}

void AppendUTF16(std::u16string& a_rOut, char32_t a_cCode)
{
  if (a_cCode < 0x10000)
  {
    a_rOut += char16_t(a_cCode);
    return;
  }
  a_cCode -= 0x10000;
  // The 20 bits left are split in halves: 0x1F600 leaves 0xF600, which gives D83D and DE00.
  a_rOut += char16_t(0xD800 + (a_cCode >> 10));
  a_rOut += char16_t(0xDC00 + (a_cCode & 0x3FF));
}

// Copies the result out, or answers its size.
template <class TChar, class TString>
int Deliver(const TString& a_rResult, TChar* a_pBuffer, int a_iBufferSize)
{
  // Sizes count units of the target encoding, not characters. A buffer that is too small is left
  // untouched.
  const int iSize = int(a_rResult.size());
  if (a_iBufferSize == 0) return iSize;
  if (iSize > a_iBufferSize)
  {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  for (int i = 0; i < iSize; i++) a_pBuffer[i] = TChar(a_rResult[size_t(i)]);
  return iSize;
}

}  // namespace

int WideCharToMultiByte(UINT a_uiCodePage, DWORD, LPCWCH a_wszText, int a_iLength, LPSTR a_pBuffer, int a_iBufferSize, LPCCH,
                        LPBOOL a_pUsedDefaultChar)
{
  if (a_uiCodePage != CP_UTF8 || !a_wszText || a_iLength == 0 || a_iLength < -1 || a_iBufferSize < 0 ||
      (a_iBufferSize > 0 && !a_pBuffer) || a_pUsedDefaultChar)
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A length of -1 takes in the terminator, which is then converted and counted in the result.
  // With an explicit length nothing is terminated unless the text itself holds a zero.
  size_t uiLength = a_iLength == -1 ? std::char_traits<char16_t>::length(a_wszText) + 1 : size_t(a_iLength);
  std::string oResult;
  const char16_t* pText = a_wszText;
  const char16_t* pEnd = a_wszText + uiLength;
  while (pText < pEnd) AppendUTF8(oResult, NextUTF16(pText, pEnd));
  return Deliver(oResult, a_pBuffer, a_iBufferSize);
}

int MultiByteToWideChar(UINT a_uiCodePage, DWORD, LPCCH a_szText, int a_iLength, LPWSTR a_pBuffer, int a_iBufferSize)
{
  if (a_uiCodePage != CP_UTF8 || !a_szText || a_iLength == 0 || a_iLength < -1 || a_iBufferSize < 0 ||
      (a_iBufferSize > 0 && !a_pBuffer))
  {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t uiLength = a_iLength == -1 ? std::char_traits<char>::length(a_szText) + 1 : size_t(a_iLength);
  std::u16string oResult;
  // As unsigned bytes, values from 0x80 up compare as the decoder's ranges expect.
  const unsigned char* pText = reinterpret_cast<const unsigned char*>(a_szText);
  const unsigned char* pEnd = pText + uiLength;
  while (pText < pEnd) AppendUTF16(oResult, NextUTF8(pText, pEnd));
  return Deliver(oResult, a_pBuffer, a_iBufferSize);
}
