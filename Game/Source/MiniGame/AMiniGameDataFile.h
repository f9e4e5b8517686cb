// A mini-game's data file: a resource file whose symbols are fixed-layout
// records, read while it is open. Every record, count and address field is
// checked against the loaded file before it is read: a record that lies
// outside is refused with a warning naming the game and the symbol.
//
//   AMiniGameDataFile oFile("AMyGame");
//   if (oFile.Load("Data/MinigameData/My/my.kvz")) {
//     const Vorlen::TINT32* piLives = oFile.GetRecords<Vorlen::TINT32>("Lives", 4);
//     const Entry* pEntry = oFile.Follow(rRecord.m_pEntry, 1);   // a TPtr32 field
//   }
#pragma once

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Vorlen/TString8.h"

class AMiniGameDataFile
{
public:
  explicit AMiniGameDataFile(const char* a_szOwner) : m_szOwner(a_szOwner ? a_szOwner : "AMiniGameDataFile"), m_oRange(m_oFile) {}
  AMiniGameDataFile(const AMiniGameDataFile&) = delete;
  AMiniGameDataFile& operator=(const AMiniGameDataFile&) = delete;

  // False (with a log line) when the file does not load.
  Vorlen::TBOOL Load(const char* a_szFileName);
  void Close();
  Vorlen::TBOOL IsLoaded() const { return m_bLoaded; }

  // The symbol's first a_uiCount records when they all lie in the file;
  // null otherwise (a warning unless the symbol is simply missing and
  // a_bOptional is set).
  template <typename T>
  const T* GetRecords(const char* a_szSymbol, Vorlen::TUINT64 a_uiCount, Vorlen::TBOOL a_bOptional = TFALSE) const
  {
    return static_cast<const T*>(Symbol(a_szSymbol, a_uiCount * sizeof(T), alignof(T), a_bOptional));
  }
  // One int symbol; false (warned) when it is missing or outside.
  Vorlen::TBOOL GetInt(const char* a_szSymbol, Vorlen::TINT32& a_riValue) const;
  // The records an address field leads to, when they lie in the file.
  template <typename T>
  const T* Follow(const Vorlen::TPtr32<T>& a_rField, Vorlen::TUINT64 a_uiCount, const char* a_szWhat) const
  {
    return static_cast<const T*>(Check(a_rField.Get(), a_uiCount * sizeof(T), alignof(T), a_szWhat));
  }

  // Whether the records lie in the file (no log line).
  template <typename T>
  Vorlen::TBOOL Holds(const T* a_pRecords, Vorlen::TUINT64 a_uiCount) const
  {
    return m_bLoaded && m_oRange.ContainsRecords(a_pRecords, a_uiCount);
  }

  // Whether a text an address field leads to ends inside the file (a null
  // text passes when allowed); no log line.
  Vorlen::TBOOL HoldsString(const char* a_szText, Vorlen::TBOOL a_bNullAllowed) const
  {
    return a_szText ? m_bLoaded && m_oRange.ContainsString(a_szText) : a_bNullAllowed;
  }

  // A count read from the file, kept within [0, a_iMax] (with a warning
  // when it had to be cut).
  Vorlen::TINT32 ClampCount(Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iMax, const char* a_szWhat) const;

  // The ranges of values read from a file that the games' sums and
  // conversions hold: points of one scoring event, lives, a tally (hens,
  // pop-ups), seconds, and any other float.
  static constexpr Vorlen::TINT32 MAX_POINTS = 100000;
  static constexpr Vorlen::TINT32 MAX_LIVES = 99;
  static constexpr Vorlen::TINT32 MAX_TALLY = 10000;
  static constexpr Vorlen::TFLOAT MAX_SECONDS = 36000.0f;
  static constexpr Vorlen::TFLOAT MAX_MAGNITUDE = 1.0e6f;
  struct IntRange
  {
    Vorlen::TINT32 iMin;
    Vorlen::TINT32 iMax;
  };

  // Whether a value read from the file lies within [a_iMin, a_iMax]; when
  // not, a warning naming the file and the field (with its index unless
  // that is negative). NaN lies within no range.
  Vorlen::TBOOL Accepts(Vorlen::TINT32 a_iValue, Vorlen::TINT32 a_iMin, Vorlen::TINT32 a_iMax, const char* a_szField, Vorlen::TINT32 a_iIndex = -1) const;
  Vorlen::TBOOL Accepts(Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax, const char* a_szField, Vorlen::TINT32 a_iIndex = -1) const;
  // The symbol's a_iCount ints over a_piValues, each only when it lies
  // within its range (a_pRanges[i]); one outside keeps the value it
  // replaces. False when the symbol is missing or lies outside the file.
  Vorlen::TBOOL ReadInts(const char* a_szSymbol, Vorlen::TINT32* a_piValues, Vorlen::TINT32 a_iCount, const IntRange* a_pRanges) const;
  // The same for floats, each within [a_fMin, a_fMax].
  Vorlen::TBOOL ReadFloats(const char* a_szSymbol, Vorlen::TFLOAT* a_pfValues, Vorlen::TINT32 a_iCount, Vorlen::TFLOAT a_fMin, Vorlen::TFLOAT a_fMax) const;

  const char* GetOwner() const { return m_szOwner; }
  const char* GetFileName() const { return m_oFileName.GetString(); }

private:
  const void* Symbol(const char* a_szSymbol, Vorlen::TUINT64 a_uiSize, Vorlen::TUINT32 a_uiAlignment, Vorlen::TBOOL a_bOptional) const;
  const void* Check(const void* a_pAddress, Vorlen::TUINT64 a_uiSize, Vorlen::TUINT32 a_uiAlignment, const char* a_szWhat) const;

  const char* m_szOwner;
  Vorlen::TKVZ m_oFile;
  Vorlen::TKVZRange m_oRange;
  Vorlen::TString8 m_oFileName;
  Vorlen::TBOOL m_bLoaded = TFALSE;
};
