/*
 * Sets up a power meter as a flat bar and feeds it a value that is split into a target and a
 * displayed one. Setup registers it hidden, and SetActive brings it out.
 */
#include "HUD/AGUI2NewPoolPower.h"

#include <algorithm>

#include "GUI/AGUI2Sections.h"
#include "HUD/AHudManager.h"

using namespace Vorlen;

AGUI2NewPoolPower::~AGUI2NewPoolPower()
{
  // The HUD was given a pointer it does not own, so the element has to leave before it is
  // destroyed.
  RemoveFromHud();
}

TBOOL AGUI2NewPoolPower::Setup(TINT32, TINT32, TUINT32 a_uiDisplayMask)
{
  if (AHudManager* pHud = AHudManager::GetSingleton()) pHud->AddElement(this, TFALSE, TTRUE, TFALSE);
  SetHidden(TTRUE);
  SetDisplayMask(a_uiDisplayMask);
  GetBar().SetTranslation(0.0f, -15.0f);
  m_fTargetValue = 0.0f;
  GetBar().SetTextureSection(AGUI2Sections::Find("Pool_Power_Bar"));
  SetBandMode(TTRUE, "Tarquin_Red", "Tarquin_Red");
  GetFirstBracket().Hide();
  GetSecondBracket().Hide();
  return TTRUE;
}

void AGUI2NewPoolPower::SetActive(TBOOL a_bActive)
{
  m_bActive = a_bActive;
  GetBar().SetVisible(a_bActive);
  SetHidden(!a_bActive);
}

void AGUI2NewPoolPower::SetPower(TFLOAT a_fValue, TBOOL a_bImmediate)
{
  m_fTargetValue = std::clamp(a_fValue, 0.0f, 1.0f);
  // Otherwise only the target moves here.
  if (a_bImmediate) m_fDisplayedValue = m_fTargetValue;
}
