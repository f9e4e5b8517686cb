#include "TGUI/TGUIStyle.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

TDEFINE_CLASS_CREATE(TGUIStyle)
TDEFINE_CLASS_RECORD(TGUIStyle, TGUIDeserialisable, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIStyle::ms_pPropertySpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIStyle::ms_pSortedPropertySpecs = TNULL;
TPString8 TGUIStyle::ms_oWidget;
TPString8 TGUIStyle::ms_oName;
TPString8 TGUIStyle::ms_oParam;

void TGUIStyle::InitialiseClass()
{
  ms_oWidget = TPString8("widget");
  ms_oName = TPString8("name");
  ms_oParam = TPString8("param");
  CreatePropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs, TNULL);
  const TPString8 oCategory("TGUIStyle");
  AddPropertySpec(ms_pPropertySpecs, ms_pSortedPropertySpecs,
                  new TGUIPropertySpecSimple(ms_oName, &SetNameOf, &GetNameOf, &PPropertyValue::TYPE_TPSTRING8, oCategory, 0, &ms_oClass, 0));
  const struct
  {
    const char* szName;
    TGUIPropertySpecSimple::t_SetFunc fSet;
    TGUIPropertySpecSimple::t_GetFunc fGet;
  } aMargins[] = {{"marginleft", &SetMarginOf<&TGUIStyle::m_iMarginLeft>, &GetMarginOf<&TGUIStyle::m_iMarginLeft>},
                  {"marginright", &SetMarginOf<&TGUIStyle::m_iMarginRight>, &GetMarginOf<&TGUIStyle::m_iMarginRight>},
                  {"margintop", &SetMarginOf<&TGUIStyle::m_iMarginTop>, &GetMarginOf<&TGUIStyle::m_iMarginTop>},
                  {"marginbottom", &SetMarginOf<&TGUIStyle::m_iMarginBottom>, &GetMarginOf<&TGUIStyle::m_iMarginBottom>}};
  TINT32 iOrdinal = 1;
  for (const auto& rMargin : aMargins)
    AddPropertySpec(ms_pPropertySpecs, ms_pSortedPropertySpecs,
                    new TGUIPropertySpecSimple(TPString8(rMargin.szName), rMargin.fSet, rMargin.fGet, &PPropertyValue::TYPE_INT, oCategory, 1,
                                               &ms_oClass, iOrdinal++));
}

void TGUIStyle::DeinitialiseClass()
{
  DestroyPropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  ms_oWidget = TPString8();
  ms_oName = TPString8();
  ms_oParam = TPString8();
}

TGUIStyle::TGUIStyle()
    : m_pWidgetClass(TNULL), m_uiNumParameters(0), m_pParameters(TNULL), m_iMarginTop(0), m_iMarginBottom(0), m_iMarginLeft(0), m_iMarginRight(0)
{
}

TGUIStyle::~TGUIStyle()
{
  delete[] m_pParameters;
}

TBOOL TGUIStyle::SetMargin(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TINT16 TGUIStyle::*a_pMargin)
{
  static_cast<TGUIStyle*>(a_pObject)->*a_pMargin = TINT16(a_rValue.GetInteger());
  return TTRUE;
}

PPropertyValue& TGUIStyle::GetMargin(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TINT16 TGUIStyle::*a_pMargin)
{
  a_rOut.SetInteger(static_cast<TGUIStyle*>(a_pObject)->*a_pMargin);
  return a_rOut;
}

TBOOL TGUIStyle::SetNameOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<TGUIStyle*>(a_pObject)->m_oName = a_rValue.GetTPString8();
  return TTRUE;
}

PPropertyValue& TGUIStyle::GetNameOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  a_rOut.SetTPString8(static_cast<TGUIStyle*>(a_pObject)->m_oName);
  return a_rOut;
}

void TGUIStyle::Initialise(TGUIWidgetClassInfo* a_pWidgetClass, const TPString8& a_rName)
{
  m_pWidgetClass = a_pWidgetClass;
  m_oName = a_rName;
}

