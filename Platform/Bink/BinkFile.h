// The movie container of the Bink stand-in (".bik" kept). Little-endian:
//
//   header (48 bytes): "PBIK", version 1, width, height, rate, rate divisor
//                      (frames per divisor seconds), frame count, track rate
//                      (Hz, 0: no track), track channels (1 or 2), track
//                      frames, track offset, frame table offset
//   frame table:       per frame, offset and size of its data
//   frame data:        a zlib stream of width x height 32-bit pixels
//                      (0xAARRGGBB), rows from the top
//   track:             track frames x channels signed 16-bit samples
//
// Offsets are from the container's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BinkFile {

constexpr uint32_t HEADER_SIZE = 48;
constexpr uint32_t VERSION = 1;
constexpr uint32_t MAX_SIDE = 4096;
constexpr uint32_t MAX_FRAMES = 1000000;
constexpr uint32_t MAX_TRACK_RATE = 192000;

struct Movie
{
  uint32_t uiWidth = 0;
  uint32_t uiHeight = 0;
  uint32_t uiRate = 0;
  uint32_t uiRateDiv = 0;
  uint32_t uiTrackRate = 0;
  uint32_t uiTrackChannels = 0;
  uint32_t uiTrackFrames = 0;
  uint32_t uiTrackOffset = 0;
  struct Frame
  {
    uint32_t uiOffset;
    uint32_t uiSize;
  };
  std::vector<Frame> aFrames;
};

// The movie's description from a container of a_uiSize bytes; false (with
// the reason) when the header, the frame table, a frame's or the track's
// data does not fit or holds values out of range. Nothing outside the buffer
// is read.
bool Read(const uint8_t* a_pData, size_t a_uiSize, Movie& a_rMovie, std::string* a_pError = nullptr);

// Inflates frame a_uiIndex into a_pPixels (width x height 32-bit pixels);
// false when its data does not inflate to exactly that size.
bool DecodeFrame(const uint8_t* a_pData, size_t a_uiSize, const Movie& a_rMovie, uint32_t a_uiIndex, uint32_t* a_pPixels);

}  // namespace BinkFile
