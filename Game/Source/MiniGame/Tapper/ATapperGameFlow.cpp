// The tapper's flow: levels, curtains, turns, lives and score.
#include "MiniGame/Tapper/ATapperGame.h"

#include "Math/TMath.h"

using namespace Vorlen;

namespace {

// Carries a game from level to level and from player to player. StartGame fills the records,
// StartLevel sets up a level, and UpdateFrame drives play until CompleteLevel or FailLevel sets
// m_iCurtainMode to 1 or 2. The curtain's timer then runs out in UpdateFrame, which calls
// AdvanceLevel for a won level or EndPlayerTurn for a lost one. These start the next level or
// turn, or end the game. Score and lives change through AddPoints and AddLives, which also inform
// the world.
const TapperLevel kTapperNoLevel = {};
ATapperWorld gTapperNoWorld;

}  // namespace

const TapperLevel& ATapperGame::GetLevel() const
{
  // Both missing data and a level number the data does not know lead to the empty level, so
  // callers get a valid reference.
  const TapperLevel* pLevel = m_pData ? m_pData->GetLevel(m_iLevel) : TNULL;
  return pLevel ? *pLevel : kTapperNoLevel;
}

TINT32 ATapperGame::GetNumLanes() const
{
  const TINT32 iLanes = GetLevel().m_iNumLanes;
  // Held between 1 and 4, so an empty level still counts as one lane.
  return iLanes < 1 ? 1 : iLanes > 4 ? 4 : iLanes;
}

ATapperWorld& ATapperGame::World() const
{
  return m_pWorld ? *m_pWorld : gTapperNoWorld;
}

