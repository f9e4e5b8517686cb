// An owned, growable 8-bit string.
//
// The buffer comes from the allocator chosen at construction and is never
// null: an empty string points at a shared empty text and allocates nothing.
// Length and spare characters share one 32-bit word, so a string is three
// words. Growing past the buffer allocates exactly the new length; shrinking
// keeps the buffer while at most 255 characters would stay spare.
//
// A count argument of -1 (any negative count) means all characters.
#pragma once

#include <cstdarg>

#include "Core/Types.h"

namespace Vorlen {

class T2Allocator;
class TString16;

class TString8
{
public:
  // The longest text a string holds (the length field reads back signed).
  static constexpr TINT32 MAX_LENGTH = 0x7FFFFF;
  // The most spare characters a buffer keeps.
  static constexpr TINT32 MAX_EXCESS = 0xFF;

  TString8();
  explicit TString8(T2Allocator* a_pAllocator);
  TString8(TString8&& a_rOther);
  TString8(const TString8& a_rOther, T2Allocator* a_pAllocator = TNULL);
  TString8(const TString16& a_rOther, T2Allocator* a_pAllocator = TNULL);
  TString8(const char* a_pcString, T2Allocator* a_pAllocator = TNULL);
  TString8(const TWCHAR* a_pcString, T2Allocator* a_pAllocator = TNULL);
  // Length already set, first character NUL, the rest to be written.
  explicit TString8(TINT32 a_iLength, T2Allocator* a_pAllocator = TNULL);
  ~TString8();

  TString8& operator=(const TString8& a_rOther);
  TString8& operator=(TString8&& a_rOther);
  TString8& operator=(const char* a_pcString);
  TString8& operator=(const TString16& a_rOther);
  TString8& operator=(const TWCHAR* a_pcString);

  void FreeBuffer();
  // Sets the length, keeping or replacing the buffer; true when replaced.
  // With a_bFreeMemory false the old buffer survives a replacement and the
  // caller copies from it and frees it.
  TBOOL AllocBuffer(TINT32 a_iLength, TBOOL a_bFreeMemory = TTRUE);
  // Adopts a buffer owned elsewhere; UndoForceSetData must follow before the
  // string is resized or destroyed.
  void ForceSetData(char* a_pcData, TINT32 a_iLength = -1);
  void UndoForceSetData() { Reset(); }

  TString8& Copy(const TString8& a_rOther, TINT32 a_iCount = -1);
  TString8& Copy(const char* a_pcString, TINT32 a_iCount = -1);
  TString8& Copy(const TString16& a_rOther, TINT32 a_iCount = -1);
  TString8& Copy(const TWCHAR* a_pcString, TINT32 a_iCount = -1);

  TINT32 Length() const { return m_iStrLen; }
  TUINT16 ExcessLength() const { return TUINT16(m_iExcessLen); }
  TBOOL IsEmpty() const { return m_iStrLen == 0; }
  operator TBOOL() const { return m_iStrLen != 0; }
  TBOOL operator!() const { return m_iStrLen == 0; }
  TBOOL IsIndexValid(TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex <= m_iStrLen; }

  // Null for an index outside 0 to Length().
  const char* GetString(TINT32 a_iIndex = 0) const;
  char* GetStringUnsafe(TINT32 a_iIndex = 0);
  operator const char*() const { return m_pchString; }
  char& operator[](TINT32 a_iIndex) { return m_pchString[a_iIndex]; }
  const char& operator[](TINT32 a_iIndex) const;

  TBOOL IsUnicode() const { return TFALSE; }
  TBOOL IsAllLowerCase() const;
  TBOOL IsAllUpperCase() const;
  TString8& MakeUpper();
  TString8& MakeLower();

  // -1 when a_iFrom is not a valid index or nothing is found. Looking for
  // NUL finds the terminator.
  TINT32 Find(char a_cChar, TINT32 a_iFrom = 0) const;
  TINT32 Find(const char* a_pcPattern, TINT32 a_iFrom = 0) const;
  // From -1 starts at the terminator.
  TINT32 FindReverse(char a_cChar, TINT32 a_iFrom = -1) const;

