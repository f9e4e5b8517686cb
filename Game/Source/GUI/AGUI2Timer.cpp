/*
 * Turns the time left into a clock picture: AGUI2ClockFace works out the fraction, the stage and
 * the shake, and this class applies them to the backing and the two sweep polygons. SetTimeLeft
 * drives the colour and the sector, while Tick only drives the shake. Create has to run before the
 * sector can be drawn, and SetTotalTime before the SetTimeLeft that should use the new total.
 */
#include "GUI/AGUI2Timer.h"

#include "GUI/AGUI2Sections.h"
#include "Vorlen/TDebug.h"

#include <initializer_list>

using namespace Vorlen;

AGUI2Timer::AGUI2Timer()
    : m_pClockTextureSection(TNULL),
      m_fTotalTime(1.0f),
      m_fBackingWidth(0.0f),
      m_fBackingHeight(0.0f),
      m_oFace(SHAKE_ANGLE),
      m_bPaused(TFALSE)
{
}

void AGUI2Timer::Create(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  T2GUITextureSection* pBackingTexSec = AGUI2Sections::Find("backing");
  TASSERT(TDebug_IsValidAddress( pBackingTexSec ));
  m_fBackingWidth = AGUI2Sections::Width(pBackingTexSec);
  m_fBackingHeight = AGUI2Sections::Height(pBackingTexSec);
  TFLOAT fWidth = a_fWidth, fHeight = a_fHeight;
  // A width of 0 takes both sizes from the backing, even when a height was given. With a 200 by
  // 100 backing, width 50 and height 0 give 50 by 25.
  if (fWidth == 0.0f)
  {
    fWidth = m_fBackingWidth;
    fHeight = m_fBackingHeight;
  }
  else if (fHeight == 0.0f)
    fHeight = m_fBackingWidth != 0.0f ? m_fBackingHeight / m_fBackingWidth * fWidth : 0.0f;
  m_oGroup.SetDimensions(fWidth, fHeight);
  AddChildTail(m_oGroup);
  m_oBacking.SetDimensions(fWidth, fHeight);
  m_oBacking.SetTextureSection(pBackingTexSec);
  m_oGroup.AddChildTail(m_oBacking);
  T2GUIElement::SetDimensions(fWidth, fHeight);

  m_pClockTextureSection = AGUI2Sections::Find("clockwhite");
  TASSERT(TDebug_IsValidAddress( m_pClockTextureSection ));
  for (T2GUIPolygon* pSweep : {&m_oSweepRight, &m_oSweepLeft})
  {
    // A repeated Create keeps the vertices already made.
    if (!pSweep->GetVertices()) pSweep->Create(5);
    pSweep->SetMaterial(AGUI2Sections::Material(m_pClockTextureSection));
    pSweep->SetTransform(0.0f, fHeight * 0.05f, 0.0f);
    pSweep->SetAlpha(0.5f);
    m_oBacking.AddChildTail(*pSweep);
  }
  m_fTotalTime = 1.0f;
  // Needs the clock section found above, since UpdateSector returns without it.
  SetTimeLeft(1.0f);
  m_bPaused = TFALSE;
}

void AGUI2Timer::TurnBacking(TFLOAT a_fAngle)
{
  // Starting from identity makes the angle absolute, so repeated swings do not add up.
  m_oBacking.GetTransform().SetIdentity();
  m_oBacking.GetTransform().Rotate(a_fAngle);
}

void AGUI2Timer::SetTimeLeft(TFLOAT a_fTimeLeft)
{
  m_oFace.SetTimeLeft(a_fTimeLeft, m_fTotalTime);
  const TINT32 iCue = m_oFace.GetStageCue();
  // Set on every call without a cue, so a clock given more time turns green again without Reset.
  if (iCue == AGUI2ClockFace::CUE_NONE) SetSweepColour(AGUI2ClockFace::COLOUR_GREEN);
  // The backing is turned before ToggleShake, in the same order as in Tick. The expired stage sets
  // no colour here, so the sector keeps the one it had.
  if (m_oFace.EnterStage(iCue))
  {
    TurnBacking(m_oFace.GetShakeAngle());
    m_oFace.ToggleShake();
    if (iCue == AGUI2ClockFace::CUE_WARNING)
      SetSweepColour(AGUI2ClockFace::COLOUR_YELLOW);
    else if (iCue == AGUI2ClockFace::CUE_URGENT)
      SetSweepColour(AGUI2ClockFace::COLOUR_RED);
  }
  UpdateSector();
}

