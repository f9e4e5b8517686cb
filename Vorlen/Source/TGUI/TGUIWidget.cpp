#include "TGUI/TGUIWidget.h"

#include <new>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIWidget)
TDEFINE_CLASS_RECORD(TGUIWidget, TGUIDeserialisable, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIWidget::ms_pPropertySpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIWidget::ms_pSortedPropertySpecs = TNULL;
TGUIWidgetClassInfo* TGUIWidget::ms_pClassInfo = TNULL;
TPString8 TGUIWidget::ms_oName;
TPString8 TGUIWidget::ms_oStyle;

void TGUIWidget::InitialiseClass()
{
  ms_oName = TPString8("name");
  ms_oStyle = TPString8("style");
  CreatePropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs, TNULL);
  ms_pClassInfo = new TGUIWidgetClassInfo;
  const struct
  {
    const char* szName;
    TUINT32 uiBit;
  } aStateVars[] = {{"Enabled", STATE_ENABLED}, {"Visible", STATE_VISIBLE}, {"Focused", STATE_FOCUSED}, {"Rollover", STATE_ROLLOVER},
                    {"Selected", STATE_SELECTED}};
  TINT32 iOrdinal = 0;
  for (const auto& rVar : aStateVars)
  {
    TGUIStateVarInfo oVar;
    oVar.oName = TPString8(rVar.szName);
    oVar.uiBit = rVar.uiBit;
    if (ms_pClassInfo) ms_pClassInfo->AddStateVar(oVar);
    AddPropertySpec(ms_pPropertySpecs, ms_pSortedPropertySpecs,
                    new TGUIStateVarSpec(oVar.oName, TPString8("State"), &ms_oClass, iOrdinal++, &SetStateVariable, &GetStateVariable, rVar.uiBit));
  }
  if (!ms_pClassInfo) return;
  ms_pClassInfo->SetTypeName(TPString8("TGUIWidget"));
  ms_pClassInfo->SetDisplayName(TPString8("Widget"));
  ms_pClassInfo->SetPropertySpecs(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  ms_pClassInfo->SetConcrete(TFALSE);
  TGUIManager::RegisterWidgetClass(ms_pClassInfo);
}

void TGUIWidget::DeinitialiseClass()
{
  if (ms_pClassInfo) ms_pClassInfo->Clear();
  DestroyPropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  // Everything allocated in the arena is gone by now.
  TGUIMemory::GetArena().Release();
  delete ms_pClassInfo;
  ms_pClassInfo = TNULL;
  ms_oName = TPString8();
  ms_oStyle = TPString8();
}

TGUIWidget::TGUIWidget() : m_pStyle(TNULL), m_uiNumParameters(0), m_pParameterValues(TNULL), m_pParent(TNULL), m_uiState(STATE_ENABLED | STATE_VISIBLE)
{
}

TGUIWidget::~TGUIWidget()
{
  if (m_pParent) m_pParent->m_oChildren.Remove(this);
  m_pParent = TNULL;
  while (!m_oChildren.IsEmpty())
  {
    TGUIWidget* pChild = m_oChildren.Head();
    m_oChildren.Remove(pChild);
    pChild->m_pParent = TNULL;
    pChild->Delete();
  }
  FreeStyleParameters();
}

TBOOL TGUIWidget::InstallProperties(const PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  TGUIStyle* pStyle = TNULL;
  if (const PPropertyValue* pValue = a_pProperties->FindProperty(ms_oStyle))
  {
    if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'style' property"));
      return TFALSE;
    }
    if (TGUIManager* pManager = TGUIManager::GetSingleton()) pStyle = pManager->FindStyle(pValue->GetTPString8());
  }
  TPString8 oName;
  if (const PPropertyValue* pValue = a_pProperties->FindProperty(ms_oName))
  {
    if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'name' property"));
      return TFALSE;
    }
    oName = pValue->GetTPString8();
  }
  if (!TGUIDeserialisable::InstallProperties(a_pProperties)) return TFALSE;
  SetStyle(pStyle);
  m_oName = oName;
  return TTRUE;
}

TBOOL TGUIWidget::Serialise(PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  TGUIDeserialisable::Serialise(a_pProperties);
  a_pProperties->SetProperty(ms_oName, PPropertyValue(m_oName));
  if (m_pStyle) a_pProperties->SetProperty(ms_oStyle, PPropertyValue(m_pStyle->GetName()));
  return TTRUE;
}

