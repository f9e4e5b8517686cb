/*
 * Builds up and answers queries on the record by which a widget class describes itself. The Set
 * and Add calls fill it, and later lookups turn a name into a state bit, a slot index or a
 * descriptor. State variables stay sorted by bit as they are added, and both condition methods
 * walk that one array: FormCondition turns a block of booleans into a mask and value,
 * GetConditionText turns such a pair into words.
 */
#include "TGUI/TGUIWidgetClassInfo.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"

namespace Vorlen {

TGUIWidgetClassInfo::TGUIWidgetClassInfo()
    : m_pClass(TNULL), m_aComponentSlots(4, 0), m_aStateVars(10, 0), m_pSpecs(TNULL), m_pSortedSpecs(TNULL), m_uiContextActionMask(0),
      m_uiConcrete(0)
{
}

TGUIWidgetClassInfo::~TGUIWidgetClassInfo()
{
  if (IsLinked()) Remove();
}

void TGUIWidgetClassInfo::Clear()
{
  // A node must leave its list before the record is reset; the check lets Clear run on a record
  // that was never linked or was already cleared.
  if (IsLinked()) Remove();
  m_aStateVars.FreeArray();
  m_aComponentSlots.FreeArray();
  m_oTypeName = TPString8();
  m_oDisplayName = TPString8();
  m_pClass = TNULL;
  // The descriptor arrays are only forgotten here, not deleted: the record borrows them from
  // whoever called SetPropertySpecs.
  m_pSpecs = TNULL;
  m_pSortedSpecs = TNULL;
}

TClass* TGUIWidgetClassInfo::SetTypeName(const TPString8& a_rName)
{
  m_oTypeName = a_rName;
  m_pClass = TClass::Find(a_rName.GetString());
  return m_pClass;
}

void TGUIWidgetClassInfo::SetPropertySpecs(t_SpecArray* a_pSpecs, t_SpecArray* a_pSorted)
{
  m_pSpecs = a_pSpecs;
  m_pSortedSpecs = a_pSorted;
}

void TGUIWidgetClassInfo::AddComponentSlot(const TPString8& a_rName)
{
  m_aComponentSlots.Push(a_rName);
}

void TGUIWidgetClassInfo::AddStateVar(const TGUIStateVarInfo& a_rVar)
{
  // Binary search for the insert position. With bits 1, 2, 4, 16 stored and 8 to add, the middles
  // are 2, 4 and 16, and iLow ends at 3, just before 16.
  TINT32 iLow = 0;
  TINT32 iHigh = m_aStateVars.Size() - 1;
  TINT32 iAt = m_aStateVars.Size();
  while (iLow <= iHigh)
  {
    TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = TINT32(a_rVar.uiBit) - TINT32(m_aStateVars[iMiddle].uiBit);
    if (iOrder == 0)
    {
      while (iMiddle < m_aStateVars.Size() && m_aStateVars[iMiddle].uiBit == a_rVar.uiBit) iMiddle++;
      iLow = iMiddle;
      break;
    }
    if (iOrder < 0)
      iHigh = iMiddle - 1;
    else
      iLow = iMiddle + 1;
  }
  iAt = iLow;
  m_aStateVars.Insert(TArray<TGUIStateVarInfo>::Iterator(&m_aStateVars, iAt), a_rVar);
}

void TGUIWidgetClassInfo::AddStateVars(const TArray<TGUIStateVarInfo>& a_rVars)
{
  for (TINT32 i = 0; i < a_rVars.Size(); i++) AddStateVar(a_rVars[i]);
}

const TGUIStateVarInfo* TGUIWidgetClassInfo::FindStateVar(const TPString8& a_rName) const
{
  // The array is ordered by bit, not by name, so the search has to be linear.
  for (TINT32 i = 0; i < m_aStateVars.Size(); i++)
    if (m_aStateVars[i].oName == a_rName) return &m_aStateVars[i];
  return TNULL;
}

TUINT32 TGUIWidgetClassInfo::GetStateVarBit(const TPString8& a_rName) const
{
  const TGUIStateVarInfo* pVar = FindStateVar(a_rName);
  return pVar ? pVar->uiBit : 0;
}

TINT32 TGUIWidgetClassInfo::FindComponentSlot(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aComponentSlots.Size(); i++)
    if (m_aComponentSlots[i] == a_rName) return i;
  return -1;
}

TGUIPropertySpec* TGUIWidgetClassInfo::FindPropertySpec(const TPString8& a_rName) const
{
  return TGUIDeserialisable::FindSortedPropertySpec(m_pSortedSpecs, a_rName);
}

TPString8 TGUIWidgetClassInfo::GetConditionText(TUINT32 a_uiMask, TUINT32 a_uiValue) const
{
  if (a_uiMask == 0) return TPString8("default");
  TString8 oText;
  TBOOL bFirst = TTRUE;
  for (TINT32 i = 0; i < m_aStateVars.Size(); i++)
  {
    const TGUIStateVarInfo& rVar = m_aStateVars[i];
    // Mask bits that no variable of this class names are left out of the text. With variables on
    // bits 1 and 4, mask 5 and value 4 give "not", the first name, "and", the second name.
    if (!(a_uiMask & rVar.uiBit)) continue;
    if (!bFirst) oText += " and ";
    bFirst = TFALSE;
    if (!(a_uiValue & rVar.uiBit)) oText += "not ";
    oText += rVar.oName.GetString();
  }
  return TPString8(oText.GetString());
}

TGUIStateCondition TGUIWidgetClassInfo::FormCondition(const PProperties* a_pStateBlock) const
{
  TGUIStateCondition oCondition;
  // A null block gives mask 0 and value 0, a condition that matches every state.
  if (!a_pStateBlock) return oCondition;
  for (TINT32 i = 0; i < m_aStateVars.Size(); i++)
  {
    const PPropertyValue* pValue = a_pStateBlock->FindProperty(m_aStateVars[i].oName);
    // A variable that is absent or not convertible to a bool stays out of the mask, so its bit
    // does not matter to the match.
    if (!pValue || !pValue->CanConvertTo(&PPropertyValue::TYPE_BOOL)) continue;
    oCondition.uiMask |= m_aStateVars[i].uiBit;
    // A value bit is set only together with its mask bit; otherwise Matches could never succeed.
    // Bit 1 true and bit 4 false give mask 5, value 1, which matches state 3 but not state 5.
    if (pValue->GetBoolean()) oCondition.uiValue |= m_aStateVars[i].uiBit;
  }
  return oCondition;
}

}  // namespace Vorlen
