// Statues' rules over the game's record, on a scene whose animations run for
// set times and whose panel matches keys against its rows: rows picked by the
// first key, a pose's stars (one fewer than its keys, the breakpoint ending
// it), Down while posing, rising from all fours, the mailman turning only
// after 5 s of sorting, Mrs Pellow's 3-10 s watch, being caught, the end's
// results after 4.4 s, targets and tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "MiniGame/Statues/AStatuesGame.h"
#include "support/TStringPoolScope.h"

using namespace Vorlen;
namespace StatuesRules = AStatuesRules;

namespace {

// A scene without models or sound that the rules drive through AStatuesWorld. Animations are plain
// countdowns, one per object, and what the rules play, sound or spawn is written down for the
// tests to look up. Time moves only through Advance, which has to run before each update of the
// rules, or no animation would ever end.
struct TStatuesScene : AStatuesWorld
{
  // What an object plays now. fTime goes on counting after fLeft has run out, until the next Play
  // starts the slot again.
  struct Running
  {
    std::string oName;
    float fLeft = 0.0f;
    float fTime = 0.0f;
  };

  // The panel: the first key picks a row, the rest must follow its pose.
  const AStatuesPose* AddKey(TINT32 a_iDirection) override
  {
    // A negative row means that no entry is under way. The answer has three forms: TNULL while the
    // sequence goes on, the empty pose when it failed, and the row's pose when it is complete.
    if (m_iRow < 0)
    {
      // Rows are numbered by the direction that picks them, 0 to 2, so Down and no key fall
      // outside, and a row without a pose can't be picked.
      if (a_iDirection > 2 || !m_apRows[a_iDirection]) return Abandon();
      m_iRow = a_iDirection;
      // The first key is used up by picking the row, so matching goes on at the pose's second key.
      m_iPosition = 1;
      return TNULL;
    }
    const AStatuesPose* pPose = m_apRows[m_iRow];
    if (pPose->aiKeys[m_iPosition] != a_iDirection) return Abandon();
    m_iPosition++;
    // The bound is tested first, so a pose that uses every key is not read past its end. Pose 0
    // has three keys: after the third the position is 3, the next key is KEY_NONE, and the pose is
    // complete.
    if (m_iPosition < AStatuesPose::NUM_KEYS && pPose->aiKeys[m_iPosition] != AStatuesPose::KEY_NONE) return TNULL;
    m_iRow = -1;
    return pPose;
  }
  const AStatuesPose* Abandon()
  {
    m_iRow = -1;
    // The address of an empty pose, not TNULL, because TNULL tells the rules that the entry is
    // still running.
    return &m_oEmpty;
  }
  void ResetEntry() override { m_iRow = -1; }
  void SetStars(TINT32 a_iCount, TINT32) override { m_iStars = a_iCount; }
  TINT32 GetStarCount() override { return m_iStars; }
  // The scene borrows the pointer: it leads into the game's own m_aPoses.
  void SetPoseRow(TINT32 a_iRow, const AStatuesPose* a_pPose) override { m_apRows[a_iRow] = a_pPose; }
  void HidePanel() override { m_bPanelHidden = true; }

