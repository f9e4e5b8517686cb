// A modal message box as a game state: a bordered frame with a message text
// and up to five buttons in a list menu. While it is on top its menu takes
// the commands first; activating a button (or "Cancel" when a cancel button
// is set) writes the button's index into the result slot, when there is one
// and the button is not the cancel button, and removes the state. Neither
// the message nor the button texts are copied: the owner keeps them alive.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Stack/AGameState.h"

class AGUI2MessageBoxState : public AGameState
{
  TDECLARE_CLASS(AGUI2MessageBoxState, AGameState)

public:
  static constexpr Vorlen::TINT32 MAX_BUTTONS = 5;
  static constexpr Vorlen::TUINT32 BLACKOUT_COLOUR = 0xFF000000;
  // Added to the width given to Create for the first layout.
  static constexpr Vorlen::TFLOAT CREATE_EXTRA_WIDTH = 128.0f;
  // Where the text sits in an automatically sized box.
  static constexpr Vorlen::TFLOAT AUTO_SIZE_TEXT_Y = 15.0f;

  // Its input map is "DialogInputMap" when the maps have one.
  AGUI2MessageBoxState();
  // The menu's items unlinked, the frame and all under it out of the GUI,
  // the fonts released.
  ~AGUI2MessageBoxState() override;

  // The frame (the nine sections in the dialog frame's piece order) laid out
  // at width + 128 by height, the text along its top, the menu in its
  // centre; with a_bBlackout a black rectangle covers the GUI behind it.
  void Create(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, const char* a_szTextFont, const char* a_szButtonFont,
              const char* const* a_ppSections, Vorlen::TBOOL a_bBlackout);
  // False, adding nothing, when five buttons exist.
  Vorlen::TBOOL AddButton(const Vorlen::TWCHAR* a_wszText);
  void SetText(const Vorlen::TWCHAR* a_wszText) { m_oText.SetText(a_wszText); }
  AGUI2TextBox& GetTextBox() { return m_oText; }
  void SetMargins(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY)
  {
    m_fMarginX = a_fX;
    m_fMarginY = a_fY;
  }
  void SetSize(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight)
  {
    m_fWidth = a_fWidth;
    m_fHeight = a_fHeight;
  }
  // Sized from the text and the menu when it is pushed.
  void SetAutoSize(Vorlen::TBOOL a_bAutoSize) { m_bAutoSize = a_bAutoSize; }
  void SetTextColour(Vorlen::TUINT32 a_uiColour) { m_oText.SetColour(a_uiColour); }
  void SetFrameColour(Vorlen::TUINT32 a_uiColour);
  void SetButtonColours(Vorlen::TUINT32 a_uiFocused, Vorlen::TUINT32 a_uiUnfocused);
  void SetButtonScales(Vorlen::TFLOAT a_fFocused, Vorlen::TFLOAT a_fUnfocused);
  // Each on the five captions and on the text.
  void SetShadowEnabled(Vorlen::TBOOL a_bEnabled);
  void SetShadowColour(Vorlen::TUINT32 a_uiColour);
  void SetShadowOffset(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
  void SetShadowAlpha(Vorlen::TFLOAT a_fAlpha);
  // The first focused button's index, or -1.
  Vorlen::TINT32 GetFocusedButtonIndex() const;
  // Receives the index of the activated button; null: nothing is reported.
  void SetResultSlot(Vorlen::TINT32* a_piSlot) { m_piResultSlot = a_piSlot; }
  // The button "Cancel" activates, never reported; -1: none.
  void SetCancelButtonIndex(Vorlen::TINT32 a_iIndex) { m_iCancelButtonIndex = a_iIndex; }

  Vorlen::TINT32 GetNumButtons() const { return m_iNumButtons; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  AGUI2Dialog& GetDialog() { return m_oDialog; }
  AGUI2Menu& GetMenu() { return m_oMenu; }
  Vorlen::T2GUIRectangle& GetBlackout() { return m_oBlackout; }
  Vorlen::TFLOAT GetWidth() const { return m_fWidth; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }
  Vorlen::TFLOAT GetMarginX() const { return m_fMarginX; }
  Vorlen::TFLOAT GetMarginY() const { return m_fMarginY; }
  Vorlen::TBOOL IsAutoSize() const { return m_bAutoSize; }
  Vorlen::TBOOL HasBlackout() const { return m_bBlackout; }

  // The menu first; what it does not take goes to the state.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() override { return TFALSE; }
  // The menu's update (its mouse hover), then the state's.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Lays the menu and the frame out and shows the frame on the GUI root.
  void OnInsertion() override;
  void OnRemoval() override;

  // The menu's activation callback.
  static void OnButtonActivated(void* a_pUserData, AGUI2MenuItem* a_pItem);

private:
  Vorlen::TFLOAT m_fMarginX;
  Vorlen::TFLOAT m_fMarginY;
  Vorlen::TFLOAT m_fWidth;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TBOOL m_bAutoSize;
  Vorlen::TINT32* m_piResultSlot;
  Vorlen::T2GUIElement* m_pFrameElement;
  Vorlen::TINT32 m_iNumButtons;
  Vorlen::TBOOL m_bHasFrame;
  AGUI2Dialog m_oDialog;
  Vorlen::T2GUIFont* m_pTextFont;
  AGUI2TextBox m_oText;
  Vorlen::TINT32 m_iCancelButtonIndex;
  Vorlen::T2GUIFont* m_pButtonFont;
  AGUI2Menu m_oMenu;
  AGUI2Button m_aButtons[MAX_BUTTONS];
  Vorlen::TBOOL m_bBlackout;
  Vorlen::T2GUIRectangle m_oBlackout;
};
