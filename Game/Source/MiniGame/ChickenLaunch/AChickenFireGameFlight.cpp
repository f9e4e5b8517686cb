// Chicken launch's flight: steering and speed, the glide, the lane and stall
// checks, boosts, rings and coins, and the flight phases.
#include "Math/TMath.h"
#include "MiniGame/ChickenLaunch/AChickenFireGame.h"

using namespace Vorlen;

namespace {

// Angles here are in radians. This limit is a quarter turn, so the bank stops at the chicken lying
// on its side.
constexpr TFLOAT MAX_BANK = 1.5707964f;
// SteerChicken uses the turn and pitch rates directly as the angle of one call's rotation, so
// these two limits are 1 and 2 degrees per update, not per unit of time.
constexpr TFLOAT MAX_TURN_RATE = 0.0174533f;
constexpr TFLOAT MAX_PITCH_RATE = 0.0349066f;
// Up is -y in this world, so the higher edge of the ceiling band is the smaller number: the band
// runs from y = -45 up to y = -50.
constexpr TFLOAT CEILING_LOW = -45.0f;
constexpr TFLOAT CEILING_HIGH = -50.0f;
// GetSpeed already returns its minimum of 10 below a power of one third, so a chicken at this
// power flies no slower than one at 0.3. The stall is judged by power, not by speed.
constexpr TFLOAT STALL_POWER = 0.2f;
constexpr TFLOAT STALL_DIVE_TIME = 2.0f;
// The flight runs toward -z, so a larger z lies further back. Beyond this z, flying backwards ends
// in a fall instead of a warning.
constexpr TFLOAT BEHIND_LAUNCH_Z = 100.0f;
// Cues and texts of the flight.
constexpr TINT32 CUE_RING = 134;
constexpr TINT32 CUE_RING_2 = 142;
constexpr TINT32 CUE_BEEP = 137;
constexpr TINT32 CUE_BOOST = 141;
constexpr TINT32 CUE_CLUCK = 151;
constexpr TINT32 CUE_MISS = 160;
constexpr TINT32 TEXT_BACKWARDS = 1044;
constexpr TINT32 TEXT_NO_BOOST = 1046;
constexpr TINT32 TEXT_LANE = 1042;

// The vertical axis is reversed: a negative y component climbs and a positive one dives. Every
// height test and dot product below relies on this.
const TVector4 s_vChickenUp(0.0f, -1.0f, 0.0f, 0.0f);
const TVector4 s_vChickenDown(0.0f, 1.0f, 0.0f, 0.0f);
const TVector4 s_vChickenForward(0.0f, 0.0f, -1.0f, 0.0f);

TFLOAT ClampRate(TFLOAT a_fValue, TFLOAT a_fLimit)
{
  // Clip writes the limited value back into its argument. That argument is this function's own
  // copy, so the caller has to use the return value.
  TMath::Clip(a_fValue, -a_fLimit, a_fLimit);
  return a_fValue;
}

// Bank, turn and pitch from the input; the direction turned.
void SteerChicken(AChickenFireGame& a_rGame, TFLOAT a_fDeltaTime)
{
  using AChickenFireRules::Lerp;
  const TFLOAT fX = a_rGame.GetInput().m_fX;
  const TFLOAT fY = a_rGame.GetInput().m_fY;
  // UpdateFlight also runs during a tumble. Steering then still works, but with a weaker input and
  // a response ten times slower (2 instead of 20).
  const TBOOL bTumble = a_rGame.m_iPhase == AChickenFireGame::PHASE_TUMBLE;
  // The bank follows the input only in normal flight; in any other phase it eases back to level.
  if (TMath::Abs(fX) > 0.0f && a_rGame.m_iPhase == AChickenFireGame::PHASE_FLYING)
    a_rGame.m_fBank = ClampRate(Lerp(a_rGame.m_fBank, fX, 3.0f * a_fDeltaTime), MAX_BANK);
  else
    a_rGame.m_fBank = Lerp(a_rGame.m_fBank, 0.0f, 3.0f * a_fDeltaTime);
  // The turn waits until the bank leans to the same side as the input. After a reversal, say fX =
  // -1 with a bank of 0.3, the turn rate fades until the bank has rolled through level.
  if ((fX < 0.0f && a_rGame.m_fBank < 0.0f) || (fX > 0.0f && a_rGame.m_fBank > 0.0f))
  {
    const TFLOAT fT = -fX * a_fDeltaTime;
    // With a step of 0.02 and fX = 1, fT is -0.02 and the blend is 0.4, so the rate goes 0,
    // -0.008, -0.0128 and reaches the one degree limit on the fifth call.
    a_rGame.m_fTurnRate = bTumble ? Lerp(a_rGame.m_fTurnRate, 0.75f * fT, 2.0f * a_fDeltaTime) : Lerp(a_rGame.m_fTurnRate, fT, 20.0f * a_fDeltaTime);
    a_rGame.m_fTurnRate = ClampRate(a_rGame.m_fTurnRate, MAX_TURN_RATE);
  }
  else
    a_rGame.m_fTurnRate = Lerp(a_rGame.m_fTurnRate, 0.0f, 2.0f * a_fDeltaTime);
  TVector4 vDirection = AChickenFireRules::Rotate(a_rGame.m_vDirection, s_vChickenUp, a_rGame.m_fTurnRate);
  // Without input the pitch rate fades but is not applied, so the pitch stops at once. The turn
  // rate above keeps turning the chicken until it has faded.
  if (fY == 0.0f)
    a_rGame.m_fPitchRate = Lerp(a_rGame.m_fPitchRate, 0.0f, 2.0f * a_fDeltaTime);
  else
  {
    // The sine of the climb angle: 1 straight up, -1 straight down. A positive fY dives and a
    // negative one climbs, and each is refused once the path is about 49 degrees steep (0.75) in
    // its own direction. The opposite input stays possible, so the chicken can always be brought
    // back from the limit.
    const TFLOAT fClimb = TVector4::DotProduct3(a_rGame.m_vDirection, s_vChickenUp);
    if ((fY > 0.0f && fClimb > -0.75f) || (fY < 0.0f && fClimb < 0.75f))
    {
      const TFLOAT fT = fY * a_fDeltaTime;
      a_rGame.m_fPitchRate = bTumble ? Lerp(a_rGame.m_fPitchRate, 0.1f * fT, 2.0f * a_fDeltaTime) : Lerp(a_rGame.m_fPitchRate, fT, 20.0f * a_fDeltaTime);
      a_rGame.m_fPitchRate = ClampRate(a_rGame.m_fPitchRate, MAX_PITCH_RATE);
      // The side axis comes from the direction before this call's turn. The turn is about the
      // vertical, so fClimb holds for the turned direction too.
      vDirection = AChickenFireRules::Rotate(vDirection, AChickenFireRules::GetSideAxis(a_rGame.m_vDirection), a_rGame.m_fPitchRate);
    }
  }
  vDirection.Normalise();
  a_rGame.m_vDirection = vDirection;
}

// Dive and climb, the boost or the drag; the speed and the step.
void UpdateChickenSpeed(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // The sideways part is dropped so that a level turn does not count as a climb or a dive. Only
  // the slope in the y-z plane trades height for power.
  TVector4 vPlane(0.0f, a_rGame.m_vDirection.y, a_rGame.m_vDirection.z, 0.0f);
  vPlane.Normalise();
  const TFLOAT fAlong = TMath::Abs(TVector4::DotProduct3(vPlane, s_vChickenForward));
  // Slopes under about 8 degrees count as level and leave the power alone.
  if (fAlong < 0.99f)
  {
    const TFLOAT fS = 1.0f - fAlong;
    // At 45 degrees fAlong is 0.707 and fS 0.293: a dive gains about 1.17 power per unit of time,
    // and a climb costs half of that.
    a_rGame.m_fPower += a_rGame.m_vDirection.y > 0.0f ? 4.0f * fS * a_fDeltaTime : -2.0f * fS * a_fDeltaTime;
  }
  const TFLOAT fAccel = a_rGame.m_oTuning.m_fOrmondBoostAccel;
  if (a_rGame.m_bBoosting)
    a_rGame.m_fPower += fAccel * fAccel * a_fDeltaTime;
  else
    a_rGame.m_fPower = AChickenFireRules::Lerp(a_rGame.m_fPower, 0.0f, 0.2f * a_fDeltaTime);
  // The boost has no timer; it lasts until the power reaches 1.5, a speed of 45. While it runs,
  // the drag above is not applied.
  if (a_rGame.m_fPower >= 1.5f && a_rGame.m_bBoosting)
  {
    a_rGame.m_bBoosting = TFALSE;
    a_rWorld.ReleaseBoostFeathers();
  }
  // Power may rise to 3 although GetSpeed stops growing at 2. The surplus keeps the chicken at top
  // speed for a while as the drag eats it.
  TMath::Clip(a_rGame.m_fPower, 0.0f, 3.0f);
  a_rGame.m_fStep = AChickenFireRules::GetSpeed(a_rGame.m_fPower) * a_fDeltaTime;
  // The position before the step is kept because the impact code measures from it, for instance
  // when it places a splash or looks for the ground in a fall.
  a_rGame.m_vPrevious = a_rGame.m_vChicken;
  a_rGame.m_vChicken += a_rGame.m_vDirection * a_rGame.m_fStep;
}

// The boost's flap plays at twice its speed.
void PlayFlightAnimation(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  // The speed compared with 30, which is the speed at power 1. The dive pose starts at a speed of
  // 34 (power about 1.13), the level loop above 28 (about 0.93), and anything slower flaps.
  const TFLOAT fExcess = AChickenFireRules::GetSpeed(a_rGame.m_fPower) - 30.0f;
  TINT32 iAnimation = AChickenFireRules::ANIM_FLIGHT_FLAP;
  if (a_rGame.m_bBoosting && a_rGame.m_fPower < 0.9f)
    iAnimation = AChickenFireRules::ANIM_FLIGHT_FLAP_2;
  else if (fExcess >= 4.0f)
    iAnimation = AChickenFireRules::ANIM_FLIGHT_DIVE;
  else if (fExcess > -2.0f)
    iAnimation = AChickenFireRules::ANIM_FLIGHT_LOOP;
  // Asking first keeps a running animation from being started over on every update.
  if (!a_rWorld.IsChickenPlaying(iAnimation)) a_rWorld.PlayChicken(iAnimation);
  if (iAnimation == AChickenFireRules::ANIM_FLIGHT_FLAP_2 && a_rWorld.IsChickenPlaying(iAnimation)) a_rWorld.SetChickenSpeed(iAnimation, 2.0f);
}

// The ceiling band levels the chicken; above it the chicken is held.
void KeepUnderCeiling(AChickenFireGame& a_rGame, TFLOAT a_fDeltaTime)
{
  using AChickenFireRules::Lerp;
  TVector4& rDirection = a_rGame.m_vDirection;
  const TFLOAT fHeight = a_rGame.m_vChicken.y;
  // A player steering down (m_fY above 0) is left alone, so the chicken can dive out of the band.
  if (a_rGame.GetInput().m_fY <= 0.0f && fHeight >= CEILING_HIGH && fHeight <= CEILING_LOW)
  {
    // 0 at the band's lower edge and 1 at its top: at y = -47.5 half of the climb is removed in
    // one call. The blend depends on height alone, not on the delta time.
    TFLOAT fR = TMath::Abs(fHeight - CEILING_LOW) / 5.0f;
    TMath::Clip(fR, 0.0f, 1.0f);
    TVector4 vLevel(rDirection.x, 0.0f, rDirection.z, 0.0f);
    vLevel.Normalise();
    rDirection.Lerp3(vLevel, fR);
    rDirection.Normalise();
    a_rGame.m_fPitchRate = Lerp(a_rGame.m_fPitchRate, 0.0f, fR);
  }
  else if (a_rGame.m_fPower <= STALL_POWER)
  {
    rDirection.y = Lerp(rDirection.y, 0.0f, 2.0f * a_fDeltaTime);
    rDirection.Normalise();
    a_rGame.m_fPitchRate = Lerp(a_rGame.m_fPitchRate, 0.0f, 2.0f * a_fDeltaTime);
  }
  if (a_rGame.m_vChicken.y < CEILING_HIGH)
  {
    a_rGame.m_vChicken.y = CEILING_HIGH;
    a_rGame.m_fPitchRate = 0.0f;
    // GetInput gives access to the stored input itself, so the climb is also cancelled for
    // whatever reads m_fY after this.
    a_rGame.GetInput().m_fY = 0.0f;
    rDirection.y = 0.0f;
    rDirection.Normalise();
  }
}

void SetWarningBeep(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TBOOL a_bWarning)
{
  // The slot holds the handle of the running beep, or -1. CheckFlightLimits calls this on each
  // update that does not end the flight, so a beep is started only when none is in use, and one
  // that has run out starts again while the warning lasts.
  TINT32& riBeep = a_rGame.m_aiCues[AChickenFireGame::CUE_BEEP];
  a_rGame.m_bWarning = a_bWarning;
  const TBOOL bBeeping = riBeep != -1 && a_rWorld.IsCueUsed(riBeep);
  if (a_bWarning && !bBeeping)
    riBeep = a_rWorld.PlayCueEx(CUE_BEEP, 0.5f);
  else if (!a_bWarning && bBeeping)
  {
    a_rWorld.StopCue(riBeep, TFALSE);
    riBeep = -1;
  }
}

// Inside the lane: flying back, or stalling. True when the phase changed.
TBOOL CheckHeadingAndStall(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime, TBOOL& a_rbWarning)
{
  // The climb is removed first, so a steep climb or dive still counts as heading forward. A
  // negative product with -z means the chicken is flying back.
  TVector4 vFlat(a_rGame.m_vDirection.x, 0.0f, a_rGame.m_vDirection.z, 0.0f);
  vFlat.Normalise();
  if (TVector4::DotProduct3(vFlat, s_vChickenForward) < 0.0f)
  {
    a_rWorld.ShowMessage(TEXT_BACKWARDS);
    // Not yet far behind: the flight goes on with message and beep, giving the player room to turn
    // round.
    if (a_rGame.m_vChicken.z < BEHIND_LAUNCH_Z)
    {
      a_rbWarning = TTRUE;
      return TFALSE;
    }
    a_rGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE_FALL;
    a_rWorld.PlayChicken(AChickenFireRules::ANIM_FLIGHT_TUMBLE);
    // Little power is left, so the fall starts at the minimum speed; UpdateGlide builds it up
    // again.
    a_rGame.m_fPower = 0.1f;
    return TTRUE;
  }
  if (a_rGame.m_fPower >= STALL_POWER) return TFALSE;
  a_rWorld.ShowMessage(a_rGame.m_iBoostsLeft <= 0 ? TEXT_NO_BOOST : -1);
  // Between 0.1 and 0.2 the stall is only announced, and the stall time starts again from zero.
  if (a_rGame.m_fPower > 0.1f)
  {
    a_rGame.m_fStallTime = 0.0f;
    a_rWorld.PlayChicken(AChickenFireRules::ANIM_FLIGHT_FLAP);
    a_rbWarning = TTRUE;
    return TFALSE;
  }
  a_rWorld.PlayChicken(AChickenFireRules::ANIM_FLIGHT_FLAP_FAST);
  // At 0.1 or less the time adds up. After 2 units of it the chicken drops into the stall dive,
  // which UpdateStallDive ends once enough power has come back.
  a_rGame.m_fStallTime += a_fDeltaTime;
  if (a_rGame.m_fStallTime < STALL_DIVE_TIME)
  {
    a_rbWarning = TTRUE;
    return TFALSE;
  }
  a_rGame.m_iPhase = AChickenFireGame::PHASE_STALL_DIVE;
  a_rGame.m_fPower = 0.0f;
  a_rGame.m_fStallTime = 0.0f;
  return TTRUE;
}

// Forward is -z, so passed means a smaller z: with the target at z = -500 the chicken has missed
// it at -501.
TBOOL HasPassedTarget(const AChickenFireGame& a_rGame) { return a_rGame.m_vChicken.z <= a_rGame.m_vTarget.z - 1.0f; }

// This covers directions within about a quarter of a degree of the vertical, where the up vector
// given to the look orientation would be parallel to the direction.
TBOOL IsStraightUpOrDown(const TVector4& a_rDirection) { return TMath::Abs(a_rDirection.y) > 0.99999f; }

// From a unit direction toward another by a fraction of the angle between.
void TurnShortWay(TVector4& a_rDirection, const TVector4& a_rTarget, TFLOAT a_fT)
{
  TFLOAT fDot = TVector4::DotProduct3(a_rDirection, a_rTarget);
  // Rounding can push the product of two unit vectors slightly past 1, where the arc cosine is
  // undefined.
  TMath::Clip(fDot, -1.0f, 1.0f);
  const TFLOAT fAngle = TMath::ACos(fDot);
  TVector4 vAxis;
  vAxis.CrossProduct(a_rDirection, a_rTarget);
  // Equal or exactly opposite directions have no cross product to turn about; the direction is
  // then left as it is.
  if (fAngle < 1e-6f || vAxis.MagnitudeSq() < 1e-12f) return;
  vAxis.Normalise();
  a_rDirection = AChickenFireRules::Rotate(a_rDirection, vAxis, fAngle * a_fT);
  a_rDirection.Normalise();
}

}  // namespace

