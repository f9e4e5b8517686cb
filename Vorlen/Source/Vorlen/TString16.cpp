/*
 * Stores wide text as a buffer, a length and an excess, the spare characters behind the text.
 * Edits share one pattern: remember the old buffer and length, call SetLength without freeing,
 * copy the characters, then let FinishEdit terminate the text and free a replaced buffer. The old
 * buffer outlives the copying, so a source may lie inside it. Strings of length 0 normally point
 * at the shared ms_aEmpty, and buffers are freed just when the length was above 0.
 */
#include "Vorlen/TString16.h"

#include <cstring>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TStringManager.h"
#include "Win32/Win32Crt.h"

namespace Vorlen {

// Shared by empty strings and handed out for bad indexes, so it has to stay zero.
constinit TWCHAR TString16::ms_aEmpty[1] = {u'\0'};
constinit TString16::DefaultAllocatorCB TString16::sm_pDefaultAllocatorCB = &TString16::GetDefaultAllocatorCB;

namespace {

constexpr TINT32 kString16FormatBufferSize = 1024;

TINT32 String16ClampedLength(TUINT32 a_uiLength)
{
  // Clamping keeps a huge length positive, so that SetLength refuses it as too big instead of
  // seeing a negative number.
  return a_uiLength > 0x7FFFFFFFu ? 0x7FFFFFFF : TINT32(a_uiLength);
}

TINT32 String16CountOf(TINT32 a_iCount, TINT32 a_iAvailable)
{
  // A negative count means all. With 5 available, -1 and 9 both give 5, and 3 stays 3.
  return (a_iCount < 0 || a_iCount > a_iAvailable) ? a_iAvailable : a_iCount;
}

void CopyChars(TWCHAR* a_pDst, const TWCHAR* a_pSrc, TINT32 a_iCount)
{
  // memmove, because Erase and assignments from the string's own text copy within one buffer. No
  // terminator is copied.
  if (a_iCount > 0) memmove(a_pDst, a_pSrc, size_t(a_iCount) * sizeof(TWCHAR));
}

}  // namespace

T2Allocator* TString16::GetDefaultAllocatorCB()
{
  return GetGlobalAllocator();
}

TString16::TString16()
{
  // The fields must be set before any SetLength, which reads the old length and excess.
  Reset();
  m_pAllocator = GetAllocator();
}

TString16::TString16(T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
}

TString16::TString16(TString16&& a_rOther)
{
  m_pchString = a_rOther.m_pchString;
  m_iStrLen = a_rOther.m_iStrLen;
  m_iExcessLen = a_rOther.m_iExcessLen;
  // The allocator moves with the buffer, since the buffer must go back to where it came from. The
  // reset source then frees nothing.
  m_pAllocator = a_rOther.m_pAllocator;
  a_rOther.Reset();
}

TString16::TString16(const TString16& a_rOther, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  Copy(a_rOther, -1);
}

TString16::TString16(const TWCHAR* a_pcString, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  if (a_pcString) Copy(a_pcString, -1);
}

TString16::TString16(const TString8& a_rOther, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  AssignWidened(a_rOther.GetString(), a_rOther.Length());
}

TString16::TString16(const char* a_pcString, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  if (a_pcString) AssignWidened(a_pcString, String16ClampedLength(T2String8::Length(a_pcString)));
}

TString16::TString16(TINT32 a_iLength, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  // The length becomes a_iLength, but just the first character is set; the rest is for the caller
  // to fill, as Mid does.
  AllocBuffer(a_iLength, TTRUE);
}

TString16::~TString16()
{
  FreeBuffer();
}

TString16& TString16::operator=(const TString16& a_rOther)
{
  // Copying keeps this string's own allocator, unlike the move assignment below.
  if (&a_rOther != this) AssignChars(a_rOther.m_pchString, a_rOther.m_iStrLen);
  return *this;
}

TString16& TString16::operator=(TString16&& a_rOther)
{
  // Without this check, moving a string onto itself would free the buffer it is about to take.
  if (&a_rOther == this) return *this;
  FreeBuffer();
  m_pchString = a_rOther.m_pchString;
  m_iStrLen = a_rOther.m_iStrLen;
  m_iExcessLen = a_rOther.m_iExcessLen;
  m_pAllocator = a_rOther.m_pAllocator;
  a_rOther.Reset();
  return *this;
}

TString16& TString16::operator=(const TWCHAR* a_pcString)
{
  AssignChars(a_pcString, String16ClampedLength(T2String16::Length(a_pcString)));
  return *this;
}

TString16& TString16::operator=(const TString8& a_rOther)
{
  AssignWidened(a_rOther.GetString(), a_rOther.Length());
  return *this;
}

TString16& TString16::operator=(const char* a_pcString)
{
  // A null text counts as length 0 and empties the string.
  AssignWidened(a_pcString, a_pcString ? String16ClampedLength(T2String8::Length(a_pcString)) : 0);
  return *this;
}

void TString16::Reset()
{
  m_pchString = ms_aEmpty;
  m_iStrLen = 0;
  m_iExcessLen = 0;
}

void TString16::FreeBuffer()
{
  if (m_iStrLen > 0) m_pAllocator->Free(m_pchString);
  Reset();
}

TBOOL TString16::AllocBuffer(TINT32 a_iLength, TBOOL a_bFreeMemory)
{
  // False covers both a refusal and a buffer that was kept.
  return SetLength(a_iLength, a_bFreeMemory) == REPLACED;
}

// REFUSED leaves the string as it was, KEPT means the same buffer, REPLACED a different one. With
// a_bFreeMemory false the old buffer is still allocated after REPLACED, and the caller must save
// its pointer beforehand and free it through FinishEdit.
TINT32 TString16::SetLength(TINT32 a_iLength, TBOOL a_bFreeMemory)
{
  if (!TVERIFY_MSG(a_iLength >= 0, "Length can't be less than 0")) return REFUSED;
  if (!TVERIFY_MSG(a_iLength <= 0xFFFFFF, "Too big string")) return REFUSED;
  // Longer lengths would read back negative.
  if (!TVERIFY_MSG(a_iLength <= MAX_LENGTH, "Too big string")) return REFUSED;

  // An equal length changes nothing, so the old text survives even with a_bFreeMemory.
  if (a_iLength == m_iStrLen) return KEPT;

  if (a_iLength == 0)
  {
    // The old length is above 0 here, as equal lengths have returned, so the buffer is not the
    // shared one.
    if (a_bFreeMemory) m_pAllocator->Free(m_pchString);
    Reset();
    return REPLACED;
  }

  TINT32 iResult = KEPT;
  // Room left over at the new length. With length 10 and excess 5, length 12 leaves 3 and keeps
  // the buffer, while 16 gives -1 and needs a new one. Shrinking so far that more than MAX_EXCESS
  // would be left also reallocates.
  TINT32 iExcess = m_iStrLen + TINT32(m_iExcessLen) - a_iLength;
  if (iExcess >= 0 && iExcess <= MAX_EXCESS)
  {
    m_iExcessLen = TUINT32(iExcess);
  }
  else
  {
    // The extra character is for the terminator, which neither length nor excess counts.
    TWCHAR* pNew = static_cast<TWCHAR*>(m_pAllocator->Malloc((TUINT32(a_iLength) + 1) * sizeof(TWCHAR)));
    // Nothing has been changed yet, so a failed allocation keeps the old text intact.
    if (!pNew) return REFUSED;
    if (m_iStrLen > 0 && a_bFreeMemory) m_pAllocator->Free(m_pchString);
    m_pchString = pNew;
    m_iExcessLen = 0;
    iResult = REPLACED;
  }

  m_iStrLen = a_iLength;
  if (a_bFreeMemory) m_pchString[0] = u'\0';
  return iResult;
}

void TString16::FinishEdit(TWCHAR* a_pcOldBuffer, TINT32 a_iOldLength, TINT32 a_iResult)
{
  // The shared empty buffer is not written to.
  if (m_pchString != ms_aEmpty) m_pchString[m_iStrLen] = u'\0';
  // Freed last, after the caller has copied out of it. An old length of 0 means there was no
  // buffer to free.
  if (a_iResult == REPLACED && a_iOldLength > 0) m_pAllocator->Free(a_pcOldBuffer);
}

void TString16::ForceSetData(TWCHAR* a_pcData, TINT32 a_iLength)
{
  if (!TVERIFY(a_pcData != TNULL)) return;
  if (a_iLength < 0) a_iLength = String16ClampedLength(T2String16::Length(a_pcData));
  if (!TVERIFY_MSG(a_iLength <= MAX_LENGTH, "Too big string")) return;
  // The data is adopted, not copied. With a length above 0 it is later freed through m_pAllocator,
  // so it must come from that allocator.
  m_pchString = a_pcData;
  m_iStrLen = a_iLength;
  m_iExcessLen = 0;
}

void TString16::AssignChars(const TWCHAR* a_pcSource, TINT32 a_iCount)
{
  TWCHAR* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT32 iResult = SetLength(a_iCount, TFALSE);
  if (iResult == REFUSED) return;
  // The source may be part of this string: a replaced buffer is still alive, and a kept one is
  // handled by the overlapping copy.
  CopyChars(m_pchString, a_pcSource, a_iCount);
  FinishEdit(pOld, iOldLength, iResult);
}

void TString16::AssignWidened(const char* a_pcSource, TINT32 a_iCount)
{
  TWCHAR* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT32 iResult = SetLength(a_iCount, TFALSE);
  if (iResult == REFUSED) return;
  if (a_iCount > 0) TStringManager::String8ToString16(m_pchString, a_pcSource, TUINT32(a_iCount));
  FinishEdit(pOld, iOldLength, iResult);
}

void TString16::AppendChars(const TWCHAR* a_pcSource, TINT32 a_iCount)
{
  if (a_iCount <= 0) return;
  TWCHAR* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  // Summed in 64 bits so that it cannot wrap; an oversized sum is then refused by SetLength.
  TINT64 iNewLength = TINT64(iOldLength) + a_iCount;
  TINT32 iResult = SetLength(iNewLength > 0x7FFFFFFF ? 0x7FFFFFFF : TINT32(iNewLength), TFALSE);
  if (iResult == REFUSED) return;
  // A kept buffer already has the old text in front; a new one needs it copied.
  if (iResult == REPLACED) CopyChars(m_pchString, pOld, iOldLength);
  CopyChars(m_pchString + iOldLength, a_pcSource, a_iCount);
  FinishEdit(pOld, iOldLength, iResult);
}

TString16& TString16::Copy(const TString16& a_rOther, TINT32 a_iCount)
{
  AssignChars(a_rOther.m_pchString, String16CountOf(a_iCount, a_rOther.m_iStrLen));
  return *this;
}

TString16& TString16::Copy(const TWCHAR* a_pcString, TINT32 a_iCount)
{
  if (a_pcString == m_pchString) return *this;
  TUINT32 srcLen = T2String16::Length(a_pcString);
  TASSERT_MSG(srcLen <= 0xFFFFFF, "Too big string");
  AssignChars(a_pcString, String16CountOf(a_iCount, String16ClampedLength(srcLen)));
  return *this;
}

const TWCHAR* TString16::GetString(TINT32 a_iIndex) const
{
  // The index equal to the length is allowed and points at the terminator.
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex <= m_iStrLen)) return TNULL;
  return m_pchString + a_iIndex;
}

