// Statues' pose rules: the pose table and its rows, the key entry, poses and
// their stars, dropping to all fours and getting up, the end condition and
// the result rows.
#include "Math/TMath.h"
#include "MiniGame/Statues/AStatuesGame.h"

using namespace Vorlen;

namespace {

// Runs a game of striking poses by key sequences while watchers look on, as plain functions over
// one record, with all sight and sound asked of AStatuesWorld. UpdateGame drives a frame: the
// watchers, the stars, the one pending direction, the row refresh, a timed-out entry, then landing
// and dropping. A completed entry starts a pose, which earns points as its animation nears a
// breakpoint and ends through OnPoseFinished or a Down key. m_iStance decides which input counts.
// The table must be filled before the rows are shuffled, and shuffled before they advance, since
// each step reads what the one before wrote.
struct PoseRecord
{
  const char* m_szName;
  TINT32 m_aiKeys[AStatuesPose::NUM_KEYS];
  TINT32 m_aiPoints[AStatuesPose::NUM_KEYS];
  TINT32 m_iTitle;
  TINT32 m_iMailmanCue;
  TINT32 m_iPellowCue;
};

// Short names that keep the key columns of the table readable; N fills the places after a pose's
// last key.
constexpr TINT32 U = AStatuesPose::KEY_UP, L = AStatuesPose::KEY_LEFT, R = AStatuesPose::KEY_RIGHT, N = AStatuesPose::KEY_NONE;
// Points are running totals, not the worth of each star: {3, 8, 15} pays 3, then 5, then 7. Totals
// must not fall from left to right within the used keys, or a star would take points away.
const PoseRecord s_aStatuesPoses[AStatuesGame::NUM_POSES] = {
    {"ragingbull_1", {U, U, U, N, N}, {3, 8, 15, 0, 0}, 995, 201, 561},
    {"airguitar_1", {U, R, R, N, N}, {2, 5, 10, 0, 0}, 997, 196, 545},
    {"starjumps", {U, L, L, N, N}, {2, 5, 10, 0, 0}, 1000, -1, -1},
    {"thinker", {U, U, L, N, N}, {2, 5, 10, 0, 0}, 1001, 203, 554},
    {"cleanandjerk", {U, R, L, N, N}, {3, 8, 15, 0, 0}, 996, -1, -1},
    {"rudeboy", {L, L, R, L, N}, {3, 8, 15, 30, 0}, 999, -1, -1},
    {"ragingbull_2", {L, L, R, U, N}, {2, 5, 10, 20, 0}, 1002, 226, 551},
    {"thepharaoh", {L, U, L, U, N}, {2, 5, 10, 20, 0}, 1003, 200, 550},
    {"golfswing", {L, L, R, R, N}, {2, 5, 10, 20, 0}, 1004, 197, 547},
    {"muscleflex", {L, R, L, L, N}, {3, 8, 15, 30, 0}, 1005, -1, -1},
    {"ninja", {R, R, U, U, L}, {2, 5, 10, 20, 40}, 1006, -1, -1},
    {"robot", {R, L, U, R, R}, {3, 8, 15, 30, 50}, 1008, 205, 552},
    {"ballet", {R, U, L, U, U}, {3, 8, 15, 30, 50}, 1009, 206, 546},
    {"moonwalk", {R, L, U, R, U}, {2, 5, 10, 20, 40}, 1011, 227, 562},
    {"gradeabeef", {R, R, R, U, U}, {2, 5, 10, 20, 40}, 998, 212, 556},
    {"hammertime", {R, R, L, U, U}, {3, 8, 15, 30, 50}, 1012, 228, 563},
};

// The bones of the statue the char puff rises from when it drops.
const char* const s_apszDropBones[] = {"c_l_upperarm", "c_l_forearm", "c_l_hand", "c_r_upperarm", "c_r_forearm",
                                       "c_r_hand",     "c_spine",     "c_spine1", "c_neck",      "c_head"};
// Measured against m_fKeyIdleTime, in the same unit as the frame's delta time. It times both an
// abandoned entry and the change of rows after a pose starts.
constexpr TFLOAT IDLE_LIMIT = 0.7f;
constexpr TINT32 HIGH_SCORE_MAILMAN = 40;
constexpr TINT32 HIGH_SCORE_PELLOW = 38;

// NO_POSE is negative, so it fails the range test and gives null like any other bad index.
const AStatuesPose* CurrentPose(const AStatuesGame& a_rGame)
{
  return a_rGame.m_iCurrentPose >= 0 && a_rGame.m_iCurrentPose < AStatuesGame::MAX_POSES ? &a_rGame.m_aPoses[a_rGame.m_iCurrentPose] : TNULL;
}

// The stars of the running pose from its animation's time.
void UpdatePoseStars(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, const AStatuesPose& a_rPose)
{
  const char* szName = a_rPose.strName.GetString();
  const TFLOAT fBreak = a_rWorld.GetBreakpointTime(szName);
  // A missing breakpoint (negative time) or one at zero gives no progress, which also avoids a
  // division by zero.
  const TFLOAT fFraction = fBreak > 0.0f ? TMath::Min(a_rWorld.GetAnimationTime(szName) / fBreak, 1.0f) : 0.0f;
  const TINT32 iMax = a_rPose.GetNumStars();
  // Rounds down, so a star counts only once its share is complete: three stars with the break at
  // 2.0 and the time at 1.5 give 2.25, hence 2. The last one comes at the breakpoint itself.
  TINT32 iStars = TINT32(TFLOAT(iMax) * fFraction);
  // Keeps iStars - 1 a valid index into aiPoints below.
  TMath::Clip(iStars, 0, AStatuesPose::NUM_KEYS);
  const TINT32 iPrevious = a_rWorld.GetStarCount();
  TINT32 iPoints = 0;
  if (iPrevious < iStars)
  {
    // The new star's worth is the difference of two totals: with {2, 5, 10} the second star pays 5
    // - 2 = 3, while the first pays its full 2.
    iPoints = a_rPose.aiPoints[iStars - 1] - (iStars > 1 ? a_rPose.aiPoints[iStars - 2] : 0);
    if (iStars < iMax) a_rWorld.PlayCue(AStatuesRules::CUE_STAR);
  }
  a_rWorld.SetStars(iStars, iPoints);
  a_rGame.m_iScore += iPoints;
  // The row is a valid index here because UpdateStars checks it before calling.
  a_rGame.m_aiRowPoints[a_rPose.GetRow()] += iPoints;
  a_rWorld.SetScore(a_rGame.m_iScore);
  // The others laugh at the last star but one. Comparing with the previous count makes this happen
  // once, not in every frame the count holds.
  if (iStars == iMax - 1 && iStars != iPrevious) a_rWorld.Play(AStatuesWorld::OTHERS, "laugh");
}

void UpdateStars(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // While posing the method returns early, so the timer below runs only once the pose is over.
  if (a_rGame.m_iStance == AStatuesGame::STANCE_POSING)
  {
    const AStatuesPose* pPose = CurrentPose(a_rGame);
    if (pPose && pPose->GetRow() >= 0 && pPose->GetRow() < AStatuesGame::NUM_ROWS && a_rWorld.IsPlaying(AStatuesWorld::STATUE, pPose->strName.GetString()))
      UpdatePoseStars(a_rGame, a_rWorld, *pPose);
    return;
  }
  // Tested before counting down, so the panel is cleared in the frame after the timer reaches
  // zero. From 1.0 with frames of 0.5, the third call clears it.
  if (a_rGame.m_fStarTimer <= 0.0f)
  {
    a_rWorld.SetStars(0, 0);
    a_rWorld.SetStarPanel(0);
  }
  else
    a_rGame.m_fStarTimer = TMath::Max(a_rGame.m_fStarTimer - a_fDeltaTime, 0.0f);
}

void AdvanceAllRows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  for (TINT32 iRow = 0; iRow < AStatuesGame::NUM_ROWS; iRow++) AStatuesRules::AdvancePoseRow(a_rGame, a_rWorld, iRow);
}

