/*
 * Turns the focused or activated button into a player count and, when the menu closes, into a
 * filled player set. m_iChoice carries the decision: 0 to 2 is a button, -1 means leave. Focus and
 * activation both check the choice against the connected controllers, the first to show the
 * warning, the second to refuse. OnActivate empties the set, and OnMenuClose fills it and pushes
 * the mini-game selection.
 */
#include "GameInterface/FrontEnd/AFrontEndPlayersState.h"

#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/APartyMenuButton.h"
#include "GameInterface/Party/APartyScreen.h"
#include "Input/AInputHandler.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "Services/AMiniGameService.h"
#include "Services/AStateStackService.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFrontEndPlayersState, APstlMenuState, 0, 1)

namespace {

// Degrees, one for each button; the constructor turns them into radians, so 2 becomes about 0.035.
const TFLOAT kPlayersButtonTilts[AFrontEndPlayersState::NUM_BUTTONS] = {2.0f, -3.0f, 2.0f};

// Null without a player manager, so the callers check the result before use.
APlayerSet* PlayersMiniGameSet()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetMiniGamePlayerSet() : TNULL;
}

}  // namespace

AFrontEndPlayersState::AFrontEndPlayersState() : m_iChoice(0)
{
  m_pButtonRotations = new TFLOAT[NUM_BUTTONS];
  TASSERT(TDebug_IsValidAddress( m_pButtonRotations ));
  for (TINT32 i = 0; i < NUM_BUTTONS; i++) m_pButtonRotations[i] = TMath::DegToRad(kPlayersButtonTilts[i]);
}

// Without an input handler the count is 0, so even the first button, which needs 2, is refused.
TBOOL AFrontEndPlayersState::HasControllersFor(TINT32 a_iChoice)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  return (pInput ? pInput->GetNumControllers() : 0) >= a_iChoice + 2;
}

// The index picks both the label, 250 to 252, and the tilt, and comes back as the choice through
// GetId.
void AFrontEndPlayersState::BuildButton(TINT32 a_iIndex, T2GUIFont* a_pFont)
{
  AGUI2Button& rButton = m_aButtons[a_iIndex];
  APartyMenuButton::Create(rButton, a_pFont, FIRST_BUTTON_TEXT + a_iIndex, 10.0f, a_iIndex);
  rButton.SetScaleOnFocus(TFALSE);
  rButton.GetTransform().Rotate(m_pButtonRotations[a_iIndex]);
  rButton.SetBackgroundTexture("Panel_01", 1.25f, 1.5f);
  m_oMenu.AddMenuItem(rButton);
}

void AFrontEndPlayersState::OnInsertion()
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont("Rekord26");
  TASSERT(TDebug_IsValidAddress( pFont ));
  for (TINT32 i = 0; i < NUM_BUTTONS; i++) BuildButton(i, pFont);
  m_oMenu.SetFocusAt(m_aButtons[0]);
  m_oTitleTextBox.SetText(u"CHOOSE PLAYERS!");
  m_oDialog.Hide();
  m_bPulseFocusedItem = TFALSE;

  T2GUIFont* pSmallFont = T2GUIFontManager::FindFont("Rekord18");
  TASSERT(TDebug_IsValidAddress( pSmallFont ));
  APartyScreen::SetFittedText(m_oWarningTextBox, "Rekord18", u"Insufficient controllers detected for Pastrel Antics!");
  // Stays hidden until OnActivate has compared the controllers with the first button's need.
  m_oWarningTextBox.Hide();
  m_oWarningTextBox.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oWarningTextBox.SetTranslation(0.0f, -30.0f);
  APartyScreen::AddToRoot(m_oWarningTextBox);
  APstlMenuState::OnInsertion();
}

void AFrontEndPlayersState::OnRemoval()
{
  m_oWarningTextBox.Unlink();
  for (AGUI2Button& rButton : m_aButtons) rButton.Unlink();
  APstlMenuState::OnRemoval();
}

void AFrontEndPlayersState::OnActivate()
{
  m_iChoice = 0;
  m_oWarningTextBox.SetVisible(!HasControllersFor(0));
  // Each activation starts from an empty set. Without this, coming back from the mini-game
  // selection and choosing again would add players on top of the earlier ones.
  if (APlayerSet* pSet = PlayersMiniGameSet()) pSet->Reset();
  APstlMenuState::OnActivate();
  // Set after the base activation, so that this value is the one that stands.
  m_eMenuState = MENUSTATE_MENU_APPEAR;
}

void AFrontEndPlayersState::OnDeactivate()
{
  APstlMenuState::OnDeactivate();
}

void AFrontEndPlayersState::OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem)
{
  APstlMenuState::OnMenuItemFocused(a_rOldItem, a_rNewItem);
  m_iChoice = a_rNewItem.GetId();
  m_oWarningTextBox.SetVisible(!HasControllersFor(m_iChoice));
}

void AFrontEndPlayersState::OnMenuItemActivated(AGUI2MenuItem* a_pMenuItem)
{
  TASSERT(TDebug_IsValidAddress( a_pMenuItem ));
  if (!a_pMenuItem) return;
  m_iChoice = a_pMenuItem->GetId();
  // A refused choice leaves the menu open with only a sound; OnButtonActivated is not reached.
  if (!HasControllersFor(m_iChoice))
  {
    PlayCue(SOUND_REFUSED);
    return;
  }
  OnButtonActivated(static_cast<AGUI2Button*>(a_pMenuItem));
  m_eMenuState = MENUSTATE_MENU_VISIBLE;
}

TBOOL AFrontEndPlayersState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // Cancel is handled here only while the menu is fully visible; in the other menu states it goes
  // to the base class. The -1 makes OnMenuClose remove the state instead of adding players.
  if (a_eCommand == AInputCommand_Cancel && m_eMenuState == MENUSTATE_MENU_VISIBLE)
  {
    m_iChoice = -1;
    m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
    return TTRUE;
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL AFrontEndPlayersState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateMenuButtons(a_fDeltaTime);
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE)
  {
    // Keeps the focused button updated while input is locked, for as long as the menu state is
    // visible.
    if (m_bInputLocked) UpdateFocusedButton(a_fDeltaTime);
    for (AGUI2Button& rButton : m_aButtons) rButton.SetEnabled(TTRUE);
  }
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}

void AFrontEndPlayersState::OnMenuClose()
{
  if (m_iChoice < 0)
  {
    Remove();
    return;
  }
  APlayerSet* pSet = PlayersMiniGameSet();
  AInputHandler* pInput = AInputHandler::GetSingleton();
  // The last index is the choice plus one: choice 0 adds controllers 0 and 1, choice 2 adds 0 to
  // 3. The teams are evened out only after the loop, when all players are in.
  for (TINT32 i = 0; i <= m_iChoice + 1; i++)
  {
    TInputDeviceController* pController = pInput ? pInput->GetController(i) : TNULL;
    TASSERT(TDebug_IsValidAddress( pController ));
    if (pSet && pController) pSet->AddHumanPlayer(pController, -1);
  }
  if (pSet) pSet->MakeTeamsFair();
  AGameLoader::s_bAntics = TTRUE;
  if (AMiniGameService* pMiniGames = AMiniGameService::GetLive()) pMiniGames->ResetAnticsResults();
  AFrontEndMiniGameState2* pState = new AFrontEndMiniGameState2(TTRUE);
  TASSERT(TDebug_IsValidAddress( pState ));
  if (AStateStackService* pStates = AStateStackService::GetStack()) pStates->PushState(pState);
}
