// The circular clock of a time limit: a backing picture with a clock face
// whose coloured sector shrinks as the time runs out (green, then yellow
// with a warning cue in the last fifth, red with an urgent cue in the last
// tenth, a final cue at zero). In the last fifth the backing shakes, faster
// as time runs out and very fast for one second after it has run out. The
// owner gives the total once and the time left every frame.
#pragma once

#include "GUI/AGUI2ClockFace.h"
#include "GUI/T2GUIRectangle.h"

class AGUI2Timer : public Vorlen::T2GUIElement
{
public:
  // 5 degrees.
  static constexpr Vorlen::TFLOAT SHAKE_ANGLE = 0.0872664675f;
  static constexpr Vorlen::TFLOAT SWEEP_ALPHA = 0.7f;

  AGUI2Timer();
  ~AGUI2Timer() override = default;

  // Builds the clock; a width of 0 takes the backing's size, a height of 0
  // its proportions.
  void Create(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  void SetTotalTime(Vorlen::TFLOAT a_fTotalTime) { m_fTotalTime = a_fTotalTime; }
  // Fraction, stage, cue, colour and sector.
  void SetTimeLeft(Vorlen::TFLOAT a_fTimeLeft);
  // Green, upright, no stage, no cue, running.
  void Reset();
  // Pauses or resumes the playing cue; pausing sets the backing upright.
  void SetPaused(Vorlen::TBOOL a_bPaused);
  void StopSound();
  Vorlen::TBOOL IsWarning() const { return m_oFace.GetCue() == AGUI2ClockFace::CUE_WARNING; }
  Vorlen::TBOOL IsUrgent() const { return m_oFace.GetCue() == AGUI2ClockFace::CUE_URGENT; }
  Vorlen::TBOOL IsExpired() const { return m_oFace.GetCue() == AGUI2ClockFace::CUE_EXPIRED; }
  // More than a second since the time ran out.
  Vorlen::TBOOL HasExpiredLong() const { return m_oFace.GetExpiredTime() > 1.0f; }
  // Shows or hides the clock and the timer, and stops the playing cue.
  virtual void SetClockVisible(Vorlen::TBOOL a_bVisible);

  // The shake; the children are not ticked.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  void SetDimensions(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight) override;
  // The backing's; the sector's is half of it.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;

  Vorlen::TFLOAT GetFraction() const { return m_oFace.GetFraction(); }
  Vorlen::TFLOAT GetShakeInterval() const { return m_oFace.GetShakeInterval(); }
  Vorlen::T2GUIRectangle& GetBacking() { return m_oBacking; }
  Vorlen::T2GUIPolygon& GetSweepLeft() { return m_oSweepLeft; }
  Vorlen::T2GUIPolygon& GetSweepRight() { return m_oSweepRight; }

private:
  void SetSweepColour(Vorlen::TUINT32 a_uiColour) { AGUI2ClockFace::SetColour(m_oSweepLeft, m_oSweepRight, a_uiColour, SWEEP_ALPHA); }
  // Upright, then turned by the angle.
  void TurnBacking(Vorlen::TFLOAT a_fAngle);
  void UpdateSector();

  T2GUIElement m_oGroup;
  Vorlen::T2GUIRectangle m_oBacking;
  Vorlen::T2GUIPolygon m_oSweepLeft;
  Vorlen::T2GUIPolygon m_oSweepRight;
  Vorlen::T2GUITextureSection* m_pClockTextureSection;
  Vorlen::TFLOAT m_fTotalTime;
  Vorlen::TFLOAT m_fBackingWidth;
  Vorlen::TFLOAT m_fBackingHeight;
  AGUI2ClockFace m_oFace;
  Vorlen::TBOOL m_bPaused;
};
