// The alien steer's aim mode: the stick snapped towards, sideways to or
// away from the target with its hysteresis, the turn towards the target,
// the circle strafe, and the dodge a jump starts while strafing sideways.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;

namespace {

// Angles run from +z towards +x: 0 degrees gives (0, 0, 1), and 90 degrees with length 2 gives (2,
// 0, 0). The factor is pi / 180.
TVector4 AlienSteerStick(float a_fDegrees, float a_fLength = 1.0f)
{
  const float fRadians = a_fDegrees * 0.017453292f;
  return TVector4(std::sin(fRadians) * a_fLength, 0.0f, std::cos(fRadians) * a_fLength, 1.0f);
}

// The unit starts at the origin with its target 10 along +z, so a stick angle is also the angle
// off the target's direction. The world is given no ground.
class Aliens : public testing::Test
{
protected:
  void SetUp() override
  {
    AUnit* pUnit = m_oWorld.Spawn(m_oWorld.MakeType(unittest::TypeBlock("alien", "AAlienSteer")), TVector4(0, 0, 0, 1), TVector4(0, 0, 1, 1));
    // A fatal failure in SetUp keeps the test body from running, so the tests use m_pSteer
    // unchecked.
    ASSERT_NE(pUnit, nullptr);
    m_pSteer = static_cast<AAlienSteer*>(pUnit->GetSteer());
    ASSERT_NE(m_pSteer->GetKinematics(), nullptr);
    m_pSteer->SetAimMode(TTRUE);
    m_pSteer->SetAimTarget(TVector4(0, 0, 10, 1));
    testsupport::TGameServices::Set();
  }

