/*
 * Builds a menu on a framed panel when the state is inserted, shows and hides it with activation,
 * and feeds it input while it is open. OnInsertion makes the title, lays out the items and only
 * then builds the panel, whose size comes from the laid-out menu. m_eMenuState and m_bInputLocked
 * together gate the input: OnActivate opens the gate and CloseMenu shuts it. The menu reports back
 * through static callbacks, which get this object as user data and forward to the virtual hooks.
 */
#include "GameInterface/APstlMenuState.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSection.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Input/AInputMapManager.h"
#include "Locale/ALocaleManager.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(APstlMenuState, AGameState, 0, 1)

const char* const APstlMenuState::ms_aszFrameSections[AGUI2Dialog::NUM_FRAME_PIECES] = {
    "Border_Top_Left",    "Border_Horizontal", "Border_Top_Right",  "Border_Vertical",    "Border_Middle",
    "Border_Vertical",    "Border_Bottom_Left", "Border_Horizontal", "Border_Bottom_Right"};

APstlMenuState::APstlMenuState()
    : m_eMenuState(MENUSTATE_NOTHING), m_fTotalTime(0.0f), m_bInputLocked(TFALSE), m_bHasRectangle2(TFALSE), m_pFont(TNULL)
{
}

APstlMenuState::~APstlMenuState()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL APstlMenuState::HasGUI()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI && pGUI->GetRootElement();
}

T2GUIFont* APstlMenuState::GetMenuFont()
{
  // A failed search is not remembered, so the next call looks again.
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  return m_pFont;
}

void APstlMenuState::AddMenuButton(AGUI2Button& a_rButton, TINT32 a_iTextId, TINT32 a_iId, TFLOAT a_fTiltDegrees)
{
  T2GUIFont* pFont = GetMenuFont();
  const TWCHAR* wszText = ALocaleManager::FindString(a_iTextId);
  if (!wszText) wszText = u"";
  a_rButton.Create(pFont, pFont ? pFont->GetTextWidth(wszText, 1.0f) : 0.0f, wszText, 5.0f);
  a_rButton.SetFocusedTextColour(BUTTON_FOCUSED_COLOUR);
  a_rButton.SetTextColour(BUTTON_COLOUR);
  a_rButton.SetDisabledTextColour(BUTTON_DISABLED_COLOUR);
  a_rButton.SetFocusedScale(1.0f);
  a_rButton.OnFocusLost();
  a_rButton.SetId(a_iId);
  // Degrees to radians: a tilt of 90 becomes about 1.5708.
  a_rButton.GetTransform().Rotate(a_fTiltDegrees / 180.0f * 3.1415927f);
  a_rButton.SetBackgroundTexture("Panel_01", 1.25f, 1.5f);
  AGUI2TextBox& rCaption = a_rButton.GetTextBox();
  rCaption.SetShadow(TTRUE, SHADOW_COLOUR);
  rCaption.SetShadowAlpha(SHADOW_ALPHA);
  rCaption.SetShadowOffset(5.0f, 5.0f);
  m_oMenu.AddMenuItem(a_rButton);
}

