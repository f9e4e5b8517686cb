// Barn pool's rules: the frame's reset, the sides, the rack, the groups and
// what a shot meant once every ball rests.
#include "MiniGame/Pool/APoolGame.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

enum PoolOutcome
{
  POOL_OUTCOME_DONE,
  POOL_OUTCOME_LEGAL_POT,
  POOL_OUTCOME_WRONG_FIRST,
  POOL_OUTCOME_FOUL,
};

// Only records the pause; UpdateMessagePause later moves the phase on to the target. The timer has
// to restart here, as it counts up from 0.
void PoolEnterPause(APoolGame& a_rGame, TINT32 a_iTarget)
{
  a_rGame.m_iPhase = POOL_PHASE_MESSAGE_PAUSE;
  a_rGame.m_iPauseTarget = a_iTarget;
  a_rGame.m_fPauseTimer = 0.0f;
}

// Step 2: the black went down; legal only as the last ball of the side's
// group, touched first, alone.
void PoolResolveBlack(APoolGame& a_rGame, APoolWorld& a_rWorld)
{
  APoolTeam& rTeam = a_rGame.Current();
  const TBOOL bLegal = a_rGame.m_iFirstHitKind == POOL_KIND_BLACK && rTeam.m_iPotted == 7 && !a_rGame.m_bRedPotted && !a_rGame.m_bYellowPotted &&
                       !a_rGame.m_bCuePotted;
  if (bLegal)
  {
    a_rGame.m_iWinner = a_rGame.m_iCurrentTeam;
    // CountPottedBall takes the black only at exactly 7, which bLegal has checked, so the count
    // becomes 8.
    rTeam.CountPottedBall(POOL_KIND_BLACK);
    a_rWorld.ShowPottedCount(a_rGame.m_iCurrentTeam);
    a_rGame.m_iPhase = POOL_PHASE_ANNOUNCE_WINNER;
  }
  else
  {
    a_rWorld.ShowLine(APoolWorld::LINE_SECOND, APoolRules::TEXT_BLACK_POTTED);
    a_rWorld.ShowLine(APoolWorld::LINE_TOP, APoolRules::TEXT_FOUL);
    a_rGame.m_iWinner = a_rGame.m_iOtherTeam;
    // A lost frame waits out the pause so that the two messages can be read; a won one goes
    // straight to the announcement.
    PoolEnterPause(a_rGame, POOL_PHASE_ANNOUNCE_WINNER);
  }
  a_rGame.m_bTeam0Won = a_rGame.m_iWinner == 0;
}

// Nothing potted: the table passes, or a wrong first contact.
PoolOutcome PoolResolveNothingPotted(APoolGame& a_rGame, APoolWorld& a_rWorld)
{
  APoolTeam& rTeam = a_rGame.Current();
  const TINT32 iGroup = rTeam.m_iGroup;
  const TINT32 iFirst = a_rGame.m_iFirstHitKind;
  // On an open table the side has no group, so any first contact passes here.
  if (iGroup != POOL_KIND_NONE && iFirst != iGroup)
  {
    if (iFirst != POOL_KIND_BLACK || rTeam.m_iPotted != 7) return POOL_OUTCOME_WRONG_FIRST;
    // A side on the black touched the black: one visit for the other side.
    rTeam.AdvancePlayer();
    // The side coming in gets one visit, because the next team is the one leaving. From current 0
    // and other 1 this gives current 1, other 0, next 0.
    a_rGame.m_iNextTeam = a_rGame.m_iCurrentTeam;
    a_rGame.m_iCurrentTeam = a_rGame.m_iOtherTeam;
    a_rGame.m_iOtherTeam = 1 - a_rGame.m_iCurrentTeam;
    return POOL_OUTCOME_DONE;
  }
  // The next team equals the current one while a second visit is owed. Then the same player stays
  // on and the visit is used up: current 1, next 1 becomes current 1, next 0. Otherwise the table
  // passes and this side's other player is up next time.
  if (a_rGame.m_iCurrentTeam != a_rGame.m_iNextTeam) rTeam.AdvancePlayer();
  a_rGame.m_iCurrentTeam = a_rGame.m_iNextTeam;
  a_rGame.m_iOtherTeam = a_rGame.m_iNextTeam = 1 - a_rGame.m_iCurrentTeam;
  if (a_rGame.m_iCurrentTeam == 1) a_rWorld.PlayCue(APoolRules::CUE_COMPUTER_TURN);
  return POOL_OUTCOME_DONE;
}

