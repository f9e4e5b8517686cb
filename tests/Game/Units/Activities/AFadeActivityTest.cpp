// The fade activity: its level written to the black overlay each frame of
// the sequence, the end level held one frame, and a fade out that finds the
// screen held black for a mini-game.
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "MiniGame/AMiniGameManager.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

class AFadeActivityTest : public KindsTest
{
protected:
  static int Level() { return AGameStateController::ms_aOverlays[AGameState::OVERLAY_BLACK].m_uiAlpha; }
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
      aLevels.push_back(Level());
    }
    return aLevels;
  }
};

TEST_F(AFadeActivityTest, AFadeInReachesClearHoldsAFrameAndEnds)
{
  EXPECT_EQ(Levels("in", 0.5f), (std::vector<int>{191, 127, 63, 0, 0, 0}));
}

TEST_F(AFadeActivityTest, AFadeOutWithoutTimeIsBlackAtOnceForAFrameMore)
{
  EXPECT_EQ(Levels("out", 0.0f), (std::vector<int>{255, 255}));
}

TEST_F(AFadeActivityTest, AFadeOutWhileHeldBlackEndsAtOnceAndClearsTheHold)
{
  AGameStateController::ms_aOverlays[AGameState::OVERLAY_BLACK].m_uiAlpha = 7;
  AMiniGameManager::SetBlackStart(TTRUE);
  EXPECT_EQ(Levels("out", 0.5f), (std::vector<int>{7}));
  EXPECT_FALSE(AMiniGameManager::IsBlackStart());
}

}  // namespace
