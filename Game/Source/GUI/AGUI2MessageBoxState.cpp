/*
 * Runs a message box whose widgets are members of the state. Create builds the frame, the text and
 * the menu, and AddButton fills a fixed array from it, so Create must come first: it finds the
 * button font and gives the frame the content width that buttons use. OnInsertion does the final
 * layout and hangs the frame on the GUI root, and OnRemoval takes it off. Commands go through the
 * menu, which calls OnButtonActivated to write the result and remove the state.
 */
#include "GUI/AGUI2MessageBoxState.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "Input/AInputMapManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUI2MessageBoxState, AGameState, 0, 1)

AGUI2MessageBoxState::AGUI2MessageBoxState()
    : m_fMarginX(0.0f),
      m_fMarginY(0.0f),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_bAutoSize(TFALSE),
      m_piResultSlot(TNULL),
      m_pFrameElement(TNULL),
      m_iNumButtons(0),
      m_bHasFrame(TFALSE),
      m_pTextFont(TNULL),
      m_iCancelButtonIndex(-1),
      m_pButtonFont(TNULL),
      m_bBlackout(TFALSE)
{
  m_oMenu.SetFocusSound(AGUI2Menu::SOUND_FOCUS);
  m_oMenu.SetActivateSound(AGUI2Menu::SOUND_ACTIVATE);
  m_oMenu.SetBackSound(AGUI2Menu::SOUND_BACK);
  m_oMenu.SetNegativeSound(AGUI2Menu::SOUND_NEGATIVE);
  static const TPString8 s_oDialogInputMap("DialogInputMap");
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  if (pMaps && pMaps->FindMap(s_oDialogInputMap)) SetInputMap(s_oDialogInputMap);
}

AGUI2MessageBoxState::~AGUI2MessageBoxState()
{
  // The items leave the menu while both still exist: members are destroyed in reverse order, so
  // the buttons go before the menu.
  m_oMenu.RemoveAllItems();
  // Until Create has run, the text hangs under no frame and is taken out on its own.
  if (m_bHasFrame)
    m_oDialog.RemoveWithContent();
  else
    m_oText.RemoveSelf();
  // The blackout is not under the frame.
  m_oBlackout.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pTextFont);
  T2GUIFontManager::ReleaseFont(m_pButtonFont);
}

void AGUI2MessageBoxState::Create(TFLOAT a_fWidth, TFLOAT a_fHeight, const char* a_szTextFont, const char* a_szButtonFont,
                                  const char* const* a_ppSections, TBOOL a_bBlackout)
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  m_bBlackout = a_bBlackout;
  if (a_bBlackout)
  {
    TFLOAT fWidth = 0.0f, fHeight = 0.0f;
    if (pGUI) pGUI->GetDimensions(fWidth, fHeight);
    m_oBlackout.SetDimensions(fWidth, fHeight);
    m_oBlackout.SetColour(BLACKOUT_COLOUR);
    // The blackout joins the root now and the frame only in OnInsertion, which puts the frame
    // after it among the root's children.
    if (pRoot) pRoot->AddChildTail(m_oBlackout);
  }

  m_fWidth = a_fWidth;
  m_fHeight = a_fHeight;
  m_bHasFrame = TTRUE;
  m_pFrameElement = &m_oDialog;
  m_oDialog.SetFrameTextures(a_ppSections);
  m_oDialog.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // A width of 400 is laid out as 528. This layout has to precede the GetContentDimensions call
  // below, which gives the text its width.
  m_oDialog.LayoutFrame(a_fWidth + CREATE_EXTRA_WIDTH, a_fHeight);

  // Found again, a font is released first: each lookup holds a use.
  T2GUIFontManager::ReleaseFont(m_pTextFont);
  T2GUIFontManager::ReleaseFont(m_pButtonFont);
  m_pTextFont = a_szTextFont ? T2GUIFontManager::FindFont(a_szTextFont) : TNULL;
  m_pButtonFont = a_szButtonFont ? T2GUIFontManager::FindFont(a_szButtonFont) : TNULL;

  TFLOAT fContentWidth, fContentHeight;
  m_oDialog.GetContentDimensions(fContentWidth, fContentHeight);
  m_oText.Create(m_pTextFont, fContentWidth);
  m_oText.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oText.SetTextAlign(T2GUIFont::TextAlign_Center);
  m_oText.SetColour(0xFFFFFFFF);
  m_oDialog.AddChildTail(m_oText);

  m_oMenu.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oDialog.AddToFramePiece(m_oMenu, AGUI2Dialog::PIECE_CENTRE);
}

TBOOL AGUI2MessageBoxState::AddButton(const TWCHAR* a_wszText)
{
  if (m_iNumButtons >= MAX_BUTTONS) return TFALSE;
  TFLOAT fContentWidth, fContentHeight;
  m_oDialog.GetContentDimensions(fContentWidth, fContentHeight);
  AGUI2Button& rButton = m_aButtons[m_iNumButtons];
  rButton.Create(m_pButtonFont, fContentWidth, a_wszText, 0.0f);
  m_oMenu.AddMenuItem(rButton);
  m_iNumButtons++;
  return TTRUE;
}

void AGUI2MessageBoxState::SetFrameColour(TUINT32 a_uiColour)
{
  if (m_pFrameElement) m_pFrameElement->SetColour(a_uiColour);
}

void AGUI2MessageBoxState::SetButtonColours(TUINT32 a_uiFocused, TUINT32 a_uiUnfocused)
{
  // Only buttons already added are coloured, so this must follow the AddButton calls. The shadow
  // setters go over the whole array instead.
  for (TINT32 i = 0; i < m_iNumButtons; i++)
  {
    m_aButtons[i].SetFocusedTextColour(a_uiFocused);
    m_aButtons[i].SetTextColour(a_uiUnfocused);
  }
}

