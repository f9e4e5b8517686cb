/*
 * Offers a replayable game's levels as a menu and requests the one picked. OnInsertion makes one
 * button per offered level and notes which level each stands for. A choice or a cancel only sets
 * m_iSelectedButton; OnMenuClose then acts on it, either removing the state or requesting the
 * level.
 */
#include "GameInterface/Party/AReplayVariantSelectState.h"

#include "GameInterface/Party/APartyMenuButton.h"
#include "MiniGame/AMiniGame.h"
#include "Services/AMiniGameService.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AReplayVariantSelectState, APstlMenuState, 0, 1)

AReplayVariantSelectState::AReplayVariantSelectState(AReplayableGame* a_pReplayableGame)
    : m_aVariantIndices(), m_pButtons(TNULL), m_iNumButtons(0), m_iSelectedButton(0), m_pReplayableGame(a_pReplayableGame)
{
}

AReplayVariantSelectState::~AReplayVariantSelectState()
{
  delete[] m_pButtons;
}

TBOOL AReplayVariantSelectState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && a_eCommand == AInputCommand_Cancel)
  {
    // -1 is no button's index, so OnMenuClose takes it as a cancel and removes the state.
    m_iSelectedButton = -1;
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    return TTRUE;
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AReplayVariantSelectState::OnInsertion()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGameService::ReplayOffer oOffer = AMiniGameService::GetReplayOffer(m_pReplayableGame);
  const AMiniGame* pMiniGame = pMiniGames && m_pReplayableGame ? pMiniGames->GetMiniGame(oOffer.m_iMiniGame) : TNULL;
  if (oOffer.m_iNumLevels > 0) m_pButtons = new AGUI2Button[oOffer.m_iNumLevels];
  for (TINT32 k = 0; k < oOffer.m_iNumLevels; k++)
  {
    const TINT32 j = oOffer.m_aiLevels[k];
    const TINT32 i = m_iNumButtons++;
    // The button's id is its position in the list, not its level; m_aVariantIndices leads from one
    // to the other.
    APartyMenuButton::Create(m_pButtons[i], pFont, pMiniGame ? pMiniGame->GetVariantNameId(j) : -1, 3.0f, i);
    m_oMenu.AddMenuItem(m_pButtons[i]);
    m_aVariantIndices[i] = j;
  }
  if (m_iNumButtons > 0) m_oMenu.SetFocusAt(m_pButtons[0]);
  m_oTitleTextBox.SetText(APartyMenuButton::Text(TITLE_TEXT));
  APstlMenuState::OnInsertion();
}

void AReplayVariantSelectState::OnRemoval()
{
  // The buttons are unlinked before the array is freed, so no freed button stays linked. The count
  // returns to zero because OnInsertion counts up from it.
  for (TINT32 i = 0; i < m_iNumButtons; i++) m_pButtons[i].Unlink();
  delete[] m_pButtons;
  m_pButtons = TNULL;
  m_iNumButtons = 0;
  APstlMenuState::OnRemoval();
}

void AReplayVariantSelectState::OnActivate()
{
  m_iSelectedButton = 0;
  APstlMenuState::OnActivate();
}

void AReplayVariantSelectState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  m_iSelectedButton = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AReplayVariantSelectState::OnMenuClose()
{
  // This also catches an empty list, where the selection is 0 and the count is 0.
  if (m_iSelectedButton < 0 || m_iSelectedButton >= m_iNumButtons)
  {
    Remove();
    return;
  }
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  if (!pMiniGames || !m_pReplayableGame) return;
  // Level indices count from 0 but the request counts from 1: with levels 0, 2 and 3 offered,
  // button 1 stands for level 2 and asks for 3.
  pMiniGames->RequestMiniGame(*AMiniGameService::GetReplayOffer(m_pReplayableGame).m_pName, m_aVariantIndices[m_iSelectedButton] + 1);
  pMiniGames->ClearStartFlag();
}