TWCHAR* TString16::GetStringUnsafe(TINT32 a_iIndex)
{
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex <= m_iStrLen)) return TNULL;
  return m_pchString + a_iIndex;
}

const TWCHAR& TString16::operator[](TINT32 a_iIndex) const
{
  const TWCHAR* pChar = GetString(a_iIndex);
  return pChar ? *pChar : ms_aEmpty[0];
}

TBOOL TString16::IsAllLowerCase() const
{
  for (const TWCHAR* p = m_pchString; *p; ++p)
    if (!crt16::iswlower(*p)) return TFALSE;
  // An empty string passes, having no character that fails.
  return TTRUE;
}

TBOOL TString16::IsAllUpperCase() const
{
  for (const TWCHAR* p = m_pchString; *p; ++p)
    if (!crt16::iswupper(*p)) return TFALSE;
  return TTRUE;
}

TINT32 TString16::Find(TWCHAR a_cChar, TINT32 a_iFrom) const
{
  if (!IsIndexValid(a_iFrom)) return -1;
  // The terminator is searched too: looking for u'\0' from 0 in "abc" gives 3.
  for (TINT32 i = a_iFrom; i <= m_iStrLen; ++i)
    if (m_pchString[i] == a_cChar) return i;
  return -1;
}

TINT32 TString16::Find(const TWCHAR* a_pcPattern, TINT32 a_iFrom) const
{
  if (!IsIndexValid(a_iFrom) || !a_pcPattern) return -1;
  const TWCHAR* pFound = T2String16::FindString(m_pchString + a_iFrom, a_pcPattern);
  // The result counts from the start of the string, not from a_iFrom.
  return pFound ? TINT32(pFound - m_pchString) : -1;
}

