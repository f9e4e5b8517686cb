// Barn pool's aim: the axes' acceleration while held, its reset on a
// reversal and after half a second idle, the aim point around the cue ball
// with aim-ahead, Move from a mouse, a stick or the pointer's places, the
// stroke's contact and the strike's view.
#include <gtest/gtest.h>

#include <cmath>

#include "MiniGame/Pool/APoolAim.h"

using namespace Vorlen;

TEST(APoolAimTest, HeldAxisAccelerates)
{
  APoolAim oAim;
  const float dt = 0.1f;
  oAim.Press(0, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(oAim.m_afSpeed[0], -0.007f);
  EXPECT_TRUE(oAim.m_abHeld[0]);
  oAim.UpdateAcceleration(dt);
  EXPECT_FLOAT_EQ(oAim.m_afAcceleration[0], 0.007f + dt * dt * 0.9f);
  for (int i = 0; i < 100; i++)
  {
    oAim.Press(0, -1.0f, 1e-5f);
    oAim.UpdateAcceleration(dt);
    oAim.ClearHeld();
  }
  EXPECT_FLOAT_EQ(oAim.m_afAcceleration[0], APoolAim::MAX_ACCELERATION);
  // Reversing starts again from the least.
  oAim.Press(0, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(oAim.m_afSpeed[0], 0.007f);
  // Analog input reverses the same way.
  oAim.Push(1, 0.5f, 1e-4f);
  oAim.m_afAcceleration[1] = 0.04f;
  oAim.Push(1, -0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(oAim.m_afSpeed[1], -0.5f * 0.007f);
}

TEST(APoolAimTest, IdleHalfSecondResetsBothAxes)
{
  APoolAim oAim;
  oAim.m_afAcceleration[0] = oAim.m_afAcceleration[1] = 0.05f;
  // Idle time counts once per idle axis: 0.2 s frames pass 0.5 s in the
  // second frame.
  oAim.UpdateAcceleration(0.2f);
  EXPECT_GT(oAim.m_afAcceleration[0], 0.04f);
  oAim.UpdateAcceleration(0.2f);
  EXPECT_FLOAT_EQ(oAim.m_afAcceleration[1], 0.007f);
  EXPECT_LT(oAim.m_afAcceleration[0], 0.05f);
  // A held axis keeps the clock at zero.
  APoolAim oHeld;
  oHeld.m_afAcceleration[1] = 0.05f;
  for (int i = 0; i < 20; i++)
  {
    oHeld.Press(0, 1.0f, 1e-5f);
    oHeld.UpdateAcceleration(0.1f);
  }
  EXPECT_GT(oHeld.m_afAcceleration[1], 0.007f);
}

TEST(APoolAimTest, AimPointAroundTheCueBall)
{
  const TVector4 vBall(0.0f, 0.2f, 0.0f, 1.0f);
  const TVector4 vAxis(0.0f, 0.0f, 1.0f, 0.0f);
  const TVector4 vRight(1.0f, 0.0f, 0.0f, 0.0f);
  TVector4 vAim(0.0f, 0.2f, 3.0f, 1.0f);
  APoolAimRules::MoveAimPoint(vAim, vBall, 0.3f, 0.045f, vRight, 0.0f, TFALSE, TFALSE, vAxis);
  EXPECT_FLOAT_EQ(vAim.z, 1.0f);
  EXPECT_FLOAT_EQ(vAim.y, 0.3f);
  // Aim-ahead: a turn behind the cue ball is undone.
  vAim = TVector4(1.0f, 0.2f, 0.01f, 1.0f);
  APoolAimRules::MoveAimPoint(vAim, vBall, 0.3f, 0.045f, TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0.5f, TTRUE, TTRUE, vAxis);
  EXPECT_GT(vAim.z, 0.0f);
  // Without it the aim goes round.
  vAim = TVector4(1.0f, 0.2f, 0.01f, 1.0f);
  APoolAimRules::MoveAimPoint(vAim, vBall, 0.3f, 0.045f, TVector4(0.0f, 0.0f, -1.0f, 0.0f), 0.5f, TTRUE, TFALSE, vAxis);
  EXPECT_LT(vAim.z, 0.0f);
  EXPECT_NEAR(TVector4::DistanceXZ(vAim, vBall), 1.0f, 1e-5f);
  // In hand the aim point keeps its distance; only a ball moved onto it
  // pushes it out to two radii.
  vAim = TVector4(0.0f, 0.2f, 0.5f, 1.0f);
  APoolAimRules::KeepAimOffBall(vAim, vBall, 0.3f, 0.045f, vAxis);
  EXPECT_FLOAT_EQ(vAim.z, 0.5f);
  EXPECT_FLOAT_EQ(vAim.y, 0.3f);
  vAim = TVector4(0.0f, 0.2f, 0.05f, 1.0f);
  APoolAimRules::KeepAimOffBall(vAim, vBall, 0.3f, 0.045f, vAxis);
  EXPECT_NEAR(vAim.z, 0.09f, 1e-6f);
}

// Move aims as the keys do, by the axis's speed along the camera's right:
// a mouse by its motion (|m * sensitivity|^1.3 * 0.15 times the least
// acceleration, so a pixel turns a fraction of what a key's frame turns), a
// stick by its value; a pointer that reports places moves by the way from
// its last place.
TEST(APoolAimTest, MoveTurnsTheAimFromAMouseAStickAndThePointer)
{
  const TVector4 vBall(0.0f, 0.2f, 0.0f, 1.0f);
  const TVector4 vAxis(0.0f, 0.0f, 1.0f, 0.0f);
  const TVector4 vRight(1.0f, 0.0f, 0.0f, 0.0f);
  const float dt = 1.0f / 30.0f;
  const auto Turn = [&](APoolAim& a_rAim) {
    TVector4 vAim(0.0f, 0.2f, 1.0f, 1.0f);
    a_rAim.UpdateAcceleration(dt);
    APoolAimRules::MoveAimPoint(vAim, vBall, 0.2f, 0.045f, vRight, a_rAim.m_afSpeed[0], a_rAim.m_abHeld[0], TTRUE, vAxis);
    a_rAim.ClearHeld();
    return std::atan2(vAim.x, vAim.z);
  };
  struct Case
  {
    const char* szWhat;
    float fX, fSensitivity;
    bool bStick;
    float fTurn;
  };
  const Case aCases[] = {
      {"a key's frame", 0.0f, 0.0f, false, std::atan(0.007f)},
      {"a pixel at the options' half sensitivity", 1.0f, 0.5f, false, std::atan(0.15f * std::pow(0.5f, 1.3f) * 0.007f)},
      {"twenty pixels", 20.0f, 0.5f, false, std::atan(0.15f * std::pow(10.0f, 1.3f) * 0.007f)},
      {"twenty pixels to the left", -20.0f, 0.5f, false, -std::atan(0.15f * std::pow(10.0f, 1.3f) * 0.007f)},
      {"a stick half over", 0.5f, 0.0f, true, std::atan(0.5f * 0.007f)},
      {"a stick at rest", 0.0f, 0.0f, true, 0.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    APoolAim oAim;
    if (rCase.fSensitivity == 0.0f && !rCase.bStick)
      oAim.Press(0, 1.0f, 1e-5f);
    else if (rCase.bStick)
      oAim.MoveByStick(rCase.fX, 0.0f);
    else
      oAim.MoveByMouse(rCase.fX, 0.0f, rCase.fSensitivity, 1.0f, 1.0f, dt);
    EXPECT_NEAR(Turn(oAim), rCase.fTurn, 1e-6f);
  }
  // A pixel turns far less than a key's frame: a fine step.
  APoolAim oPixel;
  oPixel.MoveByMouse(1.0f, 0.0f, 0.5f, 1.0f, 1.0f, dt);
  EXPECT_LT(Turn(oPixel) * 10.0f, std::atan(0.007f));
  // The pointer's places: the first marks, the next move by the way.
  APoolPointer oPointer;
  float fX = 1.0f, fY = 1.0f;
  oPointer.Follow(400.0f, 300.0f, fX, fY);
  EXPECT_EQ(fX, 0.0f);
  EXPECT_EQ(fY, 0.0f);
  oPointer.Follow(420.0f, 290.0f, fX, fY);
  EXPECT_EQ(fX, 20.0f);
  EXPECT_EQ(fY, -10.0f);
  oPointer.Follow(420.0f, 290.0f, fX, fY);
  EXPECT_EQ(fX, 0.0f);
}

TEST(APoolAimTest, StrokeContactAndStrikeView)
{
  EXPECT_FALSE(APoolAimRules::IsCueContact(-1.9f, -1.0f));
  EXPECT_TRUE(APoolAimRules::IsCueContact(-2.0f, -1.0f));
  EXPECT_FALSE(APoolAimRules::IsCueContact(-3.0f, 0.0f));
  const TVector4 vAxis(0.0f, 0.0f, 1.0f, 0.0f);
  EXPECT_EQ(APoolAimRules::StrikeView(vAxis, TVector4(0.1f, 0.0f, 2.0f, 0.0f)), 0);
  EXPECT_EQ(APoolAimRules::StrikeView(vAxis, TVector4(0.1f, 0.0f, -2.0f, 0.0f)), 2);
  EXPECT_EQ(APoolAimRules::StrikeView(vAxis, TVector4(2.0f, 0.0f, 0.1f, 0.0f)), 3);
  EXPECT_EQ(APoolAimRules::StrikeView(vAxis, TVector4(-2.0f, 0.0f, 0.1f, 0.0f)), 1);
}

// The guide's push on a met ball: a = 100 * (d . n) against the ball's own
// speed b along n; a ball neither met from behind nor coming back does not
// count; a glancing touch shows no push.
TEST(APoolAimTest, GuidePushOnTheMetBall)
{
  const TVector4 d(0.0f, 0.0f, 1.0f, 0.0f);
  const TVector4 vContact(0.0f, 0.3f, 0.0f, 1.0f);
  const TVector4 vStill(0.0f, 0.0f, 0.0f, 0.0f);
  const float c = 0.70710678f;
  struct Case
  {
    const char* szName;
    TVector4 vCentre;
    TVector4 vVelocity;
    bool bCounts;
    float fSpeed;
    TVector4 vPush;
  };
  const Case aCases[] = {
      {"full", TVector4(0.0f, 0.3f, 0.09f, 1.0f), vStill, true, 100.0f, TVector4(0.0f, 0.0f, 1.0f, 0.0f)},
      {"half cut", TVector4(0.09f * c, 0.3f, 0.09f * c, 1.0f), vStill, true, 100.0f * c, TVector4(c, 0.0f, c, 0.0f)},
      {"rolling away faster", TVector4(0.0f, 0.3f, 0.09f, 1.0f), TVector4(0.0f, 0.0f, 150.0f, 0.0f), true, 50.0f, TVector4(0.0f, 0.0f, -1.0f, 0.0f)},
      {"beside, moving off", TVector4(0.09f, 0.3f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 0.0f), false, 100.0f, TVector4(9.0f, 9.0f, 9.0f, 0.0f)},
      {"beside, coming in", TVector4(0.09f, 0.3f, 0.0f, 1.0f), TVector4(-2.0f, 0.0f, 0.0f, 0.0f), true, 2.0f, TVector4(1.0f, 0.0f, 0.0f, 0.0f)},
      {"glancing", TVector4(0.09f, 0.3f, 0.00001f, 1.0f), vStill, true, 0.0f, TVector4(0.0f, 0.0f, 0.0f, 0.0f)},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    float fSpeed = 100.0f;
    TVector4 vPush(9.0f, 9.0f, 9.0f, 0.0f);
    EXPECT_EQ(bool(APoolAimRules::GuidePush(d, vContact, rCase.vCentre, rCase.vVelocity, fSpeed, vPush)), rCase.bCounts);
    EXPECT_NEAR(fSpeed, rCase.fSpeed, 1e-3f);
    EXPECT_NEAR(vPush.x, rCase.vPush.x, 1e-4f);
    EXPECT_NEAR(vPush.y, rCase.vPush.y, 1e-4f);
    EXPECT_NEAR(vPush.z, rCase.vPush.z, 1e-4f);
  }
}

TEST(APoolAimTest, GuideDotsFadeAlongTheLine)
{
  EXPECT_EQ(APoolAimRules::GuideDotColour(0, 1), 0x88FFFFFFu);
  EXPECT_EQ(APoolAimRules::GuideDotColour(0, 40), 0x88FFFFFFu);
  EXPECT_EQ(APoolAimRules::GuideDotColour(39, 40), 0x33FFFFFFu);
  TUINT32 uiLast = 0xFFFFFFFFu;
  for (int i = 0; i < 40; i++)
  {
    const TUINT32 uiColour = APoolAimRules::GuideDotColour(i, 40);
    EXPECT_EQ(uiColour & 0x00FFFFFFu, 0x00FFFFFFu);
    EXPECT_LE(uiColour >> 24, uiLast >> 24) << i;
    uiLast = uiColour;
  }
  EXPECT_LT(APoolAimRules::GuideDotColour(20, 40) >> 24, 0x88u);
  EXPECT_GT(APoolAimRules::GuideDotColour(20, 40) >> 24, 0x33u);
}