  void Play(TINT32 a_iObject, const char* a_szAnimation) override
  {
    m_aPlayed.push_back(std::to_string(a_iObject) + ":" + a_szAnimation);
    const auto it = m_oLengths.find(a_szAnimation);
    // An animation without a listed length runs 1 s. Its length is looked up here, at the start,
    // so a later change to m_oLengths does not touch one already running.
    m_aRunning[a_iObject] = {a_szAnimation, it == m_oLengths.end() ? 1.0f : it->second, 0.0f};
  }
  TBOOL IsPlaying(TINT32 a_iObject, const char* a_szAnimation) override
  {
    return m_aRunning[a_iObject].oName == a_szAnimation && m_aRunning[a_iObject].fLeft > 0.0f;
  }
  // Also true for an animation that was never played or that another one has replaced.
  TBOOL IsStopped(TINT32 a_iObject, const char* a_szAnimation) override { return !IsPlaying(a_iObject, a_szAnimation); }
  TBOOL IsIdle(TINT32 a_iObject) override { return m_aRunning[a_iObject].fLeft <= 0.0f; }
  void StopAnimation(TINT32 a_iObject, const char* a_szAnimation) override
  {
    // Stopping a name that is not the object's current animation leaves the current one running.
    if (m_aRunning[a_iObject].oName == a_szAnimation) m_aRunning[a_iObject].fLeft = 0.0f;
  }
  TFLOAT GetAnimationTime(const char*) override { return m_aRunning[STATUE].fTime; }
  // Every pose has its breakpoint at 3 s; the fixture's Frame fires it at the same 3.0, and the
  // two must stay equal.
  TFLOAT GetBreakpointTime(const char*) override { return 3.0f; }
  void ConnectPose(const char*) override { m_bPoseConnected = true; }
  void DisconnectPose() override { m_bPoseConnected = false; }
  TINT32 PlayCue(TINT32 a_iCue) override
  {
    m_aCues.push_back(a_iCue);
    // The handle is the cue's own number, so a test makes a cue heard by putting that number in
    // m_iSounding.
    return a_iCue;
  }
  void SpawnEffectAtBone(TINT32, const char*, TINT32 a_iEffect) override { m_aEffects.push_back(a_iEffect); }
  // Without the test for -1 an unset handle would match the silent m_iSounding, also -1, and count
  // as heard.
  TBOOL IsCueUsed(TINT32 a_iHandle) override { return a_iHandle != -1 && a_iHandle == m_iSounding; }
  TINT32 GetCueSoundId(TINT32 a_iHandle) override { return a_iHandle; }
  TFLOAT RandomFloat() override { return m_fRandom; }
  void PushResults() override { m_iResults++; }

  // Time passes for every animation.
  void Advance(float a_fDeltaTime)
  {
    for (Running& rRunning : m_aRunning)
    {
      rRunning.fLeft -= a_fDeltaTime;
      rRunning.fTime += a_fDeltaTime;
    }
  }
  bool Played(TINT32 a_iObject, const std::string& a_rName) const
  {
    return std::find(m_aPlayed.begin(), m_aPlayed.end(), std::to_string(a_iObject) + ":" + a_rName) != m_aPlayed.end();
  }
  int Count(int a_iCue) const { return int(std::count(m_aCues.begin(), m_aCues.end(), a_iCue)); }

  const AStatuesPose* m_apRows[3] = {};
  AStatuesPose m_oEmpty;
  int m_iRow = -1;
  int m_iPosition = 0;
  int m_iStars = 0;
  bool m_bPanelHidden = false;
  bool m_bPoseConnected = false;
  Running m_aRunning[5];
  // The waiting and working animations last 100 s, so that the rules end them and not the clock.
  // The two poses listed last 4 s, past their breakpoint at 3 s.
  std::map<std::string, float> m_oLengths = {{"ragingbull_1", 4.0f}, {"ninja", 4.0f}, {"mailman_sorting", 100.0f}, {"mailman_searching", 100.0f},
                                             {"mailman_nothing", 100.0f}, {"nothing", 100.0f}, {"waiting", 100.0f}, {"sleep1", 100.0f}};
  std::vector<std::string> m_aPlayed;
  std::vector<int> m_aCues;
  std::vector<int> m_aEffects;
  float m_fRandom = 0.5f;
  int m_iResults = 0;
  // The cue still heard (-1 none).
  int m_iSounding = -1;
};

class AStatuesRulesTest : public ::testing::Test
{
protected:
  AStatuesRulesTest() { Start(false); }
  // The order matters: the poses have to exist before the rows are shuffled, and the rows need an
  // order before each can offer its first pose to the panel. The scene's records are not cleared
  // here; a test that needs fresh ones assigns a new scene first.
  void Start(bool a_bPellow)
  {
    m_oGame.m_bPellow = a_bPellow;
    m_oGame.m_iTargetScore = StatuesRules::GetTargetScore(a_bPellow, 0);
    StatuesRules::FillPoses(m_oGame);
    StatuesRules::ResetGame(m_oGame);
    StatuesRules::ShuffleRows(m_oGame, m_oScene);
    for (int iRow = 0; iRow < 3; iRow++) StatuesRules::AdvancePoseRow(m_oGame, m_oScene, iRow);
  }
  // One frame with a key (4 none); the pose's breakpoint fires in the
  // animation update before the rules run.
  void Frame(TINT32 a_iKey = AStatuesPose::KEY_NONE, float a_fDeltaTime = 0.1f)
  {
    // Time passes first, then the breakpoint, then the rules, so the rules see animations that
    // ended in this very frame.
    m_oScene.Advance(a_fDeltaTime);
    if (m_oGame.m_iStance == AStatuesGame::STANCE_POSING && m_oScene.m_bPoseConnected && m_oScene.m_aRunning[AStatuesWorld::STATUE].fTime >= 3.0f)
      StatuesRules::OnPoseFinished(m_oGame, m_oScene);
    // Written in every frame, so a key lasts one frame and is not seen again in the next.
    m_oGame.m_iPendingDirection = a_iKey;
    StatuesRules::UpdateGame(m_oGame, m_oScene, a_fDeltaTime);
  }
  void Keys(std::initializer_list<TINT32> a_aKeys)
  {
    for (TINT32 iKey : a_aKeys) Frame(iKey);
  }