namespace ATapperRules {

TBOOL GetTablesShown(TINT32 a_iLanes, TBOOL (&a_rabShown)[4])
{
  // Above 4 the array is left untouched, so the caller must look at the result first. Otherwise 4
  // lanes show tables 0 and 1, 3 lanes show 0 and 3, and 2 or fewer show 2 and 3.
  if (a_iLanes > 4) return TFALSE;
  a_rabShown[0] = a_iLanes >= 3;
  a_rabShown[1] = a_iLanes == 4;
  a_rabShown[2] = a_iLanes < 3;
  a_rabShown[3] = a_iLanes < 4;
  return TTRUE;
}

TINT32 GetHighScoreTable(TINT32 a_iVariant)
{
  // Variants 0 to 3 map to 59 to 62; others take the nearer end, so 7 gives 62 and -1 gives 59.
  return 59 + (a_iVariant < 0 ? 0 : a_iVariant > 3 ? 3 : a_iVariant);
}

TVector4 GetBarkeeperPosition(const TVector4& a_rPosition, const TVector4& a_rRotation)
{
  constexpr TFLOAT kTurn = 1.5707964f;
  constexpr TFLOAT kDistance = 1.3f;
  const TFLOAT fCos = TMath::Cos(kTurn), fSin = TMath::Sin(kTurn);
  // The direction turned by 90 degrees about the vertical axis: (0,0,1) becomes (1,0,0), which
  // puts the result 1.3 further along x.
  const TVector4 vOffset(a_rRotation.x * fCos + a_rRotation.z * fSin, a_rRotation.y, a_rRotation.z * fCos - a_rRotation.x * fSin, 0.0f);
  return TVector4(a_rPosition.x + vOffset.x * kDistance, a_rPosition.y + vOffset.y * kDistance, a_rPosition.z + vOffset.z * kDistance, a_rPosition.w);
}

void StartGame(ATapperGame& a_rGame)
{
  for (TINT32 i = 0; i < ATapperGame::MAX_PLAYERS; i++)
  {
    // The team is the one field carried over; the rest of the record goes back to its defaults
    // before the lives are given.
    const TINT32 iTeam = a_rGame.m_aPlayers[i].m_iTeam;
    a_rGame.m_aPlayers[i] = TapperPlayerRecord();
    a_rGame.m_aPlayers[i].m_iTeam = iTeam;
    a_rGame.m_aPlayers[i].m_iLives = a_rGame.GetInt(0);
  }
  a_rGame.m_iCurrentPlayer = 0;
  a_rGame.m_iLevel = 0;
  a_rGame.m_iCurtainMode = 0;
  a_rGame.m_bGameOver = TFALSE;
  a_rGame.m_oDancer.m_iThreshold = a_rGame.GetInt(13);
}

void ResetLevel(ATapperGame& a_rGame)
{
  TapperBartender& rBartender = a_rGame.m_oBartender;
  rBartender.m_bOverfill = TFALSE;
  a_rGame.World().PauseAmbient(TTRUE);
  ResetDancer(a_rGame);
  a_rGame.m_fSpeedFactor = 1.0f;
  rBartender.m_bRunning = TFALSE;
  rBartender.m_fRunTarget = 0.0f;
  rBartender.m_fCooldown = 0.0f;
  rBartender.m_bThrowDone = TFALSE;
  rBartender.m_iShootDoodad = 0;
  a_rGame.m_fLevelTime = 0.0f;
  RandomiseDistraction(a_rGame);
  // Set without the player's score, unlike after a visit. A player already above GetInt(13)
  // therefore has the dancer due as soon as the first check time has passed.
  a_rGame.m_oDancer.m_iThreshold = a_rGame.GetInt(13);
  HideCoins(a_rGame);
  ReleaseCustomerMugs(a_rGame);
  DropMug(a_rGame);
  ResetMugs(a_rGame);
  RemoveAllCustomers(a_rGame);
  ResetBartender(a_rGame);
  a_rGame.m_iActive = a_rGame.m_iGone = a_rGame.m_iSpawned = 0;
  for (TINT32& rCount : a_rGame.m_aiLaneActive) rCount = 0;
  a_rGame.World().SetDancerPicture(TFALSE);
  // The level time was set to 0 above, so the first check comes GetFloat(49) seconds into the
  // level.
  a_rGame.m_oDancer.m_fNextCheck = a_rGame.m_fLevelTime + a_rGame.GetFloat(49);
}

void StartLevel(ATapperGame& a_rGame)
{
  // Has to come first: it removes customers and clears the counters, which would undo the spawning
  // below.
  ResetLevel(a_rGame);
  const TapperLevel& rLevel = a_rGame.GetLevel();
  a_rGame.m_fSpawnTimer = rLevel.m_fSpawnInterval;
  for (TINT32& rCount : a_rGame.m_aiKindSpawned) rCount = 0;
  for (TINT32& rCount : a_rGame.m_aiLaneActive) rCount = 0;
  // A refused spawn (its kind's pool empty, its lane's door taken) leaves
  // the others to try.
  for (TINT32 i = 0; i < rLevel.m_iStartCustomers; i++) SpawnCustomer(a_rGame, PickCustomerKind(a_rGame), TFALSE);
  // Goes through every slot instead of counting to m_iStartCustomers, as refused spawns can leave
  // fewer customers, in any slots.
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
    if (a_rGame.m_aCustomers[c].m_bActive)
    {
      a_rGame.World().StopAll(ATapperWorld::ACTOR_CUSTOMER, c);
      WaitCustomer(a_rGame, c);
    }
  ResetBartender(a_rGame);
  HideCoins(a_rGame);
  a_rGame.World().PauseAmbient(TFALSE);
  a_rGame.World().ShowTables(rLevel.m_iNumLanes);
  a_rGame.World().ShowFillGauge(TFALSE, 0.0f, 1.0f);
  a_rGame.World().SetDancerPicture(TFALSE);
  a_rGame.World().ClearMessage();
}

void AddLives(ATapperGame& a_rGame, TapperPlayerRecord& a_rRecord, TINT32 a_iLives)
{
  const TINT32 iMax = a_rGame.GetInt(0) < 0 ? 0 : a_rGame.GetInt(0);
  // Summed in 64 bits so that a large change cannot overflow before the clamp to 0 and the
  // maximum.
  const TINT64 iWanted = TINT64(a_rRecord.m_iLives) + a_iLives;
  const TINT32 iLives = TINT32(iWanted < 0 ? 0 : iWanted > iMax ? iMax : iWanted);
  const TINT32 iDelta = iLives - a_rRecord.m_iLives;
  a_rRecord.m_iLives = iLives;
  // Reports the change that really took place: 3 lives and -1000 give -3, while a life added at
  // the maximum gives 0 and no report. Other players' records change without a report.
  if (iDelta != 0 && &a_rRecord == &a_rGame.GetCurrentPlayer()) a_rGame.World().OnLivesChanged(iDelta);
}

void AddPoints(ATapperGame& a_rGame, TapperPlayerRecord& a_rRecord, TINT32 a_iPoints)
{
  a_rRecord.m_iScore = TMath::AddClamped(a_rRecord.m_iScore, a_iPoints);
  a_rGame.World().OnScoreChanged(a_rRecord.m_iScore);
  // The score has been counted and shown by now; only the extra life is withheld during a lost
  // level's curtain or the countdown.
  if (a_rGame.m_iCurtainMode == 2 || a_rGame.World().IsCountdownRunning()) return;
  // No points per extra life in the file: no extra lives.
  const TINT32 iStep = a_rGame.GetInt(18);
  // The score must exceed the next step: with 1000 points per life, 1000 gives nothing and 1001
  // gives the first. One call grants one step at most, even if the points pass several.
  if (iStep <= 0 || TINT64(a_rRecord.m_iScore) <= TINT64(a_rRecord.m_iExtraLifeSteps + 1) * iStep) return;
  // Counted before the test for full lives, so a step reached with full lives is used up and not
  // saved for later.
  a_rRecord.m_iExtraLifeSteps++;
  if (a_rRecord.m_iLives >= a_rGame.GetInt(0)) return;
  AddLives(a_rGame, a_rRecord, 1);
  a_rGame.World().OnExtraLife();
}

// Mugs, sounds and the customers' mugs back to the stock.
static void TapperClearMugs(ATapperGame& a_rGame)
{
  StopAllSounds(a_rGame);
  ReleaseCustomerMugs(a_rGame);
  DropMug(a_rGame);
  ResetMugs(a_rGame);
}

// With the lane running along (0,0,1), a sign of 1 gives (1,0,0) and -1 gives (-1,0,0).
static TVector4 TapperFaceAcross(const ATapperGame& a_rGame, TFLOAT a_fSign)
{
  const TINT32 l = ATapperGame::LaneIndex(a_rGame.m_oBartender.m_iLane);
  TVector4 v = a_rGame.m_oLanes.m_avEnd[l] - a_rGame.m_oLanes.m_avTap[l];
  v.y = 0.0f;
  v.Normalise();
  // Turned by +90 (or -90) degrees about the vertical axis, as the
  // bartender's idle facing is +90.
  return TVector4(a_fSign * v.z, 0.0f, -a_fSign * v.x, 0.0f);
}

void CompleteLevel(ATapperGame& a_rGame)
{
  ATapperWorld& rWorld = a_rGame.World();
  rWorld.ShowFillGauge(TFALSE, 0.0f, 1.0f);
  rWorld.SetDancerPicture(TFALSE);
  // The gauge and the picture are put away in any case, but a curtain already running keeps its
  // mode and timer.
  if (a_rGame.m_iCurtainMode != 0) return;
  rWorld.PlayCue(ATapperGame::CUE_WON, a_rGame.m_oBartender.m_vPosition);
  a_rGame.m_iSpawned = a_rGame.GetLevel().m_iQuota;
  a_rGame.m_iCurtainMode = 1;
  RemoveAllCustomers(a_rGame);
  rWorld.StopRumble();
  TapperClearMugs(a_rGame);
  // The curtain's frames leave him as he is: he is turned here.
  a_rGame.m_oBartender.m_vFacing = TapperFaceAcross(a_rGame, -1.0f);
  rWorld.Place(ATapperWorld::ACTOR_BARTENDER, 0, a_rGame.m_oBartender.m_vPosition, a_rGame.m_oBartender.m_vFacing);
  rWorld.Play(ATapperWorld::ACTOR_BARTENDER, 0, "win");
  rWorld.Play(ATapperWorld::ACTOR_BARKEEPER, 0, "win");
  a_rGame.m_fCurtainTimer = a_rGame.GetFloat(39);
  a_rGame.m_oBartender.m_bRunning = TFALSE;
  a_rGame.m_oBartender.m_fRunTarget = 0.0f;
  DancerLeave(a_rGame);
}

void FailLevel(ATapperGame& a_rGame, TINT32 a_iCustomer)
{
  ATapperWorld& rWorld = a_rGame.World();
  rWorld.SetDancerPicture(TFALSE);
  // Tests for mode 2 alone, so a failure can take over from mode 1, while a second failure cannot
  // restart the timer.
  if (a_rGame.m_iCurtainMode == 2) return;
  rWorld.PauseAmbient(TTRUE);
  if (a_iCustomer >= 0) rWorld.Play(ATapperWorld::ACTOR_CUSTOMER, a_iCustomer, "sulk");
  rWorld.ShowFillGauge(TFALSE, 0.0f, 1.0f);
  DancerLeave(a_rGame);
  a_rGame.m_iCurtainMode = 2;
  TapperBartender& rBartender = a_rGame.m_oBartender;
  TVector4 vDown = a_rGame.m_oLanes.m_avEnd[ATapperGame::LaneIndex(rBartender.m_iLane)] - a_rGame.m_oLanes.m_avTap[ATapperGame::LaneIndex(rBartender.m_iLane)];
  vDown.y = 0.0f;
  // Normalising needs a length; if the lane's tap and end lie at the same flat position, the
  // facing stays zero.
  if (vDown.MagnitudeSq() > 0.0f) vDown.Normalise();
  rBartender.m_vFacing = vDown;
  rWorld.Place(ATapperWorld::ACTOR_BARTENDER, 0, rBartender.m_vPosition, vDown);
  rWorld.Play(ATapperWorld::ACTOR_BARTENDER, 0, "sulk");
  if (rBartender.m_iAction != 3) DropMug(a_rGame);
  rWorld.Play(ATapperWorld::ACTOR_BARKEEPER, 0, "sulk");
  a_rGame.m_fCurtainTimer = a_rGame.GetFloat(39);
  rBartender.m_bRunning = TFALSE;
  rBartender.m_fRunTarget = 0.0f;
  // AddLives stops at 0, so this takes whatever lives are left. TapperCanPlay then refuses the
  // player a further turn.
  AddLives(a_rGame, a_rGame.GetCurrentPlayer(), -1000);
}

TINT32 GetTimeBonus(const TapperLevel& a_rLevel, TFLOAT a_fLevelTime)
{
  // Written as a negation so that a time that is not a number also gives no bonus. With a par of
  // 60, a time of 45.5 and 10 points per second the result is 145.
  if (!(a_fLevelTime < a_rLevel.m_fParTime)) return 0;
  const double dBonus = double(a_rLevel.m_fParTime - a_fLevelTime) * double(a_rLevel.m_fTimeBonus);
  // A bonus beyond the score's range is held at its bound.
  return dBonus >= 2147483647.0 ? 2147483647 : dBonus <= -2147483648.0 ? TINT32(-2147483647 - 1) : TINT32(dBonus);
}

void AdvanceLevel(ATapperGame& a_rGame)
{
  a_rGame.World().ShowFillGauge(TFALSE, 0.0f, 1.0f);
  ResetBartender(a_rGame);
  TapperPlayerRecord& rRecord = a_rGame.GetCurrentPlayer();
  // Must be read before m_iLevel changes and StartLevel clears the time, as it needs the finished
  // level and its duration.
  const TINT32 iBonus = GetTimeBonus(a_rGame.GetLevel(), a_rGame.m_fLevelTime);
  rRecord.m_iTimeBonus = TMath::AddClamped(rRecord.m_iTimeBonus, iBonus);
  AddPoints(a_rGame, rRecord, iBonus);
  a_rGame.m_iLevel++;
  if (a_rGame.m_iLevel < a_rGame.GetNumLevels())
  {
    a_rGame.World().RestartCountdown();
    StartLevel(a_rGame);
  }
  else
    EndPlayerTurn(a_rGame);
  a_rGame.m_fLevelTime = 0.0f;
  a_rGame.World().ClearMessage();
}

static TBOOL TapperCanPlay(const ATapperGame& a_rGame, TINT32 a_iPlayer)
{
  const TapperPlayerRecord& rRecord = a_rGame.m_aPlayers[a_iPlayer];
  // A player is out without lives or after the last level, since AdvanceLevel has by then raised
  // m_iLevel to the number of levels.
  return rRecord.m_iLives > 0 && rRecord.m_iLevelReached < a_rGame.GetNumLevels();
}

void EndPlayerTurn(ATapperGame& a_rGame)
{
  a_rGame.World().ClearMessage();
  TapperClearMugs(a_rGame);
  // Stored before the search, because TapperCanPlay reads it and the same player may be chosen
  // again.
  a_rGame.GetCurrentPlayer().m_iLevelReached = a_rGame.m_iLevel;
  // At least 1, as the count is the divisor of the remainders below.
  const TINT32 iHumans = a_rGame.m_iNumHumans < 1 ? 1 : a_rGame.m_iNumHumans > ATapperGame::MAX_PLAYERS ? ATapperGame::MAX_PLAYERS : a_rGame.m_iNumHumans;
  TINT32 iNext = (a_rGame.m_iCurrentPlayer + 1) % iHumans;
  // Starts with the following player and comes round to the current one last: of two players,
  // after 0 it tries 1 and then 0.
  for (TINT32 i = 0; i < iHumans; i++, iNext = (iNext + 1) % iHumans)
  {
    if (!TapperCanPlay(a_rGame, iNext)) continue;
    a_rGame.m_iCurrentPlayer = iNext;
    a_rGame.m_iGone = a_rGame.m_iActive = a_rGame.m_iSpawned = 0;
    // The level has to be set before ResetLevel and StartLevel, which read their settings through
    // GetLevel.
    a_rGame.m_iLevel = a_rGame.m_aPlayers[iNext].m_iLevelReached;
    ResetLevel(a_rGame);
    a_rGame.World().RestartCountdown();
    StartLevel(a_rGame);
    return;
  }
  // Reached when nobody can play on: customers still active are left idling at the bar, and
  // m_bGameOver stops further frames.
  a_rGame.m_iLevel = 0;
  HideCoins(a_rGame);
  ReleaseCustomerMugs(a_rGame);
  for (TINT32 c = 0; c < ATapperGame::NUM_CUSTOMERS; c++)
    if (a_rGame.m_aCustomers[c].m_bActive)
    {
      a_rGame.World().Play(ATapperWorld::ACTOR_CUSTOMER, c, "idle_lp3");
      a_rGame.m_aCustomers[c].m_iState = TapperCustomer::AT_BAR;
    }
  a_rGame.World().PauseAmbient(TTRUE);
  ResetMugs(a_rGame);
  a_rGame.m_bGameOver = TTRUE;
  a_rGame.World().GameOver();
}

// Step 9 of the frame: true when the curtain runs.
static TBOOL TapperUpdateCurtain(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_iCurtainMode == 0) return TFALSE;
  ATapperWorld& rWorld = a_rGame.World();
  a_rGame.m_fCurtainTimer -= a_fDeltaTime;
  if (a_rGame.m_fCurtainTimer < 0.0f)
  {
    rWorld.Queue(ATapperWorld::ACTOR_CURTAIN, 0, "open");
    const TINT32 iMode = a_rGame.m_iCurtainMode;
    // Cleared before the call, as neither StartLevel nor ResetLevel does it and the next level
    // would begin under the old curtain. The mode is kept in iMode for the choice below.
    a_rGame.m_iCurtainMode = 0;
    if (iMode == 1)
      AdvanceLevel(a_rGame);
    else
      EndPlayerTurn(a_rGame);
    return TTRUE;
  }
  // With 5 seconds in GetFloat(39) and 1 in GetFloat(40), closing starts after 4. The test of both
  // animations keeps "close" from being queued again each frame.
  if (a_rGame.m_fCurtainTimer < a_rGame.GetFloat(40))
  {
    const TBOOL bClosing = rWorld.IsQueued(ATapperWorld::ACTOR_CURTAIN, 0, "close") || rWorld.IsPlaying(ATapperWorld::ACTOR_CURTAIN, 0, "close") ||
                           rWorld.IsQueued(ATapperWorld::ACTOR_CURTAIN, 0, "closed_idle") ||
                           rWorld.IsPlaying(ATapperWorld::ACTOR_CURTAIN, 0, "closed_idle");
    if (!bClosing) rWorld.Queue(ATapperWorld::ACTOR_CURTAIN, 0, "close");
  }
  // A won level's curtain halts the rest of the frame. During a lost one mugs, dancer and
  // customers move on, while UpdateFrame leaves the bartender out.
  return a_rGame.m_iCurtainMode == 1;
}

