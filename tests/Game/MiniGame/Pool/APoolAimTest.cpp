// Barn pool's aim: the axes' acceleration while held, its reset on a
// reversal and after half a second idle, the aim point around the cue ball
// with aim-ahead, the stroke's contact and the strike's view.
#include <gtest/gtest.h>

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