TINT32 TString16::FindReverse(TWCHAR a_cChar, TINT32 a_iFrom) const
{
  // -1 starts at the terminator, so the whole string is searched backwards.
  if (a_iFrom == -1) a_iFrom = m_iStrLen;
  else if (!IsIndexValid(a_iFrom)) return -1;
  for (TINT32 i = a_iFrom; i >= 0; --i)
    if (m_pchString[i] == a_cChar) return i;
  return -1;
}

TINT32 TString16::Compare(const TWCHAR* a_pcString, TINT32 a_iCount) const
{
  TASSERT_MSG(a_pcString != TNULL, "TWString::Compare - Passed string cannot be TNULL");
  // A null text compares as the empty text.
  if (!a_pcString) a_pcString = ms_aEmpty;
  // A negative count turns into the largest unsigned value, which in practice sets no limit.
  return T2String16::Compare(m_pchString, a_pcString, a_iCount < 0 ? TUINT32(-1) : TUINT32(a_iCount));
}

TINT32 TString16::CompareNoCase(const TWCHAR* a_pcString, TINT32 a_iCount) const
{
  TASSERT_MSG(a_pcString != TNULL, "TWString::CompareNoCase - Passed string cannot be TNULL");
  TASSERT_MSG(IsIndexValid( 0 ), "TWString::CompareNoCase - Index 0 is not valid");
  TASSERT_MSG(GetString() != TNULL, "TWString::CompareNoCase - String cannot be TNULL");
  if (!a_pcString) a_pcString = ms_aEmpty;
  if (a_iCount < 0) return T2String16::CompareNoCase(m_pchString, a_pcString);
  TASSERT_MSG(IsIndexValid( 0 ), "TWString::CompareNoCase - Index 0 is not valid");
  return T2String16::CompareNoCase(m_pchString, a_pcString, TUINT32(a_iCount));
}