static void TapperUpdateBarkeeper(ATapperGame& a_rGame)
{
  TBOOL bAngry = TFALSE;
  for (const TapperCustomer& rCustomer : a_rGame.m_aCustomers)
    if (rCustomer.m_bActive &&
        TVector4::DistanceXZ(rCustomer.m_vPosition, a_rGame.m_oLanes.m_avDest[ATapperGame::LaneIndex(rCustomer.m_iLane)]) < a_rGame.GetFloat(48))
      bAngry = TTRUE;
  if (a_rGame.m_iCurtainMode != 0) return;
  ATapperWorld& rWorld = a_rGame.World();
  constexpr TINT32 kActor = ATapperWorld::ACTOR_BARKEEPER;
  if (bAngry)
    rWorld.Queue(kActor, 0, "angry_lp");
  else if (!rWorld.IsQueued(kActor, 0, "drop_glass") && !rWorld.IsPlaying(kActor, 0, "drop_glass") &&
           (rWorld.IsQueued(kActor, 0, "angry_lp") || rWorld.IsPlaying(kActor, 0, "angry_lp")))
    rWorld.Queue(kActor, 0, "idle_lp");
}

void UpdateFrame(ATapperGame& a_rGame, TFLOAT a_fDeltaTime)
{
  if (a_rGame.m_bGameOver) return;
  // Play speeds up steadily while the dancer is absent and holds its pace during his visit.
  // ResetLevel sets the factor back to 1.
  if (a_rGame.m_oDancer.m_iState == 0) a_rGame.m_fSpeedFactor += a_fDeltaTime * a_rGame.GetFloat(7);
  a_rGame.m_oBartender.m_fCooldown -= a_fDeltaTime;
  if (a_rGame.World().IsCountdownRunning()) return;
  if (TapperUpdateCurtain(a_rGame, a_fDeltaTime)) return;
  // The quota alone does not win: no customer may be left and no mug may still be flying, since
  // those could yet lose the level.
  if (a_rGame.m_iGone >= a_rGame.GetLevel().m_iQuota && a_rGame.m_iActive == 0 && CountFlyingMugs(a_rGame) == 0 && a_rGame.m_iCurtainMode != 2)
  {
    CompleteLevel(a_rGame);
    return;
  }
  a_rGame.m_fLevelTime += a_fDeltaTime;
  // A true result ends the frame here, so bartender, dancer and customers are not moved any more.
  if (UpdateMugs(a_rGame, a_fDeltaTime)) return;
  if (a_rGame.m_iCurtainMode == 0) UpdateBartender(a_rGame, a_fDeltaTime);
  a_rGame.World().UpdateLookAt(a_fDeltaTime);
  TapperUpdateBarkeeper(a_rGame);
  UpdateDancer(a_rGame, a_fDeltaTime);
  UpdateCustomers(a_rGame, a_fDeltaTime);
}

}  // namespace ATapperRules
