/*
 * Shows a line of text, holds it and fades it out. ShowText and ShowLocalisedText restart the
 * timer and lay the text out at its measured width; the owner then has to call Update, as nothing
 * here ties the fade to a tick.
 */
#include "GUI/AGUI2FadingText.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

namespace {

// Copies at most a_iCapacity - 1 characters and terminates.
void FadingTextCopy(TWCHAR* a_pOut, TINT32 a_iCapacity, const TWCHAR* a_wszText)
{
  TINT32 i = 0;
  if (a_wszText)
    for (; i < a_iCapacity - 1 && a_wszText[i]; i++) a_pOut[i] = a_wszText[i];
  a_pOut[i] = 0;
}

TBOOL FadingTextEqual(const TWCHAR* a_wszA, const TWCHAR* a_wszB)
{
  while (*a_wszA && *a_wszA == *a_wszB)
  {
    a_wszA++;
    a_wszB++;
  }
  return *a_wszA == *a_wszB;
}

T2GUIElement* FadingTextRoot()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  return pGUI ? pGUI->GetRootElement() : TNULL;
}

}  // namespace

AGUI2FadingText::AGUI2FadingText() : m_fHoldTime(1.0f), m_fTimer(0.0f), m_pFont(TNULL)
{
  FadingTextCopy(m_wszText, TEXT_SIZE, u" ");
  SetText(m_wszText);
  SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  if (T2GUIElement* pRoot = FadingTextRoot())
  {
    SetTranslation(0.0f, pRoot->GetHeight() * 0.25f);
    pRoot->AddChildTail(*this);
  }
}

// Only stores the font: it takes effect at the next LayOut, which ShowText skips for a text
// already held.
void AGUI2FadingText::Create(T2GUIFont* a_pFont, T2GUIElement* a_pParent, T2GUIATTACHMENT a_eAnchor, T2GUIATTACHMENT a_ePivot)
{
  m_pFont = a_pFont;
  SetAlpha(1.0f);
  T2GUIElement* pParent = a_pParent ? a_pParent : FadingTextRoot();
  if (a_pParent)
    SetAttachment(a_eAnchor, a_ePivot);
  else
    SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  if (!pParent) return;
  SetTranslation(0.0f, pParent->GetHeight() * 0.25f);
  pParent->AddChildTail(*this);
}

void AGUI2FadingText::LayOut()
{
  T2GUIFont* pFont = m_pFont ? m_pFont : T2GUIFontManager::FindFont(DEFAULT_FONT);
  // The box is as wide as the text on one line; without a font the width is 0.
  AGUI2TextBox::Create(pFont, pFont ? pFont->GetTextWidth(m_wszText, 1.0f) : 0.0f);
  SetText(m_wszText);
  SetColour(0xFFFFFFFF);
}

void AGUI2FadingText::ShowText(const TWCHAR* a_wszText, TUINT32)
{
  m_fTimer = 0.0f;
  Show();
  SetAlpha(1.0f);
  const TWCHAR* wszText = a_wszText ? a_wszText : u"";
  // The held copy is cut at 99 characters, so a longer text differs each time and is laid out
  // again.
  if (FadingTextEqual(wszText, m_wszText)) return;
  FadingTextCopy(m_wszText, TEXT_SIZE, wszText);
  LayOut();
}

void AGUI2FadingText::ShowLocalisedText(TINT32 a_iString, TUINT32)
{
  Show();
  m_fTimer = 0.0f;
  T2Locale* pLocale = T2Locale::GetSingleton();
  FadingTextCopy(m_wszText, TEXT_SIZE, pLocale ? pLocale->GetString(a_iString) : TNULL);
  LayOut();
  Show();
  SetAlpha(1.0f);
}

void AGUI2FadingText::Update(TFLOAT a_fDeltaTime)
{
  m_fTimer += a_fDeltaTime;
  if (!IsVisible() || m_fTimer <= m_fHoldTime) return;
  // The step that crosses the hold already fades by its full length: with a hold of 1, going from
  // 0.98 by 0.05 to 1.03 lowers alpha from 1 to 0.75.
  TFLOAT fAlpha = GetAlpha() - FADE_RATE * a_fDeltaTime;
  SetAlpha(fAlpha < 0.0f ? 0.0f : (fAlpha > 1.0f ? 1.0f : fAlpha));
}
