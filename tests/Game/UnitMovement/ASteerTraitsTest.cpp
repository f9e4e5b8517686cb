/*
 * Checks how steering traits are filled from a block of named values and how speeds are then
 * looked up by index. Blocks are built in the tests and go through Load, which parses them into a
 * new traits object whose public fields are compared with expected numbers. One test covers speeds
 * that depend on each other, another the keys that map straight to one field. The last sets the
 * fields by hand, so no parsing takes part in the lookup.
 */
#include <gtest/gtest.h>

#include "Game/Units/UnitTestSupport.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;
using namespace unittest;

namespace {

// Gives the caller sole ownership of new traits. A failed Parse marks the test as failed but does
// not stop it, so the traits come back non-null either way and callers can dereference them.
std::unique_ptr<ASteerTraits> Load(const BlockBuilder& a_rBlock)
{
  TreePtr pTree(a_rBlock.Build());
  std::unique_ptr<ASteerTraits> pTraits(new ASteerTraits);
  EXPECT_TRUE(pTraits->Parse(pTree.get()));
  return pTraits;
}

}  // namespace

TEST(ASteerTraits, LogicalSpeedsAndAestheticThresholdsFollowTheAnimatedSpeeds)
{
  // Declared first, so it is destroyed last, after the builders and traits made below it.
  testsupport::TStringPoolScope oStrings;
  testsupport::TAssertCounter oAsserts;
  struct Case
  {
    const char* m_szName;
    BlockBuilder m_oBlock;
    float m_fWalk, m_fRun, m_fSprint;  // logical
    // -1 is expected where no threshold results: both need animated walk and run speeds, and the
    // run threshold also needs an animated sprint speed or a value of its own.
    float m_fAesWalk, m_fAesRun;
  };
  // In every row the logical speeds end up ordered walk <= run <= sprint, a lower one being
  // raised: logical walk 3 with run 2 gives 3, 3, 3. An animated sprint of 8 leaves the logical
  // sprint at 5. Without a given value, the walk threshold lies 0.99 above the animated walk speed
  // in these rows, where run is 3 above walk: 2 gives 2.99 and 1 gives 1.99.
  const Case aCases[] = {
      {"walk 2, run 5", BlockBuilder().Float("AnimatedWalkSpeed", 2.0f).Float("AnimatedRunSpeed", 5.0f), 5.0f, 5.0f, 5.0f, 2.99f, -1.0f},
      {"with sprint 8", BlockBuilder().Float("AnimatedWalkSpeed", 2.0f).Float("AnimatedRunSpeed", 5.0f).Float("AnimatedSprintSpeed", 8.0f),
       5.0f, 5.0f, 5.0f, 2.99f, 5.0f},
      {"a larger sprint is kept",
       BlockBuilder().Float("AnimatedWalkSpeed", 2.0f).Float("AnimatedRunSpeed", 5.0f).Float("LogicalSprintSpeed", 9.0f), 5.0f, 5.0f, 9.0f,
       2.99f, -1.0f},
      {"logical walk above run", BlockBuilder().Float("LogicalWalkSpeed", 3.0f).Float("LogicalRunSpeed", 2.0f), 3.0f, 3.0f, 3.0f, -1.0f, -1.0f},
      {"thresholds given", BlockBuilder()
                               .Float("AnimatedWalkSpeed", 2.0f)
                               .Float("AnimatedRunSpeed", 5.0f)
                               .Float("AnimatedSprintSpeed", 8.0f)
                               .Float("MaxAesWalkSpeed", 3.5f)
                               .Float("MaxAesRunSpeed", 6.0f),
       5.0f, 5.0f, 5.0f, 3.5f, 6.0f},
      {"thresholds ignored without walk and run", BlockBuilder().Float("AnimatedRunSpeed", 5.0f).Float("MaxAesWalkSpeed", 3.5f), 5.0f, 5.0f, 5.0f,
       -1.0f, -1.0f},
      {"integer values", BlockBuilder().Int("AnimatedWalkSpeed", 1).Int("AnimatedRunSpeed", 4), 4.0f, 4.0f, 4.0f, 1.99f, -1.0f},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.m_szName);
    std::unique_ptr<ASteerTraits> pTraits = Load(rCase.m_oBlock);
    EXPECT_FLOAT_EQ(pTraits->m_fLogicalWalkSpeed, rCase.m_fWalk);
    EXPECT_FLOAT_EQ(pTraits->m_fLogicalRunSpeed, rCase.m_fRun);
    EXPECT_FLOAT_EQ(pTraits->m_fLogicalSprintSpeed, rCase.m_fSprint);
    EXPECT_FLOAT_EQ(pTraits->m_fMaxAesWalkSpeed, rCase.m_fAesWalk);
    EXPECT_FLOAT_EQ(pTraits->m_fMaxAesRunSpeed, rCase.m_fAesRun);
  }
  // The count covers all rows together, so a failure here does not tell which row raised the
  // assert.
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