// Step 4: the first case that applies.
PoolOutcome PoolClassifyShot(APoolGame& a_rGame, APoolWorld& a_rWorld, TINT32& a_riFoulText)
{
  // DecideGroups has to have run for this shot's pots. With the group still unset, the first pot
  // on an open table would count as the wrong colour.
  const TINT32 iGroup = a_rGame.Current().m_iGroup;
  const TINT32 iFirst = a_rGame.m_iFirstHitKind;
  a_riFoulText = -1;
  if (iFirst == POOL_KIND_NONE)
  {
    a_riFoulText = APoolRules::TEXT_NO_CONTACT;
    return POOL_OUTCOME_FOUL;
  }
  // The foul text stays -1, so ResolveShot shows the foul without a second line.
  if (a_rGame.m_bYellowPotted && a_rGame.m_bRedPotted) return POOL_OUTCOME_FOUL;
  if (a_rGame.m_bYellowPotted)
  {
    // Until a legal pot clears m_bFirstHitFree, a wrong first contact does not spoil a pot of the
    // side's own colour.
    if (iGroup == POOL_KIND_YELLOW)
      return iFirst == POOL_KIND_YELLOW || a_rGame.m_bFirstHitFree ? POOL_OUTCOME_LEGAL_POT : POOL_OUTCOME_WRONG_FIRST;
    a_rWorld.ShowLine(APoolWorld::LINE_SECOND, APoolRules::TEXT_YELLOW_POTTED);
    // This case passes the turn itself and returns DONE; returning FOUL as well would make
    // ResolveShot pass it twice.
    PoolEnterPause(a_rGame, POOL_PHASE_TURN_START);
    APoolRules::PassTurnAfterFoul(a_rGame, a_rWorld);
    return POOL_OUTCOME_DONE;
  }
  if (a_rGame.m_bRedPotted)
  {
    if (iGroup == POOL_KIND_RED) return iFirst == POOL_KIND_RED || a_rGame.m_bFirstHitFree ? POOL_OUTCOME_LEGAL_POT : POOL_OUTCOME_WRONG_FIRST;
    a_riFoulText = APoolRules::TEXT_RED_POTTED;
    return POOL_OUTCOME_FOUL;
  }
  return PoolResolveNothingPotted(a_rGame, a_rWorld);
}

}  // namespace

// Clear puts the player slots and counts back to their defaults too, so SetUpTeams has to come
// after this call, not before it.
void APoolRules::ResetFrame(APoolGame& a_rGame)
{
  a_rGame.m_iNextTeam = a_rGame.m_iOtherTeam = 1;
  a_rGame.m_iCurrentTeam = 0;
  a_rGame.m_iPhase = POOL_PHASE_START;
  a_rGame.m_iWinner = APoolGame::NO_WINNER;
  a_rGame.m_bTeam0Won = TFALSE;
  a_rGame.m_iOpenGroup = a_rGame.m_iFirstHitKind = POOL_KIND_NONE;
  a_rGame.m_aTeams[0].Clear();
  a_rGame.m_aTeams[1].Clear();
  a_rGame.m_bRedPotted = a_rGame.m_bYellowPotted = a_rGame.m_bCuePotted = a_rGame.m_bBlackPotted = TFALSE;
  a_rGame.m_bFirstHitFree = a_rGame.m_bAimAhead = TTRUE;
  a_rGame.m_bFirstPotShown = TFALSE;
  a_rGame.m_iPauseTarget = -1;
  a_rGame.m_fPauseTimer = a_rGame.m_fGameOverTimer = 0.0f;
}