void AGUI2Timer::UpdateSector()
{
  if (!m_pClockTextureSection) return;
  m_oSweepLeft.SetMaterial(m_pClockTextureSection->GetMaterial());
  m_oSweepRight.SetMaterial(m_pClockTextureSection->GetMaterial());
  AGUI2ClockFace::SetSectorUVs(m_oSweepLeft, m_oSweepRight, m_oFace.GetFraction());
  // The clock section is scaled as the timer is to its backing: a timer 100 wide on a backing of
  // 200 halves a section of 80 to 40, and 1.7 times that gives 68.
  const TFLOAT fWidth = m_fBackingWidth != 0.0f ? GetWidth() / m_fBackingWidth * m_pClockTextureSection->GetWidth() : 0.0f;
  const TFLOAT fHeight = m_fBackingHeight != 0.0f ? GetHeight() / m_fBackingHeight * m_pClockTextureSection->GetHeight() : 0.0f;
  AGUI2ClockFace::PlaceVertices(m_oSweepRight, fWidth * 1.7f, fHeight * 1.7f);
  AGUI2ClockFace::PlaceVertices(m_oSweepLeft, fWidth * 1.7f, fHeight * 1.7f);
}

void AGUI2Timer::Reset()
{
  SetSweepColour(AGUI2ClockFace::COLOUR_GREEN);
  m_oFace.ResetShake();
  m_oBacking.GetTransform().SetIdentity();
  m_oFace.SetCue(AGUI2ClockFace::CUE_NONE);
  StopSound();
  SetPaused(TFALSE);
}

void AGUI2Timer::SetPaused(TBOOL a_bPaused)
{
  // A repeated call with the same state does not reach the cue again.
  if (a_bPaused == m_bPaused) return;
  m_bPaused = a_bPaused;
  m_oFace.PauseCue(a_bPaused);
  if (a_bPaused) m_oBacking.GetTransform().SetIdentity();
}

void AGUI2Timer::StopSound()
{
  m_oFace.StopCue();
  m_oFace.SetCue(AGUI2ClockFace::CUE_NONE);
}

void AGUI2Timer::SetClockVisible(TBOOL a_bVisible)
{
  m_oBacking.SetVisible(a_bVisible);
  m_oSweepLeft.SetVisible(a_bVisible);
  m_oSweepRight.SetVisible(a_bVisible);
  // Stopped on showing as well as on hiding. Unlike StopSound, this does not set the cue to
  // CUE_NONE.
  m_oFace.StopCue();
  SetVisible(a_bVisible);
}

void AGUI2Timer::Tick(TFLOAT a_fDeltaTime)
{
  // The shake time stands still during a pause, so the backing stays as SetPaused left it until a
  // swing or a new stage turns it.
  if (m_bPaused) return;
  switch (m_oFace.TickShake(a_fDeltaTime))
  {
    case AGUI2ClockFace::SHAKE_UPRIGHT: m_oBacking.GetTransform().SetIdentity(); break;
    case AGUI2ClockFace::SHAKE_SWING:
      TurnBacking(m_oFace.GetShakeAngle());
      m_oFace.ToggleShake();
      break;
    default: break;
  }
}

void AGUI2Timer::SetDimensions(TFLOAT a_fWidth, TFLOAT a_fHeight)
{
  m_oBacking.SetDimensions(a_fWidth, a_fHeight);
  // The same 5 percent offset as in Create, taken from the new height: 100 gives 5.
  m_oSweepLeft.SetTransform(0.0f, a_fHeight * 0.05f, 0.0f);
  m_oSweepRight.SetTransform(0.0f, a_fHeight * 0.05f, 0.0f);
  T2GUIElement::SetDimensions(a_fWidth, a_fHeight);
  // The sector takes the new size at once, not at the owner's next time:
  // a clock resized after Create would show it at the old size till then.
  UpdateSector();
}

void AGUI2Timer::SetAlpha(TFLOAT a_fAlpha)
{
  m_oBacking.SetAlpha(a_fAlpha);
  m_oSweepLeft.SetAlpha(a_fAlpha * 0.5f);
  m_oSweepRight.SetAlpha(a_fAlpha * 0.5f);
}