TString16& TString16::Concat(const TString16& a_rOther, TINT32 a_iCount)
{
  AppendChars(a_rOther.m_pchString, String16CountOf(a_iCount, a_rOther.m_iStrLen));
  return *this;
}

TString16& TString16::Concat(const TWCHAR* a_pcString, TINT32 a_iCount)
{
  if (!a_pcString) return *this;
  AppendChars(a_pcString, String16CountOf(a_iCount, String16ClampedLength(T2String16::Length(a_pcString))));
  return *this;
}

TString16& TString16::Insert(const TWCHAR* a_pcString, TINT32 a_iIndex, TINT32 a_iCount)
{
  TINT32 iOldLength = m_iStrLen;
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex <= iOldLength)) return *this;
  TINT32 iCount = a_pcString ? String16CountOf(a_iCount, String16ClampedLength(T2String16::Length(a_pcString))) : 0;
  if (iCount == 0) return *this;

  TWCHAR* pOld = m_pchString;
  TINT64 iNewLength = TINT64(iOldLength) + iCount;
  TINT32 iResult = SetLength(iNewLength > 0x7FFFFFFF ? 0x7FFFFFFF : TINT32(iNewLength), TFALSE);
  if (iResult == REFUSED) return *this;
  // Inserting "cd" at 2 into "abef" puts "ab" at 0 and "ef" at 4 of the new buffer, leaving a gap
  // of two for the text.
  if (iResult == REPLACED)
  {
    CopyChars(m_pchString, pOld, a_iIndex);
    CopyChars(m_pchString + a_iIndex + iCount, pOld + a_iIndex, iOldLength - a_iIndex);
  }
  else
  {
    // The tail and its terminator move up, last character first.
    T2String16::Move(m_pchString + a_iIndex + iCount, m_pchString + a_iIndex, TUINT32(iOldLength - a_iIndex));
  }
  CopyChars(m_pchString + a_iIndex, a_pcString, iCount);
  FinishEdit(pOld, iOldLength, iResult);
  return *this;
}

