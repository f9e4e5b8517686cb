// One coop-defender thief kind's tuning, as the game's data file lays it out
// ("ThiefData": three of these, indexed by kind; read in place, its texts
// relocated when the file loads). The game hands it to its thieves.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"

struct AChickenCoopDefenderThiefData
{
  // Speeds at which the loops play at rate 1.
  Vorlen::TFLOAT fWalkAnimSpeed;
  Vorlen::TFLOAT fRunAnimSpeed;
  Vorlen::TFLOAT fCarryWalkAnimSpeed;
  Vorlen::TFLOAT fCarryRunAnimSpeed;
  Vorlen::TFLOAT fScaredAnimSpeed;
  // Speed limits.
  Vorlen::TFLOAT fWalkSpeed;
  Vorlen::TFLOAT fRunSpeed;            // also the final approach to the loot
  Vorlen::TFLOAT fCarryWalkSpeed;
  Vorlen::TFLOAT fCarryRunSpeed;
  Vorlen::TFLOAT fFleeSpeed;
  Vorlen::TUINT32 auiUnused40[2];
  // Where carried loot attaches: zero-terminated texts.
  Vorlen::TPtr32<const char> pCarryName1;
  Vorlen::TPtr32<const char> pCarryName2;
  // Milk hits taken before it gives up.
  Vorlen::TINT32 iHits;
  Vorlen::TUINT32 uiUnused60;
};

static_assert(offsetof(AChickenCoopDefenderThiefData, fScaredAnimSpeed) == 16);
static_assert(offsetof(AChickenCoopDefenderThiefData, fRunSpeed) == 24);
static_assert(offsetof(AChickenCoopDefenderThiefData, fFleeSpeed) == 36);
static_assert(offsetof(AChickenCoopDefenderThiefData, pCarryName1) == 48);
static_assert(offsetof(AChickenCoopDefenderThiefData, pCarryName2) == 52);
static_assert(offsetof(AChickenCoopDefenderThiefData, iHits) == 56);
static_assert(sizeof(AChickenCoopDefenderThiefData) == 64);