// A direction while not posing goes to the entry; Down while posing cancels.
void HandleKey(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TINT32 a_iDirection)
{
  // Any direction but Down makes the player rise first, and the same key then goes on to the entry
  // below, so it is not lost.
  if (a_rGame.m_iStance == AStatuesGame::STANCE_ALL_FOURS && a_iDirection != AStatuesPose::KEY_DOWN)
  {
    a_rWorld.Play(AStatuesWorld::ALL_FOURS, "up");
    // GetUp acts only from STANCE_ALL_FOURS and leaves STANCE_STANDING, so the risen stance has to
    // be set after it.
    AStatuesRules::GetUp(a_rGame, a_rWorld);
    a_rGame.m_iStance = AStatuesGame::STANCE_RISEN;
  }
  if (a_rGame.m_iStance != AStatuesGame::STANCE_POSING)
  {
    // Null means the entry is still open. A pose whose row is KEY_NONE means no match: the idle
    // time jumps to 1.0, past IDLE_LIMIT, so UpdateGame can fail the entry in this same frame. Any
    // other pose is complete and starts.
    const AStatuesPose* pPose = a_rWorld.AddKey(a_iDirection);
    if (!pPose)
    {
      a_rGame.m_fKeyIdleTime = 0.0f;
      a_rGame.m_bEntryFailed = TFALSE;
      // Leaves a running key press animation alone instead of starting it again with each key.
      if (!a_rWorld.IsPlaying(AStatuesWorld::STATUE, "keypress") && !a_rWorld.IsPlaying(AStatuesWorld::STATUE, "keypress_loop"))
        a_rWorld.Play(AStatuesWorld::STATUE, "keypress");
    }
    else if (pPose->GetRow() == AStatuesPose::KEY_NONE)
      a_rGame.m_fKeyIdleTime = 1.0f;
    else
      AStatuesRules::StartPose(a_rGame, a_rWorld, *pPose);
  }
  else if (a_iDirection == AStatuesPose::KEY_DOWN)
  {
    // A pose cancelled before IDLE_LIMIT has not had its rows advanced yet. That is done now; left
    // pending, the refresh would later hide the rows shown again just below.
    if (a_rGame.m_bRowsRefreshPending)
    {
      a_rGame.m_bRowsRefreshPending = TFALSE;
      AdvanceAllRows(a_rGame, a_rWorld);
    }
    a_rWorld.ShowPoseRows(TTRUE);
    a_rGame.m_iCurrentPose = AStatuesGame::NO_POSE;
    a_rGame.m_fStarTimer = 1.0f;
    // Leaving STANCE_POSING here lets UpdateGame drop the player in the same frame, from the same
    // Down key.
    a_rGame.m_iStance = AStatuesGame::STANCE_STANDING;
    a_rWorld.DisconnectPose();
  }
}