TString16& TString16::Erase(TINT32 a_iIndex, TINT32 a_iCount)
{
  TINT32 iOldLength = m_iStrLen;
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex <= iOldLength)) return *this;
  if (a_iCount < 0) a_iCount = iOldLength - a_iIndex;
  if (!TVERIFY(a_iIndex + a_iCount <= iOldLength)) return *this;
  if (a_iCount == 0) return *this;

  TWCHAR* pOld = m_pchString;
  // Characters behind the erased part: erasing 2 at index 1 of "abcdef" leaves a tail of 3, and
  // the result is "adef".
  TINT32 iTail = iOldLength - a_iIndex - a_iCount;
  TINT32 iResult = SetLength(iOldLength - a_iCount, TFALSE);
  if (iResult == REFUSED) return *this;
  if (iResult == REPLACED) CopyChars(m_pchString, pOld, a_iIndex);
  // pOld is either the current buffer, where the tail slides down over itself, or the replaced
  // one, not yet freed. When everything is erased, nothing is copied.
  CopyChars(m_pchString + a_iIndex, pOld + a_iIndex + a_iCount, iTail);
  FinishEdit(pOld, iOldLength, iResult);
  return *this;
}

void TString16::Truncate(TINT32 a_iLength)
{
  // A longer length is cut to the current one, so this cannot grow the string.
  if (a_iLength > m_iStrLen) a_iLength = m_iStrLen;
  TWCHAR* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT32 iResult = SetLength(a_iLength, TFALSE);
  if (iResult == REFUSED) return;
  if (iResult == REPLACED) CopyChars(m_pchString, pOld, a_iLength);
  FinishEdit(pOld, iOldLength, iResult);
}

TString16& TString16::Reserve(TINT32 a_iSize)
{
  TINT32 iCopySize = m_iStrLen;
  if (iCopySize + TINT32(m_iExcessLen) >= a_iSize) return *this;
  // An empty string owns no buffer and so has nowhere to keep spare room.
  if (iCopySize == 0) return *this;
  // More spare room than MAX_EXCESS would make the second SetLength below allocate again.
  if (a_iSize - iCopySize > MAX_EXCESS) a_iSize = iCopySize + MAX_EXCESS;
  if (a_iSize > MAX_LENGTH) a_iSize = MAX_LENGTH;
  if (iCopySize + TINT32(m_iExcessLen) >= a_iSize) return *this;

  TWCHAR* pOld = m_pchString;
  TINT32 iResult = SetLength(a_iSize, TFALSE);
  if (iResult == REFUSED) return *this;
  TASSERT_TEXT(iCopySize <= a_iSize, "iCopySize <= size", "TASSERT");
  // Going back to the old length books the difference as excess. Reserving 14 for a length of 10
  // leaves an excess of 4, if MAX_EXCESS permits.
  SetLength(iCopySize, TFALSE);
  CopyChars(m_pchString, pOld, iCopySize);
  // Takes the first call's result, because that call replaced the buffer.
  FinishEdit(pOld, iCopySize, iResult);
  return *this;
}

TString16 TString16::Mid(TINT32 a_iStart, TINT32 a_iCount) const
{
  if (a_iStart < 0) a_iStart = 0;
  if (a_iStart >= m_iStrLen) return TString16();
  // A count past the end is cut: Mid(3, 9) of "hello" gives "lo".
  if (a_iCount < 0 || a_iCount > m_iStrLen - a_iStart) a_iCount = m_iStrLen - a_iStart;

  TString16 oResult(a_iCount);
  if (a_iCount > 0)
  {
    CopyChars(oResult.m_pchString, m_pchString + a_iStart, a_iCount);
    oResult.m_pchString[a_iCount] = u'\0';
  }
  return oResult;
}

TString16& TString16::Format(const TWCHAR* a_pcFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_pcFormat);
  VFormat(a_pcFormat, vArgs);
  va_end(vArgs);
  return *this;
}

TString16& TString16::VFormat(const TWCHAR* a_pcFormat, va_list a_vArgs)
{
  TWCHAR aBuffer[kString16FormatBufferSize];
  T2String16::FormatV(aBuffer, kString16FormatBufferSize, a_pcFormat, a_vArgs);
  // The string changes after formatting is finished, so the arguments may point into its own text.
  return Copy(aBuffer, -1);
}

}  // namespace Vorlen
