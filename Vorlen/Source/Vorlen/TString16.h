// An owned, growable 16-bit string: the wide twin of TString8, with the same
// buffer rules (counts in 16-bit characters).
//
// A count argument of -1 (any negative count) means all characters.
#pragma once

#include <cstdarg>

#include "Core/Types.h"

namespace Vorlen {

class T2Allocator;
class TString8;

// Pairs a text pointer with a packed length word and the allocator the buffer belongs to. Copy and
// Concat have no 8-bit overload, so a const char* argument reaches them through a temporary
// TString16 built by an implicit constructor.
class TString16
{
public:
  // The largest value a signed 24-bit field holds, 8388607. One more, 0x800000, would read back
  // from m_iStrLen as -8388608.
  static constexpr TINT32 MAX_LENGTH = 0x7FFFFF;
  // The largest value the 8 bits of m_iExcessLen can hold, so this limit and the field width must
  // change together.
  static constexpr TINT32 MAX_EXCESS = 0xFF;

  TString16();
  explicit TString16(T2Allocator* a_pAllocator);
  TString16(TString16&& a_rOther);
  TString16(const TString16& a_rOther, T2Allocator* a_pAllocator = TNULL);
  TString16(const TWCHAR* a_pcString, T2Allocator* a_pAllocator = TNULL);
  TString16(const TString8& a_rOther, T2Allocator* a_pAllocator = TNULL);
  TString16(const char* a_pcString, T2Allocator* a_pAllocator = TNULL);
  // Explicit, so that a plain number is not silently turned into a string where text is expected.
  explicit TString16(TINT32 a_iLength, T2Allocator* a_pAllocator = TNULL);
  ~TString16();

  TString16& operator=(const TString16& a_rOther);
  TString16& operator=(TString16&& a_rOther);
  TString16& operator=(const TWCHAR* a_pcString);
  TString16& operator=(const TString8& a_rOther);
  TString16& operator=(const char* a_pcString);

  void FreeBuffer();
  TBOOL AllocBuffer(TINT32 a_iLength, TBOOL a_bFreeMemory = TTRUE);
  void ForceSetData(TWCHAR* a_pcData, TINT32 a_iLength = -1);
  // Goes through Reset rather than FreeBuffer, because the adopted buffer belongs to the caller.
  void UndoForceSetData() { Reset(); }

  TString16& Copy(const TString16& a_rOther, TINT32 a_iCount = -1);
  TString16& Copy(const TWCHAR* a_pcString, TINT32 a_iCount = -1);

  TINT32 Length() const { return m_iStrLen; }
  TUINT16 ExcessLength() const { return TUINT16(m_iExcessLen); }
  TBOOL IsEmpty() const { return m_iStrLen == 0; }
  // The length itself is a valid index, that of the terminator: with length 3, indices 0 to 3 pass
  // and 4 fails.
  TBOOL IsIndexValid(TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex <= m_iStrLen; }

  const TWCHAR* GetString(TINT32 a_iIndex = 0) const;
  TWCHAR* GetStringUnsafe(TINT32 a_iIndex = 0);
  // Hands out the string's own buffer, not a copy, so the pointer must not be kept across an edit
  // that may replace the buffer.
  operator const TWCHAR*() const { return m_pchString; }
  const TWCHAR& operator[](TINT32 a_iIndex) const;

  // True when every character is a lower-case (upper-case) letter.
  TBOOL IsAllLowerCase() const;
  TBOOL IsAllUpperCase() const;

  TINT32 Find(TWCHAR a_cChar, TINT32 a_iFrom = 0) const;
  TINT32 Find(const TWCHAR* a_pcPattern, TINT32 a_iFrom = 0) const;
  TINT32 FindReverse(TWCHAR a_cChar, TINT32 a_iFrom = -1) const;

  TINT32 Compare(const TWCHAR* a_pcString, TINT32 a_iCount = -1) const;
  TINT32 CompareNoCase(const TWCHAR* a_pcString, TINT32 a_iCount = -1) const;

  TString16& Concat(const TString16& a_rOther, TINT32 a_iCount = -1);
  TString16& Concat(const TWCHAR* a_pcString, TINT32 a_iCount = -1);
  // Inserts at most a_iCount characters of a_pcString before a_iIndex.
  TString16& Insert(const TWCHAR* a_pcString, TINT32 a_iIndex, TINT32 a_iCount = -1);
  // Removes a_iCount characters from a_iIndex on (-1: to the end).
  TString16& Erase(TINT32 a_iIndex, TINT32 a_iCount = -1);

  void Truncate(TINT32 a_iLength);
  TString16& Reserve(TINT32 a_iSize);

  TString16 Mid(TINT32 a_iStart, TINT32 a_iCount) const;
  // Takes a start index, not a count of trailing characters: for length 6, Right(2) asks for
  // Mid(2, 4).
  TString16 Right(TINT32 a_iStart) const { return Mid(a_iStart, m_iStrLen - a_iStart); }

  // Formats through a 1024-character buffer ("%s" takes a wide string).
  TString16& Format(const TWCHAR* a_pcFormat, ...);
  TString16& VFormat(const TWCHAR* a_pcFormat, va_list a_vArgs);

  static T2Allocator* GetDefaultAllocatorCB();

private:
  static constexpr TINT32 REFUSED = -1;
  static constexpr TINT32 KEPT = 0;
  static constexpr TINT32 REPLACED = 1;

  static T2Allocator* GetAllocator() { return sm_pDefaultAllocatorCB(); }

  void Reset();
  TINT32 SetLength(TINT32 a_iLength, TBOOL a_bFreeMemory);
  void AssignChars(const TWCHAR* a_pcSource, TINT32 a_iCount);
  void AssignWidened(const char* a_pcSource, TINT32 a_iCount);
  void AppendChars(const TWCHAR* a_pcSource, TINT32 a_iCount);
  void FinishEdit(TWCHAR* a_pcOldBuffer, TINT32 a_iOldLength, TINT32 a_iResult);

  static TWCHAR ms_aEmpty[1];
  typedef T2Allocator* (*DefaultAllocatorCB)();
  // Read again on each GetAllocator call, so changing it affects later look-ups and not the
  // m_pAllocator a string already holds.
  static DefaultAllocatorCB sm_pDefaultAllocatorCB;

  TWCHAR* m_pchString;
  TINT32 m_iStrLen : 24;
  TUINT32 m_iExcessLen : 8;
  T2Allocator* m_pAllocator;
};

// With 8-byte pointers this is 8 + 4 + 4 bytes of padding + 8 = 24.
static_assert(sizeof(TString16) == 3 * sizeof(void*), "a string is three words");

}  // namespace Vorlen
