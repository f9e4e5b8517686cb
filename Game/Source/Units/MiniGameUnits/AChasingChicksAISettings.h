// The chasing-chicks computer player's settings of one game variant, as the
// game's data file lays them out (read in place; the game hands it in).
#pragma once

#include <cstddef>

#include "Core/Types.h"

struct AChasingChicksAISettings
{
  Vorlen::TINT32 iUnused0;
  Vorlen::TFLOAT fCloseInRange;        // a chased player nearer is run at directly
  Vorlen::TFLOAT fShootRange;          // the aimed launcher's reach
  Vorlen::TINT32 iUnused12;
  Vorlen::TFLOAT fLeadPressureRate;
  Vorlen::TFLOAT fLeadHurryTime;       // time left below which the lead pressure grows twice as fast
  Vorlen::TFLOAT fTrailPressureRate;
  Vorlen::TFLOAT fTrailHurryTime;      // elapsed time below which the trail pressure grows twice as fast
  Vorlen::TFLOAT fTrailChickRadius;
  Vorlen::TFLOAT fTrailPlayerRadius;
  Vorlen::TFLOAT fNeutralChickRadius;
  Vorlen::TFLOAT fNeutralPlayerRadius;
  Vorlen::TFLOAT fLeadPlayerRadius;
  Vorlen::TFLOAT fShotCooldown;
  Vorlen::TINT32 iThrowSpotChoice;     // 1 nearest, 2 an end of the first non-empty list, else random
};

static_assert(offsetof(AChasingChicksAISettings, fCloseInRange) == 4);
static_assert(offsetof(AChasingChicksAISettings, fLeadPressureRate) == 16);
static_assert(offsetof(AChasingChicksAISettings, fTrailPressureRate) == 24);
static_assert(offsetof(AChasingChicksAISettings, fTrailChickRadius) == 32);
static_assert(offsetof(AChasingChicksAISettings, fNeutralChickRadius) == 40);
static_assert(offsetof(AChasingChicksAISettings, fLeadPlayerRadius) == 48);
static_assert(offsetof(AChasingChicksAISettings, iThrowSpotChoice) == 56);
static_assert(sizeof(AChasingChicksAISettings) == 60);
