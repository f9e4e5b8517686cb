#include "Plugins/PGUI/PGUIHorizontalSplit.h"

#include "Plugins/PGUI/PGUISplitPanes.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIHorizontalSplit)
TDEFINE_CLASS_RECORD(PGUIHorizontalSplit, PGUIPanel, 0, 1)

PGUIClassRecord PGUIHorizontalSplit::ms_oRecord;

void PGUIHorizontalSplit::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIPanel));
  ms_oRecord.BeginWidget(&ms_oClass, "Horizontal Splitter", PGUIPanel::GetPanelClassInfo());
  ms_oRecord.AddProperty("stretchtop", &PPropertyValue::TYPE_FLOAT, PGUI_FIELD_ACCESSORS(PGUIHorizontalSplit, m_fStretchTop));
  ms_oRecord.AddProperty("stretchbottom", &PPropertyValue::TYPE_FLOAT, PGUI_FIELD_ACCESSORS(PGUIHorizontalSplit, m_fStretchBottom));
  ms_oRecord.AddElement("splitter");
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIHorizontalSplit::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIHorizontalSplit::Layout()
{
  PGUIArrangeSplitPanes(this, m_fStretchTop, m_fStretchBottom, TFALSE);
}

void PGUIHorizontalSplit::UpdateSize(TINT32 a_iMaxWidth, TINT32)
{
  SetSizeValid(TTRUE);
  TGUIWidget* pTop = GetChild(0);
  TGUIWidget* pBottom = pTop ? GetChild(1) : TNULL;
  TINT32 iTopWidth = 0, iTopHeight = 0, iBottomWidth = 0, iBottomHeight = 0;
  if (pTop)
  {
    pTop->UpdateSize(TUINT16(a_iMaxWidth), 0xFFFF);
    if (pTop->IsSizeValid())
    {
      iTopWidth = pTop->GetWidth();
      iTopHeight = pTop->GetHeight();
    }
    else
      SetSizeValid(TFALSE);
  }
  if (pBottom)
  {
    pBottom->UpdateSize(TUINT16(a_iMaxWidth), 0xFFFF);
    if (pBottom->IsSizeValid())
    {
      iBottomWidth = pBottom->GetWidth();
      iBottomHeight = pBottom->GetHeight();
    }
    else
      SetSizeValid(TFALSE);
  }
  if (!IsSizeValid())
  {
    SetWidthIfAuto(0);
    SetHeightIfAuto(0);
    return;
  }
  const TINT32 iThickness = PGUISplitterThickness(this, TFALSE);
  const TINT32 iWidth = iTopWidth > iBottomWidth ? iTopWidth : iBottomWidth;
  const TINT32 iHeight = iTopHeight + iBottomHeight + iThickness;
  if (pTop)
  {
    pTop->SetWidthIfAuto(iWidth);
    pTop->SetPosition(0, 0);
  }
  if (pBottom)
  {
    pBottom->SetWidthIfAuto(iWidth);
    pBottom->SetPosition(0, iTopHeight + iThickness);
  }
  SetSizeIfAuto(iWidth, iHeight);
  if (!GetStyle()) return;
  SetComponentRect(0, 0, 0, iWidth, iHeight);
  SetComponentRect(1, 0, iTopHeight, iWidth, iThickness);
}
