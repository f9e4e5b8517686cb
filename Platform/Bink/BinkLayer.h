// Controls of the Bink stand-in that Bink has no equivalent for.
#pragma once

#include <cstdint>

namespace BinkLayer {

// The clock movies follow, in nanoseconds; null restores the monotonic clock.
typedef uint64_t (*ClockSource)(void* a_pUser);
void SetClockSource(ClockSource a_pfnSource, void* a_pUser);

// Back to no sound system, all tracks, the C library's allocation and the
// monotonic clock.
void ResetLayer();

// Movies open now.
int GetNumOpenMovies();

}  // namespace BinkLayer
