/*
 * Stores and edits counted 8-bit text in a buffer obtained from the string's allocator. The
 * assigning and appending helpers, Truncate and Reserve share one sequence: remember the old
 * pointer and length, call SetLength without freeing, move the characters, then let FinishEdit
 * terminate the text and release a replaced buffer. The old values must be saved first because
 * SetLength overwrites them. 16-bit sources follow the same sequence but are converted on the way
 * in. A length above zero is what marks a buffer as allocated, since empty strings all point at
 * one static character.
 */
#include "Vorlen/TString8.h"

#include <cstring>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TString16.h"
#include "Vorlen/TStringManager.h"
#include "Win32/Win32Crt.h"

namespace Vorlen {

// Constant-initialised, so strings built as globals in other files can point here whatever the
// order of initialisation.
constinit char TString8::ms_aEmpty[1] = {'\0'};
constinit TString8::DefaultAllocatorCB TString8::sm_pDefaultAllocatorCB = &TString8::GetDefaultAllocatorCB;

namespace {

constexpr TINT32 kString8FormatBufferSize = 1024;

// The length of a C string as a count that the length checks can refuse.
TINT32 String8ClampedLength(TUINT32 a_uiLength)
{
  // A plain cast of 0x80000000 would turn negative and be read as "all characters". The clamped
  // value stays positive and above MAX_LENGTH, so SetLength refuses it.
  return a_uiLength > 0x7FFFFFFFu ? 0x7FFFFFFF : TINT32(a_uiLength);
}

// n = min(count, available); a negative count takes everything.
TINT32 String8CountOf(TINT32 a_iCount, TINT32 a_iAvailable)
{
  // With 4 available, -1 and 10 both give 4, and 2 gives 2. Zero stays zero, so copying with count
  // 0 empties the target.
  return (a_iCount < 0 || a_iCount > a_iAvailable) ? a_iAvailable : a_iCount;
}

}  // namespace

T2Allocator* TString8::GetDefaultAllocatorCB()
{
  return GetGlobalAllocator();
}

TString8::TString8()
{
  // Reset leaves m_pAllocator alone, so each constructor has to set it as well.
  Reset();
  m_pAllocator = GetAllocator();
}

TString8::TString8(T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
}

TString8::TString8(TString8&& a_rOther)
{
  m_pchString = a_rOther.m_pchString;
  m_iStrLen = a_rOther.m_iStrLen;
  m_iExcessLen = a_rOther.m_iExcessLen;
  // The allocator moves with the buffer, because the buffer has to be freed by the allocator it
  // came from.
  m_pAllocator = a_rOther.m_pAllocator;
  // Without this both destructors would free the same buffer. The source keeps its allocator and
  // can be assigned again.
  a_rOther.Reset();
}

// The copy does not inherit the allocator of a_rOther: without an explicit one it uses the
// default.
TString8::TString8(const TString8& a_rOther, T2Allocator* a_pAllocator)
{
  // The empty state must be in place before Copy, because SetLength reads the current length and
  // excess to decide whether the buffer can be kept.
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  Copy(a_rOther, -1);
}

TString8::TString8(const TString16& a_rOther, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  Copy(a_rOther, -1);
}

TString8::TString8(const char* a_pcString, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  if (a_pcString) Copy(a_pcString, -1);
}

TString8::TString8(const TWCHAR* a_pcString, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  if (a_pcString) Copy(a_pcString, -1);
}

// Only the first character is written. The caller fills a_iLength characters and also sets the
// terminator at that index, as Mid does.
TString8::TString8(TINT32 a_iLength, T2Allocator* a_pAllocator)
{
  Reset();
  m_pAllocator = a_pAllocator ? a_pAllocator : GetAllocator();
  AllocBuffer(a_iLength, TTRUE);
}

TString8::~TString8()
{
  FreeBuffer();
}

TString8& TString8::operator=(const TString8& a_rOther)
{
  // Copies the text only; this string keeps its own allocator, unlike move assignment.
  return Copy(a_rOther, -1);
}

TString8& TString8::operator=(TString8&& a_rOther)
{
  // On self-assignment FreeBuffer would destroy the very buffer about to be taken over.
  if (&a_rOther == this) return *this;
  FreeBuffer();
  m_pchString = a_rOther.m_pchString;
  m_iStrLen = a_rOther.m_iStrLen;
  m_iExcessLen = a_rOther.m_iExcessLen;
  m_pAllocator = a_rOther.m_pAllocator;
  a_rOther.Reset();
  return *this;
}

TString8& TString8::operator=(const char* a_pcString)
{
  return Copy(a_pcString, -1);
}

TString8& TString8::operator=(const TString16& a_rOther)
{
  return Copy(a_rOther, -1);
}

TString8& TString8::operator=(const TWCHAR* a_pcString)
{
  return Copy(a_pcString, -1);
}

void TString8::Reset()
{
  // Drops the pointer without freeing it, so the buffer must already be released, handed on or
  // owned elsewhere.
  m_pchString = ms_aEmpty;
  m_iStrLen = 0;
  m_iExcessLen = 0;
}

void TString8::FreeBuffer()
{
  // At length zero the pointer is the static empty text, which must not reach Free. The Reset
  // afterwards makes a second call do nothing.
  if (m_iStrLen > 0) m_pAllocator->Free(m_pchString);
  Reset();
}

TBOOL TString8::AllocBuffer(TINT32 a_iLength, TBOOL a_bFreeMemory)
{
  // False covers both a kept buffer and a refused length; code that must tell them apart calls
  // SetLength.
  return SetLength(a_iLength, a_bFreeMemory) == REPLACED;
}

// Decides whether the current buffer can serve the new length. Refusals return before any member
// changes. With a_bFreeMemory false, a REPLACED result leaves the old buffer to the caller, who
// must have saved its pointer.
TINT32 TString8::SetLength(TINT32 a_iLength, TBOOL a_bFreeMemory)
{
  if (!TVERIFY_MSG(a_iLength >= 0, "Length can't be less than 0")) return REFUSED;
  if (!TVERIFY_MSG(a_iLength <= 0xFFFFFF, "Too big string")) return REFUSED;
  // Longer lengths would read back negative.
  if (!TVERIFY_MSG(a_iLength <= MAX_LENGTH, "Too big string")) return REFUSED;

  // The text is left untouched here, even when a_bFreeMemory is true.
  if (a_iLength == m_iStrLen) return KEPT;

  if (a_iLength == 0)
  {
    // The length differs from zero at this point, so there is a real buffer to free.
    if (a_bFreeMemory) m_pAllocator->Free(m_pchString);
    Reset();
    return REPLACED;
  }

  TINT32 iResult = KEPT;
  // Capacity is length plus excess. Text of 10 with no spare cut to 7 gives 10 + 0 - 7 = 3 spare
  // and keeps the buffer; going back to 10 gives 0 and keeps it too; 11 gives -1 and reallocates.
  // Cutting 300 to 10 would leave 290 spare, above MAX_EXCESS, so that also moves to a new buffer.
  TINT32 iExcess = m_iStrLen + TINT32(m_iExcessLen) - a_iLength;
  if (iExcess >= 0 && iExcess <= MAX_EXCESS)
  {
    m_iExcessLen = TUINT32(iExcess);
  }
  else
  {
    // The extra byte is for the terminator, which neither length nor excess counts.
    char* pNew = static_cast<char*>(m_pAllocator->Malloc(TUINT32(a_iLength) + 1));
    // The allocator has reported the failure; the string stays as it was.
    if (!pNew) return REFUSED;
    if (m_iStrLen > 0 && a_bFreeMemory) m_pAllocator->Free(m_pchString);
    m_pchString = pNew;
    m_iExcessLen = 0;
    iResult = REPLACED;
  }

  m_iStrLen = a_iLength;
  // Callers passing false may still need the text in a kept buffer, as Truncate and AppendChars
  // do, so it is cleared only for the others.
  if (a_bFreeMemory) m_pchString[0] = '\0';
  return iResult;
}

void TString8::FinishEdit(char* a_pcOldBuffer, TINT32 a_iOldLength, TINT32 a_iResult)
{
  // The shared empty text is never written.
  if (m_pchString != ms_aEmpty) m_pchString[m_iStrLen] = '\0';
  // An old length of zero means the old pointer was the static empty text, not an allocation.
  if (a_iResult == REPLACED && a_iOldLength > 0) m_pAllocator->Free(a_pcOldBuffer);
}

void TString8::ForceSetData(char* a_pcData, TINT32 a_iLength)
{
  if (!TVERIFY(a_pcData != TNULL)) return;
  if (a_iLength < 0) a_iLength = String8ClampedLength(T2String8::Length(a_pcData));
  if (!TVERIFY_MSG(a_iLength <= MAX_LENGTH, "Too big string")) return;
  // The present buffer is not released here, so the string should be empty or freed before the
  // call.
  m_pchString = a_pcData;
  m_iStrLen = a_iLength;
  // No spare room is claimed, so a longer text makes SetLength allocate instead of writing past
  // the adopted text.
  m_iExcessLen = 0;
}

void TString8::AssignChars(const char* a_pcSource, TINT32 a_iCount)
{
  // The old buffer is released only after the copy, so a source inside it
  // stays readable.
  char* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT32 iResult = SetLength(a_iCount, TFALSE);
  if (iResult == REFUSED) return;
  // In a kept buffer source and target can overlap: assigning "hello" from its own index 2 moves
  // "llo" to the front.
  if (a_iCount > 0) memmove(m_pchString, a_pcSource, size_t(a_iCount));
  FinishEdit(pOld, iOldLength, iResult);
}

void TString8::AppendChars(const char* a_pcSource, TINT32 a_iCount)
{
  if (a_iCount <= 0) return;
  char* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  // Summed in 64 bits so it cannot overflow; a sum past 0x7FFFFFFF is clamped to a value SetLength
  // refuses.
  TINT64 iNewLength = TINT64(iOldLength) + a_iCount;
  TINT32 iResult = SetLength(iNewLength > 0x7FFFFFFF ? 0x7FFFFFFF : TINT32(iNewLength), TFALSE);
  if (iResult == REFUSED) return;
  // Only a new buffer lacks the old text. Adding "de" to a full "abc" allocates 6 bytes, copies 3
  // characters, then writes 2 at index 3 and the terminator at 5.
  if (iResult == REPLACED) memcpy(m_pchString, pOld, size_t(iOldLength));
  memmove(m_pchString + iOldLength, a_pcSource, size_t(a_iCount));
  FinishEdit(pOld, iOldLength, iResult);
}

void TString8::AssignNarrowed(const TWCHAR* a_pcSource, TINT32 a_iCount)
{
  char* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT32 iResult = SetLength(a_iCount, TFALSE);
  if (iResult == REFUSED) return;
  // The same count sizes the buffer and drives the conversion: one 8-bit character is reserved for
  // each 16-bit one.
  if (a_iCount > 0) TStringManager::String16ToString8(m_pchString, a_pcSource, TUINT32(a_iCount));
  FinishEdit(pOld, iOldLength, iResult);
}

void TString8::AppendNarrowed(const TWCHAR* a_pcSource, TINT32 a_iCount)
{
  if (a_iCount <= 0) return;
  char* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT64 iNewLength = TINT64(iOldLength) + a_iCount;
  TINT32 iResult = SetLength(iNewLength > 0x7FFFFFFF ? 0x7FFFFFFF : TINT32(iNewLength), TFALSE);
  if (iResult == REFUSED) return;
  if (iResult == REPLACED) memcpy(m_pchString, pOld, size_t(iOldLength));
  TStringManager::String16ToString8(m_pchString + iOldLength, a_pcSource, TUINT32(a_iCount));
  FinishEdit(pOld, iOldLength, iResult);
}

TString8& TString8::Copy(const TString8& a_rOther, TINT32 a_iCount)
{
  if (&a_rOther == this) return *this;
  AssignChars(a_rOther.m_pchString, String8CountOf(a_iCount, a_rOther.m_iStrLen));
  return *this;
}

TString8& TString8::Copy(const char* a_pcString, TINT32 a_iCount)
{
  if (a_pcString == m_pchString) return *this;
  // Null counts as length 0, so assigning null empties the string. Otherwise the source is
  // measured in full, so it must be terminated even when a_iCount is given.
  TUINT32 srcLen = a_pcString ? T2String8::Length(a_pcString) : 0;
  // The refusal itself comes from SetLength, whose limit MAX_LENGTH is lower than this one.
  TASSERT_MSG(srcLen <= 0xFFFFFF, "Too big string");
  AssignChars(a_pcString, String8CountOf(a_iCount, String8ClampedLength(srcLen)));
  return *this;
}

TString8& TString8::Copy(const TString16& a_rOther, TINT32 a_iCount)
{
  TUINT32 srcLen = TUINT32(a_rOther.Length());
  TASSERT_MSG(srcLen <= 0xFFFFFF, "Too big string");
  AssignNarrowed(a_rOther.GetString(), String8CountOf(a_iCount, a_rOther.Length()));
  return *this;
}

TString8& TString8::Copy(const TWCHAR* a_pcString, TINT32 a_iCount)
{
  TUINT32 srcLen = T2String16::Length(a_pcString);
  TASSERT_MSG(srcLen <= 0xFFFFFF, "Too big string");
  AssignNarrowed(a_pcString, String8CountOf(a_iCount, String8ClampedLength(srcLen)));
  return *this;
}

const char* TString8::GetString(TINT32 a_iIndex) const
{
  if (!TVERIFY_TEXT(a_iIndex >= 0 && a_iIndex <= m_iStrLen, "a_iIndex >= 0 && a_iIndex <= (TINT)m_iStrLen", "TASSERT"))
    return TNULL;
  return m_pchString + a_iIndex;
}

char* TString8::GetStringUnsafe(TINT32 a_iIndex)
{
  if (!TVERIFY_TEXT(a_iIndex >= 0 && a_iIndex <= m_iStrLen, "a_iIndex >= 0 && a_iIndex <= (TINT)m_iStrLen", "TASSERT"))
    return TNULL;
  return m_pchString + a_iIndex;
}

const char& TString8::operator[](TINT32 a_iIndex) const
{
  const char* pChar = GetString(a_iIndex);
  // A reference cannot be null, so an index out of range yields the NUL of the shared empty text.
  return pChar ? *pChar : ms_aEmpty[0];
}

TBOOL TString8::IsAllLowerCase() const
{
  return T2String8::IsLowerCase(m_pchString);
}

TBOOL TString8::IsAllUpperCase() const
{
  return T2String8::IsUpperCase(m_pchString);
}

TString8& TString8::MakeUpper()
{
  T2String8::ToUpperCase(m_pchString);
  return *this;
}

TString8& TString8::MakeLower()
{
  T2String8::ToLowerCase(m_pchString);
  return *this;
}

TINT32 TString8::Find(char a_cChar, TINT32 a_iFrom) const
{
  if (!IsIndexValid(a_iFrom)) return -1;
  // The terminator takes part, so NUL finds it.
  const void* pFound = memchr(m_pchString + a_iFrom, a_cChar, size_t(m_iStrLen - a_iFrom) + 1);
  return pFound ? TINT32(static_cast<const char*>(pFound) - m_pchString) : -1;
}

TINT32 TString8::Find(const char* a_pcPattern, TINT32 a_iFrom) const
{
  if (!IsIndexValid(a_iFrom) || !a_pcPattern) return -1;
  const char* pFound = T2String8::FindString(m_pchString + a_iFrom, a_pcPattern);
  // The index counts from the start of the string, not from a_iFrom: "abc" sought in "abcabc" from
  // 1 gives 3.
  return pFound ? TINT32(pFound - m_pchString) : -1;
}

TINT32 TString8::FindReverse(char a_cChar, TINT32 a_iFrom) const
{
  // Only -1 selects the end; other negative values fail the index check, unlike a negative count.
  if (a_iFrom == -1) a_iFrom = m_iStrLen;
  else if (!IsIndexValid(a_iFrom)) return -1;
  for (TINT32 i = a_iFrom; i >= 0; --i)
    if (m_pchString[i] == a_cChar) return i;
  return -1;
}

TINT32 TString8::Compare(const char* a_pcString, TINT32 a_iCount) const
{
  TASSERT_MSG(a_pcString != TNULL, "TCString::Compare - Passed string cannot be TNULL");
  TASSERT_MSG(IsIndexValid( 0 ), "TCString::Compare - Index 0 is not valid");
  TASSERT_MSG(GetString() != TNULL, "TCString::Compare - String cannot be TNULL");
  // A null text compares as the empty text.
  if (!a_pcString) a_pcString = "";
  // The cast of -1 gives the largest unsigned count, so in effect only the terminators end the
  // comparison.
  return T2String8::Compare(m_pchString, a_pcString, a_iCount < 0 ? TUINT32(-1) : TUINT32(a_iCount));
}

TINT32 TString8::CompareNoCase(const char* a_pcString, TINT32 a_iCount) const
{
  TASSERT_MSG(a_pcString != TNULL, "TCString::CompareNoCase - Passed string cannot be TNULL");
  TASSERT_MSG(IsIndexValid( 0 ), "TCString::CompareNoCase - Index 0 is not valid");
  TASSERT_MSG(GetString() != TNULL, "TCString::CompareNoCase - String cannot be TNULL");
  if (!a_pcString) a_pcString = "";
  return T2String8::CompareNoCase(m_pchString, a_pcString, a_iCount < 0 ? TUINT32(-1) : TUINT32(a_iCount));
}

TBOOL TString8::StartsWith(const char* a_pcString, TINT32 a_iCount) const
{
  if (a_iCount < 0) a_iCount = a_pcString ? String8ClampedLength(T2String8::Length(a_pcString)) : 0;
  // The length test rejects a string shorter than the prefix before any characters are compared.
  return m_iStrLen >= a_iCount && Compare(a_pcString, a_iCount) == 0;
}

TBOOL TString8::StartsWithNoCase(const char* a_pcString, TINT32 a_iCount) const
{
  if (a_iCount < 0) a_iCount = a_pcString ? String8ClampedLength(T2String8::Length(a_pcString)) : 0;
  return m_iStrLen >= a_iCount && CompareNoCase(a_pcString, a_iCount) == 0;
}

TBOOL TString8::EndsWith(const char* a_pcString, TINT32 a_iCount) const
{
  if (!a_pcString) return TFALSE;
  if (a_iCount < 0) a_iCount = String8ClampedLength(T2String8::Length(a_pcString));
  // Keeps the start below from going negative. "file.txt" with ".txt" compares from index 8 - 4 =
  // 4.
  if (m_iStrLen < a_iCount) return TFALSE;
  return T2String8::Compare(m_pchString + m_iStrLen - a_iCount, a_pcString, TUINT32(a_iCount)) == 0;
}

TBOOL TString8::EndsWithNoCase(const char* a_pcString, TINT32 a_iCount) const
{
  if (!a_pcString) return TFALSE;
  if (a_iCount < 0) a_iCount = String8ClampedLength(T2String8::Length(a_pcString));
  if (m_iStrLen < a_iCount) return TFALSE;
  return T2String8::CompareNoCase(m_pchString + m_iStrLen - a_iCount, a_pcString, TUINT32(a_iCount)) == 0;
}

TBOOL TString8::operator==(const TString8& a_rOther) const
{
  // Only the pointers are passed, so the stored lengths take no part in the result.
  return T2String8::Compare(m_pchString, a_rOther.m_pchString) == 0;
}

TBOOL TString8::operator==(const char* a_pcString) const
{
  return T2String8::Compare(m_pchString, a_pcString ? a_pcString : "") == 0;
}

TString8& TString8::Concat(const TString8& a_rOther, TINT32 a_iCount)
{
  // Appending a string to itself works: the count is fixed before the length changes, and a
  // replaced buffer lives until FinishEdit. "ab" becomes "abab".
  AppendChars(a_rOther.m_pchString, String8CountOf(a_iCount, a_rOther.m_iStrLen));
  return *this;
}

TString8& TString8::Concat(const char* a_pcString, TINT32 a_iCount)
{
  // Null appends nothing, whereas Copy with null empties the string.
  if (!a_pcString) return *this;
  AppendChars(a_pcString, String8CountOf(a_iCount, String8ClampedLength(T2String8::Length(a_pcString))));
  return *this;
}

TString8& TString8::Concat(const TString16& a_rOther, TINT32 a_iCount)
{
  AppendNarrowed(a_rOther.GetString(), String8CountOf(a_iCount, a_rOther.Length()));
  return *this;
}

TString8 TString8::operator+(const char* a_pcString) const
{
  // The copy is sized exactly, so appending to non-empty text allocates a second time.
  TString8 oResult(*this);
  oResult.Concat(a_pcString);
  return oResult;
}

TString8 operator+(const char* a_pcLeft, const TString8& a_rRight)
{
  TString8 oResult(a_pcLeft);
  oResult.Concat(a_rRight);
  return oResult;
}

void TString8::Truncate(TINT32 a_iLength)
{
  if (a_iLength > m_iStrLen) a_iLength = m_iStrLen;
  char* pOld = m_pchString;
  TINT32 iOldLength = m_iStrLen;
  TINT32 iResult = SetLength(a_iLength, TFALSE);
  if (iResult == REFUSED) return;
  // Cutting 400 to 200 keeps the buffer with 200 spare. Cutting to 100 would leave 300 spare, so
  // 100 characters move to a new buffer.
  if (iResult == REPLACED) memcpy(m_pchString, pOld, size_t(a_iLength));
  FinishEdit(pOld, iOldLength, iResult);
}

TString8& TString8::Reserve(TINT32 a_iSize)
{
  TINT32 iCopySize = m_iStrLen;
  // a_iSize is the total capacity wanted, not an addition to the present text.
  if (iCopySize + TINT32(m_iExcessLen) >= a_iSize) return *this;
  // An empty string must point at the shared text, which has no room.
  if (iCopySize == 0) return *this;
  // The spare room is held in the excess field, which stops at MAX_EXCESS.
  if (a_iSize - iCopySize > MAX_EXCESS) a_iSize = iCopySize + MAX_EXCESS;
  if (a_iSize > MAX_LENGTH) a_iSize = MAX_LENGTH;
  // Checked again because the limits above may have lowered a_iSize to what the buffer already
  // holds.
  if (iCopySize + TINT32(m_iExcessLen) >= a_iSize) return *this;

  char* pOld = m_pchString;
  TINT32 iResult = SetLength(a_iSize, TFALSE);
  if (iResult == REFUSED) return *this;
  TASSERT_TEXT(iCopySize <= a_iSize, "iCopySize <= size", "TASSERT");
  // The first call allocates the full size, and this one turns the surplus into excess: for 10
  // characters and Reserve(50), length 50 goes back to 10 with 40 spare. FinishEdit needs the
  // first result, because this call keeps the buffer.
  SetLength(iCopySize, TFALSE);
  memcpy(m_pchString, pOld, size_t(iCopySize));
  FinishEdit(pOld, iCopySize, iResult);
  return *this;
}

TString8 TString8::Mid(TINT32 a_iStart, TINT32 a_iCount) const
{
  if (a_iStart < 0) a_iStart = 0;
  if (a_iStart >= m_iStrLen) return TString8();
  // The start is already inside the text, so at least one character remains. "abcdef" with start 4
  // and count 10 is cut to 2 and gives "ef".
  if (a_iCount < 0 || a_iCount > m_iStrLen - a_iStart) a_iCount = m_iStrLen - a_iStart;

  TString8 oResult(a_iCount);
  if (a_iCount > 0)
  {
    memcpy(oResult.m_pchString, m_pchString + a_iStart, size_t(a_iCount));
    oResult.m_pchString[a_iCount] = '\0';
  }
  return oResult;
}

TString8& TString8::Format(const char* a_pcFormat, ...)
{
  va_list vArgs;
  va_start(vArgs, a_pcFormat);
  VFormat(a_pcFormat, vArgs);
  va_end(vArgs);
  return *this;
}

TString8& TString8::VFormat(const char* a_pcFormat, va_list a_vArgs)
{
  // Formatting into a separate buffer lets the arguments point into this string, whose text
  // changes only in the final Copy.
  char aBuffer[kString8FormatBufferSize];
  // Reports output that does not fit and always terminates the buffer.
  T2String8::FormatV(aBuffer, kString8FormatBufferSize, a_pcFormat, a_vArgs);
  return Copy(aBuffer, -1);
}

TString8 TString8::VarArgs(const char* a_pcFormat, ...)
{
  TString8 oResult;
  va_list vArgs;
  va_start(vArgs, a_pcFormat);
  // The result is built on the default allocator, since there is no existing string to take one
  // from.
  oResult.VFormat(a_pcFormat, vArgs);
  va_end(vArgs);
  return oResult;
}

}  // namespace Vorlen
