/*
 * Builds a grid from its items and turns input into focus moves and activations. SetGridSize
 * resets the factors, so scales are set after it; AddItem builds the ring and the cell size that
 * Layout turns into positions. Layout focuses nothing: the first focus comes from SetFocusedItem
 * or from the mouse. ProcessCommand acts on the focused item at once, while mouse motion only sets
 * a flag that the next Update resolves into the hovered item, which a click then activates.
 */
#include "GUI/AGUI2MenuGrid.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Menu.h"
#include "Input/TInputDeviceMouse.h"
#include "Sound/ASoundManager.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

namespace {

void MenuGridPlaySound(TINT32 a_iCue)
{
  // Without a sound manager the cue is dropped and the menu works on silently.
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(a_iCue);
}

}  // namespace

// The factor arrays stay null until SetGridSize; zero rows and columns keep Layout and the scale
// setters from reading them.
AGUI2MenuGrid::AGUI2MenuGrid()
    : m_pBackItem(TNULL),
      m_iFocusSound(AGUI2Menu::SOUND_FOCUS),
      m_iActivateSound(AGUI2Menu::SOUND_ACTIVATE),
      m_iBackSound(AGUI2Menu::SOUND_BACK),
      m_pFirstItem(TNULL),
      m_pFocusedItem(TNULL),
      m_uiGridFlags(0),
      m_vMousePosition(0.0f, 0.0f),
      m_fnItemActivated(TNULL),
      m_fnItemFocused(TNULL),
      m_pUserData(TNULL),
      m_fElapsedTime(0.0f),
      m_iRows(0),
      m_iColumns(0),
      m_vMaxItemSize(0.0f, 0.0f),
      m_fSpacingX(0.0f),
      m_fSpacingY(0.0f),
      m_pfColumnFactors(TNULL),
      m_pfRowFactors(TNULL),
      m_fIndent(0.0f),
      m_fColumnWidth(0.0f),
      m_bActivationDisabled(TFALSE),
      m_bHoverPending(TFALSE),
      m_pHoveredItem(TNULL)
{
}

AGUI2MenuGrid::~AGUI2MenuGrid()
{
  delete[] m_pfColumnFactors;
  delete[] m_pfRowFactors;
}

void AGUI2MenuGrid::SetGridSize(TINT32 a_iRows, TINT32 a_iColumns, TFLOAT a_fSpacingX, TFLOAT a_fSpacingY)
{
  // A negative count becomes 0, which gives an empty array and loops that do not run.
  m_iRows = a_iRows > 0 ? a_iRows : 0;
  m_iColumns = a_iColumns > 0 ? a_iColumns : 0;
  m_fSpacingX = a_fSpacingX;
  m_fSpacingY = a_fSpacingY;
  delete[] m_pfColumnFactors;
  delete[] m_pfRowFactors;
  m_pfColumnFactors = new TFLOAT[size_t(m_iColumns)];
  m_pfRowFactors = new TFLOAT[size_t(m_iRows)];
  for (TINT32 i = 0; i < m_iColumns; i++) m_pfColumnFactors[i] = 1.0f;
  for (TINT32 i = 0; i < m_iRows; i++) m_pfRowFactors[i] = 1.0f;
}

void AGUI2MenuGrid::AddItem(AGUI2MenuGridItem& a_rItem)
{
  // The ring is circular, so the place just before the first item is its end: C linked before A in
  // the ring A, B gives A, B, C.
  if (m_pFirstItem)
    a_rItem.LinkBefore(*m_pFirstItem);
  else
    m_pFirstItem = &a_rItem;
  AddChildTail(a_rItem);
  IncludeInCellSize(a_rItem);
  a_rItem.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
}

void AGUI2MenuGrid::IncludeInCellSize(const T2GUIElement& a_rElement)
{
  TFLOAT fWidth, fHeight;
  a_rElement.GetDimensions(fWidth, fHeight);
  // The cell size only grows, and an item that grows after it was added counts only if it is
  // passed here again.
  if (fWidth > m_vMaxItemSize.x) m_vMaxItemSize.x = fWidth;
  if (fHeight > m_vMaxItemSize.y) m_vMaxItemSize.y = fHeight;
}

void AGUI2MenuGrid::SetColumnScale(TINT32 a_iColumn, TFLOAT a_fScale)
{
  // A column outside the grid is ignored, as is every column before SetGridSize.
  if (a_iColumn >= 0 && a_iColumn < m_iColumns) m_pfColumnFactors[a_iColumn] = a_fScale;
}

void AGUI2MenuGrid::SetRowScale(TINT32 a_iRow, TFLOAT a_fScale)
{
  if (a_iRow >= 0 && a_iRow < m_iRows) m_pfRowFactors[a_iRow] = a_fScale;
}

