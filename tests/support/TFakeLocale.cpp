/*
 * Builds a string table in memory and hands it to the base class through m_pLocaleStrings, which
 * leads to the record and from there to the table. Each text is a copy listed in m_oTexts and
 * freed only by the destructor.
 */
#include "support/TFakeLocale.h"

#include <cstring>

#include "Core/TMemory.h"

namespace testsupport {

// The table and texts sit in the engine heap, whose addresses fit 32 bits.
TFakeLocale::TFakeLocale(const std::vector<std::u16string>& a_rStrings) : Vorlen::T2Locale(0, 0, TNULL)
{
  const Vorlen::TUINT32 uiCount = Vorlen::TUINT32(a_rStrings.size());
  // Four bytes an entry, plus one spare entry, so an empty list still asks for a block.
  m_pTable = static_cast<Vorlen::TPtr32<Vorlen::TWCHAR>*>(TMalloc(uiCount * 4 + 4));
  for (Vorlen::TUINT32 i = 0; i < uiCount; i++) m_pTable[i] = CopyText(a_rStrings[i]);
  m_pRecord = static_cast<LocaleStrings*>(TMalloc(sizeof(LocaleStrings)));
  m_pRecord->m_iCount = Vorlen::TINT32(uiCount);
  m_pRecord->m_pStrings = m_pTable;
  m_pLocaleStrings = m_pRecord;
}

Vorlen::TWCHAR* TFakeLocale::CopyText(const std::u16string& a_rText)
{
  Vorlen::TWCHAR* pText = static_cast<Vorlen::TWCHAR*>(TMalloc(Vorlen::TUINT32((a_rText.size() + 1) * 2)));
  memcpy(pText, a_rText.c_str(), (a_rText.size() + 1) * 2);
  m_oTexts.push_back(pText);
  return pText;
}

Vorlen::TINT32 TFakeLocale::AddString(const std::u16string& a_rText)
{
  return Append(CopyText(a_rText));
}

void TFakeLocale::SetString(Vorlen::TINT32 a_iNumber, const std::u16string& a_rText)
{
  // The replaced text stays in m_oTexts, so pointers to it remain valid until the locale is
  // destroyed.
  if (a_iNumber >= 0 && a_iNumber < m_pRecord->m_iCount) m_pTable[a_iNumber] = CopyText(a_rText);
}

Vorlen::TINT32 TFakeLocale::AddMissing()
{
  return Append(nullptr);
}

Vorlen::TINT32 TFakeLocale::Append(Vorlen::TWCHAR* a_pText)
{
  const Vorlen::TINT32 iIndex = m_pRecord->m_iCount;
  // Room for the old entries, the new one and a spare: with 3 entries, 12 + 8 = 20 bytes.
  auto* pTable = static_cast<Vorlen::TPtr32<Vorlen::TWCHAR>*>(TMalloc(Vorlen::TUINT32(iIndex) * 4 + 8));
  memcpy(static_cast<void*>(pTable), m_pTable, size_t(iIndex) * 4);
  pTable[iIndex] = a_pText;
  TFree(m_pTable);
  m_pTable = pTable;
  // The record still points to the freed table until this line.
  m_pRecord->m_pStrings = m_pTable;
  m_pRecord->m_iCount = iIndex + 1;
  return iIndex;
}

TFakeLocale::~TFakeLocale()
{
  // The base destructor runs after this one and must not find the freed record.
  m_pLocaleStrings = nullptr;
  TFree(m_pRecord);
  for (Vorlen::TWCHAR* pText : m_oTexts) TFree(pText);
  TFree(m_pTable);
}

}  // namespace testsupport
