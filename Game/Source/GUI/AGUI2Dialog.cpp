#include "GUI/AGUI2Dialog.h"

using namespace Vorlen;

AGUI2Dialog::AGUI2Dialog()
{
  for (const char*& rszName : m_apFrameTextures) rszName = TNULL;
}

void AGUI2Dialog::SetFrameTextures(const char* const* a_ppNames)
{
  for (TINT32 i = 0; i < NUM_FRAME_PIECES; i++) m_apFrameTextures[i] = a_ppNames ? a_ppNames[i] : TNULL;
}

const char* AGUI2Dialog::GetFrameTexture(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && a_iIndex < NUM_FRAME_PIECES ? m_apFrameTextures[a_iIndex] : TNULL;
}

void AGUI2Dialog::LayoutFrame(TFLOAT a_fScreenWidth, TFLOAT a_fScreenHeight)
{
  // Half the screen's width, a quarter of its height.
  SetDimensions(a_fScreenWidth * 0.5f, a_fScreenHeight * 0.25f);
}
