// The warnings list: printf-style warning texts in a table of 256 entries,
// one entry per CRC-32 of the text, counted and stamped with the debug
// frame of their last occurrence. Once 255 are used the last entry says
// "Too many warnings" and further warnings are dropped.
#pragma once

#include "Core/Types.h"

constexpr Vorlen::TINT32 PDEBUGWARNINGS_MAX_WARNINGS = 256;

struct PDebugWarning
{
  Vorlen::TUINT32 m_uiHash;
  Vorlen::TINT32 m_iCount;
  Vorlen::TINT32 m_iLastFrame;
  char m_acText[256];
  // Marks a used entry (any hash, 0 included).
  Vorlen::TBOOL m_bUsed;
};

void PDebugWarnings_Add(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
// Every used entry in table order.
void PDebugWarnings_ForEach(void (*a_pfnFunc)(void* a_pUser, const char* a_szText, Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iLastFrame),
                            void* a_pUser);
Vorlen::TINT32 PDebugWarnings_GetNumUsed();
// Empties the table.
void PDebugWarnings_Clear();
