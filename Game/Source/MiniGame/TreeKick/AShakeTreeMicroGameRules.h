// The tree kick's drops: how many pieces a kick lets fall, how far apart,
// and how long each dropped piece stays before it fades away.
#pragma once

#include "Core/Types.h"

namespace AShakeTreeMicroGameRules {

// The pieces still to fall and the clock between them.
struct Drops
{
  Vorlen::TINT32 iPending = 0;
  Vorlen::TFLOAT fInterval = 0.0f;
  Vorlen::TFLOAT fTimer = 0.0f;
};

// How a fallen piece leaves: it waits, then fades.
struct PieceLife
{
  Vorlen::TFLOAT fWaitMin;
  Vorlen::TFLOAT fWaitMax;
  Vorlen::TFLOAT fFade;
};

// The spread of a kick: the regrow count less the strength miss, at least
// 3 (the strengths are 0 in every path, so the larger of 3 and regrow).
Vorlen::TINT32 KickSpread(Vorlen::TINT32 a_iNumRegrow, Vorlen::TFLOAT a_fStrength, Vorlen::TFLOAT a_fTarget);
// All the fruit pending, a_fSpacing / a_iSpread apart, the first one
// interval away.
void StartDrops(Drops& a_rDrops, Vorlen::TINT32 a_iNumFruits, Vorlen::TFLOAT a_fInterval);
// The clock runs; the pieces due now (never more than are pending).
Vorlen::TINT32 StepDrops(Drops& a_rDrops, Vorlen::TFLOAT a_fDeltaTime);
// The egg drop's pieces, and the last a_iNumRegrow pieces of a tree, stay
// 15 to 20 s and fade in 0.5 s; the others 0.25 to 0.5 s and fade in 2 s.
PieceLife GetPieceLife(Vorlen::TBOOL a_bEgg, Vorlen::TINT32 a_iNumRegrow, Vorlen::TINT32 a_iPendingAfter);

}  // namespace AShakeTreeMicroGameRules
