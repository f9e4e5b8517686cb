/*
 * Builds the meter's widget tree under a bar element, then moves, resizes and fades its parts in
 * Update. The setters place markers, prompt, needle and message straight away, while the target
 * value, the two timers and the shrinking results are worked off by Update, and only while the bar
 * is visible. The message and fade timers share one convention: above 0 waits, exactly 0 fades,
 * negative is idle. Initialise must come first, because the setters centre parts by the widths it
 * gives them.
 */
#include "HUD/AButtonSlamHudElement.h"

#include <algorithm>

#include "GUI/AGUI2.h"
#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUIFontManager.h"
#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AButtonSlamHudElement, AHudElement, 0, 1)

namespace {

constexpr TFLOAT kButtonSlamPromptWidth = 32.0f;
constexpr TFLOAT kButtonSlamPromptHeight = 64.0f;
constexpr TFLOAT kButtonSlamResultSize = 32.0f;
constexpr TFLOAT kButtonSlamResultPopSize = 48.0f;
constexpr TFLOAT kButtonSlamNeedleWidth = 4.0f;
constexpr TFLOAT kButtonSlamNeedleHeight = 40.0f;

// The alpha of the element and of every element below it.
void ButtonSlamSetTreeAlpha(T2GUIElement& a_rElement, TFLOAT a_fAlpha)
{
  a_rElement.SetAlpha(a_fAlpha);
  for (T2GUIElement* pChild = a_rElement.ChildBegin(); pChild; pChild = a_rElement.GetNextChild(pChild))
    ButtonSlamSetTreeAlpha(*pChild, a_fAlpha);
}

}  // namespace

AButtonSlamHudElement::AButtonSlamHudElement()
    : AHudElement(0x8004),
      m_fTargetValue(0.0f),
      m_fFollowSpeed(1.5f),
      m_fDisplayedValue(0.0f),
      m_fOvershootBase(-1.0f),
      m_fFirstMarker(0.0f),
      m_fSecondMarker(-1.0f),
      m_fFadeDelay(-1.0f),
      m_fFadeDuration(0.0f),
      m_fMessageHold(-1.0f),
      m_fMessageFadeTime(0.0f),
      m_fFadeDirection(1.0f),
      m_aafFullUVs{{1.0f, 0.0f}, {1.0f, 1.0f}},
      m_bHorizontal(TFALSE),
      m_pFont(TNULL)
{
}

AButtonSlamHudElement::~AButtonSlamHudElement()
{
  T2GUIFontManager::ReleaseFont(m_pFont);
}

