// Barn pool's rules over the game's record with a scene that records the
// texts and cues: a table of shots (break, groups, fouls, the black, the
// two visits), the sides by player counts, the rack and the results.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MiniGame/Pool/APoolGame.h"

using namespace Vorlen;

namespace {

// Plays shots through the pool rules on hand-set game records and compares the record that comes
// out. The tests fill an APoolGame after ResetFrame, or have the rules fill it, call one rule at a
// time, and read phase, sides and winner back from the same record. The scene passed to
// ResolveShot draws nothing: it stores the calls it gets, so a test can ask afterwards which texts
// came up. The shot table drives one test, while the others build their own small cases.
struct TPoolScene : APoolWorld
{
  void ShowLine(TINT32 a_iLine, TINT32 a_iText) override { m_aLines.push_back({a_iLine, a_iText}); }
  void PlayCue(TINT32 a_iCue) override { m_aCues.push_back(a_iCue); }
  void ReturnCueBall() override { m_bCueReturned = true; }

  // Compares the text number alone and ignores the line it was put on, so a text moved to another
  // line still counts as shown.
  bool Shown(TINT32 a_iText) const
  {
    for (const auto& rLine : m_aLines)
      if (rLine.second == a_iText) return true;
    return false;
  }

  std::vector<std::pair<int, int>> m_aLines;
  std::vector<int> m_aCues;
  bool m_bCueReturned = false;
};

// One row of the shot table: the record before the shot, what the shot did, and the record
// expected afterwards. Rows are filled by position, so a field added or moved here must be added
// or moved in all rows too.
struct TPoolShot
{
  const char* m_szName;
  // Before: groups (team 0, team 1), potted, whose visit and the next side,
  // first-hit-free.
  TINT32 m_iGroup0, m_iGroup1, m_iPotted0, m_iPotted1, m_iCurrent, m_iNext;
  // Set for the break rows. With it, team 0 on reds may hit a yellow first without a foul, as in
  // the second row.
  TBOOL m_bFree;
  // The shot.
  TINT32 m_iFirst;
  // Order matters when reading a row: 1, 0, 1, 0 means a red and the cue ball went down.
  TBOOL m_bRed, m_bYellow, m_bCue, m_bBlack;
  // After.
  TINT32 m_iPhase, m_iPauseTarget, m_iCurrentAfter, m_iNextAfter, m_iWinner;
  TINT32 m_iText;  // a text that must show (-1 none)
};

constexpr TINT32 kPoolR = POOL_KIND_RED, kPoolY = POOL_KIND_YELLOW, kPoolB = POOL_KIND_BLACK, kPoolN = POOL_KIND_NONE;
constexpr TINT32 kPoolW = APoolGame::NO_WINNER;

// The side to play and the next side together hold the visits: 1, 1 after a foul gives team 1 two
// visits, 1, 0 gives it one. Potted counts already include the balls of the shot, so the seventh
// red is written as 7 with the red flag set. A pause target of -1 means the phase is entered
// directly, without a pause before it.
const TPoolShot s_aPoolShots[] = {
    // The break: any contact is legal on an open table.
    {"break touching black pots nothing passes", kPoolN, kPoolN, 0, 0, 0, 1, TTRUE, kPoolB, 0, 0, 0, 0, POOL_PHASE_TURN_START, -1, 1, 0, kPoolW, -1},
    {"break potting a red keeps the table", kPoolR, kPoolY, 1, 0, 0, 1, TTRUE, kPoolY, 1, 0, 0, 0, POOL_PHASE_POT_PAUSE, POOL_PHASE_TURN_START, 0, 1, kPoolW, 641},
    {"red with a yellow is a foul", kPoolR, kPoolY, 1, 1, 0, 1, TTRUE, kPoolR, 1, 1, 0, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_TURN_START, 1, 1, kPoolW, 642},
    {"no contact is a foul", kPoolR, kPoolY, 2, 2, 0, 1, TFALSE, kPoolN, 0, 0, 0, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_TURN_START, 1, 1, kPoolW, 643},
    {"wrong colour first", kPoolR, kPoolY, 2, 2, 0, 1, TFALSE, kPoolY, 0, 0, 0, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_TURN_START, 1, 1, kPoolW, 651},
    {"potting the other colour", kPoolR, kPoolY, 2, 3, 0, 1, TFALSE, kPoolR, 0, 1, 0, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_TURN_START, 1, 1, kPoolW, 648},
    {"a red for the yellows", kPoolY, kPoolR, 2, 3, 0, 1, TFALSE, kPoolY, 1, 0, 0, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_TURN_START, 1, 1, kPoolW, 647},
    {"own colour first, nothing potted passes", kPoolR, kPoolY, 2, 2, 1, 0, TFALSE, kPoolY, 0, 0, 0, 0, POOL_PHASE_TURN_START, -1, 0, 1, kPoolW, -1},
    // The seventh on the first of two visits: the table is kept, the second
    // visit goes.
    {"seventh on a first visit", kPoolR, kPoolY, 7, 2, 0, 0, TFALSE, kPoolR, 1, 0, 0, 0, POOL_PHASE_POT_PAUSE, POOL_PHASE_TURN_START, 0, 1, kPoolW, 641},
    // A foul against a side on the black: one visit.
    {"foul against a side on the black", kPoolR, kPoolY, 3, 7, 0, 1, TFALSE, kPoolN, 0, 0, 0, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_TURN_START, 1, 0, kPoolW, 643},
    {"on the black, black first, nothing potted", kPoolR, kPoolY, 7, 3, 0, 0, TFALSE, kPoolB, 0, 0, 0, 0, POOL_PHASE_TURN_START, -1, 1, 0, kPoolW, -1},
    {"the black last and alone wins", kPoolR, kPoolY, 7, 3, 0, 1, TFALSE, kPoolB, 0, 0, 0, 1, POOL_PHASE_ANNOUNCE_WINNER, -1, 0, 1, 0, -1},
    {"the black with the seventh loses", kPoolR, kPoolY, 7, 3, 0, 1, TFALSE, kPoolB, 1, 0, 0, 1, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_ANNOUNCE_WINNER, 0, 1, 1, 646},
    {"the black early loses", kPoolR, kPoolY, 3, 3, 1, 0, TFALSE, kPoolR, 0, 0, 0, 1, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_ANNOUNCE_WINNER, 1, 0, 0, 646},
    {"a potted cue ball gives ball in hand", kPoolR, kPoolY, 3, 3, 0, 1, TFALSE, kPoolR, 1, 0, 1, 0, POOL_PHASE_MESSAGE_PAUSE, POOL_PHASE_BALL_IN_HAND_SETUP, 1, 1, kPoolW, 645},
};

}  // namespace

