/*
 * Builds, copies and applies rows of property values. Each value array comes from
 * PGUIPropertyValueFactory and goes back to it in the destructor, so an entry never shares its
 * array with another. No count is stored beside the array; GetNumValues asks the factory for it.
 */
#include "Plugins/PGUI/PGUIItemData.h"

#include "Plugins/PGUI/PGUIPropertyValueFactory.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidget.h"

using namespace Vorlen;

PGUIItemData::PGUIItemData(TUINT32 a_uiCount, TUINT32 a_uiFlags)
    : m_pValues(PGUIPropertyValueFactory::GetInstance()->CreateValues(a_uiCount)), m_uiFlags(a_uiFlags)
{
}

PGUIItemData::PGUIItemData(const PPropertyValue& a_rValue, TUINT32 a_uiFlags)
    : m_pValues(PGUIPropertyValueFactory::GetInstance()->CreateValues(1)), m_uiFlags(a_uiFlags)
{
  if (m_pValues) m_pValues[0] = a_rValue;
}

PGUIItemData::PGUIItemData(const PGUIItemData& a_rOther)
    : TNodeList<PGUIItemData>::TNode(),
      m_pValues(a_rOther.m_pValues ? PGUIPropertyValueFactory::GetInstance()->CreateValues(a_rOther.GetNumValues()) : TNULL),
      m_uiFlags(a_rOther.m_uiFlags)
{
  const TUINT32 uiCount = GetNumValues();
  for (TUINT32 i = 0; i < uiCount; i++) m_pValues[i] = a_rOther.m_pValues[i];
}

PGUIItemData::~PGUIItemData()
{
  if (m_pValues) PGUIPropertyValueFactory::GetInstance()->DestroyValues(m_pValues);
}

PGUIItemData* PGUIItemData::Clone() const
{
  return new PGUIItemData(*this);
}

TUINT32 PGUIItemData::GetNumValues() const
{
  return PGUIPropertyValueFactory::GetCount(m_pValues);
}

void PGUIItemData::ApplyTo(TGUIWidget* a_pWidget) const
{
  if (!a_pWidget) return;
  if (TGUIStyle* pStyle = a_pWidget->GetStyle())
  {
    const TINT32 iParameters = pStyle->GetNumParameters();
    const TUINT32 uiValues = GetNumValues();
    const PPropertyValue oNull;
    for (TINT32 i = 0; i < iParameters; i++) a_pWidget->SetStyleParameter(i, TUINT32(i) < uiValues ? m_pValues[i] : oNull);
  }
  // Runs even when the widget has no style, so the states are copied although no parameter was.
  // Focus and rollover lie outside APPLIED_FLAGS: an entry whose flags are 19 (1 + 2 + 16) passes
  // on only 17.
  a_pWidget->SetFlags(APPLIED_FLAGS, m_uiFlags);
}
