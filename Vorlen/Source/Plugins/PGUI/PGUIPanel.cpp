/*
 * Measures and lays out a container with a background. UpdateSize lets ComputeSize work first,
 * then raises the result to the background's minimum. Layout places the children and spreads the
 * background over the panel.
 */
#include "Plugins/PGUI/PGUIPanel.h"

#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIPanel)
TDEFINE_CLASS_RECORD(PGUIPanel, TGUIWidget, 0, 1)

PGUIClassRecord PGUIPanel::ms_oRecord;

void PGUIPanel::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  ms_oRecord.BeginWidget(&ms_oClass, "Panel", TGUIWidget::GetClassInfo());
  ms_oRecord.AddElement("background");
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIPanel::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIPanel::Layout()
{
  LayoutChildren();
  // Component 0 is the "background" element added in InitialiseClass.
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
    // Each axis takes the larger need: 80 by 20 from ComputeSize and a background of 50 by 30 give
    // 80 by 30.
    if (iMinWidth > iWidth) iWidth = iMinWidth;
    if (iMinHeight > iHeight) iHeight = iMinHeight;
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}
