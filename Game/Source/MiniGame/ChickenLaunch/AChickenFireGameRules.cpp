// Chicken launch's turn: the bash, its judgement, the release, the turn's
// start and its result rows.
#include "MiniGame/ChickenLaunch/AChickenFireGame.h"

#include "Math/TMath.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// Cues and music of the bash.
constexpr TINT32 CUE_BASH_START = 125;
constexpr TINT32 CUE_TICK = 138;
constexpr TINT32 CUE_LAST_TICK = 139;
constexpr TINT32 CUE_BASH_LOOP = 157;
constexpr TINT32 CUE_WIND = 127;
constexpr TINT32 MUSIC_OVER_POWER = 50;
constexpr TINT32 MUSIC_UNDER_POWER = 51;
constexpr TINT32 MUSIC_LAUNCH = 52;
// The power label's texts.
constexpr TINT32 TEXT_OVER_POWER = 1033;
constexpr TINT32 TEXT_UNDER_POWER = 1032;
constexpr TINT32 TEXT_GOOD_POWER = 1035;
constexpr TFLOAT LABEL_PERIOD = 0.2f;

const char* const s_apszChickenAnimations[AChickenFireRules::NUM_ANIMATIONS] = {
    "flightloop", "launchPullBack", "launch", "flightTumble", "flightFlap", "flightFlap2", "flightFlapFast", "flightDive", "prelaunch",
    "impact", "prelaunchhold", "postImpactSuccess", "postImpactFail", "slide", "impacttotumble", "tumble_end", "tumble_endhit", "impactwobble"};

// Its place, or -1 when the list is full.
TINT32 InsertSorted(TVector4* a_pList, TINT32& a_riCount, TINT32 a_iMax, const TVector4& a_rPosition)
{
  // A full list turns the new position away whatever its z, even one that would sort ahead of
  // stored entries.
  if (a_riCount >= a_iMax) return -1;
  // The list runs from the highest z to the lowest, the order in which a chicken launched along -z
  // meets them; an equal z goes behind those already stored. With -10 and -20 in the list, -15
  // stops at place 1, -20 moves to place 2 and the count becomes 3.
  TINT32 iAt = 0;
  while (iAt < a_riCount && a_pList[iAt].z >= a_rPosition.z) iAt++;
  // Walking back from the end copies each entry before its slot is overwritten.
  for (TINT32 i = a_riCount; i > iAt; i--) a_pList[i] = a_pList[i - 1];
  a_pList[iAt] = a_rPosition;
  a_riCount++;
  return iAt;
}

}  // namespace

// The returned place holds only until a ring with a higher z is added, which moves this one along
// by one. Anything kept per ring index has to move with it.
TINT32 AChickenFireGame::AddRing(const TVector4& a_rPosition)
{
  const TINT32 iAt = InsertSorted(m_avRings, m_iNumRings, MAX_RINGS, a_rPosition);
  if (iAt < 0) TUtil::Log(TUtil::LogType_Warning, "AChickenFireMinigameState: more than %d rings; the rest skipped\n", int(MAX_RINGS));
  return iAt;
}

TINT32 AChickenFireGame::AddCoin(const TVector4& a_rPosition)
{
  const TINT32 iAt = InsertSorted(m_avCoins, m_iNumCoins, MAX_COINS, a_rPosition);
  if (iAt < 0) TUtil::Log(TUtil::LogType_Warning, "AChickenFireMinigameState: more than %d coins; the rest skipped\n", int(MAX_COINS));
  return iAt;
}

