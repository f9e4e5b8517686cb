// The localised texts of one language at a time, addressed by number.
//
// A language is a resource file (named by the derived class) whose symbol
// "LocaleStrings" holds the string table. The whole file is loaded into one
// fixed arena, which every SetLanguage reuses from its start: switching the
// language invalidates every string handed out before.
//
//   class ALocale : public T2Locale { ... GetLanguageFilename ... };
//   ALocale oLocale;              // T2Locale(8, 307200, pArena)
//   oLocale.SetLanguage(1);
//   const TWCHAR* pText = T2Locale::GetSingleton()->GetString(12);
#pragma once

#include "Core/TPtr32.h"
#include "File/TKVZ.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {

class T2Locale : public TSingleton<T2Locale>
{
public:
  // The record at the language file's symbol "LocaleStrings".
  struct LocaleStrings
  {
    TINT32 m_iCount;
    TPtr32<TPtr32<TWCHAR>> m_pStrings;
  };

  virtual ~T2Locale();
  virtual const char* GetLanguageFilename(TINT32 a_iLanguage) = 0;

  // Loads the language's file unless it is the current language. A negative
  // language only closes the file: the last table stays readable. A file that
  // does not load, does not fit the arena or holds a damaged table leaves no
  // table.
  void SetLanguage(TINT32 a_iLanguage);
  // -1 before the first SetLanguage.
  TINT32 GetLanguage() const { return m_iLangId; }

  // 0 without a table.
  TINT32 GetNumStrings() const { return m_pLocaleStrings ? m_pLocaleStrings->m_iCount : 0; }
  // Null for a number outside the table (an assertion) and for one the
  // language has no text for (a null entry of the table, reported).
  TWCHAR* GetString(TINT32 a_iNumString) const
  {
    if (!TVERIFY(a_iNumString >= 0 && a_iNumString < GetNumStrings())) return TNULL;
    TWCHAR* pText = m_pLocaleStrings->m_pStrings.Get()[a_iNumString].Get();
    if (!pText) ReportMissing(a_iNumString);
    return pText;
  }
  // The same without the assertion: a number outside the table is reported
  // as a missing text.
  TWCHAR* FindString(TINT32 a_iNumString) const;
  // A text the current language lacks was asked for: a warning "missing
  // locale id" the first time for each number (until the language changes).
  void ReportMissing(TINT32 a_iNumString) const;

  void* GetBuffer() const { return m_pBuffer; }

protected:
  // Without a_pBuffer the locale allocates an arena of a_uiBufferSize plus a
  // one-section header and a one-symbol table, and frees it again; a given
  // arena of a_uiBufferSize bytes stays the caller's. a_iLangCount is unused.
  T2Locale(TINT32 a_iLangCount, TUINT32 a_uiBufferSize, void* a_pBuffer);

  // Cuts a_uiSize bytes from the arena at the cursor (aligned to 4); null
  // when they do not fit.
  void* KVZAlloc(TUINT32 a_uiSize);

  static void* KVZAllocator(TUINT8 a_uiKind, TUINT32 a_uiSize, TINT16 a_iAlignment, TUINT32 a_uiUserValue, void* a_pUserData);
  // The arena is reused as a whole: nothing to free.
  static void KVZDeallocator(TUINT8 a_uiKind, void* a_pBlock, TINT16 a_iAlignment, TUINT32 a_uiUserValue, void* a_pUserData);

  TKVZ m_oLocale;
  void* m_pBuffer;
  void* m_pBufferPos;
  LocaleStrings* m_pLocaleStrings;
  TINT32 m_iLangId;
  TBOOL m_bOwnsBuffer;
  // One past the arena's last byte.
  void* m_pBufferEnd;
  // Numbers below this are reported once each (a bit each, made at the
  // first report); the others once together.
  static constexpr TINT32 MAX_REPORTED_STRING = 65536;
  mutable TUINT32* m_puiReported;
  mutable TBOOL m_bReportedOutside;

private:
  // The table at "LocaleStrings" when the record, its array and every text
  // lie inside the loaded sections; null otherwise.
  LocaleStrings* FindStrings(const char* a_szFileName) const;
  // True when [a_pStart, a_pStart + a_uiSize) lies inside one loaded section.
  TBOOL IsInSection(const void* a_pStart, TUINT64 a_uiSize, const TUINT8** a_ppSectionEnd) const;
};

static_assert(sizeof(T2Locale::LocaleStrings) == 8 && offsetof(T2Locale::LocaleStrings, m_pStrings) == 4);

}  // namespace Vorlen