TEST(APoolRulesTest, ResolveShotTable)
{
  for (const TPoolShot& rShot : s_aPoolShots)
  {
    SCOPED_TRACE(rShot.m_szName);
    APoolGame oGame;
    // The reset goes first because the row's values are written over the state it leaves; a new
    // game per row keeps one shot's outcome out of the next.
    APoolRules::ResetFrame(oGame);
    oGame.m_aTeams[0].m_iGroup = rShot.m_iGroup0;
    oGame.m_aTeams[1].m_iGroup = rShot.m_iGroup1;
    oGame.m_aTeams[0].m_iPotted = rShot.m_iPotted0;
    oGame.m_aTeams[1].m_iPotted = rShot.m_iPotted1;
    oGame.m_iCurrentTeam = rShot.m_iCurrent;
    // The two sides must start as opposites, 0 and 1 or 1 and 0, since the rules hand the table
    // over between them.
    oGame.m_iOtherTeam = 1 - rShot.m_iCurrent;
    oGame.m_iNextTeam = rShot.m_iNext;
    oGame.m_bFirstHitFree = rShot.m_bFree;
    oGame.m_iFirstHitKind = rShot.m_iFirst;
    oGame.m_bRedPotted = rShot.m_bRed;
    oGame.m_bYellowPotted = rShot.m_bYellow;
    oGame.m_bCuePotted = rShot.m_bCue;
    oGame.m_bBlackPotted = rShot.m_bBlack;
    TPoolScene oScene;
    APoolRules::ResolveShot(oGame, oScene);
    EXPECT_EQ(oGame.m_iPhase, rShot.m_iPhase);
    EXPECT_EQ(oGame.m_iPauseTarget, rShot.m_iPauseTarget);
    EXPECT_EQ(oGame.m_iCurrentTeam, rShot.m_iCurrentAfter);
    EXPECT_EQ(oGame.m_iNextTeam, rShot.m_iNextAfter);
    EXPECT_EQ(oGame.m_iWinner, rShot.m_iWinner);
    // After a handover the other side must have changed along with the current one. The next side
    // is left out of this check because it may equal the current side.
    EXPECT_NE(oGame.m_iCurrentTeam, oGame.m_iOtherTeam);
    // Rows with -1 skip the text check; they don't claim that the scene stayed silent.
    if (rShot.m_iText >= 0)
    {
      EXPECT_TRUE(oScene.Shown(rShot.m_iText));
    }
  }
}

