// The base of the game's menu states: a list menu over a bordered panel with
// a title panel, all in a full-screen container under the GUI root, the
// dialog input map, and the menu's callbacks routed to virtual hooks. A
// subclass adds its items to the menu and sets the title text before it
// calls the base OnInsertion, which lays the menu out and sizes the panel
// around it. Each activation opens the menu (the dialog grows in, then the
// items fade in: OnMenuOpen); only the open menu takes input. "Cancel" or
// OnButtonActivated close it (the items fade out, the dialog shrinks away)
// and OnMenuClose follows, where subclasses push, pop or replace states.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"

class APstlMenuState : public AGameState
{
  TDECLARE_CLASS(APstlMenuState, AGameState)

public:
  enum MENUSTATE : Vorlen::TINT32
  {
    MENUSTATE_DIALOG_APPEAR = 0,
    MENUSTATE_DIALOG_DISAPPEAR = 1,
    MENUSTATE_MENU_APPEAR = 2,
    MENUSTATE_MENU_DISAPPEAR = 3,
    MENUSTATE_NOTHING = 4,
    MENUSTATE_MENU_VISIBLE = 5,
  };

  // The panel is never smaller than this around the menu.
  static constexpr Vorlen::TFLOAT MIN_MENU_WIDTH = 384.0f;
  static constexpr Vorlen::TFLOAT MIN_MENU_HEIGHT = 128.0f;
  static constexpr Vorlen::TFLOAT FRAME_ALLOWANCE = 128.0f;
  static constexpr Vorlen::TUINT32 TITLE_COLOUR = 0xFFFFF0AF;
  static constexpr Vorlen::TUINT32 SHADOW_COLOUR = 0xA0000000;
  static constexpr Vorlen::TFLOAT SHADOW_ALPHA = 0.6f;
  static constexpr Vorlen::TUINT32 DIM_COLOUR = 0x7F000000;
  static constexpr Vorlen::TUINT32 BUTTON_FOCUSED_COLOUR = 0xFFFFFFFF;
  static constexpr Vorlen::TUINT32 BUTTON_COLOUR = 0xFFFFC800;
  static constexpr Vorlen::TUINT32 BUTTON_DISABLED_COLOUR = 0xFF4B4B4B;
  static const char* const ms_aszFrameSections[AGUI2Dialog::NUM_FRAME_PIECES];
  // The menu's sound cues.
  static constexpr Vorlen::TINT32 SOUND_FOCUS = 166;
  static constexpr Vorlen::TINT32 SOUND_ACTIVATE = 168;
  static constexpr Vorlen::TINT32 SOUND_BACK = 167;
  static constexpr Vorlen::TINT32 SOUND_REFUSED = 163;
  // Only the menu navigation prompts show while a menu is active.
  static constexpr Vorlen::TUINT32 HUD_MASK = 0x40;
  // Radians per second of the dialog's grow and shrink angle, and opacity
  // per second of the fades.
  static constexpr Vorlen::TFLOAT DIALOG_ANIM_SPEED = 6.0f;
  static constexpr Vorlen::TFLOAT FADE_SPEED = 5.0f;
  static constexpr Vorlen::TFLOAT DIALOG_END_ANGLE = 2.0943952f;
  // 2 - sin(2 pi / 3): the dialog's scale factor.
  static const Vorlen::TFLOAT ms_fDialogScale;

  static Vorlen::TFLOAT ms_fAnimationTime;
  static Vorlen::TFLOAT ms_fFocusedButtonAnimSpeed;
  static Vorlen::TFLOAT ms_fFocusedButtonMaxOffset;
  static Vorlen::TFLOAT ms_fFocusedButtonMaxScale;
  static Vorlen::TFLOAT ms_fFocusedButtonTextMaxScale;
  static Vorlen::TVector2 ms_vecActivatedButtonTranslation;
  static Vorlen::TVector2 ms_vecActivatedButtonShadow;
  static constexpr Vorlen::TFLOAT s_fShadowAlpha = 0.6f;

  APstlMenuState();
  // The fonts and the button tilts are released.
  ~APstlMenuState() override;

  // Mouse events reach the menu while it is open and unlocked.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // Only while open and unlocked: "Cancel" closes, the rest goes to the
  // menu. Declined (false) otherwise.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // The open and close animations; the frame a close ends runs OnMenuClose
  // and returns true without the state's own update.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Builds the title, the menu, the panel and the container.
  void OnInsertion() override;
  void OnRemoval() override;
  // The cursor and the container shown, the opening started, HUD mask 0x40.
  void OnActivate() override;
  void OnDeactivate() override;

