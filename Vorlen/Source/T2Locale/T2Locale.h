// The localised texts of the current language, addressed by number. This
// declares what the property code reads of the locale: the singleton and its
// string table. Loading a language's table from its resource file belongs to
// the locale manager that derives from it.
#pragma once

#include "Core/TPtr32.h"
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
  static_assert(sizeof(LocaleStrings) == 8);

  virtual ~T2Locale() = default;
  virtual const char* GetLanguageFilename(TINT32 a_iLanguage) = 0;

  TINT32 GetNumStrings() const { return m_pLocaleStrings ? m_pLocaleStrings->m_iCount : 0; }

  // Null for a number outside the table.
  TWCHAR* GetString(TINT32 a_iNumString) const
  {
    if (!TVERIFY(a_iNumString >= 0 && a_iNumString < GetNumStrings())) return TNULL;
    return m_pLocaleStrings->m_pStrings.Get()[a_iNumString].Get();
  }

protected:
  T2Locale() : m_pLocaleStrings(TNULL) {}

  LocaleStrings* m_pLocaleStrings;
};

}  // namespace Vorlen