TBOOL AButtonSlamHudElement::Initialise()
{
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;

  AGUI2Sections::Apply(m_oBar, "Power_Bar_New");
  m_oBar.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oBar.SetTransform(0.0f, -40.0f, 0.0f);
  if (pRoot) pRoot->AddChildTail(m_oBar);
  m_oBar.Hide();

  T2GUITextureSection* pBand = AGUI2Sections::Find("Power_Band_Blue");
  m_oBand.SetTextureSection(pBand);
  m_oBand.SetDimensions(AGUI2Sections::Width(pBand), BAND_LENGTH);
  m_oBand.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  // The quarter turn lays the band along the bar, so its height is the filled length and its width
  // the thickness.
  m_oBand.SetTransform(BAND_X, BAND_Y, -TMath::PI * 0.5f);
  m_oBand.Show();

  m_oOvershootBand.SetTextureSection(AGUI2Sections::Find("Power_Band_Yel"));
  m_oOvershootBand.SetDimensions(m_oBand.GetWidth(), BAND_LENGTH);
  m_oOvershootBand.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  // As a child attached to the band's bottom edge, the overshoot strip follows that end while
  // UpdateBand changes the band's height.
  m_oBand.AddChildTail(m_oOvershootBand);
  m_oOvershootBand.Hide();

  for (T2GUIRectangle* pBracket : {&m_oFirstBracket, &m_oSecondBracket})
  {
    AGUI2Sections::Apply(*pBracket, "Power_Bracket");
    pBracket->SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
    pBracket->SetTranslation(BAND_X, BRACKET_Y);
  }
  m_oFirstBracket.Show();
  m_oSecondBracket.Hide();

  m_oPrompt.SetDimensions(kButtonSlamPromptWidth, kButtonSlamPromptHeight);
  m_oPrompt.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_BOTTOMLEFT);
  m_oPrompt.Hide();
  m_oPromptArrow.SetTextureSection(AGUI2Sections::Find("Golf_Tee_Arrow"));
  m_oPromptArrow.SetDimensions(kButtonSlamPromptWidth, kButtonSlamPromptHeight);
  m_oPromptArrow.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oPrompt.AddChildTail(m_oPromptArrow);
  m_oPromptArrow.Show();

  for (T2GUIRectangle& rResult : m_aMarkerResults)
  {
    rResult.SetTextureSection(AGUI2Sections::Find("Golf_Tick"));
    rResult.SetDimensions(kButtonSlamResultSize, kButtonSlamResultSize);
    rResult.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_MIDDLELEFT);
    rResult.Hide();
  }

  // The font outlives Deinitialise and is released once, in the destructor, so a repeated
  // Initialise must not look it up again.
  if (!m_pFont && pRoot) m_pFont = T2GUIFontManager::FindFont("Rekord26");
  m_oMessage.SetFont(m_pFont);
  m_oMessage.SetColour(MESSAGE_COLOUR);
  m_oMessage.SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oMessage.Hide();

  m_oNeedle.SetDimensions(kButtonSlamNeedleWidth, kButtonSlamNeedleHeight);
  m_oNeedle.SetColour(0xFFFFFFFF);
  m_oNeedle.SetAttachment(T2GUIATTACHMENT_MIDDLELEFT, T2GUIATTACHMENT_MIDDLECENTER);
  m_oNeedle.Hide();

  for (T2GUIElement* pChild : std::initializer_list<T2GUIElement*>{&m_oBand, &m_oFirstBracket, &m_oSecondBracket, &m_oPrompt,
                                                                   &m_aMarkerResults[0], &m_aMarkerResults[1], &m_oMessage, &m_oNeedle})
    m_oBar.AddChildTail(*pChild);

  m_fFadeDelay = -1.0f;
  m_fFadeDuration = 0.0f;
  m_fFadeDirection = 1.0f;
  return TTRUE;
}

void AButtonSlamHudElement::Deinitialise()
{
  for (T2GUIElement* pPart : std::initializer_list<T2GUIElement*>{&m_oOvershootBand, &m_oBand, &m_oFirstBracket, &m_oSecondBracket,
                                                                  &m_oPromptArrow, &m_oPrompt, &m_aMarkerResults[0], &m_aMarkerResults[1],
                                                                  &m_oMessage, &m_oNeedle, &m_oBar})
    pPart->RemoveSelf();
}

void AButtonSlamHudElement::Show()
{
  if (m_fFirstMarker >= 0.0f) m_oBar.Show();
  AHudElement::Show();
}

void AButtonSlamHudElement::Hide()
{
  m_oBar.Hide();
  AHudElement::Hide();
}

void AButtonSlamHudElement::SetFirstMarker(TFLOAT a_fValue)
{
  m_fFirstMarker = a_fValue;
  if (a_fValue < 0.0f)
  {
    // A later value of 0 or more moves the bracket but does not bring a hidden bar back; that
    // takes Show.
    m_oBar.Hide();
    return;
  }
  // Maps 0..1 onto the band: 0.5 gives 288 * 0.5 + 54 = 198, the centre line, from which half of
  // each part's width is taken off.
  const TFLOAT fX = BAND_LENGTH * a_fValue + BAND_X;
  m_oFirstBracket.SetTranslation(fX - 0.5f * m_oFirstBracket.GetWidth(), BRACKET_Y);
  // Result 1 belongs to the first marker and result 0 to the second.
  m_aMarkerResults[1].SetTranslation(fX - 0.5f * m_aMarkerResults[1].GetWidth(), 0.0f);
}

