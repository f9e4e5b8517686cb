// The movie state: the localised attract movie, the end by the player or by
// a skip through the fade, and the successor that takes its place.
#include "support/TScreenTest.h"

#include "GUI/AFadeManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/FrontEnd/AMovieState.h"
#include "Input/TInputDeviceMouse.h"
#include "support/TLogRecord.h"
#include "support/TRecordingMoviePlayer.h"
#include "Win32/Win32File.h"

#include <filesystem>

using namespace Vorlen;

namespace {

class AMovieStateTest : public testsupport::TScreenTest
{
protected:
  void SetUp() override { m_oWorld.m_pStates->PushState(new AGameState); }
  // A frame of the states and of the fades.
  void FadeFrame(float a_fDeltaTime = kFrame)
  {
    // The fades move before the states, so what a finished fade sets off is in place when the
    // states update in the same call.
    m_oFades.OnUpdate(a_fDeltaTime);
    Frame(a_fDeltaTime);
  }

  AFadeManager m_oFades;
  testsupport::TRecordingMoviePlayer m_oPlayer;
};

}  // namespace

TEST_F(AMovieStateTest, AttractPlaysInTheLanguagesOwnVersion)
{
  struct Case
  {
    const char* szName;
    TINT32 iLanguage;
    const char* szPlayed;
  };
  // Languages 3 to 7 add the letter D, I, E, F or N, while 1 and 2 keep the plain name. The ending
  // belongs to "Attract" alone: "Trailer1" stays as it is even in language 5.
  for (const Case& rCase : {Case{"Attract", 3, "AttractD"}, Case{"Attract", 4, "AttractI"}, Case{"Attract", 5, "AttractE"},
                            Case{"Attract", 6, "AttractF"}, Case{"Attract", 7, "AttractN"}, Case{"Attract", 1, "Attract"},
                            Case{"Attract", 2, "Attract"}, Case{"Trailer1", 5, "Trailer1"}})
    EXPECT_STREQ(AMovieState::LocalisedName(rCase.szName, rCase.iLanguage), rCase.szPlayed) << rCase.szName << " " << rCase.iLanguage;

  m_oLocale.SetLanguage(5);
  m_oWorld.m_pStates->PushState(new AMovieState("Attract", 0, TNULL, 1));
  // No frame has run yet, so the movie starts while the state is being pushed. The assertion also
  // guards the access to the first entry below.
  ASSERT_EQ(m_oPlayer.m_aPlayed.size(), 1u);
  EXPECT_EQ(m_oPlayer.Last(), "AttractE");
  // The last constructor argument decides this: 1 plays with flags 2, and 0 in the next test plays
  // with flags 0.
  EXPECT_EQ(m_oPlayer.m_aPlayed[0].m_iFlags, 2) << "looping";
  EXPECT_EQ(Current()->GetHUDParams().GetFlags(), 0u);
}

TEST_F(AMovieStateTest, AMovieThatNeverStartsEndsOnItsFirstUpdate)
{
  // This has to be set before the push, because the player is asked to start the movie during it.
  m_oPlayer.m_bStarts = false;
  AGameState* pNext = new AGameState;
  m_oWorld.m_pStates->PushState(new AMovieState("Missing", 1, pNext, 0));
  EXPECT_EQ(m_oPlayer.m_aPlayed[0].m_iFlags, 0);
  Frame();
  EXPECT_EQ(Current(), pNext) << "the successor takes its place at once";
  // The movie gives up its place to the successor, so the count is the two states below plus one.
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 3);
  EXPECT_EQ(m_oPlayer.m_iStops, 1) << "removal stops the player";
  EXPECT_EQ(m_oFades.GetNumFades(), 1) << "the fade from black";
}

