/*
 * Turns key, mouse and stick input into a speed for each aim axis, and works out the aim point,
 * the strike view and the guide. Press and Push set a speed from the axis's present acceleration
 * and its held flag; UpdateAcceleration then reads the flags, so a change in acceleration shows
 * only at the next input. Speeds and flags stay as they are until another input, or ClearHeld for
 * the flags, overwrites them. The APoolAimRules functions keep no state and work on the caller's
 * values.
 */
#include "MiniGame/Pool/APoolAim.h"

#include "Math/TMath.h"

using namespace Vorlen;

void APoolAim::Press(TINT32 a_iAxis, TFLOAT a_fSign, TFLOAT a_fHeldThreshold)
{
  const TINT32 i = a_iAxis & 1;
  // Has to come before the speed is overwritten, as the old speed shows the last direction. A
  // speed of 0 is no reversal, so the acceleration is kept.
  if (m_afSpeed[i] * a_fSign < 0.0f) m_afAcceleration[i] = MIN_ACCELERATION;
  m_afSpeed[i] = a_fSign * m_afAcceleration[i];
  m_abHeld[i] = TMath::Abs(m_afSpeed[i]) > a_fHeldThreshold;
}

void APoolAim::Push(TINT32 a_iAxis, TFLOAT a_fValue, TFLOAT a_fHeldThreshold)
{
  const TINT32 i = a_iAxis & 1;
  if (a_fValue * m_afSpeed[i] < 0.0f) m_afAcceleration[i] = MIN_ACCELERATION;
  m_afSpeed[i] = a_fValue * m_afAcceleration[i];
  m_abHeld[i] = TMath::Abs(m_afSpeed[i]) > a_fHeldThreshold;
}

void APoolAim::UpdateAcceleration(TFLOAT a_fDeltaTime)
{
  // At 1/60 s a held axis gains about 0.00025 a call, some 172 calls from the least to the
  // greatest acceleration.
  const TFLOAT fStep = a_fDeltaTime * a_fDeltaTime;
  for (TINT32 i = 1; i >= 0; i--)
  {
    TFLOAT& rAcceleration = m_afAcceleration[i];
    if (m_abHeld[i])
    {
      rAcceleration += fStep * 0.9f;
      // A held axis zeroes the shared clock, so the other one only decays and is not reset while
      // steps stay under 0.5 s.
      m_fIdleClock = 0.0f;
    }
    else
    {
      rAcceleration -= fStep * 0.03f;
      m_fIdleClock += a_fDeltaTime;
      if (m_fIdleClock > IDLE_RESET)
      {
        rAcceleration = MIN_ACCELERATION;
        m_fIdleClock = 0.0f;
      }
    }
    rAcceleration = rAcceleration < MIN_ACCELERATION ? MIN_ACCELERATION : rAcceleration > MAX_ACCELERATION ? MAX_ACCELERATION : rAcceleration;
  }
}

void APoolAim::MoveByMouse(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fSensitivity, TFLOAT a_fScaleX, TFLOAT a_fScaleY, TFLOAT a_fDeltaTime)
{
  Push(0, APoolAimRules::MouseSpeed(a_fX * a_fSensitivity, a_fScaleX, a_fDeltaTime), 1e-5f);
  Push(1, APoolAimRules::MouseSpeed(a_fY * a_fSensitivity, a_fScaleY, a_fDeltaTime), 1e-5f);
}

void APoolAim::MoveByStick(TFLOAT a_fX, TFLOAT a_fY)
{
  // With both values 0 the last speeds and held flags stay; if only one is 0, Push sets that
  // axis's speed to 0.
  if (a_fX == 0.0f && a_fY == 0.0f) return;
  Push(0, a_fX, 0.0001f);
  Push(1, a_fY, 0.0001f);
}

void APoolPointer::Follow(TFLOAT a_fX, TFLOAT a_fY, TFLOAT& a_rfMoveX, TFLOAT& a_rfMoveY)
{
  a_rfMoveX = m_bPlaced ? a_fX - m_afPlace[0] : 0.0f;
  a_rfMoveY = m_bPlaced ? a_fY - m_afPlace[1] : 0.0f;
  m_afPlace[0] = a_fX;
  m_afPlace[1] = a_fY;
  m_bPlaced = TTRUE;
}

TFLOAT APoolAimRules::MouseSpeed(TFLOAT a_fValue, TFLOAT a_fScale, TFLOAT a_fDeltaTime)
{
  if (a_fDeltaTime <= 0.0f || a_fValue == 0.0f) return 0.0f;
  // Pow needs the absolute value, since a negative base has no real 1.3th power. The frame time
  // cancels out: a value of 10 at scale 1 gives 19.95 * 0.15, about 2.99.
  const TFLOAT fSpeed = TMath::Pow(TMath::Abs(a_fValue), 1.3f) / a_fDeltaTime * a_fScale * a_fDeltaTime * 0.15f;
  return a_fValue < 0.0f ? -fSpeed : fSpeed;
}