  // Declared first, so the pool is there before the game and the scene are built and outlives them
  // both.
  testsupport::TStringPoolScope m_oPool;
  AStatuesGame m_oGame;
  TStatuesScene m_oScene;
};

}  // namespace

TEST_F(AStatuesRulesTest, TheFirstKeyPicksTheRowAndAPoseEarnsOneStarFewerThanItsKeys)
{
  // Unshuffled (the random source gives 0): rows offer poses 0, 5 and 10.
  ASSERT_EQ(m_oScene.m_apRows[2], &m_oGame.m_aPoses[10]);
  // The -1 marks a place in the row's order that holds no pose.
  EXPECT_EQ(m_oGame.m_aaiRowOrder[2][6], -1);
  // Down never belongs to a sequence.
  Frame(AStatuesPose::KEY_DOWN);
  EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_DROPPING);
  // The drop plays a 1 s animation, ten frames. The limit of twelve keeps a stance that never
  // changes from hanging the test; the assertion after it then fails.
  for (int i = 0; i < 12 && m_oGame.m_iStance != AStatuesGame::STANCE_ALL_FOURS; i++) Frame();
  ASSERT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_ALL_FOURS);
  // A key on all fours gets up and starts the entry: Up picks row 0.
  Frame(AStatuesPose::KEY_UP);
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::ALL_FOURS, "up"));
  EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_RISEN);
  // The key that gets the statue up is also handed to the panel as the first key, so just two more
  // Ups are needed for pose 0.
  EXPECT_EQ(m_oScene.m_iRow, 0);
  Keys({AStatuesPose::KEY_UP, AStatuesPose::KEY_UP});
  ASSERT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_POSING);
  EXPECT_EQ(m_oGame.m_iCurrentPose, 0);
  EXPECT_EQ(m_oScene.Count(201), 1) << "the mailman's cue of \"ragingbull_1\"";
  while (m_oGame.m_iStance == AStatuesGame::STANCE_POSING) Frame();
  // Three keys: at most two stars, cue 182 each, then 183.
  EXPECT_EQ(m_oScene.Count(182), 2);
  EXPECT_EQ(m_oScene.Count(183), 1);
  EXPECT_EQ(m_oGame.m_iScore, 8);
  // All points so far came from row 0, so its share equals the whole score.
  EXPECT_EQ(m_oGame.m_aiRowPoints[0], 8);
  // The rows moved on once 0.7 s had passed.
  EXPECT_EQ(m_oScene.m_apRows[0], &m_oGame.m_aPoses[1]);
}

