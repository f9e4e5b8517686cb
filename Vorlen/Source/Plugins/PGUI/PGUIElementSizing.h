// Sizing steps the plug-in's controls share: the minimum size of a style
// element, elements spread over the whole widget, and the measuring of a
// widget by the elements that must fit its room.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TGUIWidget;
}

// What the element's components need plus its margins; 0 x 0 without a style.
void PGUIElementMinSize(const Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32 a_iElement, Vorlen::TINT32& a_rWidth, Vorlen::TINT32& a_rHeight);

// With a style, elements 0 to count - 1 get (0, 0, width, height).
void PGUIFillElements(Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32 a_iCount);

// Measures elements 0 to count - 1 within the room (the widget's own extent
// on a fixed axis; 65535 is unbounded) and stores the largest size of those
// that fit on the non-fixed axes. Returns whether every element fitted
// (true at once when both axes are fixed), which is the widget's size-valid
// flag.
Vorlen::TBOOL PGUIMeasureElements(Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight, Vorlen::TINT32 a_iCount);

// Whether the point lies in the element's rectangle (right and bottom edges
// excluded).
Vorlen::TBOOL PGUIElementContains(const Vorlen::TGUIWidget* a_pWidget, Vorlen::TINT32 a_iElement, Vorlen::TINT32 a_iX, Vorlen::TINT32 a_iY);
