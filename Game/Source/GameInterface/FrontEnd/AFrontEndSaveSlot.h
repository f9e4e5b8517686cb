// The save slots as the front end's load and new-game menus show them: two
// display lines per slot (the player's name, the date and time of the save)
// and the slot's button with the player's portrait beside it.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/AGUI2TextBox.h"
#include "GUI/T2GUIRectangle.h"
#include "Helpers/APlayerProgress.h"

// Characters of a display line, terminator included.
constexpr Vorlen::TINT32 FRONTEND_SLOT_LINE_LENGTH = 32;
// Where the slot's player profile begins: two appearance values, then the
// player's name in 16-bit characters.
constexpr Vorlen::TUINT32 FRONTEND_SLOT_PROFILE_OFFSET = 26649;

// The name line and the date line of a used slot, by the current language;
// A and B are the profile's two appearance values.
void AFrontEnd_ReadSaveSlot(const APlayerProgress::SaveSlot* a_pSlot, Vorlen::TWCHAR* a_wszName, Vorlen::TWCHAR* a_wszDate,
                            Vorlen::TINT32& a_riA, Vorlen::TINT32& a_riB);
// The date line alone, for a save date and time word.
void AFrontEnd_FormatSaveDate(Vorlen::TUINT32 a_uiDate, Vorlen::TUINT32 a_uiTime, Vorlen::TINT32 a_iLanguage, Vorlen::TWCHAR* a_wszDate);

// The parts of one slot line of a menu.
struct AFrontEndSlotLine
{
  AGUI2Button* m_pButton;
  Vorlen::T2GUIRectangle* m_pPortrait;
  AGUI2TextBox* m_pDateTextBox;
  Vorlen::TWCHAR* m_wszName;
  Vorlen::TWCHAR* m_wszDate;
};

// The slot's button (id = slot), its portrait and date line, added to the
// menu; a null slot is a free one. The widest portrait and caption are
// raised to this line's.
void AFrontEnd_BuildSlotButton(const AFrontEndSlotLine& a_rLine, Vorlen::TINT32 a_iSlot, const APlayerProgress::SaveSlot* a_pSlot,
                               AGUI2Menu& a_rMenu, Vorlen::TFLOAT& a_rfWidestPortrait, Vorlen::TFLOAT& a_rfWidestCaption);
