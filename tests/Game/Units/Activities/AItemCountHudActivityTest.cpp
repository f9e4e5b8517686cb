// The item-count activity sets up the HUD's item count in its order.
#include <string>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Units/Interaction/AInteractionSequence.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Runs item-count HUD activities against a stub HUD that logs each call as a line of text, so that
// both the values and the order of the calls can be compared in one go. One interaction is played
// with three activities on a single cow, and each activity is updated by hand through the manager
// instead of by the frame loop.
class AItemCountHudActivityTest : public KindsTest
{
protected:
  typedef std::vector<std::string> Lines;
};

TEST_F(AItemCountHudActivityTest, TheFlagsAreAppliedInOrderAndAddCountIsTheDefault)
{
  // The activities are handed just the sequence, never this HUD, so it has to exist before the
  // first update and outlive the last one.
  MapHud oHud;
  AUnit* pCow = Spawn("cow");
  AInteractionSequence* pSequence = Play({{"itemcounthud", PropertyNode::Block({{"setvisible", PropertyNode::Bool(true)},
                                                                               {"required", PropertyNode::String("egg")},
                                                                               {"mode", PropertyNode::String("inventory")},
                                                                               {"setcount", PropertyNode::Int(3)},
                                                                               {"setrequired", PropertyNode::Int(6)},
                                                                               {"texture", PropertyNode::String("egg_icon")}})},
                                          {"itemcounthud", PropertyNode::Block({{"setvisible", PropertyNode::Int(0)}})},
                                          {"itemcounthud", PropertyNode::Block({{"addcount", PropertyNode::Int(2)}, {"setvisible", PropertyNode::Bool(false)}})}},
                                         {pCow});
  ASSERT_NE(pSequence, nullptr);
  // Without an item count on the HUD nothing is set, and it finishes.
  EXPECT_EQ(m_pManager->GetActivityByIndex(0)->Update(pSequence), AInteractionActivity::RESULT_FINISHED);
  // An empty log here also means that the nine lines compared below come from the loop alone,
  // although activity 0 runs twice.
  EXPECT_TRUE(oHud.m_oCount.m_aLines.empty());
  oHud.m_bItemCount = true;
  for (TINT32 i = 0; i < 3; i++) m_pManager->GetActivityByIndex(i)->Update(pSequence);
  // The first block lists its keys in another order than the log, so the order comes from the
  // activity. The second gives "setvisible" as an integer and leaves no visibility line, while the
  // third adds 2 and then hides.
  EXPECT_EQ(oHud.m_oCount.m_aLines,
            (Lines{"texture egg_icon", "needs 6", "count 3 with", "mode 2", "required egg", "shown 1", "add 0", "add 2", "show 0"}));
}

}  // namespace
