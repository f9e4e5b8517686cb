// What the countdown clocks share (the timer and the portrait's stopwatch):
// the fraction of time left, its stage and the stage's sound cue, the shake
// of the last fifth, and the sector of the face drawn by two polygons of
// five vertices each (the first half turn from 12 o'clock counterclockwise
// to 6 o'clock, and the rest).
#pragma once

#include "GUI/T2GUIPolygon.h"

class AGUI2ClockFace
{
public:
  static constexpr Vorlen::TINT32 CUE_NONE = -1;
  static constexpr Vorlen::TINT32 CUE_WARNING = 173;
  static constexpr Vorlen::TINT32 CUE_URGENT = 172;
  static constexpr Vorlen::TINT32 CUE_EXPIRED = 176;
  static constexpr Vorlen::TUINT32 COLOUR_GREEN = 0xFF00FF00;
  static constexpr Vorlen::TUINT32 COLOUR_YELLOW = 0xFFFFC800;
  static constexpr Vorlen::TUINT32 COLOUR_RED = 0xFFFF0500;

  // What a shake step asks of the clock's picture.
  enum SHAKE : Vorlen::TINT32
  {
    SHAKE_NONE,
    // Set upright: it rests after a second of expired shaking.
    SHAKE_UPRIGHT,
    // Turn by GetShakeAngle, then ToggleShake.
    SHAKE_SWING,
  };

  // The swing of a shake step, in radians.
  explicit AGUI2ClockFace(Vorlen::TFLOAT a_fShakeAngle) : m_fShakeMagnitude(a_fShakeAngle) {}

  // Time left over the total, clipped to [0, 1]; a total of 0 or less
  // counts as full until the time is up, then empty.
  void SetTimeLeft(Vorlen::TFLOAT a_fTimeLeft, Vorlen::TFLOAT a_fTotalTime);
  Vorlen::TFLOAT GetFraction() const { return m_fFraction; }
  // The stage's cue of the fraction.
  Vorlen::TINT32 GetStageCue() const;
  // A stage other than the current one becomes current: the playing cue
  // stops and the stage's own plays. False when it is already current.
  Vorlen::TBOOL EnterStage(Vorlen::TINT32 a_iCue);
  // Stops the playing cue; the stage stays.
  void StopCue();
  void PauseCue(Vorlen::TBOOL a_bPause);
  Vorlen::TINT32 GetCue() const { return m_iCue; }
  void SetCue(Vorlen::TINT32 a_iCue) { m_iCue = a_iCue; }
  Vorlen::TINT32 GetCueHandle() const { return m_iCueHandle; }

  // One frame of the shake of the last fifth.
  SHAKE TickShake(Vorlen::TFLOAT a_fDeltaTime);
  Vorlen::TFLOAT GetShakeAngle() const { return m_fShakeAngle; }
  // To minus the swing unless it is exactly that, then to plus; the timer
  // restarts.
  void ToggleShake();
  // Angle 0, timers 0.
  void ResetShake();
  Vorlen::TFLOAT GetShakeInterval() const { return m_fShakeInterval; }
  Vorlen::TFLOAT GetExpiredTime() const { return m_fExpiredTime; }

  // The texture coordinates of both polygons for the fraction; the second
  // is hidden below half a turn, shown above.
  static void SetSectorUVs(Vorlen::T2GUIPolygon& a_rFirstHalf, Vorlen::T2GUIPolygon& a_rSecondHalf, Vorlen::TFLOAT a_fFraction);
  // Each vertex at ((u - 0.5) x width, (v - 0.5) x height) from the origin.
  static void PlaceVertices(Vorlen::T2GUIPolygon& a_rPolygon, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight);
  // The colour, then the alpha, on both.
  static void SetColour(Vorlen::T2GUIPolygon& a_rA, Vorlen::T2GUIPolygon& a_rB, Vorlen::TUINT32 a_uiColour, Vorlen::TFLOAT a_fAlpha);

private:
  Vorlen::TFLOAT m_fShakeMagnitude;
  Vorlen::TINT32 m_iCue = CUE_NONE;
  Vorlen::TINT32 m_iCueHandle = -1;
  Vorlen::TFLOAT m_fFraction = 0.0f;
  Vorlen::TFLOAT m_fShakeTimer = 0.0f;
  Vorlen::TFLOAT m_fExpiredTime = 0.0f;
  Vorlen::TFLOAT m_fShakeAngle = 0.0f;
  Vorlen::TFLOAT m_fShakeInterval = 0.0f;
};