// Resolves two fouls in a row on one record, without a reset between them, so the second starts
// from the sides the first left behind: team 1 at the table.
TEST(APoolRulesTest, FoulMessagesAndPauses)
{
  APoolGame oGame;
  APoolRules::ResetFrame(oGame);
  oGame.m_aTeams[0].m_iGroup = kPoolR;
  oGame.m_aTeams[1].m_iGroup = kPoolY;
  oGame.m_iFirstHitKind = kPoolN;
  TPoolScene oScene;
  APoolRules::ResolveShot(oGame, oScene);
  // Two visits for team 1, announced on the third line.
  EXPECT_TRUE(oScene.Shown(APoolRules::TEXT_TWO_VISITS_1));
  // Team 1 is now both current and next, which is how its second visit is kept.
  EXPECT_EQ(oGame.m_iNextTeam, 1);
  // The pause runs 2 s, then the turn starts.
  APoolRules::UpdateMessagePause(oGame, 1.9f);
  EXPECT_EQ(oGame.m_iPhase, POOL_PHASE_MESSAGE_PAUSE);
  // Time adds up over the calls: 1.9 s is still short, and the further 0.1 s reaches 2.0 s and
  // ends the pause.
  APoolRules::UpdateMessagePause(oGame, 0.1f);
  EXPECT_EQ(oGame.m_iPhase, POOL_PHASE_TURN_START);
  // The target is cleared once it has been used, so no old target is left for a later phase.
  EXPECT_EQ(oGame.m_iPauseTarget, -1);
  // A foul against a side on the black announces no two visits.
  TPoolScene oSecond;
  // Seven potted puts team 0 on the black. Team 1 fouls this time, so team 0 comes in with a
  // single visit and team 1 follows.
  oGame.m_aTeams[0].m_iPotted = 7;
  APoolRules::ResolveShot(oGame, oSecond);
  EXPECT_FALSE(oSecond.Shown(APoolRules::TEXT_TWO_VISITS_0));
  EXPECT_EQ(oGame.m_iCurrentTeam, 0);
  EXPECT_EQ(oGame.m_iNextTeam, 1);
}

