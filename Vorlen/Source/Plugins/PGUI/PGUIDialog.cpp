/*
 * Registers the dialog class, consumes primary pointer presses with their releases, and sizes and
 * lays out the dialog around its children. m_bPressCaptured links the two event handlers; other
 * input goes on to TGUIWindow.
 */
#include "Plugins/PGUI/PGUIDialog.h"

#include "Plugins/PGUI/PGUIElementSizing.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIStyle.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIDialog)
TDEFINE_CLASS_RECORD(PGUIDialog, TGUIWindow, 0, 1)

PGUIClassRecord PGUIDialog::ms_oRecord;

void PGUIDialog::InitialiseClass()
{
  TClass::TryInitialize(&TGetClass(TGUIWindow));
  // The window's descriptor already holds "background" and "border".
  ms_oRecord.BeginWidget(&ms_oClass, "Dialog", TGUIWindow::GetWindowClassInfo());
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIDialog::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

TBOOL PGUIDialog::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY)
  {
    m_bPressCaptured = TTRUE;
    return TTRUE;
  }
  return TGUIWindow::OnButtonDown(a_pEvent, a_uiActions);
}

TBOOL PGUIDialog::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // A primary release is taken only if its press was taken here; otherwise the window handles it.
  if ((a_uiActions & TGUIScreen::ACTION_POINTER_PRIMARY) && m_bPressCaptured)
  {
    m_bPressCaptured = TFALSE;
    return TTRUE;
  }
  return TGUIWindow::OnButtonUp(a_pEvent, a_uiActions);
}

void PGUIDialog::Layout()
{
  LayoutChildren();
  PGUIFillElements(this, 2);
  SetLayoutValid(TTRUE);
}

void PGUIDialog::UpdateSize(TINT32 a_iMaxWidth, TINT32 a_iMaxHeight)
{
  SetSizeValid(TTRUE);
  ComputeSize(a_iMaxWidth, a_iMaxHeight);
  // With both axes fixed, the border cannot change the size, so measuring it is skipped.
  if (GetHorizontalSizeMode() == SIZE_FIXED && GetVerticalSizeMode() == SIZE_FIXED) return;
  TINT32 iWidth = GetWidth(), iHeight = GetHeight();
  if (const TGUIStyle* pStyle = GetStyle())
  {
    TINT32 iBorderWidth = 0, iBorderHeight = 0;
    TBOOL bFits = TTRUE;
    // If slot 1 reports no size, the children's size stands. Otherwise the larger value wins on
    // each axis: children of 200 x 50 and a border of 120 x 80 give 200 x 80.
    if (pStyle->GetSlotSize(1, GetStyleParameterValues(), iBorderWidth, iBorderHeight, TINT16(a_iMaxWidth), TINT16(a_iMaxHeight), bFits))
    {
      if (iBorderWidth > iWidth) iWidth = iBorderWidth;
      if (iBorderHeight > iHeight) iHeight = iBorderHeight;
    }
  }
  SetWidthIfAuto(iWidth);
  SetHeightIfAuto(iHeight);
}
