// The walk and wait activities on units with a recording steer: the ring
// around the group's centre (overlaps turned aside, six overlaps fail), the
// two-second limit, the camera turn under the walk flag, the facing and
// manual walks, and the waits' period, exempt units and dropped data.
#include <cmath>
#include <string>

#include "Game/Units/InteractionSteerSupport.h"
#include "Game/Units/InteractionTestSupport.h"
#include "Units/Activities/AWaitActivity.h"
#include "Units/Activities/AWalkActivity.h"
#include "Units/Core/AUnit.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

class AWalkActivityTest : public InteractionTest
{
protected:
  Entries ExtraUnitTypes() const override { return WalkUnitTypes(); }
  void TearDown() override
  {
    ATestWalkSteer::ms_bKeepSeeking = false;
    InteractionTest::TearDown();
  }

  // Interaction "i1" playing activity 0 then a long step, for n units.
  void WriteWalk(Entries a_aWalkKeys, int a_iUnits)
  {
    WriteData({{"walk", PropertyNode::Block(a_aWalkKeys)}, {"teststep", Step(1000)}},
              {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(a_iUnits)}}, {0, 1})}});
    ASSERT_NE(CreateManager(), nullptr);
  }
  AInteractionSequence* Play(std::vector<const AUnit*> a_aUnits)
  {
    return m_pManager->AssignInteractionToUnits(a_aUnits.data(), TINT32(a_aUnits.size()), TPString8("go"),
                                                AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
  }
  // The angle about the vertical of a ring place seen from the centre.
  static float Bearing(const TVector4& a_rPoint, const TVector4& a_rCentre) { return std::atan2(a_rPoint.z - a_rCentre.z, a_rPoint.x - a_rCentre.x); }
};

TEST_F(AWalkActivityTest, TheRingTurnsAnOverlappingUnitAsideAndClampsTheRadius)
{
  WriteWalk({{"type", PropertyNode::String("CENTRAL")}, {"radius", PropertyNode::Float(2.0f)}, {"minradius", PropertyNode::Float(1.0f)}}, 3);
  auto* pWalk = static_cast<AWalkActivity*>(m_pManager->GetActivityByIndex(0));
  EXPECT_EQ(pWalk->GetType(), AWalkActivity::WALK_CENTRAL);
  EXPECT_FLOAT_EQ(pWalk->GetMinRadius(), 1.0f);
  EXPECT_FLOAT_EQ(pWalk->GetMaxRadius(), 2.0f);

  // The centre is the origin; the ram and the ewe come from the west, the
  // bull from far east.
  AUnit* pRam = Spawn("ram", unitstest::Point(-3.0f, 0.0f, 0.0f));
  AUnit* pEwe = Spawn("ewe", unitstest::Point(-1.5f, 0.0f, 0.05f));
  AUnit* pBull = Spawn("bull", unitstest::Point(4.5f, 0.0f, -0.05f));
  ActivityEvents oEvents;
  ASSERT_NE(Play({pRam, pEwe, pBull}), nullptr);
  Frame();
  const TVector4 vCentre(0.0f, 0.0f, 0.0f, 1.0f);
  // The far units come in to the outer radius, the ewe stays at 1.5.
  EXPECT_NEAR(TVector4::Distance(WalkSteer(pRam)->m_vSeek, vCentre), 2.0f, 1e-4f);
  EXPECT_NEAR(TVector4::Distance(WalkSteer(pEwe)->m_vSeek, vCentre), 1.5f, 1e-2f);
  EXPECT_NEAR(TVector4::Distance(WalkSteer(pBull)->m_vSeek, vCentre), 2.0f, 1e-4f);
  // The ewe is turned from the ram's place by the angle at which they touch
  // on the inner ring, to the side of its own position (north).
  const float fApart = Bearing(WalkSteer(pEwe)->m_vSeek, vCentre) - Bearing(WalkSteer(pRam)->m_vSeek, vCentre);
  EXPECT_NEAR(std::fabs(fApart), 2.0f * std::asin((0.4f + 0.3f) / 2.0f), 1e-4f);
  EXPECT_GT(WalkSteer(pEwe)->m_vSeek.z, 0.0f);
  // Each arrives facing the centre, under direct control.
  EXPECT_NEAR(WalkSteer(pRam)->m_vSeekFacing.x, 1.0f, 1e-4f);
  EXPECT_TRUE(WalkSteer(pBull)->m_bDirect);

  // Everyone has arrived: the next frame finishes the walk and makes the
  // group an obstacle.
  Frame();
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));
}

