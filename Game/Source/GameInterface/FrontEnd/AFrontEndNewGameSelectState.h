// The front end's new-game menu: the four save slots, used ones with the
// player's name and the date of the save, free ones marked so. A free slot
// starts the new game at once; a used one asks before it is overwritten.
#pragma once

#include "GameInterface/FrontEnd/AFrontEndSaveSlot.h"
#include "GameInterface/Menus/APstlMenuState.h"
#include "Vorlen/TGenericListener.h"

class AMessagePopupState;

class AFrontEndNewGameSelectState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndNewGameSelectState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_SLOTS = APlayerProgress::NUM_SAVE_SLOTS;

  AFrontEndNewGameSelectState();
  ~AFrontEndNewGameSelectState() override;

  // A new game in the slot without the menu: false, changing nothing, for a
  // used slot without a_bOverwrite.
  static Vorlen::TBOOL StartNewGameInSlot(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bOverwrite);

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  // A free slot starts the game, a used one asks first.
  void OnMenuClose() override;

  AGUI2Button& Dev_GetSlotButton(Vorlen::TINT32 a_iSlot) { return m_aSlotButtons[a_iSlot]; }
  Vorlen::TINT32 GetSelectedSlot() const { return m_iSelectedSlot; }
  const Vorlen::TWCHAR* GetSlotName(Vorlen::TINT32 a_iSlot) const { return m_aSlotNames[a_iSlot]; }

private:
  // The slot made current (high scores and hints reset first), cleared when
  // it held a game.
  static void PrepareSlot(Vorlen::TINT32 a_iSlot, Vorlen::TBOOL a_bClear);
  // The fade out, then the loader's new game.
  static void StartNewGame();
  static Vorlen::TBOOL OnOverwritePopupResponse(void* a_pCaller, void* a_pOwner, void* a_pData);

  Vorlen::TINT32 m_iSelectedSlot;
  AGUI2Button m_aSlotButtons[NUM_SLOTS];
  Vorlen::T2GUIRectangle m_aPortraits[NUM_SLOTS];
  Vorlen::TWCHAR m_aSlotNames[NUM_SLOTS][FRONTEND_SLOT_LINE_LENGTH];
  Vorlen::TWCHAR m_aSlotDates[NUM_SLOTS][FRONTEND_SLOT_LINE_LENGTH];
  AGUI2TextBox m_aDateTextBoxes[NUM_SLOTS];
  Vorlen::TGenericListener m_oOverwritePopupListener;
  Vorlen::TBOOL m_bSlotInUse;
};