// The log tells a movie that is there but refused from a missing one.
TEST_F(AMovieStateTest, AMovieThatDoesNotStartIsLoggedAsRefusedOrMissing)
{
  m_oPlayer.m_bStarts = false;
  // A directory bearing the movie's name is enough for the path to exist. The player starts
  // neither movie, so the path is all that separates "refused" from "missing".
  std::filesystem::create_directories("Data/Movies/Broken.bik");
  // Without this, a path lookup remembered from before the directory was made could still report
  // it as missing.
  Win32Layer::FlushPathCache();
  // The record is opened before the first push so that the messages of both movies are counted.
  testsupport::TLogRecord oLog;
  m_oWorld.m_pStates->PushState(new AMovieState("Broken", 1, TNULL, 0));
  // The frame ends the first movie before the second one is pushed.
  Frame();
  m_oWorld.m_pStates->PushState(new AMovieState("Gone", 1, TNULL, 0));
  Frame();
  EXPECT_EQ(oLog.Count("AMovieState: the movie 'Data/Movies/Broken.bik' is refused"), 1);
  EXPECT_EQ(oLog.Count("AMovieState: the movie 'Data/Movies/Gone.bik' is missing"), 1);
}

TEST_F(AMovieStateTest, ASkipFadesToBlackAndIgnoresASecondSkip)
{
  AMovieState* pMovie = new AMovieState("Intro", 0, TNULL, 0);
  m_oWorld.m_pStates->PushState(pMovie);
  Frame();
  EXPECT_EQ(Current(), pMovie) << "still playing";
  EXPECT_FALSE(Command(AInputCommand_Up)) << "other commands are not taken";
  EXPECT_TRUE(Command(AInputCommand_OK));
  EXPECT_TRUE(pMovie->IsSkipPending());
  // The next check reads fade 0, so there has to be one.
  ASSERT_EQ(m_oFades.GetNumFades(), 1);
  EXPECT_EQ(m_oFades.GetFade(0)->GetToColour().m_uiAlpha, 255);
  // The second skip and the mouse are ignored while the fade runs.
  EXPECT_FALSE(Command(AInputCommand_Cancel));
  const TInputInterface::InputEvent oClick(nullptr, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);
  // The click is refused because a skip is already pending, and the fade count below stays at 1
  // instead of growing with each attempt.
  EXPECT_FALSE(pMovie->ProcessInput(&oClick));
  EXPECT_EQ(m_oFades.GetNumFades(), 1);
  // Up to 20 steps of 0.05 give the fade 1 second at most. The loop only compares the pointer,
  // since the movie may be deleted once it has been popped.
  for (int i = 0; i < 20 && Current() == pMovie; i++) FadeFrame(0.05f);
  EXPECT_NE(Current(), pMovie) << "popped once the fade is over";
  EXPECT_EQ(m_oWorld.m_pStates->GetNumStates(), 2);
  EXPECT_EQ(m_oPlayer.m_iStops, 1);
}

TEST_F(AMovieStateTest, AClickSkipsAndOnlyTheEndStatusesZeroAndTwoFinish)
{
  AMovieState* pMovie = new AMovieState("Intro", 0, TNULL, 0);
  m_oWorld.m_pStates->PushState(pMovie);
  // Status 1 from the player is ignored, 2 finishes.
  m_oPlayer.GetEmitter().Throw(reinterpret_cast<void*>(std::intptr_t(1)));
  // Status 1 leaves the movie in place, so the test replaces it by hand to try status 2 on a fresh
  // one.
  EXPECT_EQ(Current(), pMovie);
  AGameState* pNext = new AGameState;
  AMovieState* pSecond = new AMovieState("Intro", 1, pNext, 0);
  m_oWorld.m_pStates->ReplaceState(pSecond);
  // The replaced movie is deleted before status 2 is thrown, which leaves pSecond as the movie
  // that answers it.
  AGameState::DeleteDyingStates();
  m_oPlayer.GetEmitter().Throw(reinterpret_cast<void*>(std::intptr_t(2)));
  // The successor is current without a frame in between: status 2 finishes the movie inside Throw.
  EXPECT_EQ(Current(), pNext);

  AMovieState* pThird = new AMovieState("Intro", 0, TNULL, 0);
  m_oWorld.m_pStates->PushState(pThird);
  // Input waits for the fade from black of the last end.
  for (int i = 0; i < 20; i++) FadeFrame(0.05f);
  const TInputInterface::InputEvent oClick(nullptr, TInputDeviceMouse::BUTTON_1, TInputInterface::EVENT_TYPE_DOWN);
  // The same kind of click that was refused during a fade is taken now, and it starts a skip
  // rather than ending the movie on the spot.
  EXPECT_TRUE(pThird->ProcessInput(&oClick));
  EXPECT_TRUE(pThird->IsSkipPending());
}
