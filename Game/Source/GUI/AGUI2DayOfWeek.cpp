/*
 * Shows the day's name by running one countdown: Create links the hidden text into the GUI, Show
 * picks the string and restarts the countdown, and Tick fades the text and finally hides it.
 */
#include "GUI/AGUI2DayOfWeek.h"

#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "T2Locale/T2Locale.h"

using namespace Vorlen;

AGUI2DayOfWeek::AGUI2DayOfWeek() : m_fTimer(0.0f), m_fFadeTime(0.0f) {}

AGUI2DayOfWeek::~AGUI2DayOfWeek()
{
  m_oText.RemoveSelf();
  RemoveSelf();
}

void AGUI2DayOfWeek::Create()
{
  m_oText.Create(T2GUIFontManager::FindFont("Rekord26"), 0.0f);
  m_oText.Hide();
  m_oText.SetTransform(0.0f, -130.0f, 0.0f);
  AddChildTail(m_oText);
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(*this);
}

void AGUI2DayOfWeek::Show(TINT32 a_iDay)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  const TINT32 iString = a_iDay == 6 ? 1168 : 1169 + a_iDay;
  m_oText.SetTextAndFitWidth(pLocale ? pLocale->GetString(iString) : TNULL);
  m_oText.Show();
  m_oText.SetAlpha(1.0f);
  m_fTimer = SHOW_TIME;
  m_fFadeTime = FADE_TIME;
}

void AGUI2DayOfWeek::Remove()
{
  m_oText.RemoveSelf();
}

void AGUI2DayOfWeek::Tick(TFLOAT a_fDeltaTime)
{
  if (m_fTimer <= 0.0f)
  {
    m_oText.Hide();
    return;
  }
  // The factor is one over FADE_TIME and has to change with it: 2 s left gives full alpha, 1 s
  // gives 0.5.
  if (m_fTimer < m_fFadeTime) m_oText.SetAlpha(m_fTimer * 0.5f);
  m_fTimer -= a_fDeltaTime;
}
