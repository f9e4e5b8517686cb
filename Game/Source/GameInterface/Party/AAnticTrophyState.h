// The last party result screen: a winner or loser picture with a title, the
// pickups collected in a won game, and a menu to play again or to leave.
// A choice fades to black and lowers the global volume, then leaves the
// mini-game or removes the screen so that the game-over screen restarts it.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "GameInterface/Stack/AGameState.h"
#include "MiniGame/AMiniGameResult.h"
#include "Vorlen/TGenericListener.h"

class AAnticTrophyState : public AGameState
{
  TDECLARE_CLASS(AAnticTrophyState, AGameState)

public:
  enum TROPHY : Vorlen::TINT32
  {
    TROPHY_WON = 0,
    TROPHY_WON_PICKUPS = 1,
    TROPHY_LOST = 2,
    TROPHY_SPECIAL_DEFEAT = 3,
  };
  enum BUTTON : Vorlen::TINT32
  {
    BUTTON_RETRY = 0,
    BUTTON_LEAVE = 1,
  };

  explicit AAnticTrophyState(Vorlen::TINT32 a_eTrophyType);
  ~AAnticTrophyState() override;

  // The type the results and the main profile give.
  static Vorlen::TINT32 GetTrophyType(const AMiniGameResult& a_rResults);

  // Declined once a choice is made; the menu's otherwise.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  static void OnMenuItemActivated(void* a_pUserData, AGUI2MenuItem* a_pItem);
  static Vorlen::TBOOL OnFadeOutFinished(void* a_pCaller, void* a_pOwner, void* a_pData);

  Vorlen::TINT32 GetTrophyType() const { return m_eTrophyType; }
  AGUI2Menu& GetMenu() { return m_oMenu; }
  AGUI2Button& GetButton(Vorlen::TINT32 a_iId) { return m_aButtons[a_iId]; }
  AGUI2TextBox& GetTitleTextBox() { return m_oTrophyTitleTextBox; }
  AGUI2TextBox& GetPickupTextBox() { return m_oPickupTextBox; }
  Vorlen::T2GUIRectangle& GetCowPicture() { return m_oCowPicture; }
  Vorlen::TBOOL IsLeaveChosen() const { return m_bLeaveChosen; }
  Vorlen::TBOOL IsRetryChosen() const { return m_bRetryChosen; }
  Vorlen::TBOOL IsChoiceMade() const { return m_oFadeListener.IsLinked(); }
  Vorlen::TFLOAT GetVolume() const { return m_fVolume; }

private:
  void BuildPickups();
  void BuildButton(BUTTON a_eId, Vorlen::TINT32 a_iTextId);
  void Choose(Vorlen::TINT32 a_iId);

  AGUI2TextBox m_oTrophyTitleTextBox;
  AGUI2TextBox m_oPickupTextBox;
  AGUI2TextBox m_oPickupLabelTextBox;
  Vorlen::T2GUIRectangle m_oMoneyPicture;
  AGUI2Menu m_oMenu;
  AGUI2Button m_aButtons[2];
  Vorlen::TINT32 m_eTrophyType;
  Vorlen::TBOOL m_bLeaveChosen;
  Vorlen::TBOOL m_bRetryChosen;
  Vorlen::TWCHAR m_wszPickups[33];
  Vorlen::T2GUIRectangle m_oCowPicture;
  Vorlen::TGenericListener m_oFadeListener;
  Vorlen::TBOOL m_bFadingVolume;
  Vorlen::TFLOAT m_fVolume;
  Vorlen::TFLOAT m_fTime;
};
