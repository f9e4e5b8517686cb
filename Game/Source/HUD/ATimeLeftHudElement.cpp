/*
 * Passes the HUD's calls on to one timer widget: Initialise attaches it to the HUD root and leaves
 * it hidden, and Show and Hide switch its clock along with the element's own state.
 */
#include "HUD/ATimeLeftHudElement.h"

#include <cmath>

#include "GUI/T2GUITextureSectionManager.h"
#include "HUD/AHudRoot.h"

using namespace Vorlen;

TDEFINE_CLASS(ATimeLeftHudElement, AHudElement, 0, 1)

ATimeLeftHudElement::~ATimeLeftHudElement()
{
  Deinitialise();
}

void ATimeLeftHudElement::GetDimensions(TINT32& a_riWidth, TINT32& a_riHeight)
{
  // Halves round away from zero: 95.5 gives 96.
  a_riWidth = TINT32(std::lround(m_oTimer.GetWidth()));
  a_riHeight = TINT32(std::lround(m_oTimer.GetHeight()));
}

TBOOL ATimeLeftHudElement::Initialise()
{
  // The timer's pictures are the GUI's: without them it stays empty.
  if (T2GUITextureSectionManager::IsOpen()) m_oTimer.Create(0.0f, 0.0f);
  m_oTimer.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  // Three quarters of the size Create gave, so this has to come after it: a width of 128 becomes
  // 96.
  m_oTimer.SetDimensions(0.75f * m_oTimer.GetWidth(), 0.75f * m_oTimer.GetHeight());
  AHudRoot::Attach(m_oTimer);
  Hide();
  return TTRUE;
}

void ATimeLeftHudElement::Deinitialise()
{
  m_oTimer.RemoveSelf();
}

void ATimeLeftHudElement::Show()
{
  m_oTimer.SetClockVisible(TTRUE);
  AHudElement::Show();
}

void ATimeLeftHudElement::Hide()
{
  m_oTimer.SetClockVisible(TFALSE);
  AHudElement::Hide();
}

void ATimeLeftHudElement::SetTotalTime(TFLOAT a_fSeconds)
{
  m_oTimer.Reset();
  m_oTimer.SetTotalTime(a_fSeconds);
}