TEST(ASteerTraits, EveryKeyIsReadByItsNameAndTheDefaultsStandWithoutIt)
{
  testsupport::TStringPoolScope oStrings;
  const ASteerTraits oDefaults;
  EXPECT_FLOAT_EQ(oDefaults.m_fMaxSpeed, 5.0f);
  EXPECT_FLOAT_EQ(oDefaults.m_fGoalToleranceSq, 2.0f);
  EXPECT_FLOAT_EQ(oDefaults.m_fRadius, 0.0f);
  EXPECT_FLOAT_EQ(oDefaults.m_fMass, 1200.0f);
  EXPECT_FLOAT_EQ(oDefaults.m_fCombatTurnAcc, 160.0f);
  EXPECT_FLOAT_EQ(oDefaults.m_fSideStepSpeed, 5.588f);
  EXPECT_FLOAT_EQ(oDefaults.m_fLogicalIdleSpeed, 0.4f);
  // Both calls must return the same pointer, so the default traits are one shared object.
  EXPECT_EQ(ASteerTraits::GetDefault(), ASteerTraits::GetDefault());
  EXPECT_FLOAT_EQ(ASteerTraits::GetDefault()->m_fMaxSpeed, 5.0f);

  struct Key
  {
    const char* m_szKey;
    // A pointer to member lets one loop check a different field for each key.
    float ASteerTraits::*m_pField;
  };
  const Key aKeys[] = {
      {"Radius", &ASteerTraits::m_fRadius},
      {"Length", &ASteerTraits::m_fLength},
      {"Mass", &ASteerTraits::m_fMass},
      {"NHolonomicRate", &ASteerTraits::m_fNHolonomicRate},
      {"GoalToleranceSq", &ASteerTraits::m_fGoalToleranceSq},
      {"Arrival", &ASteerTraits::m_fArrival},
      {"MaxForce", &ASteerTraits::m_fMaxForce},
      {"MaxSpeed", &ASteerTraits::m_fMaxSpeed},
      {"Acc", &ASteerTraits::m_fAcc},
      {"Dec", &ASteerTraits::m_fDec},
      {"TurningAcc", &ASteerTraits::m_fTurningAcc},
      {"TurningDec", &ASteerTraits::m_fTurningDec},
      {"AnimatedClimbSpeed", &ASteerTraits::m_fAnimatedClimbSpeed},
      {"LogicalIdleSpeed", &ASteerTraits::m_fLogicalIdleSpeed},
      {"MinLogicalClimbSpeed", &ASteerTraits::m_fMinLogicalClimbSpeed},
      {"MaxLogicalClimbSpeed", &ASteerTraits::m_fMaxLogicalClimbSpeed},
      {"SideStepSpeed", &ASteerTraits::m_fSideStepSpeed},
      {"JumpPower", &ASteerTraits::m_fJumpPower},
      {"HeavyCarrySpeedFactor", &ASteerTraits::m_fHeavyCarrySpeedFactor},
      {"MaxAesRunSpeedRatio", &ASteerTraits::m_fMaxAesRunSpeedRatio},
      {"combatacc", &ASteerTraits::m_fCombatAcc},
      {"combatdec", &ASteerTraits::m_fCombatDec},
      {"combatmaxspeed", &ASteerTraits::m_fCombatMaxSpeed},
      {"combatturnacc", &ASteerTraits::m_fCombatTurnAcc},
      {"combatanimrunspeed", &ASteerTraits::m_fCombatAnimRunSpeed},
      {"combatjumpheight", &ASteerTraits::m_fCombatJumpHeight},
      {"bounce", &ASteerTraits::m_fBounce},
  };
  for (const Key& rKey : aKeys)
  {
    SCOPED_TRACE(rKey.m_szKey);
    // Each block holds a single key, so Parse must also succeed when all the others are absent.
    std::unique_ptr<ASteerTraits> pTraits = Load(BlockBuilder().Float(rKey.m_szKey, 123.5f));
    EXPECT_FLOAT_EQ((*pTraits).*(rKey.m_pField), 123.5f);
    // Another letter case is another key.
    std::string oOther = rKey.m_szKey;
    // Flipping bit 0x20 swaps the case of an ASCII letter: 'R' (0x52) becomes 'r' (0x72), and 'c'
    // becomes 'C'. This works only while each key in the table starts with a letter.
    oOther[0] = char(oOther[0] ^ 0x20);
    std::unique_ptr<ASteerTraits> pOther = Load(BlockBuilder().Float(oOther.c_str(), 123.5f));
    // The unknown key must leave the field at its default, while Load still expects Parse to
    // succeed.
    EXPECT_FLOAT_EQ((*pOther).*(rKey.m_pField), oDefaults.*(rKey.m_pField));
  }
}

TEST(ASteerTraits, SpeedsByClass)
{
  ASteerTraits oTraits;
  oTraits.m_fAnimatedWalkSpeed = 2.0f;
  oTraits.m_fAnimatedRunSpeed = 5.0f;
  oTraits.m_fAnimatedSprintSpeed = 8.0f;
  oTraits.m_fLogicalWalkSpeed = 1.5f;
  oTraits.m_fLogicalRunSpeed = 3.0f;
  oTraits.m_fLogicalSprintSpeed = 4.0f;
  // Indices 0 to 3 are idle, walk, run and sprint; 4 is past the end and yields 1. Idle has a
  // fixed animated speed of 0.05, while its logical speed is the field's default of 0.4.
  const float aAnimated[] = {0.05f, 2.0f, 5.0f, 8.0f, 1.0f};
  const float aLogical[] = {0.4f, 1.5f, 3.0f, 4.0f, 1.0f};
  for (int i = 0; i < 5; i++)
  {
    EXPECT_FLOAT_EQ(oTraits.GetAnimatedSpeed(i), aAnimated[i]) << i;
    EXPECT_FLOAT_EQ(oTraits.GetLogicalSpeed(i), aLogical[i]) << i;
  }
  // An index below the range gets the same fallback of 1 as one above it.
  EXPECT_FLOAT_EQ(oTraits.GetAnimatedSpeed(-1), 1.0f);
}