// Team 1 is at the table when a yellow drops, so it takes the yellows and team 0 the reds. The red
// reported afterwards must change nothing, as the first ball settles the groups.
TEST(APoolRulesTest, GroupsFromTheFirstPottedBall)
{
  APoolGame oGame;
  APoolRules::ResetFrame(oGame);
  oGame.m_iCurrentTeam = 1;
  oGame.m_iOtherTeam = 0;
  APoolRules::DecideGroups(oGame, POOL_KIND_YELLOW);
  APoolRules::DecideGroups(oGame, POOL_KIND_RED);
  EXPECT_EQ(oGame.m_iOpenGroup, POOL_KIND_YELLOW);
  EXPECT_EQ(oGame.m_aTeams[1].m_iGroup, POOL_KIND_YELLOW);
  EXPECT_EQ(oGame.m_aTeams[0].m_iGroup, POOL_KIND_RED);
  // Counting: the own group, then the black after seven.
  APoolTeam& rTeam = oGame.m_aTeams[0];
  rTeam.CountPottedBall(POOL_KIND_YELLOW);
  rTeam.CountPottedBall(POOL_KIND_BLACK);
  // Team 0 plays reds, so the yellow is ignored, and so is the black while reds are still to be
  // potted.
  EXPECT_EQ(rTeam.m_iPotted, 0);
  for (int i = 0; i < 7; i++) rTeam.CountPottedBall(POOL_KIND_RED);
  EXPECT_EQ(rTeam.TargetKind(), POOL_KIND_BLACK);
  // With seven reds down the black has become the target and now counts, as the eighth ball.
  rTeam.CountPottedBall(POOL_KIND_BLACK);
  EXPECT_EQ(rTeam.m_iPotted, 8);
}

TEST(APoolRulesTest, TeamsByPlayerCounts)
{
  constexpr TINT32 C = APoolTeam::COMPUTER_SLOT;
  struct
  {
    TINT32 m_iHumans, m_iComputers;
    // Where the count is 1, the second place holds C + 1, a filler that is no player's slot. Two
    // computer players share the slot C, so that side reads C, C with a count of 2.
    TINT32 m_aiTeam0[2], m_iCount0, m_aiTeam1[2], m_iCount1;
  } const aCases[] = {
      {1, 3, {0, C + 1}, 1, {C, C + 1}, 1}, {2, 2, {0, C}, 2, {1, C}, 2}, {2, 3, {0, 1}, 2, {C, C}, 2},
      {2, 0, {0, C + 1}, 1, {1, C + 1}, 1}, {3, 1, {0, 1}, 2, {2, C}, 2},  {4, 0, {0, 1}, 2, {2, 3}, 2},
  };
  for (const auto& rCase : aCases)
  {
    // Humans in the tens and computers in the units: a failure under 23 is the case of two humans
    // and three computers.
    SCOPED_TRACE(rCase.m_iHumans * 10 + rCase.m_iComputers);
    APoolGame oGame;
    APoolRules::SetUpTeams(oGame, rCase.m_iHumans, rCase.m_iComputers);
    EXPECT_EQ(oGame.m_aTeams[0].m_aiPlayers[0], rCase.m_aiTeam0[0]);
    EXPECT_EQ(oGame.m_aTeams[0].m_aiPlayers[1], rCase.m_aiTeam0[1]);
    EXPECT_EQ(oGame.m_aTeams[0].m_iPlayerCount, rCase.m_iCount0);
    EXPECT_EQ(oGame.m_aTeams[1].m_aiPlayers[0], rCase.m_aiTeam1[0]);
    EXPECT_EQ(oGame.m_aTeams[1].m_aiPlayers[1], rCase.m_aiTeam1[1]);
    EXPECT_EQ(oGame.m_aTeams[1].m_iPlayerCount, rCase.m_iCount1);
  }
  // Two humans with two computers: each side alternates a human and the
  // computer.
  APoolGame oGame;
  APoolRules::SetUpTeams(oGame, 2, 2);
  APoolTeam& rTeam = oGame.m_aTeams[1];
  EXPECT_EQ(rTeam.GetShooter(), 1);
  // Looking up the next player doesn't move the turn; the shooter changes with AdvancePlayer,
  // which wraps from the second place back to the first.
  EXPECT_EQ(rTeam.NextPlayerSlot(), C);
  rTeam.AdvancePlayer();
  EXPECT_EQ(rTeam.GetShooter(), C);
  rTeam.AdvancePlayer();
  EXPECT_EQ(rTeam.GetShooter(), 1);
}

