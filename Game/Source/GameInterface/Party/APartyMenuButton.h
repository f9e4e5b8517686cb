// The plain text buttons of the party and replay screens: a caption at its
// text's width with a margin, yellow (or the given colour), white while
// focused, grey while disabled, a shadow offset by 5 times its scale. A
// missing locale text gives an empty caption.
#pragma once

#include "GUI/AGUI2Button.h"
#include "GUI/AGUI2Menu.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocaleManager.h"

namespace APartyMenuButton {

inline const Vorlen::TWCHAR* Text(Vorlen::TINT32 a_iTextId)
{
  const Vorlen::TWCHAR* wszText = a_iTextId < 0 ? TNULL : ALocaleManager::FindString(a_iTextId);
  return wszText ? wszText : u"";
}

inline void Create(AGUI2Button& a_rButton, Vorlen::T2GUIFont* a_pFont, Vorlen::TINT32 a_iTextId, Vorlen::TFLOAT a_fMargin, Vorlen::TINT32 a_iId,
                   Vorlen::TUINT32 a_uiColour = 0xFFFFC800)
{
  const Vorlen::TWCHAR* wszText = Text(a_iTextId);
  a_rButton.Create(a_pFont, a_pFont ? a_pFont->GetTextWidth(wszText, 1.0f) : 0.0f, wszText, a_fMargin);
  a_rButton.SetTextColour(a_uiColour);
  a_rButton.SetFocusedTextColour(0xFFFFFFFF);
  a_rButton.SetDisabledTextColour(0xFF4B4B4B);
  a_rButton.SetFocusedScale(1.0f);
  a_rButton.OnFocusLost();
  a_rButton.SetId(a_iId);
  AGUI2TextBox& rCaption = a_rButton.GetTextBox();
  const Vorlen::TFLOAT fScale = rCaption.GetScale();
  rCaption.SetShadow(TTRUE, 0xA0000000);
  rCaption.SetShadowAlpha(0.6f);
  rCaption.SetShadowOffsetUnscaled(5.0f * fScale, 5.0f * fScale);
}

}  // namespace APartyMenuButton
