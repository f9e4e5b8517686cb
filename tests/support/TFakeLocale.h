// A locale whose string table is a list of texts given by the test, in place
// of a language loaded from a resource file.
#pragma once

#include <string>
#include <vector>

#include "T2Locale/T2Locale.h"

namespace testsupport {

class TFakeLocale : public Vorlen::T2Locale
{
public:
  explicit TFakeLocale(const std::vector<std::u16string>& a_rStrings);
  ~TFakeLocale() override;

  const char* GetLanguageFilename(Vorlen::TINT32) override { return "fake"; }
  // Appends a text; its string number.
  Vorlen::TINT32 AddString(const std::u16string& a_rText);
  // Appends a number the language has no text for (a null entry).
  Vorlen::TINT32 AddMissing();
  // Puts the text in place of the one at the number (within the table).
  void SetString(Vorlen::TINT32 a_iNumber, const std::u16string& a_rText);

private:
  Vorlen::TWCHAR* CopyText(const std::u16string& a_rText);
  // The text (or null) as the next number.
  Vorlen::TINT32 Append(Vorlen::TWCHAR* a_pText);

  std::vector<Vorlen::TWCHAR*> m_oTexts;
  Vorlen::TPtr32<Vorlen::TWCHAR>* m_pTable;
  LocaleStrings* m_pRecord;
};

}  // namespace testsupport