  virtual void OnMenuOpen() {}
  virtual void OnMenuItemActivated(AGUI2MenuItem* a_pItem) = 0;
  // The item losing the focus stops pulsing.
  virtual void OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem);
  // The menu has closed.
  virtual void OnMenuClose() {}

  static void MenuItemActivationCallback(void* a_pUserData, AGUI2MenuItem* a_pItem);
  static void MenuItemFocusCallback(void* a_pUserData, AGUI2MenuItem* a_pOldItem, AGUI2MenuItem* a_pNewItem);

  MENUSTATE GetMenuState() const { return m_eMenuState; }
  // A dim full-screen rectangle under the menu, from the next insertion.
  void SetHasRectangle2(Vorlen::TBOOL a_bHas) { m_bHasRectangle2 = a_bHas; }
  AGUI2Menu& GetMenu() { return m_oMenu; }
  AGUI2Dialog& GetDialog() { return m_oDialog; }
  Vorlen::T2GUIElement& GetContainer() { return m_oContainer; }
  Vorlen::T2GUIRectangle& GetTitlePanel() { return m_oRectangle1; }
  AGUI2TextBox& GetTitleTextBox() { return m_oTitleTextBox; }

  Vorlen::TFLOAT GetMenuOpacity() const { return m_fMenuOpacity; }
  // Moves toward the target by the rate's share of the distance, never
  // past it.
  static Vorlen::TFLOAT Approach(Vorlen::TFLOAT a_fCurrent, Vorlen::TFLOAT a_fTarget, Vorlen::TFLOAT a_fRate);
  Vorlen::TBOOL IsInputLocked() const { return m_bInputLocked; }

protected:
  // The menu is built only under a game GUI: without one the state has
  // nothing to show.
  static Vorlen::TBOOL HasGUI();
  // The sound cue, when there is a sound manager.
  static void PlayCue(Vorlen::TINT32 a_iCue);
  // "Cancel" while the menu is open plays the back cue (the base then
  // closes the menu).
  void PlayCancelCue(AInputCommand a_eCommand) const
  {
    if (a_eCommand == AInputCommand_Cancel && m_eMenuState == MENUSTATE_MENU_VISIBLE) PlayCue(SOUND_BACK);
  }
  // Locks input and starts the close; the button's caption is kept for the
  // press animation. Ignored while locked.
  void OnButtonActivated(AGUI2Button* a_pButton);
  // The focused button grows, the others shrink back (items are buttons).
  void UpdateMenuButtons(Vorlen::TFLOAT a_fDeltaTime);
  // The focused button's caption dips onto its shadow and back, then the
  // close starts.
  void UpdateFocusedButton(Vorlen::TFLOAT a_fDeltaTime);
  // "Rekord26", found at the first call and held until destruction.
  Vorlen::T2GUIFont* GetMenuFont();
  // A tilted button of the front-end look (a "Panel_01" background, a
  // caption in yellow with a shadow, white while focused) added to the
  // menu; the text is the locale string (empty when missing).
  void AddMenuButton(AGUI2Button& a_rButton, Vorlen::TINT32 a_iTextId, Vorlen::TINT32 a_iId, Vorlen::TFLOAT a_fTiltDegrees);
  // A plain text item of the options look ("Rekord26", orange caption,
  // white while focused, shadowed) added to the menu; a negative width is
  // the text's own at scale 1.
  void AddTextButton(AGUI2Button& a_rButton, const Vorlen::TWCHAR* a_wszText, Vorlen::TINT32 a_iId, Vorlen::TFLOAT a_fWidth = -1.0f,
                     Vorlen::TFLOAT a_fMargin = 0.0f);
  // A locale string, or "" when it is missing.
  static const Vorlen::TWCHAR* MenuString(Vorlen::TINT32 a_iTextId);

  Vorlen::T2GUIElement m_oContainer;
  AGUI2Dialog m_oDialog;
  AGUI2Menu m_oMenu;
  Vorlen::T2GUIRectangle m_oRectangle1;
  AGUI2TextBox m_oTitleTextBox;
  MENUSTATE m_eMenuState;
  Vorlen::TFLOAT m_fDialogAnimTime;
  Vorlen::TFLOAT m_fMenuOpacity;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TBOOL m_bPulseFocusedItem;
  Vorlen::TBOOL m_bInputLocked;
  Vorlen::TFLOAT* m_pButtonRotations;
  Vorlen::TBOOL m_bHasRectangle2;
  Vorlen::T2GUIRectangle m_oRectangle2;

private:
  void BuildTitle(Vorlen::T2GUIFont* a_pFont, Vorlen::T2GUITextureSection* a_pPanel);
  void BuildPanel();
  void UpdateMenuOpacity();
  void SetDialogOpacity(Vorlen::TFLOAT a_fAlpha);
  void SetDialogScale(Vorlen::TFLOAT a_fScale);
  // The close has ended: the container hidden, OnMenuClose.
  void FinishClose();
  void UpdateDialogAppear(Vorlen::TFLOAT a_fDeltaTime);
  void UpdateMenuDisappear(Vorlen::TBOOL& a_rbClosed, Vorlen::TFLOAT a_fDeltaTime);
  void UpdateDialogDisappear(Vorlen::TBOOL& a_rbClosed, Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::T2GUIFont* m_pFont;
};
