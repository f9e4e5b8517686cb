// The egg's flight: gravity along +y, walls mirror it, floors stop it.
#include <gtest/gtest.h>

#include "Units/MiniGameUnits/AChickenCoopDefenderRules.h"

using namespace Vorlen;
using CoopRules = AChickenCoopDefenderRules;

TEST(AChickenCoopDefenderRules, EggFallsAlongPlusY)
{
  TVector4 v(2.0f, -4.9f, 0.0f, 1.0f);
  TVector4 p = CoopRules::FlightStep(TVector4(0.0f, 0.0f, 0.0f, 1.0f), v, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, -2.45f + 1.225f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
}

TEST(AChickenCoopDefenderRules, WallsMirrorAtFullSpeedFloorsStopDead)
{
  struct Case
  {
    TVector4 vNormal;
    bool bBounces;
  } kCases[] = {
      {TVector4(-1.0f, 0.0f, 0.0f, 1.0f), true},                  // upright wall
      {TVector4(-0.70710677f, -0.70710677f, 0.0f, 1.0f), true},   // 45 degrees counts as wall
      {TVector4(0.0f, -1.0f, 0.0f, 1.0f), false},                 // floor (up is -y)
      {TVector4(-0.6f, -0.8f, 0.0f, 1.0f), false},                // steep floor
  };
  for (const Case& c : kCases)
  {
    TVector4 v(3.0f, 1.0f, 2.0f, 1.0f);
    const float fSpeed = v.Magnitude();
    EXPECT_EQ(bool(CoopRules::Bounce(c.vNormal, v)), c.bBounces) << c.vNormal.x << "," << c.vNormal.y;
    if (c.bBounces)
      EXPECT_NEAR(v.Magnitude(), fSpeed, 1e-5f);
    else
      EXPECT_EQ(v.MagnitudeSq(), 0.0f);
  }
  TVector4 v(3.0f, 0.0f, 2.0f, 1.0f);
  CoopRules::Bounce(TVector4(-1.0f, 0.0f, 0.0f, 1.0f), v);
  EXPECT_FLOAT_EQ(v.x, -3.0f);
  EXPECT_FLOAT_EQ(v.z, 2.0f);
}