void APoolAimRules::MoveAimPoint(TVector4& a_rAimPoint, const TVector4& a_rCueBall, TFLOAT a_fStartHeight, TFLOAT a_fRadius, const TVector4& a_rRight,
                                 TFLOAT a_fSpeed, TBOOL a_bMove, TBOOL a_bAimAhead, const TVector4& a_rAxis)
{
  const TVector4 vBefore = a_rAimPoint;
  if (a_bMove) a_rAimPoint = a_rAimPoint + a_rRight * a_fSpeed;
  TVector4 vFromBall = a_rAimPoint - a_rCueBall;
  if (a_bAimAhead && TVector4::DotProduct(vFromBall, a_rAxis) < 0.0f)
  {
    a_rAimPoint = vBefore;
    vFromBall = a_rAimPoint - a_rCueBall;
  }
  // Flattened so that AIM_DISTANCE is measured level; a zero offset cannot be normalised and is
  // skipped.
  vFromBall.y = 0.0f;
  vFromBall.w = 0.0f;
  if (vFromBall.MagnitudeSq() > 0.0f)
  {
    vFromBall.Normalise();
    a_rAimPoint = a_rCueBall + vFromBall * APoolAim::AIM_DISTANCE;
  }
  KeepAimOffBall(a_rAimPoint, a_rCueBall, a_fStartHeight, a_fRadius, a_rAxis);
}

void APoolAimRules::KeepAimOffBall(TVector4& a_rAimPoint, const TVector4& a_rCueBall, TFLOAT a_fStartHeight, TFLOAT a_fRadius, const TVector4& a_rAxis)
{
  TVector4 vOff = a_rAimPoint - a_rCueBall;
  vOff.w = 0.0f;
  const TFLOAT fLength = vOff.Magnitude();
  if (fLength < 2.0f * a_fRadius)
  {
    // With radius 0.03 and an offset of 0.02 the factor is 3, which puts the point 0.06 away. A
    // zero offset has no direction, so the axis stands in.
    if (fLength > 0.0f)
      a_rAimPoint = a_rCueBall + vOff * (2.0f * a_fRadius / fLength);
    else
      a_rAimPoint = a_rCueBall + a_rAxis * (2.0f * a_fRadius);
  }
  a_rAimPoint.y = a_fStartHeight;
  a_rAimPoint.w = 1.0f;
}

TINT32 APoolAimRules::StrikeView(const TVector4& a_rAxis, const TVector4& a_rImpulse)
{
  TVector4 vAcross;
  TVector4::RotateAroundAxis(a_rAxis, TVector4(0.0f, 1.0f, 0.0f, 0.0f), 1.5707964f, vAcross);
  const TFLOAT a = TVector4::DotProduct(a_rAxis, a_rImpulse);
  const TFLOAT b = TVector4::DotProduct(vAcross, a_rImpulse);
  // The larger part of the impulse picks the pair of views: a = -0.8, b = 0.3 gives 2. A tie goes
  // to the views across.
  if (TMath::Abs(b) < TMath::Abs(a)) return a > 0.0f ? 0 : 2;
  return b > 0.0f ? 3 : 1;
}

TBOOL APoolAimRules::GuidePush(const TVector4& d, const TVector4& a_rContact, const TVector4& a_rCentre, const TVector4& a_rVelocity, TFLOAT& a_rSpeed,
                               TVector4& a_rPush)
{
  TVector4 n = a_rCentre - a_rContact;
  n.y = 0.0f;
  n.w = 0.0f;
  if (n.MagnitudeSq() > 0.0f) n.Normalise();
  const TFLOAT a = a_rSpeed * TVector4::DotProduct(d, n);
  const TFLOAT b = TVector4::DotProduct(a_rVelocity, n);
  // A centre level with the contact point leaves n zero, so a and b are 0 and the ball does not
  // count. The speed and push are then left untouched.
  if (!(a > 0.0f || b < 0.0f)) return TFALSE;
  n = n * (a - b);
  a_rSpeed = n.Magnitude();
  if (a_rSpeed < 0.05f)
  {
    a_rSpeed = 0.0f;
    a_rPush = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    return TTRUE;
  }
  a_rPush = n * (1.0f / a_rSpeed);
  return TTRUE;
}

TUINT32 APoolAimRules::GuideDotColour(TINT32 a_iIndex, TINT32 a_iCount)
{
  // A single dot would divide by zero, so it takes the first alpha. Three dots get 136, 94 and 51.
  const TFLOAT fAt = a_iCount > 1 ? TFLOAT(a_iIndex) / TFLOAT(a_iCount - 1) : 0.0f;
  const TFLOAT fAlpha = 136.0f + (51.0f - 136.0f) * TMath::Min(TMath::Max(fAt, 0.0f), 1.0f);
  return (TUINT32(fAlpha + 0.5f) << 24) | 0x00FFFFFFu;
}
