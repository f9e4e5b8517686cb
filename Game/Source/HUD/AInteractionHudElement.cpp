/*
 * Expands prompt text into the element's own buffers and shows it in two text boxes, the second
 * hung under the first. SetLine records for each line whether it is in use, and Show brings back
 * just the lines so marked, so hiding and showing again loses no text. Initialise gives the boxes
 * their font, look and place under the parent; Deinitialise, which the destructor also runs, takes
 * them out again.
 */
#include "HUD/AInteractionHudElement.h"

#include "GUI/T2GUIFontManager.h"
#include "HUD/AHudRoot.h"
#include "Locale/ALocale.h"

using namespace Vorlen;

TDEFINE_CLASS(AInteractionHudElement, AHudElement, 0, 1)

namespace {

TFLOAT InteractionScreenWidth()
{
  T2GUIElement* pRoot = AHudRoot::Get();
  return pRoot ? pRoot->GetWidth() : 0.0f;
}

}  // namespace

AInteractionHudElement::~AInteractionHudElement()
{
  Deinitialise();
}

TBOOL AInteractionHudElement::Initialise()
{
  // A parent given through SetParent wins. Deinitialise leaves the pointer set, so a second
  // Initialise hangs the lines under the same parent, which must still exist then.
  if (!m_pParent) m_pParent = AHudRoot::Get();
  // Without a game GUI there is no font to look up.
  if (!m_pFont && AHudRoot::Get()) m_pFont = T2GUIFontManager::FindFont("Rekord18");
  const TFLOAT fWidth = InteractionScreenWidth();
  for (AGUI2TextBox& rLine : m_aLines)
  {
    rLine.Create(m_pFont, 0.0f);
    rLine.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
    rLine.Show();
    rLine.SetColour(0xFFFFFFFF);
    rLine.SetShadow(TTRUE, SHADOW_COLOUR);
    rLine.SetShadowAlpha(0.6f);
    rLine.SetShadowOffset(3.5f, 3.5f);
    rLine.SetWidth(WIDTH_FRACTION * fWidth);
  }
  const TFLOAT fLineHeight = m_pFont ? m_pFont->GetLineHeight() : 0.0f;
  m_aLines[0].SetTranslation(0.0f, -fLineHeight);
  if (m_pParent) m_pParent->AddChildTail(m_aLines[0]);
  m_aLines[1].SetTranslation(0.0f, -1.5f * fLineHeight);
  m_aLines[0].AddChildTail(m_aLines[1]);
  m_aLines[1].Hide();
  return TTRUE;
}

void AInteractionHudElement::Deinitialise()
{
  for (AGUI2TextBox& rLine : m_aLines) rLine.RemoveSelf();
  T2GUIFontManager::ReleaseFont(m_pFont);
  m_pFont = TNULL;
}

void AInteractionHudElement::Show()
{
  AHudElement::Show();
  for (TINT32 i = 0; i < NUM_LINES; i++) m_aLines[i].SetVisible(m_abInUse[i]);
}

void AInteractionHudElement::Hide()
{
  for (AGUI2TextBox& rLine : m_aLines) rLine.Hide();
  AHudElement::Hide();
}

void AInteractionHudElement::SetLine(const TWCHAR* a_wszText, TINT32, AInputMap*, TINT32, TINT32 a_iLine, TUINT32 a_uiColour, TFLOAT a_fWidth)
{
  if (a_iLine < 0 || a_iLine >= NUM_LINES) return;
  AGUI2TextBox& rLine = m_aLines[a_iLine];
  if (!a_wszText)
  {
    rLine.Hide();
    // The old text stays in the buffer; the cleared flag is what makes GetLine return null.
    m_abInUse[a_iLine] = TFALSE;
    return;
  }
  m_abInUse[a_iLine] = TTRUE;
  rLine.Show();
  ALocale::FormatInputTags(m_awszText[a_iLine], LINE_LENGTH, a_wszText);
  rLine.SetText(m_awszText[a_iLine]);
  if (a_fWidth >= 0.0f) rLine.SetWidth(a_fWidth);
  rLine.SetColour(a_uiColour);
}

void AInteractionHudElement::FitToScreen()
{
  const TFLOAT fWidth = WIDTH_FRACTION * InteractionScreenWidth();
  for (AGUI2TextBox& rLine : m_aLines) rLine.SetWidth(fWidth);
}

const TWCHAR* AInteractionHudElement::GetLine(TINT32 a_iLine) const
{
  return a_iLine >= 0 && a_iLine < NUM_LINES && m_abInUse[a_iLine] ? m_awszText[a_iLine] : TNULL;
}