TEST_F(AStatuesRulesTest, DownWhilePosingCancelsAndDropsInTheSameFrameKeepingThePoints)
{
  Keys({AStatuesPose::KEY_RIGHT, AStatuesPose::KEY_RIGHT, AStatuesPose::KEY_UP, AStatuesPose::KEY_UP, AStatuesPose::KEY_LEFT});
  ASSERT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_POSING);
  EXPECT_EQ(m_oGame.m_iCurrentPose, 10);
  // 1.6 s of the pose: long enough to earn points, and well before the breakpoint at 3 s would end
  // it.
  for (int i = 0; i < 16; i++) Frame();
  EXPECT_GT(m_oGame.m_iScore, 0);
  // Up, Left and Right while posing are ignored.
  Frame(AStatuesPose::KEY_LEFT);
  EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_POSING);
  Frame(AStatuesPose::KEY_DOWN);
  // Read after the Down frame, so points earned in that frame belong to the score that must stay.
  const int iScore = m_oGame.m_iScore;
  EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_DROPPING);
  EXPECT_EQ(m_oGame.m_iCurrentPose, AStatuesGame::NO_POSE);
  // Disconnected, so the breakpoint of the cancelled pose can't end a pose any more.
  EXPECT_FALSE(m_oScene.m_bPoseConnected);
  EXPECT_EQ(std::count(m_oScene.m_aEffects.begin(), m_oScene.m_aEffects.end(), AStatuesWorld::EFFECT_CHAR_PUFF), 10);
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::STATUE, "idle_quad"));
  for (int i = 0; i < 20; i++) Frame();
  EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_ALL_FOURS);
  EXPECT_EQ(m_oGame.m_iScore, iScore) << "the points earned stay";
}

TEST_F(AStatuesRulesTest, TheMailmanTurnsOnlyWhileSortingAfterFiveSecondsOfIt)
{
  // Standing all along: searching (5 s), taking out (1 s), then sorting.
  float fTime = 0.0f;
  while (m_oGame.m_iWatcherState != AStatuesGame::WATCHER_SUSPECTING && fTime < 30.0f)
  {
    // Standing is allowed until he looks; being caught earlier would fail here.
    EXPECT_NE(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_CAUGHT);
    Frame();
    fTime += 0.1f;
  }
  ASSERT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_SUSPECTING);
  // 5 s of searching, 1 s of taking out and 5 s of sorting make 11 s, and the changes of state
  // cost a frame or so more.
  EXPECT_NEAR(fTime, 11.2f, 0.25f);
  // Dropping while he turns is in time; standing up while he looks is not.
  Frame(AStatuesPose::KEY_DOWN);
  while (m_oGame.m_iWatcherState < AStatuesGame::WATCHER_LOOKING) Frame();
  // The loop above compares with <, so it relies on the enumerators before the look being lower
  // than WATCHER_LOOKING.
  EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_LOOKING);
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::OTHERS, "hide"));
  Frame(AStatuesPose::KEY_UP);
  Frame();
  EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_CAUGHT);
  EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_FINISHED);
  EXPECT_EQ(m_oGame.m_iScore, -100);
  EXPECT_TRUE(m_oScene.m_bPanelHidden);
  EXPECT_TRUE(StatuesRules::IsGameOver(m_oGame));
  TINT32 aaiRows[4][2];
  // Being caught gives four rows, the last holding the penalty; each row is a text id and a value.
  ASSERT_EQ(StatuesRules::GetResultRows(m_oGame, aaiRows), 4);
  EXPECT_EQ(aaiRows[3][0], 1016);
  EXPECT_EQ(aaiRows[3][1], -100);
  EXPECT_EQ(StatuesRules::GetOutcome(m_oGame), -1);
  // Fainted and failed: the results.
  for (int i = 0; i < 30; i++)
  {
    // UpdateGameOver is called without the fixture's Frame, so the scene's time has to be moved by
    // hand.
    m_oScene.Advance(0.1f);
    StatuesRules::UpdateGameOver(m_oGame, m_oScene, 0.1f);
  }
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::OTHERS, "fail"));
  // The 30 frames are 3 s, so being caught does not wait the 4.4 s of the other ends, and the
  // results come once although the updates go on.
  EXPECT_EQ(m_oScene.m_iResults, 1);
}

