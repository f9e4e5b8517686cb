// The front end's load menu: one button per used save slot (the player's
// name, portrait and the date of the save); choosing one makes it the
// current slot and loads the game. With no used slot it shows only a note
// that Cancel leaves.
#pragma once

#include "GameInterface/FrontEnd/AFrontEndSaveSlot.h"
#include "GameInterface/Menus/APstlMenuState.h"

class AFrontEndLoadState : public APstlMenuState
{
  TDECLARE_CLASS(AFrontEndLoadState, APstlMenuState)

public:
  static constexpr Vorlen::TINT32 NUM_SLOTS = APlayerProgress::NUM_SAVE_SLOTS;
  static constexpr Vorlen::TINT32 NO_SAVES_TEXT_LENGTH = 256;

  AFrontEndLoadState();
  ~AFrontEndLoadState() override;

  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  void OnInsertion() override;
  void OnRemoval() override;
  void OnActivate() override;
  void OnMenuItemActivated(AGUI2MenuItem* a_pItem) override;
  // Nothing chosen: back to the main menu; else the chosen game loads.
  void OnMenuClose() override;

  Vorlen::TINT32 GetNumUsedSlots() const { return m_iNumUsedSlots; }
  Vorlen::TINT32 GetSelectedSlot() const { return m_iSelectedSlot; }
  AGUI2Button& GetSlotButton(Vorlen::TINT32 a_iSlot) { return m_aSlotButtons[a_iSlot]; }
  AGUI2Button& GetNoSavesButton() { return m_oNoSavesButton; }
  const Vorlen::TWCHAR* GetSlotName(Vorlen::TINT32 a_iSlot) const { return m_aSlotNames[a_iSlot]; }
  const Vorlen::TWCHAR* GetSlotDate(Vorlen::TINT32 a_iSlot) const { return m_aSlotDates[a_iSlot]; }

private:
  AGUI2Button m_aSlotButtons[NUM_SLOTS];
  Vorlen::T2GUIRectangle m_aPortraits[NUM_SLOTS];
  AGUI2Button m_oNoSavesButton;
  Vorlen::TWCHAR m_wszNoSavesText[NO_SAVES_TEXT_LENGTH];
  Vorlen::TWCHAR m_aSlotNames[NUM_SLOTS][FRONTEND_SLOT_LINE_LENGTH];
  Vorlen::TWCHAR m_aSlotDates[NUM_SLOTS][FRONTEND_SLOT_LINE_LENGTH];
  AGUI2TextBox m_aDateTextBoxes[NUM_SLOTS];
  Vorlen::TINT32 m_iSelectedSlot;
  Vorlen::TINT32 m_iNumUsedSlots;
};
