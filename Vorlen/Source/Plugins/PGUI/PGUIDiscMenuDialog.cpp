/*
 * Turns a stick direction into a highlighted menu entry on a disc and keeps the dialog inside the
 * placement area. Stick events go from the doodad and length checks through GetSlotAt, which
 * undoes the disc layout's offset and flow direction, to the entry shown in that slot. Whatever
 * the dialog does not handle itself goes on to PGUIMenuDialog.
 */
#include "Plugins/PGUI/PGUIDiscMenuDialog.h"

#include <cmath>

#include "Math/TMath.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIDiscLayout.h"
#include "Plugins/PGUI/PGUIMenuTree.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

TDEFINE_CLASS_CREATE(PGUIDiscMenuDialog)
TDEFINE_CLASS_RECORD(PGUIDiscMenuDialog, PGUIMenuDialog, 0, 1)

PGUIClassRecord PGUIDiscMenuDialog::ms_oRecord;

void PGUIDiscMenuDialog::InitialiseClass()
{
  // The base class comes first because its class info is handed to the record on the next step.
  TClass::TryInitialize(&TGetClass(PGUIMenuDialog));
  ms_oRecord.BeginWidget(&ms_oClass, "Disc Menu Dialog", PGUIMenuDialog::GetMenuDialogClassInfo());
  ms_oRecord.RegisterWidget(TTRUE);
}

void PGUIDiscMenuDialog::DeinitialiseClass()
{
  ms_oRecord.Destroy();
}

// One direction bit is enough for the whole event to be taken, so the base class does not see
// other actions that come with it.
TBOOL PGUIDiscMenuDialog::OnButtonDown(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (a_uiActions & TGUIScreen::ACTION_DIRECTIONS) return TTRUE;
  return PGUIMenuDialog::OnButtonDown(a_pEvent, a_uiActions);
}

TBOOL PGUIDiscMenuDialog::OnButtonUp(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  if (a_uiActions & TGUIScreen::ACTION_DIRECTIONS) return TTRUE;
  return PGUIMenuDialog::OnButtonUp(a_pEvent, a_uiActions);
}

PGUIDiscLayout* PGUIDiscMenuDialog::GetDiscLayout() const
{
  // The bucket may be unset or hold another kind of layout; the IsA test is what makes the cast
  // valid, and callers must expect null.
  TGUILayoutManager* pLayout = m_pBucket ? m_pBucket->GetLayout() : TNULL;
  return pLayout && pLayout->IsA(&TGetClass(PGUIDiscLayout)) ? static_cast<PGUIDiscLayout*>(pLayout) : TNULL;
}

// Measures the stick's angle from slot 0 in the flow direction and divides it by the step. Half a
// step is added so that each slot reaches equally far to both sides of its centre. With 4 slots,
// offset 0 and the stick at (0, 1), clockwise gives 90 + 45 = 135 degrees, slot 1; anticlockwise
// gives -90 + 45 = -45, wrapped to 315, slot 3.
TINT32 PGUIDiscMenuDialog::GetSlotAt(const PGUIDiscLayout& a_rDisc, TINT32 a_iNumChildren, TFLOAT a_fX, TFLOAT a_fY)
{
  TFLOAT fAngle = TMath::ATan2(a_fY, a_fX);
  if (fAngle < 0.0f) fAngle += TMath::TWO_PI;
  TFLOAT fOffset = a_rDisc.GetOffsetAngle();
  TMath::NormaliseAngle(fOffset);
  if (fOffset < 0.0f) fOffset += TMath::TWO_PI;
  const TINT32 iSlots = a_rDisc.GetSlotCount() >= 1 ? a_rDisc.GetSlotCount() : a_iNumChildren;
  // Without slots the step below would divide by zero.
  if (iSlots <= 0) return -1;
  const TFLOAT fStep = TMath::TWO_PI / TFLOAT(iSlots);
  TFLOAT fRelative = a_rDisc.GetFlowDirection() == PGUIDiscLayout::FLOW_ANTICLOCKWISE ? fOffset - fAngle + fStep / 2 : fAngle - fOffset + fStep / 2;
  TMath::NormaliseAngle(fRelative);
  if (fRelative < 0.0f) fRelative += TMath::TWO_PI;
  // Not a number (an offset angle from a file) points nowhere.
  if (!(fRelative >= 0.0f)) return -1;
  const TINT32 iSlot = TINT32(fRelative / fStep);
  // With more slots than children, a direction into an empty slot gives -1.
  return iSlot < a_iNumChildren ? iSlot : -1;
}

