// The barn-explore game's area number (0, 1 or 2), which the world's
// interior drawing reads: things above the loft floor show only in area 0,
// things below it only in areas 1 and 2.
#pragma once

#include "Core/Types.h"

extern Vorlen::TINT32 g_iBarnExploreArea;

inline constexpr Vorlen::TFLOAT BARN_EXPLORE_FLOOR_HEIGHT = 3.246f;

// Whether a thing whose centre is at that height shows in the current area.
inline Vorlen::TBOOL ABarnExploreAreaShows(Vorlen::TFLOAT a_fY)
{
  if (a_fY > BARN_EXPLORE_FLOOR_HEIGHT) return g_iBarnExploreArea == 0;
  if (a_fY < BARN_EXPLORE_FLOOR_HEIGHT) return g_iBarnExploreArea == 1 || g_iBarnExploreArea == 2;
  return TTRUE;
}
