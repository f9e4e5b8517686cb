// The player's phone over the paused game: the weekday and part of the day,
// and the text messages of the main profile one at a time with their
// sender's name and picture and a counter; Left and Right page (wrapping),
// OK or Cancel close it. Without messages it shows a fixed text with the
// player's own name and picture. It also keeps the table of senders by
// which the profile saves a message's sender.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "Player/APhoneSenders.h"

class AMobilePhoneUIState2 : public AGameState
{
  TDECLARE_CLASS(AMobilePhoneUIState2, AGameState)

public:
  static constexpr Vorlen::TINT32 NUM_SENDERS = APhoneSenders::NUM_SENDERS;
  static constexpr Vorlen::TINT32 TITLE_TEXT = 1078;
  static constexpr Vorlen::TINT32 NO_MESSAGE_TEXT = 1076;
  static constexpr Vorlen::TINT32 CLOSE_TEXT = 1081;

  AMobilePhoneUIState2();
  ~AMobilePhoneUIState2() override;

  // The sender's pooled unit name of a row; empty outside the table.
  static Vorlen::TPString8 GetSenderName(Vorlen::TINT32 a_iRow);
  // The first row of that name, or -1.
  static Vorlen::TINT32 FindSender(const Vorlen::TPString8& a_rName);

  // Mouse motion marks the cursor moved; a click on the prompt or an arrow
  // becomes its command.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Paused and built.
  void OnInsertion() override;
  // Resumed; the phone goes back into the inventory.
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;

  Vorlen::TINT32 GetNumMessages() const { return m_iNumMessages; }
  Vorlen::TINT32 GetMessage() const { return m_iMessage; }
  const Vorlen::TWCHAR* GetPageText() const { return m_awcPageText; }
  AGUI2TextBox& GetMessageTextBox() { return m_oMessageTextBox; }
  AGUI2TextBox& GetSenderTextBox() { return m_oSenderTextBox; }
  Vorlen::T2GUIRectangle& GetSenderPicture() { return m_oSenderPicture; }
  Vorlen::T2GUIRectangle& GetNoMessagePicture() { return m_oNoMessagePicture; }
  // The height limit of the message, kept for the program's run.
  static Vorlen::TFLOAT GetHeightLimit() { return ms_fHeightLimit; }
  static void ResetHeightLimit();

private:
  void ChangeMessage(Vorlen::TINT32 a_iStep);
  void RefreshMessage();
  void BuildScreen(Vorlen::TFLOAT a_fPhoneWidth, Vorlen::TFLOAT a_fPhoneHeight);
  void BuildTexts(Vorlen::TFLOAT a_fPhoneWidth, Vorlen::TFLOAT a_fPhoneHeight);
  static Vorlen::TBOOL IsHovered(const Vorlen::T2GUIElement& a_rElement);

  Vorlen::TINT32 m_iNumMessages;
  Vorlen::TINT32 m_iMessage;
  Vorlen::TWCHAR m_awcPageText[16];
  Vorlen::TWCHAR m_awcDateText[32];
  Vorlen::TWCHAR m_awcOKPrompt[64];
  Vorlen::T2GUIElement m_oContainer;
  Vorlen::T2GUIRectangle m_oScreenLeft;
  Vorlen::T2GUIRectangle m_oScreenRight;
  Vorlen::T2GUIElement m_oPageBox;
  AGUI2TextBox m_oTitleTextBox;
  AGUI2TextBox m_oPageTextBox;
  Vorlen::T2GUIRectangle m_aoArrows[2];
  Vorlen::T2GUIRectangle m_oSMSIcon;
  AGUI2TextBox m_oDateTextBox;
  Vorlen::T2GUIRectangle m_oSenderPicture;
  Vorlen::T2GUIRectangle m_oNoMessagePicture;
  AGUI2TextBox m_oSenderTextBox;
  AGUI2TextBox m_oMessageTextBox;
  AGUI2TextBox m_oOKTextBox;
  Vorlen::T2GUIFont* m_pMessageFont;
  Vorlen::TFLOAT m_fNameScale;
  Vorlen::TBOOL m_bMouseMoved;
  Vorlen::TBOOL m_bOKHovered;
  Vorlen::TBOOL m_bLeftArrowHovered;
  Vorlen::TBOOL m_bRightArrowHovered;
  Vorlen::T2GUIRectangle m_oBackground;

  static Vorlen::TFLOAT ms_fHeightLimit;
};