void APoolRules::SetUpTeams(APoolGame& a_rGame, TINT32 a_iHumans, TINT32 a_iComputers)
{
  constexpr TINT32 C = APoolTeam::COMPUTER_SLOT;
  const TINT32 iHumans = a_iHumans < 1 ? 1 : a_iHumans > 4 ? 4 : a_iHumans;
  // Slots 0 and 1 belong to team 0, slots 2 and 3 to team 1, and -1 marks an empty place. This
  // default is one human against the computer.
  TINT32 aiSlots[4] = {0, -1, C, -1};
  if (iHumans == 2 && a_iComputers == 2)
  {
    const TINT32 aiTwoMixed[4] = {0, C, 1, C};
    for (TINT32 i = 0; i < 4; i++) aiSlots[i] = aiTwoMixed[i];
  }
  else if (iHumans == 2 && a_iComputers == 3)
  {
    // Here a count of 3 picks the pairing of both humans against two computer slots.
    const TINT32 aiTwoComputers[4] = {0, 1, C, C};
    for (TINT32 i = 0; i < 4; i++) aiSlots[i] = aiTwoComputers[i];
  }
  else if (iHumans == 2)
    aiSlots[2] = 1;
  else if (iHumans >= 3)
  {
    const TINT32 aiMore[4] = {0, 1, 2, iHumans == 4 ? 3 : C};
    for (TINT32 i = 0; i < 4; i++) aiSlots[i] = aiMore[i];
  }
  for (TINT32 t = 0; t < 2; t++)
  {
    APoolTeam& rTeam = a_rGame.m_aTeams[t];
    rTeam.m_aiPlayers[0] = aiSlots[t * 2];
    // An empty place gets a number that differs from COMPUTER_SLOT, so it is not taken for the
    // computer. With a player count of 1, AdvancePlayer stays at index 0.
    rTeam.m_aiPlayers[1] = aiSlots[t * 2 + 1] < 0 ? C + 1 : aiSlots[t * 2 + 1];
    rTeam.SetPlayerCount(aiSlots[t * 2 + 1] < 0 ? 1 : 2);
    rTeam.m_iCurrentPlayer = 0;
  }
}

void APoolRules::RackPositions(const TVector4& a_rBlackSpot, const TVector4& a_rWhiteSpot, const TVector4& a_rAxis,
                               TVector4 (&a_rOut)[APoolGame::NUM_BALLS])
{
  const TFLOAT d = 0.05f;
  // Balls in a row lie 2d = 0.1 apart. Neighbours in the next row are d across and h along, and
  // sqrt(d * d + 3 * d * d) is again 2d, so the spacing is even.
  const TFLOAT h = d * TMath::Sqrt(3.0f);
  // Ball index, column offset in d, row offset in h.
  static constexpr TINT32 s_aiRack[15][3] = {{1, 0, -2},  {3, -1, -1}, {9, 1, -1},  {10, -2, 0}, {8, 0, 0},
                                             {7, 2, 0},   {5, -3, 1},  {15, -1, 1}, {2, 1, 1},   {12, 3, 1},
                                             {14, -4, 2}, {4, -2, 2},  {13, 0, 2},  {11, 2, 2},  {6, 4, 2}};
  for (const TINT32(&rBall)[3] : s_aiRack)
    a_rOut[rBall[0]] = TVector4(a_rBlackSpot.x + TFLOAT(rBall[1]) * d, a_rBlackSpot.y, a_rBlackSpot.z + TFLOAT(rBall[2]) * h, 1.0f);
  a_rOut[0] = a_rWhiteSpot - a_rAxis * 0.03f;
  a_rOut[0].w = 1.0f;
}

void APoolRules::DecideGroups(APoolGame& a_rGame, TINT32 a_iKind)
{
  // Only the first red or yellow counts; later pots leave the groups alone.
  if (a_rGame.m_iOpenGroup != POOL_KIND_NONE || (a_iKind != POOL_KIND_RED && a_iKind != POOL_KIND_YELLOW)) return;
  a_rGame.m_iOpenGroup = a_iKind;
  a_rGame.Current().m_iGroup = a_iKind;
  // Both groups hang on the current team, so this has to run before ResolveShot can pass the turn.
  a_rGame.m_aTeams[1 - (a_rGame.m_iCurrentTeam & 1)].m_iGroup = a_iKind == POOL_KIND_RED ? POOL_KIND_YELLOW : POOL_KIND_RED;
}

