// Chasing chicks' rules that need no engine: who plays at a level, when
// the clock stands still, the lighting's blend, the winner, the results'
// lines and high-score table, a throw's angle and animation, and how many
// hot-spot icons the map keeps.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

namespace AChasingChicksRules {

// The game's modes: play, a thrown chick in flight, ending, results.
constexpr Vorlen::TINT32 MODE_PLAY = 0;
constexpr Vorlen::TINT32 MODE_CHICK_IN_FLIGHT = 1;
constexpr Vorlen::TINT32 MODE_ENDING = 2;
constexpr Vorlen::TINT32 MODE_RESULTS = 3;
// Beyond this a throw is the long one.
constexpr Vorlen::TFLOAT SHORT_THROW = 10.0f;
// The score lines' kinds, in order.
constexpr Vorlen::TINT32 SCORE_LINE_KINDS[AHotSpotMarkerOwner::NUM_KINDS] = {1, 2, 3, 0};
constexpr Vorlen::TINT32 FIRST_HIGH_SCORE_TABLE = 25;
constexpr Vorlen::TFLOAT GRAVITY = 9.8f;

// One rival at level 0, three at level 1, none at other levels.
Vorlen::TINT32 GetComputerCount(Vorlen::TINT32 a_iLevel);
Vorlen::TINT32 GetPlayerCount(Vorlen::TINT32 a_iLevel);
// Every mode but play stops the clock (and the lighting with it).
Vorlen::TBOOL IsClockStopped(Vorlen::TINT32 a_iMode);
// Elapsed over the limit, at most 1.
Vorlen::TFLOAT GetLightingBlend(Vorlen::TFLOAT a_fElapsed, Vorlen::TFLOAT a_fTimeLimit);
// Row 0 is the human's (scored only once the game is over); the highest
// positive score wins, ties to the lower index; -1 for none.
Vorlen::TINT32 PickWinner(const Vorlen::TINT32* a_piScores, Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bGameOver);
// Tables 25, 26 and 27 for levels 0 to 2; -1 records nothing.
Vorlen::TINT32 GetHighScoreTable(Vorlen::TINT32 a_iLevel);
// The locale text of a kind's result line: singular for one chick.
Vorlen::TINT32 GetResultText(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iCount);
// The spot's own angle when strictly between 0 and a right angle, else
// one by the distance to the goal: pi/4, pi/6, pi/8, pi/12 below 10, 20,
// 30 and beyond.
Vorlen::TFLOAT GetThrowAngle(Vorlen::TFLOAT a_fSpotAngle, Vorlen::TFLOAT a_fDistance);
// "throw" up to 10 away, "throw2" beyond.
const char* GetThrowAnimation(Vorlen::TFLOAT a_fDistance);
// The velocity that carries a throw from the point to the target at that
// elevation (radians) under the world's gravity (up is -y); false when the
// elevation cannot reach it.
Vorlen::TBOOL GetThrowVelocity(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TFLOAT a_fAngle, Vorlen::TVector4& a_rOut);
// The kinds' counts in play summed, at most one per scoring area.
Vorlen::TINT32 GetHotSpotIconCount(const AHotSpotKindRow* a_pRows, Vorlen::TINT32 a_iAreaCount);

}  // namespace AChasingChicksRules
