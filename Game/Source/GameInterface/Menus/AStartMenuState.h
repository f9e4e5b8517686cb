// The game's pause menu, pushed over play, a mini-game or the sleep cycle:
// a header and up to five tilted buttons (resume, restart in mini-games,
// options, the quest's requirement or the mini-game's instructions, quit)
// over the dimmed, paused game. Quit and the information entry ask through
// a message pop-up and act on its answer.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"
#include "Vorlen/TGenericListener.h"

class AMessagePopupState;

class AStartMenuState : public APstlMenuState
{
  TDECLARE_CLASS(AStartMenuState, APstlMenuState)

public:
  typedef Vorlen::TBOOL (*t_QuitHandler)(AStartMenuState* a_pMenu, void* a_pUserData, AMessagePopupState* a_pPopup, AInputCommand* a_pCommand);

  static constexpr Vorlen::TINT32 NUM_BUTTONS = 5;
  static constexpr Vorlen::TINT32 BUTTON_RESUME = 0;
  static constexpr Vorlen::TINT32 BUTTON_RESTART = 1;
  static constexpr Vorlen::TINT32 BUTTON_OPTIONS = 2;
  static constexpr Vorlen::TINT32 BUTTON_INFO = 3;
  static constexpr Vorlen::TINT32 BUTTON_QUIT = 4;
  static constexpr Vorlen::TINT32 HEADER_TEXT = 288;
  static constexpr Vorlen::TFLOAT HEADER_SCALE = 1.3f;
  static constexpr Vorlen::TINT32 QUIT_TEXT = 333;
  // Controller flags of a quit: to the front end (0x510) or out of a
  // mini-game (0x500); of a restart (0x1510).
  static constexpr Vorlen::TUINT16 QUIT_FLAGS = 0x510;
  static constexpr Vorlen::TUINT16 QUIT_MINIGAME_FLAGS = 0x500;
  static constexpr Vorlen::TUINT16 RESTART_FLAGS = 0x1510;
  // The entries' locale string ids: resume, restart, options, requirement
  // or instructions, quit (writable: mini-games name their own quit).
  static Vorlen::TINT32 ms_aButtonTexts[NUM_BUTTONS];
  static const Vorlen::TFLOAT ms_afButtonTilts[NUM_BUTTONS];
  // Set while a quit answer is handled.
  static Vorlen::TBOOL ms_bQuitConfirmed;

  AStartMenuState();
  ~AStartMenuState() override = default;

  static void SetQuitButtonText(Vorlen::TINT32 a_iTextId) { ms_aButtonTexts[BUTTON_QUIT] = a_iTextId; }
  // Replaces the built-in handling of the quit answer.
  void SetQuitHandler(t_QuitHandler a_fnHandler, void* a_pUserData)
  {
    m_fnQuitHandler = a_fnHandler;
    m_pQuitHandlerUserData = a_pUserData;
  }

  // The header, the entries shown here, the game paused.
  void OnInsertion() override;
  // The game goes on.
  void OnRemoval() override;
  // Opens without the dialog animation.
  void OnActivate() override;
  // "Start" acts as "Cancel" while the menu is open.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnMenuOpen() override {}
  // The press animation plays, then the menu closes.
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  // Acts on the entry chosen.
  void OnMenuClose() override;

  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  AGUI2TextBox& GetHeaderTextBox() { return m_oHeaderTextBox; }
  Vorlen::TINT32 GetSelectedButton() const { return m_iSelectedButton; }
  // Whether entry i shows now.
  Vorlen::TBOOL IsEntryShown(Vorlen::TINT32 a_iIndex) const;

private:
  static Vorlen::TBOOL OnQuitAnswer(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnInfoAnswer(void* a_pCaller, void* a_pOwner, void* a_pData);
  void AddButton(Vorlen::TINT32 a_iIndex, Vorlen::T2GUIFont* a_pFont);
  void BuildHeader(Vorlen::T2GUIFont* a_pFont);
  Vorlen::TINT32 GetButtonTextId(Vorlen::TINT32 a_iIndex) const;
  void ShowInfoPopup();
  void ShowQuitPopup();
  void Restart();
  Vorlen::TBOOL HandleQuitAnswer(AMessagePopupState* a_pPopup, AInputCommand* a_pCommand);
  // The music is held off where the main game is not loaded or in the
  // gopher shop.
  static Vorlen::TBOOL HoldsMusic();

  AGUI2TextBox m_oHeaderTextBox;
  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton;
  Vorlen::TGenericListener m_oQuitPopupListener;
  Vorlen::TGenericListener m_oInfoPopupListener;
  t_QuitHandler m_fnQuitHandler;
  void* m_pQuitHandlerUserData;
  Vorlen::TBOOL m_bShowQuestRequirement;
};
