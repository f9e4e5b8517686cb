#include "support/TFakeLocale.h"

#include <cstring>

#include "Core/TMemory.h"

namespace testsupport {

// The table and texts sit in the engine heap, whose addresses fit 32 bits.
TFakeLocale::TFakeLocale(const std::vector<std::u16string>& a_rStrings) : T2Locale(8, 0, nullptr)
{
  const Vorlen::TUINT32 uiCount = Vorlen::TUINT32(a_rStrings.size());
  m_pTable = static_cast<Vorlen::TPtr32<Vorlen::TWCHAR>*>(TMalloc(uiCount * 4 + 4));
  for (Vorlen::TUINT32 i = 0; i < uiCount; i++)
  {
    const std::u16string& rText = a_rStrings[i];
    Vorlen::TWCHAR* pText = static_cast<Vorlen::TWCHAR*>(TMalloc(Vorlen::TUINT32((rText.size() + 1) * 2)));
    memcpy(pText, rText.c_str(), (rText.size() + 1) * 2);
    m_oTexts.push_back(pText);
    m_pTable[i] = pText;
  }
  m_pRecord = static_cast<LocaleStrings*>(TMalloc(sizeof(LocaleStrings)));
  m_pRecord->m_iCount = Vorlen::TINT32(uiCount);
  m_pRecord->m_pStrings = m_pTable;
  m_pLocaleStrings = m_pRecord;
}

TFakeLocale::~TFakeLocale()
{
  m_pLocaleStrings = nullptr;
  TFree(m_pRecord);
  for (Vorlen::TWCHAR* pText : m_oTexts) TFree(pText);
  TFree(m_pTable);
}

}  // namespace testsupport
