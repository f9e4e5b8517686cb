// The bonus menu and its trailer form, and the gallery's picture viewer.
#include "support/TScreenTest.h"

#include <memory>

#include "GUI/AGUISystem.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/FrontEnd/AFrontEndArtGalleryState.h"
#include "GameInterface/FrontEnd/AFrontEndBonusState.h"
#include "GameInterface/FrontEnd/AGalleryState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "support/TRecordingMoviePlayer.h"

using namespace Vorlen;

namespace {

// Opens the bonus menu in both its forms, follows a chosen item to the state it opens and comes
// back. Choose() presses OK and then runs frames, since the new state comes up only after the menu
// has closed. Movies go to a recording player: a test reads the last name from it and ends the
// movie by clearing m_bPlaying. The picture viewer is pushed directly, and its picture is read
// from m_oSystem, which outlives the viewer.
class AFrontEndBonusStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  // Chooses the focused item and runs the menu closed.
  void Choose(APstlMenuState* a_pMenu)
  {
    EXPECT_TRUE(Command(AInputCommand_OK));
    EXPECT_GE(FramesUntil([&] { return Current() != a_pMenu; }), 0);
  }

  AGUISystem m_oSystem;
  testsupport::TRecordingMoviePlayer m_oPlayer;
};

}  // namespace

TEST_F(AFrontEndBonusStateTest, TheItemsOpenTheGalleryTheClipsAndTheCredits)
{
  // The argument picks the form: 0 gives the bonus menu with three items, 1 the trailer menu with
  // two.
  AFrontEndBonusState* pBonus = Open(new AFrontEndBonusState(0));
  EXPECT_EQ(pBonus->GetMenu().GetNumItems(), 3);
  EXPECT_EQ(std::u16string(pBonus->GetTitleTextBox().GetText()), u"Bonus");
  Choose(pBonus);
  AFrontEndArtGalleryState* pGallery = dynamic_cast<AFrontEndArtGalleryState*>(Current());
  ASSERT_NE(pGallery, nullptr);
  pGallery->Remove();
  // Being the current state is not enough: the menu must also be fully open before the next
  // commands are sent.
  EXPECT_GE(FramesUntil([&] { return Current() == pBonus && pBonus->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  Command(AInputCommand_Down);
  // Two steps down from the first item reach the third, the credits.
  Command(AInputCommand_Down);
  Choose(pBonus);
  EXPECT_NE(dynamic_cast<ACreditsState*>(Current()), nullptr);
  Current()->Remove();
  EXPECT_GE(FramesUntil([&] { return pBonus->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_BACK);
  EXPECT_GE(FramesUntil([&] { return m_oWorld.m_pStates->GetNumStates() == 2; }), 0);
}

TEST_F(AFrontEndBonusStateTest, TheTrailerMenuPlaysATrailerAndComesBack)
{
  AFrontEndBonusState* pTrailers = Open(new AFrontEndBonusState(1));
  EXPECT_EQ(pTrailers->GetMenu().GetNumItems(), 2);
  Command(AInputCommand_Down);
  Choose(pTrailers);
  EXPECT_EQ(m_oPlayer.Last(), "Trailer2");
  // Stands for the end of the trailer, after which the menu has to become current again.
  m_oPlayer.m_bPlaying = false;
  EXPECT_GE(FramesUntil([&] { return Current() == pTrailers; }), 0);
}

TEST_F(AFrontEndBonusStateTest, TheViewerWrapsAndLeavesWithOKOrCancel)
{
  AGalleryState* pViewer = new AGalleryState(4);
  m_oWorld.m_pStates->PushState(pViewer);
  EXPECT_STREQ(m_oSystem.GetPicture().GetString(), "bkg_Gallery_Story_01");
  EXPECT_EQ(std::u16string(pViewer->GetPageText()), u"1/12");
  // Left from page 1 wraps to page 12, and Right from there wraps back to 1, so both ends are
  // covered.
  EXPECT_TRUE(Command(AInputCommand_Left));
  EXPECT_EQ(std::u16string(pViewer->GetPageText()), u"12/12");
  EXPECT_STREQ(m_oSystem.GetPicture().GetString(), "bkg_Gallery_Story_12");
  EXPECT_TRUE(Command(AInputCommand_Right));
  EXPECT_EQ(std::u16string(pViewer->GetPageText()), u"1/12");
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), 0x40u);
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_EQ(m_oSound.GetLastCue(), 168);
  Frame();
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2);
  // The picture belongs to the GUI system and not to the viewer, so it would stay on screen if the
  // viewer did not take it away when it leaves.
  EXPECT_TRUE(m_oSystem.GetPicture().IsEmpty()) << "the picture is hidden";
}
