/*
 * Shows a message with up to four buttons, each standing for an input command, and reports the one
 * picked. The constructors build the text and buttons fully transparent, OnInsertion sizes the
 * dialog around them, and OnUpdate fades them with the menu phases. A pick, by button or by
 * Escape, only stores the slot in m_iSelectedButton and starts the fade-out. Once the phases have
 * run down to MENUSTATE_NOTHING, OnUpdate either removes the pop-up or throws the picked command
 * through m_oEmitter.
 */
#include "GameInterface/Menus/AMessagePopupState.h"

#include <cmath>

#include "GUI/T2GUIFontManager.h"
#include "Input/AInputMapManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMessagePopupState, APstlMenuState, 0, 1)

AMessagePopupState::AMessagePopupState(const TWCHAR* a_wszTitle, const TWCHAR* a_wszMessage, const TPString8&, TBOOL a_bRemoveWithoutResponse,
                                       AInputCommand a_eCommand1, AInputCommand a_eCommand2, AInputCommand a_eCommand3, AInputCommand a_eCommand4,
                                       TINT32 a_iHUDMask)
    : m_oEmitter(this), m_bRemoveWithoutResponse(a_bRemoveWithoutResponse), m_iHUDMask(a_iHUDMask), m_iSelectedButton(-1), m_pMessageFont(TNULL)
{
  GetHUDParams().SetFlags(TUINT32(a_iHUDMask));
  const AInputCommand aeCommands[NUM_BUTTONS] = {a_eCommand1, a_eCommand2, a_eCommand3, a_eCommand4};
  Build(a_wszTitle, a_wszMessage, aeCommands);
}

// The extra integer and float are accepted but ignored; everything else goes to the constructor
// above.
AMessagePopupState::AMessagePopupState(const TWCHAR* a_wszTitle, const TWCHAR* a_wszMessage, const TPString8& a_rUnused,
                                       TBOOL a_bRemoveWithoutResponse, AInputCommand a_eCommand1, AInputCommand a_eCommand2,
                                       AInputCommand a_eCommand3, AInputCommand a_eCommand4, TINT32, TFLOAT, TINT32 a_iHUDMask)
    : AMessagePopupState(a_wszTitle, a_wszMessage, a_rUnused, a_bRemoveWithoutResponse, a_eCommand1, a_eCommand2, a_eCommand3, a_eCommand4,
                         a_iHUDMask)
{
}

// Keeps the HUD mask without applying it at once; OnActivate puts it into the HUD parameters.
AMessagePopupState::AMessagePopupState(const TWCHAR* a_wszTitle, const TWCHAR* a_wszMessage, const TPString8&, TINT32,
                                       TBOOL a_bRemoveWithoutResponse, AInputCommand a_eCommand1, AInputCommand a_eCommand2,
                                       AInputCommand a_eCommand3, AInputCommand a_eCommand4, TINT32 a_iHUDMask)
    : m_oEmitter(this), m_bRemoveWithoutResponse(a_bRemoveWithoutResponse), m_iHUDMask(a_iHUDMask), m_iSelectedButton(-1), m_pMessageFont(TNULL)
{
  const AInputCommand aeCommands[NUM_BUTTONS] = {a_eCommand1, a_eCommand2, a_eCommand3, a_eCommand4};
  Build(a_wszTitle, a_wszMessage, aeCommands);
}

AMessagePopupState::~AMessagePopupState()
{
  // Pairs with the FindFont in OnInsertion. The pointer is still null here if the pop-up was never
  // inserted.
  T2GUIFontManager::ReleaseFont(m_pMessageFont);
}

// Decides both which button has the focus at first and which one Escape picks.
TBOOL AMessagePopupState::IsCancelling(AInputCommand a_eCommand)
{
  return a_eCommand == AInputCommand_Cancel || a_eCommand == AInputCommand_Quit || a_eCommand == AInputCommand_No;
}

void AMessagePopupState::Build(const TWCHAR* a_wszTitle, const TWCHAR* a_wszMessage, const AInputCommand* a_pCommands)
{
  if (a_wszTitle)
  {
    m_oTitle = a_wszTitle;
    m_oTitleTextBox.SetText(m_oTitle);
  }
  else
  {
    // Without a title its backing rectangle is hidden too.
    m_oRectangle1.Hide();
  }
  m_oMessage = a_wszMessage ? a_wszMessage : u"";
  T2GUIFont* pFont = GetMenuFont();
  // The text wraps at 80% of the dialog width, so 600 gives 480. OnInsertion creates the box again
  // with the message font.
  m_oMessageTextBox.Create(pFont, 0.8f * m_oDialog.GetWidth());
  m_oMessageTextBox.SetText(m_oMessage);
  m_oMessageTextBox.SetColour(0xFFFFFFFF);
  m_oMessageTextBox.SetShadow(TTRUE, SHADOW_COLOUR);
  // Starts invisible; SetContentAlpha raises text, shadow and buttons together.
  m_oMessageTextBox.SetAlpha(0.0f);
  m_oMessageTextBox.SetShadowAlpha(0.0f);
  const TFLOAT fScale = m_oMessageTextBox.GetScale();
  m_oMessageTextBox.SetShadowOffsetUnscaled(5.0f * fScale, 5.0f * fScale);
  m_oMenu.AddChildTail(m_oMessageTextBox);
  BuildButtons(a_pCommands);
}

