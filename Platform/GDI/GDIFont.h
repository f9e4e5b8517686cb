// The GDI stand-in's built-in bitmap font (internal).
#pragma once

namespace GDIFont {

constexpr int kColumns = 5;  // glyph width
constexpr int kAdvance = 6;  // glyph width and one column of space
constexpr int kRows = 9;     // cell height
constexpr int kAscent = 7;   // rows above the baseline

// Whether a character's glyph covers a grid cell (false outside the grid).
bool IsSet(unsigned char a_uiChar, int a_iColumn, int a_iRow);

}  // namespace GDIFont
