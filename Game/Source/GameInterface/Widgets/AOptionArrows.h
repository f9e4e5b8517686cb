// What the option screens share: the sliders' mouse handling (the arrow
// under the pointer focuses its row, a click on it acts as the arrow key)
// and the rows' captions.
#pragma once

#include "GUI/AGUI2MenuGridTextItem.h"
#include "GUI/T2GUIRectangle.h"
#include "Input/TInputInterface.h"

namespace AOptionArrows {

typedef void (*t_FocusCallback)(void* a_pUserData, Vorlen::TINT32 a_iRow);

// A pointer move marks the test for the next update (false); a press of
// the first mouse button over a hovered arrow sends that arrow key's press
// and release on the keyboard (true).
Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TINT32 a_iHoveredArrow, Vorlen::TBOOL& a_rbMouseMoved);
// After a move: the hovered arrow (-1 for none), each arrow under the
// pointer calling the callback with the row.
void TestPointer(Vorlen::T2GUIRectangle* a_pArrows, t_FocusCallback a_fnCallback, void* a_pUserData, Vorlen::TINT32 a_iRow,
                 Vorlen::TINT32& a_riHoveredArrow, Vorlen::TBOOL& a_rbMouseMoved);
// Every child, last first, then the element.
void SetAlphaDeep(Vorlen::T2GUIElement& a_rElement, Vorlen::TFLOAT a_fAlpha);
// A square of the section's width showing it.
void MakeSquare(Vorlen::T2GUIRectangle& a_rSquare, const char* a_szSection);

// A row's caption: the font at the text's width at the scale, white when
// focused, 0xFFB56F22 otherwise, 0xFF4B4B4B disabled, with the menus'
// shadow; unfocused.
void MakeLabel(AGUI2MenuGridTextItem& a_rLabel, Vorlen::T2GUIFont* a_pFont, const Vorlen::TWCHAR* a_wszText, Vorlen::TINT32 a_iId,
               Vorlen::TFLOAT a_fScale);
// Re-anchored by its left edge where the grid centred it.
void AlignLabelLeft(AGUI2MenuGridTextItem& a_rLabel, Vorlen::TFLOAT a_fHalfWidth);
// The scale moves toward the focused target at 10 per second, else toward
// the plain one at 20; the translation stays.
void ScaleLabel(AGUI2MenuGridTextItem& a_rLabel, Vorlen::TBOOL a_bFocused, Vorlen::TFLOAT a_fFocusedScale, Vorlen::TFLOAT a_fScale,
                Vorlen::TFLOAT a_fDeltaTime);
// The menu navigation prompts of the option screens (1050, 1051), or the
// defaults back.
void SetOptionPrompts(Vorlen::TBOOL a_bOptions);

}  // namespace AOptionArrows
