/*
 * Lays flat aiming aids over a board whose screen size is measured from its projected corners.
 * Initialise builds the parts and hangs the board frame and the canvas on the parent. SetBoard
 * stores the projected size in the board frame, and the ring, bar and score setters multiply their
 * offsets by half that size, so they have to be called again after the board changes. The mask,
 * the ring and the bars are not added as children here: the canvas draws them by hand, followed by
 * its real children, the target lock and the score box.
 */
#include "HUD/ADartFireHudElement.h"

#include <cmath>
#include <initializer_list>

#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUIMaterial.h"
#include "Math/TMath.h"
#include "Render/ARenderer.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

TDEFINE_CLASS(ADartFireHudElement, AHudElement, 0, 1)

namespace {

// Blend mode on the material of the rectangle's section.
void DartFireSetBlendMode(const T2GUIRectangle& a_rRectangle, TINT32 a_iMode)
{
  // The material comes with the section, so the section has to be set first; without a material
  // the call does nothing.
  if (T2GUIMaterial* pMaterial = a_rRectangle.GetMaterial()) pMaterial->SetBlendMode(a_iMode);
}

// 0xAARRGGBB from an alpha byte and components truncated from c x 255.
TUINT32 DartFireColour(TUINT32 a_uiAlpha, TFLOAT a_fRed, TFLOAT a_fGreen, TFLOAT a_fBlue)
{
  // The alpha byte 0xD8 with 1, 0.5 and 0 gives 0xD8FF7F00, as 127.5 truncates to 127. Components
  // are masked and not clamped, so 2.0 becomes 510 and wraps to 0xFE.
  return (a_uiAlpha << 24) | (TUINT32(TINT32(a_fRed * 255.0f)) & 0xFF) << 16 | (TUINT32(TINT32(a_fGreen * 255.0f)) & 0xFF) << 8 |
         (TUINT32(TINT32(a_fBlue * 255.0f)) & 0xFF);
}

// Runs the full render sequence for a part outside the element tree, which is why the visible flag
// has to be tested by hand.
void DartFireDraw(T2GUIElement& a_rElement)
{
  if (!a_rElement.IsVisible()) return;
  a_rElement.PreRender();
  a_rElement.Render();
  a_rElement.PostRender();
}

}  // namespace

void ADartFireHudElement::Canvas::Render()
{
  // The mask first: the ring and the bars are depth-tested against it.
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_rOwner.m_oRingMask, &m_rOwner.m_oRing, &m_rOwner.m_oHorizontalBar,
                                                                  &m_rOwner.m_oVerticalBar})
    DartFireDraw(*pPart);
  // The children come last, so the target lock and the score box are drawn after the aids.
  T2GUIElement::Render();
}

// The canvas receives a reference to an owner still under construction, which works because its
// constructor only stores it.
ADartFireHudElement::ADartFireHudElement() : AHudElement(0x10), m_oCanvas(*this), m_vBoardCentre(0.0f, 0.0f) {}