void AMessagePopupState::BuildButtons(const AInputCommand* a_pCommands)
{
  T2GUIFont* pFont = GetMenuFont();
  AInputMapManager* pMaps = AInputMapManager::GetSingleton();
  const TFLOAT fScale = m_oMessageTextBox.GetScale();
  TINT32 iDefault = 0;
  for (TINT32 i = 0; i < NUM_BUTTONS; i++)
  {
    m_aButtonCommands[i] = a_pCommands[i];
    m_aButtonTexts[i][0] = 0;
    // Commands 0 and -1 mean an unused slot. The slot keeps its index, so later buttons are not
    // renumbered.
    if (a_pCommands[i] == 0 || a_pCommands[i] == -1) continue;
    const TWCHAR* wszName = TNULL;
    // A command without a localised name, or a missing map manager, still gets a button, only with
    // an empty caption.
    if (!pMaps || !pMaps->GetCommandLocalisedName(a_pCommands[i], wszName) || !wszName) wszName = u"";
    // The name goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    T2String16::Format(m_aButtonTexts[i], BUTTON_TEXT_LENGTH, u"%s", wszName);
    AGUI2Button& rButton = m_aButtons[i];
    rButton.Create(pFont, pFont ? pFont->GetTextWidth(m_aButtonTexts[i], 1.0f) : 0.0f, m_aButtonTexts[i], 40.0f);
    rButton.SetFocusedTextColour(BUTTON_FOCUSED_COLOUR);
    rButton.SetFocusedScale(1.0f);
    rButton.SetTextColour(BUTTON_COLOUR);
    rButton.SetDisabledTextColour(BUTTON_DISABLED_COLOUR);
    // The id is the slot index, which lets PickCallback's result index m_aButtonCommands directly.
    rButton.SetId(i);
    rButton.OnFocusLost();
    rButton.GetTextBox().SetShadow(TTRUE, SHADOW_COLOUR);
    rButton.GetTextBox().SetShadowOffsetUnscaled(5.0f * fScale, 5.0f * fScale);
    m_oButtonMenu.AddMenuItem(rButton);
    // The last cancelling slot wins: with Cancel in slot 1 and No in slot 2, the focus starts on
    // slot 2. With none, it starts on slot 0.
    if (IsCancelling(a_pCommands[i])) iDefault = i;
  }
  m_oButtonMenu.SetFocus(TTRUE);
  m_oButtonMenu.SetFocusSound(SOUND_FOCUS);
  m_oButtonMenu.SetBackSound(SOUND_BACK);
  m_oButtonMenu.SetActivateSound(SOUND_ACTIVATE);
  m_oButtonMenu.SetNegativeSound(SOUND_REFUSED);
  m_oButtonMenu.LayoutItemsHorizontally();
  m_oButtonMenu.SetItemActivatedCallback(&AMessagePopupState::PickCallback);
  m_oButtonMenu.SetCallbackUserData(this);
  m_oButtonMenu.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  // Slot 0 may be an unused default; a button without text is not given the focus.
  if (m_aButtons[iDefault].GetText()) m_oButtonMenu.SetFocusAt(m_aButtons[iDefault]);
  m_oButtonMenu.SetMenuAlpha(0.0f);
}

void AMessagePopupState::PickCallback(void* a_pUserData, AGUI2MenuItem* a_pItem)
{
  AMessagePopupState* pPopup = static_cast<AMessagePopupState*>(a_pUserData);
  if (!a_pItem) return;
  // Only recorded here. The command is thrown from OnUpdate after the closing phases, so the
  // receiver does not act while the pop-up is still fading.
  pPopup->m_iSelectedButton = a_pItem->GetId();
  pPopup->m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
}

void AMessagePopupState::OnInsertion()
{
  // The base pulse is switched off because OnUpdate pulses the focused button itself.
  m_bPulseFocusedItem = TFALSE;
  APstlMenuState::OnInsertion();
  // Looked up on the first insertion only and kept until the destructor, so inserting again does
  // not take a second reference.
  if (!m_pMessageFont) m_pMessageFont = T2GUIFontManager::FindFont("Rekord18");
  m_oMessageTextBox.Create(m_pMessageFont, 0.8f * m_oDialog.GetWidth());
  m_oMessageTextBox.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oMenu.AddChildTail(m_oButtonMenu);
  TFLOAT fButtonsWidth, fButtonsHeight;
  m_oButtonMenu.GetDimensions(fButtonsWidth, fButtonsHeight);
  // Measured after the message box has its final font. Buttons 40 high under a text of 100 give 2
  // * 40 + 100 = 180, the extra button height being spacing.
  const TFLOAT fMenuHeight = 2.0f * fButtonsHeight + m_oMessageTextBox.GetHeight();
  const TFLOAT fDialogWidth = m_oDialog.GetWidth();
  m_oMenu.SetDimensions(fDialogWidth - FRAME_ALLOWANCE, fMenuHeight);
  m_oDialog.LayoutFrame(fDialogWidth, fMenuHeight + FRAME_ALLOWANCE);
  // The dialog starts at size zero, so it is not seen at full size before its appear phase.
  m_oDialog.GetTransform().SetScale(0.0f, 0.0f);
}

