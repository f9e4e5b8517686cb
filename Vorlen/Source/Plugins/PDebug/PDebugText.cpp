/*
 * Lays out debug text into glyphs and hands them to the renderer as one batch. The printf-style
 * calls format into a stack buffer and end in PDebugText_Layout, which walks the text with a pen
 * and stores visible characters through PDebugText_AddGlyph; cursor printing then moves the shared
 * cursor down by the height Layout reports. PDebugText_Initialise must run first, since without
 * its buffer the capacity is 0 and glyphs are dropped. PDebugText_Flush empties the buffer for the
 * next frame.
 */
#include "Plugins/PDebug/PDebugText.h"

#include <cstdarg>
#include <cstdio>

#include "Core/TMemory.h"

using namespace Vorlen;

namespace PDebugTextState {

constexpr TINT32 kFormatCapacity = 1024;
constexpr TFLOAT kWrapWidth = 0.9f;

TBOOL s_bEnabled = TFALSE;
TFLOAT s_fCursorX = 0.05f;
TFLOAT s_fCursorY = 0.05f;
TFLOAT s_fTabWidth = 0.088f;
TBOOL s_bWrap = TTRUE;
PDebugGlyph* s_pGlyphs = TNULL;
TINT32 s_iCapacity = 0;
TINT32 s_iCount = 0;

const TUINT32 s_aColourCodes[8] = {0xFFFFFFFF, 0xFFFF0000, 0xFF008000, 0xFF0000FF, 0xFF00FFFF, 0xFFFFFF00, 0xFFFF00FF, 0xFF000000};

// Text over 1023 characters is cut by vsnprintf. The argument list is used up here, and the caller
// that started it ends it.
void PrintAtCursor(const char* a_szFormat, va_list a_oArgs, TUINT32 a_uiColour, TFLOAT a_fSize)
{
  char acText[kFormatCapacity];
  vsnprintf(acText, sizeof(acText), a_szFormat, a_oArgs);
  PDebugText_Print(acText, a_uiColour, a_fSize);
}

void PrintAtPosition(TFLOAT a_fX, TFLOAT a_fY, const char* a_szFormat, va_list a_oArgs, TUINT32 a_uiColour, TFLOAT a_fSize)
{
  char acText[kFormatCapacity];
  vsnprintf(acText, sizeof(acText), a_szFormat, a_oArgs);
  PDebugText_Layout(acText, a_fX, a_fY, a_uiColour, a_fSize, 0, TNULL, TNULL);
}

}  // namespace PDebugTextState

// Shutting down first frees the buffer of an earlier call. A budget of 600 gives room for 100
// glyphs; one below 6 gives no buffer, and PDebugText_AddGlyph then drops everything.
void PDebugText_Initialise(TINT32 a_iBudget)
{
  PDebugText_Shutdown();
  PDebugTextState::s_iCapacity = a_iBudget > 0 ? a_iBudget / 6 : 0;
  PDebugTextState::s_pGlyphs = PDebugTextState::s_iCapacity ? static_cast<PDebugGlyph*>(TMalloc(TUINT32(sizeof(PDebugGlyph) * size_t(PDebugTextState::s_iCapacity)))) : TNULL;
  PDebugTextState::s_iCount = 0;
  PDebugTextState::s_bEnabled = TTRUE;
  PDebugTextState::s_fCursorX = PDebugTextState::s_fCursorY = 0.05f;
  PDebugTextState::s_fTabWidth = 8 * PDEBUGTEXT_CHAR_WIDTH;
  PDebugTextState::s_bWrap = TTRUE;
}

void PDebugText_Shutdown()
{
  PDebugTextState::s_bEnabled = TFALSE;
  if (PDebugTextState::s_pGlyphs) TFree(PDebugTextState::s_pGlyphs);
  PDebugTextState::s_pGlyphs = TNULL;
  PDebugTextState::s_iCapacity = 0;
  PDebugTextState::s_iCount = 0;
}