void AButtonSlamHudElement::SetSecondMarker(TFLOAT a_fValue)
{
  m_fSecondMarker = a_fValue;
  if (a_fValue < 0.0f)
  {
    m_oSecondBracket.Hide();
    return;
  }
  m_oSecondBracket.Show();
  const TFLOAT fX = BAND_LENGTH * a_fValue + BAND_X;
  m_oSecondBracket.SetTranslation(fX - 0.5f * m_oSecondBracket.GetWidth(), BRACKET_Y);
  m_aMarkerResults[0].SetTranslation(fX - 0.5f * m_aMarkerResults[0].GetWidth(), 0.0f);
}

void AButtonSlamHudElement::SetMarkersVisible(TBOOL a_bVisible)
{
  m_oFirstBracket.SetVisible(a_bVisible);
  m_oSecondBracket.SetVisible(a_bVisible);
}

void AButtonSlamHudElement::ShowPrompt(TINT32 a_iWhich)
{
  if (a_iWhich == -1)
  {
    m_oPrompt.Hide();
    return;
  }
  if (a_iWhich != 0 && a_iWhich != 1) return;
  const T2GUIRectangle& rBracket = a_iWhich == 0 ? m_oFirstBracket : m_oSecondBracket;
  // Centres the prompt on the bracket: one at 180 and 36 wide has its centre at 198, so the 32
  // wide prompt starts at 182. The position is read once, so a marker moved later needs another
  // ShowPrompt.
  const TFLOAT fX = rBracket.GetTransform().GetTranslation().x + 0.5f * rBracket.GetWidth() - 0.5f * m_oPrompt.GetWidth();
  m_oPrompt.SetTransform(fX, 0.0f, 0.0f);
  m_oPromptArrow.SetHeight(kButtonSlamPromptHeight);
  m_oPrompt.Show();
}

void AButtonSlamHudElement::SetNeedle(TFLOAT a_fValue)
{
  if (a_fValue < 0.0f)
  {
    m_oNeedle.Hide();
    return;
  }
  // Upright across the bar's middle, where the band has reached the value.
  const TFLOAT fValue = a_fValue > 1.0f ? 1.0f : a_fValue;
  m_oNeedle.SetTranslation(BAND_X + BAND_LENGTH * fValue, 0.0f);
  m_oNeedle.Show();
}

void AButtonSlamHudElement::ShowMarkerResult(TUINT32 a_uiIndex, TBOOL a_bHit)
{
  if (a_uiIndex >= 2)
  {
    m_aMarkerResults[0].Hide();
    m_aMarkerResults[1].Hide();
    return;
  }
  T2GUIRectangle& rResult = m_aMarkerResults[a_uiIndex];
  rResult.SetTextureSection(AGUI2Sections::Find(a_bHit ? "Golf_Tick" : "Golf_Cross"));
  rResult.SetDimensions(kButtonSlamResultPopSize, kButtonSlamResultPopSize);
  rResult.Show();
}

void AButtonSlamHudElement::SetMessage(const TWCHAR* a_wszText, TFLOAT a_fHold, TFLOAT a_fFadeTime)
{
  if (a_wszText)
  {
    m_oMessage.SetText(a_wszText);
    m_oMessage.Show();
    // A hold of 0 starts fading on the next Update, and a negative one leaves the message up until
    // it is replaced or cleared.
    m_fMessageHold = a_fHold;
    m_fMessageFadeTime = a_fFadeTime;
  }
  else
  {
    m_oMessage.Hide();
  }
  // Undoes an earlier fade, which leaves the text at alpha 0 without hiding the element.
  m_oMessage.SetAlpha(1.0f);
}

void AButtonSlamHudElement::SetAlpha(TFLOAT a_fAlpha)
{
  ButtonSlamSetTreeAlpha(m_oBar, a_fAlpha);
}

void AButtonSlamHudElement::StartFade(TFLOAT a_fDelay, TFLOAT a_fDuration, TFLOAT a_fDirection)
{
  if (a_fDelay < 0.0f) SetAlpha(1.0f);
  m_fFadeDelay = a_fDelay;
  m_fFadeDuration = a_fDuration;
  m_fFadeDirection = a_fDirection;
}

