// The veggie-patch defender's rules that need no engine: the veggies to
// defend, when the game is over and won, the waves (what a release, a
// retreat and a sniper wave do to the thieves), a throw's speed, the
// result rows and the high-score table.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderData.h"

namespace AVeggiePatchDefenderRules {

// The thieves' states the waves look at.
constexpr Vorlen::TINT32 THIEF_SENT_IN = 0;
constexpr Vorlen::TINT32 THIEF_FLEEING = 8;
constexpr Vorlen::TINT32 THIEF_GETTING_ON = 13;
constexpr Vorlen::TINT32 THIEF_DRAWING = 14;
constexpr Vorlen::TINT32 THIEF_FIRING = 15;
constexpr Vorlen::TINT32 THIEF_GETTING_OFF = 16;
constexpr Vorlen::TINT32 NUM_SNIPER_POSITIONS = 4;
constexpr Vorlen::TINT32 HIGH_SCORE_TABLE = 30;
constexpr Vorlen::TINT32 MAX_RESULT_ROWS = 4;
constexpr Vorlen::TFLOAT MAX_THROW_SPEED = 100.0f;
// The launcher tilts with the ground by at most 10 degrees either way.
constexpr Vorlen::TFLOAT MAX_LAUNCHER_PITCH = 0.17453292f;
constexpr Vorlen::TFLOAT GROUND_PROBE_LENGTH = 10.0f;

struct ResultRow
{
  Vorlen::TINT32 iText;
  Vorlen::TINT32 iValue;
};

// Half the plots' locators of the five kinds.
Vorlen::TINT32 GetVeggiesTotal(const Vorlen::TINT32* a_piLocatorCounts);
Vorlen::TBOOL IsGameOver(Vorlen::TFLOAT a_fTimeLimit, Vorlen::TFLOAT a_fElapsed, Vorlen::TINT32 a_iStolen, Vorlen::TINT32 a_iTotal,
                         Vorlen::TINT32 a_iLives);
// Won: veggies saved, the end sequence finished, lives left.
Vorlen::TBOOL IsWon(Vorlen::TINT32 a_iSaved, Vorlen::TINT32 a_iEndPhase, Vorlen::TINT32 a_iLives);

// The index after the wave, wrapping at the count.
Vorlen::TINT32 NextWave(Vorlen::TINT32 a_iIndex, Vorlen::TINT32 a_iCount);
// A release wave's frame: how many thieves go in now (its number, once
// its release timer runs out, which then starts again at its length).
Vorlen::TINT32 StepRelease(const AVeggiePatchWave& a_rWave, Vorlen::TFLOAT& a_rfReleaseTimer, Vorlen::TFLOAT a_fDeltaTime);
// What a retreat does to a thief in the state: its new state, or the same.
Vorlen::TINT32 GetRetreatState(Vorlen::TINT32 a_iState);
// A sniper wave with a second or more left ends at once when no thief is
// getting on or sniping; the wave timer it leaves.
Vorlen::TFLOAT StepSnipers(Vorlen::TFLOAT a_fWaveTimer, Vorlen::TBOOL a_bAnySniper);
// Whether sniper position i is taken by the wave.
Vorlen::TBOOL IsSniperPosition(const AVeggiePatchWave& a_rWave, Vorlen::TINT32 a_iPosition);

// The launcher's pitch on ground of the normal under a player facing the
// way given: the angle between them less a right angle, clamped.
Vorlen::TFLOAT GetLauncherPitch(Vorlen::TFLOAT a_fNormalDotFacing);

// An opening section's outward direction: the way its locator faces (the
// negated second row of its world matrix, as every locator's facing),
// flat; +z when the locator faces straight up or down.
Vorlen::TVector4 GetFenceOutward(const Vorlen::TMatrix44& a_rLocator);

// A thrown thief flies at twice the distance a second, at most 100.
Vorlen::TFLOAT GetThrowSpeed(Vorlen::TFLOAT a_fDistance);
// The four rows (684 to 687) into a_pRows; their count.
Vorlen::TINT32 GetResultRows(Vorlen::TINT32 a_iKnockedOut, Vorlen::TINT32 a_iThrown, Vorlen::TINT32 a_iSaved, Vorlen::TINT32 a_iLives, ResultRow* a_pRows);
// Table 30 for levels 0 to 2; -1 records nothing.
Vorlen::TINT32 GetHighScoreTable(Vorlen::TINT32 a_iLevel);

}  // namespace AVeggiePatchDefenderRules
