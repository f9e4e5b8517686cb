/*
 * Checks a movie container held in memory and inflates single frames out of it. Read turns the
 * header and the frame table into a Movie of sizes and offsets. DecodeFrame later takes that Movie
 * together with the same bytes, so the caller must keep the buffer between the two calls. Both use
 * one range test for offsets and answer false on bad data, Read with a reason text.
 */
#include "Bink/BinkFile.h"

#include <zlib.h>

#include <cstring>

namespace BinkFile {

namespace {

// memcpy accepts any alignment, which matters because the frame table may start at any offset. The
// caller must have checked that four bytes are there.
uint32_t BinkFileWord(const uint8_t* a_pData, size_t a_uiAt)
{
  uint32_t uiValue;
  memcpy(&uiValue, a_pData + a_uiAt, 4);
  return uiValue;
}

bool BinkFileFail(std::string* a_pError, const char* a_szReason)
{
  if (a_pError) *a_pError = a_szReason;
  return false;
}

// [a_uiOffset, a_uiOffset + a_uiSize) lies inside a_uiTotal bytes.
bool BinkFileInside(uint64_t a_uiOffset, uint64_t a_uiSize, size_t a_uiTotal)
{
  // Subtracts instead of adding, so nothing can wrap: offset 10 and size 95 in 100 bytes fail
  // because 95 > 90.
  return a_uiOffset <= a_uiTotal && a_uiSize <= a_uiTotal - a_uiOffset;
}

}  // namespace

bool Read(const uint8_t* a_pData, size_t a_uiSize, Movie& a_rMovie, std::string* a_pError)
{
  // Emptied first and filled only at the end, so a refused file leaves an empty Movie.
  a_rMovie = Movie();
  if (!a_pData || a_uiSize < HEADER_SIZE) return BinkFileFail(a_pError, "shorter than its header");
  if (memcmp(a_pData, "PBIK", 4) != 0) return BinkFileFail(a_pError, "not a movie");
  if (BinkFileWord(a_pData, 4) != VERSION) return BinkFileFail(a_pError, "unknown version");
  Movie oMovie;
  oMovie.uiWidth = BinkFileWord(a_pData, 8);
  oMovie.uiHeight = BinkFileWord(a_pData, 12);
  oMovie.uiRate = BinkFileWord(a_pData, 16);
  oMovie.uiRateDiv = BinkFileWord(a_pData, 20);
  const uint32_t uiFrames = BinkFileWord(a_pData, 24);
  oMovie.uiTrackRate = BinkFileWord(a_pData, 28);
  oMovie.uiTrackChannels = BinkFileWord(a_pData, 32);
  oMovie.uiTrackFrames = BinkFileWord(a_pData, 36);
  oMovie.uiTrackOffset = BinkFileWord(a_pData, 40);
  const uint32_t uiTable = BinkFileWord(a_pData, 44);
  if (oMovie.uiWidth == 0 || oMovie.uiHeight == 0 || oMovie.uiWidth > MAX_SIDE || oMovie.uiHeight > MAX_SIDE)
    return BinkFileFail(a_pError, "size out of range");
  if (oMovie.uiRate == 0 || oMovie.uiRateDiv == 0) return BinkFileFail(a_pError, "no frame rate");
  if (uiFrames == 0 || uiFrames > MAX_FRAMES) return BinkFileFail(a_pError, "frame count out of range");
  if (!BinkFileInside(uiTable, uint64_t(uiFrames) * 8, a_uiSize)) return BinkFileFail(a_pError, "frame table outside the file");
  if (oMovie.uiTrackRate != 0)
  {
    if (oMovie.uiTrackRate > MAX_TRACK_RATE || (oMovie.uiTrackChannels != 1 && oMovie.uiTrackChannels != 2))
      return BinkFileFail(a_pError, "track format out of range");
    if (!BinkFileInside(oMovie.uiTrackOffset, uint64_t(oMovie.uiTrackFrames) * oMovie.uiTrackChannels * 2, a_uiSize))
      return BinkFileFail(a_pError, "track outside the file");
  }
  oMovie.aFrames.resize(uiFrames);
  for (uint32_t i = 0; i < uiFrames; i++)
  {
    Movie::Frame& rFrame = oMovie.aFrames[i];
    rFrame.uiOffset = BinkFileWord(a_pData, size_t(uiTable) + 8 * size_t(i));
    rFrame.uiSize = BinkFileWord(a_pData, size_t(uiTable) + 8 * size_t(i) + 4);
    if (!BinkFileInside(rFrame.uiOffset, rFrame.uiSize, a_uiSize)) return BinkFileFail(a_pError, "frame data outside the file");
  }
  a_rMovie = std::move(oMovie);
  return true;
}

bool DecodeFrame(const uint8_t* a_pData, size_t a_uiSize, const Movie& a_rMovie, uint32_t a_uiIndex, uint32_t* a_pPixels)
{
  if (!a_pData || !a_pPixels || a_uiIndex >= a_rMovie.aFrames.size()) return false;
  const Movie::Frame& rFrame = a_rMovie.aFrames[a_uiIndex];
  if (!BinkFileInside(rFrame.uiOffset, rFrame.uiSize, a_uiSize)) return false;
  const uLongf uiExpected = uLongf(a_rMovie.uiWidth) * a_rMovie.uiHeight * 4;
  // Goes in as the room in a_pPixels and comes back as the bytes written. A stream that is too
  // long fails in uncompress, one that is too short fails the comparison below.
  uLongf uiLength = uiExpected;
  const int iResult = uncompress(reinterpret_cast<Bytef*>(a_pPixels), &uiLength, a_pData + rFrame.uiOffset, uLong(rFrame.uiSize));
  return iResult == Z_OK && uiLength == uiExpected;
}

}  // namespace BinkFile
