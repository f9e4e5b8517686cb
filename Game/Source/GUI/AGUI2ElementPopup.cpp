/*
 * Scales a child element by an opening value that Tick moves toward a target. SetOpen changes only
 * the target, while SetShown sets value, target and visibility together; AGUI2PopupOpening
 * supplies the curve, the step and the pulse factor. m_bWasVisible lets Tick notice when the owner
 * has changed the visibility directly.
 */
#include "GUI/AGUI2ElementPopup.h"

#include "GUI/AGUI2PopupOpening.h"

using namespace Vorlen;

AGUI2ElementPopup::AGUI2ElementPopup()
    : m_fPulseSpeed(AGUI2PopupOpening::DEFAULT_PULSE_SPEED),
      m_pElement(TNULL),
      m_fTargetOpen(0.0f),
      m_fOpen(0.0f),
      m_fPulsePhase(0.0f),
      m_uiOptions(0),
      m_bWasVisible(TFALSE)
{
}

void AGUI2ElementPopup::SetElement(T2GUIElement* a_pElement)
{
  m_pElement = a_pElement;
  m_fPulsePhase = 1.0f;
  m_uiOptions |= 1u << AGUI2PopupOpening::OPTION_PULSE;
  if (m_pElement)
  {
    AddChildTail(*m_pElement);
    m_pElement->SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
    SetDimensions(m_pElement->GetWidth(), m_pElement->GetHeight());
    m_pElement->GetTransform().SetIdentity();
    m_pElement->GetTransform().Scale(0.01f, 0.01f);
  }
  m_fTargetOpen = 0.0f;
  m_fOpen = 0.0f;
  Hide();
  // Matches the Hide above, so the next Tick does not take it for a change by the owner.
  m_bWasVisible = TFALSE;
  m_fPulseSpeed = AGUI2PopupOpening::DEFAULT_PULSE_SPEED;
}

void AGUI2ElementPopup::SetOption(TINT32 a_iOption, TBOOL a_bOn) { AGUI2PopupOpening::SetOption(m_uiOptions, m_fPulsePhase, a_iOption, a_bOn); }

void AGUI2ElementPopup::SetOpen(TBOOL a_bOpen) { m_fTargetOpen = a_bOpen ? 1.0f : 0.0f; }

void AGUI2ElementPopup::SetShown(TBOOL a_bShown)
{
  SetVisible(a_bShown);
  m_fTargetOpen = a_bShown ? 1.0f : 0.0f;
  m_fOpen = m_fTargetOpen;
  m_bWasVisible = a_bShown;
}

void AGUI2ElementPopup::Tick(TFLOAT a_fDeltaTime)
{
  // Shown or hidden directly by the owner: open or closed at once.
  if (IsVisible() != m_bWasVisible) SetShown(IsVisible());
  if (!IsVisible() && m_fTargetOpen == 0.0f)
  {
    T2GUIElement::Tick(a_fDeltaTime);
    return;
  }
  const TFLOAT fPulse = AGUI2PopupOpening::Pulse(m_uiOptions, m_fOpen, m_fTargetOpen, m_fPulsePhase, m_fPulseSpeed, a_fDeltaTime);
  // A fully open pop-up still enters, because the pulse factor has to reach its scale each tick.
  if (m_fOpen > 0.0f || m_fOpen != m_fTargetOpen)
  {
    m_fOpen = AGUI2PopupOpening::Advance(m_fOpen, m_fTargetOpen, a_fDeltaTime);
    const TFLOAT fSize = AGUI2PopupOpening::Curve(m_fOpen);
    // When closing reaches size 0 this hides the pop-up; the next Tick sees the change and settles
    // it through SetShown.
    SetVisible(fSize > 0.0f);
    if (m_pElement)
    {
      // Starts from identity, as the scales would otherwise multiply up from tick to tick.
      m_pElement->GetTransform().SetIdentity();
      const TFLOAT fScale = fSize > 0.0f ? fSize * fPulse : CLOSED_SCALE;
      m_pElement->GetTransform().Scale(fScale, fScale);
    }
  }
  T2GUIElement::Tick(a_fDeltaTime);
}
