// The fade activity: its level asked of the state stack each frame of the
// sequence, the current state's overlay black from the start and none at
// the end, the end level held one frame, and a fade out that finds the
// screen held black for a mini-game.
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Services/AMiniGameService.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

class AFadeActivityTest : public KindsTest
{
protected:
  // Overlay levels of each frame until the activity finished (at most 20).
  std::vector<int> Levels(const char* a_szFade, float a_fTime)
  {
    ActivityEvents oEvents;
    Entries aKeys = {{"fade", PropertyNode::String(a_szFade)}};
    if (a_fTime > 0.0f) aKeys.push_back({"time", PropertyNode::Float(a_fTime)});
    EXPECT_NE(Play({{"fade", PropertyNode::Block(aKeys)}}, {Spawn("cow")}), nullptr);
    std::vector<int> aLevels;
    for (int i = 0; i < 20 && std::count(oEvents.m_aKinds.begin(), oEvents.m_aKinds.end(), 2) == 0; i++)
    {
      Frame(0.125f);
      aLevels.push_back(m_oStates.m_iOverlayLevel);
    }
    return aLevels;
  }

  RewardStates m_oStates;
};

TEST_F(AFadeActivityTest, AFadeInReachesClearHoldsAFrameAndEnds)
{
  EXPECT_EQ(Levels("in", 0.5f), (std::vector<int>{191, 127, 63, 0, 0, 0}));
  EXPECT_EQ(m_oStates.m_aCurrentOverlayBlack, (std::vector<bool>{true, false}));
}

TEST_F(AFadeActivityTest, AFadeOutWithoutTimeIsBlackAtOnceForAFrameMore)
{
  EXPECT_EQ(Levels("out", 0.0f), (std::vector<int>{255, 255}));
  EXPECT_EQ(m_oStates.m_aCurrentOverlayBlack, (std::vector<bool>{true, false}));
}

TEST_F(AFadeActivityTest, AFadeOutWhileHeldBlackEndsAtOnceAndClearsTheHold)
{
  AMiniGameService::SetBlackStart(TTRUE);
  EXPECT_EQ(Levels("out", 0.5f), (std::vector<int>{-1})) << "the level is left as it is";
  EXPECT_TRUE(m_oStates.m_aCurrentOverlayBlack.empty());
  EXPECT_FALSE(AMiniGameService::IsBlackStart());
}

}  // namespace
