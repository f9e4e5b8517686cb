// The camera requirement: without "inview" no unit is tested and the weight
// is that of "invert" alone; with it a unit passes where the camera face
// sees it within the view distance.
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitsTestSupport.h"
#include "Units/Requirements/ACameraRequirement.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Measures the camera requirement through its verdicts and its weight. Each test starts with three
// requirements loaded from one block, and Passes addresses them by load order: 0 is plain, 1 is
// inverted and 2 tests the view with a distance of 40. Reordering the entries would therefore
// change what the tests check.
class ACameraRequirementTest : public KindsTest
{
protected:
  void SetUp() override
  {
    KindsTest::SetUp();
    Load({{"camera", PropertyNode::Block({{"name", PropertyNode::String("plain")}})},
          {"camera", PropertyNode::Block({{"name", PropertyNode::String("inverted")}, {"invert", PropertyNode::Bool(true)}})},
          {"camera", PropertyNode::Block({{"name", PropertyNode::String("seen")}, {"type", PropertyNode::String("inview")},
                                          {"viewdistance", PropertyNode::Int(40)}})}});
  }
};

TEST_F(ACameraRequirementTest, WithoutInViewTheWeightIsThatOfInvertAlone)
{
  AUnit* pCow = Spawn("cow");
  float fWeight = -1.0f;
  // Neither of the first two entries has a type, so the view plays no part and the weight follows
  // invert: 0 without it, 1 with it.
  Passes(0, {pCow}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
  Passes(1, {pCow}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  auto* pSeen = static_cast<ACameraRequirement*>(m_pManager->GetRequirement(2));
  EXPECT_TRUE(pSeen->IsViewTested());
  EXPECT_FLOAT_EQ(pSeen->GetViewDistance(), 40.0f);
  EXPECT_EQ(Passes(2, {pCow}), (std::vector<bool>{false})) << "no camera sees it";
}

TEST_F(ACameraRequirementTest, InViewPassesTheUnitsTheCameraSees)
{
  // The camera's box lies about the origin with a size of 10, so the cow at (2, 0, 2) is inside
  // and the one at x = 50 is outside.
  ViewCameras oCameras;
  oCameras.SetBox(unitstest::Point(0.0f, 0.0f, 0.0f), 10.0f);
  AUnit* pNear = KindsTest::Spawn("cow", unitstest::Point(2.0f, 0.0f, 2.0f));
  AUnit* pFar = KindsTest::Spawn("cow", unitstest::Point(50.0f, 0.0f, 0.0f));
  EXPECT_EQ(Passes(2, {pNear, pFar}), (std::vector<bool>{true, false}));
  EXPECT_FLOAT_EQ(oCameras.m_fViewDistance, 40.0f);
}

}  // namespace