void APoolRules::ResolveShot(APoolGame& a_rGame, APoolWorld& a_rWorld)
{
  // -1 means that no case has chosen a phase yet; what is still -1 at the end becomes the turn's
  // start.
  a_rGame.m_iPhase = -1;
  // The black is looked at before the cue ball: if both went down, the frame is lost, not just the
  // visit.
  if (a_rGame.m_bBlackPotted)
  {
    PoolResolveBlack(a_rGame, a_rWorld);
    return;
  }
  if (a_rGame.m_bCuePotted)
  {
    a_rWorld.ShowLine(APoolWorld::LINE_SECOND, TEXT_CUE_POTTED);
    PassTurnAfterFoul(a_rGame, a_rWorld);
    a_rWorld.ReturnCueBall();
    PoolEnterPause(a_rGame, POOL_PHASE_BALL_IN_HAND_SETUP);
    return;
  }
  TINT32 iFoulText = -1;
  PoolOutcome eOutcome = PoolClassifyShot(a_rGame, a_rWorld, iFoulText);
  if (eOutcome == POOL_OUTCOME_LEGAL_POT)
  {
    // The current and next teams stay as they are, so a pot during the first of two visits does
    // not use up the second.
    ContinueAfterPot(a_rGame, a_rWorld);
    // Only team 0 gets the pause; after a pot by team 1 the phase is still -1 and the next turn
    // starts at once.
    if (a_rGame.m_iCurrentTeam == 0)
    {
      a_rGame.m_iPhase = POOL_PHASE_POT_PAUSE;
      a_rGame.m_iPauseTarget = POOL_PHASE_TURN_START;
      a_rGame.m_fPauseTimer = 0.0f;
    }
    a_rGame.m_bFirstHitFree = TFALSE;
  }
  if (eOutcome == POOL_OUTCOME_WRONG_FIRST)
  {
    const TINT32 iFirst = a_rGame.m_iFirstHitKind;
    // A shot without contact was already sorted out as a foul of its own, so a first contact
    // exists here.
    iFoulText = iFirst == POOL_KIND_BLACK ? TEXT_BLACK_FIRST : iFirst == POOL_KIND_RED ? TEXT_RED_FIRST : TEXT_YELLOW_FIRST;
    eOutcome = POOL_OUTCOME_FOUL;
  }
  if (eOutcome == POOL_OUTCOME_FOUL)
  {
    if (iFoulText >= 0) a_rWorld.ShowLine(APoolWorld::LINE_SECOND, iFoulText);
    PassTurnAfterFoul(a_rGame, a_rWorld);
    PoolEnterPause(a_rGame, POOL_PHASE_TURN_START);
  }
  // A side on the black never keeps a second visit.
  if (a_rGame.m_iCurrentTeam == a_rGame.m_iNextTeam && a_rGame.Current().m_iPotted == 7) a_rGame.m_iNextTeam = a_rGame.m_iOtherTeam;
  if (a_rGame.m_iPhase == -1) a_rGame.m_iPhase = POOL_PHASE_TURN_START;
  a_rWorld.HideCueAndMarker();
}

void APoolRules::PassTurnAfterFoul(APoolGame& a_rGame, APoolWorld& a_rWorld)
{
  const TINT32 iOld = a_rGame.m_iCurrentTeam & 1;
  a_rGame.m_aTeams[iOld].AdvancePlayer();
  a_rGame.m_iCurrentTeam = a_rGame.m_iOtherTeam & 1;
  a_rGame.m_iOtherTeam = iOld;
  // Current is now the side coming in. On the black it gets one visit; otherwise next is set to
  // itself, which PoolResolveNothingPotted reads as a second visit. If team 0 fouls and team 1 has
  // 3 potted, current and next are both 1.
  if (a_rGame.Current().m_iPotted == 7)
    a_rGame.m_iNextTeam = iOld;
  else
  {
    a_rGame.m_iNextTeam = a_rGame.m_iCurrentTeam;
    a_rWorld.ShowLine(APoolWorld::LINE_THIRD, a_rGame.m_iCurrentTeam == 0 ? TEXT_TWO_VISITS_0 : TEXT_TWO_VISITS_1);
  }
  a_rWorld.ShowLine(APoolWorld::LINE_TOP, TEXT_FOUL);
}

