// Reading and writing a style's block: the parameter names, the component
// slots with their states and components, and the widget property
// overrides.
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

// Works in a fixed order: resolve the widget class, check the name, initialise, then run the base
// class and the three readers below. A FALSE return after Initialise can leave the style partly
// filled; TGUIStyleBlock::Read answers it by deleting the style.
TBOOL TGUIStyle::InstallProperties(const PProperties* a_pProperties)
{
  const TString8 oContext(GetClass()->GetName());
  const PPropertyValue* pWidget = GetRequiredProperty(a_pProperties, ms_oWidget, &PPropertyValue::TYPE_TPSTRING8);
  if (!pWidget) return TFALSE;
  TGUIWidgetClassInfo* pWidgetClass = TGUIManager::FindWidgetClass(pWidget->GetTPString8());
  if (!pWidgetClass)
  {
    TGUIManager::ReportRuntimeError(oContext, TString8("Unknown widget class ") + pWidget->GetTPString8().GetString());
    return TFALSE;
  }
  const PPropertyValue* pName = GetRequiredProperty(a_pProperties, ms_oName, &PPropertyValue::TYPE_TPSTRING8);
  if (!pName) return TFALSE;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // The first style with a name wins. Without a manager there is nothing to compare against, so
  // the check is skipped and loading goes on.
  if (pManager && pManager->FindStyle(pName->GetTPString8()))
  {
    TGUIManager::ReportRuntimeError(oContext, TString8::VarArgs("Duplicate style '%s' defined; ignoring", pName->GetTPString8().GetString()));
    return TFALSE;
  }
  // Must come before the readers: they index m_pSlots and ask m_pWidgetClass for slot names, state
  // variables and property specs.
  Initialise(pWidgetClass, pName->GetTPString8());
  if (!TGUIDeserialisable::InstallProperties(a_pProperties)) return TFALSE;
  // Parameters go in before the component slots, because each component is loaded with this style
  // as an argument and should find the names already there. Bad items are only reported, so this
  // step cannot fail the install.
  ReadParameterNames(a_pProperties);
  return ReadComponentSlots(a_pProperties) && ReadWidgetProperties(a_pProperties);
}

void TGUIStyle::ReadParameterNames(const PProperties* a_pProperties)
{
  const PPropertyValue* pParams = GetOptionalProperty(a_pProperties, ms_oParam, &PPropertyValue::TYPE_PROPARRAY);
  const PProperties::PPropertyValueArray* pArray = pParams && pParams->IsType(&PPropertyValue::TYPE_PROPARRAY) ? pParams->GetArray() : TNULL;
  for (TINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const PPropertyValue* pItem = pArray->GetValue(i);
    // An item of another type is reported and skipped; the items after it are still added.
    if (pItem->IsType(&PPropertyValue::TYPE_TPSTRING8))
      AddParameter(pItem->GetTPString8(), TNULL);
    else
      TGUIManager::ReportRuntimeError(TString8(GetClass()->GetName()),
                                      TString8::VarArgs("Style '%s' has item in param list of wrong type", m_oName.GetString()));
  }
}

// Driven by the widget class: each slot it declares is looked up by name, and a slot without a
// block is passed over. The first slot whose states fail stops the whole install.
TBOOL TGUIStyle::ReadComponentSlots(const PProperties* a_pProperties)
{
  for (TINT32 i = 0; i < m_iNumSlots; i++)
  {
    const PPropertyValue* pBlock =
        GetOptionalProperty(a_pProperties, ms_oComponent, m_pWidgetClass->GetComponentSlot(i), PPropertyValue::TYPE_PROPS());
    const PProperties* pSlotBlock = pBlock ? pBlock->GetProperties() : TNULL;
    if (!pSlotBlock) continue;
    // A margin missing from the block stays 0, which matches WriteComponentSlots leaving zero
    // margins out.
    TINT32 aMargins[4] = {0, 0, 0, 0};
    for (TINT32 j = 0; j < 4; j++)
      if (const PPropertyValue* pMargin = GetOptionalProperty(pSlotBlock, ms_aMarginNames[j], &PPropertyValue::TYPE_INT))
        aMargins[j] = pMargin->GetInteger();
    m_pSlots[i].SetMargins(aMargins[0], aMargins[1], aMargins[2], aMargins[3]);
    if (!ReadStates(pSlotBlock, m_pSlots[i])) return TFALSE;
  }
  return TTRUE;
}