void TGUIWidget::AppendChild(TGUIWidget* a_pChild)
{
  if (!a_pChild) return;
  m_oChildren.InsertTail(a_pChild);
  if (a_pChild->GetList() == &m_oChildren) a_pChild->m_pParent = this;
}

void TGUIWidget::ForEachWidget(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData)
{
  if (a_fFilter && !a_fFilter(this, a_pUserData)) return;
  if (a_fPre) a_fPre(this, a_pUserData);
  VisitChildren(a_fPre, a_fPost, a_fFilter, a_pUserData);
  if (a_fPost) a_fPost(this, a_pUserData);
}

void TGUIWidget::VisitChildren(t_VisitFunc a_fPre, t_VisitFunc a_fPost, t_FilterFunc a_fFilter, void* a_pUserData)
{
  TGUIWidget* pChild = m_oChildren.Begin();
  while (pChild != m_oChildren.End())
  {
    TGUIWidget* pNext = pChild->Next();
    if (a_fPre) a_fPre(pChild, a_pUserData);
    if (!a_fFilter || a_fFilter(pChild, a_pUserData)) pChild->VisitChildren(a_fPre, a_fPost, a_fFilter, a_pUserData);
    if (a_fPost) a_fPost(pChild, a_pUserData);
    pChild = pNext;
  }
}

// Style parameters

void TGUIWidget::FreeStyleParameters()
{
  for (TINT32 i = 0; i < m_uiNumParameters; i++) m_pParameterValues[i].~PPropertyValue();
  TGUIMemory::Free(m_pParameterValues);
  m_pParameterValues = TNULL;
  m_uiNumParameters = 0;
}

void TGUIWidget::SetStyle(TGUIStyle* a_pStyle)
{
  if (!a_pStyle)
  {
    FreeStyleParameters();
    m_pStyle = TNULL;
    return;
  }
  if (!m_pStyle)
  {
    const TINT32 iCount = a_pStyle->GetNumParameters();
    if (iCount > 0)
    {
      m_pParameterValues = static_cast<PPropertyValue*>(TGUIMemory::Allocate(TUINT32(sizeof(PPropertyValue) * size_t(iCount))));
      if (m_pParameterValues)
      {
        for (TINT32 i = 0; i < iCount; i++) new (m_pParameterValues + i) PPropertyValue();
        m_uiNumParameters = TUINT8(iCount);
      }
    }
  }
  m_pStyle = a_pStyle;
}

void TGUIWidget::GetStyleParameter(PPropertyValue& a_rOut, TINT32 a_iIndex) const
{
  if (a_iIndex < 0 || a_iIndex >= m_uiNumParameters)
  {
    a_rOut.SetNull();
    return;
  }
  a_rOut = m_pParameterValues[a_iIndex];
}

void TGUIWidget::SetStyleParameter(TINT32 a_iIndex, const PPropertyValue& a_rValue)
{
  if (a_iIndex >= 0 && a_iIndex < m_uiNumParameters) m_pParameterValues[a_iIndex] = a_rValue;
}

TBOOL TGUIWidget::UsesStyleObject(const TObject* a_pObject) const
{
  if (!a_pObject) return TFALSE;
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
    if (m_pParameterValues[i].GetType() == &TGetClass(TGUITextureSection) && m_pParameterValues[i].GetPointer() == a_pObject) return TTRUE;
  return TFALSE;
}

TBOOL TGUIWidget::SetStateVariable(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TUINT32 a_uiBit)
{
  TGUIWidget* pWidget = static_cast<TGUIWidget*>(a_pObject);
  if (a_rValue.GetBoolean())
    pWidget->m_uiState |= a_uiBit;
  else
    pWidget->m_uiState &= ~a_uiBit;
  return TTRUE;
}

PPropertyValue& TGUIWidget::GetStateVariable(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TUINT32 a_uiBit)
{
  a_rOut.SetBoolean((static_cast<TGUIWidget*>(a_pObject)->m_uiState & a_uiBit) != 0);
  return a_rOut;
}

TBOOL TGUIWidget::SetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, const TGUIStyleParameterInfo* a_pInfo)
{
  if (!a_pInfo) return TFALSE;
  static_cast<TGUIWidget*>(a_pObject)->SetStyleParameter(a_pInfo->GetIndex(), a_rValue);
  return TTRUE;
}

PPropertyValue& TGUIWidget::GetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, const TGUIStyleParameterInfo* a_pInfo)
{
  static_cast<TGUIWidget*>(a_pObject)->GetStyleParameter(a_rOut, a_pInfo ? a_pInfo->GetIndex() : -1);
  return a_rOut;
}

}  // namespace Vorlen
