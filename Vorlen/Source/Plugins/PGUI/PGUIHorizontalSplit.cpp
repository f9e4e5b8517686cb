/*
 * Measures two stacked panes and the bar between them, and leaves the final arrangement to the
 * split code in PGUISplitPanes. UpdateSize gives the natural size and a first placement from the
 * panes' own heights; the stretch factors come into play only in Layout.
 */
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

// The height limit is ignored because the panes are measured unbounded. Panes of 80 x 30 and 60 x
// 50 with a bar 4 thick give 80 x 84, with the bar at y = 30 and the lower pane at y = 34.
void PGUIHorizontalSplit::UpdateSize(TINT32 a_iMaxWidth, TINT32)
{
  // Set before measuring, since a failing pane only clears the flag and the check further down
  // reads it back.
  SetSizeValid(TTRUE);
  TGUIWidget* pTop = GetChild(0);
  TGUIWidget* pBottom = pTop ? GetChild(1) : TNULL;
  // A pane measured with an unbounded height gives its size when it has one.
  const auto Measure = [this, a_iMaxWidth](TGUIWidget* a_pPane, TINT32& a_rWidth, TINT32& a_rHeight) {
    a_rWidth = a_rHeight = 0;
    // A missing pane counts as 0 x 0 and does not make the split invalid.
    if (!a_pPane) return;
    a_pPane->UpdateSize(TUINT16(a_iMaxWidth), 0xFFFF);
    if (!a_pPane->IsSizeValid())
    {
      SetSizeValid(TFALSE);
      return;
    }
    a_rWidth = a_pPane->GetWidth();
    a_rHeight = a_pPane->GetHeight();
  };
  TINT32 iTopWidth, iTopHeight, iBottomWidth, iBottomHeight;
  Measure(pTop, iTopWidth, iTopHeight);
  Measure(pBottom, iBottomWidth, iBottomHeight);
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
    // Both panes take the wider one's width, unless their own width is fixed.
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
  // Component 0 covers the whole measured area and component 1 is the bar.
  SetComponentRect(0, 0, 0, iWidth, iHeight);
  SetComponentRect(1, 0, iTopHeight, iWidth, iThickness);
}
