// The art gallery's carousel: its entries and their unlock bits, scrolling
// with its wrap, reversal and repeat, locked entries, and what an unlocked
// one opens.
#include "support/TScreenTest.h"

#include "GUI/AGUISystem.h"
#include "GameInterface/FrontEnd/AFrontEndArtGalleryState.h"
#include "GameInterface/FrontEnd/AGalleryState.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "Helpers/APlayerProgress.h"
#include "support/TRecordingMoviePlayer.h"

using namespace Vorlen;

namespace {

// Drives the gallery's carousel with commands and simulated frames, then reads back its indices,
// picture positions, names and sound cues. SetUp() lays a plain state on the stack, so a gallery
// that closes has something to uncover. The unlock word lives in m_oProgress, outside the gallery,
// and tests that depend on locks set it before they open one. Settle() runs frames until the
// scroll is at rest; tests that look at a picture on its way call Frame() themselves. Clips go to
// a recording player, which keeps the name and flags of what was played.
class AFrontEndArtGalleryStateTest : public testsupport::TScreenTest
{
protected:
  AFrontEndArtGalleryStateTest() : m_oProgress(1, 4, 0, 0) {}
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  // Frames until the carousel rests.
  void Settle(AFrontEndArtGalleryState* a_pGallery)
  {
    EXPECT_GE(FramesUntil([&] { return a_pGallery->GetScroll() == AFrontEndArtGalleryState::SCROLL_NONE; }), 0);
  }
  std::u16string Name(AFrontEndArtGalleryState* a_pGallery) { return a_pGallery->GetNameTextBox().GetText(); }

  APlayerProgress m_oProgress;
  AGUISystem m_oSystem;
  testsupport::TRecordingMoviePlayer m_oPlayer;
};

}  // namespace

TEST_F(AFrontEndArtGalleryStateTest, TheCarouselWrapsBothWays)
{
  // With no bit set the centre entry is locked, which gives it the name "Locked" and a black
  // picture.
  m_oProgress.SetUnlockedFlags(0);
  AFrontEndArtGalleryState* pGallery = Open(new AFrontEndArtGalleryState(0));
  // Entry 8 lies before entry 0, so the ring holds nine entries, 0 to 8.
  EXPECT_EQ(pGallery->GetPrevious(), 8);
  EXPECT_EQ(pGallery->GetCentre(), 0);
  EXPECT_EQ(pGallery->GetNext(), 1);
  EXPECT_EQ(Name(pGallery), u"Locked");
  EXPECT_EQ(pGallery->GetPicture(0).GetColour(), 0xFF000000u) << "a locked centre is a silhouette";
  EXPECT_TRUE(Command(AInputCommand_Left));
  EXPECT_EQ(m_oSound.GetLastCue(), 166);
  EXPECT_FLOAT_EQ(pGallery->GetArrow(0).GetTransform().GetScaleX(), 1.25f);
  Frame();
  // One frame after the press the indices already name the new places, though the pictures still
  // slide. Entry 1, the old right neighbour, is the one going out.
  EXPECT_EQ(pGallery->GetCentre(), 8);
  EXPECT_EQ(pGallery->GetPrevious(), 7);
  EXPECT_EQ(pGallery->GetNext(), 0);
  EXPECT_EQ(pGallery->GetOutgoing(), 1);
  Settle(pGallery);
  // At rest -1 stands for no outgoing picture, and the one that left is hidden.
  EXPECT_EQ(pGallery->GetOutgoing(), -1);
  EXPECT_FALSE(pGallery->GetPicture(1).IsVisible());
  EXPECT_FLOAT_EQ(pGallery->GetPicture(8).GetTransform().GetTranslation().x, 0.0f);
  // From 8 the first step right wraps to 0 and the second reaches 1, which makes entry 2 the new
  // right neighbour.
  Command(AInputCommand_Right);
  Frame();
  Settle(pGallery);
  Command(AInputCommand_Right);
  Frame();
  EXPECT_EQ(pGallery->GetCentre(), 1);
  // Read after a single frame, while the entering picture is still at its starting place.
  EXPECT_FLOAT_EQ(pGallery->GetPicture(2).GetTransform().GetTranslation().x, 200.0f) << "a new right picture enters from +200";
}

