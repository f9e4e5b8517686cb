// Statues' watchers: the mailman's round of work and his turning to look;
// Mrs Pellow watching and calling Mr Pellow, who dozes between her calls;
// being caught, and the end of the game with its results.
#include <initializer_list>

#include "MiniGame/Statues/AStatuesGame.h"

using namespace Vorlen;

namespace {

// Used for both searching and sorting. The tests are strict, so a step lasts a little over 5
// seconds.
constexpr TFLOAT MAILMAN_STEP_TIME = 5.0f;
constexpr TFLOAT SORTING_BEFORE_SUSPICION = 5.0f;
constexpr TFLOAT RESULTS_DELAY = 4.4f;
// Mrs Pellow's choice of line (out of 5) and Mr Pellow's sleep (out of 6).
constexpr TFLOAT MRS_CHOICES = 5.0f;
constexpr TFLOAT MR_CHOICES = 6.0f;
constexpr TINT32 CUE_MRS_TELLS = 542;
constexpr TINT32 CUE_MRS_YELLS = 565;
constexpr TINT32 CUE_MR_TALKS = 541;
constexpr TINT32 CUE_MRS_WIN = 543;

// Scales a random fraction onto the range: from 3 to 10, a draw of 0.5 gives 3 + 7 * 0.5 = 6.5.
TFLOAT RandomBetween(AStatuesWorld& a_rWorld, TFLOAT a_fLow, TFLOAT a_fHigh) { return a_fLow + (a_fHigh - a_fLow) * a_rWorld.RandomFloat(); }

void Talk(AStatuesWorld& a_rWorld, TINT32 a_iObject) { a_rWorld.Play(a_iObject, a_rWorld.RandomFloat() <= 0.5f ? "talk2" : "talk1"); }

// Mouths move exactly while the line sounds.
void UpdateLipSync(AStatuesWorld& a_rWorld, TINT32 a_iObject, TINT32 a_iCue)
{
  const TBOOL bSounds = a_iCue != -1 && a_rWorld.IsCueUsed(a_iCue);
  if (a_rWorld.IsPlaying(a_iObject, "talk1") || a_rWorld.IsPlaying(a_iObject, "talk2"))
  {
    // A running clip is left alone while the line lasts. If the clip ends first, the other branch
    // draws a new one, so a long line stays covered.
    if (bSounds) return;
    a_rWorld.StopAnimation(a_iObject, "talk1");
    a_rWorld.StopAnimation(a_iObject, "talk2");
  }
  else if (bSounds)
    Talk(a_rWorld, a_iObject);
}

// The player is out of sight: the all-fours model goes, the cue stops.
void EndCaught(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  a_rWorld.Show(AStatuesWorld::ALL_FOURS, TFALSE, TFALSE);
  a_rWorld.StopCue(a_rGame.m_iMainCue);
  a_rGame.m_iMainCue = -1;
  // This state makes UpdateGameOver skip StartEnd, which would queue the ordinary end on top of
  // the clips the callers have just started.
  a_rGame.m_iWatcherState = AStatuesGame::WATCHER_CAUGHT;
  a_rGame.m_iStance = AStatuesGame::STANCE_FINISHED;
  a_rGame.m_iScore -= AStatuesGame::CAUGHT_PENALTY;
  a_rWorld.HidePanel();
}

// Decides how a spell of sorting ends. Suspicion is tested first, so it wins when both limits pass
// in one frame. m_fSortingTime is not cleared on putting in: after 5.1 seconds of sorting with the
// player down, the next round starts past the limit, and he turns suspicious as soon as the player
// stands while the sorting clip plays.
void UpdateMailmanSorting(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fSortingTime += a_fDeltaTime;
  if (a_rGame.IsStanding() && a_rGame.m_fSortingTime > SORTING_BEFORE_SUSPICION && a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_sorting"))
  {
    a_rGame.m_fSortingTime = 0.0f;
    a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_suspect");
    a_rGame.m_fWatcherTime = 0.0f;
    a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SUSPECTING;
  }
  else if (a_rGame.m_fWatcherTime > MAILMAN_STEP_TIME)
  {
    a_rGame.m_fWatcherTime = 0.0f;
    a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_insert");
    a_rGame.m_iWatcherState = AStatuesGame::WATCHER_PUTTING_IN;
  }
}

// Mrs Pellow watches and mocks; when her time is out she yells.
void UpdateMrsWatching(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  AStatuesRules::UpdateSleep(a_rGame, a_rWorld, a_fDeltaTime);
  if (a_rWorld.IsIdle(AStatuesWorld::MRS_PELLOW) || a_rWorld.IsPlaying(AStatuesWorld::MRS_PELLOW, "waiting"))
  {
    const TFLOAT fR = a_rWorld.RandomFloat();
    // Five equal parts: above 0.8 is one part for abuse_cow1, above 0.4 two parts for abuse_cow2,
    // and the last two are the spoken line. A draw of 0.5 gives abuse_cow2, 0.3 the line.
    if (fR > (MRS_CHOICES - 1.0f) / MRS_CHOICES)
      a_rWorld.Play(AStatuesWorld::MRS_PELLOW, "abuse_cow1");
    else if (fR > 2.0f / MRS_CHOICES)
      a_rWorld.Play(AStatuesWorld::MRS_PELLOW, "abuse_cow2");
    else
    {
      a_rWorld.Play(AStatuesWorld::MRS_PELLOW, "tells_mr");
      a_rGame.m_iMrsCue = a_rWorld.PlayCue(CUE_MRS_TELLS);
      Talk(a_rWorld, AStatuesWorld::MRS_PELLOW);
    }
  }
  a_rGame.m_fWatchTimer -= a_fDeltaTime;
  // The timer can run out in the middle of a line; it then goes on below zero and the yell waits
  // for the cue. During that wait the player can still call the watch off by getting down, but
  // once the line is over, an expired timer comes before the test for all fours.
  if (a_rGame.m_fWatchTimer < 0.0f && !a_rWorld.IsCueUsed(a_rGame.m_iMrsCue))
  {
    a_rGame.m_fWatchTimer = 0.0f;
    a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SUSPECTING;
    a_rWorld.Play(AStatuesWorld::MRS_PELLOW, "yell");
    a_rWorld.Play(AStatuesWorld::WATCHER, "suspect");
    a_rGame.m_iMrsCue = a_rWorld.PlayCue(CUE_MRS_YELLS);
  }
  else if (a_rGame.IsOnAllFours())
  {
    a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SEARCHING;
    a_rWorld.Play(AStatuesWorld::MRS_PELLOW, "waiting");
  }
}

// The end by time or target, once: the end animations start.
void StartEnd(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  a_rWorld.HidePanel();
  if (a_rGame.m_iStance == AStatuesGame::STANCE_POSING)
  {
    a_rGame.m_fStarTimer = 1.0f;
    // With the listener gone, the breakpoint of the pose in hand can no longer call OnPoseFinished
    // after the game has ended.
    a_rWorld.DisconnectPose();
  }
  // Must be a state not below WATCHER_CAUGHT, or UpdateGameOver would start the end again on the
  // next frame.
  a_rGame.m_iWatcherState = AStatuesGame::WATCHER_GAME_OVER;
  AStatuesRules::GetUp(a_rGame, a_rWorld);
  const TBOOL bWon = a_rGame.m_iScore >= a_rGame.m_iTargetScore;
  if (!a_rGame.m_bPellow)
  {
    a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_leave");
    a_rWorld.Play(AStatuesWorld::STATUE, bWon ? "winner_start" : "end_pt1");
  }
  else
  {
    const char* szEnd = bWon ? "end_win" : "end_lose_timeout";
    for (TINT32 iObject : {AStatuesWorld::MRS_PELLOW, AStatuesWorld::WATCHER, AStatuesWorld::STATUE}) a_rWorld.Play(iObject, szEnd);
    if (bWon)
    {
      a_rWorld.StopCue(a_rGame.m_iMrsCue);
      a_rGame.m_iMrsCue = a_rWorld.PlayCue(CUE_MRS_WIN);
    }
  }
  a_rWorld.StopCue(a_rGame.m_iMainCue);
  a_rGame.m_iMainCue = -1;
  a_rWorld.Show(AStatuesWorld::ALL_FOURS, TFALSE, TFALSE);
}

void PushResults(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  if (a_rGame.m_bResultsPushed) return;
  a_rGame.m_bResultsPushed = TTRUE;
  a_rWorld.PushResults();
}

}  // namespace

namespace AStatuesRules {

// One step of the mailman's state machine. His usual round is searching, taking out, sorting,
// putting in and searching again. Suspicion leads from sorting through suspecting and turning to
// looking, which ends in a catch or, through OnStopLook, in looking away and a return to sorting.
void UpdateMailman(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  a_rGame.m_fWatcherTime += a_fDeltaTime;
  switch (a_rGame.m_iWatcherState)
  {
    case AStatuesGame::WATCHER_SEARCHING:
      if (a_rGame.m_fWatcherTime > MAILMAN_STEP_TIME && !a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_takeout"))
      {
        a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_takeout");
        a_rGame.m_iWatcherState = AStatuesGame::WATCHER_TAKING_OUT;
      }
      break;
    case AStatuesGame::WATCHER_TAKING_OUT:
      if (a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_takeout")) break;
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SORTING;
      // It still holds the searching time, over 5 seconds, which would otherwise end the sorting
      // at once.
      a_rGame.m_fWatcherTime = 0.0f;
      if (!a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_sorting")) a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_sorting");
      break;
    case AStatuesGame::WATCHER_SORTING: UpdateMailmanSorting(a_rGame, a_rWorld, a_fDeltaTime); break;
    case AStatuesGame::WATCHER_PUTTING_IN:
      if (a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_insert")) break;
      a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_searching");
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SEARCHING;
      a_rGame.m_fWatcherTime = 0.0f;
      break;
    case AStatuesGame::WATCHER_SUSPECTING:
      if (!a_rWorld.IsStopped(AStatuesWorld::WATCHER, "mailman_suspect")) break;
      a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_looking");
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_TURNING;
      a_rGame.m_fWatcherTime = 0.0f;
      a_rWorld.Play(AStatuesWorld::OTHERS, "hide");
      break;
    case AStatuesGame::WATCHER_TURNING:
      if (a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_looking")) break;
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_LOOKING;
      // At the end of the turn any stance but all fours gives the player away; the looking state
      // below tests IsStanding instead.
      if (!a_rGame.IsOnAllFours())
      {
        CaughtByMailman(a_rGame, a_rWorld);
        break;
      }
      a_rGame.m_fWatcherTime = 0.0f;
      a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_nothing");
      break;
    case AStatuesGame::WATCHER_LOOKING:
      // No clip is tested here: he goes on looking until the player is caught or OnStopLook moves
      // the state on.
      if (a_rGame.IsStanding()) CaughtByMailman(a_rGame, a_rWorld);
      break;
    case AStatuesGame::WATCHER_LOOKING_AWAY:
      if (a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "mailman_nothing")) break;
      a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_sorting");
      a_rGame.m_fWatcherTime = a_rGame.m_fSortingTime = 0.0f;
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SORTING;
      break;
    default: break;
  }
}

// The Pellows use the same states as the mailman with other meanings: in searching Mrs Pellow is
// not yet watching, sorting is her watch, suspecting is her yell with Mr Pellow's "suspect" clip,
// and looking is his look at the player.
void UpdatePellows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  // The yell shares m_iMrsCue, so the sound is checked first: the talk clips go with the telling
  // line.
  if (a_rWorld.GetCueSoundId(a_rGame.m_iMrsCue) == CUE_MRS_TELLS) UpdateLipSync(a_rWorld, AStatuesWorld::MRS_PELLOW, a_rGame.m_iMrsCue);
  UpdateLipSync(a_rWorld, AStatuesWorld::WATCHER, a_rGame.m_iMrCue);
  switch (a_rGame.m_iWatcherState)
  {
    case AStatuesGame::WATCHER_SEARCHING:
      UpdateSleep(a_rGame, a_rWorld, a_fDeltaTime);
      if (a_rGame.IsStanding() && !a_rWorld.IsCueUsed(a_rGame.m_iMrsCue))
      {
        a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SORTING;
        a_rGame.m_fWatchTimer = RandomBetween(a_rWorld, 3.0f, 10.0f);
      }
      break;
    case AStatuesGame::WATCHER_SORTING: UpdateMrsWatching(a_rGame, a_rWorld, a_fDeltaTime); break;
    case AStatuesGame::WATCHER_SUSPECTING:
      if (a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "suspect")) break;
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_LOOKING;
      if (a_rGame.IsStanding())
      {
        CaughtByPellows(a_rGame, a_rWorld);
        break;
      }
      a_rWorld.Play(AStatuesWorld::WATCHER, "nothing");
      a_rWorld.Play(AStatuesWorld::MRS_PELLOW, "nothing");
      break;
    case AStatuesGame::WATCHER_LOOKING:
      if (a_rGame.IsStanding()) CaughtByPellows(a_rGame, a_rWorld);
      break;
    case AStatuesGame::WATCHER_LOOKING_AWAY:
      if (a_rWorld.IsPlaying(AStatuesWorld::WATCHER, "nothing")) break;
      a_rGame.m_iWatcherState = AStatuesGame::WATCHER_SEARCHING;
      a_rWorld.Play(AStatuesWorld::WATCHER, "idle");
      // UpdateSleep counts this down before he falls asleep again; a draw of 0.5 gives 4.5
      // seconds.
      a_rGame.m_fSleepDelay = RandomBetween(a_rWorld, 3.0f, 6.0f);
      break;
    default: break;
  }
}

// Lets any delay run out first, then picks a new sleep clip whenever Mr Pellow is idle.
// m_bSleepFlag forces the next pick to be sleep1, which puts a sleep1 after each sleep2 or sleep3.
void UpdateSleep(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_fSleepDelay > 0.0f)
  {
    a_rGame.m_fSleepDelay -= a_fDeltaTime;
    if (a_rGame.m_fSleepDelay < 0.0f)
    {
      a_rGame.m_fSleepDelay = 0.0f;
      a_rWorld.Play(AStatuesWorld::WATCHER, "fall_asleep");
      a_rGame.m_bSleepFlag = TTRUE;
    }
    return;
  }
  if (!a_rWorld.IsIdle(AStatuesWorld::WATCHER)) return;
  const TFLOAT fR = a_rWorld.RandomFloat();
  // Without the flag, draws up to 0.5 give sleep1, up to about 0.833 sleep2, and the rest sleep3:
  // 0.7 is sleep2, 0.9 is sleep3.
  if (a_rGame.m_bSleepFlag || fR <= 3.0f / MR_CHOICES)
  {
    a_rWorld.Play(AStatuesWorld::WATCHER, "sleep1");
    a_rGame.m_bSleepFlag = TFALSE;
    return;
  }
  a_rWorld.Play(AStatuesWorld::WATCHER, fR <= (MR_CHOICES - 1.0f) / MR_CHOICES ? "sleep2" : "sleep3");
  a_rGame.m_bSleepFlag = TTRUE;
}

void CaughtByMailman(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  a_rWorld.Play(AStatuesWorld::WATCHER, "mailman_faint");
  a_rWorld.Play(AStatuesWorld::STATUE, "fail2");
  a_rGame.m_fWatcherTime = 0.0f;
  EndCaught(a_rGame, a_rWorld);
}

void CaughtByPellows(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  for (TINT32 iObject : {AStatuesWorld::MRS_PELLOW, AStatuesWorld::WATCHER, AStatuesWorld::STATUE}) a_rWorld.Play(iObject, "end_lose_spotted");
  EndCaught(a_rGame, a_rWorld);
}

// Counts only while he is looking; after a catch the state is already WATCHER_CAUGHT and the call
// is dropped.
void OnStopLook(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld)
{
  if (a_rGame.m_iWatcherState != AStatuesGame::WATCHER_LOOKING) return;
  a_rGame.m_iWatcherState = AStatuesGame::WATCHER_LOOKING_AWAY;
  if (!a_rGame.m_bPellow) return;
  a_rGame.m_iMrCue = a_rWorld.PlayCue(CUE_MR_TALKS);
  Talk(a_rWorld, AStatuesWorld::WATCHER);
}

void OnWatcherNothing(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld) { a_rWorld.Play(AStatuesWorld::OTHERS, "unhide"); }

void OnWinnerStart(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld) { a_rWorld.Play(AStatuesWorld::OTHERS, "success"); }

void UpdateGameOver(AStatuesGame& a_rGame, AStatuesWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_iWatcherState < AStatuesGame::WATCHER_CAUGHT) StartEnd(a_rGame, a_rWorld);
  a_rGame.m_iStance = AStatuesGame::STANCE_FINISHED;
  if (a_rGame.m_iWatcherState == AStatuesGame::WATCHER_CAUGHT)
  {
    // The mailman's onlookers wait until he has finished fainting; with the Pellows there is no
    // wait. The latch keeps "fail" from being queued again on later frames.
    if (!a_rGame.m_bOthersFailed && (a_rGame.m_bPellow || a_rWorld.IsStopped(AStatuesWorld::WATCHER, "mailman_faint")))
    {
      a_rWorld.Play(AStatuesWorld::OTHERS, "fail");
      a_rGame.m_bOthersFailed = TTRUE;
    }
    // A catch starts one of these two clips, depending on the variant, so the test relies on a
    // clip that was not played counting as stopped.
    if (a_rWorld.IsStopped(AStatuesWorld::STATUE, "fail2") && a_rWorld.IsStopped(AStatuesWorld::STATUE, "end_lose_spotted")) PushResults(a_rGame, a_rWorld);
    return;
  }
  // -1 marks that the end clip is still being waited for; a float holds it exactly, so the
  // comparison is sound. Setting the timer to 0 ends the wait, and counting starts on the next
  // frame.
  if (a_rGame.m_fEndTimer == -1.0f)
  {
    if (!a_rWorld.IsStopped(AStatuesWorld::STATUE, "end_pt1") || !a_rWorld.IsStopped(AStatuesWorld::STATUE, "winner_start")) return;
    if (!a_rGame.m_bPellow && a_rGame.m_iScore < a_rGame.m_iTargetScore) a_rWorld.Play(AStatuesWorld::STATUE, "loser_start");
    a_rGame.m_fEndTimer = 0.0f;
    return;
  }
  if (a_rGame.m_fEndTimer < 0.0f) return;
  a_rGame.m_fEndTimer += a_fDeltaTime;
  // The delay runs from the end of the first clip: in steps of 0.5 seconds the ninth, at 4.5,
  // passes 4.4.
  if (a_rGame.m_fEndTimer >= RESULTS_DELAY) PushResults(a_rGame, a_rWorld);
}

}  // namespace AStatuesRules
