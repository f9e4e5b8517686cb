// The reward screen: the first OK on an object with a locked picture shows
// the picture and the next ends the screen; money never shows a picture;
// the flares pulse between half and the whole screen size; other commands
// reach the base.
#include "support/TScreenTest.h"

#include "ARandom.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/ABarnRewardState.h"

using namespace Vorlen;

namespace {

// Pushes reward screens on a real state stack and sends them commands. Page 0 is the reward and
// page 1 the loading picture it unlocks. The end is read from the controller's flags, not from the
// stack, because the screen is still there while the fade runs. The unlocked pictures belong to
// the loader class and so outlast a test, which is why they are reset before and after each one.
class ABarnRewardStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    AGameLoader::ResetSimLoadingPictures();
  }
  void TearDown() override
  {
    // Clears the flags of an ending still under way before the base takes the world down.
    m_oWorld.m_pStates->SetFlags(0);
    AGameLoader::ResetSimLoadingPictures();
    testsupport::TScreenTest::TearDown();
  }
  // "OK" ended the screen: the controller fades out to remove it.
  bool Ending() const { return (m_oWorld.m_pStates->GetFlags() & 0x801) == 0x801; }

  ARandom m_oRandom;
};

}  // namespace

TEST_F(ABarnRewardStateTest, TheFirstOKShowsALockedPictureAndTheSecondEnds)
{
  const TINT32 iPicture = 5;
  // The picture has to start locked, or the first OK would already end the screen.
  ASSERT_FALSE(AGameLoader::IsSimLoadingPictureUnlocked(iPicture));
  ABarnRewardState* pReward = new ABarnRewardState(0, TPString8("bikekey"), iPicture);
  m_oWorld.m_pStates->PushState(pReward);
  Frame();
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(pReward->GetPage(), 1);
  EXPECT_TRUE(AGameLoader::IsSimLoadingPictureUnlocked(iPicture));
  EXPECT_FALSE(Ending());
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_TRUE(Ending());
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(ABarnRewardStateTest, MoneyAndUnlockedPicturesEndAtTheFirstOK)
{
  struct Case
  {
    const char* szWhat;
    // Both screens are made while picture 5 is still locked. The second one ends at once all the
    // same, so the lock is looked up when OK arrives and not when the screen is made.
    ABarnRewardState* pState;
  } aCases[] = {{"money with a picture index", new ABarnRewardState(ABarnRewardState::KIND_MONEY, 20)},
                {"a picture already unlocked", new ABarnRewardState(0, TPString8("bikekey"), 5)}};
  AGameLoader::UnlockSimLoadingPicture(5);
  for (const Case& rCase : aCases)
  {
    // Without this the ending flags of the first case would let the second pass unearned.
    m_oWorld.m_pStates->SetFlags(0);
    m_oWorld.m_pStates->PushState(rCase.pState);
    Frame();
    EXPECT_TRUE(Command(AInputCommand_OK)) << rCase.szWhat;
    EXPECT_EQ(rCase.pState->GetPage(), 0) << rCase.szWhat;
    EXPECT_TRUE(Ending()) << rCase.szWhat;
    m_oWorld.m_pStates->PopState(rCase.pState);
    AGameState::DeleteDyingStates();
  }
}

TEST_F(ABarnRewardStateTest, FlaresPulseBetweenHalfAndTheWholeScreen)
{
  ABarnRewardState* pReward = new ABarnRewardState(ABarnRewardState::KIND_MONEY, 20);
  m_oWorld.m_pStates->PushState(pReward);
  const float fScreen = pReward->GetScreenSize();
  ASSERT_GT(fScreen, 0.0f);
  // Ninety steps of 0.1 s follow the pulse for 9 s, and every flare is checked at each step.
  for (int i = 0; i < 90; i++)
  {
    Frame(0.1f);
    for (TINT32 f = 0; f < ABarnRewardState::NUM_FLARES; f++)
    {
      const float fSize = pReward->GetFlare(f).m_oRectangle.GetWidth();
      // The margin of 0.01 allows for rounding at the two ends of the pulse.
      EXPECT_GE(fSize, 0.5f * fScreen - 0.01f);
      EXPECT_LE(fSize, fScreen + 0.01f);
    }
  }
  // Different frequencies keep the flares from swelling in step.
  EXPECT_NE(pReward->GetFlare(0).m_fFrequency, pReward->GetFlare(1).m_fFrequency);
  EXPECT_FALSE(Command(AInputCommand_Cancel)) << "the base's";
}