TBOOL PGUIDiscMenuDialog::OnAxisMoved(const InputEvent* a_pEvent, TUINT32 a_uiActions)
{
  // A missing event becomes -1, which matches no stick and goes to the base class, so the event
  // can be read freely further down.
  const TINT32 iDoodad = a_pEvent ? a_pEvent->GetDoodad() : -1;
  const PGUIDiscLayout* pDisc = GetDiscLayout();
  if ((iDoodad != DOODAD_STICK_LEFT && iDoodad != DOODAD_VIRTUAL_DPAD && iDoodad != DOODAD_KEYBOARD_STICK) || !pDisc || !m_pTree)
    return PGUIMenuDialog::OnAxisMoved(a_pEvent, a_uiActions);
  const TFLOAT fX = a_pEvent->GetMagnitudeFloat(0);
  const TFLOAT fY = a_pEvent->GetMagnitudeFloat(1);
  const TFLOAT fLength = std::sqrt(fX * fX + fY * fY);
  // The first pick needs a firmer push than later ones: a length of 0.6 does nothing until an
  // entry is highlighted, then it can move the highlight.
  if (fLength < (m_pHighlightedItem ? DEAD_ZONE_HIGHLIGHTED : DEAD_ZONE_FIRST)) return TTRUE;
  const TINT32 iSlot = GetSlotAt(*pDisc, m_pBucket->GetChildCount(), fX, fY);
  if (iSlot < 0) return TTRUE;
  PGUIMenuTreeItem* pEntry = GetVisibleItem(iSlot);
  // Holding the stick on the highlighted entry neither repeats the sound nor highlights it again.
  if (pEntry && pEntry != m_pHighlightedItem && pEntry->IsSelectable())
  {
    PGUIPlayWidgetSound(GetScreen(), "PGUIMenuTree", "navigate");
    m_pTree->Highlight(pEntry);
  }
  return TTRUE;
}

// Takes the wanted centre in x and y, clamps it and stores the top left corner. With a left margin
// of 20 and a half width of 100, x = 50 becomes 120 and the left edge lands on 20.
void PGUIDiscMenuDialog::Place(TINT32& a_rX, TINT32& a_rY)
{
  if (m_iKind != KIND_PREVIEW && m_iKind != KIND_CURRENT) return;
  TINT32 iLeft, iRight, iTop, iBottom, iScreenWidth, iScreenHeight;
  GetPlacementArea(iLeft, iRight, iTop, iBottom, iScreenWidth, iScreenHeight);
  const TINT32 iHalfWidth = GetWidth() / 2, iHalfHeight = GetHeight() / 2;
  TINT32 iX = a_rX, iY = a_rY;
  // The right and top margins win.
  if (iX - iHalfWidth < iLeft) iX = iLeft + iHalfWidth;
  if (iX + iHalfWidth > iScreenWidth - iRight) iX = iScreenWidth - iRight - iHalfWidth;
  if (iY + iHalfHeight > iScreenHeight - iBottom) iY = iScreenHeight - iBottom - iHalfHeight;
  if (iY - iHalfHeight < iTop) iY = iTop + iHalfHeight;
  SetPosition(iX - iHalfWidth, iY - iHalfHeight);
  // Never highlighted: x and y stay as they came.
  if (m_iKind != KIND_CURRENT || !m_pHighlightedWidget) return;
  TINT32 iScreenX, iScreenY;
  // Read only after SetPosition, since the widget's place on the screen moves with the dialog. The
  // result replaces the caller's x and y.
  m_pHighlightedWidget->LocalToScreen(0, 0, iScreenX, iScreenY);
  a_rX = iScreenX - m_pHighlightedWidget->GetWidth() / 2;
  a_rY = iScreenY - m_pHighlightedWidget->GetHeight() / 2;
}

void PGUIDiscMenuDialog::UpdateHighlight()
{
  if (!m_pHighlightedWidget) return;
  RestyleHighlight();
  // Restyling can change the size the widget needs, so it is measured again without bounds before
  // it is arranged.
  m_pHighlightedWidget->UpdateSize(0xFFFF, 0xFFFF);
  m_pHighlightedWidget->Layout();
}
