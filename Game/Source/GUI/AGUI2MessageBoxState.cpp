#include "GUI/AGUI2MessageBoxState.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUI2MessageBoxState, AGameState, 0, 1)

AGUI2MessageBoxState::AGUI2MessageBoxState()
    : m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_bBackdrop(TFALSE),
      m_iNumItems(0),
      m_bFitToContent(TFALSE),
      m_fMarginX(0.0f),
      m_fMarginY(0.0f),
      m_fFocusedScale(1.0f),
      m_fUnfocusedScale(1.0f),
      m_uiFocusedColour(0xFFFFFFFF),
      m_uiUnfocusedColour(0xFFFFFFFF),
      m_uiTitleColour(0xFFFFFFFF),
      m_uiFrameColour(0xFFFFFFFF),
      m_bShadow(TFALSE),
      m_uiShadowColour(0),
      m_fShadowAlpha(1.0f),
      m_fShadowX(0.0f),
      m_fShadowY(0.0f)
{
}

void AGUI2MessageBoxState::Create(TFLOAT a_fWidth, TFLOAT a_fHeight, const char* a_szTitleFont, const char* a_szItemFont,
                                  const char* const a_aszBorderTextures[NUM_BORDER_TEXTURES], TBOOL a_bBackdrop)
{
  m_fWidth = a_fWidth;
  m_fHeight = a_fHeight;
  m_oTitleFont = a_szTitleFont ? a_szTitleFont : "";
  m_oItemFont = a_szItemFont ? a_szItemFont : "";
  for (TINT32 i = 0; i < NUM_BORDER_TEXTURES; i++) m_aBorderTextures[i] = a_aszBorderTextures && a_aszBorderTextures[i] ? a_aszBorderTextures[i] : "";
  m_bBackdrop = a_bBackdrop;
}

TBOOL AGUI2MessageBoxState::AddItem(const TWCHAR* a_wszText)
{
  if (m_iNumItems >= MAX_ITEMS) return TFALSE;
  m_aItems[m_iNumItems++] = a_wszText ? a_wszText : u"";
  return TTRUE;
}
