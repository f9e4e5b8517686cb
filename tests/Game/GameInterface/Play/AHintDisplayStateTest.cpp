// The hint pages: browsing wraps through the summary, the new-hint page
// does not page, the stick turns at most once a second, and the game is
// paused while the pages show; the fonts it takes are given back.
#include "support/TScreenTest.h"

#include "GameInterface/Play/AHintDisplayState.h"
#include "Helpers/AHintManager.h"
#include "Tasks/ARootTask.h"

using namespace Vorlen;

namespace {

// The hint manager keeps its progress in static state, so the fixture clears it before and after
// each test. The pages are driven through the real state stack.
class AHintDisplayStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override
  {
    // A plain state goes underneath, so that closing the pages leaves another state for Current()
    // to return.
    m_oWorld.m_pStates->PushState(new AGameState);
    AHintManager::ResetState();
  }
  void TearDown() override
  {
    testsupport::TScreenTest::TearDown();
    // The static record outlives the fixture; without this reset, hints set here would still count
    // as collected in the next test.
    AHintManager::ResetState();
  }
  // Hints read so far, as the saved record keeps them.
  static void Collected(TINT32 a_iCount)
  {
    AHintManager::ms_oState.m_iTotalHints = AHintManager::MAX_HINTS;
    AHintManager::ms_oState.m_iNumCollectedHints = a_iCount;
  }
  AHintDisplayState* Show(AHintDisplayState* a_pState)
  {
    // The pushed state gets one frame before a test looks at it.
    m_oWorld.m_pStates->PushState(a_pState);
    Frame();
    return a_pState;
  }
  void Page(AInputCommand a_eCommand)
  {
    // The command has to be taken at once; the frame after it lets the new page settle before the
    // index is read.
    EXPECT_TRUE(Command(a_eCommand));
    Frame();
  }
  std::u16string CounterText(AHintDisplayState* a_pState) { return std::u16string(a_pState->GetBook().GetCounterText()); }

  AHintManager m_oHints;
};

}  // namespace

TEST_F(AHintDisplayStateTest, BrowsingWrapsThroughTheSummaryPage)
{
  Collected(3);
  AHintDisplayState* pState = Show(new AHintDisplayState(TFALSE));
  EXPECT_EQ(pState->GetHintIndex(), 0);
  EXPECT_EQ(CounterText(pState), u"1/64");
  EXPECT_TRUE(pState->GetBook().GetLeftArrow().IsVisible());
  // With three hints the cycle is 0, 1, 2, then -1 for the summary. Right from 2 gives -1 and then
  // 0; Left from 0 gives -1 and then 2.
  const struct
  {
    AInputCommand eCommand;
    TINT32 iIndex;
  } aSteps[] = {{AInputCommand_Right, 1}, {AInputCommand_Right, 2}, {AInputCommand_Right, -1}, {AInputCommand_Right, 0},
                {AInputCommand_Left, -1}, {AInputCommand_Left, 2}};
  for (const auto& rStep : aSteps)
  {
    Page(rStep.eCommand);
    EXPECT_EQ(pState->GetHintIndex(), rStep.iIndex);
  }
  Page(AInputCommand_Right);
  ASSERT_EQ(pState->GetHintIndex(), -1);
  EXPECT_TRUE(pState->GetBook().GetSummary().IsVisible());
  // 3 of 64 is 4.69 percent, and the expected text is 4%: the fraction is cut, not rounded up.
  EXPECT_EQ(std::u16string(pState->GetBook().GetPercentText()), u"4%");
  EXPECT_EQ(CounterText(pState), u"0/64");
  EXPECT_EQ(m_oAsserts.Count(), 0);
}

TEST_F(AHintDisplayStateTest, NoHintOpensTheSummaryWithoutArrows)
{
  AHintDisplayState* pState = Show(new AHintDisplayState(TFALSE));
  // With nothing collected the summary is the sole page, so there is nowhere to turn and both
  // arrows hide.
  EXPECT_EQ(pState->GetHintIndex(), -1);
  EXPECT_FALSE(pState->GetBook().GetLeftArrow().IsVisible());
  EXPECT_FALSE(pState->GetBook().GetRightArrow().IsVisible());
  EXPECT_EQ(std::u16string(pState->GetBook().GetPercentText()), u"0%");
}

TEST_F(AHintDisplayStateTest, WithoutANoteFacedANewHintDisplayBrowsesAndPausesTheGame)
{
  Collected(2);
  for (AInputCommand eClose : {AInputCommand_Cancel, AInputCommand_OK})
  {
    // No argument is passed here, unlike the browsing tests. With no note in front of the player
    // the pages fall back to browsing from hint 0.
    AHintDisplayState* pState = Show(new AHintDisplayState);
    EXPECT_TRUE(ARootTask::GetSingleton() == nullptr || ARootTask::GetSingleton()->IsPaused());
    EXPECT_FALSE(pState->IsNewHintMode());
    EXPECT_EQ(pState->GetHintIndex(), 0);
    EXPECT_EQ(AHintManager::GetNumCollectedHints(), 2) << "nothing was collected";
    Page(eClose);
    // The pointer is just compared, as the closed state may already be deleted.
    EXPECT_NE(Current(), pState);
  }
}

TEST_F(AHintDisplayStateTest, TheStickTurnsAPageAtMostOnceASecond)
{
  Collected(3);
  AHintDisplayState* pState = Show(new AHintDisplayState(TFALSE));
  TInputInterface::InputEvent oMove(Keyboard(), 0, TInputInterface::EVENT_TYPE_POSITION, 1.0f, 0.0f);
  TBOOL bStop = TTRUE;
  EXPECT_FALSE(pState->ProcessCommand(AInputCommand_Move, &oMove, bStop)) << "not before a second has passed";
  // This takes the time since opening past one second, so the next move is accepted.
  Frame(1.1f);
  EXPECT_TRUE(pState->ProcessCommand(AInputCommand_Move, &oMove, bStop));
  Frame(0.5f);
  EXPECT_EQ(pState->GetHintIndex(), 1);
  // Only 0.5 s have passed since the last turn, so the held stick is refused and the index stays
  // at 1.
  EXPECT_FALSE(pState->ProcessCommand(AInputCommand_Move, &oMove, bStop));
}

TEST_F(AHintDisplayStateTest, PagesGiveTheirFontsBack)
{
  Collected(2);
  const int iUses = FontUses();
  AHintDisplayState* pState = Show(new AHintDisplayState(TFALSE));
  // Two hints and the summary make a cycle of three, so six turns go round twice and build each
  // page more than once.
  for (int i = 0; i < 6; i++) Page(AInputCommand_Right);
  Page(AInputCommand_Cancel);
  EXPECT_NE(Current(), pState);
  EXPECT_EQ(FontUses(), iUses);
}