ADartFireHudElement::~ADartFireHudElement()
{
  // Deinitialise leaves the font held, so it is given back only here, and a second Initialise
  // reuses it.
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL ADartFireHudElement::Initialise()
{
  T2GUITextureSection* pMask = AGUI2Sections::Find("Bullseye_Mask");
  m_oRingMask.SetTextureSection(pMask);
  // Mask and ring share the factor 0.3 and the centre attachment, which keeps the hole in the bars
  // lined up with the ring picture.
  m_oRingMask.SetDimensions(0.3f * AGUI2Sections::Width(pMask), 0.3f * AGUI2Sections::Height(pMask));
  m_oRingMask.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  DartFireSetBlendMode(m_oRingMask, T2GUIMaterial::BLENDMODE_MASK);
  T2GUITextureSection* pRing = AGUI2Sections::Find("Bullseye");
  m_oRing.SetTextureSection(pRing);
  m_oRing.SetDimensions(0.3f * AGUI2Sections::Width(pRing), 0.3f * AGUI2Sections::Height(pRing));
  m_oRing.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  DartFireSetBlendMode(m_oRing, T2GUIMaterial::BLENDMODE_MASKED);
  m_oRing.Show();
  m_oRingMask.Show();
  m_oCanvas.Show();

  // A placeholder size until SetBoard measures the real one: an offset of 1 moves a part by just 5
  // units until then.
  m_oBoardFrame.SetDimensions(10.0f, 10.0f);
  m_oBoardFrame.SetTransform(0.0f, 0.0f, 0.0f);
  if (m_pParent) m_pParent->AddChildTail(m_oBoardFrame);
  m_oBoardFrame.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // With alpha 0 the frame serves as a measure of the board and not as a picture.
  m_oBoardFrame.SetAlpha(0.0f);

  m_oScoreBox.SetDimensions(256.0f, 128.0f);
  m_oScoreBox.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oScoreBox.SetAlpha(0.0f);

  AGUI2Sections::Apply(m_oTargetLock, "Darts_Target_Lock");
  m_oTargetLock.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oTargetLock.Hide();
  m_oCanvas.AddChildTail(m_oTargetLock);

  // The lookup is skipped when a font is already held, so one find matches the one release in the
  // destructor.
  if (!m_pFont && AGUI2::GetSingleton()) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oScoreText.Create(m_pFont, m_oScoreBox.GetWidth());
  m_oScoreText.SetScale(1.5f);
  m_oScoreText.SetColour(SCORE_COLOUR);
  m_oScoreText.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oScoreBox.AddChildTail(m_oScoreText);
  m_oCanvas.AddChildTail(m_oScoreBox);

  m_oHorizontalBar.SetTextureSection(AGUI2Sections::Find("Darts_Bar"));
  m_oVerticalBar.SetTextureSection(AGUI2Sections::Find("Darts_Bar"));
  // The bars span the parent until SetBoard derives their length from the board.
  SetBarLength(m_pParent ? m_pParent->GetWidth() : 0.0f);
  m_oHorizontalBar.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  m_oHorizontalBar.Hide();
  m_oVerticalBar.Hide();
  m_oHorizontalBar.SetTransform(0.0f, 0.0f, TMath::HALF_PI);
  m_oVerticalBar.SetTransform(0.0f, 0.0f, 0.0f);
  DartFireSetBlendMode(m_oHorizontalBar, T2GUIMaterial::BLENDMODE_MASKED);
  DartFireSetBlendMode(m_oVerticalBar, T2GUIMaterial::BLENDMODE_MASKED);

  // This word has alpha 0xD8; SetAimColour and ResetAimColour both replace it with an opaque
  // colour.
  SetAimColourWord(AIM_COLOUR);
  if (m_pParent) m_pParent->AddChildHead(m_oCanvas);
  return TTRUE;
}

void ADartFireHudElement::Deinitialise()
{
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_oTargetLock, &m_oHorizontalBar, &m_oVerticalBar, &m_oRingMask, &m_oRing})
    pPart->RemoveSelf();
}

void ADartFireHudElement::Show()
{
  // The frame hangs on the parent and not on the canvas, so its visibility has to be switched
  // separately.
  m_oBoardFrame.Show();
  AHudElement::Show();
}

void ADartFireHudElement::Hide()
{
  m_oBoardFrame.Hide();
  AHudElement::Hide();
}

TBOOL ADartFireHudElement::Project(const TVector4& a_rPosition, TVector2& a_rOut) const
{
  ARenderer* pRenderer = ARenderer::GetSingleton();
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  // On failure a_rOut is left untouched, so callers must test the result before they use it.
  if (!pRenderer || !pCameras) return TFALSE;
  pRenderer->ProjectToGUI(pCameras->GetCurrentCamera(), a_rPosition, a_rOut);
  return TTRUE;
}

void ADartFireHudElement::SetBarLength(TFLOAT a_fLength)
{
  m_fBarLength = a_fLength;
  // The thickness stays that of the bar picture; only the length varies.
  const TFLOAT fHeight = AGUI2Sections::Height(AGUI2Sections::Find("Darts_Bar"));
  m_oHorizontalBar.SetDimensions(a_fLength, fHeight);
  m_oVerticalBar.SetDimensions(a_fLength, fHeight);
}

// The width is taken from the second and third corners and the height from the first and fourth,
// so the order of the arguments matters.
void ADartFireHudElement::SetBoard(const TVector4& a_rA, const TVector4& a_rB, const TVector4& a_rC, const TVector4& a_rD)
{
  TVector2 avCorners[4] = {TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f), TVector2(0.0f, 0.0f)};
  const TVector4* apCorners[4] = {&a_rA, &a_rB, &a_rC, &a_rD};
  TVector2 vSum(0.0f, 0.0f);
  for (TINT32 i = 0; i < 4; i++)
  {
    // Leaving here changes no member, so the last good board stays in place.
    if (!Project(*apCorners[i], avCorners[i])) return;
    vSum.x += avCorners[i].x;
    vSum.y += avCorners[i].y;
  }
  const TFLOAT fParentWidth = m_pParent ? m_pParent->GetWidth() : 0.0f, fParentHeight = m_pParent ? m_pParent->GetHeight() : 0.0f;
  // Turns the mean corner into an offset from the parent's centre, which the frame's attachment
  // expects. An x sum of 1600 in a parent 640 wide gives 400 - 320 = 80.
  m_vBoardCentre.Set(0.25f * vSum.x - 0.5f * fParentWidth, 0.25f * vSum.y - 0.5f * fParentHeight);
  m_oBoardFrame.SetDimensions(TMath::Abs(avCorners[2].x - avCorners[1].x), TMath::Abs(avCorners[0].y - avCorners[3].y));
  m_oBoardFrame.SetTransform(m_vBoardCentre.x, m_vBoardCentre.y, 0.0f);
  // The bars overrun the board: a width of 200 gives 260, or 30 more on each side when centred.
  // Both bars use the width.
  SetBarLength(1.3f * m_oBoardFrame.GetWidth());
}

