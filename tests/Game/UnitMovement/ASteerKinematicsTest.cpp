#include <gtest/gtest.h>

#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "UnitMovement/Steering/ASteerTraits.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

bool Equal(const TVector4& a_rA, const TVector4& a_rB)
{
  return a_rA.IsEqual(a_rB);
}

}  // namespace

// Derived kinematics fall back on these answers wherever they do not override them, so a change to
// a default reaches further than the base class.
TEST(ASteerKinematics, TheBaseAnswersEveryQueryWithItsDefault)
{
  testsupport::TAssertCounter oAsserts;
  ASteerTraits oTraits;
  oTraits.m_fNHolonomicRate = 2.5f;
  oTraits.m_fMaxSpeed = 4.0f;
  ASteerKinematics oKinematics;
  EXPECT_FALSE(oKinematics.IsLinked());
  // The start succeeds and stores the traits, yet the position, facing and speed given here are
  // dropped, as the queries below show.
  EXPECT_TRUE(oKinematics.Initialise(TVector4(1.0f, 2.0f, 3.0f, 1.0f), TVector4::VEC_POSZ, &oTraits, 2.0f));
  EXPECT_EQ(oKinematics.GetTraits(), &oTraits);
  EXPECT_EQ(oKinematics.GetOwnerSteer(), nullptr);

  // Requests change nothing.
  oKinematics.SetPosition(TVector4(5.0f, 5.0f, 5.0f, 1.0f));
  oKinematics.SetFacing(TVector4::VEC_NEGZ);
  oKinematics.SetSpeed(3.0f);
  // Filled with 9 so that a query that fails to write its output is noticed.
  TVector4 vOut(9.0f, 9.0f, 9.0f, 9.0f);
  EXPECT_TRUE(Equal(oKinematics.GetPosition(), TVector4::VEC_ZERO));
  EXPECT_TRUE(Equal(oKinematics.GetGoalPosition(), TVector4::VEC_ZERO));
  EXPECT_TRUE(Equal(oKinematics.GetFacing(), TVector4::VEC_POSX));
  EXPECT_TRUE(Equal(oKinematics.GetDefaultFacing(), TVector4::VEC_POSX));
  // The desired facing is the zero vector while the facing itself is +X. IsFacingDesired still
  // answers true, so it does not compare the two.
  EXPECT_TRUE(Equal(oKinematics.GetDesiredFacing(), TVector4::VEC_ZERO));
  EXPECT_TRUE(Equal(oKinematics.GetVelocity(vOut), TVector4::VEC_ZERO));
  EXPECT_TRUE(Equal(oKinematics.GetMoveVelocity(vOut), TVector4::VEC_ZERO));
  EXPECT_TRUE(Equal(oKinematics.PredictPosition(2.0f, vOut), TVector4::VEC_ZERO));
  oKinematics.CopyFacing(vOut);
  EXPECT_TRUE(Equal(vOut, TVector4::VEC_POSX));
  for (float fValue : {oKinematics.GetSpeed(), oKinematics.GetDesiredSpeed(), oKinematics.GetTurnRate(), oKinematics.GetAestheticSpeed(),
                       oKinematics.GetAestheticSpeedRatio(), oKinematics.GetGroundHeight(), oKinematics.GetAvoidanceScale(),
                       oKinematics.GetAirTime(), oKinematics.GetVerticalSpeed(), oKinematics.GetSpeedFraction()})
    EXPECT_EQ(fValue, 0.0f);
  EXPECT_EQ(oKinematics.GetAvoidancePush(), nullptr);
  EXPECT_TRUE(oKinematics.IsFacingDesired(0.99f));
  EXPECT_TRUE(oKinematics.HeadTowards(TVector4::VEC_POSX));
  EXPECT_TRUE(oKinematics.HeadTowardsWithin(TVector4::VEC_POSX, nullptr, 1.0f, 1.0f));
  // Seeking is refused while heading somewhere is accepted, so a caller can tell from the result
  // that no movement will follow.
  EXPECT_FALSE(oKinematics.SeekPoint(TVector4::VEC_POSX));
  EXPECT_FALSE(oKinematics.SeekSegment(TVector4::VEC_ZERO, TVector4::VEC_POSX));
  EXPECT_FALSE(oKinematics.SeekPointFacing(TVector4::VEC_POSX, TVector4::VEC_POSZ, 1.0f));
  EXPECT_FALSE(oKinematics.IsSeeking());
  EXPECT_FALSE(oKinematics.WasPushed());
  float fA = 3.0f, fB = 4.0f;
  EXPECT_FALSE(oKinematics.GetModelTilt(fA, fB));
  // The base leaves the outputs alone when it answers false, so callers have to set them
  // beforehand.
  EXPECT_EQ(fA, 3.0f);
  EXPECT_FLOAT_EQ(oKinematics.GetNHolonomicRate(), 2.5f);
  // Half of the maximum speed of 4.
  EXPECT_FLOAT_EQ(oKinematics.ScaleByMaxSpeed(0.5f), 2.0f);

  // A zero maximum speed gives a zero fraction, and no traits no scale.
  oTraits.m_fMaxSpeed = 0.0f;
  EXPECT_EQ(oKinematics.GetSpeedFraction(), 0.0f);
  ASteerKinematics oBare;
  EXPECT_EQ(oBare.GetSpeedFraction(), 0.0f);
  EXPECT_EQ(oBare.ScaleByMaxSpeed(3.0f), 0.0f);
  EXPECT_EQ(oBare.GetNHolonomicRate(), 0.0f);

  // Starting from a steer takes the steer and its traits.
  AStationarySteer oSteer;
  EXPECT_TRUE(oKinematics.InitialiseFromSteer(&oSteer));
  EXPECT_EQ(oKinematics.GetOwnerSteer(), &oSteer);
  EXPECT_EQ(oKinematics.GetTraits(), oSteer.GetTraits());
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
}

