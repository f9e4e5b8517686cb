// Debug text: immediate-mode text of the debug tools, printed at a running
// cursor or laid out at a position, size and colour; each frame's glyphs
// go to the debug renderer in one batch (PDebugText_Flush).
//
// Screen units (1 wide, 1 high, y downwards); at size 1 a character
// advances 0.011 and a line is 0.0275 high. "[cN]" (N a digit) inside a
// text switches its colour: 0 white, 1 red, 2 green, 3 blue, 4 cyan,
// 5 yellow, 6 magenta, 7 black; other characters in N keep the colour.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/PDebugRenderer.h"

constexpr Vorlen::TFLOAT PDEBUGTEXT_CHAR_WIDTH = 0.011f;
constexpr Vorlen::TFLOAT PDEBUGTEXT_LINE_HEIGHT = 0.0275f;
// Layout flag: measure only, no glyphs.
constexpr Vorlen::TUINT32 PDEBUGTEXT_MEASURE = 1;

// Capacity = budget / 6 glyphs; cursor (0.05, 0.05), tab stops of 8
// characters, wrapping on.
void PDebugText_Initialise(Vorlen::TINT32 a_iBudget);
void PDebugText_Shutdown();
void PDebugText_Layout(const char* a_szText, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fSize,
                       Vorlen::TUINT32 a_uiFlags, Vorlen::TFLOAT* a_pOutWidth, Vorlen::TFLOAT* a_pOutHeight);
void PDebugText_DrawAt(const char* a_szText, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fSize);
// At the cursor, which then moves down by the text's height.
void PDebugText_Print(const char* a_szText, Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fSize);
void PDebugText_PrintfColourSize(Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fSize, const char* a_szFormat, ...)
    __attribute__((format(printf, 3, 4)));
void PDebugText_PrintfColour(Vorlen::TUINT32 a_uiColour, const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
void PDebugText_Printf(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
// At a position; the cursor stays.
void PDebugText_PrintfAtColourSize(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fSize,
                                   const char* a_szFormat, ...) __attribute__((format(printf, 5, 6)));
void PDebugText_PrintfAtColour(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, ...)
    __attribute__((format(printf, 4, 5)));
void PDebugText_PrintfAt(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
void PDebugText_Measure(const char* a_szText, Vorlen::TFLOAT* a_pOutWidth, Vorlen::TFLOAT* a_pOutHeight, Vorlen::TFLOAT a_fSize);

Vorlen::TFLOAT PDebugText_GetCursorX();
Vorlen::TFLOAT PDebugText_GetCursorY();
void PDebugText_SetCursorX(Vorlen::TFLOAT a_fX);
void PDebugText_SetCursorY(Vorlen::TFLOAT a_fY);
Vorlen::TFLOAT PDebugText_GetLineHeight();
Vorlen::TFLOAT PDebugText_GetCharWidth();
void PDebugText_SetTabWidth(Vorlen::TINT32 a_iCharacters);
void PDebugText_SetWrap(Vorlen::TBOOL a_bWrap);

// Dropped when the buffer is full.
void PDebugText_AddGlyph(Vorlen::TFLOAT a_fHalfWidth, Vorlen::TFLOAT a_fHalfHeight, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY,
                         Vorlen::TUINT8 a_uiCharacter, Vorlen::TUINT32 a_uiColour);
Vorlen::TINT32 PDebugText_GetGlyphCount();
// Once a frame: the glyphs go to the renderer and the cursor back to the
// top left (without a renderer they are only dropped).
void PDebugText_Flush();