// Offsets are fractions of half the board: 0.5 on a board 200 wide moves by 50. The mask has to
// move with the ring, or the bars would be cut in the wrong place.
void ADartFireHudElement::SetRingOffset(TFLOAT a_fX, TFLOAT a_fY)
{
  m_oRing.SetTranslation(a_fX * HalfBoardWidth(), a_fY * HalfBoardHeight());
  m_oRingMask.SetTranslation(a_fX * HalfBoardWidth(), a_fY * HalfBoardHeight());
}

void ADartFireHudElement::SetHorizontalBar(TFLOAT a_fY)
{
  m_oHorizontalBar.SetTransform(0.0f, a_fY * HalfBoardHeight(), 0.0f);
}

void ADartFireHudElement::SetVerticalBar(TFLOAT a_fX)
{
  // SetBarLength makes both bars long in x, so the quarter turn stands this one upright.
  m_oVerticalBar.SetTransform(a_fX * HalfBoardWidth(), 0.0f, TMath::HALF_PI);
}

void ADartFireHudElement::SetRingVisible(TBOOL a_bVisible)
{
  m_oRing.SetVisible(a_bVisible);
  // A mask left visible on its own would still cut the bars.
  m_oRingMask.SetVisible(a_bVisible);
}

void ADartFireHudElement::SetVerticalBarHighlight(TBOOL a_bOn)
{
  // This overwrites the aim colour on one bar, and switching it off gives opaque white, so another
  // aim colour has to be set again afterwards.
  m_oVerticalBar.SetColour(a_bOn ? 0xFFFFD800 : 0xFFFFFFFF);
}

// The ring mask is left out because it writes depth only, so a colour would not show.
void ADartFireHudElement::SetAimColourWord(TUINT32 a_uiColour)
{
  m_oHorizontalBar.SetColour(a_uiColour);
  m_oVerticalBar.SetColour(a_uiColour);
  m_oRing.SetColour(a_uiColour);
}

void ADartFireHudElement::SetAimColour(TFLOAT a_fRed, TFLOAT a_fGreen, TFLOAT a_fBlue)
{
  SetAimColourWord(DartFireColour(0xFF, a_fRed, a_fGreen, a_fBlue));
}

void ADartFireHudElement::ResetAimColour()
{
  SetAimColourWord(0xFFFFFFFF);
}

void ADartFireHudElement::PlaceTargetLock(const TVector4& a_rWorldPosition)
{
  // Stored before the projection, so GetFollowedPoint returns the new point even if the marker
  // cannot be placed.
  m_vFollowed = a_rWorldPosition;
  TVector2 vGUI(0.0f, 0.0f);
  if (!Project(a_rWorldPosition, vGUI)) return;
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  // The marker is attached by its centre, so half the GUI size comes off: (500, 300) in 640 x 480
  // becomes (180, 60).
  m_oTargetLock.SetTransform(vGUI.x - 0.5f * fWidth, vGUI.y - 0.5f * fHeight, 0.0f);
}

void ADartFireHudElement::ShowScore(TFLOAT a_fX, TFLOAT a_fY, TINT32 a_iPoints, const TWCHAR*, TFLOAT a_fRed, TFLOAT a_fGreen, TFLOAT a_fBlue)
{
  // 12 points give "+12 ", with a trailing space.
  T2String16::Format(m_wszScore, SCORE_SIZE, u"+%i ", a_iPoints);
  // Guarantees a terminator even if the text fills all 16 places.
  m_wszScore[SCORE_SIZE - 1] = 0;
  m_oScoreText.SetColour(DartFireColour(0xD8, a_fRed, a_fGreen, a_fBlue));
  m_oScoreText.SetTextAndFitWidth(m_wszScore);
  m_oScoreBox.SetTranslation(a_fX * HalfBoardWidth(), a_fY * HalfBoardHeight());
  // Undoes an earlier SetScoreAlpha, so a pop-up that was faded out shows again.
  m_oScoreText.SetAlpha(1.0f);
}
