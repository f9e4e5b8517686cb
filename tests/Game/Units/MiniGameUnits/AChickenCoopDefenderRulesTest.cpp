// The egg's flight: gravity along +y, walls mirror it, floors stop it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Units/MiniGameUnits/AChickenCoopDefenderRules.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThiefData.h"

using namespace Vorlen;
using CoopRules = AChickenCoopDefenderRules;

// Checks one flight step against exact motion under gravity of 9.8. In half a second the egg gets
// -2.45 from its speed and +1.225 from gravity, so y is -1.225, and its speed of -4.9 has just
// come to 0. The step also writes the new speed back into v.
TEST(AChickenCoopDefenderRules, EggFallsAlongPlusY)
{
  TVector4 v(2.0f, -4.9f, 0.0f, 1.0f);
  TVector4 p = CoopRules::FlightStep(TVector4(0.0f, 0.0f, 0.0f, 1.0f), v, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, -2.45f + 1.225f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
}

// The y part of the normal decides: -0.707 still mirrors and -0.8 stops. A mirrored velocity keeps
// its length, a stopped one is zero, and the return value tells which it was.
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
  // Straight into a wall only the part along the normal turns round, 3 to -3, and z stays.
  TVector4 v(3.0f, 0.0f, 2.0f, 1.0f);
  CoopRules::Bounce(TVector4(-1.0f, 0.0f, 0.0f, 1.0f), v);
  EXPECT_FLOAT_EQ(v.x, -3.0f);
  EXPECT_FLOAT_EQ(v.z, 2.0f);
}

TEST(AChickenCoopDefenderRules, ThiefDataIsReadInPlace)
{
  // One 64-byte record as the loader leaves it: little-endian words, its two
  // texts relocated to 32-bit addresses.
  static const char s_szHand[] = "cb_rlocator";
  unsigned char aRecord[64] = {};
  const float fFlee = 6.5f;
  // Copied bytewise at fixed offsets, so a field that moves in the struct fails here.
  std::memcpy(aRecord + 36, &fFlee, 4);
  const uint32_t uiText = uint32_t(reinterpret_cast<uintptr_t>(s_szHand));
  // The test needs the static text to lie within the low 32 bits of the address space and stops
  // here if it doesn't.
  ASSERT_EQ(uintptr_t(uiText), reinterpret_cast<uintptr_t>(s_szHand));
  std::memcpy(aRecord + 48, &uiText, 4);
  const int32_t iHits = 3;
  std::memcpy(aRecord + 56, &iHits, 4);

  AChickenCoopDefenderThiefData oData;
  std::memcpy(&oData, aRecord, sizeof(oData));
  EXPECT_FLOAT_EQ(oData.fFleeSpeed, 6.5f);
  EXPECT_STREQ(oData.pCarryName1.Get(), "cb_rlocator");
  // Its bytes were left at zero, which must read as no text.
  EXPECT_EQ(oData.pCarryName2.Get(), nullptr);
  EXPECT_EQ(oData.iHits, 3);
}
