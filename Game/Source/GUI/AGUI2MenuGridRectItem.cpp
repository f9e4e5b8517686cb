/*
 * Sizes two kinds of grid item by their content, a picture by its section's proportions and a
 * number by its ticker.
 */
#include "GUI/AGUI2MenuGridRectItem.h"

#include "GUI/AGUI2MenuGridTickerItem.h"
#include "GUI/AGUI2Sections.h"
#include "Math/TMath.h"

using namespace Vorlen;

void AGUI2MenuGridRectItem::SetImage(T2GUITextureSection* a_pSection, TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  AGUI2Sections::Apply(m_oImage, a_pSection);
  // The absolute value keeps the size positive when a section's edges are given in reverse order.
  const TFLOAT fSectionHeight = a_pSection ? TMath::Abs(TFLOAT(a_pSection->GetBottom() - a_pSection->GetTop())) : 0.0f;
  const TFLOAT fSectionWidth = a_pSection ? TMath::Abs(TFLOAT(a_pSection->GetRight() - a_pSection->GetLeft())) : 0.0f;
  // A section without area shows nothing.
  const TFLOAT fAspect = fSectionHeight != 0.0f && fSectionWidth != 0.0f ? fSectionWidth / fSectionHeight : 0.0f;
  // A section of 128 by 64 has aspect 2, so a width of 100 becomes 50.
  const TFLOAT fWidth = fAspect != 0.0f ? a_fWidth / fAspect : 0.0f;
  const TFLOAT fHeight = fAspect != 0.0f ? a_fHeight : 0.0f;
  m_oImage.SetDimensions(fWidth, fHeight);
  SetDimensions(fWidth, fHeight);
  AddChildTail(m_oImage);
}

void AGUI2MenuGridTickerItem::SetValue(TINT32 a_iValue)
{
  m_oTicker.Create(4, TNULL, -1.0f, -1.0f);
  m_oTicker.SetScore(a_iValue);
  m_oTicker.SetEnabled(TTRUE);
  T2GUITransform& rTransform = m_oTicker.GetTransform();
  // Starts from identity so that repeated calls do not add up the scale.
  rTransform.SetIdentity();
  rTransform.Scale(0.75f, 0.75f);
  rTransform.SetTranslation(0.0f, m_oTicker.GetHeight() * 0.05f);
  // A ticker 200 wide gives an item 112.5 wide.
  SetDimensions(m_oTicker.GetWidth() * 0.75f * 0.75f, m_oTicker.GetHeight() * 0.75f * 0.75f);
  AddChildTail(m_oTicker);
}
