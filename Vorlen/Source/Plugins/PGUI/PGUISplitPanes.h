// What the two split panels share: the splitter's thickness and the division
// of the split between its first two children (the panes) with the splitter
// bar between them.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TGUIWidget;
}

// The minimum extent of the splitter element (1) across the bar: its height
// when the panes sit one above the other, its width when side by side; 0
// without a style.
Vorlen::TINT32 PGUISplitterThickness(const Vorlen::TGUIWidget* a_pSplit, Vorlen::TBOOL a_bSideBySide);

// Sizes and places the panes by the two stretch factors (a missing pane
// counts 64), sets the background and splitter elements, then arranges the
// panes.
void PGUIArrangeSplitPanes(Vorlen::TGUIWidget* a_pSplit, Vorlen::TFLOAT a_fStretchA, Vorlen::TFLOAT a_fStretchB, Vorlen::TBOOL a_bSideBySide);
