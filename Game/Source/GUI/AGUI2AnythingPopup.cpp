/*
 * Shows one short text at a time and plays its animation from a clock that Show resets and Update
 * advances. Update sets the transform back to unscaled and then lets the function for the current
 * mode apply this frame's scale, place and colour. When the animation is over, that function calls
 * Hide, which is Show with a null text. A non-null m_wszPopupText therefore means that the popup
 * is live.
 */
#include "GUI/AGUI2AnythingPopup.h"

#include <cmath>

#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFontManager.h"

using namespace Vorlen;

namespace {

T2GUIElement* AnythingPopupRoot()
{
  T2GUIContext* pContext = T2GUI::GetContext();
  return pContext ? pContext->GetRootElement() : TNULL;
}

constexpr TFLOAT kAnythingPopupTwoPi = 6.2831855f;

}  // namespace

// The defaults give a fade-out popup: shown for one second in white, a quarter of the way down its
// parent.
AGUI2AnythingPopup::AGUI2AnythingPopup()
    : m_eMode(MODE_FADE_OUT),
      m_fElapsed(0.0f),
      m_fFullScale(1.0f),
      m_fEndScale(1.0f),
      m_fStartScale(0.1f),
      m_fShowTime(1.0f),
      m_fPulseRate(0.5f),
      m_fMoveTime(1.0f),
      m_fDelay(0.0f),
      m_fHoldTime(0.0f),
      m_uiStartColour(0),
      m_uiEndColour(0),
      m_vPosition(0.0f, 0.0f),
      m_vEndPosition(0.0f, 0.0f),
      m_bAttachTopCentre(TTRUE),
      m_bWhiteOnShow(TTRUE),
      m_bPlaced(TTRUE),
      m_wszPopupText(TNULL)
{
}

AGUI2AnythingPopup::~AGUI2AnythingPopup()
{
  // Show removes the element whenever it drops a text, so it can only still need detaching while
  // one is held.
  if (m_wszPopupText) RemoveSelf();
}

void AGUI2AnythingPopup::Show(const TWCHAR* a_wszText, TUINT32 a_uiColour, T2GUIElement* a_pParent)
{
  T2GUIFont* pFont = T2GUIFontManager::FindFont(FONT_NAME);
  // Pointers are compared, not characters. A buffer rewritten in place counts as the same text and
  // is not measured again, while equal words at another address rebuild the box.
  if (a_wszText != m_wszPopupText)
  {
    if (m_wszPopupText) RemoveSelf();
    if (a_wszText)
    {
      // The box is made exactly as wide as the text at scale 1.
      Create(pFont, pFont ? pFont->GetTextWidth(a_wszText, 1.0f) : 0.0f);
      if (m_bAttachTopCentre) SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
      SetText(a_wszText);
      T2GUIElement* pParent = a_pParent ? a_pParent : AnythingPopupRoot();
      if (m_bPlaced) SetTransform(0.0f, pParent ? pParent->GetHeight() * 0.25f : 0.0f, 0.0f);
      if (pParent) pParent->AddChildTail(*this);
      T2GUIElement::Show();
      if (m_bWhiteOnShow)
      {
        SetAlpha(1.0f);
        SetColour(0xFFFFFFFF);
      }
      else
      {
        SetColour(a_uiColour);
      }
    }
  }
  // The clock restarts but m_fDelay and m_fHoldTime do not: both are counted down in place, so an
  // owner sets them again for each showing that needs them.
  m_fElapsed = 0.0f;
  m_wszPopupText = a_wszText;
  m_uiStartColour = a_uiColour;
  // Both ends get the same colour, so nothing blends until m_uiEndColour is changed after this
  // call.
  m_uiEndColour = a_uiColour;
  // A step of zero time puts the first frame's scale and colour in place at once. With a null text
  // it returns before any animation.
  Update(0.0f);
}

void AGUI2AnythingPopup::Update(TFLOAT a_fDeltaTime)
{
  // The clock is held at zero while the delay lasts. The update that uses the delay up counts in
  // full: with 0.05 left and a step of 0.1, the clock goes to 0.1.
  m_fDelay -= a_fDeltaTime;
  if (m_fDelay <= 0.0f)
    m_fElapsed += a_fDeltaTime;
  else
    m_fElapsed = 0.0f;
  // The animations scale the transform: it starts each update unscaled,
  // placed where it stands (or at the origin when not placed).
  const TVector2 vTranslation = m_bPlaced ? GetTransform().GetTranslation() : TVector2(0.0f, 0.0f);
  GetTransform().SetIdentity();
  SetTranslation(vTranslation);
  if (!m_wszPopupText) return;
  // The elapsed seconds serve directly as the blend factor, capped at 1 so that no channel runs
  // past the end colour.
  if (!m_bWhiteOnShow && m_uiStartColour != m_uiEndColour && m_fShowTime != 0.0f)
    SetColour(LerpColour(m_uiStartColour, m_uiEndColour, m_fElapsed < 1.0f ? m_fElapsed : 1.0f));
  switch (m_eMode)
  {
    case MODE_PULSE: UpdatePulse(); break;
    case MODE_FADE_OUT: UpdateFadeOut(a_fDeltaTime); break;
    case MODE_GROW_HOLD_MOVE: UpdateGrowHoldMove(a_fDeltaTime); break;
    default: break;
  }
}

void AGUI2AnythingPopup::SetAnimation(TINT32 a_eMode, TFLOAT a_fFullScale, TFLOAT a_fShowTime, TFLOAT a_fHoldTime, TFLOAT a_fMoveTime)
{
  m_eMode = a_eMode;
  m_fFullScale = a_fFullScale;
  m_fShowTime = a_fShowTime;
  m_fHoldTime = a_fHoldTime;
  m_fMoveTime = a_fMoveTime;
}