void APoolRules::ContinueAfterPot(APoolGame& a_rGame, APoolWorld& a_rWorld)
{
  if (a_rGame.m_iCurrentTeam == 0) a_rWorld.ShowLine(APoolWorld::LINE_TOP, TEXT_LEGAL_POT);
  // Needs the pot to be counted already. The flag is spent by team 1's pot as well, though only
  // team 0's shows the colour, so that line comes at most once a frame.
  if (!a_rGame.m_bFirstPotShown && (a_rGame.m_aTeams[0].m_iPotted >= 1 || a_rGame.m_aTeams[1].m_iPotted >= 1))
  {
    a_rGame.m_bFirstPotShown = TTRUE;
    if (a_rGame.m_iCurrentTeam == 0 && (a_rGame.m_bYellowPotted || a_rGame.m_bRedPotted))
      a_rWorld.ShowLine(APoolWorld::LINE_SECOND, a_rGame.m_bYellowPotted ? TEXT_YELLOW_POTTED : TEXT_RED_POTTED);
  }
  a_rWorld.PlayCue(CUE_POT);
  a_rWorld.PlayCue(a_rGame.IsComputerShooting() ? CUE_POT : CUE_POT_HUMAN);
}

void APoolRules::UpdateMessagePause(APoolGame& a_rGame, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_iPhase != POOL_PHASE_MESSAGE_PAUSE && a_rGame.m_iPhase != POOL_PHASE_POT_PAUSE) return;
  a_rGame.m_fPauseTimer += a_fDeltaTime;
  if (a_rGame.m_fPauseTimer < MESSAGE_PAUSE) return;
  // The target has to be read before it is cleared. Time beyond the 2 s is dropped.
  a_rGame.m_iPhase = a_rGame.m_iPauseTarget;
  a_rGame.m_iPauseTarget = -1;
  a_rGame.m_fPauseTimer = 0.0f;
}

APoolRules::Variant APoolRules::GetVariant(TINT32 a_iVariant)
{
  const TINT32 iVariant = a_iVariant < 0 ? 0 : a_iVariant > 5 ? 5 : a_iVariant;
  if (iVariant == 5) return {"EnvPoolTable", 30, 4, 0.07f, TFALSE};
  // Variants 0 to 4 play at the level of their own number; 5, above, shares level 4 but has the
  // smaller pockets.
  return {"envpoolboat", 31, iVariant <= 3 ? iVariant : 4, 0.15f, TTRUE};
}

TINT32 APoolRules::ScoreValue(TINT32 a_iPotted0, TINT32 a_iPotted1)
{
  // 8 against 3 gives 500; a side that is behind gets 0, not a negative score.
  const TINT32 iScore = (a_iPotted0 - a_iPotted1) * 100;
  return iScore < 0 ? 0 : iScore > 1000 ? 1000 : iScore;
}

TINT32 APoolRules::AccuracyValue(TINT32 a_iPotted, TINT32 a_iShots)
{
  if (a_iShots == 0) return 1;
  // Multiplied first, because whole-number division would turn 7 / 9 into 0; this way it gives 77.
  // More pots than shots are capped at 100.
  const TINT32 iAccuracy = a_iPotted * 100 / a_iShots;
  return iAccuracy < 1 ? 1 : iAccuracy > 100 ? 100 : iAccuracy;
}

TINT32 APoolRules::HighScoreTable(TINT32 a_iVariant)
{
  static constexpr TINT32 s_aiTables[6] = {66, 65, 66, 67, 68, 69};
  // The clamp keeps the index inside the six entries; variants 0 and 2 share table 66.
  return s_aiTables[a_iVariant < 0 ? 0 : a_iVariant > 5 ? 5 : a_iVariant];
}
