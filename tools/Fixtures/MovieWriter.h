// Writes the movies of the Bink stand-in (Platform/Bink/BinkFile.h): frames
// of 32-bit pixels, each compressed with zlib, and an optional 16-bit track.
//
//   fixtures::MovieWriter::Movie oMovie = fixtures::MovieWriter::Solid(64, 32, 10, 0xFF204080);
//   oMovie.aTrack = fixtures::MovieWriter::ToneTrack(440.0f, 22050, 1.0f);
//   std::vector<uint8_t> oFile = fixtures::MovieWriter::Write(oMovie);
#pragma once

#include <cstdint>
#include <vector>

namespace fixtures {

class MovieWriter
{
public:
  struct Movie
  {
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    uint32_t uiRate = 30;
    uint32_t uiRateDiv = 1;
    std::vector<std::vector<uint32_t>> aFrames;  // width x height 0xAARRGGBB each
    uint32_t uiTrackRate = 0;                    // 0: no track
    uint32_t uiTrackChannels = 1;
    std::vector<int16_t> aTrack;  // frames x channels
  };

  // a_uiFrames frames of one colour each, the colour's green raised by the
  // frame's number, so that frames differ.
  static Movie Solid(uint32_t a_uiWidth, uint32_t a_uiHeight, uint32_t a_uiFrames, uint32_t a_uiColour);
  // Frames of the pattern a_pfnPixel(x, y, frame) gives.
  static Movie Pattern(uint32_t a_uiWidth, uint32_t a_uiHeight, uint32_t a_uiFrames, uint32_t (*a_pfnPixel)(uint32_t, uint32_t, uint32_t));
  // A mono sine tone as the movie's track.
  static void AddToneTrack(Movie& a_rMovie, float a_fFrequency, uint32_t a_uiRate, float a_fSeconds, float a_fLevel = 0.5f);

  static std::vector<uint8_t> Write(const Movie& a_rMovie);
};

}  // namespace fixtures
