/*
 * Offers the variants of one mini-game as a menu. Insertion asks the mini-game service for the
 * variant count and names and builds one button for each; a button press or Cancel records the
 * choice in m_iVariant. Nothing is acted on until the menu closes: OnMenuClose then reads
 * m_iVariant, where -1 removes the state and another value goes to the service before the loader
 * is asked for the mini-game.
 */
#include "GameInterface/FrontEnd/AFrontEndVariantSelectState.h"

#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/APartyMenuButton.h"
#include "MiniGame/AMiniGame.h"
#include "Services/AMiniGameService.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndVariantSelectState, APstlMenuState, 0, 1)

AFrontEndVariantSelectState::AFrontEndVariantSelectState(TINT32 a_iMiniGame)
    : m_pButtons(TNULL), m_iNumButtons(0), m_iVariant(0), m_iMiniGame(a_iMiniGame)
{
}

AFrontEndVariantSelectState::~AFrontEndVariantSelectState()
{
  delete[] m_pButtons;
}

TBOOL AFrontEndVariantSelectState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && a_eCommand == AInputCommand_Cancel)
  {
    PlayCue(SOUND_BACK);
    // Button ids start at 0, so -1 cannot be a variant; OnMenuClose tests for it.
    m_iVariant = -1;
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    return TTRUE;
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AFrontEndVariantSelectState::OnInsertion()
{
  AMiniGameService* pMiniGames = AMiniGameService::GetLive();
  const AMiniGame* pMiniGame = pMiniGames ? pMiniGames->GetMiniGame(m_iMiniGame) : TNULL;
  // A missing service, an unknown game or a count below 1 gives 0, and the loop below then never
  // touches pMiniGame, which may be null.
  m_iNumButtons = pMiniGame && pMiniGame->GetNumVariants() > 0 ? pMiniGame->GetNumVariants() : 0;
  if (m_iNumButtons > AMiniGame::MAX_VARIANTS) m_iNumButtons = AMiniGame::MAX_VARIANTS;
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord18");
  if (m_iNumButtons > 0) m_pButtons = new AGUI2Button[m_iNumButtons];
  for (TINT32 i = 0; i < m_iNumButtons; i++)
  {
    APartyMenuButton::Create(m_pButtons[i], pFont, pMiniGame->GetVariantNameId(i), 3.0f, i);
    m_oMenu.AddMenuItem(m_pButtons[i]);
  }
  if (m_iNumButtons > 0) m_oMenu.SetFocusAt(m_pButtons[0]);
  m_oTitleTextBox.SetText(APartyMenuButton::Text(TITLE_TEXT));
  APstlMenuState::OnInsertion();
}

void AFrontEndVariantSelectState::OnRemoval()
{
  for (TINT32 i = 0; i < m_iNumButtons; i++) m_pButtons[i].Unlink();
  delete[] m_pButtons;
  // The null makes the destructor's delete[] do nothing after a removal.
  m_pButtons = TNULL;
  m_iNumButtons = 0;
  APstlMenuState::OnRemoval();
}

void AFrontEndVariantSelectState::OnActivate()
{
  m_iVariant = 0;
  APstlMenuState::OnActivate();
}

void AFrontEndVariantSelectState::OnMenuItemActivated(AGUI2MenuItem* a_pItem)
{
  if (!a_pItem) return;
  m_iVariant = a_pItem->GetId();
  OnButtonActivated(static_cast<AGUI2Button*>(a_pItem));
}

void AFrontEndVariantSelectState::OnMenuClose()
{
  if (m_iVariant == -1)
  {
    Remove();
    return;
  }
  m_oRectangle1.Hide();
  m_oDialog.Hide();
  GetHUDParams().SetFlags(0);
  if (AMiniGameService* pMiniGames = AMiniGameService::GetLive()) pMiniGames->SetMiniGameVariant(m_iVariant);
  AGameLoader::SetTransitionToMiniGame(m_iMiniGame, TFALSE);
}
