// The slideshow state: the successor that replaces it, also at once when
// there is nothing to show, and the commands it leaves to others.
#include "support/TScreenTest.h"

#include "GUI/AGUISystem.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/FrontEnd/ASlideshowState.h"

using namespace Vorlen;

namespace {

AGUISlideshow::Settings SlideshowStateSettings(float a_fDuration)
{
  // The values are matched to the fields by position, so a field added to or moved in Settings
  // shifts them; the duration is the ninth.
  return AGUISlideshow::Settings{0, false, true, false, false, false, false, false, a_fDuration, 0.0f, 0.0f, -1.0f};
}

class ASlideshowStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  AGUISystem m_oSystem;
};

}  // namespace

TEST_F(ASlideshowStateTest, WithoutPicturesItIsReplacedDuringInsertion)
{
  AGameState* pNext = new AGameState;
  m_oWorld.m_pStates->PushState(new ASlideshowState(SlideshowStateSettings(1.0f), pNext, 0));
  // No frame has run, so the replacement happens inside PushState. A caller must not expect its
  // slideshow to be the current state after the push.
  EXPECT_EQ(Current(), pNext);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 3);
}

TEST_F(ASlideshowStateTest, ThePicturesShowThenTheSuccessorFollows)
{
  AGameState* pNext = new AGameState;
  ASlideshowState* pShow = new ASlideshowState(SlideshowStateSettings(0.5f), pNext, 0);
  // The pictures are added before the push, because a slideshow that is empty on insertion is
  // replaced at once.
  pShow->AddImage(TPString8("bkg_one"));
  pShow->AddImage(TPString8("bkg_two"));
  m_oWorld.m_pStates->PushState(pShow);
  EXPECT_TRUE(pShow->GetSlideshow().IsActive());
  EXPECT_STREQ(m_oSystem.GetPicture().GetString(), "bkg_one");
  // Commands the slideshow does not take are left to others.
  EXPECT_FALSE(Command(AInputCommand_Up));
  // The successor has to come within the limit of 120 frames but not before 10, which shows that
  // the pictures really took their time.
  EXPECT_GE(FramesUntil([&] { return Current() == pNext; }, 120), 10);
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 3);
}

TEST_F(ASlideshowStateTest, CancelEndsItAndWithoutSuccessorItRemovesItself)
{
  // The duration is 20 times that of the test before, so within the 10 frames allowed below the
  // removal must come from Cancel and not from the time running out.
  ASlideshowState* pShow = new ASlideshowState(SlideshowStateSettings(10.0f), TNULL, 0);
  pShow->AddImage(TPString8("bkg_one"));
  m_oWorld.m_pStates->PushState(pShow);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_GE(FramesUntil([&] { return m_oWorld.m_pStates->GetNumStates() == 2; }, 10), 0);
}
