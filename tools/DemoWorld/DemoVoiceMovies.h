// What the demo world's voice-over and movies are, for the tests that look
// at a run: every line and every movie's track is a tone of its own.
#pragma once

namespace demoworld {

namespace voicemovies {

// The quest voice-over bank's lines: line i is a tone of kFirstLineHz + i x kLineStepHz.
constexpr int kNumLines = 8;
constexpr float kFirstLineHz = 520.0f;
constexpr float kLineStepHz = 40.0f;
// One more line of the quest bank, after those: the player's voice as the
// walk begins (a voice-over breakpoint of the walk).
constexpr int kWalkLine = kNumLines;
constexpr float kWalkLineHz = 1000.0f;
// And the farmhand's line of the cut-scene "SS01_start", "vo_farm_intro",
// whose subtitle the main game's subtitle file holds.
constexpr int kFarmIntroLine = kNumLines + 1;
constexpr float kFarmIntroHz = 1100.0f;
constexpr float kFarmIntroSeconds = 1.5f;

// The start-up movies, in the order the root task plays them, each a tone
// of its own and a pattern of bands (moving; the attract movie's stand
// still, so that any of its frames is the same picture).
constexpr const char* kMovies[] = {"Halcyra", "Qorvant", "GFI", "Attract"};
constexpr const char* kAttractMovie = "Attract";
constexpr float kMovieToneHz[] = {660.0f, 700.0f, 740.0f, 780.0f};
constexpr unsigned kMovieWidth = 320;
constexpr unsigned kMovieHeight = 240;
constexpr unsigned kMovieFrames = 15;  // one second

}  // namespace voicemovies

}  // namespace demoworld
