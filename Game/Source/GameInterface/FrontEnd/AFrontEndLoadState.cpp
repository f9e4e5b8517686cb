/*
 * Lists the used save slots as buttons and loads the chosen one. OnInsertion fills the per-slot
 * arrays by slot number, OnMenuItemActivated stores the chosen slot, and OnMenuClose acts on it,
 * with -1 meaning that the player left without choosing.
 */
#include "GameInterface/FrontEnd/AFrontEndLoadState.h"

#include "GUI/AGUI2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Locale/ALocale.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS(AFrontEndLoadState, APstlMenuState, 0, 1)

AFrontEndLoadState::AFrontEndLoadState() : m_wszNoSavesText(), m_aSlotNames(), m_aSlotDates(), m_iSelectedSlot(-1), m_iNumUsedSlots(0) {}

AFrontEndLoadState::~AFrontEndLoadState() = default;

void AFrontEndLoadState::OnInsertion()
{
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  TFLOAT fWidestPortrait = 0.0f, fWidestCaption = 0.0f;
  TINT32 iFirstUsed = -1, iLastUsed = -1;
  if (HasGUI())
    for (TINT32 i = 0; i < NUM_SLOTS && pProgress; i++)
    {
      const APlayerProgress::SaveSlot* pSlot = pProgress->GetSlot(i);
      // Unused slots leave gaps, as the arrays are not packed. With only slots 0 and 2 in use, the
      // first is 0, the last is 2 and the count is 2.
      if (!pSlot || pSlot->m_uiInUse != 1) continue;
      AFrontEnd_BuildSlotButton({&m_aSlotButtons[i], &m_aPortraits[i], &m_aDateTextBoxes[i], m_aSlotNames[i], m_aSlotDates[i]}, i, pSlot, m_oMenu,
                                fWidestPortrait, fWidestCaption);
      if (iFirstUsed < 0) iFirstUsed = i;
      iLastUsed = i;
      m_iNumUsedSlots++;
    }
  m_oTitleTextBox.SetText(MenuString(293));
  // Missing progress data skips the loop above and so ends up with the same note as having no
  // saves.
  if (iFirstUsed >= 0)
    m_oMenu.SetFocusAt(m_aSlotButtons[iFirstUsed]);
  else if (HasGUI())
  {
    ALocale::FormatInputTags(m_wszNoSavesText, NO_SAVES_TEXT_LENGTH, 243);
    TFLOAT fWidth = 0.0f, fHeight = 0.0f;
    AGUI2::GetSingleton()->GetDimensions(fWidth, fHeight);
    AddTextButton(m_oNoSavesButton, m_wszNoSavesText, -1, fWidth * 0.5f);
    m_oMenu.SetFocusAt(m_oNoSavesButton);
  }
  m_bPulseFocusedItem = TFALSE;
  if (iLastUsed < 0)
  {
    APstlMenuState::OnInsertion();
    return;
  }
  AGUI2TextBox& rWidest = m_aSlotButtons[iLastUsed].GetTextBox();
  const TFLOAT fOwnWidth = rWidest.GetWidth();
  // The last used button is lent this width only while the base class's insertion runs, then gets
  // its own back. With a widest portrait of 64 and a widest caption of 200 it is 32 + 200 = 232.
  rWidest.SetWidth(fWidestPortrait * 0.5f + fWidestCaption);
  APstlMenuState::OnInsertion();
  rWidest.SetWidth(fOwnWidth);
}

void AFrontEndLoadState::OnRemoval()
{
  m_oNoSavesButton.RemoveSelf();
  for (TINT32 i = 0; i < NUM_SLOTS; i++)
  {
    m_aPortraits[i].RemoveSelf();
    m_aSlotButtons[i].RemoveSelf();
  }
  APstlMenuState::OnRemoval();
}

void AFrontEndLoadState::OnActivate()
{
  m_iSelectedSlot = -1;
  APstlMenuState::OnActivate();
}

TBOOL AFrontEndLoadState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  PlayCancelCue(a_eCommand);
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndLoadState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  // The note is a button only so that the menu has something to focus; activating it does nothing.
  if (!a_pItem || a_pItem == &m_oNoSavesButton) return;
  m_iSelectedSlot = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AFrontEndLoadState::OnMenuClose()
{
  if (m_iSelectedSlot < 0)
  {
    Remove();
    return;
  }
  // The slot must be made current before LoadSavedGame, which is not told the slot. This state is
  // popped before the load begins.
  if (APlayerProgress* pProgress = APlayerProgress::GetSingleton()) pProgress->SetCurrentSlotIndex(m_iSelectedSlot);
  if (AStateStackService* pController = AStateStackService::GetStack()) pController->PopState(this);
  AGameLoader::LoadSavedGame(TFALSE);
}
