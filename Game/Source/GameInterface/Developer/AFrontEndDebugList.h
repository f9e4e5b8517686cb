// The list of the front end's developer screens: small buttons in a column
// of their own menu that keeps the focused line in view.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "Input/AInputCommand.h"

namespace AFrontEndDebugList {

// The buttons with their captions placed in the menu, the menu under the
// GUI's top-level element, at (0, -50), focused on the first and shown; the
// callback gets a_pUserData.
void Build(AGUI2Menu& a_rMenu, AGUI2Button* a_pButtons, const Vorlen::TWCHAR* const* a_pCaptions, Vorlen::TINT32 a_iCount,
           AGUI2Menu::t_ItemActivatedCallback a_fnCallback, void* a_pUserData);
// The buttons and the menu unlinked.
void Unlink(AGUI2Menu& a_rMenu, AGUI2Button* a_pButtons, Vorlen::TINT32 a_iCount);
// The y at which the menu keeps the item with that id in view.
inline Vorlen::TFLOAT GetMenuY(Vorlen::TINT32 a_iFocusedId) { return -23.0f * Vorlen::TFLOAT(a_iFocusedId) - 50.0f; }
// A command for the list's menu; when it took it, the menu follows its
// focus. True when taken.
Vorlen::TBOOL ProcessCommand(AGUI2Menu& a_rMenu, AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent);

}  // namespace AFrontEndDebugList
