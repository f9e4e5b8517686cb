/*
 * Formats each reported line into the next slot of a fixed array, with Printf handing its
 * arguments on to PrintfV.
 */
#include "Debug/ADebugTextList.h"

#include <cstdarg>
#include <cstdio>

using namespace Vorlen;

void ADebugTextList::Printf(TINT32 a_iCategory, TUINT32 a_uiColour, const char* a_szFormat, ...)
{
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  PrintfV(a_iCategory, a_uiColour, a_szFormat, oArgs);
  va_end(oArgs);
}

void ADebugTextList::PrintfV(TINT32 a_iCategory, TUINT32 a_uiColour, const char* a_szFormat, va_list a_oArgs)
{
  // Checked before a slot is taken, so a refused line leaves the count unchanged.
  if (m_iNumLines >= MAX_LINES || !a_szFormat) return;
  Line& rLine = m_aLines[m_iNumLines++];
  rLine.iCategory = a_iCategory;
  rLine.uiColour = a_uiColour;
  std::vsnprintf(rLine.acText, sizeof(rLine.acText), a_szFormat, a_oArgs);
}
