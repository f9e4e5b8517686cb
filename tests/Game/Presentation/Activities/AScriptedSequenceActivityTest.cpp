// The cut-scene activity's keys: the registry row by file base name in any
// case, the return state, and a name of no row dropping the activity; the
// camera requirement that tests no unit without "inview".
#include "Game/Units/InteractionKindsSupport.h"
#include "Presentation/Activities/AScriptedSequenceActivity.h"
#include "Units/Requirements/ACameraRequirement.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

class AScriptedSequenceActivityTest : public KindsTest
{
};

TEST_F(AScriptedSequenceActivityTest, TheNameSelectsARegistryRowAndAnUnknownNameDropsTheActivity)
{
  Load({}, {{"scriptedsequence", PropertyNode::Block({{"name", PropertyNode::String("ss05_STORY")}, {"return", PropertyNode::String("barn")},
                                                      {"pushstate", PropertyNode::Bool(true)}})},
            {"scriptedsequence", PropertyNode::Block({{"name", PropertyNode::String("SSnothing")}})},
            {"scriptedsequence", PropertyNode::Block({{"name", PropertyNode::String("SSEND_Detail")}, {"return", PropertyNode::String("Barn")}})},
            {"scriptedsequence", PropertyNode::Block({{"name", PropertyNode::String("SS01_start")}, {"return", PropertyNode::String("sim")}})}});
  ASSERT_EQ(m_pManager->GetActivityTable().Size(), 3) << "the unknown name is dropped";
  struct Expected
  {
    TINT32 m_iRow;
    TINT32 m_eReturn;
    bool m_bPush;
  };
  const Expected aExpected[] = {{4, AScriptedSequenceActivity::RETURN_BARN, true},
                                {28, AScriptedSequenceActivity::RETURN_AUTO, false},
                                {0, AScriptedSequenceActivity::RETURN_SIM, false}};
  for (TINT32 i = 0; i < 3; i++)
  {
    auto* pActivity = static_cast<AScriptedSequenceActivity*>(m_pManager->GetActivityTable()[i]);
    ASSERT_TRUE(pActivity->IsA(&TGetClass(AScriptedSequenceActivity)));
    EXPECT_EQ(pActivity->GetSequenceRow(), aExpected[i].m_iRow) << i;
    EXPECT_EQ(pActivity->GetReturn(), aExpected[i].m_eReturn) << i;
    EXPECT_EQ(pActivity->IsPushState(), aExpected[i].m_bPush) << i;
  }
}

TEST_F(AScriptedSequenceActivityTest, ACameraRequirementWithoutInViewWeighsByInvertAlone)
{
  Load({{"camera", PropertyNode::Block({{"name", PropertyNode::String("plain")}})},
        {"camera", PropertyNode::Block({{"name", PropertyNode::String("inverted")}, {"invert", PropertyNode::Bool(true)}})},
        {"camera", PropertyNode::Block({{"name", PropertyNode::String("seen")}, {"type", PropertyNode::String("inview")},
                                        {"viewdistance", PropertyNode::Int(40)}})}});
  AUnit* pCow = Spawn("cow");
  float fWeight = -1.0f;
  Passes(0, {pCow}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 0.0f);
  Passes(1, {pCow}, &fWeight);
  EXPECT_FLOAT_EQ(fWeight, 1.0f);
  auto* pSeen = static_cast<ACameraRequirement*>(m_pManager->GetRequirement(2));
  EXPECT_TRUE(pSeen->IsViewTested());
  EXPECT_FLOAT_EQ(pSeen->GetViewDistance(), 40.0f);
  EXPECT_EQ(Passes(2, {pCow}), (std::vector<bool>{false})) << "no camera sees it";
}

}  // namespace
