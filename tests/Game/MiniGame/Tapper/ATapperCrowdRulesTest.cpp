// The tapper's customers and dancer as they are seen: the pace of their
// animations, which way they face while the dancer is up and after, the
// side a dodge steps to, the dancer's sway about his table's line and his
// model gone with a won level; the tables a level's lane count shows.
#include <cmath>

#include "Game/MiniGame/Tapper/TapperTestScene.h"

using namespace Vorlen;
using tappertest::LanePoint;

namespace {

// Also records where models are placed and facing, what is shown, and
// the animations' rates.
struct TSeenScene : tappertest::TTapperScene
{
  void Place(TINT32 a_iActor, TINT32 a_iIndex, const TVector4& a_rPosition, const TVector4& a_rFacing) override
  {
    m_oPlaced[{a_iActor, a_iIndex}] = a_rPosition;
    m_oFacing[{a_iActor, a_iIndex}] = a_rFacing;
  }
  void SetVisible(TINT32 a_iActor, TINT32 a_iIndex, TBOOL a_bVisible) override { m_oVisible[{a_iActor, a_iIndex}] = a_bVisible; }
  void SetAnimationSpeed(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation, TFLOAT a_fSpeed) override
  {
    m_oSpeeds[std::to_string(a_iActor) + ":" + std::to_string(a_iIndex) + ":" + a_szAnimation] = a_fSpeed;
  }

  std::map<Key, TVector4> m_oPlaced;
  std::map<Key, TVector4> m_oFacing;
  std::map<Key, bool> m_oVisible;
  std::map<std::string, float> m_oSpeeds;
};

class ATapperCrowdTest : public tappertest::ATapperRulesTest
{
protected:
  ATapperCrowdTest()
  {
    m_oSeen.m_oGoals = m_oScene.m_oGoals;
    m_oGame.m_pWorld = &m_oSeen;
  }

  // Customer c (none other in the bar) in the lane at the point, in the state.
  TapperCustomer& Put(int c, int a_iLane, const TVector4& a_rAt, int a_iState)
  {
    TapperCustomer& rCustomer = m_oGame.m_aCustomers[c];
    rCustomer.m_bActive = TTRUE;
    rCustomer.m_iLane = a_iLane;
    rCustomer.m_vPosition = rCustomer.m_vPrevious = a_rAt;
    rCustomer.m_iState = a_iState;
    return rCustomer;
  }
  float Speed(int c, const char* a_szAnimation)
  {
    auto it = m_oSeen.m_oSpeeds.find("1:" + std::to_string(c) + ":" + a_szAnimation);
    return it == m_oSeen.m_oSpeeds.end() ? -1.0f : it->second;
  }
  TVector4 Facing(int a_iActor, int a_iIndex) { return m_oSeen.m_oFacing[{a_iActor, a_iIndex}]; }
  static void ExpectDirection(const TVector4& a_rGot, float a_fX, float a_fZ)
  {
    EXPECT_NEAR(a_rGot.x, a_fX, 1e-4f);
    EXPECT_NEAR(a_rGot.y, 0.0f, 1e-4f);
    EXPECT_NEAR(a_rGot.z, a_fZ, 1e-4f);
  }

  TSeenScene m_oSeen;
};

}  // namespace

