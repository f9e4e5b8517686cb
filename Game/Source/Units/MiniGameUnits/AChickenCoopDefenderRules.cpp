/*
 * Steps a body in flight under gravity and answers a hit by mirroring or stopping its velocity.
 */
#include "Units/MiniGameUnits/AChickenCoopDefenderRules.h"

using namespace Vorlen;

TVector4 AChickenCoopDefenderRules::FlightStep(const TVector4& a_rPosition, TVector4& a_rVelocity, TFLOAT a_fDeltaTime)
{
  TVector4 vNext(a_rPosition.x + a_rVelocity.x * a_fDeltaTime,
                 a_rPosition.y + a_rVelocity.y * a_fDeltaTime + 0.5f * GRAVITY * a_fDeltaTime * a_fDeltaTime,
                 a_rPosition.z + a_rVelocity.z * a_fDeltaTime, a_rPosition.w);
  // Down is +y, so gravity adds: from -4.9, half a second moves y by -1.225 and leaves 0.
  a_rVelocity.y += GRAVITY * a_fDeltaTime;
  return vNext;
}

TBOOL AChickenCoopDefenderRules::Bounce(const TVector4& a_rNormal, TVector4& a_rVelocity)
{
  if (a_rNormal.y >= WALL_NORMAL_Y)
  {
    const TFLOAT fAlong = TVector4::DotProduct3(a_rVelocity, a_rNormal);
    // Velocity (-3, 2, 0) against normal (1, 0, 0) becomes (3, 2, 0).
    a_rVelocity.Add(a_rNormal * (-2.0f * fAlong));
    return TTRUE;
  }
  a_rVelocity.Set(0.0f, 0.0f, 0.0f, a_rVelocity.w);
  return TFALSE;
}
