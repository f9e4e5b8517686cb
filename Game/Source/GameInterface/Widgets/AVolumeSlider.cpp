/*
 * Lays out a left arrow, a row of half-size bars and a right arrow from three texture sections,
 * then leaves hovering and input to AOptionArrows. OnUpdate and ProcessInput share the hovered
 * index and the mouse-moved flag by passing on the same two members. Create has to run first,
 * since it sizes the parts and makes them children.
 */
#include "GameInterface/Widgets/AVolumeSlider.h"

#include "GUI/AGUI2Sections.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

void AVolumeSlider::Create(const char* a_szLeftArrow, const char* a_szRightArrow, const char* a_szBar)
{
  T2GUITextureSection* pLeftArrow = AGUI2Sections::Find(a_szLeftArrow);
  T2GUITextureSection* pBarIcon = AGUI2Sections::Find(a_szBar);
  T2GUITextureSection* pRightArrow = AGUI2Sections::Find(a_szRightArrow);
  TASSERT(TDebug_IsValidAddress( pLeftArrow ));
  TASSERT(TDebug_IsValidAddress( pBarIcon ));
  TASSERT(TDebug_IsValidAddress( pRightArrow ));
  AGUI2Sections::Apply(m_aArrows[0], pLeftArrow);
  m_aArrows[0].SetTranslation(0.0f, 0.0f);
  m_aArrows[0].SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  AddChildTail(m_aArrows[0]);
  const TFLOAT fBarWidth = AGUI2Sections::Width(pBarIcon);
  // fX is the left edge of the next part. With a left arrow 20 wide and bars 16 wide, the bars
  // land at 20, 28, 36, 44 and 52 and the right arrow at 60.
  TFLOAT fX = AGUI2Sections::Width(pLeftArrow);
  for (T2GUIRectangle& rBar : m_aBars)
  {
    AGUI2Sections::Apply(rBar, pBarIcon);
    rBar.SetTranslation(fX, 0.0f);
    rBar.GetTransform().Scale(0.5f, 0.5f);
    rBar.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
    AddChildTail(rBar);
    fX += 0.5f * fBarWidth;
  }
  AGUI2Sections::Apply(m_aArrows[1], pRightArrow);
  m_aArrows[1].SetTranslation(fX, 0.0f);
  m_aArrows[1].SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLELEFT);
  AddChildTail(m_aArrows[1]);
  SetDimensions(fX + AGUI2Sections::Width(pRightArrow), 0.5f * AGUI2Sections::Height(pBarIcon));
}

TBOOL AVolumeSlider::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return AOptionArrows::ProcessInput(a_pEvent, m_iHoveredArrow, m_bMouseMoved);
}

void AVolumeSlider::OnUpdate(TFLOAT)
{
  AOptionArrows::TestPointer(m_aArrows, m_fnArrowFocusCallback, m_pCallbackUserData, GetId(), m_iHoveredArrow, m_bMouseMoved);
}

void AVolumeSlider::SetAlpha(TFLOAT a_fAlpha)
{
  AOptionArrows::SetAlphaDeep(*this, a_fAlpha);
  // The qualified call runs the base version instead of re-entering this override.
  T2GUIElement::SetAlpha(a_fAlpha);
}

void AVolumeSlider::Unlink()
{
  m_aArrows[0].RemoveSelf();
  m_aArrows[1].RemoveSelf();
  for (T2GUIRectangle& rBar : m_aBars) rBar.RemoveSelf();
  RemoveSelf();
}
