/*
 * Turns input commands and mouse events into focus changes and activations on a circular list of
 * items. ProcessCommand collects flags, offers them to the focused item first and then acts on its
 * answer: back, activate, or a move to another item. Mouse motion is only noted on arrival; Update
 * then finds the item under the cursor, and a later click goes to that item. The layout methods
 * place the visible items and choose the first focus, so they belong after the items are added.
 */
#include "GUI/AGUI2Menu.h"

#include "GUI/AGUI2.h"
#include "Input/TInputDeviceMouse.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

AGUI2Menu::AGUI2Menu()
    : m_fItemSpacing(0.0f),
      m_pDefaultFocusItem(TNULL),
      m_pBackItem(TNULL),
      m_iFocusSound(SOUND_FOCUS),
      m_iActivateSound(SOUND_ACTIVATE),
      m_iBackSound(SOUND_BACK),
      m_iNegativeSound(SOUND_NEGATIVE),
      m_pFirstItem(TNULL),
      m_pFocusedItem(TNULL),
      m_uiMenuFlags(0),
      m_fnItemActivated(TNULL),
      m_fnItemFocused(TNULL),
      m_pUserData(TNULL),
      m_fElapsedTime(0.0f),
      m_bHorizontal(TFALSE),
      m_iNumItems(0),
      m_bHoverPending(TFALSE),
      m_pHoveredItem(TNULL)
{
}

void AGUI2Menu::PlaySound(TINT32 a_iCue)
{
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(a_iCue);
}

// Only presses and repeats count; a null event is refused. Flags are added to the caller's, not
// replaced. Only directions ask for a repeat, so a held OK or Cancel starts none.
TBOOL AGUI2Menu::ReadCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TUINT32& a_ruiFlags)
{
  const TINT32 iType = a_pEvent ? a_pEvent->GetEventType() : -1;
  if (iType != TInputInterface::EVENT_TYPE_DOWN && iType != TInputInterface::EVENT_TYPE_REPEAT) return TFALSE;
  TBOOL bRepeat = TTRUE;
  switch (a_eCommand)
  {
    case AInputCommand_OK:
    case AInputCommand_Shoot: a_ruiFlags |= AGUI2MenuItem::MENUFLAGS_ACTIVATE; bRepeat = TFALSE; break;
    case AInputCommand_Cancel: a_ruiFlags |= AGUI2MenuItem::MENUFLAGS_BACK; bRepeat = TFALSE; break;
    case AInputCommand_Up:
    case AInputCommand_Forward: a_ruiFlags |= AGUI2MenuItem::MENUFLAGS_UP; break;
    case AInputCommand_Down:
    case AInputCommand_Backward: a_ruiFlags |= AGUI2MenuItem::MENUFLAGS_DOWN; break;
    case AInputCommand_Left: a_ruiFlags |= AGUI2MenuItem::MENUFLAGS_LEFT; break;
    case AInputCommand_Right: a_ruiFlags |= AGUI2MenuItem::MENUFLAGS_RIGHT; break;
    default: return TFALSE;
  }
  if (bRepeat) a_pEvent->StartRepeat(REPEAT_FIRST_DELAY, REPEAT_DELAY);
  return TTRUE;
}

// The point is brought into the element's own space, so the plain local test also holds for a
// moved or scaled element.
TBOOL AGUI2Menu::ContainsPoint(const T2GUIElement& a_rElement, const TVector2& a_rPoint)
{
  T2GUITransform oInverse;
  a_rElement.GetInvScreenTransform(oInverse);
  TVector2 vLocal;
  oInverse.Transform(vLocal, a_rPoint);
  return a_rElement.IsPointInside(vLocal.x, vLocal.y);
}

void AGUI2Menu::AddMenuItem(AGUI2MenuItem& a_rItem)
{
  // In a ring, before the first item means at the end.
  if (m_pFirstItem)
    a_rItem.LinkBefore(*m_pFirstItem);
  else
  {
    // A single item must be its own neighbour: the loops here stop when they come back to the
    // first item.
    a_rItem.Unlink();
    m_pFirstItem = &a_rItem;
  }
  AddChildTail(a_rItem);
  m_iNumItems++;
}

// A hidden item is ignored and the old focus stays.
void AGUI2Menu::SetFocusAt(AGUI2MenuItem& a_rItem)
{
  if (!a_rItem.IsVisible()) return;
  if (m_pFocusedItem) m_pFocusedItem->OnFocusLost();
  m_pFocusedItem = &a_rItem;
  a_rItem.OnFocus();
}

void AGUI2Menu::FocusForLayout(AGUI2MenuItem& a_rItem)
{
  if (m_pFocusedItem) m_pFocusedItem->OnFocusLost();
  m_pFocusedItem = &a_rItem;
  a_rItem.OnFocus();
}

