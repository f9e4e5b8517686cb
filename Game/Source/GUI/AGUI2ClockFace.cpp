/*
 * Turns the time left on a countdown into a fraction and derives the stage's cue, the shake and
 * the sector from it. SetTimeLeft comes first; EnterStage then takes GetStageCue's result and
 * swaps the playing cue. TickShake reads the same fraction and relies on ToggleShake after each
 * swing. For the picture, SetSectorUVs has to run before PlaceVertices, which builds the vertices
 * from those coordinates.
 */
#include "GUI/AGUI2ClockFace.h"

#include <cmath>

#include "Math/TMath.h"
#include "Sound/ASoundManager.h"

using namespace Vorlen;

void AGUI2ClockFace::SetTimeLeft(TFLOAT a_fTimeLeft, TFLOAT a_fTotalTime)
{
  if (a_fTotalTime <= 0.0f)
  {
    m_fFraction = a_fTimeLeft > 0.0f ? 1.0f : 0.0f;
    return;
  }
  const TFLOAT fFraction = a_fTimeLeft / a_fTotalTime;
  m_fFraction = fFraction < 0.0f ? 0.0f : fFraction > 1.0f ? 1.0f : fFraction;
}

// Each limit belongs to the lower stage: 15 of 60 seconds gives 0.25 and no cue, 9 gives 0.15 and
// CUE_WARNING, 3 gives 0.05 and CUE_URGENT.
TINT32 AGUI2ClockFace::GetStageCue() const
{
  if (m_fFraction > 0.2f) return CUE_NONE;
  if (m_fFraction > 0.1f) return CUE_WARNING;
  if (m_fFraction > 0.0f) return CUE_URGENT;
  return CUE_EXPIRED;
}

TBOOL AGUI2ClockFace::EnterStage(TINT32 a_iCue)
{
  if (a_iCue == m_iCue) return TFALSE;
  // Recorded even without a sound manager, so a change of stage is reported once and not again on
  // the next call.
  m_iCue = a_iCue;
  StopCue();
  if (a_iCue != CUE_NONE)
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) m_iCueHandle = pSound->PlayCue(a_iCue);
  return TTRUE;
}

void AGUI2ClockFace::StopCue()
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (pSound && m_iCueHandle != -1) pSound->StopCue(m_iCueHandle);
  m_iCueHandle = -1;
}

void AGUI2ClockFace::PauseCue(TBOOL a_bPause)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  if (pSound && m_iCueHandle != -1) pSound->PauseCue(m_iCueHandle, a_bPause);
}

AGUI2ClockFace::SHAKE AGUI2ClockFace::TickShake(TFLOAT a_fDeltaTime)
{
  if (m_fFraction > 0.2f) return SHAKE_NONE;
  if (m_fFraction > 0.0f)
  {
    m_fExpiredTime = 0.0f;
    m_fShakeInterval = m_fFraction > 0.1f ? 0.25f : 0.1f;
  }
  else
  {
    m_fShakeInterval = 0.01f;
    m_fExpiredTime += a_fDeltaTime;
    // From here on the shake timer stands still and the answer stays upright until ResetShake runs
    // or time is left again.
    if (m_fExpiredTime > 1.0f) return SHAKE_UPRIGHT;
  }
  m_fShakeTimer += a_fDeltaTime;
  // The timer is not restarted here: without ToggleShake, the following calls would keep asking
  // for a swing.
  return m_fShakeTimer >= m_fShakeInterval ? SHAKE_SWING : SHAKE_NONE;
}

void AGUI2ClockFace::ToggleShake()
{
  // The exact comparison works because the angle is only ever assigned 0 or plus or minus the
  // magnitude. From 0 the first swing goes to minus.
  m_fShakeAngle = m_fShakeAngle == -m_fShakeMagnitude ? m_fShakeMagnitude : -m_fShakeMagnitude;
  m_fShakeTimer = 0.0f;
}

void AGUI2ClockFace::ResetShake()
{
  m_fShakeAngle = 0.0f;
  m_fShakeTimer = 0.0f;
  m_fExpiredTime = 0.0f;
}