// Begins the fall to all fours. It ends in Land, once UpdateGame finds the statue's "idle_quad"
// stopped.
void Drop(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  a_rGame.m_iStance = AStatuesGame::STANCE_DROPPING;
  a_rWorld.AddKey(AStatuesPose::KEY_NONE);
  a_rWorld.StopCue(a_rGame.m_iMainCue);
  a_rGame.m_iMainCue = -1;
  a_rGame.m_fKeyIdleTime = 0.0f;
  // Marks the entry as dealt with, so the idle check does not play "fail" over the drop.
  a_rGame.m_bEntryFailed = TTRUE;
  for (const char* szBone : s_apszDropBones) a_rWorld.SpawnEffectAtBone(AStatuesWorld::STATUE, szBone, AStatuesWorld::EFFECT_CHAR_PUFF);
  a_rWorld.Play(AStatuesWorld::STATUE, "idle_quad");
  a_rWorld.Play(AStatuesWorld::ALL_FOURS, "land");
  a_rWorld.Show(AStatuesWorld::ALL_FOURS, TTRUE, TTRUE);
}

}  // namespace

namespace AStatuesRules {

// Needs m_bPellow set beforehand, since it picks the cue. Slots from NUM_POSES up to MAX_POSES are
// left untouched.
void FillPoses(AStatuesGame& a_rGame)
{
  for (TINT32 i = 0; i < AStatuesGame::NUM_POSES; i++)
  {
    const PoseRecord& rRecord = s_aStatuesPoses[i];
    AStatuesPose& rPose = a_rGame.m_aPoses[i];
    for (TINT32 k = 0; k < AStatuesPose::NUM_KEYS; k++)
    {
      rPose.aiKeys[k] = rRecord.m_aiKeys[k];
      rPose.aiPoints[k] = rRecord.m_aiPoints[k];
    }
    rPose.strName = TPString8(rRecord.m_szName);
    rPose.iTitle = rRecord.m_iTitle;
    rPose.iCue = a_rGame.m_bPellow ? rRecord.m_iPellowCue : rRecord.m_iMailmanCue;
  }
}

// Draws each row's poses without putting any back, so none repeats until the row wraps round.
void ShuffleRows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  for (TINT32 iRow = 0; iRow < AStatuesGame::NUM_ROWS; iRow++)
  {
    TINT32 aiLeft[AStatuesGame::NUM_POSES];
    TINT32 iLeft = 0;
    for (TINT32 i = 0; i < AStatuesGame::NUM_POSES; i++)
      if (a_rGame.m_aPoses[i].GetRow() == iRow) aiLeft[iLeft++] = i;
    for (TINT32 n = 0; n < AStatuesGame::NUM_POSES; n++)
    {
      // The row is used up: the remaining places get -1, the mark at which AdvancePoseRow starts
      // over.
      if (iLeft == 0)
      {
        a_rGame.m_aaiRowOrder[iRow][n] = -1;
        continue;
      }
      TINT32 iPick = a_rWorld.RandomInt(iLeft);
      // Keeps the pick inside the list even if the random source returns its upper bound.
      TMath::Clip(iPick, 0, iLeft - 1);
      a_rGame.m_aaiRowOrder[iRow][n] = aiLeft[iPick];
      // Closes the gap and keeps the rest in order: from 4, 7, 9 a pick of 1 writes 7 and leaves
      // 4, 9.
      for (TINT32 i = iPick; i + 1 < iLeft; i++) aiLeft[i] = aiLeft[i + 1];
      iLeft--;
    }
  }
}

