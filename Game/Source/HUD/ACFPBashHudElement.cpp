/*
 * Drives a dial that has a needle, a pop-up and a caption as its children, so sliding the dial
 * carries them along. Show resets the slide angle; Update turns that angle into the dial's offset
 * and m_fValue into the needle's angle, and eases the pop-up's scale and alpha. Initialise must
 * run before Show, because the offsets come from the dial's height.
 */
#include "HUD/ACFPBashHudElement.h"

#include <algorithm>
#include <cmath>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUIRenderer.h"
#include "Locale/ALocale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(ACFPBashHudElement, AHudElement, 0, 1)

namespace {

// A pure rotation (or scale) that keeps the element's translation.
void CFPBashSetRotation(T2GUIElement& a_rElement, TFLOAT a_fAngle)
{
  const TVector2 vTranslation = a_rElement.GetTransform().GetTranslation();
  // Starts from a fresh transform so the angle is absolute; turning the existing one would add up
  // from frame to frame.
  T2GUITransform oTransform;
  oTransform.Rotate(a_fAngle);
  oTransform.SetTranslation(vTranslation);
  a_rElement.SetTransform(oTransform);
}

void CFPBashSetScale(T2GUIElement& a_rElement, TFLOAT a_fScale)
{
  const TVector2 vTranslation = a_rElement.GetTransform().GetTranslation();
  T2GUITransform oTransform;
  oTransform.SetFromScale(a_fScale, a_fScale);
  oTransform.SetTranslation(vTranslation);
  a_rElement.SetTransform(oTransform);
}

}  // namespace

void ACFPBashHudElement::Needle::PreRender()
{
  T2GUIElement::PreRender();
  // The pivot goes on after the base class's PreRender and comes off before its PostRender, so the
  // two nest.
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer()) pRenderer->PushTransform(m_oPivot, TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f));
}

void ACFPBashHudElement::Needle::PostRender()
{
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer()) pRenderer->PopTransform();
  T2GUIElement::PostRender();
}

ACFPBashHudElement::~ACFPBashHudElement()
{
  T2GUIFontManager::ReleaseFont(m_pFont26);
  T2GUIFontManager::ReleaseFont(m_pFont18);
}

TBOOL ACFPBashHudElement::Initialise()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (pRoot && !m_pFont26) m_pFont26 = T2GUIFontManager::FindFont("Rekord26");
  if (pRoot && !m_pFont18) m_pFont18 = T2GUIFontManager::FindFont("Rekord18");

  AGUI2Sections::Apply(m_oDial, "dial_backing");
  if (pRoot) pRoot->AddChildTail(m_oDial);
  m_oDial.Hide();

  AGUI2Sections::Apply(m_oNeedle, "needle");
  // The two 300s cancel at rest: the origin moves 300 down and the pivot draws the needle 300 back
  // up, so rotating the element swings the needle about a point 300 below it. Change both
  // together.
  m_oNeedle.SetTranslation(0.0f, 300.0f);
  m_oNeedle.GetPivotTransform().SetTranslation(0.5f * m_oNeedle.GetWidth(), -300.0f);
  m_oDial.AddChildTail(m_oNeedle);

  m_oPopup.Create(m_pFont26, 0.0f);
  m_oPopup.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oPopup.Hide();
  m_oDial.AddChildTail(m_oPopup);

  m_oCaption.Create(m_pFont18, 0.0f);
  m_oCaption.Hide();
  m_oDial.AddChildTail(m_oCaption);
  m_oCaption.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oCaption.SetTranslation(0.0f, 10.0f);

  m_fHiddenOffset = 1.25f * m_oDial.GetHeight();
  m_fRestingOffset = m_fHiddenOffset - 20.0f;
  m_oDial.SetTranslation(0.0f, m_fRestingOffset);
  m_oDial.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  return TTRUE;
}

void ACFPBashHudElement::Deinitialise()
{
  m_oNeedle.RemoveSelf();
  m_oPopup.RemoveSelf();
  m_oCaption.RemoveSelf();
  m_oDial.RemoveSelf();
}

void ACFPBashHudElement::Show()
{
  m_oDial.Show();
  m_oDial.SetTranslation(0.0f, m_fHiddenOffset);
  m_fSlideAngle = 0.0f;
  AHudElement::Show();
}

void ACFPBashHudElement::Hide()
{
  m_oDial.Hide();
  AHudElement::Hide();
}

void ACFPBashHudElement::SetCaption(const TWCHAR* a_wszText)
{
  if (!a_wszText)
  {
    m_oCaption.Hide();
    return;
  }
  m_oCaption.SetTextCopyAndFitWidth(a_wszText);
  m_oCaption.Show();
}

void ACFPBashHudElement::SetPopupText(const TWCHAR* a_wszText)
{
  if (!a_wszText)
  {
    m_oPopup.Hide();
    m_fPopupAlpha = 0.0f;
    // Forgotten, so that the same text shows again.
    m_wszPopup[0] = 0;
    return;
  }
  // The buffer holds 15 characters and the terminator.
  const TINT32 iLength = TINT32(std::min<TUINT32>(T2String16::Length(a_wszText), POPUP_SIZE - 1));
  if (T2String16::Compare(m_wszPopup, a_wszText, TUINT32(iLength)) == 0) return;
  ALocale::FormatInputTags(m_wszPopup, iLength + 1, a_wszText);
  m_wszPopup[iLength] = 0;
  m_oPopup.SetTextAndFitWidth(m_wszPopup);
  m_oPopup.Show();
  m_fPopupAlpha = 1.0f;
  m_fPopupScale = 1.0f;
}

void ACFPBashHudElement::Update(TFLOAT a_fDeltaTime)
{
  // The dial rises from below the edge, overshoots and settles.
  m_fSlideAngle += 5.0f * a_fDeltaTime;
  // For a dial 200 high the offsets are 250 and 230: the sine peaks at 230 - 300 = -70, and the
  // slide ends near 105 degrees at about -60, where the dial stays. At 5 radians a second that
  // takes some 0.37 s.
  if (m_fSlideAngle < SLIDE_END_ANGLE) m_oDial.SetTranslation(0.0f, m_fRestingOffset - std::sin(m_fSlideAngle) * 1.2f * m_fHiddenOffset);

  // 0 gives -23 degrees, 0.5 about -1.5 and 1 gives 20; values outside 0..1 stop at the ends.
  const TFLOAT fAngle = std::clamp(NEEDLE_MIN_ANGLE + m_fValue * (NEEDLE_MAX_ANGLE - NEEDLE_MIN_ANGLE), NEEDLE_MIN_ANGLE, NEEDLE_MAX_ANGLE);
  CFPBashSetRotation(m_oNeedle, fAngle);

  if (!m_oPopup.IsVisible()) return;
  // Closes on 3 by a share of the remaining distance: at 0.05 s steps the scale runs 1.2, 1.38,
  // 1.542, and only from 1.5 does the alpha drop, first to 0.5.
  m_fPopupScale += (3.0f - m_fPopupScale) * 2.0f * a_fDeltaTime;
  CFPBashSetScale(m_oPopup, m_fPopupScale);
  if (m_fPopupScale >= 1.5f) m_fPopupAlpha += (0.0f - m_fPopupAlpha) * 10.0f * a_fDeltaTime;
  m_oPopup.SetAlpha(m_fPopupAlpha);
}