void AButtonSlamHudElement::SetBandMode(TBOOL a_bHorizontal, const char* a_szBandSection, const char* a_szHeightSection)
{
  // Sections are looked up only when the mode changes; a new section name for the current mode is
  // ignored.
  if (m_bHorizontal == a_bHorizontal) return;
  m_bHorizontal = a_bHorizontal;
  // Clears the quarter turn of the other mode, since the horizontal branch sets nothing but a
  // translation.
  m_oBand.SetTransform(T2GUITransform());
  T2GUITextureSection* pSection = AGUI2Sections::Find(a_szBandSection);
  m_oBand.SetTextureSection(pSection);
  m_oOvershootBand.SetTextureSection(pSection);
  if (!a_bHorizontal)
  {
    m_oBand.SetTransform(BAND_X, BAND_Y, -TMath::PI * 0.5f);
    m_oBand.SetDimensions(TMath::Abs(AGUI2Sections::Width(pSection)), BAND_LENGTH);
    return;
  }
  const TFLOAT fHeight = AGUI2Sections::Height(AGUI2Sections::Find(a_szHeightSection));
  // BAND_Y is the lower edge here: a height of 30 puts the top at 8.
  m_oBand.SetTranslation(BAND_X, BAND_Y - fHeight);
  m_oBand.SetDimensions(HORIZONTAL_BAND_LENGTH, fHeight + 1.0f);
  TVector2 vTopLeft, vTopRight, vBottomRight, vBottomLeft;
  // Keeps the right-hand corners of the uncut section. UpdateBand shortens the UVs anew on each
  // call, so it must start from these full values or the cuts would compound.
  m_oBand.GetUVs(vTopLeft, vTopRight, vBottomRight, vBottomLeft);
  m_aafFullUVs[0][0] = vTopRight.x;
  m_aafFullUVs[0][1] = vTopRight.y;
  m_aafFullUVs[1][0] = vBottomRight.x;
  m_aafFullUVs[1][1] = vBottomRight.y;
}

void AButtonSlamHudElement::SetOvershootBase(TFLOAT a_fValue)
{
  m_fOvershootBase = a_fValue;
  m_oOvershootBand.SetVisible(a_fValue >= 0.0f);
}

void AButtonSlamHudElement::FollowTarget(TFLOAT a_fDeltaTime)
{
  // At speed 1.5 a step of 0.1 s moves 0.15; going from 0.5 towards 0.6 the min stops at 0.6, so
  // the value cannot pass the target and swing back.
  const TFLOAT fStep = std::min(a_fDeltaTime * m_fFollowSpeed, 1.0f);
  if (m_fTargetValue > m_fDisplayedValue)
    m_fDisplayedValue = std::min(m_fDisplayedValue + fStep, m_fTargetValue);
  else if (m_fDisplayedValue != m_fTargetValue)
    m_fDisplayedValue = std::max(m_fDisplayedValue - fStep, m_fTargetValue);
}

void AButtonSlamHudElement::UpdateBand()
{
  if (!m_bHorizontal)
  {
    m_oBand.SetHeight(BAND_LENGTH * m_fDisplayedValue);
    // Measured from the target, not the eased value: target 0.9 over base 0.8 gives 28.8 at once.
    m_oOvershootBand.SetHeight((m_fTargetValue - m_fOvershootBase) * BAND_LENGTH);
    return;
  }
  if (m_fDisplayedValue <= 0.0f)
  {
    m_oBand.Hide();
    return;
  }
  m_oBand.Show();
  // The section is cut off at the band's end.
  TVector2 vTopLeft, vTopRight, vBottomRight, vBottomLeft;
  m_oBand.GetUVs(vTopLeft, vTopRight, vBottomRight, vBottomLeft);
  // Cuts u in step with the width, so the texture is cropped, not squeezed: at 0.5 a section from
  // u 0 to 1 ends at 0.5 and the band is 145.5 wide.
  vTopRight.Set(vTopLeft.x + (m_aafFullUVs[0][0] - vTopLeft.x) * m_fDisplayedValue, m_aafFullUVs[0][1]);
  vBottomRight.Set(vBottomLeft.x + (m_aafFullUVs[1][0] - vBottomLeft.x) * m_fDisplayedValue, m_aafFullUVs[1][1]);
  m_oBand.SetUVs(vTopLeft, vTopRight, vBottomRight, vBottomLeft);
  m_oBand.SetWidth(HORIZONTAL_BAND_LENGTH * m_fDisplayedValue);
}