// Clears score, stance and entry but keeps the pose table, the shuffled order, the row cursors and
// the target score.
void ResetGame(AStatuesGame& a_rGame)
{
  a_rGame.m_iPendingDirection = AStatuesPose::KEY_NONE;
  // True means no entry is open; false would make the idle check fail an entry nobody began.
  a_rGame.m_bEntryFailed = TTRUE;
  a_rGame.m_bRowsRefreshPending = TFALSE;
  a_rGame.m_iStance = AStatuesGame::STANCE_STANDING;
  a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SEARCHING;
  a_rGame.m_fSortingTime = 0.0f;
  a_rGame.m_iScore = 0;
  for (TINT32& riPoints : a_rGame.m_aiRowPoints) riPoints = 0;
  a_rGame.m_iCurrentPose = AStatuesGame::NO_POSE;
  a_rGame.m_fStarTimer = 0.0f;
}

void AdvancePoseRow(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TINT32 a_iRow)
{
  if (a_iRow < 0 || a_iRow >= AStatuesGame::NUM_ROWS) return;
  TINT32& riCursor = a_rGame.m_aiRowCursor[a_iRow];
  riCursor++;
  // Wraps at the end mark or the end of the array; the range is tested first so that the order is
  // not read out of bounds. In a row of five poses, cursor 4 moves to 5, finds -1 and returns to
  // 0. The starting value of -1 makes the first call show place 0.
  if (riCursor < 0 || riCursor >= AStatuesGame::NUM_POSES || a_rGame.m_aaiRowOrder[a_iRow][riCursor] == -1) riCursor = 0;
  const TINT32 iPose = a_rGame.m_aaiRowOrder[a_iRow][riCursor];
  // An empty row has -1 in its first place as well, so the panel is given null for it.
  a_rWorld.SetPoseRow(a_iRow, iPose >= 0 && iPose < AStatuesGame::MAX_POSES ? &a_rGame.m_aPoses[iPose] : TNULL);
}

