// Voice-over and movies: the quest and sequence voice-over banks (lines of
// tones), the quest voice-over sets, and the four start-up movies (a second
// each, with a tone).
#include <string>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoVoiceMovies.h"
#include "Fixtures/FSBWriter.h"
#include "Fixtures/MovieWriter.h"
#include "Fixtures/VoiceOverWriter.h"

namespace demoworld {

namespace {

std::vector<fixtures::FSBWriter::Entry> DemoVoiceLines(const char* a_szPrefix, float a_fFirstHz)
{
  std::vector<fixtures::FSBWriter::Entry> aLines;
  for (int i = 0; i < voicemovies::kNumLines; i++)
    aLines.push_back(fixtures::FSBWriter::Tone(a_szPrefix + std::to_string(i), a_fFirstHz + voicemovies::kLineStepHz * float(i), 22050, 0.4f));
  return aLines;
}

// Bands of the movie's colour that move down a pixel each frame.
uint32_t DemoMoviePixel(uint32_t a_uiX, uint32_t a_uiY, uint32_t a_uiFrame)
{
  const uint32_t uiBand = ((a_uiY + a_uiFrame) / 16 + a_uiX / 64) & 1;
  return uiBand ? 0xFFE0C040u : 0xFF304870u;
}

// The same bands standing still: every frame alike, whenever it is caught.
uint32_t DemoStillMoviePixel(uint32_t a_uiX, uint32_t a_uiY, uint32_t)
{
  return DemoMoviePixel(a_uiX, a_uiY, 0);
}

}  // namespace

void WriteVoiceAndMovieFiles(DataSet& a_rData)
{
  using namespace voicemovies;
  std::vector<fixtures::FSBWriter::Entry> aQuestLines = DemoVoiceLines("quest", kFirstLineHz);
  aQuestLines.push_back(fixtures::FSBWriter::Tone("quest_walk", kWalkLineHz, 22050, 0.4f));
  aQuestLines.push_back(fixtures::FSBWriter::Tone(kFarmVoiceOver, kFarmIntroHz, 22050, kFarmIntroSeconds));
  a_rData.Add("Data/Sound/FSB/QuestVO.fsb", fixtures::FSBWriter::Write(aQuestLines));
  a_rData.Add("Data/Sound/FSB/SS.fsb", fixtures::FSBWriter::Write(DemoVoiceLines("ss", kFirstLineHz + kLineStepHz * float(kNumLines))));
  a_rData.Add("Data/Sound/QuestVO.kvz", fixtures::WriteQuestVOSets({{"cow_moo", {0, 1, 2}, 2, 2.0f},
                                                                    {"hen_cluck", {3, 4}, 2, 2.0f},
                                                                    {"farmhand_hello", {5, 6, 7}, 2, 2.0f}}));
  for (size_t i = 0; i < sizeof(kMovies) / sizeof(kMovies[0]); i++)
  {
    const bool bStill = std::string(kMovies[i]) == kAttractMovie;
    fixtures::MovieWriter::Movie oMovie = fixtures::MovieWriter::Pattern(kMovieWidth, kMovieHeight, kMovieFrames, bStill ? DemoStillMoviePixel : DemoMoviePixel);
    oMovie.uiRate = kMovieFrames;
    // Each logo its own shade.
    for (std::vector<uint32_t>& rFrame : oMovie.aFrames)
      for (uint32_t& rPixel : rFrame) rPixel ^= uint32_t(i) * 0x00200810u;
    fixtures::MovieWriter::AddToneTrack(oMovie, kMovieToneHz[i], 22050, 1.0f, 0.3f);
    a_rData.Add(std::string("Data/Movies/") + kMovies[i] + ".bik", fixtures::MovieWriter::Write(oMovie));
  }
}

const FamilyRegistration kVoiceMoviesFamily{"voice_movies", 160, WriteVoiceAndMovieFiles};

}  // namespace demoworld
