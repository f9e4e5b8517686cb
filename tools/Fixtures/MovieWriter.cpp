/*
 * Builds small test movies in memory and packs them into one byte vector. Solid and Pattern make
 * the frames, AddToneTrack adds sound to a finished movie, and Write lays out the header, a frame
 * table, the compressed frames and then the samples. Offsets that are not known while the header
 * is written go in as zero and are patched once the data's place is known.
 */
#include "Fixtures/MovieWriter.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

#include "Fixtures/ByteBuffer.h"

namespace fixtures {

MovieWriter::Movie MovieWriter::Solid(uint32_t a_uiWidth, uint32_t a_uiHeight, uint32_t a_uiFrames, uint32_t a_uiColour)
{
  Movie oMovie;
  oMovie.uiWidth = a_uiWidth;
  oMovie.uiHeight = a_uiHeight;
  for (uint32_t i = 0; i < a_uiFrames; i++)
  {
    // The mask lets green wrap within its byte instead of carrying into red: 0xFF204080 in frame
    // 10 becomes 0xFF204A80. Frames 256 apart are therefore equal again.
    const uint32_t uiGreen = (((a_uiColour >> 8) & 0xFF) + i) & 0xFF;
    oMovie.aFrames.emplace_back(size_t(a_uiWidth) * a_uiHeight, (a_uiColour & 0xFFFF00FFu) | uiGreen << 8);
  }
  return oMovie;
}

MovieWriter::Movie MovieWriter::Pattern(uint32_t a_uiWidth, uint32_t a_uiHeight, uint32_t a_uiFrames, uint32_t (*a_pfnPixel)(uint32_t, uint32_t, uint32_t))
{
  Movie oMovie;
  oMovie.uiWidth = a_uiWidth;
  oMovie.uiHeight = a_uiHeight;
  for (uint32_t i = 0; i < a_uiFrames; i++)
  {
    std::vector<uint32_t> aPixels(size_t(a_uiWidth) * a_uiHeight);
    for (uint32_t y = 0; y < a_uiHeight; y++)
      for (uint32_t x = 0; x < a_uiWidth; x++) aPixels[size_t(y) * a_uiWidth + x] = a_pfnPixel(x, y, i);
    oMovie.aFrames.push_back(std::move(aPixels));
  }
  return oMovie;
}

void MovieWriter::AddToneTrack(Movie& a_rMovie, float a_fFrequency, uint32_t a_uiRate, float a_fSeconds, float a_fLevel)
{
  a_rMovie.uiTrackRate = a_uiRate;
  a_rMovie.uiTrackChannels = 1;
  // A fraction of a sample is cut off; 22050 Hz for 0.5 seconds gives 11025 samples.
  const uint32_t uiFrames = uint32_t(float(a_uiRate) * a_fSeconds);
  a_rMovie.aTrack.resize(uiFrames);
  // A level of 1 peaks at 32767, the largest 16-bit sample, so the level has to stay within -1 to
  // 1.
  for (uint32_t i = 0; i < uiFrames; i++)
    a_rMovie.aTrack[i] = int16_t(std::lround(32767.0 * a_fLevel * std::sin(2.0 * M_PI * a_fFrequency * double(i) / a_uiRate)));
}

std::vector<uint8_t> MovieWriter::Write(const Movie& a_rMovie)
{
  ByteBuffer oFile;
  oFile.PutTag("PBIK");
  oFile.Put<uint32_t>(1);
  oFile.Put<uint32_t>(a_rMovie.uiWidth);
  oFile.Put<uint32_t>(a_rMovie.uiHeight);
  oFile.Put<uint32_t>(a_rMovie.uiRate);
  oFile.Put<uint32_t>(a_rMovie.uiRateDiv);
  oFile.Put<uint32_t>(uint32_t(a_rMovie.aFrames.size()));
  // The rate alone decides: at 0, samples held in aTrack are left out and the channels, length and
  // offset stay 0. With a rate set, uiTrackChannels must not be 0, as it divides the sample count.
  const bool bTrack = a_rMovie.uiTrackRate != 0;
  oFile.Put<uint32_t>(a_rMovie.uiTrackRate);
  oFile.Put<uint32_t>(bTrack ? a_rMovie.uiTrackChannels : 0);
  oFile.Put<uint32_t>(bTrack ? uint32_t(a_rMovie.aTrack.size() / a_rMovie.uiTrackChannels) : 0);
  const uint32_t uiTrackAt = oFile.Put<uint32_t>(0);
  const uint32_t uiTableAt = oFile.Put<uint32_t>(0);
  oFile.Set<uint32_t>(uiTableAt, oFile.Size());
  const uint32_t uiTable = oFile.Size();
  // Eight bytes per frame, the offset and then the packed size, reserved here because both are
  // known only after compressing.
  oFile.PutZeros(a_rMovie.aFrames.size() * 8);
  for (size_t i = 0; i < a_rMovie.aFrames.size(); i++)
  {
    const std::vector<uint32_t>& rPixels = a_rMovie.aFrames[i];
    // uiSize starts as zlib's worst case and compress2 lowers it to the real length, so only that
    // many bytes are stored.
    uLongf uiSize = compressBound(uLong(rPixels.size() * 4));
    std::vector<uint8_t> aPacked(uiSize);
    compress2(aPacked.data(), &uiSize, reinterpret_cast<const Bytef*>(rPixels.data()), uLong(rPixels.size() * 4), 6);
    oFile.Set<uint32_t>(uiTable + uint32_t(i) * 8, oFile.Size());
    oFile.Set<uint32_t>(uiTable + uint32_t(i) * 8 + 4, uint32_t(uiSize));
    oFile.PutBytes(aPacked.data(), uiSize);
  }
  if (bTrack)
  {
    oFile.Set<uint32_t>(uiTrackAt, oFile.Size());
    oFile.PutBytes(a_rMovie.aTrack.data(), a_rMovie.aTrack.size() * 2);
  }
  return oFile.Bytes();
}

}  // namespace fixtures