void AGUI2MessageBoxState::SetButtonScales(TFLOAT a_fFocused, TFLOAT a_fUnfocused)
{
  for (TINT32 i = 0; i < m_iNumButtons; i++)
  {
    m_aButtons[i].SetFocusedScale(a_fFocused);
    m_aButtons[i].SetUnfocusedScale(a_fUnfocused);
  }
}

void AGUI2MessageBoxState::SetShadowEnabled(TBOOL a_bEnabled)
{
  for (AGUI2Button& rButton : m_aButtons) rButton.GetTextBox().SetShadowEnabled(a_bEnabled);
  m_oText.SetShadowEnabled(a_bEnabled);
}

void AGUI2MessageBoxState::SetShadowColour(TUINT32 a_uiColour)
{
  for (AGUI2Button& rButton : m_aButtons) rButton.GetTextBox().SetShadowColour(a_uiColour);
  m_oText.SetShadowColour(a_uiColour);
}

void AGUI2MessageBoxState::SetShadowOffset(TFLOAT a_fX, TFLOAT a_fY)
{
  for (AGUI2Button& rButton : m_aButtons) rButton.GetTextBox().SetShadowOffset(a_fX, a_fY);
  m_oText.SetShadowOffset(a_fX, a_fY);
}

void AGUI2MessageBoxState::SetShadowAlpha(TFLOAT a_fAlpha)
{
  for (AGUI2Button& rButton : m_aButtons) rButton.GetTextBox().SetShadowAlpha(a_fAlpha);
  m_oText.SetShadowAlpha(a_fAlpha);
}

TINT32 AGUI2MessageBoxState::GetFocusedButtonIndex() const
{
  for (TINT32 i = 0; i < MAX_BUTTONS; i++)
    if (m_aButtons[i].IsFocused()) return i;
  return -1;
}

TBOOL AGUI2MessageBoxState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  // A command the menu takes does not reach the base state, and a_rbStop is then left as the
  // caller passed it.
  if (m_oMenu.ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

TBOOL AGUI2MessageBoxState::OnUpdate(TFLOAT a_fDeltaTime)
{
  m_oMenu.Update(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

void AGUI2MessageBoxState::OnInsertion()
{
  // The menu is laid out first because the automatic size reads its dimensions.
  m_oMenu.LayoutItems();
  if (m_bAutoSize)
  {
    TFLOAT fMenuWidth, fMenuHeight;
    m_oMenu.GetDimensions(fMenuWidth, fMenuHeight);
    const TFLOAT fTextWidth = m_oText.GetWidth();
    const TFLOAT fWidth = fMenuWidth > fTextWidth ? fMenuWidth : fTextWidth;
    // With a menu of 200 by 120, a text 260 wide and margins of 40 and 60, the frame is laid out
    // at 300 by 180. Only the menu's height is counted, so the Y margin has to leave room for the
    // text.
    m_oDialog.LayoutFrame(m_fMarginX + fWidth, fMenuHeight + m_fMarginY);
    m_oText.SetTranslation(0.0f, AUTO_SIZE_TEXT_Y);
  }
  else
  {
    // With a fixed size the X margin serves as the minimum border, and the Y margin is not used.
    m_oDialog.LayoutFrameWithMinimumBorder(m_fWidth, m_fHeight, m_fMarginX);
  }

  if (m_iNumButtons > 0) m_oMenu.SetDefaultFocusItem(&m_aButtons[0]);
  // An index outside the buttons added so far sets no back item.
  if (m_iCancelButtonIndex >= 0 && m_iCancelButtonIndex < m_iNumButtons) m_oMenu.SetBackItem(&m_aButtons[m_iCancelButtonIndex]);
  m_oMenu.SetItemActivatedCallback(&AGUI2MessageBoxState::OnButtonActivated);
  m_oMenu.SetCallbackUserData(this);

  // The result is read from the first focused button, so a focus left on a lower index would be
  // reported in place of the real choice.
  for (TINT32 i = 0; i < m_iNumButtons; i++) m_aButtons[i].OnFocusLost();
  if (m_iNumButtons > 0) m_oMenu.SetFocusAt(m_aButtons[0]);

  AGUI2* pGUI = AGUI2::GetSingleton();
  if (m_pFrameElement && pGUI && pGUI->GetRootElement()) pGUI->GetRootElement()->AddChildTail(*m_pFrameElement);
  AGameState::OnInsertion();
}

void AGUI2MessageBoxState::OnRemoval()
{
  if (m_bBlackout) m_oBlackout.RemoveSelf();
  if (m_pFrameElement) m_pFrameElement->RemoveSelf();
  AGameState::OnRemoval();
}

void AGUI2MessageBoxState::OnButtonActivated(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  AGUI2MessageBoxState* pBox = static_cast<AGUI2MessageBoxState*>(a_pUserData);
  // The sign test comes first, so -1 never reaches the subscript, and the modulo keeps a large
  // index within the array.
  const TBOOL bCancel = pBox->m_iCancelButtonIndex >= 0 && a_pItem == &pBox->m_aButtons[pBox->m_iCancelButtonIndex % MAX_BUTTONS];
  // The index comes from the focus, not from a_pItem, so the activated button must be the focused
  // one. On cancel the slot keeps its old value; an owner that presets it can tell the two cases
  // apart.
  if (pBox->m_piResultSlot && !bCancel) *pBox->m_piResultSlot = pBox->GetFocusedButtonIndex();
  pBox->Remove();
}