namespace AChickenFireRules {

// The blend is not limited. Callers pass a rate times the delta time, so the result passes the
// target once that product exceeds 1; at the rate of 20 used for steering this is a step above
// 0.05.
TFLOAT Lerp(TFLOAT a_fA, TFLOAT a_fB, TFLOAT a_fT) { return a_fA + (a_fB - a_fA) * a_fT; }

TVector4 GetSideAxis(const TVector4& a_rDirection)
{
  // The horizontal axis at right angles to the heading: (0, 0, -1) gives (1, 0, 0). Straight up or
  // down has no heading, and +x stands in so that callers still get a unit axis.
  TVector4 vSide(-a_rDirection.z, 0.0f, a_rDirection.x, 0.0f);
  if (vSide.MagnitudeSq() == 0.0f) return TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  vSide.Normalise();
  return vSide;
}

// Rodrigues' rotation formula. The axis must have unit length, or the result is scaled as well as
// turned. The sums would also mix the w components, so the input's w is put back.
TVector4 Rotate(const TVector4& a_rVector, const TVector4& a_rAxis, TFLOAT a_fAngle)
{
  const TFLOAT fCos = TMath::Cos(a_fAngle), fSin = TMath::Sin(a_fAngle);
  TVector4 vCross;
  vCross.CrossProduct(a_rAxis, a_rVector);
  const TFLOAT fDot = TVector4::DotProduct3(a_rAxis, a_rVector);
  TVector4 vOut = a_rVector * fCos + vCross * fSin + a_rAxis * (fDot * (1.0f - fCos));
  vOut.w = a_rVector.w;
  return vOut;
}

// The direction must not be vertical, because the up vector then fixes no sideways axis.
// SlerpDirection tests for that before it calls this.
TQuaternion GetLookOrientation(const TVector4& a_rDirection)
{
  TVector4 vDirection(a_rDirection.x, a_rDirection.y, a_rDirection.z, 0.0f);
  vDirection.Normalise();
  TMatrix44 oLook = TMatrix44::IDENTITY;
  oLook.LookAtDirection(vDirection, s_vChickenUp);
  TQuaternion oOut;
  TMatrix44::MatToQuat(oOut, oLook);
  return oOut;
}

// The look orientations interpolated, +z turned by the result; a direction
// straight up or down has no look orientation and turns the short way.
void SlerpDirection(TVector4& a_rDirection, const TVector4& a_rTarget, TFLOAT a_fT)
{
  TVector4 vFrom = a_rDirection, vTo = a_rTarget;
  // Clearing w first keeps it out of the normalising and of the result.
  vFrom.w = vTo.w = 0.0f;
  vFrom.Normalise();
  vTo.Normalise();
  if (IsStraightUpOrDown(vFrom) || IsStraightUpOrDown(vTo))
  {
    TurnShortWay(vFrom, vTo, a_fT);
    a_rDirection = vFrom;
    return;
  }
  TQuaternion oTurned;
  TQuaternion::Slerp(oTurned, GetLookOrientation(vFrom), GetLookOrientation(vTo), a_fT);
  TVector3 vOut;
  TQuaternion::RotateVector(vOut, oTurned, TVector3(0.0f, 0.0f, 1.0f));
  a_rDirection = TVector4(vOut.x, vOut.y, vOut.z, 0.0f);
  a_rDirection.Normalise();
}

void GetFlightTransform(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fRoll, TMatrix44& a_rOut)
{
  TVector4 vDirection(a_rDirection.x, a_rDirection.y, a_rDirection.z, 0.0f);
  vDirection.Normalise();
  TQuaternion oBase, oRoll;
  oBase.SetRotation(TVector3(1.0f, 0.0f, 0.0f), 1.5707964f);
  // The roll turns about the flight direction in world space, so it is the outermost factor,
  // applied over the look orientation and the model's quarter turn about +x.
  oRoll.SetRotation(TVector3(vDirection.x, vDirection.y, vDirection.z), a_fRoll);
  const TQuaternion oLook = GetLookOrientation(vDirection * -1.0f);
  a_rOut.SetFromQuaternion(oRoll * (oLook * oBase));
  a_rOut.SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

// Almost straight down, tilted one degree toward the current heading. The tilt keeps a heading for
// GetSideAxis on the next call, and its y of 0.99985 stays under the 0.99999 at which
// SlerpDirection treats a direction as vertical.
TVector4 GetFallDirection(const TVector4& a_rDirection) { return Rotate(s_vChickenDown, GetSideAxis(a_rDirection), -0.0174533f); }

// Thirty units of speed per unit of power, held between 10 and 60: power 0.2 gives 10 instead of
// 6, power 1 gives 30, and anything from 2 up gives 60.
TFLOAT GetSpeed(TFLOAT a_fPower)
{
  TFLOAT fSpeed = a_fPower * 30.0f;
  TMath::Clip(fSpeed, 10.0f, 60.0f);
  return fSpeed;
}

void PlaceChickenInFlight(const AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  // No direction (a turn's start) has no orientation.
  if (a_rGame.m_vDirection.MagnitudeSq() == 0.0f) return;
  TFLOAT fPower = a_rGame.m_fPower;
  // A local copy is limited, so the game's power is untouched. A weak chicken rolls less than its
  // bank: power 0.5 shows half of it.
  TMath::Clip(fPower, 0.0f, 1.0f);
  TMatrix44 oTransform;
  GetFlightTransform(a_rGame.m_vChicken, a_rGame.m_vDirection, fPower * a_rGame.m_fBank, oTransform);
  a_rWorld.PlaceFlyingChicken(oTransform);
}

// The order matters: the step is taken along the freshly steered direction, the ceiling then
// corrects the new position, and the chicken is placed last so that the corrected position is the
// one shown.
void UpdateFlight(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  SteerChicken(a_rGame, a_fDeltaTime);
  UpdateChickenSpeed(a_rGame, a_rWorld, a_fDeltaTime);
  if (a_rGame.m_iPhase == AChickenFireGame::PHASE_FLYING)
  {
    PlayFlightAnimation(a_rGame, a_rWorld);
    KeepUnderCeiling(a_rGame, a_fDeltaTime);
  }
  PlaceChickenInFlight(a_rGame, a_rWorld);
}

// Movement without steering, for the stall dive and the tumbling fall. The caller turns the
// direction beforehand; the power grows at half the rate of a boost.
void UpdateGlide(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TFLOAT fAccel = a_rGame.m_oTuning.m_fOrmondBoostAccel;
  a_rGame.m_fPower += fAccel * fAccel * a_fDeltaTime * 0.5f;
  TMath::Clip(a_rGame.m_fPower, 0.0f, 3.0f);
  a_rGame.m_fStep = GetSpeed(a_rGame.m_fPower) * a_fDeltaTime;
  a_rGame.m_vPrevious = a_rGame.m_vChicken;
  a_rGame.m_vChicken += a_rGame.m_vDirection * a_rGame.m_fStep;
  PlaceChickenInFlight(a_rGame, a_rWorld);
  a_rWorld.UpdateFollowCamera(a_fDeltaTime);
}

// True means the phase has changed and the caller must drop the rest of its update. The beep is
// set only when the flight goes on.
TBOOL CheckFlightLimits(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  const TFLOAT fAcross = TMath::Abs(a_rGame.m_vChicken.x);
  TBOOL bWarning = TFALSE;
  // Three zones by distance from x = 0: in the lane the heading and the stall are checked, between
  // the two limits there is a warning, and past the outer one the flight ends.
  if (fAcross <= AChickenFireGame::LANE_HALF_WIDTH)
  {
    if (CheckHeadingAndStall(a_rGame, a_rWorld, a_fDeltaTime, bWarning)) return TTRUE;
  }
  else if (fAcross > AChickenFireGame::LANE_LIMIT)
  {
    a_rWorld.HideMessage();
    a_rGame.m_iPhase = AChickenFireGame::PHASE_OUT_OF_RANGE;
    a_rGame.m_fTimer = 0.0f;
    a_rWorld.PlayCue(CUE_MISS, a_rGame.m_vChicken, 1.0f);
    a_rWorld.ReleaseBoostFeathers();
    a_rWorld.HideHud();
    return TTRUE;
  }
  else
  {
    a_rWorld.ShowMessage(TEXT_LANE);
    bWarning = TTRUE;
  }
  SetWarningBeep(a_rGame, a_rWorld, bWarning);
  return TFALSE;
}

// UpdateFlying calls this only with a boost left. A press during a running boost spends another
// one.
void StartBoost(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rGame.m_bBoosting = TTRUE;
  a_rGame.m_iBoostsLeft = TMath::Max(a_rGame.m_iBoostsLeft - 1, 0);
  a_rWorld.ShowFeathers(a_rGame.m_iBoostsLeft);
  a_rWorld.StartBoostFeathers();
  TINT32& riBoost = a_rGame.m_aiCues[AChickenFireGame::CUE_BOOST];
  // The previous boost's cue is stopped first, so two never overlap and the slot keeps the handle
  // of the newest.
  if (riBoost != -1 && a_rWorld.IsCueUsed(riBoost)) a_rWorld.StopCue(riBoost, TFALSE);
  riBoost = a_rWorld.PlayCue(CUE_BOOST, a_rGame.m_vChicken, 0.5f);
}

void MissTarget(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  // The sounds are stopped before the miss cue starts. Its handle goes into the fall slot, from
  // which UpdateFlying moves it along with the chicken.
  StopSounds(a_rGame, a_rWorld, TTRUE);
  a_rGame.m_iPhase = AChickenFireGame::PHASE_OUT_OF_RANGE;
  a_rWorld.ReleaseBoostFeathers();
  a_rGame.m_aiCues[AChickenFireGame::CUE_FALL] = a_rWorld.PlayCue(CUE_MISS, a_rGame.m_vChicken, 1.0f);
}

void UpdateRings(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // This also keeps m_iRingsPassed a valid index for the ring looked up below.
  if (a_rGame.m_iRingsPassed >= a_rGame.m_iNumRings) return;
  for (TINT32 i = 0; i < a_rGame.m_iRingsPassed; i++)
  {
    TFLOAT fOpacity = Lerp(a_rWorld.GetRingOpacity(i), 0.0f, 5.0f * a_fDeltaTime);
    TMath::Clip(fOpacity, 0.0f, 1.0f);
    a_rWorld.SetRingOpacity(i, fOpacity);
  }
  const TVector4& rRing = a_rGame.m_avRings[a_rGame.m_iRingsPassed];
  // Only the next ring is tested, so m_avRings has to be in flight order, from larger to smaller
  // z. A ring counts as passed once the chicken's z is below its own, whether or not it was close
  // enough to score.
  if (rRing.z > a_rGame.m_vChicken.z)
  {
    a_rGame.m_iRingsPassed++;
    if (TVector4::Distance(rRing, a_rGame.m_vChicken) <= AChickenFireGame::PASS_RADIUS)
    {
      a_rGame.m_iBoostsLeft = TMath::Min(a_rGame.m_iBoostsLeft + 1, AChickenFireGame::MAX_BOOSTS);
      a_rWorld.ShowFeathers(a_rGame.m_iBoostsLeft);
      a_rGame.m_iBonus += 5;
      a_rGame.m_iRingPoints += 5;
      a_rWorld.ShowBonus(a_rGame.m_iBonus);
      a_rWorld.PlayCue(CUE_RING, rRing, 1.0f);
      a_rWorld.PlayCue(CUE_RING_2, rRing, 0.5f);
      // The power is set, not added: a stalling chicken is rescued, and one at power 2 slows from
      // 60 to 30.
      a_rGame.m_fPower = 1.0f;
    }
  }
  for (TINT32 i = a_rGame.m_iRingsPassed; i < a_rGame.m_iNumRings; i++) a_rWorld.SpinRing(i, 0.3f * a_fDeltaTime);
}

void UpdateCoins(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_iCoinsPassed >= a_rGame.m_iNumCoins) return;
  const TVector4& rCoin = a_rGame.m_avCoins[a_rGame.m_iCoinsPassed];
  if (rCoin.z > a_rGame.m_vChicken.z)
  {
    if (TVector4::Distance(rCoin, a_rGame.m_vChicken) <= AChickenFireGame::PASS_RADIUS)
    {
      a_rGame.m_iBonus += 1;
      a_rWorld.ShowBonus(a_rGame.m_iBonus);
      a_rWorld.CollectCoin(a_rGame.m_iCoinsPassed);
    }
    // Raised only after CollectCoin, which needs the index of this coin. As with the rings, the
    // coins must be in flight order.
    a_rGame.m_iCoinsPassed++;
  }
  for (TINT32 i = a_rGame.m_iCoinsPassed; i < a_rGame.m_iNumCoins; i++) a_rWorld.SpinCoin(i, 1.5f * a_fDeltaTime);
}

void UpdateTumble(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  UpdateFlight(a_rGame, a_rWorld, a_fDeltaTime);
  a_rGame.m_fTimer -= a_fDeltaTime;
  if (CheckFlightLimits(a_rGame, a_rWorld, a_fDeltaTime)) return;
  a_rWorld.UpdateTumbleCamera(a_fDeltaTime);
  // The tumble ends with its animation or its timer, whichever comes first; the bounces in the
  // impacts set that timer to 0.5.
  if (!a_rWorld.IsChickenPlaying(ANIM_FLIGHT_TUMBLE) || a_rGame.m_fTimer <= 0.0f)
  {
    a_rGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
    a_rGame.m_fTimer = 0.0f;
    a_rWorld.OnTumbleOver();
  }
  TFLOAT fDistance = -1.0f;
  // Tested after the return to normal flight, so a new bounce can set the tumble phase again
  // without being overwritten. The outcome is not used here: reactions that CheckCollision starts
  // itself take effect, while a board, barn or target zone outcome is not acted on.
  CheckCollision(a_rGame, a_rWorld, fDistance);
}

void UpdateFlying(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fFlightTime += a_fDeltaTime;
  if (a_rGame.m_iBoostsLeft > 0 && a_rGame.GetInput().m_bPressed) StartBoost(a_rGame, a_rWorld);
  a_rWorld.TurnBoostFeathers(a_rGame.m_vDirection * -1.0f);
  if (CheckFlightLimits(a_rGame, a_rWorld, a_fDeltaTime)) return;
  TFLOAT fDistance = -1.0f;
  // Looks ahead from the current position before the step is taken. On a hit the update returns,
  // so the chicken is not moved on from where the reaction put it.
  const TINT32 iOutcome = CheckCollision(a_rGame, a_rWorld, fDistance);
  if (iOutcome != OUTCOME_NONE)
  {
    ActOnOutcome(a_rGame, a_rWorld, iOutcome, fDistance);
    return;
  }
  // A miss does not end the update: the chicken still flies this step, but UpdateFlight finds the
  // new phase and leaves out the animation and the ceiling.
  if (HasPassedTarget(a_rGame)) MissTarget(a_rGame, a_rWorld);
  UpdateFlight(a_rGame, a_rWorld, a_fDeltaTime);
  a_rWorld.UpdateFollowCamera(a_fDeltaTime);
  const TINT32 iFallCue = a_rGame.m_aiCues[AChickenFireGame::CUE_FALL];
  if (a_rWorld.IsCueUsed(iFallCue)) a_rWorld.MoveCue(iFallCue, a_rGame.m_vChicken);
  a_rGame.m_fTimer += a_fDeltaTime;
  // Every 4 units of time the chicken may cluck, on a random draw of 0.9 or more. The handle
  // shares the fall slot, so this sound follows the chicken too.
  if (a_rGame.m_fTimer >= 4.0f)
  {
    a_rGame.m_fTimer = 0.0f;
    if (a_rWorld.RandomFloat() >= 0.9f) a_rGame.m_aiCues[AChickenFireGame::CUE_FALL] = a_rWorld.PlayCue(CUE_CLUCK, a_rGame.m_vChicken, 1.0f);
  }
}

void UpdateStallDive(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fFlightTime += a_fDeltaTime;
  SlerpDirection(a_rGame.m_vDirection, GetFallDirection(a_rGame.m_vDirection), 2.0f * a_fDeltaTime);
  if (!a_rWorld.IsChickenPlaying(ANIM_FLIGHT_DIVE)) a_rWorld.PlayChicken(ANIM_FLIGHT_DIVE);
  UpdateGlide(a_rGame, a_rWorld, a_fDeltaTime);
  // The dive lasts until the path is within about 41 degrees of straight down and the power is
  // back to 0.3. Starting from power 0 with an m_fOrmondBoostAccel of 1, the power alone takes 0.6
  // units of time.
  if (TVector4::DotProduct3(a_rGame.m_vDirection, s_vChickenDown) < 0.75f || a_rGame.m_fPower < 0.3f)
  {
    TFLOAT fDistance = -1.0f;
    const TINT32 iOutcome = CheckCollision(a_rGame, a_rWorld, fDistance);
    if (iOutcome != OUTCOME_NONE)
      ActOnOutcome(a_rGame, a_rWorld, iOutcome, fDistance);
    else if (HasPassedTarget(a_rGame))
      MissTarget(a_rGame, a_rWorld);
    return;
  }
  a_rGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
  // Steering starts from rest, so the bank and the rates from before the stall do not swing the
  // chicken as control returns.
  a_rGame.m_fBank = a_rGame.m_fPitchRate = a_rGame.m_fTurnRate = 0.0f;
}

}  // namespace AChickenFireRules
