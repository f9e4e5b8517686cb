// A game state showing a modal message box: a title and up to five items in a
// nine-part frame.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/AGUI2TextBox.h"
#include "GameInterface/AGameState.h"
#include "Vorlen/TString16.h"
#include "Vorlen/TString8.h"

class AGUI2MessageBoxState : public AGameState
{
  TDECLARE_CLASS(AGUI2MessageBoxState, AGameState)

public:
  static constexpr Vorlen::TINT32 MAX_ITEMS = 5;
  static constexpr Vorlen::TINT32 NUM_BORDER_TEXTURES = 9;

  AGUI2MessageBoxState();
  ~AGUI2MessageBoxState() override = default;

  // The size, the fonts of the title and the items, the frame's textures
  // (top left, top, top right, left, middle, right, bottom left, bottom,
  // bottom right) and whether a black backdrop covers the screen.
  void Create(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, const char* a_szTitleFont, const char* a_szItemFont,
              const char* const a_aszBorderTextures[NUM_BORDER_TEXTURES], Vorlen::TBOOL a_bBackdrop);
  void SetTitle(const Vorlen::TWCHAR* a_wszTitle) { m_oTitle.SetText(a_wszTitle); }
  void SetSize(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight)
  {
    m_fWidth = a_fWidth;
    m_fHeight = a_fHeight;
  }
  AGUI2TextBox& GetTitleTextBox() { return m_oTitle; }
  // False when five items exist.
  Vorlen::TBOOL AddItem(const Vorlen::TWCHAR* a_wszText);
  void SetFitToContent(Vorlen::TBOOL a_bFit) { m_bFitToContent = a_bFit; }
  void SetMargins(Vorlen::TFLOAT a_fHorizontal, Vorlen::TFLOAT a_fVertical)
  {
    m_fMarginX = a_fHorizontal;
    m_fMarginY = a_fVertical;
  }
  void SetItemScales(Vorlen::TFLOAT a_fFocused, Vorlen::TFLOAT a_fUnfocused)
  {
    m_fFocusedScale = a_fFocused;
    m_fUnfocusedScale = a_fUnfocused;
  }
  void SetItemColours(Vorlen::TUINT32 a_uiFocused, Vorlen::TUINT32 a_uiUnfocused)
  {
    m_uiFocusedColour = a_uiFocused;
    m_uiUnfocusedColour = a_uiUnfocused;
  }
  void SetTitleColour(Vorlen::TUINT32 a_uiColour) { m_uiTitleColour = a_uiColour; }
  void SetFrameColour(Vorlen::TUINT32 a_uiColour) { m_uiFrameColour = a_uiColour; }
  void SetShadowEnabled(Vorlen::TBOOL a_bEnabled) { m_bShadow = a_bEnabled; }
  void SetShadowColour(Vorlen::TUINT32 a_uiColour) { m_uiShadowColour = a_uiColour; }
  void SetShadowAlpha(Vorlen::TFLOAT a_fAlpha) { m_fShadowAlpha = a_fAlpha; }
  void SetShadowOffset(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY)
  {
    m_fShadowX = a_fX;
    m_fShadowY = a_fY;
  }

  Vorlen::TFLOAT GetWidth() const { return m_fWidth; }
  Vorlen::TFLOAT GetHeight() const { return m_fHeight; }
  const Vorlen::TString8& GetTitleFont() const { return m_oTitleFont; }
  const Vorlen::TString8& GetBorderTexture(Vorlen::TINT32 a_iIndex) const { return m_aBorderTextures[a_iIndex % NUM_BORDER_TEXTURES]; }
  Vorlen::TBOOL HasBackdrop() const { return m_bBackdrop; }
  Vorlen::TINT32 GetNumItems() const { return m_iNumItems; }
  const Vorlen::TString16& GetItem(Vorlen::TINT32 a_iIndex) const { return m_aItems[a_iIndex % MAX_ITEMS]; }
  Vorlen::TBOOL IsFitToContent() const { return m_bFitToContent; }
  Vorlen::TFLOAT GetMarginX() const { return m_fMarginX; }
  Vorlen::TFLOAT GetMarginY() const { return m_fMarginY; }
  Vorlen::TUINT32 GetTitleColour() const { return m_uiTitleColour; }
  Vorlen::TUINT32 GetUnfocusedColour() const { return m_uiUnfocusedColour; }
  Vorlen::TBOOL IsShadowEnabled() const { return m_bShadow; }

private:
  Vorlen::TFLOAT m_fWidth;
  Vorlen::TFLOAT m_fHeight;
  Vorlen::TString8 m_oTitleFont;
  Vorlen::TString8 m_oItemFont;
  Vorlen::TString8 m_aBorderTextures[NUM_BORDER_TEXTURES];
  Vorlen::TBOOL m_bBackdrop;
  AGUI2TextBox m_oTitle;
  Vorlen::TString16 m_aItems[MAX_ITEMS];
  Vorlen::TINT32 m_iNumItems;
  Vorlen::TBOOL m_bFitToContent;
  Vorlen::TFLOAT m_fMarginX;
  Vorlen::TFLOAT m_fMarginY;
  Vorlen::TFLOAT m_fFocusedScale;
  Vorlen::TFLOAT m_fUnfocusedScale;
  Vorlen::TUINT32 m_uiFocusedColour;
  Vorlen::TUINT32 m_uiUnfocusedColour;
  Vorlen::TUINT32 m_uiTitleColour;
  Vorlen::TUINT32 m_uiFrameColour;
  Vorlen::TBOOL m_bShadow;
  Vorlen::TUINT32 m_uiShadowColour;
  Vorlen::TFLOAT m_fShadowAlpha;
  Vorlen::TFLOAT m_fShadowX;
  Vorlen::TFLOAT m_fShadowY;
};