TEST_F(ATapperCrowdTest, TheWalkPlaysAtThePaceHeMovesAndTheWaitAtAWalkingSpeedDrawnAfresh)
{
  m_oFile.afFloats[3] = 2.0f;  // the walk's pace
  m_oFile.afFloats[4] = 0.5f;  // the wait's
  Start();
  Empty();
  const float f5 = m_oGame.GetFloat(5);
  // Walking on "walk_lp": float[5] times his walking speed a second.
  Put(0, 2, LanePoint(6.0f, 2), TapperCustomer::WALKING).m_fWalkSpeed = 2.0f;
  m_oSeen.m_oPlaying[{ATapperWorld::ACTOR_CUSTOMER, 0}] = "walk_lp";
  // Entering on "walk_lp2" beyond the slide end: float[5] a second.
  Put(1, 3, LanePoint(9.5f, 3), TapperCustomer::ENTERING).m_fWalkSpeed = 2.0f;
  m_oSeen.m_oPlaying[{ATapperWorld::ACTOR_CUSTOMER, 1}] = "walk_lp2";
  // Waiting past the slide end, far from the bar, his wait not over.
  TapperCustomer& rWaiting = Put(2, 4, LanePoint(6.0f, 4), TapperCustomer::WAITING);
  rWaiting.m_fWaitTimer = -100.0f;
  m_oSeen.m_oPlaying[{ATapperWorld::ACTOR_CUSTOMER, 2}] = "idle_lp3";
  ATapperRules::UpdateCustomers(m_oGame, 0.1f);
  EXPECT_NEAR(Speed(0, "walk_lp"), f5 * 2.0f / 2.0f, 1e-4f);
  EXPECT_NEAR(Speed(1, "walk_lp2"), f5 / 2.0f, 1e-4f);
  EXPECT_EQ(Speed(1, "walk_lp"), -1.0f);
  // The random part of the drawn speed is 0 here.
  const float fWalk = m_oGame.GetFloat(20 + rWaiting.m_iKind) * m_oGame.GetLevel().m_fWalkSpeed * m_oGame.m_fSpeedFactor;
  ASSERT_EQ(m_oSeen.m_oPlaying[std::make_pair(int(ATapperWorld::ACTOR_CUSTOMER), 2)], "idle_lp3");
  EXPECT_NEAR(Speed(2, "idle_lp3"), fWalk * 0.5f, 1e-4f);
}

TEST_F(ATapperCrowdTest, AWatchingCustomerTurnsByHisWeightTowardsTheDancerAndBackAlongHisLane)
{
  Start();
  Empty();
  TapperDancer& rDancer = m_oGame.m_oDancer;
  rDancer.m_iState = 2;
  rDancer.m_bDistraction = TTRUE;
  // The dancer stands ahead-left of him: 45 degrees from +Z towards -x.
  rDancer.m_vPosition = TVector4(4.0f, 0.0f, 6.0f, 1.0f);
  TapperCustomer& rCustomer = Put(0, 2, LanePoint(6.0f, 2), TapperCustomer::WAITING);
  const float fStep = 0.99f * m_oGame.GetFloat(15) * 0.1f;
  rCustomer.m_fDistraction = 0.5f - fStep;
  ATapperRules::UpdateCustomers(m_oGame, 0.1f);
  ASSERT_NEAR(rCustomer.m_fDistraction, 0.5f, 1e-5f);
  EXPECT_TRUE(rCustomer.m_bWatching);
  const float fHalf = -0.25f * 3.14159265f / 2.0f;
  ExpectDirection(Facing(ATapperWorld::ACTOR_CUSTOMER, 0), std::sin(fHalf), std::cos(fHalf));
  // A full weight faces him.
  ATapperRules::UpdateCustomers(m_oGame, 10.0f);
  ASSERT_EQ(rCustomer.m_fDistraction, 1.0f);
  ExpectDirection(Facing(ATapperWorld::ACTOR_CUSTOMER, 0), -std::sqrt(0.5f), std::sqrt(0.5f));
  // Once he has gone, the weight runs down and he faces along his lane
  // (from the door towards the bar) again.
  rDancer.m_iState = 0;
  ATapperRules::UpdateCustomers(m_oGame, 10.0f);
  EXPECT_EQ(rCustomer.m_fDistraction, 0.0f);
  EXPECT_FALSE(rCustomer.m_bWatching);
  ExpectDirection(Facing(ATapperWorld::ACTOR_CUSTOMER, 0), -1.0f, 0.0f);
}

TEST_F(ATapperCrowdTest, ADodgeStepsToTheLaneTurnedAQuarterPositive)
{
  Start();
  Empty();
  // Lane 2 runs towards -x: turned +90 degrees about the vertical it is +z.
  const TVector4 vOrigin = LanePoint(6.0f, 2);
  TapperCustomer& rDodger = Put(0, 2, vOrigin + TVector4(0.0f, 0.0f, m_oGame.GetFloat(12), 0.0f), TapperCustomer::DODGE_START);
  rDodger.m_vDodgeOrigin = vOrigin;
  rDodger.m_iPreviousState = TapperCustomer::WALKING;
  m_oSeen.m_oPlaying[{ATapperWorld::ACTOR_CUSTOMER, 0}] = "dodge_start";
  m_oSeen.m_oHeld.insert("dodge_start");
  Put(1, 2, vOrigin, TapperCustomer::PUSHED).m_fPushSpeed = 0.0f;
  ATapperRules::UpdateCustomers(m_oGame, 0.1f);
  EXPECT_EQ(rDodger.m_iState, TapperCustomer::DODGING) << "a step on takes him beyond float[12] from where he began";
}