TEST_F(AWalkActivityTest, TwoUnitsOnOneSideEndTouchingOnRingsOfEveryRadius)
{
  // The ram and the ewe come from the west, at bearings this far apart; the
  // bull from the east keeps the centre at the origin. On the small ring 60
  // degrees still overlap (0.5 apart); on the others 10 degrees do.
  const struct
  {
    float fRadius;
    float fApartDegrees;
  } aCases[] = {{0.5f, 60.0f}, {1.0f, 10.0f}, {2.0f, 10.0f}, {4.0f, 10.0f}};
  Entries aActivities;
  Entries aInteractions;
  for (int i = 0; i < 4; i++)
  {
    aActivities.emplace_back("walk", PropertyNode::Block({{"type", PropertyNode::String("central")}, {"radius", PropertyNode::Float(aCases[i].fRadius)}}));
    aInteractions.emplace_back("i" + std::to_string(i), Interaction({{"trigger", PropertyNode::String("r" + std::to_string(i))}, {"numunits", PropertyNode::Int(3)}}, {i, 4}));
  }
  aActivities.emplace_back("teststep", Step(1000));
  WriteData(aActivities, aInteractions);
  ASSERT_NE(CreateManager(), nullptr);

  for (int i = 0; i < 4; i++)
  {
    SCOPED_TRACE(aCases[i].fRadius);
    const float fApart = aCases[i].fApartDegrees * 3.14159265f / 180.0f;
    const TVector4 vEwe(-3.0f * std::cos(fApart), 0.0f, 3.0f * std::sin(fApart), 1.0f);
    AUnit* pRam = Spawn("ram", unitstest::Point(-3.0f, 0.0f, 0.0f));
    AUnit* pEwe = Spawn("ewe", vEwe);
    AUnit* pBull = Spawn("bull", unitstest::Point(3.0f - vEwe.x, 0.0f, -vEwe.z));
    ActivityEvents oEvents;
    const AUnit* apUnits[] = {pRam, pEwe, pBull};
    AInteractionSequence* pSequence = m_pManager->AssignInteractionToUnits(apUnits, 3, TPString8(("r" + std::to_string(i)).c_str()),
                                                                           AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1);
    ASSERT_NE(pSequence, nullptr);
    Frame();
    EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1})) << "the ring was placed";
    // The ewe is turned aside until it just touches the ram (radii 0.4 and
    // 0.3); nobody overlaps.
    EXPECT_NEAR(TVector4::Distance(WalkSteer(pRam)->m_vSeek, WalkSteer(pEwe)->m_vSeek), 0.7f, 1e-3f);
    EXPECT_GE(TVector4::Distance(WalkSteer(pBull)->m_vSeek, WalkSteer(pRam)->m_vSeek), 0.9f - 1e-3f);
    EXPECT_GE(TVector4::Distance(WalkSteer(pBull)->m_vSeek, WalkSteer(pEwe)->m_vSeek), 0.8f - 1e-3f);
    m_pManager->FinishSequence(pSequence, TFALSE);
  }
}