void UpdateGame(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_bPellow)
    UpdatePellows(a_rGame, a_rWorld, a_fDeltaTime);
  else
    UpdateMailman(a_rGame, a_rWorld, a_fDeltaTime);
  a_rGame.m_fKeyIdleTime += a_fDeltaTime;
  UpdateStars(a_rGame, a_rWorld, a_fDeltaTime);
  // Held in a local because both HandleKey and the drop test further down act on the same key.
  const TINT32 iDirection = a_rGame.m_iPendingDirection;
  // A key pressed while dropping or finished is thrown away at the end of the frame, not saved for
  // later.
  if (iDirection != AStatuesPose::KEY_NONE && a_rGame.m_iStance != AStatuesGame::STANCE_FINISHED && a_rGame.m_iStance != AStatuesGame::STANCE_DROPPING)
    HandleKey(a_rGame, a_rWorld, iDirection);
  // StartPose zeroes the idle time and sets the flag, so the rows change a little after the pose
  // begins.
  if (a_rGame.m_bRowsRefreshPending && a_rGame.m_fKeyIdleTime > IDLE_LIMIT)
  {
    a_rGame.m_bRowsRefreshPending = TFALSE;
    a_rWorld.ShowPoseRows(TFALSE);
    AdvanceAllRows(a_rGame, a_rWorld);
  }
  // m_bEntryFailed makes this run once per entry; the next accepted key clears it.
  if (a_rGame.m_fKeyIdleTime > IDLE_LIMIT && !a_rGame.m_bEntryFailed)
  {
    a_rGame.m_bEntryFailed = TTRUE;
    a_rWorld.AddKey(AStatuesPose::KEY_NONE);
    a_rWorld.ResetEntry();
    // Plays "fail" only over the idle or key press animations, so it does not cut off another one.
    if (a_rWorld.IsPlaying(AStatuesWorld::STATUE, "idle_lp") || a_rWorld.IsPlaying(AStatuesWorld::STATUE, "keypress") ||
        a_rWorld.IsPlaying(AStatuesWorld::STATUE, "keypress_loop"))
      a_rWorld.Play(AStatuesWorld::STATUE, "fail");
  }
  // Comes before the drop below, so a fall begun this frame is first tested for its end in the
  // next one.
  if (a_rGame.m_iStance == AStatuesGame::STANCE_DROPPING && a_rWorld.IsStopped(AStatuesWorld::STATUE, "idle_quad"))
  {
    a_rWorld.Show(AStatuesWorld::STATUE, TFALSE, TFALSE);
    Land(a_rGame, a_rWorld);
  }
  // Read again because HandleKey and Land may have changed the stance earlier in the frame.
  const TINT32 iStance = a_rGame.m_iStance;
  if (iDirection == AStatuesPose::KEY_DOWN && iStance != AStatuesGame::STANCE_ALL_FOURS && iStance != AStatuesGame::STANCE_DROPPING &&
      iStance != AStatuesGame::STANCE_FINISHED)
    Drop(a_rGame, a_rWorld);
  a_rGame.m_iPendingDirection = AStatuesPose::KEY_NONE;
}

void StartPose(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, const AStatuesPose& a_rPose)
{
  const TINT32 iRow = a_rPose.GetRow();
  // The row indexes the cursors and the order, so a pose without a valid row changes nothing.
  if (iRow < 0 || iRow >= AStatuesGame::NUM_ROWS) return;
  const char* szName = a_rPose.strName.GetString();
  a_rWorld.Play(AStatuesWorld::STATUE, szName);
  a_rGame.m_iStance = AStatuesGame::STANCE_POSING;
  a_rGame.m_bEntryFailed = TTRUE;
  const TINT32 iCursor = a_rGame.m_aiRowCursor[iRow];
  // Scoring uses the pose at the row's cursor, so a_rPose must be the one that row currently
  // offers. Keeping the table index lets the rows advance while the pose is still running.
  a_rGame.m_iCurrentPose = iCursor >= 0 && iCursor < AStatuesGame::NUM_POSES ? a_rGame.m_aaiRowOrder[iRow][iCursor] : AStatuesGame::NO_POSE;
  a_rWorld.SetStarPanel(a_rPose.GetNumStars());
  // The old cue is stopped before its handle is overwritten, as it could not be reached
  // afterwards.
  a_rWorld.StopCue(a_rGame.m_iMainCue);
  a_rGame.m_iMainCue = a_rWorld.PlayCue(a_rPose.iCue);
  a_rWorld.ConnectPose(szName);
  a_rGame.m_fKeyIdleTime = 0.0f;
  a_rGame.m_bRowsRefreshPending = TTRUE;
}

void OnPoseFinished(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  a_rWorld.ShowPoseRows(TTRUE);
  // IsGameOver holds back a reached target while posing, so leaving that stance lets the game end.
  a_rGame.m_iStance = AStatuesGame::STANCE_STANDING;
  a_rGame.m_fStarTimer = 1.0f;
  a_rGame.m_iCurrentPose = AStatuesGame::NO_POSE;
  a_rWorld.PlayCue(CUE_POSE_END);
  a_rWorld.DisconnectPose();
}