TEST_F(AStatuesRulesTest, MrsPellowWatchesThreeToTenSecondsOnlyWhileThePlayerStands)
{
  // The ends of the random range: the watch is 3 s for a draw of 0 and 10 s for a draw of 1.
  for (float fRandom : {0.0f, 1.0f})
  {
    SCOPED_TRACE(fRandom);
    m_oScene.m_fRandom = fRandom;
    Start(true);
    EXPECT_EQ(m_oGame.m_iTargetScore, 200);
    // On all fours she never watches.
    Frame(AStatuesPose::KEY_DOWN);
    // 5 s, longer than her shortest watch, so a watch running in secret would show for the draw of
    // 0.
    for (int i = 0; i < 50; i++) Frame();
    EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_SEARCHING);
    // Standing starts her watch (in the next frame's look); she yells when
    // it has run out.
    Frame(AStatuesPose::KEY_UP);
    Frame();
    // The Pellow variant shares the mailman's states: WATCHER_SORTING here means that her watch is
    // running.
    EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_SORTING);
    EXPECT_FLOAT_EQ(m_oGame.m_fWatchTimer, fRandom == 0.0f ? 3.0f : 10.0f);
    float fTime = 0.0f;
    while (m_oGame.m_iWatcherState == AStatuesGame::WATCHER_SORTING && fTime < 20.0f)
    {
      Frame();
      fTime += 0.1f;
    }
    EXPECT_NEAR(fTime, fRandom == 0.0f ? 3.0f : 10.0f, 0.25f);
    EXPECT_TRUE(m_oScene.Played(AStatuesWorld::MRS_PELLOW, "yell"));
    while (m_oGame.m_iWatcherState == AStatuesGame::WATCHER_SUSPECTING) Frame();
    EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_CAUGHT);
    EXPECT_TRUE(m_oScene.Played(AStatuesWorld::MRS_PELLOW, "end_lose_spotted"));
    EXPECT_EQ(m_oGame.m_iScore, -100);
  }
}

TEST_F(AStatuesRulesTest, TheEndByTimeShowsTheResultsAfterTheEndAnimationsAndFourPointFourSeconds)
{
  m_oGame.m_iScore = 120;
  Frame(AStatuesPose::KEY_DOWN);
  for (int i = 0; i < 12; i++) Frame();
  ASSERT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_ALL_FOURS);
  // The score of 120 is past the target of 100 and no pose is held, so the game is over without
  // any time limit in play.
  EXPECT_TRUE(StatuesRules::IsGameOver(m_oGame));
  // The statue stands again for "winner_start" (1 s), then 4.4 s pass.
  float fTime = 0.0f;
  while (m_oScene.m_iResults == 0 && fTime < 20.0f)
  {
    m_oScene.Advance(0.1f);
    StatuesRules::UpdateGameOver(m_oGame, m_oScene, 0.1f);
    fTime += 0.1f;
  }
  EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_GAME_OVER);
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::STATUE, "winner_start"));
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::STATUE, "quad_idle"));
  // 1 s of "winner_start" and 4.4 s of waiting make 5.4 s, and a frame for the change brings it to
  // about 5.5.
  EXPECT_NEAR(fTime, 5.5f, 0.25f);
  EXPECT_EQ(StatuesRules::GetOutcome(m_oGame), 0);
}

TEST_F(AStatuesRulesTest, TargetsOnlyAtLevelZeroAReachedTargetWaitsForThePoseAndTables)
{
  EXPECT_EQ(StatuesRules::GetTargetScore(false, 0), 100);
  EXPECT_EQ(StatuesRules::GetTargetScore(true, 0), 200);
  // From level 1 on the Pellow variant has no target, which is written as 0.
  EXPECT_EQ(StatuesRules::GetTargetScore(true, 1), 0);
  m_oGame.m_iScore = 100;
  m_oGame.m_iStance = AStatuesGame::STANCE_POSING;
  // The target is reached, but a pose being held is allowed to finish first; the same score ends
  // the game once the statue stands.
  EXPECT_FALSE(StatuesRules::IsGameOver(m_oGame));
  m_oGame.m_iStance = AStatuesGame::STANCE_STANDING;
  EXPECT_TRUE(StatuesRules::IsGameOver(m_oGame));
  EXPECT_EQ(StatuesRules::GetOutcome(m_oGame), 0);
  m_oGame.m_iTargetScore = 0;
  m_oGame.m_iScore = 0;
  // With no target, a score of 0 must not count as having reached it, though 0 >= 0 holds.
  EXPECT_FALSE(StatuesRules::IsGameOver(m_oGame));
  EXPECT_EQ(StatuesRules::GetOutcome(m_oGame), -1) << "a score of 0 never wins";
  EXPECT_EQ(StatuesRules::GetHighScoreTable(m_oGame, 1), 40);
  EXPECT_EQ(StatuesRules::GetHighScoreTable(m_oGame, 2), -1);
  m_oGame.m_bPellow = TTRUE;
  EXPECT_EQ(StatuesRules::GetHighScoreTable(m_oGame, 0), 38);
}