// Stacks the visible items by their centres. With a spacing of 10, two items 40 high and no extra
// space get centres 20 and 70, and the menu is 100 high.
void AGUI2Menu::LayoutItems()
{
  TFLOAT fMenuWidth = 0.0f;
  TFLOAT fY = 0.0f;
  AGUI2MenuItem* pItem = m_pFirstItem;
  if (pItem)
  {
    do
    {
      if (pItem->IsVisible())
      {
        TFLOAT fWidth, fHeight;
        pItem->GetDimensions(fWidth, fHeight);
        const TFLOAT fCentreY = fY + fHeight * 0.5f + pItem->GetLeadingSpace();
        pItem->SetTranslation(0.0f, fCentreY);
        pItem->SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_MIDDLECENTER);
        if (fWidth > fMenuWidth) fMenuWidth = fWidth;
        fY = fCentreY + fHeight * 0.5f + pItem->GetTrailingSpace() + m_fItemSpacing;
      }
      pItem = pItem->GetNextItem();
    } while (pItem != m_pFirstItem);
    SetFocusAt(*m_pFirstItem);
  }
  // The spacing after the last item counts.
  T2GUIElement::SetDimensions(fMenuWidth, fY);
  // Comes last so that a visible default item wins over the first one.
  if (m_pDefaultFocusItem) SetFocusAt(*m_pDefaultFocusItem);
  m_bHorizontal = TFALSE;
}

// Same walk along x, but the last spacing is taken off: two items 40 wide with a spacing of 10
// give a width of 90.
void AGUI2Menu::LayoutItemsHorizontally()
{
  TFLOAT fMenuHeight = 0.0f;
  TFLOAT fX = 0.0f;
  TBOOL bPlaced = TFALSE;
  AGUI2MenuItem* pItem = m_pFirstItem;
  if (pItem)
  {
    do
    {
      if (pItem->IsVisible())
      {
        TFLOAT fWidth, fHeight;
        pItem->GetDimensions(fWidth, fHeight);
        const TFLOAT fCentreX = fX + fWidth * 0.5f + pItem->GetLeadingSpace();
        pItem->SetTranslation(fCentreX, 0.0f);
        pItem->SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLECENTER);
        if (fHeight > fMenuHeight) fMenuHeight = fHeight;
        fX = fCentreX + fWidth * 0.5f + pItem->GetTrailingSpace() + m_fItemSpacing;
        bPlaced = TTRUE;
      }
      pItem = pItem->GetNextItem();
    } while (pItem != m_pFirstItem);
  }
  // No spacing after the last item (and no negative width without one).
  if (bPlaced) fX -= m_fItemSpacing;
  if (m_pFirstItem && m_pFirstItem->IsVisible()) FocusForLayout(*m_pFirstItem);
  T2GUIElement::SetDimensions(fX, fMenuHeight);
  if (m_pDefaultFocusItem && m_pDefaultFocusItem->IsVisible()) FocusForLayout(*m_pDefaultFocusItem);
  m_bHorizontal = TTRUE;
}

// Only the menu's own axis counts, and next wins over previous. The walk wraps round the ring and
// ends at the focused item, which must therefore be set and belong to this ring; null means no
// other item can take the focus.
AGUI2MenuItem* AGUI2Menu::FindNavigationTarget(TUINT32 a_uiFlags) const
{
  const TBOOL bPrevious = m_bHorizontal ? (a_uiFlags & AGUI2MenuItem::MENUFLAGS_LEFT) : (a_uiFlags & AGUI2MenuItem::MENUFLAGS_UP);
  const TBOOL bNext = m_bHorizontal ? (a_uiFlags & AGUI2MenuItem::MENUFLAGS_RIGHT) : (a_uiFlags & AGUI2MenuItem::MENUFLAGS_DOWN);
  if (!bPrevious && !bNext) return TNULL;
  for (AGUI2MenuItem* pItem = bNext ? m_pFocusedItem->GetNextItem() : m_pFocusedItem->GetPrevItem(); pItem != m_pFocusedItem;
       pItem = bNext ? pItem->GetNextItem() : pItem->GetPrevItem())
  {
    if (pItem->IsFocusable()) return pItem;
  }
  return TNULL;
}

TBOOL AGUI2Menu::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  const TBOOL bHandled = ReadCommand(a_eCommand, a_pEvent, m_uiMenuFlags);

  // The flags are cleared before anything is called: a callback may end
  // the menu's owner.
  TUINT32 uiFlags = m_uiMenuFlags;
  m_uiMenuFlags = 0;
  if (!m_pFocusedItem) return bHandled;
  const TINT32 iResult = m_pFocusedItem->ProcessMenuFlags(uiFlags);
  if (iResult == AGUI2MenuItem::MENURESULT_BACK)
  {
    if (!m_pBackItem)
      PlaySound(m_iNegativeSound);
    else
    {
      PlaySound(m_iBackSound);
      // Back is reported as an activation of the back item.
      if (m_fnItemActivated) m_fnItemActivated(m_pUserData, m_pBackItem);
    }
  }
  else if (iResult == AGUI2MenuItem::MENURESULT_ACTIVATE)
  {
    ActivateFocusedItem();
  }
  else if (AGUI2MenuItem* pTarget = FindNavigationTarget(uiFlags))
  {
    PlaySound(m_iFocusSound);
    // The callback gets both items before the focus moves. The menu is still used after it, so it
    // must not delete the menu.
    if (m_fnItemFocused) m_fnItemFocused(m_pUserData, m_pFocusedItem, pTarget);
    SetFocusAt(*pTarget);
    return TTRUE;
  }
  return bHandled;
}