TBOOL TGUIStyle::IsForWidgetClass(const TPString8& a_rTypeName) const
{
  return m_pWidgetClass && m_pWidgetClass->GetTypeName() == a_rTypeName;
}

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
  if (pManager && pManager->FindStyle(pName->GetTPString8()))
  {
    TGUIManager::ReportRuntimeError(oContext, TString8::VarArgs("Duplicate style '%s' defined; ignoring", pName->GetTPString8().GetString()));
    return TFALSE;
  }
  Initialise(pWidgetClass, pName->GetTPString8());
  if (!TGUIDeserialisable::InstallProperties(a_pProperties)) return TFALSE;

  if (const PPropertyValue* pParams = GetOptionalProperty(a_pProperties, ms_oParam, &PPropertyValue::TYPE_PROPARRAY))
  {
    const PProperties::PPropertyValueArray* pArray = pParams->IsType(&PPropertyValue::TYPE_PROPARRAY) ? pParams->GetArray() : TNULL;
    for (TINT32 i = 0; pArray && i < pArray->GetSize(); i++)
    {
      const PPropertyValue* pItem = pArray->GetValue(i);
      if (pItem->IsType(&PPropertyValue::TYPE_TPSTRING8))
        AddParameter(pItem->GetTPString8(), TNULL);
      else
        TGUIManager::ReportRuntimeError(oContext, TString8::VarArgs("Style '%s' has item in param list of wrong type", m_oName.GetString()));
    }
  }
  return TTRUE;
}

TBOOL TGUIStyle::Serialise(PProperties* a_pProperties)
{
  if (!TGUIDeserialisable::Serialise(a_pProperties)) return TFALSE;
  a_pProperties->SetProperty(ms_oName, PPropertyValue(m_oName));
  a_pProperties->SetProperty(ms_oWidget, PPropertyValue(m_pWidgetClass ? m_pWidgetClass->GetTypeName() : TPString8()));
  if (m_uiNumParameters > 0)
  {
    PProperties::PPropertyValueArray* pNames = new PProperties::PPropertyValueArray(m_uiNumParameters);
    if (!pNames) return TFALSE;
    for (TINT32 i = 0; i < m_uiNumParameters; i++) pNames->PushBack(PPropertyValue(m_pParameters[i].GetName()));
    a_pProperties->SetProperty(ms_oParam, PPropertyValue(pNames));
  }
  return TTRUE;
}

TGUIStyleParameterInfo* TGUIStyle::GetParameter(TINT32 a_iIndex) const
{
  TASSERT(a_iIndex >= 0 && a_iIndex < m_uiNumParameters);
  return a_iIndex >= 0 && a_iIndex < m_uiNumParameters ? &m_pParameters[a_iIndex] : TNULL;
}

TINT32 TGUIStyle::FindParameter(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
    if (m_pParameters[i].GetName() == a_rName) return i;
  return -1;
}

TINT32 TGUIStyle::AddParameter(const TPString8& a_rName, TClass* a_pType)
{
  TINT32 iIndex = FindParameter(a_rName);
  if (iIndex < 0)
  {
    if (!SetNumParameters(m_uiNumParameters + 1)) return -1;
    iIndex = m_uiNumParameters - 1;
    m_pParameters[iIndex].SetName(a_rName);
  }
  m_pParameters[iIndex].SetType(a_pType);
  return iIndex;
}

TBOOL TGUIStyle::SetNumParameters(TINT32 a_iCount)
{
  if (a_iCount == m_uiNumParameters) return TTRUE;
  if (TUINT32(a_iCount) > TUINT32(MAX_PARAMETERS)) return TFALSE;
  TGUIStyleParameterInfo* pNew = TNULL;
  if (a_iCount > 0)
  {
    pNew = new TGUIStyleParameterInfo[a_iCount];
    if (!pNew) return TFALSE;
    for (TINT32 i = 0; i < a_iCount; i++)
    {
      if (i < m_uiNumParameters) pNew[i] = m_pParameters[i];
      pNew[i].SetIndex(i);
    }
  }
  delete[] m_pParameters;
  m_pParameters = pNew;
  m_uiNumParameters = TUINT8(a_iCount);
  return TTRUE;
}

TBOOL TGUIStyle::UsesTextureSection(const TGUITextureSection*) const
{
  // Components are what show sections; this style has none yet.
  return TFALSE;
}

TBOOL TGUIStyle::UsesFont(const TGUIFont*) const
{
  return TFALSE;
}

}  // namespace Vorlen