// Turns each state block of a slot into a condition and an entry holding that condition's
// components. Entries made before a failing block stay in the slot.
TBOOL TGUIStyle::ReadStates(const PProperties* a_pSlotBlock, SlotStyle& a_rSlot)
{
  PProperties::Iterator it = a_pSlotBlock->Begin();
  // A slot may repeat the state property, so the iterator carries the position from one match to
  // the next instead of looking up a single value.
  while (const PProperties::PProperty* pProperty = a_pSlotBlock->FindNextProperty(ms_oState, it))
  {
    const PProperties* pStateBlock = pProperty->GetValue()->IsType(PPropertyValue::TYPE_PROPS()) ? pProperty->GetValue()->GetProperties() : TNULL;
    if (!pStateBlock)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIStyle: Incorrect type of 'state' property"));
      return TFALSE;
    }
    TGUIStateCondition oCondition;
    for (TINT32 i = 0; i < m_pWidgetClass->GetNumStateVars(); i++)
    {
      const TGUIStateVarInfo& rVar = m_pWidgetClass->GetStateVar(i);
      const PPropertyValue* pValue = GetOptionalProperty(pStateBlock, rVar.oName, &PPropertyValue::TYPE_BOOL);
      if (!pValue) continue;
      // The mask records which variables the block mentions, the value which of those must be
      // true. With bits 1, 2 and 4, a block setting the first to true and the third to false adds
      // 5 to the mask and 1 to the value; the second variable stays out of the condition.
      oCondition.uiMask |= rVar.uiBit;
      if (pValue->GetBoolean()) oCondition.uiValue |= rVar.uiBit;
    }
    StateEntry* pEntry = a_rSlot.GetEntry(oCondition);
    if (!pEntry || !ReadComponents(pStateBlock, *pEntry)) return TFALSE;
  }
  return TTRUE;
}

// Creates one component per component property, choosing its class by the type string. A block of
// the wrong type, a missing type or an unknown class ends the read with FALSE, while trouble
// inside a component's own Load does not.
TBOOL TGUIStyle::ReadComponents(const PProperties* a_pStateBlock, StateEntry& a_rEntry)
{
  PProperties::Iterator it = a_pStateBlock->Begin();
  while (const PProperties::PProperty* pProperty = a_pStateBlock->FindNextProperty(ms_oComponent, it))
  {
    const PProperties* pBlock = pProperty->GetValue()->IsType(PPropertyValue::TYPE_PROPS()) ? pProperty->GetValue()->GetProperties() : TNULL;
    if (!pBlock)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIStyle: Incorrect type of 'component' property"));
      return TFALSE;
    }
    const PPropertyValue* pType = pBlock->FindPropertyOfType(ms_oType, &PPropertyValue::TYPE_TPSTRING8);
    if (!pType)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIStyle: Unspecified component class!"));
      return TFALSE;
    }
    TGUIComponent* pComponent = CreateComponent(pType->GetTPString8());
    if (!pComponent)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIStyle: Unknown component class '") + pType->GetTPString8().GetString() + "'");
      return TFALSE;
    }
    // A component that reported an error while loading stays.
    pComponent->Load(pBlock, this);
    // Appending at the tail keeps the components in file order, and WriteStates walks the list
    // from the front, so the order survives a save and reload.
    a_rEntry.GetComponents().InsertTail(pComponent);
  }
  return TTRUE;
}

// Copies the widget property overrides that the widget class has specs for. A missing block or a
// class without specs is not an error, as overrides are optional.
TBOOL TGUIStyle::ReadWidgetProperties(const PProperties* a_pProperties)
{
  const PPropertyValue* pBlock = GetOptionalProperty(a_pProperties, ms_oWidgetProp, PPropertyValue::TYPE_PROPS());
  const PProperties* pOverrides = pBlock ? pBlock->GetProperties() : TNULL;
  const t_SpecArray* pSpecs = m_pWidgetClass->GetPropertySpecs();
  if (!pOverrides || !pSpecs) return TTRUE;
  // The loop runs over the specs and not over the block, so an override whose name matches no spec
  // is silently left out.
  for (TINT32 i = 0; i < pSpecs->Size(); i++)
  {
    const TGUIPropertySpec* pSpec = (*pSpecs)[i];
    if (pSpec->IsEnumeration())
    {
      // Enumerations are names in the file but indices in memory. If the names are A, B and C, the
      // text B is stored as 1, and WriteWidgetProperties turns 1 back into B.
      if (const PPropertyValue* pValue = GetOptionalProperty(pOverrides, pSpec->GetName(), &PPropertyValue::TYPE_TPSTRING8))
        SetWidgetProperty(pSpec->GetName(), PPropertyValue(pSpec->FindValueIndex(pValue->GetTPString8())));
    }
    else if (const PPropertyValue* pValue = GetOptionalProperty(pOverrides, pSpec->GetName(), pSpec->GetType()))
      SetWidgetProperty(pSpec->GetName(), *pValue);
  }
  return TTRUE;
}

// Counterpart of InstallProperties, using the same property names. Name and widget are written
// even when no widget class is set, in which case the widget is an empty string; the parameter
// list appears only when there are parameters.
TBOOL TGUIStyle::Serialise(PProperties* a_pProperties)
{
  if (!TGUIDeserialisable::Serialise(a_pProperties)) return TFALSE;
  a_pProperties->SetProperty(ms_oName, PPropertyValue(m_oName));
  a_pProperties->SetProperty(ms_oWidget, PPropertyValue(m_pWidgetClass ? m_pWidgetClass->GetTypeName() : TPString8()));
  if (m_uiNumParameters > 0)
  {
    PProperties::PPropertyValueArray* pNames = new (std::nothrow) PProperties::PPropertyValueArray(m_uiNumParameters);
    if (!pNames) return TFALSE;
    for (TINT32 i = 0; i < m_uiNumParameters; i++) pNames->PushBack(PPropertyValue(m_pParameters[i].GetName()));
    a_pProperties->SetProperty(ms_oParam, PPropertyValue(pNames));
  }
  return WriteComponentSlots(a_pProperties) && WriteWidgetProperties(a_pProperties);
}