void AMessagePopupState::OnRemoval()
{
  m_oMessageTextBox.RemoveSelf();
  for (AGUI2Button& rButton : m_aButtons) rButton.RemoveSelf();
  m_oButtonMenu.RemoveSelf();
  APstlMenuState::OnRemoval();
}

void AMessagePopupState::OnActivate()
{
  APstlMenuState::OnActivate();
  // Set again on each activation, after the base class has run, so this pop-up's mask is the one
  // left in place.
  GetHUDParams().SetFlags(TUINT32(m_iHUDMask));
}

TBOOL AMessagePopupState::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // With the button menu focused its answer is final, and the base class does not see the event.
  if (m_oButtonMenu.IsFocused()) return m_oButtonMenu.ProcessMouseInput(a_pEvent);
  return APstlMenuState::ProcessInput(a_pEvent);
}

TBOOL AMessagePopupState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (m_eMenuState == MENUSTATE_MENU_VISIBLE)
  {
    // Escape is recognised by the key itself, whatever command it is mapped to.
    if (a_pEvent && a_pEvent->GetDoodad() == ESCAPE_DOODAD)
    {
      for (TINT32 i = 0; i < NUM_BUTTONS; i++)
      {
        if (!IsCancelling(m_aButtonCommands[i])) continue;
        m_iSelectedButton = i;
        m_eMenuState = MENUSTATE_MENU_DISAPPEAR;
        // The first cancelling slot is taken, while the initial focus goes to the last one.
        break;
      }
      // Consumed even without a cancelling button; the pop-up then stays open until a button is
      // picked.
      return TTRUE;
    }
    return m_oButtonMenu.ProcessCommand(a_eCommand, a_pEvent);
  }
  return APstlMenuState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

void AMessagePopupState::SetContentAlpha(TFLOAT a_fAlpha)
{
  m_oMessageTextBox.SetAlpha(a_fAlpha);
  // The shadow's own opacity is multiplied in, so it fades in step with the text and keeps its
  // proportion to it.
  m_oMessageTextBox.SetShadowAlpha(s_fShadowAlpha * a_fAlpha);
  m_oButtonMenu.SetMenuAlpha(a_fAlpha, s_fShadowAlpha * a_fAlpha);
}

void AMessagePopupState::OnMenuOpen()
{
  SetContentAlpha(m_fMenuOpacity);
}

TBOOL AMessagePopupState::OnUpdate(TFLOAT a_fDeltaTime)
{
  switch (m_eMenuState)
  {
    case MENUSTATE_MENU_APPEAR:
    case MENUSTATE_MENU_DISAPPEAR: SetContentAlpha(m_fMenuOpacity); break;
    case MENUSTATE_DIALOG_APPEAR: break;
    // Forces full transparency, whatever opacity the last fade step left behind.
    case MENUSTATE_DIALOG_DISAPPEAR: SetContentAlpha(0.0f); break;
    case MENUSTATE_MENU_VISIBLE:
      if (AGUI2MenuItem* pFocused = m_oButtonMenu.GetFocusedItem())
      {
        // One cycle per unit of m_fTotalTime, between 0.95 and 1.05: a time of 0.25 gives 1.05,
        // 0.5 gives 1.0 and 0.75 gives 0.95.
        const TFLOAT fPulse = 1.0f + 0.05f * std::sin(6.2831855f * m_fTotalTime);
        pFocused->GetTransform().SetScale(fPulse, fPulse);
      }
      m_oButtonMenu.Update(a_fDeltaTime);
      break;
    case MENUSTATE_NOTHING:
      // Nothing before the pop-up has been opened and answered.
      if (!IsActive()) return TTRUE;
      // In this mode the pop-up goes away by itself and no command is thrown, even if a button was
      // picked.
      if (m_bRemoveWithoutResponse)
      {
        // Remove is not requested again while an earlier removal is under way.
        if (!IsDying()) Remove();
      }
      else if (m_iSelectedButton >= 0 && m_iSelectedButton < NUM_BUTTONS)
      {
        // The receiver gets a pointer into this object's command array, valid only as long as the
        // pop-up exists. This branch does not remove the pop-up.
        m_oEmitter.Throw(&m_aButtonCommands[m_iSelectedButton]);
      }
      // The base update is skipped in this state, as there is no phase left to advance.
      return TTRUE;
  }
  return APstlMenuState::OnUpdate(a_fDeltaTime);
}