TEST_F(AWalkActivityTest, AUnitOnTheCentreGoesAlongItsFacingAndASixthOverlapFails)
{
  auto fnCentral = [](bool a_bSmall, bool a_bNoFail) {
    Entries aKeys = {{"type", PropertyNode::String("central")}, {"nofail", PropertyNode::Bool(a_bNoFail)}};
    if (a_bSmall) aKeys.emplace_back("radius", PropertyNode::Float(0.5f));
    return PropertyNode::Block(aKeys);
  };
  WriteData({{"walk", fnCentral(false, false)}, {"walk", fnCentral(true, false)}, {"walk", fnCentral(true, true)}, {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0, 3})},
             {"i2", Interaction({{"trigger", PropertyNode::String("fail")}, {"numunits", PropertyNode::Int(3)}}, {1, 3})},
             {"i3", Interaction({{"trigger", PropertyNode::String("nofail")}, {"numunits", PropertyNode::Int(3)}}, {2, 3})}});
  ASSERT_NE(CreateManager(), nullptr);
  AUnit* pRam = Spawn("ram", unitstest::Point(2.0f, 0.0f, 3.0f));
  AInteractionSequence* pAlone = Play({pRam});
  ASSERT_NE(pAlone, nullptr);
  Frame();
  // Spawned facing +z: placed 0.85 behind the centre along its facing.
  EXPECT_NEAR(WalkSteer(pRam)->m_vSeek.x, 2.0f, 1e-5f);
  EXPECT_NEAR(WalkSteer(pRam)->m_vSeek.z, 3.0f - 0.85f, 1e-5f);
  m_pManager->FinishSequence(pAlone, TFALSE);

  // Big units on one side of a small ring: each overlap turns a half
  // circle, and a unit still overlaps after six checks.
  for (const char* szTrigger : {"fail", "nofail"})
  {
    SCOPED_TRACE(szTrigger);
    AUnit* apBig[3] = {Spawn("big", unitstest::Point(-2.0f, 0.0f, 0.0f)), Spawn("big", unitstest::Point(-2.0f, 0.0f, 0.1f)),
                       Spawn("big", unitstest::Point(4.0f, 0.0f, -0.1f))};
    ActivityEvents oEvents;
    const AUnit* apUnits[] = {apBig[0], apBig[1], apBig[2]};
    ASSERT_NE(m_pManager->AssignInteractionToUnits(apUnits, 3, TPString8(szTrigger), AInteractionManager::ASSIGN_FORCED | AInteractionManager::ASSIGN_SKIP_PAIR_CHECK | 1), nullptr);
    Frame();
    if (szTrigger[0] == 'f')
    {
      EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 3}));
      continue;
    }
    EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1}));
    // Placed along its first direction: east of the centre, facing west.
    EXPECT_NEAR(WalkSteer(apBig[2])->m_vSeekFacing.x, -1.0f, 1e-3f);
  }
}

TEST_F(AWalkActivityTest, EveryWalkFinishesTwoSecondsAfterItStarted)
{
  WriteWalk({{"type", PropertyNode::String("central")}, {"nofail", PropertyNode::Bool(true)}}, 2);
  ATestWalkSteer::ms_bKeepSeeking = true;
  ActivityEvents oEvents;
  ASSERT_NE(Play({Spawn("ram", unitstest::Point(-1, 0, 0)), Spawn("ewe", unitstest::Point(1, 0, 0))}), nullptr);
  for (int i = 0; i < 4; i++) Frame(0.5f);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1}));
  Frame(0.5f);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));
}

TEST_F(AWalkActivityTest, ToCameraStopsUnderTheWalkFlagAndStopMakesTheGroupAnObstacle)
{
  WriteWalk({{"type", PropertyNode::String("tocamera")}}, 2);
  AUnit* pRam = Spawn("ram", unitstest::Point(-1, 0, 0));
  AUnit* pEwe = Spawn("ewe", unitstest::Point(1, 0, 0));
  AInteractionSequence* pSequence = Play({pRam, pEwe});
  ASSERT_NE(pSequence, nullptr);
  pSequence->SetFlags(pSequence->GetFlags() | AInteractionSequence::FLAG_WALK);
  Frame();
  EXPECT_EQ(WalkSteer(pRam)->m_iStops, 1);
  EXPECT_EQ(WalkSteer(pEwe)->m_iFaces, 0);
  EXPECT_EQ(pSequence->FindMessage(&TGetClass(AKinematicsObstructionActivityMessage), TPString8()), nullptr);
  Frame();
  auto* pMessage = static_cast<AKinematicsObstructionActivityMessage*>(pSequence->FindMessage(&TGetClass(AKinematicsObstructionActivityMessage), TPString8()));
  ASSERT_NE(pMessage, nullptr);
  EXPECT_NE(pMessage->GetObstruction(), nullptr);
}

