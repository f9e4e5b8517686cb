/*
 * A value text between two arrows, built by Create and driven through the shared AOptionArrows
 * functions. ProcessInput and OnUpdate work on the same hovered index and moved flag, so both have
 * to be called for clicks on the arrows to work.
 */
#include "GameInterface/Widgets/AToggleSlider.h"

#include "GUI/T2GUIFontManager.h"

using namespace Vorlen;

AToggleSlider::~AToggleSlider()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

void AToggleSlider::Create(const char* a_szLeftArrow, const char* a_szRightArrow, const TWCHAR* a_wszText)
{
  AOptionArrows::MakeSquare(m_aArrows[0], a_szLeftArrow);
  m_aArrows[0].SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  // The font is looked up only once, so a repeated Create does not take a second one for the
  // destructor's single release.
  if (!m_pFont) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oText.Create(m_pFont, 0.0f);
  m_oText.SetTextAndFitWidth(a_wszText);
  // SetText does not fit the width again, so 35% is kept spare for other values: a first text 100
  // wide gets 135.
  m_oText.SetWidth(1.35f * m_oText.GetWidth());
  m_oText.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oText.SetColour(TEXT_COLOUR);
  AOptionArrows::MakeSquare(m_aArrows[1], a_szRightArrow);
  m_aArrows[1].SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPRIGHT);
  AddChildTail(m_aArrows[0]);
  AddChildTail(m_oText);
  AddChildTail(m_aArrows[1]);
  const TFLOAT fLeft = m_aArrows[0].GetWidth();
  const TFLOAT fRight = m_aArrows[1].GetWidth();
  // With arrows of 32 that text makes the control 199 by 32; the text's height plays no part.
  SetDimensions(m_oText.GetWidth() + fLeft + fRight, fLeft > fRight ? fLeft : fRight);
}

TBOOL AToggleSlider::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return AOptionArrows::ProcessInput(a_pEvent, m_iHoveredArrow, m_bMouseMoved);
}

void AToggleSlider::OnUpdate(TFLOAT)
{
  AOptionArrows::TestPointer(m_aArrows, m_fnArrowFocusCallback, m_pCallbackUserData, GetId(), m_iHoveredArrow, m_bMouseMoved);
}

void AToggleSlider::SetAlpha(TFLOAT a_fAlpha)
{
  AOptionArrows::SetAlphaDeep(*this, a_fAlpha);
  // The qualified call sets the control's own alpha without coming back into this override.
  T2GUIElement::SetAlpha(a_fAlpha);
}

void AToggleSlider::Unlink()
{
  m_aArrows[0].RemoveSelf();
  m_aArrows[1].RemoveSelf();
  m_oText.RemoveSelf();
  RemoveSelf();
}