TBOOL AGUI2Menu::ProcessMouseInput(const TInputInterface::InputEvent* a_pEvent)
{
  if (!a_pEvent) return TFALSE;
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_MOTION)
  {
    // Only noted here, so several motions in a frame cost one search in Update.
    m_bHoverPending = TTRUE;
    return TFALSE;
  }
  if (a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN && a_pEvent->GetDoodad() == TInputDeviceMouse::BUTTON_1 && m_pHoveredItem)
    return ActivateItem(*m_pHoveredItem);
  return TFALSE;
}

void AGUI2Menu::Update(TFLOAT a_fDeltaTime)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  // The search runs only after mouse motion, so a resting cursor does not take the focus back from
  // a direction command. Off all items the hovered item is null but the focus stays.
  if (m_bHoverPending && m_pFirstItem && pGUI)
  {
    const TVector2& rCursor = pGUI->GetMouseCursor().GetCursorPos();
    m_pHoveredItem = TNULL;
    AGUI2MenuItem* pItem = m_pFirstItem;
    do
    {
      if (pItem->IsVisible())
      {
        if (ContainsPoint(*pItem, rCursor))
        {
          if (pItem != m_pFocusedItem)
          {
            SetFocusAt(*pItem);
            PlaySound(m_iFocusSound);
          }
          m_pHoveredItem = pItem;
          break;
        }
      }
      pItem = pItem->GetNextItem();
    } while (pItem != m_pFirstItem);
  }
  m_bHoverPending = TFALSE;

  if (AGUI2MenuItem* pItem = m_pFirstItem)
  {
    do
    {
      if (pItem->IsVisible()) pItem->OnUpdate(a_fDeltaTime);
      pItem = pItem->GetNextItem();
    } while (pItem != m_pFirstItem);
  }
  m_fElapsedTime += a_fDeltaTime;
}

TBOOL AGUI2Menu::ActivateItem(AGUI2MenuItem& a_rItem)
{
  TUINT32 uiFlags = m_uiMenuFlags | AGUI2MenuItem::MENUFLAGS_ACTIVATE;
  // Cleared first, as in ProcessCommand, since the callback may end the owner.
  m_uiMenuFlags = 0;
  const TINT32 iResult = a_rItem.ProcessMenuFlags(uiFlags);
  if (iResult != AGUI2MenuItem::MENURESULT_ACTIVATE) return TFALSE;
  ActivateFocusedItem();
  return TTRUE;
}

void AGUI2Menu::ActivateFocusedItem()
{
  // Without a callback the sound is left out too.
  if (!m_fnItemActivated || !m_pFocusedItem) return;
  PlaySound(m_iActivateSound);
  m_fnItemActivated(m_pUserData, m_pFocusedItem);
}

void AGUI2Menu::SetMenuAlpha(TFLOAT a_fAlpha, TFLOAT a_fShadowAlpha)
{
  // A negative shadow alpha means the same as the items' alpha.
  const TFLOAT fShadowAlpha = a_fShadowAlpha < 0.0f ? a_fAlpha : a_fShadowAlpha;
  if (AGUI2MenuItem* pItem = m_pFirstItem)
  {
    do
    {
      if (pItem->IsVisible())
      {
        pItem->SetAlpha(a_fAlpha);
        pItem->SetShadowAlpha(fShadowAlpha);
      }
      pItem = pItem->GetNextItem();
    } while (pItem != m_pFirstItem);
  }
  T2GUIElement::SetAlpha(a_fAlpha);
}

void AGUI2Menu::RemoveAllItems()
{
  AGUI2MenuItem* pItem = m_pFirstItem;
  while (pItem)
  {
    // The next item is read before Unlink breaks the link. With A, B and C, the last one left, C,
    // is its own neighbour and ends the loop.
    AGUI2MenuItem* pNext = pItem->GetNextItem() != pItem ? pItem->GetNextItem() : TNULL;
    pItem->RemoveSelf();
    pItem->Unlink();
    pItem = pNext;
  }
  m_pFirstItem = TNULL;
  m_pFocusedItem = TNULL;
  // The hovered item may go with the others: a click must not reach it.
  m_pHoveredItem = TNULL;
  m_uiMenuFlags = 0;
}