namespace {

void ClockFaceSetUVs(T2GUIPolygon& a_rPolygon, const TVector2& a_r0, const TVector2& a_r1, const TVector2& a_r3, const TVector2& a_r4)
{
  TVector2* pUVs = a_rPolygon.GetUVs();
  if (!pUVs || a_rPolygon.GetNumVertices() < 5) return;
  pUVs[0] = a_r0;
  pUVs[1] = a_r1;
  pUVs[2] = TVector2(0.5f, 0.5f);
  pUVs[3] = a_r3;
  pUVs[4] = a_r4;
}

}  // namespace

// The ray from the centre crosses to another edge of the square at 45 and 135 degrees of each half
// turn, hence three cases per half, with tan kept between -1 and 1. A fraction of 0.25 gives fA =
// pi/2 and the edge point (0, 0.5); 0.75 gives fB = pi/2 and (1, 0.5).
void AGUI2ClockFace::SetSectorUVs(T2GUIPolygon& a_rFirstHalf, T2GUIPolygon& a_rSecondHalf, TFLOAT a_fFraction)
{
  const TFLOAT fQuarter = TMath::PI / 4.0f;
  const TFLOAT fThreeQuarters = 3.0f * TMath::PI / 4.0f;
  const TFLOAT fA = TMath::TWO_PI * a_fFraction;
  const TFLOAT fB = fA - TMath::PI;
  if (fB < 0.0f)
    a_rSecondHalf.Hide();
  else
  {
    a_rSecondHalf.Show();
    const TVector2 v0(0.5f, 1.0f);
    if (fB < fQuarter)
    {
      const TVector2 v((std::tan(fB) + 1.0f) / 2.0f, 1.0f);
      ClockFaceSetUVs(a_rSecondHalf, v0, v, v, v);
    }
    else if (fB < fThreeQuarters)
    {
      const TVector2 v(1.0f, (std::tan(TMath::HALF_PI - fB) + 1.0f) / 2.0f);
      ClockFaceSetUVs(a_rSecondHalf, v0, TVector2(1.0f, 1.0f), v, v);
    }
    else
      ClockFaceSetUVs(a_rSecondHalf, v0, TVector2(1.0f, 1.0f), TVector2(1.0f, 0.0f), TVector2((std::tan(TMath::PI - fB) + 1.0f) / 2.0f, 0.0f));
  }
  const TVector2 v0(0.5f, 0.0f);
  if (fA <= fQuarter)
  {
    const TVector2 v((1.0f - std::tan(fA)) / 2.0f, 0.0f);
    ClockFaceSetUVs(a_rFirstHalf, v0, v, v, v);
  }
  else if (fA <= fThreeQuarters)
  {
    const TVector2 v(0.0f, (std::tan(fA - TMath::HALF_PI) + 1.0f) / 2.0f);
    ClockFaceSetUVs(a_rFirstHalf, v0, TVector2(0.0f, 0.0f), v, v);
  }
  else if (fA <= TMath::PI)
    ClockFaceSetUVs(a_rFirstHalf, v0, TVector2(0.0f, 0.0f), TVector2(0.0f, 1.0f), TVector2((1.0f - std::tan(TMath::PI - fA)) / 2.0f, 1.0f));
  else
    ClockFaceSetUVs(a_rFirstHalf, v0, TVector2(0.0f, 0.0f), TVector2(0.0f, 1.0f), TVector2(0.5f, 1.0f));
}

void AGUI2ClockFace::PlaceVertices(T2GUIPolygon& a_rPolygon, TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  TVector2* pVertices = a_rPolygon.GetVertices();
  const TVector2* pUVs = a_rPolygon.GetUVs();
  if (!pVertices || !pUVs) return;
  for (TUINT32 i = 0; i < a_rPolygon.GetNumVertices(); i++) pVertices[i] = TVector2((pUVs[i].x - 0.5f) * a_fWidth, (pUVs[i].y - 0.5f) * a_fHeight);
  a_rPolygon.InvalidateDimensions();
}

void AGUI2ClockFace::SetColour(T2GUIPolygon& a_rA, T2GUIPolygon& a_rB, TUINT32 a_uiColour, TFLOAT a_fAlpha)
{
  a_rA.SetColour(a_uiColour);
  a_rA.SetAlpha(a_fAlpha);
  a_rB.SetColour(a_uiColour);
  a_rB.SetAlpha(a_fAlpha);
}
