// What the demo world's sounds are, for the tests that listen to a run:
// every sound is a tone of its own frequency.
#pragma once

namespace demoworld {

namespace sounds {

// The player's footstep, at each half of the walk, run and sprint cycles.
constexpr int kFootstepCue = 15;
constexpr float kFootstepHz = 1250.0f;

// The ambient sounds of the farm: birds by day (morning and afternoon),
// crickets at night, both by the barn.
constexpr const char* kAmbientFile = "Data/Sound/ambient_farm.kvz";
constexpr int kBirdsCue = 16;
constexpr int kCricketsCue = 17;
constexpr float kBirdsHz = 1500.0f;
constexpr float kCricketsHz = 1750.0f;

// A milk bottle taken.
constexpr int kMilkBottleCue = 194;
constexpr float kMilkBottleHz = 1375.0f;

// The music streams: two music layers of one tone and two rain layers of a
// noise; the stream player's description names them.
constexpr float kDayStreamHz = 880.0f;
constexpr float kNightStreamHz = 990.0f;
// The night barn's streams: the basement's layer, the main floor's a fifth
// above.
constexpr float kBarnStreamHz = 440.0f;
constexpr float kBikeStreamHz = 1100.0f;
constexpr float kJoyrideStreamHz = 1320.0f;
constexpr float kBikeRaceStreamHz = 1210.0f;

}  // namespace sounds

}  // namespace demoworld