TEST_F(AFrontEndArtGalleryStateTest, AReversedScrollSlidesBackWithoutAJump)
{
  AFrontEndArtGalleryState* pGallery = Open(new AFrontEndArtGalleryState(0));
  Command(AInputCommand_Right);
  Frame();
  Frame();
  // Entry 8 was the left neighbour of 0, so the scroll to 1 pushes it out; two frames take it past
  // -100.
  const float fLeaving = pGallery->GetPicture(8).GetTransform().GetTranslation().x;
  EXPECT_LT(fLeaving, -100.0f);
  Command(AInputCommand_Left);
  Frame();
  EXPECT_EQ(pGallery->GetCentre(), 0);
  EXPECT_EQ(pGallery->GetPrevious(), 8);
  // Only the lower bound is checked: the picture may already have moved right, but may not lie
  // more than one unit farther left than before the reversal.
  EXPECT_GT(pGallery->GetPicture(8).GetTransform().GetTranslation().x, fLeaving - 1.0f) << "it comes back from where it was";
  // Entry 2 came in as the right neighbour of 1 and has to go out again once 0 is back in the
  // centre.
  EXPECT_EQ(pGallery->GetOutgoing(), 2);
  Settle(pGallery);
}

TEST_F(AFrontEndArtGalleryStateTest, UnlockBitsDependOnTheMode)
{
  struct Case
  {
    TINT32 iMode;
    TUINT32 uiFlags;
    bool bUnlocked;
  };
  // The first entry is opened by bit 13 in mode 0 and by bit 22 in mode 1. Each mode is also given
  // the other's bit, which must leave it locked.
  for (const Case& rCase : {Case{0, 1u << 13, true}, Case{0, 1u << 22, false}, Case{1, 1u << 22, true}, Case{1, 1u << 13, false}})
  {
    m_oProgress.SetUnlockedFlags(rCase.uiFlags);
    AFrontEndArtGalleryState* pGallery = Open(new AFrontEndArtGalleryState(rCase.iMode));
    EXPECT_EQ(bool(pGallery->IsCentreUnlocked()), rCase.bUnlocked) << rCase.iMode << " " << rCase.uiFlags;
    m_oWorld.m_pStates->PopState(pGallery);
    // Deletes the popped gallery before the next case opens another.
    AGameState::DeleteDyingStates();
  }
}

TEST_F(AFrontEndArtGalleryStateTest, ALockedEntryRefusesAndAnUnlockedOneOpens)
{
  // Bit 16 opens entry 3 of mode 0, as 13 + 3 = 16. Bit 22 opens the first entry of mode 1, which
  // the last part of the test needs.
  m_oProgress.SetUnlockedFlags((1u << (13 + 3)) | (1u << 22));
  AFrontEndArtGalleryState* pGallery = Open(new AFrontEndArtGalleryState(0));
  Command(AInputCommand_OK);
  EXPECT_EQ(m_oSound.GetLastCue(), APstlMenuState::SOUND_REFUSED);
  EXPECT_EQ(pGallery->GetMenuState(), APstlMenuState::MENUSTATE_MENU_VISIBLE);
  // Three steps right take the centre from 0 to 3, each one settled before the next.
  for (int i = 0; i < 3; i++)
  {
    Command(AInputCommand_Right);
    Frame();
    Settle(pGallery);
  }
  EXPECT_EQ(Name(pGallery), u"") << "entry 3's name is not in the test's strings";
  Command(AInputCommand_OK);
  EXPECT_EQ(m_oSound.GetLastCue(), 168);
  EXPECT_GE(FramesUntil([&] { return Current() != pGallery; }), 0);
  AGalleryState* pViewer = dynamic_cast<AGalleryState*>(Current());
  ASSERT_NE(pViewer, nullptr);
  EXPECT_EQ(pViewer->GetSet(), 7) << "the world entry opens the world pictures";
  pViewer->Remove();
  // The gallery stayed on the stack under the viewer, so the same object opens again and keeps its
  // entry.
  EXPECT_GE(FramesUntil([&] { return pGallery->GetMenuState() == APstlMenuState::MENUSTATE_MENU_VISIBLE; }), 0);
  EXPECT_EQ(pGallery->GetCentre(), 3) << "back on the same entry";
  EXPECT_TRUE(Command(AInputCommand_Cancel));
  // Cancel clears the centre at once, before the gallery has left the stack.
  EXPECT_EQ(pGallery->GetCentre(), -1);
  EXPECT_GE(FramesUntil([&] { return m_oWorld.m_pStates->GetNumStates() == 2; }), 0);

  // A clip loops until it is skipped.
  pGallery = Open(new AFrontEndArtGalleryState(1));
  EXPECT_EQ(Name(pGallery), u"Brodie");
  Command(AInputCommand_OK);
  EXPECT_GE(FramesUntil([&] { return Current() != pGallery; }), 0);
  EXPECT_EQ(m_oPlayer.Last(), "BrodieSquirt");
  EXPECT_EQ(m_oPlayer.m_aPlayed.back().m_iFlags, 2);
}
