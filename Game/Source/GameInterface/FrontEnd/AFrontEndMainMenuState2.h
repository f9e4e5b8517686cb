// The front end's main menu: six tilted buttons (new game, load game,
// options, bonus, the party mode and quit) floating over the front-end farm,
// which the looping front-end camera flies over. It owns the farm's windmill
// helper, the title logo for languages other than English, the front-end
// music and the idle timer that plays the attract movie after 30 s without
// input.
#pragma once

#include "GameInterface/Menus/APstlMenuState.h"
#include "Vorlen/TGenericListener.h"

class AMessagePopupState;
class AWindmillHelper;

class AFrontEndMainMenuState2 : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndMainMenuState2, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_BUTTONS = 6;
  // The captions' locale string ids.
  static const Vorlen::TINT32 FRONTENDBUTTON_TEXTS[NUM_BUTTONS];
  // The buttons' tilts in degrees.
  static const Vorlen::TFLOAT ms_afButtonTilts[NUM_BUTTONS];
  // The menu's cues over the base's.
  static constexpr Vorlen::TINT32 SOUND_FOCUS = 174;
  static constexpr Vorlen::TINT32 SOUND_ACTIVATE = 175;
  static constexpr Vorlen::TINT32 FRONTEND_MUSIC = 26;
  static constexpr Vorlen::TINT32 PARTY_BUTTON = 4;
  static constexpr Vorlen::TINT32 QUIT_BUTTON = 5;
  static const Vorlen::TFLOAT ms_fPlayIntroAFKTime;
  // True while a main menu is on the stack.
  static Vorlen::TBOOL ms_bIsInserted;
  // A further class that IsCurrent accepts; nothing sets it.
  static Vorlen::TClass* ms_pReplacementClass;

  // a_bFlag: opened from the attract screen (only reported by GetFlag).
  explicit AFrontEndMainMenuState2(AWindmillHelper* a_pWindmillHelper = TNULL, Vorlen::TBOOL a_bFlag = TFALSE);
  ~AFrontEndMainMenuState2() override;

  // The menu is the controller's current state.
  static Vorlen::TBOOL IsCurrent();
  // The front-end camera flying its loop over the farm.
  static void SetupCamera();
  // The title logo for the language: none for English (the barn sign
  // carries the title), else "PZ_TITLE" localised, 1.1 times its size for
  // German and French. Shared with the attract screen.
  static void ShowTitleLogo(AWindmillHelper* a_pWindmillHelper, Vorlen::T2GUIRectangle& a_rLogo, Vorlen::T2GUIRectangle& a_rShadow);
  // The logo and its shadow under the GUI's top-level element, hidden.
  static void BuildTitleLogo(Vorlen::T2GUIRectangle& a_rLogo, Vorlen::T2GUIRectangle& a_rShadow);
  // A new helper registered with the scene helpers, its barn sign made.
  static AWindmillHelper* CreateWindmillHelper();
  // What the party item opens by "frontend.antics": 1 the developer menu,
  // 2 the players selection, else the character selection of the party
  // mode.
  static AGameState* CreatePartyState();

  // Fades to black, then the attract movie takes the menu's place.
  Vorlen::TBOOL StartIntroVideo();
  // The captions again after a language change.
  void UpdateTexts();
  // Once the menu is open: the notice that a load could not read the saves,
  // when one refused the file (once a run).
  void ShowUnreadableSavesNotice();

  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnDeactivate() override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  void OnMenuItemFocused(AGUI2MenuItem&, AGUI2MenuItem&) override {}
  void OnMenuClose() override;

  AGUI2Button& GetButton(Vorlen::TINT32 a_iIndex) { return m_aButtons[a_iIndex]; }
  // The id of the item chosen; -1 for none.
  Vorlen::TINT32 GetSelectedButton() const { return m_iSelectedButton; }
  Vorlen::TBOOL GetFlag() const { return m_bFlag; }
  AWindmillHelper* GetWindmillHelper() const { return m_pWindmillHelper; }
  Vorlen::TFLOAT GetIdleTime() const { return m_fIdleTime; }
  Vorlen::TBOOL IsAttractPending() const { return m_oFadeListener.IsLinked(); }
  Vorlen::T2GUIRectangle& GetTitleLogo() { return m_oTitleLogo; }
  Vorlen::T2GUIRectangle& GetTitleLogoShadow() { return m_oTitleLogoShadow; }

private:
  static Vorlen::TBOOL OnQuitPopupResponse(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnAttractFadeOver(void* a_pCaller, void* a_pOwner, void* a_pData);
  // The state an item opens; null when none can be made.
  AGameState* CreateItemState(Vorlen::TINT32 a_iItem);

  AGUI2Button m_aButtons[NUM_BUTTONS];
  Vorlen::TINT32 m_iSelectedButton;
  Vorlen::T2GUIRectangle m_oTitleLogo;
  Vorlen::T2GUIRectangle m_oTitleLogoShadow;
  Vorlen::TGenericListener m_oQuitPopupListener;
  AWindmillHelper* m_pWindmillHelper;
  Vorlen::TBOOL m_bFlag;
  Vorlen::TFLOAT m_fIdleTime;
  Vorlen::TGenericListener m_oFadeListener;
};
