// The coop defender's rules that need no engine: when the game is over and
// won, the waves of thieves, the portrait's score, the result rows and the
// high-score table of a level, and the level's music.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderData.h"

namespace AChickenCoopDefenderRules {

constexpr Vorlen::TINT32 PHASE_PLAY = 0;
constexpr Vorlen::TINT32 PHASE_FOLLOW_THROW = 1;
constexpr Vorlen::TINT32 PHASE_OVER = 2;
constexpr Vorlen::TINT32 HEN_ROW_POINTS = 20;
constexpr Vorlen::TINT32 MAX_RESULT_ROWS = 4;

// Raccoons, coyotes and evil thieves a wave brings in, in that order.
struct WaveCounts
{
  Vorlen::TINT32 iRaccoons = 0;
  Vorlen::TINT32 iCoyotes = 0;
  Vorlen::TINT32 iEvil = 0;
};

struct ResultRow
{
  Vorlen::TINT32 iText;
  Vorlen::TINT32 iValue;
};

// What the results count.
struct Tally
{
  Vorlen::TINT32 iRaccoonsKnockedOut = 0;
  Vorlen::TINT32 iThievesRemoved = 0;
  Vorlen::TINT32 iPoints = 0;
  Vorlen::TINT32 iHensLeft = 0;
};

// Over once the clock has run past the limit, no hen is left or the lives
// are gone (-1 lives never run out).
Vorlen::TBOOL IsGameOver(Vorlen::TFLOAT a_fTimeLimit, Vorlen::TFLOAT a_fElapsed, Vorlen::TINT32 a_iHensLeft, Vorlen::TINT32 a_iLives);
Vorlen::TBOOL IsWon(Vorlen::TINT32 a_iHensLeft, Vorlen::TINT32 a_iLives);
// The hens left once the game is over and won, else 0.
Vorlen::TINT32 GetResultScore(Vorlen::TINT32 a_iPhase, Vorlen::TINT32 a_iHensLeft, Vorlen::TINT32 a_iLives);

// A wave comes when its timer runs out or no thief is in play.
Vorlen::TBOOL IsWaveDue(Vorlen::TFLOAT a_fWaveTimer, Vorlen::TINT32 a_iActiveThieves);
// The wave at the index (negative counts bring none; no rows, no wave);
// the index moves on, wrapping at the row count.
WaveCounts TakeWave(const AChickenCoopDefenderWave* a_pWaves, Vorlen::TINT32 a_iRows, Vorlen::TINT32& a_riIndex);

// Raccoons knocked out count on level 0 only.
Vorlen::TINT32 GetPortraitScore(Vorlen::TINT32 a_iLevel, const Tally& a_rTally);
// The level's rows into a_pRows (room for MAX_RESULT_ROWS); their count.
Vorlen::TINT32 GetResultRows(Vorlen::TINT32 a_iLevel, const Tally& a_rTally, Vorlen::TINT32 a_iScore, ResultRow* a_pRows);
// Table 23 for levels 0 and 1, 24 for level 2; -1 records nothing.
Vorlen::TINT32 GetHighScoreTable(Vorlen::TINT32 a_iLevel);
Vorlen::TINT32 GetSound(Vorlen::TINT32 a_iLevel);

// The elevation of a throw into the coop from the flat distance: pi/4
// under 10, pi/6 under 20, pi/8 under 30, else pi/12.
Vorlen::TFLOAT ThrowAngleForDistance(Vorlen::TFLOAT a_fDistance);
// A thrown thief's speed: twice the distance, at most 100.
Vorlen::TFLOAT ThrowSpeed(Vorlen::TFLOAT a_fDistance);
// The velocity that carries a throw from one point to the other at the
// elevation under gravity 9.8 (up is -y); a point out of reach at that
// angle gets the speed of its flat distance.
Vorlen::TVector4 BallisticVelocity(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TFLOAT a_fAngle);
// Of the targets whose way is clear, the one whose flat offset from the
// point lies most along the direction (XZ dot product); ties keep the
// earlier, -1 when none is clear.
Vorlen::TINT32 PickThrowTarget(const Vorlen::TVector4* a_pTargets, const Vorlen::TBOOL* a_pbClear, Vorlen::TINT32 a_iCount, const Vorlen::TVector4& a_rFrom,
                               const Vorlen::TVector4& a_rDirection);

}  // namespace AChickenCoopDefenderRules