// Writes one block per slot under the slot's name, holding margins and states. Slots without
// entries get no block, and ReadComponentSlots skips those on loading.
TBOOL TGUIStyle::WriteComponentSlots(PProperties* a_pProperties)
{
  for (TINT32 i = 0; i < m_iNumSlots; i++)
  {
    const SlotStyle& rSlot = m_pSlots[i];
    if (rSlot.GetEntries().IsEmpty()) continue;
    PProperties* pBlock = new PProperties(a_pProperties);
    if (!pBlock) return TFALSE;
    a_pProperties->SetProperty(ms_oComponent, m_pWidgetClass->GetComponentSlot(i), PPropertyValue(pBlock));
    // This order has to match ms_aMarginNames and the argument order of SetMargins in
    // ReadComponentSlots, since all three are tied together only by index.
    const TINT32 aMargins[] = {rSlot.GetMarginLeft(), rSlot.GetMarginRight(), rSlot.GetMarginTop(), rSlot.GetMarginBottom()};
    for (TINT32 j = 0; j < 4; j++)
      if (aMargins[j] != 0) pBlock->SetProperty(ms_aMarginNames[j], PPropertyValue(aMargins[j]));
    WriteStates(pBlock, rSlot);
  }
  return TTRUE;
}

void TGUIStyle::WriteStates(PProperties* a_pSlotBlock, const SlotStyle& a_rSlot)
{
  for (const StateEntry* pEntry = a_rSlot.GetEntries().Begin(); pEntry != a_rSlot.GetEntries().End(); pEntry = pEntry->Next())
  {
    // An entry that has a condition but no components would draw nothing from this block, so it is
    // not written.
    if (pEntry->GetComponents().IsEmpty()) continue;
    PProperties* pStateBlock = new PProperties(a_pSlotBlock);
    if (!pStateBlock) return;
    // States are added, not set, because several of them share one property name under the same
    // slot; the components below are handled the same way.
    a_pSlotBlock->AddProperty(ms_oState, PPropertyValue(pStateBlock));
    const TGUIStateCondition& rCondition = pEntry->GetCondition();
    for (TINT32 i = 0; i < m_pWidgetClass->GetNumStateVars(); i++)
    {
      const TGUIStateVarInfo& rVar = m_pWidgetClass->GetStateVar(i);
      // Reverses the encoding in ReadStates. For mask 5 and value 1, the variable with bit 1 is
      // written as true, the one with bit 4 as false, and the one with bit 2 is omitted because
      // the condition does not depend on it.
      if (rCondition.uiMask & rVar.uiBit) pStateBlock->SetProperty(rVar.oName, PPropertyValue((rCondition.uiValue & rVar.uiBit) != 0));
    }
    for (const TGUIComponent* pComponent = pEntry->GetComponents().Begin(); pComponent != pEntry->GetComponents().End();
         pComponent = pComponent->Next())
    {
      PProperties* pBlock = new PProperties(pStateBlock);
      if (!pBlock) return;
      pStateBlock->AddProperty(ms_oComponent, PPropertyValue(pBlock));
      pComponent->Serialise(pBlock, this);
    }
  }
}

// Writes the overrides held by this style into one block, or no block at all when there are none.
TBOOL TGUIStyle::WriteWidgetProperties(PProperties* a_pProperties)
{
  if (m_oWidgetProperties.IsEmpty()) return TTRUE;
  PProperties* pBlock = new PProperties(a_pProperties);
  if (!pBlock) return TFALSE;
  a_pProperties->SetProperty(ms_oWidgetProp, PPropertyValue(pBlock));
  for (const WidgetProperty* pProperty = m_oWidgetProperties.Begin(); pProperty != m_oWidgetProperties.End(); pProperty = pProperty->Next())
  {
    // The spec decides whether a number stands for an enumeration name. Without a widget class or
    // a matching spec the stored value is written unchanged.
    const TGUIPropertySpec* pSpec = m_pWidgetClass ? m_pWidgetClass->FindPropertySpec(pProperty->GetName()) : TNULL;
    const TINT32 iIndex = pProperty->GetValue().GetInteger();
    // An index outside the names (a name the descriptor lacks) is kept as it is.
    if (pSpec && pSpec->IsEnumeration() && iIndex >= 0 && iIndex < pSpec->GetNumValueNames())
      pBlock->SetProperty(pProperty->GetName(), PPropertyValue(pSpec->GetValueName(iIndex)));
    else
      pBlock->SetProperty(pProperty->GetName(), pProperty->GetValue());
  }
  return TTRUE;
}

}  // namespace Vorlen