TEST_F(AStatuesRulesTest, EachVariantsEndPlaysItsAnimationsByTheScoreThenTheResults)
{
  struct Case
  {
    bool bPellow;
    TINT32 iScore;
    const char* szEnd;
    bool bLoserStart;
    bool bWinCue;
    float fResults;
  };
  // The Mailman's statue plays its end (1 s) before the 4.4 s; the
  // Pellows' ends are not the statue's "end_pt1" or "winner_start".
  const Case aCases[] = {{false, 50, "end_pt1", true, false, 5.5f},
                         {false, 100, "winner_start", false, false, 5.5f},
                         {true, 150, "end_lose_timeout", false, false, 4.5f},
                         {true, 200, "end_win", false, true, 4.5f}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szEnd);
    // Fresh records for each case, or Played and Count would still see the animations and cues of
    // the case before.
    m_oGame = AStatuesGame();
    m_oScene = TStatuesScene();
    Start(rCase.bPellow);
    // Set after Start, whose ResetGame would otherwise take the score and the cue back.
    m_oGame.m_iScore = rCase.iScore;
    m_oGame.m_iMainCue = 198;
    float fTime = 0.0f;
    while (m_oScene.m_iResults == 0 && fTime < 20.0f)
    {
      m_oScene.Advance(0.1f);
      StatuesRules::UpdateGameOver(m_oGame, m_oScene, 0.1f);
      fTime += 0.1f;
    }
    // The mailman's ends wait for the statue's 1 s animation and then 4.4 s. The Pellows' 4.4 s
    // start at once, so their results come a second earlier.
    EXPECT_NEAR(fTime, rCase.fResults, 0.25f);
    EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_GAME_OVER);
    EXPECT_EQ(m_oGame.m_iStance, AStatuesGame::STANCE_FINISHED);
    EXPECT_TRUE(m_oScene.m_bPanelHidden);
    EXPECT_TRUE(m_oScene.Played(AStatuesWorld::STATUE, rCase.szEnd));
    EXPECT_EQ(m_oScene.Played(AStatuesWorld::STATUE, "loser_start"), rCase.bLoserStart);
    EXPECT_EQ(m_oScene.Played(AStatuesWorld::WATCHER, "mailman_leave"), !rCase.bPellow);
    if (rCase.bPellow)
    {
      // Both Pellows and the statue play their end under one name, so a single string checks three
      // objects.
      EXPECT_TRUE(m_oScene.Played(AStatuesWorld::MRS_PELLOW, rCase.szEnd));
      EXPECT_TRUE(m_oScene.Played(AStatuesWorld::WATCHER, rCase.szEnd));
    }
    EXPECT_EQ(m_oScene.Count(543), rCase.bWinCue ? 1 : 0);
    // The handle 198 was set above so that this can show it being let go: -1 means that no cue is
    // held.
    EXPECT_EQ(m_oGame.m_iMainCue, -1);
    EXPECT_EQ(StatuesRules::GetOutcome(m_oGame), rCase.iScore >= m_oGame.m_iTargetScore ? 0 : -1);
  }
}

