#include "Plugins/PGUI/PGUIPanel.h"

#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIWidgetClassInfo.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIPanel)
TDEFINE_CLASS_RECORD(PGUIPanel, TGUIWidget, 0, 1)

TGUIDeserialisable::t_DescriptorArray* PGUIPanel::ms_pPanelDescriptors = TNULL;
TGUIDeserialisable::t_DescriptorArray* PGUIPanel::ms_pSortedPanelDescriptors = TNULL;
TGUIWidgetClassInfo* PGUIPanel::ms_pPanelClassInfo = TNULL;

void PGUIPanel::InitialisePanelClass(const char* a_szTypeName, const char* a_szDisplayName, TGUIWidgetClassInfo* a_pParentInfo,
                                     t_DescriptorArray*& a_rpDescriptors, t_DescriptorArray*& a_rpSorted, TGUIWidgetClassInfo*& a_rpInfo,
                                     const char* a_szElement)
{
  CreatePropertyDescriptorArrays(a_rpDescriptors, a_rpSorted, a_pParentInfo ? a_pParentInfo->GetPropertyDescriptors() : TNULL);
  a_rpInfo = new TGUIWidgetClassInfo;
  if (!a_rpInfo) return;
  a_rpInfo->SetTypeName(TPString8(a_szTypeName));
  a_rpInfo->SetDisplayName(TPString8(a_szDisplayName));
  if (a_pParentInfo)
  {
    for (TINT32 i = 0; i < a_pParentInfo->GetNumComponentSlots(); i++) a_rpInfo->AddComponentSlot(a_pParentInfo->GetComponentSlot(i));
    a_rpInfo->AddStateVars(a_pParentInfo->GetStateVars());
  }
  if (a_szElement) a_rpInfo->AddComponentSlot(TPString8(a_szElement));
  a_rpInfo->SetPropertyDescriptors(a_rpDescriptors, a_rpSorted);
  a_rpInfo->SetConcrete(TTRUE);
  TGUIManager::RegisterWidgetClass(a_rpInfo);
}

void PGUIPanel::DeinitialisePanelClass(t_DescriptorArray*& a_rpDescriptors, t_DescriptorArray*& a_rpSorted, TGUIWidgetClassInfo*& a_rpInfo)
{
  if (a_rpInfo) a_rpInfo->Clear();
  delete a_rpInfo;
  a_rpInfo = TNULL;
  DestroyPropertyDescriptorArrays(a_rpDescriptors, a_rpSorted);
}

void PGUIPanel::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  InitialisePanelClass("PGUIPanel", "Panel", TGUIWidget::GetClassInfo(), ms_pPanelDescriptors, ms_pSortedPanelDescriptors, ms_pPanelClassInfo,
                       "background");
}

void PGUIPanel::DeinitialiseClass()
{
  DeinitialisePanelClass(ms_pPanelDescriptors, ms_pSortedPanelDescriptors, ms_pPanelClassInfo);
}

void PGUIPanel::Layout()
{
  LayoutChildren();
  if (GetStyle()) SetComponentRect(0, 0, 0, GetWidth(), GetHeight());
  SetLayoutValid(TTRUE);
}

void PGUIPanel::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  SetSizeValid(TTRUE);
  ComputeSize(a_iMaxWidth, a_iMaxHeight);
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  TINT32 iWidth = GetWidth(), iHeight = GetHeight();
  if (TGUIStyle* pStyle = GetStyle())
  {
    TINT32 iMinWidth = 0, iMinHeight = 0;
    pStyle->GetSlotSize(0, GetStyleParameterValues(), iMinWidth, iMinHeight);
    if (iMinWidth > iWidth) iWidth = iMinWidth;
    if (iMinHeight > iHeight) iHeight = iMinHeight;
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}
