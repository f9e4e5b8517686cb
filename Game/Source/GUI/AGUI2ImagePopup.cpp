/*
 * Scales a centred picture by an opening value that Tick moves towards a target, times a pulse,
 * with both curves taken from a shared helper. SetImage comes first, since it attaches the picture
 * and resets the opening; SetOpen then animates from the current opening, while SetShown jumps to
 * the end. The tint is computed last in Tick and is skipped while the pop-up is hidden.
 */
#include "GUI/AGUI2ImagePopup.h"

#include <cmath>

#include "GUI/AGUI2PopupOpening.h"

using namespace Vorlen;

namespace {
constexpr TFLOAT kImagePopupPi = 3.1415927f;
}

AGUI2ImagePopup::AGUI2ImagePopup()
    : m_fPulseSpeed(AGUI2PopupOpening::DEFAULT_PULSE_SPEED),
      m_uiCycleColour(DEFAULT_CYCLE_COLOUR),
      m_fTargetOpen(0.0f),
      m_fOpen(0.0f),
      m_fPulsePhase(0.0f),
      m_fCyclePhase(0.0f),
      m_uiOptions(0)
{
}

void AGUI2ImagePopup::SetImage(T2GUITextureSection* a_pSection, TFLOAT a_fScale)
{
  m_oImage.SetTextureSectionAndSize(a_pSection);
  AddChildTail(m_oImage);
  m_oImage.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  SetDimensions(m_oImage.GetWidth(), m_oImage.GetHeight());
  m_fTargetOpen = 0.0f;
  m_fOpen = 0.0f;
  // Invisible until the first tick.
  m_oImage.GetTransform().SetZero();
  m_uiCycleColour = DEFAULT_CYCLE_COLOUR;
  Hide();
  m_fPulseSpeed = AGUI2PopupOpening::DEFAULT_PULSE_SPEED;
  GetTransform().Scale(a_fScale, a_fScale);
}

void AGUI2ImagePopup::SetOption(TINT32 a_iOption, TBOOL a_bOn) { AGUI2PopupOpening::SetOption(m_uiOptions, m_fPulsePhase, a_iOption, a_bOn); }

void AGUI2ImagePopup::SetOpen(TBOOL a_bOpen)
{
  if (m_fTargetOpen != 1.0f) m_fCyclePhase = 0.0f;
  m_fTargetOpen = a_bOpen ? 1.0f : 0.0f;
}

void AGUI2ImagePopup::SetShown(TBOOL a_bShown)
{
  SetVisible(a_bShown);
  m_fTargetOpen = a_bShown ? 1.0f : 0.0f;
  m_fOpen = m_fTargetOpen;
}

void AGUI2ImagePopup::SetColour(TUINT32) {}

void AGUI2ImagePopup::Tick(TFLOAT a_fDeltaTime)
{
  const TFLOAT fPulse = AGUI2PopupOpening::Pulse(m_uiOptions, m_fOpen, m_fTargetOpen, m_fPulsePhase, m_fPulseSpeed, a_fDeltaTime);
  // Skipped at rest while closed. A closing pop-up still gets its last pass, because the test sees
  // the opening before Advance changes it, and that pass can hide it.
  if (m_fOpen > 0.0f || m_fOpen != m_fTargetOpen)
  {
    m_fOpen = AGUI2PopupOpening::Advance(m_fOpen, m_fTargetOpen, a_fDeltaTime);
    const TFLOAT fSize = AGUI2PopupOpening::Curve(m_fOpen);
    SetVisible(fSize > 0.0f);
    m_oImage.GetTransform().SetIdentity();
    m_oImage.GetTransform().Scale(fSize * fPulse, fSize * fPulse);
  }
  UpdateColourCycle(a_fDeltaTime);
  T2GUIElement::Tick(a_fDeltaTime);
}

void AGUI2ImagePopup::UpdateColourCycle(TFLOAT a_fDeltaTime)
{
  if (!(m_uiOptions & (1u << AGUI2PopupOpening::OPTION_COLOUR_CYCLE)) || !IsVisible()) return;
  m_fCyclePhase += a_fDeltaTime * m_fPulseSpeed * CYCLE_RATE;
  const TFLOAT fFraction = m_fCyclePhase - floorf(m_fCyclePhase);
  // Half a sine per cycle: white at the start and end, the full colour in the middle.
  const TFLOAT fC = sinf(fFraction * kImagePopupPi);
  const TFLOAT fWhite = (1.0f - fC) * 255.0f;
  TUINT32 uiColour = 0xFF000000;
  // Each channel blends from 255 to its own value: for the default red, fC = 0.5 gives 255 for red
  // and 127 for green and blue.
  for (TINT32 iShift = 16; iShift >= 0; iShift -= 8)
    uiColour |= (TUINT32(TFLOAT((m_uiCycleColour >> iShift) & 0xFF) * fC + fWhite) & 0xFF) << iShift;
  m_oImage.SetColour(uiColour);
}
