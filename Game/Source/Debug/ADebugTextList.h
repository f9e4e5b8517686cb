// Lines of text that the game's systems report for one frame of a debug
// overlay, each with a category and an ARGB colour.
// Least version: only what its callers need so far.
#pragma once

#include <cstdarg>

#include "Core/Types.h"

class ADebugTextList
{
public:
  static constexpr Vorlen::TINT32 MAX_LINES = 64;
  static constexpr Vorlen::TINT32 MAX_LINE_LENGTH = 192;

  struct Line
  {
    Vorlen::TINT32 iCategory;
    Vorlen::TUINT32 uiColour;
    char acText[MAX_LINE_LENGTH];
  };

  ADebugTextList() : m_iNumLines(0) {}

  // A formatted line (cut to MAX_LINE_LENGTH - 1 characters), while fewer
  // than MAX_LINES are stored.
  void Printf(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, ...);
  void PrintfV(Vorlen::TINT32 a_iCategory, Vorlen::TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs);
  void Clear() { m_iNumLines = 0; }

  Vorlen::TINT32 GetNumLines() const { return m_iNumLines; }
  const Line& GetLine(Vorlen::TINT32 a_iIndex) const { return m_aLines[a_iIndex]; }

private:
  Vorlen::TINT32 m_iNumLines;
  Line m_aLines[MAX_LINES];
};