TEST_F(ATapperCrowdTest, TheDancerSwaysNoFurtherThanHisOffsetFromTheTablesLine)
{
  Start();
  Empty();
  TapperDancer& rDancer = m_oGame.m_oDancer;
  rDancer.m_iState = 2;
  rDancer.m_iTable = 1;
  rDancer.m_iWalkDirection = 1;
  rDancer.m_vPosition = m_oGame.m_oLanes.m_avDancerStart[1];
  rDancer.m_fStayTimer = rDancer.m_fJumpTimer = rDancer.m_fDance2Timer = rDancer.m_fDance3Timer = 100.0f;
  rDancer.m_fDirectionTimer = 100.0f;
  rDancer.m_fSwayTimer = 100.0f;
  rDancer.m_fSway = 0.1f;
  m_oSeen.m_oPlaying[{ATapperWorld::ACTOR_DANCER, 0}] = "walk_lp";
  const float fLineZ = m_oGame.m_oLanes.m_avDancerStart[1].z;
  float fWidest = 0.0f;
  for (int i = 0; i < 100; i++)
  {
    ATapperRules::UpdateDancer(m_oGame, 0.05f);
    fWidest = std::max(fWidest, std::fabs(rDancer.m_vPosition.z - fLineZ));
  }
  EXPECT_LE(fWidest, m_oGame.GetFloat(59) + 1e-4f) << "float[59] bounds the offsets drawn";
  EXPECT_GT(fWidest, 0.05f) << "he sways";
  EXPECT_FLOAT_EQ(rDancer.m_fSway, -m_oGame.GetFloat(59)) << "offsets are drawn afresh (random 0 here)";
}

TEST_F(ATapperCrowdTest, TheDancerLeftOnATableByAWonLevelGoesWithTheLevel)
{
  Start();
  Empty();
  TapperDancer& rDancer = m_oGame.m_oDancer;
  rDancer.m_iState = 2;
  m_oSeen.m_oVisible[{ATapperWorld::ACTOR_DANCER, 0}] = true;
  rDancer.m_vFacing = TVector4(1.0f, 0.0f, 0.0f, 0.0f);
  ATapperRules::CompleteLevel(m_oGame);
  EXPECT_EQ(rDancer.m_iState, 7);
  // The curtain stops the frame before the dancer's step.
  Frames(int(m_oGame.GetFloat(39) * 30.0f) + 5);
  ASSERT_EQ(m_oGame.m_iLevel, 1) << "the next level has begun";
  EXPECT_EQ(rDancer.m_iState, 0);
  EXPECT_FALSE(m_oSeen.m_oVisible[std::make_pair(int(ATapperWorld::ACTOR_DANCER), 0)]);
}

TEST(ATapperTables, ALevelsLaneCountShowsItsTables)
{
  struct Case
  {
    int iLanes;
    bool bSet;
    bool abShown[4];  // "tp_table3_add", "tp_table4_add", "tp_table3_sub", "tp_table4_sub"
  };
  const Case aCases[] = {
      {4, true, {true, true, false, false}}, {3, true, {true, false, false, true}}, {2, true, {false, false, true, true}},
      {1, true, {false, false, true, true}}, {0, true, {false, false, true, true}}, {5, false, {}},
  };
  for (const Case& rCase : aCases)
  {
    TBOOL abShown[4] = {};
    ASSERT_EQ(ATapperRules::GetTablesShown(rCase.iLanes, abShown), rCase.bSet) << rCase.iLanes;
    if (!rCase.bSet) continue;
    for (int t = 0; t < 4; t++) EXPECT_EQ(bool(abShown[t]), rCase.abShown[t]) << rCase.iLanes << " lanes, table " << t;
  }
}
