/*
 * Registers the two-pane splitter with its stretch factors, leaves arrangement to the shared
 * split-pane helper, and derives its automatic size from the two panes and the bar between them.
 */
#include "Plugins/PGUI/PGUIVerticalSplit.h"

#include "Plugins/PGUI/PGUISplitPanes.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIVerticalSplit)
TDEFINE_CLASS_RECORD(PGUIVerticalSplit, PGUIPanel, 0, 1)

PGUIClassRecord PGUIVerticalSplit::ms_oRecord;

void PGUIVerticalSplit::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(PGUIPanel));
  ms_oRecord.BeginWidget(&ms_oClass, "Vertical Splitter", PGUIPanel::GetPanelClassInfo());
  ms_oRecord.AddProperty("stretchleft", &PPropertyValue::TYPE_FLOAT, PGUI_FIELD_ACCESSORS(PGUIVerticalSplit, m_fStretchLeft));
  ms_oRecord.AddProperty("stretchright", &PPropertyValue::TYPE_FLOAT, PGUI_FIELD_ACCESSORS(PGUIVerticalSplit, m_fStretchRight));
  ms_oRecord.AddElement("splitter");
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIVerticalSplit::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

void PGUIVerticalSplit::Layout()
{
  PGUIArrangeSplitPanes(this, m_fStretchLeft, m_fStretchRight, TTRUE);
}

void PGUIVerticalSplit::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  SetSizeValid(TTRUE);
  TGUIWidget* pLeft = GetChild(0);
  TGUIWidget* pRight = pLeft ? GetChild(1) : TNULL;
  TINT32 iLeftWidth = 64, iLeftHeight = 64, iRightWidth = 64, iRightHeight = 64;
  if (pLeft)
  {
    // The cast keeps only the low 16 bits, so a room of -1 reaches the pane as 65535.
    pLeft->UpdateSize(TUINT16(a_iMaxWidth), TUINT16(a_iMaxHeight));
    iLeftWidth = pLeft->GetWidth();
    iLeftHeight = pLeft->GetHeight();
  }
  if (pRight)
  {
    pRight->UpdateSize(TUINT16(a_iMaxWidth), TUINT16(a_iMaxHeight));
    iRightWidth = pRight->GetWidth();
    iRightHeight = pRight->GetHeight();
  }
  const TINT32 iThickness = PGUISplitterThickness(this, TTRUE);
  // Panes 100 and 60 wide with a bar 4 thick give a width of 164, with the right pane starting at
  // 104.
  const TINT32 iWidth = iLeftWidth + iRightWidth + iThickness;
  const TINT32 iHeight = iLeftHeight > iRightHeight ? iLeftHeight : iRightHeight;
  // This has to follow the measuring of both panes, because a pane of automatic height is given
  // the height of the taller one.
  if (pLeft)
  {
    pLeft->SetHeightIfAuto(iHeight);
    pLeft->SetPosition(0, 0);
  }
  if (pRight)
  {
    pRight->SetHeightIfAuto(iHeight);
    pRight->SetPosition(iLeftWidth + iThickness, 0);
  }
  SetSizeIfAuto(iWidth, iHeight);
  if (!GetStyle()) return;
  // Element 0 covers the whole measured area, and element 1 is the bar, filling the gap left
  // between the panes.
  SetComponentRect(0, 0, 0, iWidth, iHeight);
  SetComponentRect(1, iLeftWidth, 0, iThickness, iHeight);
}