  unittest::UnitWorld m_oWorld;
  AAlienSteer* m_pSteer = nullptr;
};

TEST_F(Aliens, TheStickSnapsTowardsSidewaysOrAway)
{
  struct Case
  {
    float fDegrees;
    TVector4 vExpected;
  };
  // The cases bracket the limits at 45 and 135 degrees: 44 snaps towards the target, 46 and 134
  // sideways, 136 away. The sign picks the side, so -46 gives -x.
  for (const Case& rCase : {Case{44, TVector4(0, 0, 1, 1)}, Case{46, TVector4(1, 0, 0, 1)}, Case{-46, TVector4(-1, 0, 0, 1)},
                            Case{136, TVector4(0, 0, -1, 1)}, Case{134, TVector4(1, 0, 0, 1)}, Case{0, TVector4(0, 0, 1, 1)}})
  {
    // A fresh choice each time (switching aim mode forgets the last one).
    m_pSteer->SetAimMode(TFALSE);
    m_pSteer->SetAimMode(TTRUE);
    // A length other than 1 shows the two results apart: the direction stays a unit vector and the
    // speed carries the 3.
    m_pSteer->SetDesiredVelocity(AlienSteerStick(rCase.fDegrees, 3.0f));
    const TVector4& rStrafe = m_pSteer->GetStrafeDirection();
    EXPECT_NEAR(rStrafe.x, rCase.vExpected.x, 1e-5f) << rCase.fDegrees;
    EXPECT_NEAR(rStrafe.z, rCase.vExpected.z, 1e-5f) << rCase.fDegrees;
    EXPECT_EQ(m_pSteer->GetStrafeSpeed(), 3.0f);
  }
  // Within 0.1 rad of the remembered angle the choice stays.
  m_pSteer->SetDesiredVelocity(AlienSteerStick(46));
  // 2 degrees back is about 0.035 rad, inside the 0.1, so sideways holds although 44 on a fresh
  // choice means towards.
  m_pSteer->SetDesiredVelocity(AlienSteerStick(44));
  EXPECT_NEAR(m_pSteer->GetStrafeDirection().x, 1.0f, 1e-5f) << "still sideways";
  // 30 is at least 14 degrees, about 0.24 rad, from either earlier stick, so the choice is made
  // anew.
  m_pSteer->SetDesiredVelocity(AlienSteerStick(30));
  EXPECT_NEAR(m_pSteer->GetStrafeDirection().z, 1.0f, 1e-5f) << "far enough to change";
}

TEST_F(Aliens, TurnsTowardsTheTargetAtItsRate)
{
  ASteerKinematics* pKinematics = m_pSteer->GetKinematics();
  // Facing +x with the target along +z leaves a quarter turn to make.
  pKinematics->SetFacing(TVector4(1, 0, 0, 1));
  m_pSteer->OnUpdate(0.1f);
  EXPECT_TRUE(m_pSteer->IsTurning());
  // Still the whole quarter turn, though the facing has already moved: the angle is the one found
  // before this update's turn.
  EXPECT_NEAR(m_pSteer->GetAimAngle(), 3.1415927f / 2.0f, 1e-4f);
  const TVector4& rFacing = pKinematics->GetFacing();
  // 0.4712389 is 0.1 s at 1.5 pi rad/s, or 27 degrees, so the facing goes from 90 to 63 degrees
  // off +z.
  EXPECT_NEAR(std::atan2(rFacing.x, rFacing.z), 3.1415927f / 2.0f - 0.4712389f, 1e-4f);
  // The remaining 63 degrees need three updates; ten would turn 270 if the last step were not cut
  // to what is left.
  for (int i = 0; i < 10; i++) m_pSteer->OnUpdate(0.1f);
  EXPECT_NEAR(pKinematics->GetFacing().z, 1.0f, 1e-5f) << "never past the target";
  pKinematics->SetFacing(TVector4(0, 0, 1, 1));
  m_pSteer->OnUpdate(0.1f);
  EXPECT_FALSE(m_pSteer->IsTurning());
  EXPECT_TRUE(m_pSteer->IsAimActive());
}

TEST_F(Aliens, AJumpWhileStrafingSidewaysDodges)
{
  ASteerKinematics* pKinematics = m_pSteer->GetKinematics();
  // Aim mode alone is not enough: without a stick the unit has no sideways movement to dodge from.
  EXPECT_FALSE(m_pSteer->IsStrafingSideways()) << "standing";
  for (int i = 0; i < 10; i++)
  {
    m_pSteer->SetDesiredVelocity(AlienSteerStick(90, 2.0f));
    m_pSteer->OnUpdate(1.0f / 30.0f);
  }
  // The dodge below depends on the unit really moving, so the test stops here if it is not.
  ASSERT_GE(pKinematics->GetSpeed(), 0.01f);
  EXPECT_GT(pKinematics->GetPosition().x, 0.0f) << "moved sideways";
  EXPECT_NEAR(pKinematics->GetFacing().z, 1.0f, 1e-4f) << "still facing the target";
  ASSERT_TRUE(m_pSteer->IsStrafingSideways());

  // The request counts as accepted although the state does not become jumping.
  EXPECT_TRUE(m_pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_TRUE(m_pSteer->IsDodging());
  EXPECT_NE(m_pSteer->GetState(), APlayerSteer::STATE_JUMPING) << "a dodge, not a jump";
  m_pSteer->OnUpdate(1.0f / 30.0f);
  // The dodge's own speed replaces the 2 asked for by the stick.
  EXPECT_FLOAT_EQ(pKinematics->GetDesiredSpeed(), 10.0f);
  EXPECT_GT(m_pSteer->GetDodgeDirection().x, 0.9f);
  // During a dodge, starting and ending a jump are both accepted but leave the dodge running.
  EXPECT_TRUE(m_pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_TRUE(m_pSteer->EndMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_TRUE(m_pSteer->IsDodging()) << "until the animation ends it";

  // Leaving aim mode keeps the dodge's update running until EndDodge.
  m_pSteer->SetAimMode(TFALSE);
  EXPECT_TRUE(m_pSteer->IsAimingOrDodging());
  // Aim mode is already off, so only the dodge kept the check above true; ending it also stops the
  // unit dead.
  m_pSteer->EndDodge();
  EXPECT_FALSE(m_pSteer->IsAimingOrDodging());
  EXPECT_EQ(pKinematics->GetSpeed(), 0.0f);
}

TEST_F(Aliens, AForwardJumpIsAPlainJumpAndTheTargetUnderfootIsAhead)
{
  for (int i = 0; i < 10; i++)
  {
    // A stick at 0 degrees snaps towards the target, not sideways, so the jump is not turned into
    // a dodge.
    m_pSteer->SetDesiredVelocity(AlienSteerStick(0, 2.0f));
    m_pSteer->OnUpdate(1.0f / 30.0f);
  }
  // No ground here: the unit has been falling, and a player steer jumps
  // only from the ground (air time below 0.2).
  static_cast<ASteerKinematics3D*>(m_pSteer->GetKinematics())->SetAirTime(0.0f);
  EXPECT_TRUE(m_pSteer->SetMoveState(APlayerSteer::STATE_JUMPING));
  EXPECT_FALSE(m_pSteer->IsDodging());
  EXPECT_EQ(m_pSteer->GetState(), APlayerSteer::STATE_JUMPING);

  // Only height: flattening leaves no length, so the result is 0 and the vector falls back to +z
  // instead of being divided by zero.
  TVector4 vFlat(0, 5, 0, 1);
  EXPECT_EQ(AAlienSteer::FlattenNormalise(vFlat), 0.0f);
  EXPECT_EQ(vFlat.z, 1.0f);
  // A target at the unit's own position has no direction either; with the facing at +x, the +z
  // fallback shows as an aim angle of pi / 2.
  m_pSteer->SetAimTarget(m_pSteer->GetKinematics()->GetPosition());
  m_pSteer->GetKinematics()->SetFacing(TVector4(1, 0, 0, 1));
  m_pSteer->OnUpdate(0.01f);
  EXPECT_NEAR(m_pSteer->GetAimAngle(), 3.1415927f / 2.0f, 1e-4f) << "the target direction is +z";
}

}  // namespace
