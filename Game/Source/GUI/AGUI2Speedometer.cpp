/*
 * Shows a speed as text with its unit as a child of the number, so one attachment places both.
 * SetSpeed just writes the buffer; Update copies it into the text box while the display is active.
 * It starts inactive, so SetVisible must switch it on first.
 */
#include "GUI/AGUI2Speedometer.h"

#include "GUI/T2GUIFontManager.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

AGUI2Speedometer::AGUI2Speedometer() : m_wszSpeed{}, m_bActive(TFALSE) {}

AGUI2Speedometer::~AGUI2Speedometer()
{
  // The unit leaves the number before the number leaves its parent.
  m_oUnitText.RemoveSelf();
  m_oSpeedText.RemoveSelf();
}

void AGUI2Speedometer::Create(T2GUIElement* a_pParent)
{
  m_oSpeedText.Create(T2GUIFontManager::FindFont("Rekord26"), 0.0f);
  m_oSpeedText.SetTextAndFitWidth(m_wszSpeed);
  m_oSpeedText.SetAttachment(T2GUIATTACHMENT_BOTTOMRIGHT, T2GUIATTACHMENT_BOTTOMRIGHT);
  m_oSpeedText.SetTransform(-100.0f, -20.0f, 0.0f);
  m_oSpeedText.SetColour(COLOUR_AMBER);
  m_oUnitText.Create(T2GUIFontManager::FindFont("Rekord18"), 0.0f);
  T2Locale* pLocale = T2Locale::GetSingleton();
  // The index is checked against the string count before the lookup, and a null result is replaced
  // below.
  const TWCHAR* wszUnit = pLocale && UNIT_TEXT < pLocale->GetNumStrings() ? pLocale->GetString(UNIT_TEXT) : TNULL;
  m_oUnitText.SetTextAndFitWidth(wszUnit ? wszUnit : u"");
  m_oUnitText.SetAttachment(T2GUIATTACHMENT_TOPRIGHT, T2GUIATTACHMENT_TOPLEFT);
  m_oUnitText.SetColour(COLOUR_AMBER);
  m_oSpeedText.AddChildTail(m_oUnitText);
  m_oSpeedText.GetTransform().Scale(1.25f, 1.25f);
  // With a null parent the texts are built but stay unattached.
  if (a_pParent) a_pParent->AddChildTail(m_oSpeedText);
}

void AGUI2Speedometer::SetSpeed(TFLOAT a_fSpeed)
{
  // The cast drops the fraction: 187.9 is written as 187.
  T2String16::Format(m_wszSpeed, SPEED_SIZE, u"%d", TINT32(a_fSpeed));
}

void AGUI2Speedometer::Update(TFLOAT)
{
  if (m_bActive) m_oSpeedText.SetTextAndFitWidth(m_wszSpeed);
}

void AGUI2Speedometer::SetVisible(TBOOL a_bVisible)
{
  m_bActive = a_bVisible;
  m_oSpeedText.SetVisible(a_bVisible);
}
