// Barn pool's aim: the speeds and accelerations of the two aim axes (the
// longer an axis is held, the faster the aim moves; half a second without
// input resets both), the aim point kept 1.0 from the cue ball, the stroke's
// contact and the view that watches the strike.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

struct APoolAim
{
  static constexpr Vorlen::TFLOAT MIN_ACCELERATION = 0.007f;
  static constexpr Vorlen::TFLOAT MAX_ACCELERATION = 0.05f;
  static constexpr Vorlen::TFLOAT IDLE_RESET = 0.5f;
  static constexpr Vorlen::TFLOAT AIM_DISTANCE = 1.0f;
  static constexpr Vorlen::TFLOAT CONTACT_POWER = -2.0f;

  Vorlen::TFLOAT m_afSpeed[2] = {0.0f, 0.0f};
  Vorlen::TFLOAT m_afAcceleration[2] = {MIN_ACCELERATION, MIN_ACCELERATION};
  Vorlen::TBOOL m_abHeld[2] = {TFALSE, TFALSE};
  // Shared by both axes.
  Vorlen::TFLOAT m_fIdleClock = 0.0f;

  // A digital press on an axis (0 x, 1 y) in the sign's direction; a
  // reversal starts again from the least acceleration.
  void Press(Vorlen::TINT32 a_iAxis, Vorlen::TFLOAT a_fSign, Vorlen::TFLOAT a_fHeldThreshold);
  // An analog value on an axis, scaled by its acceleration.
  void Push(Vorlen::TINT32 a_iAxis, Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fHeldThreshold);
  // Held axes accelerate by dt * dt * 0.9, idle ones slow by dt * dt * 0.03
  // and reset after 0.5 s; y first, then x.
  void UpdateAcceleration(Vorlen::TFLOAT a_fDeltaTime);
  void ClearHeld() { m_abHeld[0] = m_abHeld[1] = TFALSE; }
  // A mouse's motion (pixels) times the sensitivity, each axis scaled to
  // the GUI's 800 x 600 by a_fScaleX and a_fScaleY.
  void MoveByMouse(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fSensitivity, Vorlen::TFLOAT a_fScaleX, Vorlen::TFLOAT a_fScaleY,
                   Vorlen::TFLOAT a_fDeltaTime);
  // A stick's two axis values; a stick at rest moves nothing.
  void MoveByStick(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);
};

// A mouse that reports the pointer's places: each place moves it by the way
// from the last one; the first only marks where it is.
struct APoolPointer
{
  Vorlen::TBOOL m_bPlaced = TFALSE;
  Vorlen::TFLOAT m_afPlace[2] = {0.0f, 0.0f};

  void Follow(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT& a_rfMoveX, Vorlen::TFLOAT& a_rfMoveY);
};

namespace APoolAimRules {

// The mouse's aim speed on one axis: |m|^1.3 / dt * scale * dt * 0.15 with
// the sign of m.
Vorlen::TFLOAT MouseSpeed(Vorlen::TFLOAT a_fValue, Vorlen::TFLOAT a_fScale, Vorlen::TFLOAT a_fDeltaTime);
// Turns the aim point about the cue ball by the x speed along right; with
// aim-ahead the move is undone when it would point behind the cue ball
// along the axis. The point then lies 1.0 from the cue ball, at least two
// radii off it, at the start height.
void MoveAimPoint(Vorlen::TVector4& a_rAimPoint, const Vorlen::TVector4& a_rCueBall, Vorlen::TFLOAT a_fStartHeight, Vorlen::TFLOAT a_fRadius,
                  const Vorlen::TVector4& a_rRight, Vorlen::TFLOAT a_fSpeed, Vorlen::TBOOL a_bMove, Vorlen::TBOOL a_bAimAhead,
                  const Vorlen::TVector4& a_rAxis);
// Steps that hold in every phase, ball in hand too: an aim point within
// two radii of the cue ball is pushed out to two radii; its height is the
// start height.
void KeepAimOffBall(Vorlen::TVector4& a_rAimPoint, const Vorlen::TVector4& a_rCueBall, Vorlen::TFLOAT a_fStartHeight, Vorlen::TFLOAT a_fRadius,
                    const Vorlen::TVector4& a_rAxis);
// The stroke has reached the ball.
inline Vorlen::TBOOL IsCueContact(Vorlen::TFLOAT a_fPower, Vorlen::TFLOAT a_fStrokeSpeed)
{
  return a_fPower <= APoolAim::CONTACT_POWER && a_fStrokeSpeed < 0.0f;
}
// The fixed view that watches a strike: 0 or 2 along the axis, 3 or 1
// across it.
Vorlen::TINT32 StrikeView(const Vorlen::TVector4& a_rAxis, const Vorlen::TVector4& a_rImpulse);

// The push the guide shows on a ball it meets: n from the contact point to
// the ball's centre (flat), a = speed * (d . n), b = the ball's velocity
// along n. The ball counts when a > 0 or b < 0: the push is n * (a - b),
// the speed becomes its length and a_rPush its direction (zero, with speed
// 0, when the speed is below 0.05). False when the ball does not count.
Vorlen::TBOOL GuidePush(const Vorlen::TVector4& a_rDirection, const Vorlen::TVector4& a_rContact, const Vorlen::TVector4& a_rCentre,
                        const Vorlen::TVector4& a_rVelocity, Vorlen::TFLOAT& a_rSpeed, Vorlen::TVector4& a_rPush);
// Dot a_iIndex of a_iCount: white fading from alpha 0x88 at the cue ball to
// 0x33 at the end.
Vorlen::TUINT32 GuideDotColour(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iCount);

}  // namespace APoolAimRules
