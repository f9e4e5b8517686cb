#include "TGUI/TGUIWindow.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIWindow)
TDEFINE_CLASS_RECORD(TGUIWindow, TGUIWidget, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIWindow::ms_pWindowSpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIWindow::ms_pSortedWindowSpecs = TNULL;
TGUIWidgetClassInfo* TGUIWindow::ms_pWindowClassInfo = TNULL;
TPString8 TGUIWindow::ms_oFocusMap;
TPString8 TGUIWindow::ms_oDefaultFocus;
TPString8 TGUIWindow::ms_oStateSlaves;

void TGUIWindow::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oFocusMap = TPString8("focusmap");
  ms_oDefaultFocus = TPString8("default_focus");
  ms_oStateSlaves = TPString8("stateslaves");
  const TGUIWidgetClassInfo* pBase = TGUIWidget::GetClassInfo();
  CreatePropertySpecArrays(ms_pWindowSpecs, ms_pSortedWindowSpecs, pBase ? pBase->GetPropertySpecs() : TNULL);
  AddPropertySpec(ms_pWindowSpecs, ms_pSortedWindowSpecs,
                  new TGUIPropertySpecSimple(ms_oDefaultFocus, &SetDefaultFocusOf, &GetDefaultFocusOf, &PPropertyValue::TYPE_TPSTRING8,
                                             TPString8("TGUIWindow"), 0, &ms_oClass, 0));
  ms_pWindowClassInfo = new TGUIWidgetClassInfo;
  if (!ms_pWindowClassInfo) return;
  ms_pWindowClassInfo->SetTypeName(TPString8("TGUIWindow"));
  ms_pWindowClassInfo->SetDisplayName(TPString8("Window"));
  ms_pWindowClassInfo->AddComponentSlot(TPString8("background"));
  ms_pWindowClassInfo->AddComponentSlot(TPString8("border"));
  if (pBase) ms_pWindowClassInfo->AddStateVars(pBase->GetStateVars());
  ms_pWindowClassInfo->SetPropertySpecs(ms_pWindowSpecs, ms_pSortedWindowSpecs);
  ms_pWindowClassInfo->SetConcrete(TFALSE);
  TGUIManager::RegisterWidgetClass(ms_pWindowClassInfo);
}

void TGUIWindow::DeinitialiseClass()
{
  if (ms_pWindowClassInfo) ms_pWindowClassInfo->Clear();
  delete ms_pWindowClassInfo;
  ms_pWindowClassInfo = TNULL;
  DestroyPropertySpecArrays(ms_pWindowSpecs, ms_pSortedWindowSpecs);
  ms_oFocusMap = TPString8();
  ms_oDefaultFocus = TPString8();
  ms_oStateSlaves = TPString8();
}

TBOOL TGUIWindow::SetDefaultFocusOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  TGUIWindow* pWindow = static_cast<TGUIWindow*>(a_pObject);
  pWindow->m_pDefaultFocus = pWindow->FindChild(a_rValue.GetTPString8());
  return TTRUE;
}

PPropertyValue& TGUIWindow::GetDefaultFocusOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  const TGUIWindow* pWindow = static_cast<TGUIWindow*>(a_pObject);
  a_rOut.SetTPString8(pWindow->m_pDefaultFocus ? pWindow->m_pDefaultFocus->GetName() : TPString8());
  return a_rOut;
}

}  // namespace Vorlen
