// The base of the game's menu states: a list menu over a bordered panel with
// a title panel, all in a full-screen container under the GUI root, the
// dialog input map, and the menu's callbacks routed to virtual hooks. A
// subclass adds its items to the menu and sets the title text before it
// calls the base OnInsertion, which lays the menu out and sizes the panel
// around it. The menu shows while the state is active and takes commands;
// "Cancel" closes it (OnMenuClose). The opening and closing animations and
// the button animations are not built yet.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Dialog.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/AGameState.h"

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

  APstlMenuState();
  // The font is released.
  ~APstlMenuState() override;

  // Mouse events reach the menu while it shows.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  // Only while the menu shows: "Cancel" closes it, the rest goes to the menu.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // The menu's hover test while it shows, then the state's update.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Builds the title, the menu, the panel and the container.
  void OnInsertion() override;
  void OnRemoval() override;
  // The cursor and the container shown, the menu open.
  void OnActivate() override;
  void OnDeactivate() override;

  virtual void OnMenuOpen() {}
  virtual void OnMenuItemActivated(AGUI2MenuItem* a_pItem) {}
  virtual void OnMenuItemFocused(AGUI2MenuItem& a_rOldItem, AGUI2MenuItem& a_rNewItem) {}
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

protected:
  // The menu is built only under a game GUI: without one the state has
  // nothing to show.
  static Vorlen::TBOOL HasGUI();
  // Closes the menu: it is hidden, then OnMenuClose.
  void CloseMenu();
  // "Rekord26", found at the first call and held until destruction.
  Vorlen::T2GUIFont* GetMenuFont();
  // A tilted button of the front-end look (a "Panel_01" background, a
  // caption in yellow with a shadow, white while focused) added to the
  // menu; the text is the locale string (empty when missing).
  void AddMenuButton(AGUI2Button& a_rButton, Vorlen::TINT32 a_iTextId, Vorlen::TINT32 a_iId, Vorlen::TFLOAT a_fTiltDegrees);

  Vorlen::T2GUIElement m_oContainer;
  AGUI2Dialog m_oDialog;
  AGUI2Menu m_oMenu;
  Vorlen::T2GUIRectangle m_oRectangle1;
  AGUI2TextBox m_oTitleTextBox;
  MENUSTATE m_eMenuState;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TBOOL m_bInputLocked;
  Vorlen::TBOOL m_bHasRectangle2;
  Vorlen::T2GUIRectangle m_oRectangle2;

private:
  void BuildTitle(Vorlen::T2GUIFont* a_pFont, Vorlen::T2GUITextureSection* a_pPanel);
  void BuildPanel();

  Vorlen::T2GUIFont* m_pFont;
};