TEST_F(AWalkActivityTest, FaceTargetTurnsTheOthersAndAManualWalkNeedsItsPoint)
{
  WriteData({{"walk", PropertyNode::Block({{"type", PropertyNode::String("facetarget")}, {"target", PropertyNode::String("secondary")}})},
             {"walk", PropertyNode::Block({{"type", PropertyNode::String("manual")}})},
             {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(2)}}, {0, 2})},
             {"i2", Interaction({{"trigger", PropertyNode::String("manual")}, {"numunits", PropertyNode::Int(1)}}, {1, 2})}});
  ASSERT_NE(CreateManager(), nullptr);
  // The ewe faces +z: the ram turns toward the point one unit in front of it.
  AUnit* pRam = Spawn("ram", unitstest::Point(0, 0, 0));
  AUnit* pEwe = Spawn("ewe", unitstest::Point(3, 0, -1));
  AInteractionSequence* pPair = Play({pRam, pEwe});
  ASSERT_NE(pPair, nullptr);
  Frame();
  EXPECT_NEAR(WalkSteer(pRam)->m_vFace.x, 1.0f, 1e-5f);
  EXPECT_NEAR(WalkSteer(pRam)->m_vFace.z, 0.0f, 1e-5f);
  EXPECT_EQ(WalkSteer(pEwe)->m_iFaces, 0);
  m_pManager->FinishSequence(pPair, TFALSE);

  // A manual walk with no recorded point moves nobody and says so.
  AUnit* pBull = Spawn("bull", unitstest::Point(5, 0, 5));
  ActivityEvents oEvents;
  const AUnit* apUnits[] = {pBull};
  ASSERT_NE(m_pManager->AssignInteractionToUnits(apUnits, 1, TPString8("manual"), AInteractionManager::ASSIGN_FORCED | 1), nullptr);
  Frame();
  EXPECT_EQ(WalkSteer(pBull)->m_iSeeks, 0);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(m_oLog.Saw("without a \"manualpoint\""));
}

TEST_F(AWalkActivityTest, WaitsLastTheirPeriodEndForExemptUnitsAndNeedAnEnd)
{
  WriteData({{"wait", PropertyNode::Block({{"period", PropertyNode::Int(3)}})},
             {"wait", PropertyNode::Block({{"period", PropertyNode::Float(100.0f)}, {"unitexempt", PropertyNode::String("RAM")}})},
             {"wait", PropertyNode::Block({{"tier", PropertyNode::Int(2)}})},
             {"wait", PropertyNode::Block({{"random", PropertyNode::Array({PropertyNode::Float(2.0f), PropertyNode::Float(4.0f)})}})},
             {"teststep", Step(1000)}},
            {{"i1", Interaction({{"trigger", PropertyNode::String("go")}, {"numunits", PropertyNode::Int(1)}}, {0, 3})},
             {"i2", Interaction({{"trigger", PropertyNode::String("exempt")}, {"numunits", PropertyNode::Int(1)}}, {1, 3})}});
  ASSERT_NE(CreateManager(), nullptr);
  // The wait without period, random or quest is dropped.
  ASSERT_EQ(m_pManager->GetNumActivities(), 4);
  const float fRandom = static_cast<AWaitActivity*>(m_pManager->GetActivityByIndex(2))->GetPeriod();
  EXPECT_GE(fRandom, 2.0f);
  EXPECT_LE(fRandom, 4.0f);

  ActivityEvents oEvents;
  ASSERT_NE(Play({Spawn("ewe")}), nullptr);
  Frame(1.0f);
  Frame(1.0f);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1}));
  Frame(1.0f);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));

  oEvents.m_aKinds.clear();
  const AUnit* apUnits[] = {Spawn("ram")};
  ASSERT_NE(m_pManager->AssignInteractionToUnits(apUnits, 1, TPString8("exempt"), AInteractionManager::ASSIGN_FORCED | 1), nullptr);
  Frame(0.1f);
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1}));
}

}  // namespace