void PDebugText_AddGlyph(TFLOAT a_fHalfWidth, TFLOAT a_fHalfHeight, TFLOAT a_fX, TFLOAT a_fY, TUINT8 a_uiCharacter, TUINT32 a_uiColour)
{
  if (PDebugTextState::s_iCount >= PDebugTextState::s_iCapacity) return;
  PDebugTextState::s_pGlyphs[PDebugTextState::s_iCount++] = {a_fX, a_fY, a_fHalfWidth, a_fHalfHeight, a_uiColour, a_uiCharacter};
}

TINT32 PDebugText_GetGlyphCount() { return PDebugTextState::s_iCount; }

void PDebugText_Layout(const char* a_szText, TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, TFLOAT a_fSize, TUINT32 a_uiFlags, TFLOAT* a_pOutWidth,
                       TFLOAT* a_pOutHeight)
{
  const TFLOAT fCharWidth = PDEBUGTEXT_CHAR_WIDTH * a_fSize, fLineHeight = PDEBUGTEXT_LINE_HEIGHT * a_fSize;
  const TFLOAT fLimit = a_fX + PDebugTextState::kWrapWidth;
  TFLOAT fPenX = a_fX, fPenY = a_fY, fWidth = 0.0f;
  TUINT32 uiColour = a_uiColour;
  // Bytes are read unsigned so that 0x80 to 0xA0 compare as positive and pass the printable test
  // below.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a_szText ? a_szText : "");
  for (TINT32 i = 0; p[i];)
  {
    const unsigned char c = p[i];
    if (c == ' ')
    {
      TINT32 iNext = i + 1;
      while (p[iNext] && p[iNext] != ' ') iNext++;
      // A space looks ahead over the word after it and breaks the line if that word would cross
      // the limit. The space is still laid out, now at the start of the new line. A word that ends
      // the text is not tested here and wraps by character instead.
      if (PDebugTextState::s_bWrap && p[iNext] && fPenX + TFLOAT(iNext - i) * fCharWidth > fLimit)
      {
        fPenX = a_fX;
        fPenY += fLineHeight;
      }
    }
    else if (PDebugTextState::s_bWrap && fPenX > fLimit)
    {
      fPenX = a_fX;
      fPenY += fLineHeight;
      // Goes round again without advancing i, so the same character is placed at the new line's
      // start.
      continue;
    }

    if (c == '\n')
    {
      fPenX = a_fX;
      fPenY += fLineHeight;
    }
    else if (c == '\t')
    {
      const TFLOAT fStop = PDebugTextState::s_fTabWidth * a_fSize;
      // Stops count from the text's left edge: with the default 0.088 at size 1, a pen 0.033 in
      // goes to 0.088, and one already past that goes to 0.176.
      const TINT32 iStops = fStop > 0.0f ? TINT32((fPenX - a_fX) / fStop) : 0;
      fPenX = a_fX + TFLOAT(iStops + 1) * fStop;
    }
    else if (c == '[' && p[i + 1] == 'c' && p[i + 2] && p[i + 3] == ']')
    {
      // The condition checks the bytes in turn, so it does not read past the terminator. The code
      // takes no width, and its colour lasts to the end of this text or the next code.
      const unsigned char cCode = p[i + 2];
      if (cCode >= '0' && cCode <= '7') uiColour = PDebugTextState::s_aColourCodes[cCode - '0'];
      i += 4;
      continue;
    }
    else if (c >= 0x20 && c <= 0xA0)
    {
      // Measuring takes the same path without storing glyphs, so it follows the same wrapping as
      // drawing.
      if (!(a_uiFlags & PDEBUGTEXT_MEASURE)) PDebugText_AddGlyph(0.0055f * a_fSize, 0.01375f * a_fSize, fPenX, fPenY, TUINT8(c), uiColour);
      fPenX += fCharWidth;
      if (fPenX - a_fX > fWidth) fWidth = fPenX - a_fX;
    }
    i++;
  }
  if (a_pOutWidth) *a_pOutWidth = fWidth;
  // The line the pen is on counts too: two lines split by one newline give 0.055 at size 1.
  if (a_pOutHeight) *a_pOutHeight = fPenY - a_fY + fLineHeight;
}

