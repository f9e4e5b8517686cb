#include "Render/TDebugText.h"

#include <cstring>

namespace Vorlen {

TDebugText::TDebugText() : m_pRenderer(TNULL), m_uiBufferSize(0), m_pCursor(TNULL), m_bEnabled(TTRUE) {}

TDebugText::Entry* TDebugText::AddString(const char* a_szText, TUINT32 a_uiColour)
{
  return PrintString(0, 0, a_szText, a_uiColour, FLAGS_LIST);
}

TDebugText::Entry* TDebugText::PrintString(TINT32 a_iX, TINT32 a_iY, const char* a_szText, TUINT32 a_uiColour, TUINT16 a_uiFlags)
{
  if (!a_szText) return TNULL;
  // A text whose length does not fit the entry's 16-bit fields is refused
  // rather than cut short in its length but copied whole.
  const size_t uiLength = strlen(a_szText);
  if (uiLength > MAX_TEXT_LENGTH) return TNULL;

  Entry* pEntry = AllocateEntry(TUINT16(uiLength + 1));
  if (!pEntry) return TNULL;

  pEntry->m_iX = TINT16(a_iX);
  pEntry->m_iY = TINT16(a_iY);
  pEntry->m_uiLength = TUINT16(uiLength);
  pEntry->m_uiFlags = a_uiFlags;
  pEntry->m_uiColour = a_uiColour;
  memcpy(pEntry->GetText(), a_szText, uiLength + 1);
  return pEntry;
}

}  // namespace Vorlen