void AButtonSlamHudElement::UpdateMessage(TFLOAT a_fDeltaTime)
{
  if (m_fMessageHold > 0.0f)
  {
    m_fMessageHold -= a_fDeltaTime;
    // Landing on exactly 0 matters, because that is what selects the fade branch on the next call.
    if (m_fMessageHold < 0.0f) m_fMessageHold = 0.0f;
  }
  else if (m_fMessageHold == 0.0f)
  {
    const TFLOAT fAlpha = m_fMessageFadeTime > 0.0f ? m_oMessage.GetAlpha() - a_fDeltaTime / m_fMessageFadeTime : 0.0f;
    if (fAlpha <= 0.0f)
    {
      m_oMessage.SetAlpha(0.0f);
      m_fMessageHold = -1.0f;
    }
    else
    {
      m_oMessage.SetAlpha(fAlpha);
    }
  }
}

void AButtonSlamHudElement::UpdateFade(TFLOAT a_fDeltaTime)
{
  if (m_fFadeDelay > 0.0f)
  {
    m_fFadeDelay -= a_fDeltaTime;
    if (m_fFadeDelay < 0.0f) m_fFadeDelay = 0.0f;
  }
  else if (m_fFadeDelay == 0.0f)
  {
    // A fade without duration ends at once.
    TFLOAT fAlpha = m_fFadeDirection < 0.0f ? 0.0f : 1.0f;
    // The rate is for the full range and starts from the bar's current alpha: direction -1 over 2
    // s at 0.1 s steps takes 0.05 each, so from 0.5 it ends after about 1 s.
    if (m_fFadeDuration > 0.0f) fAlpha = m_oBar.GetAlpha() + m_fFadeDirection / m_fFadeDuration * a_fDeltaTime;
    if (fAlpha <= 0.0f)
    {
      fAlpha = 0.0f;
      m_fFadeDelay = -1.0f;
    }
    else if (fAlpha >= 1.0f)
    {
      fAlpha = 1.0f;
      m_fFadeDelay = -1.0f;
    }
    SetAlpha(fAlpha);
  }
}

void AButtonSlamHudElement::Update(TFLOAT a_fDeltaTime)
{
  // A hidden bar freezes everything below, timers included; they resume where they stopped once it
  // shows.
  if (!m_oBar.IsVisible()) return;
  FollowTarget(a_fDeltaTime);
  UpdateBand();

  // A saw-tooth between 32 and 64.
  TFLOAT fArrow = m_oPromptArrow.GetHeight() - kButtonSlamPromptHeight * a_fDeltaTime;
  while (fArrow < 0.5f * kButtonSlamPromptHeight) fArrow += 0.5f * kButtonSlamPromptHeight;
  // From 35 a 0.1 s step gives 28.6, and adding 32 wraps it to 60.6. The loop covers frames long
  // enough to need several wraps.
  m_oPromptArrow.SetHeight(fArrow);

  UpdateMessage(a_fDeltaTime);
  // A running fade writes the bar's alpha to every element below it, so coming after UpdateMessage
  // it replaces the alpha the message was just given.
  UpdateFade(a_fDeltaTime);

  for (T2GUIRectangle& rResult : m_aMarkerResults)
  {
    // Loses 128 a second, so the pop from 48 to 32 lasts 0.125 s; the max holds it there.
    const TFLOAT fSize = std::max(rResult.GetHeight() - 2.0f * SHRINK_SPEED * a_fDeltaTime, kButtonSlamResultSize);
    rResult.SetDimensions(fSize, fSize);
  }
}