TEST(APoolRulesTest, RackAboutTheBlackSpot)
{
  TVector4 avBalls[APoolGame::NUM_BALLS];
  const TVector4 vBlack(1.0f, 0.5f, 2.0f, 1.0f);
  const TVector4 vWhite(1.0f, 0.5f, 0.0f, 1.0f);
  APoolRules::RackPositions(vBlack, vWhite, TVector4(0.0f, 0.0f, 1.0f, 0.0f), avBalls);
  // Depth of one row when touching places are 0.1 apart: 0.05 * sqrt(3) is about 0.0866. Ball 1 is
  // two rows before the black at z 1.827, and the back row two rows behind it at 2.173.
  const float h = 0.05f * std::sqrt(3.0f);
  EXPECT_FLOAT_EQ(avBalls[1].x, 1.0f);
  EXPECT_FLOAT_EQ(avBalls[1].z, 2.0f - 2.0f * h);
  EXPECT_FLOAT_EQ(avBalls[8].x, 1.0f);
  EXPECT_FLOAT_EQ(avBalls[8].z, 2.0f);
  // Balls 6 and 14 are the back corners, 0.2 to either side of the black's x, which fits five
  // balls 0.1 apart.
  EXPECT_FLOAT_EQ(avBalls[6].x, 1.2f);
  EXPECT_FLOAT_EQ(avBalls[14].x, 0.8f);
  EXPECT_FLOAT_EQ(avBalls[14].z, 2.0f + 2.0f * h);
  // The cue ball sits 0.03 behind the white spot, against the axis that points to the rack.
  EXPECT_FLOAT_EQ(avBalls[0].z, -0.03f);
  // No two balls overlap (radius 0.045).
  for (int i = 1; i < 16; i++)
    for (int j = i + 1; j < 16; j++) EXPECT_GT(TVector4::Distance(avBalls[i], avBalls[j]), 0.09f) << i << " " << j;
}

TEST(APoolRulesTest, VariantsAndResults)
{
  for (TINT32 v = 0; v < 4; v++)
  {
    const APoolRules::Variant oVariant = APoolRules::GetVariant(v);
    EXPECT_STREQ(oVariant.m_szTerrain, "envpoolboat");
    EXPECT_EQ(oVariant.m_iOpponentLevel, v);
    EXPECT_FLOAT_EQ(oVariant.m_fPocketRadius, 0.15f);
  }
  const APoolRules::Variant oTable = APoolRules::GetVariant(5);
  EXPECT_STREQ(oTable.m_szTerrain, "EnvPoolTable");
  EXPECT_EQ(oTable.m_iTerrainRow, 30);
  EXPECT_EQ(oTable.m_iOpponentLevel, 4);
  EXPECT_FLOAT_EQ(oTable.m_fPocketRadius, 0.07f);
  EXPECT_FALSE(oTable.m_bBoat);
  // Variants 4 and 5 share opponent level 4, so the level stops following the variant number
  // there.
  EXPECT_EQ(APoolRules::GetVariant(4).m_iOpponentLevel, 4);
  // Being behind gives 0, not a negative score. A lead of 8 gives 800, and a lead of 80 is held at
  // 1000.
  EXPECT_EQ(APoolRules::ScoreValue(5, 7), 0);
  EXPECT_EQ(APoolRules::ScoreValue(8, 0), 800);
  EXPECT_EQ(APoolRules::ScoreValue(80, 0), 1000);
  EXPECT_EQ(APoolRules::AccuracyValue(9, 9), 100);
  // No shots at all must not divide by zero; the result has a floor of 1, which also covers 0 out
  // of 5.
  EXPECT_EQ(APoolRules::AccuracyValue(0, 0), 1);
  EXPECT_EQ(APoolRules::AccuracyValue(0, 5), 1);
  EXPECT_EQ(APoolRules::AccuracyValue(3, 4), 75);
  // From variant 1 on the table is the variant plus 64; variant 0 is the exception and shares 66
  // with variant 2.
  const TINT32 aiTables[6] = {66, 65, 66, 67, 68, 69};
  for (TINT32 v = 0; v < 6; v++) EXPECT_EQ(APoolRules::HighScoreTable(v), aiTables[v]);
}