  TINT32 Compare(const char* a_pcString, TINT32 a_iCount = -1) const;
  TINT32 CompareNoCase(const char* a_pcString, TINT32 a_iCount = -1) const;
  TBOOL StartsWith(const char* a_pcString, TINT32 a_iCount = -1) const;
  TBOOL EndsWith(const char* a_pcString, TINT32 a_iCount = -1) const;
  TBOOL StartsWithNoCase(const char* a_pcString, TINT32 a_iCount = -1) const;
  TBOOL EndsWithNoCase(const char* a_pcString, TINT32 a_iCount = -1) const;

  TBOOL operator==(const TString8& a_rOther) const;
  TBOOL operator==(const char* a_pcString) const;
  TBOOL operator!=(const TString8& a_rOther) const { return Compare(a_rOther.m_pchString) != 0; }
  TBOOL operator!=(const char* a_pcString) const { return Compare(a_pcString) != 0; }
  TBOOL operator<(const TString8& a_rOther) const { return Compare(a_rOther.m_pchString) < 0; }
  TBOOL operator<(const char* a_pcString) const { return Compare(a_pcString) < 0; }
  TBOOL operator<=(const TString8& a_rOther) const { return Compare(a_rOther.m_pchString) <= 0; }
  TBOOL operator<=(const char* a_pcString) const { return Compare(a_pcString) <= 0; }

  TString8& Concat(const TString8& a_rOther, TINT32 a_iCount = -1);
  TString8& Concat(const char* a_pcString, TINT32 a_iCount = -1);
  TString8& Concat(const TString16& a_rOther, TINT32 a_iCount = -1);
  TString8& operator+=(const char* a_pcString) { return Concat(a_pcString); }
  TString8& operator+=(const TString8& a_rOther) { return Concat(a_rOther); }
  // A new string on the default allocator.
  TString8 operator+(const char* a_pcString) const;

  // Shortens to a_iLength; a larger value keeps the length.
  void Truncate(TINT32 a_iLength);
  // Makes room for a_iSize characters (at most MAX_EXCESS beyond the text;
  // an empty string stays unallocated).
  TString8& Reserve(TINT32 a_iSize);

  // New strings on the default allocator.
  TString8 Mid(TINT32 a_iStart, TINT32 a_iCount) const;
  TString8 Left(TINT32 a_iCount) const { return Mid(0, a_iCount); }
  // The text from a_iStart to the end.
  TString8 Right(TINT32 a_iStart) const { return Mid(a_iStart, m_iStrLen - a_iStart); }

  // Formats through a 1024-character buffer: output is cut to 1023.
  TString8& Format(const char* a_pcFormat, ...);
  TString8& VFormat(const char* a_pcFormat, va_list a_vArgs);
  static TString8 VarArgs(const char* a_pcFormat, ...);

  static T2Allocator* GetDefaultAllocatorCB();

private:
  static constexpr TINT32 REFUSED = -1;
  static constexpr TINT32 KEPT = 0;
  static constexpr TINT32 REPLACED = 1;

  static T2Allocator* GetAllocator() { return sm_pDefaultAllocatorCB(); }

  void Reset();
  // AllocBuffer that tells a refused length (REFUSED) from a kept (KEPT) or
  // replaced (REPLACED) buffer.
  TINT32 SetLength(TINT32 a_iLength, TBOOL a_bFreeMemory);
  // Replace the text by, or append, a_iCount characters; the source may lie
  // in the string's own buffer.
  void AssignChars(const char* a_pcSource, TINT32 a_iCount);
  void AppendChars(const char* a_pcSource, TINT32 a_iCount);
  void AssignNarrowed(const TWCHAR* a_pcSource, TINT32 a_iCount);
  void AppendNarrowed(const TWCHAR* a_pcSource, TINT32 a_iCount);
  // Finishes an edit: terminates at the length and releases a replaced buffer.
  void FinishEdit(char* a_pcOldBuffer, TINT32 a_iOldLength, TINT32 a_iResult);

  static char ms_aEmpty[1];
  typedef T2Allocator* (*DefaultAllocatorCB)();
  static DefaultAllocatorCB sm_pDefaultAllocatorCB;

  char* m_pchString;
  TINT32 m_iStrLen : 24;
  TUINT32 m_iExcessLen : 8;
  T2Allocator* m_pAllocator;
};

static_assert(sizeof(TString8) == 3 * sizeof(void*), "a string is three words");

TString8 operator+(const char* a_pcLeft, const TString8& a_rRight);

}  // namespace Vorlen