void PDebugText_DrawAt(const char* a_szText, TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, TFLOAT a_fSize)
{
  PDebugText_Layout(a_szText, a_fX, a_fY, a_uiColour, a_fSize, 0, TNULL, TNULL);
}

void PDebugText_Print(const char* a_szText, TUINT32 a_uiColour, TFLOAT a_fSize)
{
  TFLOAT fHeight = 0.0f;
  PDebugText_Layout(a_szText, PDebugTextState::s_fCursorX, PDebugTextState::s_fCursorY, a_uiColour, a_fSize, 0, TNULL, &fHeight);
  PDebugTextState::s_fCursorY += fHeight;
}

void PDebugText_PrintfColourSize(TUINT32 a_uiColour, TFLOAT a_fSize, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PDebugTextState::PrintAtCursor(a_szFormat, oArgs, a_uiColour, a_fSize);
  va_end(oArgs);
}

void PDebugText_PrintfColour(TUINT32 a_uiColour, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PDebugTextState::PrintAtCursor(a_szFormat, oArgs, a_uiColour, 1.0f);
  va_end(oArgs);
}

void PDebugText_Printf(const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PDebugTextState::PrintAtCursor(a_szFormat, oArgs, 0xFFFFFFFF, 1.0f);
  va_end(oArgs);
}

void PDebugText_PrintfAtColourSize(TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, TFLOAT a_fSize, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PDebugTextState::PrintAtPosition(a_fX, a_fY, a_szFormat, oArgs, a_uiColour, a_fSize);
  va_end(oArgs);
}

void PDebugText_PrintfAtColour(TFLOAT a_fX, TFLOAT a_fY, TUINT32 a_uiColour, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PDebugTextState::PrintAtPosition(a_fX, a_fY, a_szFormat, oArgs, a_uiColour, 1.0f);
  va_end(oArgs);
}

void PDebugText_PrintfAt(TFLOAT a_fX, TFLOAT a_fY, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PDebugTextState::PrintAtPosition(a_fX, a_fY, a_szFormat, oArgs, 0xFFFFFFFF, 1.0f);
  va_end(oArgs);
}

void PDebugText_Measure(const char* a_szText, TFLOAT* a_pOutWidth, TFLOAT* a_pOutHeight, TFLOAT a_fSize)
{
  PDebugText_Layout(a_szText, 0.0f, 0.0f, 0, a_fSize, PDEBUGTEXT_MEASURE, a_pOutWidth, a_pOutHeight);
}

TFLOAT PDebugText_GetCursorX() { return PDebugTextState::s_fCursorX; }
TFLOAT PDebugText_GetCursorY() { return PDebugTextState::s_fCursorY; }
void PDebugText_SetCursorX(TFLOAT a_fX) { PDebugTextState::s_fCursorX = a_fX; }
void PDebugText_SetCursorY(TFLOAT a_fY) { PDebugTextState::s_fCursorY = a_fY; }
TFLOAT PDebugText_GetLineHeight() { return PDEBUGTEXT_LINE_HEIGHT; }
TFLOAT PDebugText_GetCharWidth() { return PDEBUGTEXT_CHAR_WIDTH; }
void PDebugText_SetTabWidth(TINT32 a_iCharacters) { PDebugTextState::s_fTabWidth = TFLOAT(a_iCharacters) * PDEBUGTEXT_CHAR_WIDTH; }
void PDebugText_SetWrap(TBOOL a_bWrap) { PDebugTextState::s_bWrap = a_bWrap; }

void PDebugText_Flush()
{
  if (PDebugTextState::s_iCount == 0 || !PDebugTextState::s_bEnabled) return;
  if (PDebugRenderer* pRenderer = PDebug_GetRenderer())
  {
    PDebugTextState::s_fCursorX = PDebugTextState::s_fCursorY = 0.05f;
    // The renderer gets the buffer itself, and the next frame's glyphs overwrite it from the
    // start.
    pRenderer->DrawGlyphs(PDebugTextState::s_pGlyphs, PDebugTextState::s_iCount);
  }
  PDebugTextState::s_iCount = 0;
}