void APstlMenuState::BuildTitle(T2GUIFont* a_pFont, T2GUITextureSection* a_pPanel)
{
  const TFLOAT fPanelWidth = a_pPanel ? a_pPanel->GetWidth() : 0.0f;
  const TFLOAT fPanelHeight = a_pPanel ? a_pPanel->GetHeight() : 0.0f;
  const TWCHAR* wszTitle = m_oTitleTextBox.GetText();
  // Measures the text already in the box; without a text or a font the panel's own width stands
  // in.
  const TFLOAT fTextWidth = (wszTitle && a_pFont) ? a_pFont->GetTextWidth(wszTitle, 1.0f) : fPanelWidth;
  m_oTitleTextBox.Create(a_pFont, fTextWidth);
  m_oTitleTextBox.SetColour(TITLE_COLOUR);
  m_oTitleTextBox.SetTransform(0.0f, 2.0f, 0.0f);
  m_oTitleTextBox.GetTransform().Scale(1.1f, 1.1f);
  m_oTitleTextBox.SetShadow(TTRUE, SHADOW_COLOUR);
  m_oTitleTextBox.SetShadowAlpha(SHADOW_ALPHA);
  m_oTitleTextBox.SetShadowOffset(5.0f, 5.0f);

  const TFLOAT fTitleWidth = m_oTitleTextBox.GetWidth() * 1.25f;
  m_oRectangle1.SetTextureSection(a_pPanel);
  // The panel grows with the title but never gets narrower than its texture: on a 300-wide
  // section, a text box of 400 gives 500, while one of 200 gives 250 and so stays at 300.
  m_oRectangle1.SetDimensions(fTitleWidth > fPanelWidth ? fTitleWidth : fPanelWidth, fPanelHeight);
  m_oRectangle1.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oRectangle1.AddChildTail(m_oTitleTextBox);
}

void APstlMenuState::BuildPanel()
{
  TFLOAT fWidth, fHeight;
  m_oMenu.GetDimensions(fWidth, fHeight);
  // The minimums apply to the menu's size before the frame allowance is added: a menu of 300 by
  // 200 counts as 384 by 200 and gets a frame of 512 by 328.
  if (fWidth < MIN_MENU_WIDTH) fWidth = MIN_MENU_WIDTH;
  if (fHeight < MIN_MENU_HEIGHT) fHeight = MIN_MENU_HEIGHT;
  m_oDialog.SetFrameTextures(ms_aszFrameSections);
  m_oDialog.LayoutFrame(fWidth + FRAME_ALLOWANCE, fHeight + FRAME_ALLOWANCE);

  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  // The dialog goes in before the menu, so that the menu lies over the panel. The container joins
  // the root last, once everything is in it.
  m_oContainer.AddChildTail(m_oDialog);
  TFLOAT fRootWidth = 0.0f, fRootHeight = 0.0f;
  if (pRoot) pRoot->GetDimensions(fRootWidth, fRootHeight);
  m_oContainer.SetDimensions(fRootWidth, fRootHeight);
  m_oContainer.AddChildTail(m_oMenu);
  m_oDialog.AddChildTail(m_oRectangle1);
  if (pRoot) pRoot->AddChildTail(m_oContainer);
}

void APstlMenuState::OnInsertion()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (m_bHasRectangle2 && pGUI && pGUI->GetRootElement())
  {
    TFLOAT fWidth, fHeight;
    pGUI->GetDimensions(fWidth, fHeight);
    m_oRectangle2.SetDimensions(fWidth, fHeight);
    m_oRectangle2.SetColour(DIM_COLOUR);
    // Added before BuildPanel attaches the container to the same root, which keeps the rectangle
    // under the menu.
    pGUI->GetRootElement()->AddChildTail(m_oRectangle2);
  }

  static const TPString8 s_oDialogInputMap("DialogInputMap");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  // Done ahead of the GUI test, so a state without a GUI gets the dialog map too. A map the
  // manager does not know leaves the state's input map as it was.
  if (pMaps && pMaps->FindMap(s_oDialogInputMap)) SetInputMap(s_oDialogInputMap);
  if (!HasGUI())
  {
    AGameState::OnInsertion();
    return;
  }

  T2GUIFont* pFont = GetMenuFont();
  T2GUITextureSection* pPanelTexSec = T2GUITextureSectionManager::GetTextureSection("Panel_01");
  TASSERT(TDebug_IsValidAddress( pFont ));
  TASSERT(TDebug_IsValidAddress( pPanelTexSec ));
  BuildTitle(pFont, pPanelTexSec);

  m_oMenu.SetFocus(TTRUE);
  m_oMenu.SetItemActivatedCallback(&APstlMenuState::MenuItemActivationCallback);
  m_oMenu.SetItemFocusedCallback(&APstlMenuState::MenuItemFocusCallback);
  // The callbacks cast this pointer straight back to APstlMenuState, so it must be this object and
  // nothing else.
  m_oMenu.SetCallbackUserData(this);
  m_oMenu.SetFocusSound(AGUI2Menu::SOUND_FOCUS);
  m_oMenu.SetActivateSound(AGUI2Menu::SOUND_ACTIVATE);
  m_oMenu.SetBackSound(AGUI2Menu::SOUND_BACK);
  m_oMenu.SetNegativeSound(AGUI2Menu::SOUND_NEGATIVE);
  // Has to come after the subclass has added its items and before BuildPanel, which reads the
  // menu's dimensions.
  m_oMenu.LayoutItems();
  BuildPanel();
  AGameState::OnInsertion();
}