// The absolute sine gives two swells per period. With the defaults the scale is 0.1 at 0 seconds,
// 1.0 at 0.5 and 0.1 again at 1.0, after which the popup hides.
void AGUI2AnythingPopup::UpdatePulse()
{
  const TFLOAT fScale = fabsf(sinf(m_fPulseRate * m_fElapsed * kAnythingPopupTwoPi)) * (m_fFullScale - m_fStartScale) + m_fStartScale;
  ScaleBy(fScale);
  SetTranslation(m_vPosition);
  if (m_fElapsed > m_fShowTime) Hide();
}

void AGUI2AnythingPopup::UpdateFadeOut(TFLOAT a_fDeltaTime)
{
  if (m_fElapsed <= m_fShowTime) return;
  // The alpha byte of the colour carries the fade from one update to the next. At a rate of 5, a
  // step of 0.02 seconds takes 0.1 off, so a full fade lasts about 0.2 seconds.
  TFLOAT fAlpha = TFLOAT(GetColour() >> 24) / 255.0f - a_fDeltaTime * FADE_RATE;
  fAlpha = fAlpha < 0.0f ? 0.0f : (fAlpha > 1.0f ? 1.0f : fAlpha);
  SetAlpha(fAlpha);
  if (fAlpha <= 0.0f) Hide();
}

void AGUI2AnythingPopup::UpdateGrowHoldMove(TFLOAT a_fDeltaTime)
{
  if (m_fElapsed <= m_fShowTime)
  {
    // Linear growth: from 0.1 to 1.0 over one second, the scale at 0.5 seconds is 0.55.
    const TFLOAT fScale = (m_fFullScale - m_fStartScale) * (m_fElapsed / m_fShowTime) + m_fStartScale;
    ScaleBy(fScale);
    SetTranslation(m_vPosition);
    SetColour(m_uiStartColour);
    SetVisible(fScale > 0.0f);
    return;
  }
  m_fHoldTime -= a_fDeltaTime;
  if (m_fHoldTime > 0.0f)
  {
    // The clock stands while the text holds.
    ScaleBy(m_fFullScale);
    SetTranslation(m_vPosition);
    SetColour(m_uiStartColour);
    // Takes back what Update added for this step, so that the move below starts from its beginning
    // however long the hold was.
    m_fElapsed -= a_fDeltaTime;
    return;
  }
  // With a show time of 1 and a move time of 2, a clock of 1.5 gives 0.25, a quarter of the way.
  // The cap makes the last step land exactly on the target.
  TFLOAT fT = (m_fElapsed - m_fShowTime) / m_fMoveTime;
  if (fT > 1.0f) fT = 1.0f;
  const TVector2 vPosition(m_vPosition.x + (m_vEndPosition.x - m_vPosition.x) * fT, m_vPosition.y + (m_vEndPosition.y - m_vPosition.y) * fT);
  const TFLOAT fScale = (m_fEndScale - m_fFullScale) * fT + m_fFullScale;
  SetTranslation(vPosition);
  ScaleBy(fScale);
  if (m_uiStartColour != m_uiEndColour) SetColour(LerpColour(m_uiStartColour, m_uiEndColour, fT));
  SetVisible(fScale > 0.0f);
  // Reaching the target also ends the popup, so one whose end position equals its position hides
  // on the first update after the hold.
  if (fT == 1.0f || (vPosition.x == m_vEndPosition.x && vPosition.y == m_vEndPosition.y)) Hide();
}

void AGUI2AnythingPopup::SetPosition(const TVector2& a_rPosition)
{
  T2GUIElement* pRoot = AnythingPopupRoot();
  const TFLOAT fWidth = pRoot ? pRoot->GetWidth() : 0.0f;
  const TFLOAT fHeight = pRoot ? pRoot->GetHeight() : 0.0f;
  // On a root of 800 x 600, (1, -2) becomes (200, -300). Without a root the position is (0, 0).
  m_vPosition.Set(fWidth * a_rPosition.x * 0.25f, fHeight * a_rPosition.y * 0.25f);
}

void AGUI2AnythingPopup::ShowIfSet()
{
  if (m_wszPopupText) T2GUIElement::Show();
}

// Index 0 is the top byte, alpha, and index 3 the lowest, blue: 0x80FF0000 gives about 0.502, 1,
// 0, 0.
void AGUI2AnythingPopup::SplitColour(TUINT32 a_uiColour, TFLOAT a_afChannels[4])
{
  for (TINT32 i = 0; i < 4; i++) a_afChannels[i] = TFLOAT((a_uiColour >> (24 - 8 * i)) & 0xFF) * (1.0f / 255.0f);
}

TUINT32 AGUI2AnythingPopup::PackColour(const TFLOAT a_afChannels[4])
{
  TUINT32 uiColour = 0;
  // The fraction is cut off, not rounded: 0.5 gives 127. The mask keeps a value above 1 from
  // spilling into the next channel.
  for (TINT32 i = 0; i < 4; i++) uiColour |= (TUINT32(a_afChannels[i] * 255.0f) & 0xFF) << (24 - 8 * i);
  return uiColour;
}

// Alpha is blended like the colours: halfway from 0xFF000000 to 0xFFFFFFFF is 0xFF7F7F7F.
TUINT32 AGUI2AnythingPopup::LerpColour(TUINT32 a_uiFrom, TUINT32 a_uiTo, TFLOAT a_fT)
{
  TFLOAT afFrom[4], afTo[4], afOut[4];
  SplitColour(a_uiFrom, afFrom);
  SplitColour(a_uiTo, afTo);
  for (TINT32 i = 0; i < 4; i++) afOut[i] = afFrom[i] + (afTo[i] - afFrom[i]) * a_fT;
  return PackColour(afOut);
}