void AGUI2MenuGrid::Layout()
{
  if (!TVERIFY_TEXT(m_pFirstItem != TNULL, "m_pLastMenuItem != TNULL", "TASSERT")) return;
  const TFLOAT fCellWidth = m_fColumnWidth > 0.0f ? m_fColumnWidth : m_vMaxItemSize.x;
  const TFLOAT fCellHeight = m_vMaxItemSize.y;
  TFLOAT fX = m_fIndent;
  TFLOAT fY = 0.0f;
  TINT32 iColumn = 0;
  TINT32 iRow = 0;
  // Only the cells of the grid's size are filled.
  for (AGUI2MenuGridItem* pItem = m_pFirstItem; pItem && iRow < m_iRows && iColumn < m_iColumns;)
  {
    pItem->SetTranslation(fX, fY);
    pItem->SetDimensions(fCellWidth * m_pfColumnFactors[iColumn], fCellHeight);
    fX += fCellWidth * m_pfColumnFactors[iColumn] + m_fSpacingX;
    if (++iColumn == m_iColumns)
    {
      iColumn = 0;
      fX = m_fIndent;
      // The row factor stretches the step to the next row, not the items: height 40, factor 1.5
      // and spacing 5 put the next row 65 lower, with items still 40 high.
      fY += fCellHeight * m_pfRowFactors[iRow] + m_fSpacingY;
      iRow++;
    }
    pItem = pItem->GetNextItem();
    // The ring has no null end, so coming back to the first item stops the walk when there are
    // fewer items than cells.
    if (pItem == m_pFirstItem) break;
  }
  TFLOAT fWidth = 0.0f;
  // Each column adds a gap after it, and the last gap is taken off below: width 100, factors 1 and
  // 1.5 and spacing 10 give 270 - 10 = 260. Cells without an item count too.
  for (TINT32 i = 0; i < m_iColumns; i++) fWidth += fCellWidth * m_pfColumnFactors[i] + m_fSpacingX;
  TFLOAT fHeight = 0.0f;
  for (TINT32 i = 0; i < m_iRows; i++) fHeight += fCellHeight * m_pfRowFactors[i] + m_fSpacingY;
  T2GUIElement::SetDimensions(fWidth - m_fSpacingX, fHeight - m_fSpacingY);
}

void AGUI2MenuGrid::SetFocusedItem(AGUI2MenuGridItem* a_pItem)
{
  // The old item is told before the new one; null just clears the focus.
  if (m_pFocusedItem) m_pFocusedItem->OnFocusLost();
  m_pFocusedItem = a_pItem;
  if (a_pItem) a_pItem->OnFocus();
}

void AGUI2MenuGrid::SetItemEnabled(AGUI2MenuGridItem& a_rItem, TBOOL a_bEnabled)
{
  if (!a_bEnabled && &a_rItem == m_pFocusedItem && a_rItem.GetRight())
  {
    // Otherwise a click before the next hover test would still reach the item being disabled.
    if (m_pHoveredItem == &a_rItem) m_pHoveredItem = TNULL;
    a_rItem.OnFocusLost();
    m_pFocusedItem = a_rItem.GetRight();
    m_pFocusedItem->OnFocus();
  }
  // Comes after OnFocusLost, which gives a text item its plain colour; the other way round the
  // disabled colour would be lost.
  a_rItem.SetEnabled(a_bEnabled);
}

void AGUI2MenuGrid::MoveFocus(AGUI2MenuGridItem* a_pItem)
{
  MenuGridPlaySound(m_iFocusSound);
  // Runs before the focus changes, so the callback gets the old item, which is null when nothing
  // had the focus.
  if (m_fnItemFocused) m_fnItemFocused(m_pUserData, m_pFocusedItem, a_pItem);
  SetFocusedItem(a_pItem);
}

AGUI2MenuGridItem* AGUI2MenuGrid::FindNavigationTarget(TUINT32 a_uiFlags) const
{
  // One getter is chosen for the whole walk; with several direction flags set, up wins, then down,
  // left and right.
  AGUI2MenuGridItem* (AGUI2MenuGridItem::*pfnLink)() const = TNULL;
  if (a_uiFlags & AGUI2MenuItem::MENUFLAGS_UP)
    pfnLink = &AGUI2MenuGridItem::GetUp;
  else if (a_uiFlags & AGUI2MenuItem::MENUFLAGS_DOWN)
    pfnLink = &AGUI2MenuGridItem::GetDown;
  else if (a_uiFlags & AGUI2MenuItem::MENUFLAGS_LEFT)
    pfnLink = &AGUI2MenuGridItem::GetLeft;
  else if (a_uiFlags & AGUI2MenuItem::MENUFLAGS_RIGHT)
    pfnLink = &AGUI2MenuGridItem::GetRight;
  else
    return TNULL;
  // Needs a focused item, which ProcessCommand checks first. With A focused, B disabled and C
  // enabled to the right, the result is C; if C is disabled too and links back to A, it is null.
  AGUI2MenuGridItem* pItem = (m_pFocusedItem->*pfnLink)();
  while (pItem && pItem != m_pFocusedItem && !pItem->IsEnabled()) pItem = (pItem->*pfnLink)();
  return pItem != m_pFocusedItem ? pItem : TNULL;
}