// The checks build on each other: no manager, a manager with an empty list, both lists filled,
// then the manager alone.
TEST(ASteerKinematics, ObstructionListsHoldTheNetworkAndTheManagerListsWhenNotEmpty)
{
  testsupport::TAssertCounter oAsserts;
  AKinematicsObstructionList oNetworkUnits;
  AKinematicsObstructionListSet* pSet = ASteerKinematics::FillObstructionLists(&oNetworkUnits);
  EXPECT_EQ(pSet, &ASteerKinematics::GetObstructionLists());
  // An empty list is left out, so the count is zero although a list was passed.
  EXPECT_EQ(pSet->m_iNumLists, 0);
  pSet = ASteerKinematics::FillObstructionLists(nullptr);
  EXPECT_EQ(pSet->m_iNumLists, 0);

  // Not a real object. The address only makes the lists non-empty, which works because filling the
  // set stores lists and does not look into their entries.
  AKinematicsObstruction* pOne = reinterpret_cast<AKinematicsObstruction*>(0x1000);
  oNetworkUnits.PushBack(pOne);
  {
    AKinematicsObstructionManager oManager;
    pSet = ASteerKinematics::FillObstructionLists(&oNetworkUnits);
    ASSERT_EQ(pSet->m_iNumLists, 1);
    EXPECT_EQ(pSet->m_apLists[0], &oNetworkUnits);
    // The accessor gives a const list, so the cast is what lets the test add an entry directly.
    const_cast<AKinematicsObstructionList&>(oManager.GetObstructionList()).PushBack(pOne);
    pSet = ASteerKinematics::FillObstructionLists(&oNetworkUnits);
    ASSERT_EQ(pSet->m_iNumLists, 2);
    EXPECT_EQ(pSet->m_apLists[1], &oManager.GetObstructionList());
    // Without a network list the manager's list moves up to the first place. Its index is
    // therefore not fixed.
    pSet = ASteerKinematics::FillObstructionLists(nullptr);
    ASSERT_EQ(pSet->m_iNumLists, 1);
    EXPECT_EQ(pSet->m_apLists[0], &oManager.GetObstructionList());
  }
  // The manager is gone by now and the set still names its list, so the set is cleared before
  // anything reads it again.
  ASteerKinematics::ClearObstructionLists();
  EXPECT_EQ(pSet->m_iNumLists, 0);
  EXPECT_EQ(pSet->m_apLists[0], nullptr);

  // The set holds two lists at most.
  pSet->Add(&oNetworkUnits);
  pSet->Add(&oNetworkUnits);
  // The third list is refused with one assertion, the only one in the whole test, and the count
  // stays at two.
  EXPECT_FALSE(pSet->Add(&oNetworkUnits));
  EXPECT_EQ(pSet->m_iNumLists, 2);
  EXPECT_EQ(oAsserts.Count(), 1);
  // The set outlives this test while oNetworkUnits does not, so its address must not stay behind.
  ASteerKinematics::ClearObstructionLists();
}