// The only way out of all fours in these rules; in any other stance the call does nothing.
void GetUp(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  if (a_rGame.m_iStance != AStatuesGame::STANCE_ALL_FOURS) return;
  a_rGame.m_iStance = AStatuesGame::STANCE_STANDING;
  a_rWorld.Show(AStatuesWorld::STATUE, TTRUE, TTRUE);
  a_rWorld.Show(AStatuesWorld::ALL_FOURS, TFALSE, TFALSE);
  a_rWorld.Play(AStatuesWorld::STATUE, "quad_idle");
  a_rWorld.Play(AStatuesWorld::ALL_FOURS, "idle_lp");
}

void Land(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  // A repeated call returns here, so the dust and the model swap happen once per landing.
  if (a_rGame.m_iStance == AStatuesGame::STANCE_ALL_FOURS) return;
  a_rWorld.Show(AStatuesWorld::STATUE, TFALSE, TFALSE);
  a_rWorld.Show(AStatuesWorld::ALL_FOURS, TTRUE, TTRUE);
  a_rGame.m_iStance = AStatuesGame::STANCE_ALL_FOURS;
  a_rGame.m_iCurrentPose = AStatuesGame::NO_POSE;
  a_rWorld.DisconnectPose();
  a_rWorld.SpawnEffectAtBone(AStatuesWorld::ALL_FOURS, "emt_foot_01", AStatuesWorld::EFFECT_DUST_PUFF);
  a_rWorld.SpawnEffectAtBone(AStatuesWorld::ALL_FOURS, "emt_foot_02", AStatuesWorld::EFFECT_DUST_PUFF);
}

TBOOL IsGameOver(const AStatuesGame& a_rGame)
{
  // Relies on the order of WATCHER: WATCHER_CAUGHT and WATCHER_GAME_OVER lie above
  // WATCHER_LOOKING_AWAY. A new state placed after it would end the game.
  if (a_rGame.m_iWatcherState > AStatuesGame::WATCHER_LOOKING_AWAY) return TTRUE;
  // A target of 0 means no end by score. Reaching 100 of 100 during a pose waits for the pose to
  // end, so its remaining stars still count.
  return a_rGame.m_iTargetScore > 0 && a_rGame.m_iScore >= a_rGame.m_iTargetScore && a_rGame.m_iStance != AStatuesGame::STANCE_POSING;
}

// A score of 0 loses even without a target. With target 100, 99 gives -1 and 100 gives 0; with
// target 0, a single point is enough for 0.
TINT32 GetOutcome(const AStatuesGame& a_rGame) { return a_rGame.m_iScore < a_rGame.m_iTargetScore || a_rGame.m_iScore < 1 ? -1 : 0; }

TINT32 GetResultRows(const AStatuesGame& a_rGame, TINT32 a_aaiRows[4][2])
{
  for (TINT32 i = 0; i < AStatuesGame::NUM_ROWS; i++)
  {
    // The rows' texts are 1013 to 1015, directly before TEXT_CAUGHT.
    a_aaiRows[i][0] = 1013 + i;
    a_aaiRows[i][1] = a_rGame.m_aiRowPoints[i];
  }
  // The fourth row stays unwritten unless the player was caught, so callers must read only as many
  // rows as the count returned.
  if (a_rGame.m_iWatcherState != AStatuesGame::WATCHER_CAUGHT) return AStatuesGame::NUM_ROWS;
  a_aaiRows[3][0] = TEXT_CAUGHT;
  // Only reports the penalty; the score itself is not changed here.
  a_aaiRows[3][1] = -AStatuesGame::CAUGHT_PENALTY;
  return 4;
}

TINT32 GetHighScoreTable(const AStatuesGame& a_rGame, TINT32 a_iLevelIndex)
{
  // Level indices other than 0 and 1 have no table, shown by -1.
  if (a_iLevelIndex != 0 && a_iLevelIndex != 1) return -1;
  return a_rGame.m_bPellow ? HIGH_SCORE_PELLOW : HIGH_SCORE_MAILMAN;
}

TINT32 GetTargetScore(TBOOL a_bPellow, TINT32 a_iLevelIndex)
{
  // A target of 0 switches off the end by score in IsGameOver.
  if (a_iLevelIndex != 0) return 0;
  return a_bPellow ? 200 : 100;
}

}  // namespace AStatuesRules