AGUI2MenuGridItem* AGUI2MenuGrid::FindItemAt(const TVector2& a_rPoint, TBOOL a_bVisibleOnly) const
{
  AGUI2MenuGridItem* pItem = m_pFirstItem;
  if (!pItem) return TNULL;
  do
  {
    // Where boxes overlap, the item added first wins.
    if ((!a_bVisibleOnly || pItem->IsVisible()) && AGUI2Menu::ContainsPoint(*pItem, a_rPoint)) return pItem;
    pItem = pItem->GetNextItem();
  } while (pItem != m_pFirstItem);
  return TNULL;
}

TBOOL AGUI2MenuGrid::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  if (a_pEvent && a_pEvent->GetSource() && a_pEvent->GetSource()->IsA(&TGetClass(TInputDeviceMouse)))
  {
    m_uiGridFlags |= GRIDFLAGS_MOUSE;
    m_vMousePosition.Set(a_pEvent->GetMagnitudeFloat(0), a_pEvent->GetMagnitudeFloat(1));
  }
  TBOOL bHandled = AGUI2Menu::ReadCommand(a_eCommand, a_pEvent, m_uiGridFlags);
  // The flags are cleared before anything is called: a callback may end
  // the grid's owner.
  TUINT32 uiFlags = m_uiGridFlags;
  m_uiGridFlags = 0;
  // The item under the pointer takes the focus before the flags are processed, so an activation by
  // mouse applies to it.
  if (uiFlags & GRIDFLAGS_MOUSE)
  {
    AGUI2MenuGridItem* pItem = FindItemAt(m_vMousePosition, TFALSE);
    if (pItem && pItem != m_pFocusedItem) MoveFocus(pItem);
  }
  if (!TVERIFY_TEXT(m_pFocusedItem != TNULL, "m_pFocusedMenuItem != TNULL", "TASSERT")) return TFALSE;
  // The item may override this, and it gets the flags by reference, so it can change what the
  // direction test below sees.
  const TINT32 iResult = m_pFocusedItem->ProcessMenuFlags(uiFlags);
  if (iResult == AGUI2MenuItem::MENURESULT_BACK)
  {
    if (m_pBackItem)
    {
      MenuGridPlaySound(m_iBackSound);
      // Back is reported as an activation of the back item; without one there is neither sound nor
      // callback.
      if (m_fnItemActivated) m_fnItemActivated(m_pUserData, m_pBackItem);
    }
  }
  else if (iResult == AGUI2MenuItem::MENURESULT_ACTIVATE)
  {
    if (m_fnItemActivated)
    {
      MenuGridPlaySound(m_iActivateSound);
      m_fnItemActivated(m_pUserData, m_pFocusedItem);
    }
    bHandled = TTRUE;
  }
  else if (uiFlags & (AGUI2MenuItem::MENUFLAGS_UP | AGUI2MenuItem::MENUFLAGS_DOWN | AGUI2MenuItem::MENUFLAGS_LEFT | AGUI2MenuItem::MENUFLAGS_RIGHT))
  {
    if (AGUI2MenuGridItem* pTarget = FindNavigationTarget(uiFlags)) MoveFocus(pTarget);
    // A direction counts as handled even when no item lies that way.
    bHandled = TTRUE;
  }
  return bHandled;
}

TBOOL AGUI2MenuGrid::ProcessMouseInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    // Only marked here, so several moves within a frame cost one walk of the ring in Update.
    m_bHoverPending = TTRUE;
    return TFALSE;
  }
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetDoodad() == TInputDeviceMouse::BUTTON_1 && m_pHoveredItem)
    return ActivateItem(*m_pHoveredItem);
  return TFALSE;
}

void AGUI2MenuGrid::Update(TFLOAT a_fDeltaTime)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  // Tests only after a mouse move; otherwise a resting pointer would pull the focus back after
  // every move by direction command.
  if (m_bHoverPending && m_pFirstItem && pGUI)
  {
    m_pHoveredItem = FindItemAt(pGUI->GetMouseCursor().GetCursorPos(), TTRUE);
    if (m_pHoveredItem && m_pHoveredItem != m_pFocusedItem) MoveFocus(m_pHoveredItem);
  }
  m_bHoverPending = TFALSE;
  if (AGUI2MenuGridItem* pItem = m_pFirstItem)
  {
    do
    {
      // The next link is read after this call, so the item must still exist and be in the ring
      // when it returns.
      pItem->OnUpdate(a_fDeltaTime);
      pItem = pItem->GetNextItem();
    } while (pItem != m_pFirstItem);
  }
  m_fElapsedTime += a_fDeltaTime;
}

TBOOL AGUI2MenuGrid::ActivateItem(AGUI2MenuGridItem& a_rItem)
{
  TUINT32 uiFlags = m_uiGridFlags | AGUI2MenuItem::MENUFLAGS_ACTIVATE;
  m_uiGridFlags = 0;
  if (a_rItem.ProcessMenuFlags(uiFlags) != AGUI2MenuItem::MENURESULT_ACTIVATE) return TFALSE;
  // With activation disabled the sound and callback are left out, but the result is still true.
  if (m_fnItemActivated && m_pFocusedItem && !m_bActivationDisabled)
  {
    MenuGridPlaySound(m_iActivateSound);
    m_fnItemActivated(m_pUserData, m_pFocusedItem);
  }
  return TTRUE;
}