TEST_F(AStatuesRulesTest, MrPellowDozesByChanceAndTalksOnlyWhileHisLineSounds)
{
  Start(true);
  struct Case
  {
    bool bFlag;
    float fRandom;
    const char* szSleep;
    bool bFlagAfter;
  };
  // A set flag forces "sleep1" whatever the draw and is cleared by it. With the flag down, 0.5
  // gives "sleep1", 0.8 "sleep2" and 0.9 "sleep3", and the last two set it, so a "sleep1" follows
  // them.
  const Case aCases[] = {{true, 0.9f, "sleep1", false}, {false, 0.5f, "sleep1", false}, {false, 0.8f, "sleep2", true}, {false, 0.9f, "sleep3", true}};
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szSleep);
    // An empty slot counts as idle, which lets UpdateSleep choose the next animation at once.
    m_oScene.m_aRunning[AStatuesWorld::WATCHER] = {};
    m_oGame.m_bSleepFlag = rCase.bFlag;
    m_oScene.m_fRandom = rCase.fRandom;
    StatuesRules::UpdateSleep(m_oGame, m_oScene, 0.1f);
    EXPECT_EQ(m_oScene.m_aRunning[AStatuesWorld::WATCHER].oName, rCase.szSleep);
    EXPECT_EQ(bool(m_oGame.m_bSleepFlag), rCase.bFlagAfter);
  }
  // Awake, he falls asleep once his delay has run out.
  m_oGame.m_fSleepDelay = 0.25f;
  // Two frames leave 0.05 s of the 0.25 s, so he is still awake; the third runs the delay out, and
  // it is held at 0 instead of going to -0.05.
  for (int i = 0; i < 2; i++) StatuesRules::UpdateSleep(m_oGame, m_oScene, 0.1f);
  EXPECT_FALSE(m_oScene.Played(AStatuesWorld::WATCHER, "fall_asleep"));
  StatuesRules::UpdateSleep(m_oGame, m_oScene, 0.1f);
  EXPECT_TRUE(m_oScene.Played(AStatuesWorld::WATCHER, "fall_asleep"));
  // Set as he falls asleep, so the first animation of his sleep is "sleep1".
  EXPECT_TRUE(m_oGame.m_bSleepFlag);
  EXPECT_EQ(m_oGame.m_fSleepDelay, 0.0f);

  // At the end of his look he says his line, his mouth moving while it is
  // heard; only a look ends so.
  StatuesRules::OnStopLook(m_oGame, m_oScene);
  // He was not looking, so the call did nothing; without that condition the line could be heard in
  // any state.
  EXPECT_EQ(m_oScene.Count(541), 0);
  m_oGame.m_iWatcherState = AStatuesGame::WATCHER_LOOKING;
  m_oScene.m_fRandom = 0.4f;
  StatuesRules::OnStopLook(m_oGame, m_oScene);
  EXPECT_EQ(m_oGame.m_iWatcherState, AStatuesGame::WATCHER_LOOKING_AWAY);
  EXPECT_EQ(m_oGame.m_iMrCue, 541);
  EXPECT_EQ(m_oScene.m_aRunning[AStatuesWorld::WATCHER].oName, "talk2");
  m_oScene.m_oLengths["talk2"] = 100.0f;
  // Played again because the running "talk2" was started with the default 1 s; the new length
  // holds only for a new start.
  m_oScene.Play(AStatuesWorld::WATCHER, "talk2");
  // (The mouths move in every watcher state; here none plays on.)
  m_oGame.m_iWatcherState = AStatuesGame::WATCHER_GAME_OVER;
  m_oScene.m_iSounding = 541;
  StatuesRules::UpdatePellows(m_oGame, m_oScene, 0.1f);
  // The cue is still heard, so his mouth goes on moving after the update; its 100 s length makes
  // sure that it can't have ended by itself.
  EXPECT_TRUE(m_oScene.IsPlaying(AStatuesWorld::WATCHER, "talk2"));
  m_oScene.m_iSounding = -1;
  StatuesRules::UpdatePellows(m_oGame, m_oScene, 0.1f);
  EXPECT_FALSE(m_oScene.IsPlaying(AStatuesWorld::WATCHER, "talk2")) << "the line is over";
  // Mrs Pellow's call to him moves her mouth while it sounds.
  m_oGame.m_iMrsCue = 542;
  m_oScene.m_iSounding = 542;
  m_oScene.m_fRandom = 0.6f;
  StatuesRules::UpdatePellows(m_oGame, m_oScene, 0.1f);
  // Her mouth follows her own cue, m_iMrsCue, apart from his: a draw of 0.6 starts "talk1" on her,
  // not on him.
  EXPECT_EQ(m_oScene.m_aRunning[AStatuesWorld::MRS_PELLOW].oName, "talk1");
}
