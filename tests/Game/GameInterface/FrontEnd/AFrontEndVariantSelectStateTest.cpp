// The variant selection: one button per variant from the first, the chosen
// button's id as the variant, and "Cancel" back to the carousel.
#include "Game/GameInterface/PartyScreenSupport.h"

#include "GameInterface/FrontEnd/AFrontEndMiniGameState2.h"
#include "GameInterface/FrontEnd/AFrontEndVariantSelectState.h"

using namespace Vorlen;

namespace {

class AFrontEndVariantSelectStateTest : public partyscreens::PartyScreenTest
{
protected:
  // The full carousel with the variant selection of pool (3 variants) over it.
  AFrontEndVariantSelectState* OpenPoolVariants()
  {
    m_oWorld.m_pStates->PushState(new AGameState);
    // The carousel has to be open before the selection covers it. The pointer is kept because the
    // Cancel test expects this same object to come back.
    m_pCarousel = Open(new AFrontEndMiniGameState2(TFALSE));
    return Open(new AFrontEndVariantSelectState(1));
  }
  AFrontEndMiniGameState2* m_pCarousel = nullptr;
};

}  // namespace

TEST_F(AFrontEndVariantSelectStateTest, TheChosenButtonStartsThatVariant)
{
  AFrontEndVariantSelectState* pVariants = OpenPoolVariants();
  // The loop and the focus on button 2 below need all three buttons, so a wrong count ends the
  // test here.
  ASSERT_EQ(pVariants->GetNumButtons(), 3);
  EXPECT_EQ(pVariants->GetMenu().GetFocusedItem(), &pVariants->GetButton(0));
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(pVariants->GetButton(i).GetId(), i);
    // The names have consecutive string ids: buttons 0, 1 and 2 show strings 910, 911 and 912.
    EXPECT_EQ(pVariants->GetButton(i).GetTextBox().GetText(), ALocaleManager::FindString(910 + i));
  }
  EXPECT_EQ(std::u16string(pVariants->GetTitleTextBox().GetText()), u"Choose a Level");
  // The last button is used because the focus starts on button 0, whose variant 0 would not show
  // that the choice was followed.
  pVariants->GetMenu().SetFocusAt(pVariants->GetButton(2));
  EXPECT_TRUE(Command(AInputCommand_OK));
  // The state is still read after it has closed, so it must not be deleted by then.
  RunToClose(pVariants);
  EXPECT_EQ(AMiniGameManager::GetVariant(), 2);
  // 1 is the number given to the selection's constructor in OpenPoolVariants.
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 1);
  EXPECT_EQ(pVariants->GetHUDParams().GetFlags(), 0u);
  EXPECT_FALSE(pVariants->GetTitlePanel().IsVisible());
  EXPECT_FALSE(pVariants->GetDialog().IsVisible());
}

TEST_F(AFrontEndVariantSelectStateTest, CancelReturnsToTheCarouselWhichReopensAtRest)
{
  OpenPoolVariants();
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_BACK);
  EXPECT_GE(FramesUntil([&] { return Current() == m_pCarousel && IsOpen(m_pCarousel); }), 0);
  EXPECT_EQ(m_pCarousel->GetScroll(), AFrontEndMiniGameState2::SCROLL_NONE);
  // After Cancel no mini game is set to start, where OK on a variant would have left 1.
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), -1);
}
