/*
 * Turns the game's day time into the rotation of two clock hands and the choice of a sign. The
 * constructor looks up the pictures, Initialise attaches the face to the HUD root and the other
 * parts to the face, and Update sets the angles and the sign on each call. Showing or hiding the
 * face therefore carries the whole clock.
 */
#include "HUD/AGameTimeHudElement.h"

#include "GUI/AGUI2Sections.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIRenderer.h"
#include "HUD/AHudRoot.h"
#include "Helpers/AGameTimeManager.h"
#include "Math/TMath.h"

using namespace Vorlen;

TDEFINE_CLASS(AGameTimeHudElement, AHudElement, 0, 1)

void AGameTimeHudElement::ClockHand::PreRender()
{
  T2GUIRectangle::PreRender();
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer())
  {
    const TVector2 vZero(0.0f, 0.0f);
    // Pushed after the element's own transform, so the shift happens inside the rotated space.
    // PostRender has to pop it first to keep the stack balanced.
    pRenderer->PushTransform(m_oPivot, vZero, vZero);
  }
}

void AGameTimeHudElement::ClockHand::PostRender()
{
  if (T2GUIRenderer* pRenderer = T2GUI::GetRenderer()) pRenderer->PopTransform();
  T2GUIRectangle::PostRender();
}

AGameTimeHudElement::AGameTimeHudElement() : AHudElement(0x80004)
{
  // The order has to match the Section enum, which indexes the result.
  static const char* const s_aClockSections[NUM_SECTIONS] = {"am", "pm", "clockface", "clockarm_small", "clockarm_big"};
  for (TINT32 i = 0; i < NUM_SECTIONS; i++) m_apSections[i] = AHudRoot::Section(s_aClockSections[i]);
}

AGameTimeHudElement::~AGameTimeHudElement()
{
  Deinitialise();
}

void AGameTimeHudElement::GetDimensions(TINT32& a_riWidth, TINT32& a_riHeight)
{
  a_riWidth = TINT32(m_oFace.GetWidth());
  a_riHeight = TINT32(m_oFace.GetHeight());
}

void AGameTimeHudElement::InitialiseHand(ClockHand& a_rHand, T2GUITextureSection* a_pSection, T2GUIElement& a_rFace)
{
  AGUI2Sections::Apply(a_rHand, a_pSection);
  // Raises the picture by half its height, 20 for an arm 40 high, so that its base lies on the
  // centre of rotation.
  a_rHand.GetPivot().SetTranslation(0.0f, -0.5f * a_rHand.GetHeight());
  a_rFace.AddChildTail(a_rHand);
}

TBOOL AGameTimeHudElement::Initialise()
{
  AGUI2Sections::Apply(m_oFace, m_apSections[SECTION_FACE]);
  m_oFace.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  AHudRoot::Attach(m_oFace);
  AGUI2Sections::Apply(m_oSign, m_apSections[SECTION_AM]);
  m_oFace.AddChildTail(m_oSign);
  InitialiseHand(m_oHourHand, m_apSections[SECTION_SMALL_ARM], m_oFace);
  InitialiseHand(m_oMinuteHand, m_apSections[SECTION_BIG_ARM], m_oFace);
  return TTRUE;
}

void AGameTimeHudElement::Deinitialise()
{
  m_oMinuteHand.RemoveSelf();
  m_oSign.RemoveSelf();
  m_oHourHand.RemoveSelf();
  m_oFace.RemoveSelf();
}

void AGameTimeHudElement::Show()
{
  m_oFace.Show();
  AHudElement::Show();
}

void AGameTimeHudElement::Hide()
{
  m_oFace.Hide();
  AHudElement::Hide();
}

// A day time of 625 is 45000 seconds, or 12:30: the hour hand is 1800 / 43200 of a turn past the
// top, 15 degrees, and the minute hand is half a turn round.
void AGameTimeHudElement::GetHandAngles(TFLOAT a_fDayTime, TFLOAT& a_rfHour, TFLOAT& a_rfMinute)
{
  static const TFLOAT s_fHalfDay = 86400.0f * 0.5f;
  TFLOAT fSeconds = 72.0f * a_fDayTime;
  // Only a time past the day's end wraps.
  if (fSeconds > 86400.0f) fSeconds -= 86400.0f;
  a_rfHour = 2.0f * TMath::PI * (fSeconds <= s_fHalfDay ? fSeconds / s_fHalfDay : (fSeconds - s_fHalfDay) / s_fHalfDay);
  const TUINT32 uiHours = TUINT32(fSeconds) / 3600;
  a_rfMinute = (fSeconds - 3600.0f * TFLOAT(uiHours)) * (1.0f / 60.0f) * (1.0f / 60.0f) * 2.0f * TMath::PI;
}

void AGameTimeHudElement::Update(TFLOAT)
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  // Without a time manager the hands and the sign keep their last state.
  if (!pTime) return;
  TFLOAT fHour, fMinute;
  GetHandAngles(pTime->GetDayTime(), fHour, fMinute);
  AHudRoot::SetRotation(m_oHourHand, fHour);
  AHudRoot::SetRotation(m_oMinuteHand, fMinute);
  const TINT32 iPhase = pTime->GetCurrentDayPhase();
  // Phases 0 to 2 give "am"; any other value, negative ones included, gives "pm".
  m_oSign.SetTextureSection(m_apSections[iPhase >= 0 && iPhase <= 2 ? SECTION_AM : SECTION_PM]);
}