void APstlMenuState::OnRemoval()
{
  // Tests the same flag as OnInsertion, so the flag has to keep its value between the two calls.
  if (m_bHasRectangle2) m_oRectangle2.RemoveSelf();
  m_oTitleTextBox.RemoveSelf();
  m_oRectangle1.RemoveSelf();
  m_oDialog.RemoveSelf();
  m_oMenu.RemoveSelf();
  // The elements are members of this state, so they must be off the GUI root before the state is
  // destroyed.
  m_oContainer.RemoveSelf();
  AGameState::OnRemoval();
}

void APstlMenuState::OnActivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TTRUE);
  m_oContainer.Show();
  m_bInputLocked = TFALSE;
  // Set before OnMenuOpen, so a subclass can lock the input or close the menu from that hook. Each
  // activation also reopens a menu that CloseMenu had shut.
  m_eMenuState = MENUSTATE_MENU_VISIBLE;
  OnMenuOpen();
  AGameState::OnActivate();
}

void APstlMenuState::OnDeactivate()
{
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->SetCursorVisible(TFALSE);
  // Only hides the elements: unlike CloseMenu, this leaves m_eMenuState alone and does not call
  // OnMenuClose.
  m_oContainer.Hide();
  AGameState::OnDeactivate();
}

void APstlMenuState::CloseMenu()
{
  m_oContainer.Hide();
  // Changed before the hook runs, so OnMenuClose already sees a closed menu and a second "Cancel"
  // is not taken. The state itself stays on the stack; leaving it is up to the subclass.
  m_eMenuState = MENUSTATE_NOTHING;
  OnMenuClose();
}

TBOOL APstlMenuState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // The menu's answer is not used: the base class gets the event whether or not the menu did.
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE && !m_bInputLocked) m_oMenu.ProcessMouseInput(a_pEvent);
  return AGameState::ProcessInput(a_pEvent);
}

TBOOL APstlMenuState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL&)
{
  // False tells the caller that the command was not taken; while the menu is closed or locked,
  // that includes "Cancel".
  if (m_eMenuState != MENUSTATE_MENU_VISIBLE || m_bInputLocked) return TFALSE;
  if (a_eCommand == AInputCommand_Cancel)
  {
    CloseMenu();
    return TTRUE;
  }
  return m_oMenu.ProcessCommand(a_eCommand, a_pEvent);
}

TBOOL APstlMenuState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_fTotalTime += a_fDeltaTime;
  // The lock is not tested here, so a locked menu still updates. The total time runs on even while
  // the menu is closed.
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE) m_oMenu.Update(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

void APstlMenuState::MenuItemActivationCallback(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  static_cast<APstlMenuState*>(a_pUserData)->OnMenuItemActivated(a_pItem);
}

void APstlMenuState::MenuItemFocusCallback(void* a_pUserData, AGUI2MenuItem* a_pOldItem, AGUI2MenuItem* a_pNewItem)
{
  // The hook takes references, so a focus change with no old or no new item, such as a first
  // focus, is not passed on.
  if (a_pOldItem && a_pNewItem) static_cast<APstlMenuState*>(a_pUserData)->OnMenuItemFocused(*a_pOldItem, *a_pNewItem);
}