namespace AChickenFireRules {

const char* GetAnimationName(TINT32 a_iAnimation)
{
  return a_iAnimation >= 0 && a_iAnimation < NUM_ANIMATIONS ? s_apszChickenAnimations[a_iAnimation] : TNULL;
}

void StartBash(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rGame.m_iPhase = AChickenFireGame::PHASE_BASHING;
  a_rWorld.PlayCue(CUE_BASH_START, a_rGame.m_vChicken, 1.0f);
  a_rWorld.PlayChicken(ANIM_LAUNCH_PULL_BACK);
  // The press that began the bash counts as its first push. UpdateBash first runs a frame later,
  // when EndFrame has already cleared that press, so it isn't counted twice.
  a_rGame.m_fPower += a_rGame.m_oTuning.m_fBashInc;
  a_rGame.GetInput().m_bJump = TFALSE;
  a_rGame.m_fTimer = AChickenFireGame::BASH_TIME;
  a_rWorld.SetCountdown(TINT32(TMath::Floor(5.0f)));
  a_rGame.m_fPhaseTime = 0.0f;
}

void UpdateBash(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TFLOAT a_fDeltaTime)
{
  AChickenFireInput& rInput = a_rGame.GetInput();
  TINT32* piCues = a_rGame.m_aiCues;
  a_rGame.m_fPhaseTime = rInput.m_bPressed ? 0.0f : a_rGame.m_fPhaseTime + a_fDeltaTime;
  a_rGame.m_fTimer -= a_fDeltaTime;
  const TINT32 iWhole = TINT32(TMath::Floor(a_rGame.m_fTimer));
  // One cue sounds for each whole second crossed: falling from 2.01 to 1.99 takes the floor from 2
  // to 1. A timer just below zero floors to -1 and gets the closing cue; a plain cast would turn
  // -0.01 into 0 and miss it.
  if (iWhole != a_rGame.m_iLastWholeSecond)
  {
    a_rGame.m_iLastWholeSecond = iWhole;
    piCues[AChickenFireGame::CUE_TICK] = a_rWorld.PlayCue(iWhole == -1 ? CUE_LAST_TICK : CUE_TICK, a_rGame.m_vChicken, 1.0f);
  }
  // Time running out returns before the press and the decay are handled, so a press in this last
  // frame adds nothing and Judge sees the power the frame before left.
  if (a_rGame.m_fTimer <= 0.0f)
  {
    a_rGame.m_iPhase = AChickenFireGame::PHASE_JUDGE;
    if (a_rWorld.IsCueUsed(piCues[AChickenFireGame::CUE_BASH])) a_rWorld.StopCue(piCues[AChickenFireGame::CUE_BASH], TFALSE);
    // Forgetting the handle makes StopSounds pass over a cue that is already stopped.
    piCues[AChickenFireGame::CUE_BASH] = -1;
    return;
  }
  // Adding one shows the second in progress: 2.3 seconds left reads 3, and 0.4 reads 1.
  a_rWorld.SetCountdown(TINT32(TMath::Floor(a_rGame.m_fTimer + 1.0f)));
  if (rInput.m_bPressed)
  {
    a_rGame.m_fPower += a_rGame.m_oTuning.m_fBashInc;
    rInput.m_bJump = TFALSE;
    // The loop begins only on a press that takes the power above half, and not while an earlier
    // one is still in use.
    if (a_rGame.m_fPower > 0.5f && !a_rWorld.IsCueUsed(piCues[AChickenFireGame::CUE_BASH]))
      piCues[AChickenFireGame::CUE_BASH] = a_rWorld.PlayCue(CUE_BASH_LOOP, a_rGame.m_vChicken, 1.0f);
  }
  a_rGame.m_fPower -= a_fDeltaTime * a_rGame.m_oTuning.m_fBashRed;
  // The clamp follows both the push and the decay, so power above 1 is lost and not stored: 0.95
  // plus a push of 0.1, less a decay of 0.02, gives 1.03 and ends as 1.
  a_rGame.m_fPower = TMath::Max(TMath::Min(a_rGame.m_fPower, 1.0f), 0.0f);
  a_rWorld.ScrubPullBack(a_fDeltaTime, a_rGame.m_fPhaseTime);
  const AChickenFireTuning& rTuning = a_rGame.m_oTuning;
  const TINT32 iText = a_rGame.m_fPower >= rTuning.m_fOverPowerBash    ? TEXT_OVER_POWER
                       : a_rGame.m_fPower <= rTuning.m_fUnderPowerBash ? TEXT_UNDER_POWER
                                                                       : TEXT_GOOD_POWER;
  a_rGame.m_fLabelTime += a_fDeltaTime;
  // StartTurn presets the label time to a full period, so the first bash frame shows a text at
  // once; after that the period keeps the text from flickering when the power hovers near a
  // threshold.
  if (a_rGame.m_fLabelTime >= LABEL_PERIOD)
  {
    a_rWorld.SetGaugeMessage(iText);
    a_rGame.m_fLabelTime = 0.0f;
  }
}

void Judge(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  const TFLOAT fPower = a_rGame.m_fPower;
  const AChickenFireTuning& rTuning = a_rGame.m_oTuning;
  // Both comparisons are strict: a power exactly on the over-power threshold still throws, and one
  // exactly on the under-power threshold fails.
  if (fPower > rTuning.m_fUnderPowerBash && fPower > rTuning.m_fOverPowerBash)
  {
    a_rGame.m_iPhase = AChickenFireGame::PHASE_OVER_POWER_FAIL;
    a_rWorld.SetForcedMusic(MUSIC_OVER_POWER);
  }
  else if (fPower > rTuning.m_fUnderPowerBash)
  {
    a_rGame.m_iPhase = AChickenFireGame::PHASE_THROW;
    a_rWorld.SetForcedMusic(MUSIC_LAUNCH);
  }
  else
  {
    a_rGame.m_iPhase = AChickenFireGame::PHASE_UNDER_POWER_FAIL;
    a_rWorld.SetForcedMusic(MUSIC_UNDER_POWER);
  }
  a_rWorld.ApplyForcedMusic();
}

void Release(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
{
  a_rGame.m_bReleased = TFALSE;
  a_rGame.m_iPhase = AChickenFireGame::PHASE_TUMBLE;
  a_rGame.m_vDirection = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  a_rGame.m_fTurnRate = 0.0f;
  a_rGame.GetInput().m_fX = 0.0f;
  a_rGame.GetInput().m_fY = 0.0f;
  if (!a_rWorld.IsChickenPlaying(ANIM_FLIGHT_TUMBLE)) a_rWorld.PlayChicken(ANIM_FLIGHT_TUMBLE);
  // The bash's power has done its work once Judge has passed it. Every good throw leaves the hand
  // with the same launch power, however close to a threshold it was.
  a_rGame.m_fPower = AChickenFireGame::LAUNCH_POWER;
  a_rGame.m_fTimer = 200.0f;
  // A handle other than -1 means the wind was already started, so a second one is never laid over
  // it.
  if (a_rGame.m_aiCues[AChickenFireGame::CUE_WIND] == -1) a_rGame.m_aiCues[AChickenFireGame::CUE_WIND] = a_rWorld.PlayCue(CUE_WIND, a_rGame.m_vChicken, 0.5f);
}

void StopSounds(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld, TBOOL a_bFade)
{
  for (TINT32& riCue : a_rGame.m_aiCues)
  {
    // Each handle is set to -1 once stopped, so calling this again before new cues start stops
    // nothing twice.
    if (riCue != -1) a_rWorld.StopCue(riCue, a_bFade);
    riCue = -1;
  }
  a_rWorld.ClearForcedMusic(a_bFade);
}

void StartTurn(AChickenFireGame& a_rGame, TBOOL a_bAdvance)
{
  // An index outside the player arrays falls back to player 0, so the booking below stays within
  // bounds.
  const TINT32 iPlayer = a_rGame.m_iCurrentPlayer >= 0 && a_rGame.m_iCurrentPlayer < AChickenFireGame::MAX_PLAYERS ? a_rGame.m_iCurrentPlayer : 0;
  if (a_bAdvance)
  {
    a_rGame.m_abActive[iPlayer] = TTRUE;
    // The score is -1 until the board is hit, and the extra 1 cancels that: a miss without a bonus
    // adds 0, while score 7 with bonus 2 adds 10. This has to come before the resets below wipe
    // both values.
    a_rGame.m_aiPoints[iPlayer] += a_rGame.m_iScore + a_rGame.m_iBonus + 1;
  }
  a_rGame.m_iRingsPassed = a_rGame.m_iCoinsPassed = a_rGame.m_iRingPoints = a_rGame.m_iBonus = 0;
  a_rGame.m_iScore = -1;
  a_rGame.m_vDirection = TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  a_rGame.m_fPitchRate = a_rGame.m_fTurnRate = a_rGame.m_fBank = a_rGame.m_fPower = a_rGame.m_fPhaseTime = 0.0f;
  a_rGame.GetInput().m_fX = a_rGame.GetInput().m_fY = 0.0f;
  a_rGame.m_fStallTime = 0.0f;
  a_rGame.m_bReleased = a_rGame.m_bBoosting = TFALSE;
  a_rGame.m_fTimer = 0.0f;
  a_rGame.m_iLastWholeSecond = 4;
  a_rGame.m_fLabelTime = LABEL_PERIOD;
  a_rGame.m_iBoostsLeft = 1;
  a_rGame.m_iPhase = AChickenFireGame::PHASE_AWAIT_COUNTDOWN;
  if (a_rGame.m_iPlayerCount > 1)
  {
    // Advancing wraps round the player count, so with three players 2 is followed by 0. Without
    // advancing, a new cycle begins at player 0 and the active players' totals return to zero.
    if (a_bAdvance)
      a_rGame.m_iCurrentPlayer = (iPlayer + 1) % a_rGame.m_iPlayerCount;
    else
    {
      a_rGame.m_iCurrentPlayer = 0;
      for (TINT32 i = 0; i < AChickenFireGame::MAX_PLAYERS; i++)
        if (a_rGame.m_abActive[i]) a_rGame.m_aiPoints[i] = 0;
    }
  }
  a_rGame.m_bSuccess = TFALSE;
  a_rGame.m_fFlightTime = 0.0f;
  a_rGame.m_iTimeBonus = 0;
}

void GetResultRows(const AChickenFireGame& a_rGame, TINT32 a_aiRows[3])
{
  a_aiRows[0] = a_rGame.m_iRingPoints;
  // A miss, stored as -1, gives 0 points, and a score of 9 gives 100.
  a_aiRows[1] = (a_rGame.m_iScore + 1) * 10;
  a_aiRows[2] = a_rGame.m_iTimeBonus;
}

TINT32 GetHighScoreTable(TINT32 a_iLevelIndex)
{
  // Levels 0 and 3 share one table. An unknown level gives -1, on which GetResults records no high
  // score.
  switch (a_iLevelIndex)
  {
    case 0:
    case 3: return 55;
    case 1: return 56;
    case 2: return 57;
    default: return -1;
  }
}

}  // namespace AChickenFireRules
