// The cut-scene activity's keys: the registry row by file base name in any
// case, the return state, and a name of no row dropping the activity.
#include "Game/Units/InteractionKindsSupport.h"
#include "Presentation/Activities/AScriptedSequenceActivity.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Adds nothing to KindsTest but a suite name of its own for these tests.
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
  // The entries after the dropped one move up, so blocks one, three and four are at indices 0, 1
  // and 2. The loop below relies on this size, hence the assertion that ends the test.
  ASSERT_EQ(m_pManager->GetActivityTable().Size(), 3) << "the unknown name is dropped";
  struct Expected
  {
    TINT32 m_iRow;
    TINT32 m_eReturn;
    bool m_bPush;
  };
  // The return state, unlike the name, depends on case: "barn" gives RETURN_BARN, while "Barn" is
  // not recognised and gives RETURN_AUTO. Without a "pushstate" key the flag is false.
  const Expected aExpected[] = {{4, AScriptedSequenceActivity::RETURN_BARN, true},
                                {28, AScriptedSequenceActivity::RETURN_AUTO, false},
                                {0, AScriptedSequenceActivity::RETURN_SIM, false}};
  for (TINT32 i = 0; i < 3; i++)
  {
    auto* pActivity = static_cast<AScriptedSequenceActivity*>(m_pManager->GetActivityTable()[i]);
    // Checked before the getters are used, since the static cast above does not verify the class.
    ASSERT_TRUE(pActivity->IsA(&TGetClass(AScriptedSequenceActivity)));
    EXPECT_EQ(pActivity->GetSequenceRow(), aExpected[i].m_iRow) << i;
    EXPECT_EQ(pActivity->GetReturn(), aExpected[i].m_eReturn) << i;
    EXPECT_EQ(pActivity->IsPushState(), aExpected[i].m_bPush) << i;
  }
}

}  // namespace
