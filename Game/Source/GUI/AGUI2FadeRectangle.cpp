/*
 * Blends four colour channels over time. StartFade splits both colours, resets the clock and
 * attaches the rectangle to the GUI root; each Tick then mixes and repacks the channels until the
 * time is over. Calling StartFade during a fade replaces it.
 */
#include "GUI/AGUI2FadeRectangle.h"

#include "GUI/AGUI2.h"
#include "Math/TMath.h"

using namespace Vorlen;

AGUI2FadeRectangle::AGUI2FadeRectangle() : m_bActive(TFALSE), m_fDuration(0.0f), m_fElapsed(0.0f), m_aiStart{}, m_aiEnd{}
{
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  SetDimensions(fWidth, fHeight);
}

AGUI2FadeRectangle::~AGUI2FadeRectangle()
{
  RemoveSelf();
}

void AGUI2FadeRectangle::StartFade(TUINT32 a_uiFromARGB, TUINT32 a_uiToARGB, TFLOAT a_fDuration)
{
  SetColour(a_uiFromARGB);
  for (TINT32 i = 0; i < 4; i++)
  {
    // Shifts of 24, 16, 8 and 0: 0x80FF0000 splits into 128, 255, 0, 0.
    const TINT32 iShift = 24 - 8 * i;
    m_aiStart[i] = TINT32((a_uiFromARGB >> iShift) & 0xFF);
    m_aiEnd[i] = TINT32((a_uiToARGB >> iShift) & 0xFF);
  }
  m_fDuration = a_fDuration;
  m_fElapsed = 0.0f;
  m_bActive = TTRUE;
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL) pRoot->AddChildTail(*this);
}

void AGUI2FadeRectangle::Tick(TFLOAT a_fDeltaTime)
{
  if (!m_bActive) return;
  // Without a duration the fade is over at once (no division by 0).
  const TFLOAT t = m_fDuration > 0.0f ? m_fElapsed / m_fDuration : 1.0f;
  TUINT32 uiColour = 0;
  for (TINT32 i = 0; i < 4; i++)
  {
    const TINT32 iChannel = TINT32(TMath::LerpNoOvershoot(TFLOAT(m_aiStart[i]), TFLOAT(m_aiEnd[i]), t));
    uiColour = (uiColour << 8) | (TUINT32(iChannel) & 0xFF);
  }
  SetColour(uiColour);
  // The time moves on after the colour is set. With a duration of 1 and steps of 0.5 the ticks
  // show t = 0, 0.5 and 1, and the third one detaches the rectangle.
  m_fElapsed += a_fDeltaTime;
  if (m_fElapsed > m_fDuration)
  {
    m_bActive = TFALSE;
    RemoveSelf();
  }
}
