// The calls of the Bink stand-in.
#include "Bink/Bink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "Bink/BinkFile.h"
#include "Bink/BinkLayer.h"
#include "FMOD/FMOD.h"
#include "Win32/Win32File.h"
#include "Win32/Win32Layer.h"
#include "Win32/Win32RegularFile.h"

// The part of a movie hidden from the game. BinkOpen creates it, later calls reach it through
// BINK::pPrivate, and BinkClose stops the channel and frees the track, the pixels and the struct
// itself.
struct BINKPRIVATE
{
  // The whole file stays in memory while the movie is open, because the frame and track offsets in
  // oMovie point into it.
  std::vector<uint8_t> oFile;
  BinkFile::Movie oMovie;
  uint32_t* pPixels = nullptr;  // the decoded frame
  // Set by the first frame that decodes and not cleared again. Until then pPixels holds no picture
  // and BinkCopyToBuffer refuses to copy it.
  bool bDecoded = false;
  uint64_t uiStart = 0;         // clock at frame 1
  uint64_t uiPausedAt = 0;
  FSOUND_SAMPLE* pTrack = nullptr;
  // A value below 0 means no channel, and the pause and stop calls then skip FMOD.
  int iChannel = -1;
  bool bSoundOn = true;
};

namespace {

// Settings shared by all movies, plus the count of open ones. Null pointers select malloc, free
// and the monotonic clock.
struct BinkGlobals
{
  BINKMEMALLOC pfnAlloc = nullptr;
  BINKMEMFREE pfnFree = nullptr;
  BINKSNDSYSOPEN pfnSoundSystem = nullptr;
  uintptr_t uiSoundParam = 0;
  bool bNoTracksNext = false;
  BinkLayer::ClockSource pfnClock = nullptr;
  void* pClockUser = nullptr;
  int iOpenMovies = 0;
};

// The static is built on the first call, so the settings are ready even for a caller that runs
// during static initialisation.
BinkGlobals& Bink()
{
  static BinkGlobals s_oGlobals;
  return s_oGlobals;
}

// Movie times are differences of this value, so the clock's zero point does not matter, but
// changing the source while a movie is open shifts its schedule.
uint64_t BinkNow()
{
  if (Bink().pfnClock) return Bink().pfnClock(Bink().pClockUser);
  timespec oTime;
  clock_gettime(CLOCK_MONOTONIC, &oTime);
  return uint64_t(oTime.tv_sec) * 1000000000ull + uint64_t(oTime.tv_nsec);
}

// The size narrows to the 32 bits BINKMEMALLOC takes. A frame fits, since BinkFile::Read caps each
// side at 4096: the largest is 4096 x 4096 x 4 = 67108864 bytes.
void* BinkAlloc(size_t a_uiBytes)
{
  return Bink().pfnAlloc ? Bink().pfnAlloc(uint32_t(a_uiBytes)) : malloc(a_uiBytes);
}

// Must match the allocator that made the block, so the functions of BinkSetMemory may not change
// while a movie is open.
void BinkFree(void* a_pMemory)
{
  if (!a_pMemory) return;
  if (Bink().pfnFree)
    Bink().pfnFree(a_pMemory);
  else
    free(a_pMemory);
}

// The track plays on FMOD's mixer when the sound system is FMOD's output.
void BinkStartTrack(BINK& a_rBink)
{
  BINKPRIVATE& rPrivate = *a_rBink.pPrivate;
  const BinkFile::Movie& rMovie = rPrivate.oMovie;
  const void* pHandle = FSOUND_GetOutputHandle();
  // Leaves the movie silent with NumTracks 0 unless the file has a track and the handle given to
  // BinkSetSoundSystem is the one FMOD reports now. The rate must be tested, because
  // BinkFile::Read checks the track's place in the file only when the rate is not 0.
  if (rMovie.uiTrackRate == 0 || rMovie.uiTrackFrames == 0 || Bink().pfnSoundSystem != BinkOpenDirectSound || !pHandle ||
      Bink().uiSoundParam != reinterpret_cast<uintptr_t>(pHandle))
    return;
  const unsigned int uiMode = FSOUND_LOOP_OFF | FSOUND_16BITS | FSOUND_SIGNED | FSOUND_2D | (rMovie.uiTrackChannels == 2 ? FSOUND_STEREO : FSOUND_MONO);
  rPrivate.pTrack = FSOUND_Sample_Alloc(FSOUND_FREE, int(rMovie.uiTrackFrames), uiMode, int(rMovie.uiTrackRate), 255, 128, 255);
  if (!rPrivate.pTrack) return;
  FSOUND_Sample_Upload(rPrivate.pTrack, rPrivate.oFile.data() + rMovie.uiTrackOffset, uiMode);
  rPrivate.iChannel = FSOUND_PlaySoundEx(FSOUND_FREE, rPrivate.pTrack, nullptr, false);
  a_rBink.NumTracks = 1;
}

void BinkUpdateTrackPause(BINK& a_rBink)
{
  // Sound off pauses the channel instead of lowering its volume. Both conditions are joined so
  // that switching the sound on during a pause does not start the track.
  if (a_rBink.pPrivate->iChannel >= 0) FSOUND_SetPaused(a_rBink.pPrivate->iChannel, a_rBink.Paused || !a_rBink.pPrivate->bSoundOn);
}

// The movie's bytes; false when it is missing, or refused with a line (no
// regular file, unreadable, more than the memory can hold).
bool BinkReadFile(const char* a_szName, std::vector<uint8_t>& a_rBytes)
{
  std::string oPath;
  if (!a_szName || !Win32Layer::ResolvePath(a_szName, oPath, false)) return false;
  // A folder, a pipe or a device is no movie.
  FILE* pFile = Win32Layer::OpenRegularStream(oPath.c_str(), "rb");
  if (!pFile)
  {
    if (errno != ENOENT) Win32Layer::Notice("[bink] %s: %s, not played", oPath.c_str(), errno == EISDIR ? "a folder" : "no regular file, or not readable");
    return false;
  }
  fseek(pFile, 0, SEEK_END);
  const long iSize = ftell(pFile);
  fseek(pFile, 0, SEEK_SET);
  // ftell gives -1 on failure. An empty file passes here with 0 bytes and is refused later by
  // BinkFile::Read.
  bool bRead = iSize >= 0;
  if (bRead)
  {
    try
    {
      a_rBytes.resize(size_t(iSize));
    }
    catch (const std::bad_alloc&)
    {
      Win32Layer::Notice("[bink] %s: %ld bytes are more than the memory can hold, not played", oPath.c_str(), iSize);
      bRead = false;
    }
    if (bRead)
    {
      bRead = fread(a_rBytes.data(), 1, a_rBytes.size(), pFile) == a_rBytes.size();
      if (!bRead) Win32Layer::Notice("[bink] %s: cannot be read, not played", oPath.c_str());
    }
  }
  fclose(pFile);
  return bRead;
}

// One pixel 0xAARRGGBB in a surface type (565 for any other).
inline void BinkPutPixel(uint32_t a_uiPixel, uint32_t a_uiType, uint8_t* a_pOut)
{
  const uint32_t a = a_uiPixel >> 24, r = (a_uiPixel >> 16) & 0xFF, g = (a_uiPixel >> 8) & 0xFF, b = a_uiPixel & 0xFF;
  uint16_t uiWord = 0;
  switch (a_uiType)
  {
    case BINKSURFACE24R:
      a_pOut[0] = uint8_t(b);
      a_pOut[1] = uint8_t(g);
      a_pOut[2] = uint8_t(r);
      return;
    case BINKSURFACE32:
    {
      const uint32_t uiValue = a_uiPixel | 0xFF000000u;
      memcpy(a_pOut, &uiValue, 4);
      return;
    }
    case BINKSURFACE32A: memcpy(a_pOut, &a_uiPixel, 4); return;
    // The 16-bit forms keep the high bits of each channel: 0x80FF4020 becomes 0x8F42 here.
    case BINKSURFACE4444: uiWord = uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4)); break;
    case BINKSURFACE5551: uiWord = uint16_t((a >= 128 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); break;
    case BINKSURFACE555: uiWord = uint16_t(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); break;
    // Green keeps six bits: 0xFFFF8000 becomes 31 << 11 | 32 << 5 | 0 = 0xFC00.
    default: uiWord = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); break;
  }
  memcpy(a_pOut, &uiWord, 2);
}

// 0 marks an unknown type, which BinkCopyToBuffer refuses before it divides by this size.
uint32_t BinkBytesPerPixel(uint32_t a_uiType)
{
  switch (a_uiType)
  {
    case BINKSURFACE24R: return 3;
    case BINKSURFACE32:
    case BINKSURFACE32A: return 4;
    case BINKSURFACE4444:
    case BINKSURFACE5551:
    case BINKSURFACE555:
    case BINKSURFACE565: return 2;
    default: return 0;
  }
}

}  // namespace

void BinkSetMemory(BINKMEMALLOC a_pfnAlloc, BINKMEMFREE a_pfnFree)
{
  Bink().pfnAlloc = a_pfnAlloc;
  Bink().pfnFree = a_pfnFree;
}

int BinkSetSoundSystem(BINKSNDSYSOPEN a_pfnOpen, uintptr_t a_uiParam)
{
  Bink().pfnSoundSystem = a_pfnOpen;
  Bink().uiSoundParam = a_uiParam;
  return a_pfnOpen ? a_pfnOpen(a_uiParam) : 0;
}

int BinkOpenWaveOut(uintptr_t)
{
  return 1;
}

int BinkOpenDirectSound(uintptr_t a_uiParam)
{
  return a_uiParam != 0;
}

void BinkSetSoundTrack(uint32_t a_uiTrackCount, const uint32_t*)
{
  Bink().bNoTracksNext = a_uiTrackCount == 0;
}

HBINK BinkOpen(const char* a_szName, uint32_t)
{
  // Taken and cleared before anything can fail, so a failed open uses up the setting too.
  const bool bNoTracks = Bink().bNoTracksNext;
  Bink().bNoTracksNext = false;
  BINKPRIVATE* pPrivate = nullptr;
  try
  {
    pPrivate = new BINKPRIVATE;
    std::string oError;
    if (!BinkReadFile(a_szName, pPrivate->oFile) || !BinkFile::Read(pPrivate->oFile.data(), pPrivate->oFile.size(), pPrivate->oMovie, &oError))
    {
      // The text is empty when BinkReadFile failed, since that function prints its own lines.
      if (!oError.empty()) Win32Layer::Notice("[bink] %s: %s, not played", a_szName, oError.c_str());
      delete pPrivate;
      return nullptr;
    }
  }
  catch (const std::bad_alloc&)
  {
    Win32Layer::Notice("[bink] %s: more than the memory can hold, not played", a_szName);
    delete pPrivate;
    return nullptr;
  }
  const BinkFile::Movie& rMovie = pPrivate->oMovie;
  pPrivate->pPixels = static_cast<uint32_t*>(BinkAlloc(size_t(rMovie.uiWidth) * rMovie.uiHeight * 4));
  if (!pPrivate->pPixels)
  {
    Win32Layer::Notice("[bink] %s: a frame of %ux%u is more than the memory can hold, not played", a_szName, rMovie.uiWidth, rMovie.uiHeight);
    delete pPrivate;
    return nullptr;
  }
  BINK* pBink = new BINK{};
  pBink->Width = rMovie.uiWidth;
  pBink->Height = rMovie.uiHeight;
  pBink->Frames = uint32_t(rMovie.aFrames.size());
  pBink->FrameNum = 1;
  pBink->FrameRate = rMovie.uiRate;
  pBink->FrameRateDiv = rMovie.uiRateDiv;
  pBink->pPrivate = pPrivate;
  pPrivate->uiStart = BinkNow();
  if (!bNoTracks) BinkStartTrack(*pBink);
  Bink().iOpenMovies++;
  return pBink;
}

void BinkClose(HBINK a_hBink)
{
  if (!a_hBink) return;
  BINKPRIVATE* pPrivate = a_hBink->pPrivate;
  if (pPrivate->iChannel >= 0) FSOUND_StopSound(pPrivate->iChannel);
  if (pPrivate->pTrack) FSOUND_Sample_Free(pPrivate->pTrack);
  BinkFree(pPrivate->pPixels);
  delete pPrivate;
  delete a_hBink;
  Bink().iOpenMovies--;
}

int BinkWait(HBINK a_hBink)
{
  if (!a_hBink || a_hBink->Paused) return 1;
  const uint64_t uiElapsed = BinkNow() - a_hBink->pPrivate->uiStart;
  // When frame FrameNum is due, in nanoseconds after frame 1. At 30 frames per 1 second, frame 4
  // is due at 3 * 1 * 1000000000 / 30 = 100000000, a tenth of a second.
  const uint64_t uiDue = uint64_t(a_hBink->FrameNum - 1) * a_hBink->FrameRateDiv * 1000000000ull / a_hBink->FrameRate;
  return uiElapsed >= uiDue ? 0 : 1;
}

int BinkDoFrame(HBINK a_hBink)
{
  if (!a_hBink) return -1;
  BINKPRIVATE& rPrivate = *a_hBink->pPrivate;
  if (!BinkFile::DecodeFrame(rPrivate.oFile.data(), rPrivate.oFile.size(), rPrivate.oMovie, a_hBink->FrameNum - 1, rPrivate.pPixels))
  {
    Win32Layer::Notice("[bink] frame %u of %u does not decode", a_hBink->FrameNum, a_hBink->Frames);
    return -1;
  }
  rPrivate.bDecoded = true;
  // Reached only on success, so a damaged frame leaves LastFrameNum at the last good one.
  a_hBink->LastFrameNum = a_hBink->FrameNum;
  return 0;
}

void BinkNextFrame(HBINK a_hBink)
{
  if (!a_hBink) return;
  // After the last frame the movie starts again.
  if (a_hBink->FrameNum >= a_hBink->Frames)
  {
    a_hBink->FrameNum = 1;
    // Restarting the clock makes frame 1 due at once.
    a_hBink->pPrivate->uiStart = BinkNow();
  }
  else
    a_hBink->FrameNum++;
}

int BinkCopyToBuffer(HBINK a_hBink, void* a_pDest, int a_iPitch, uint32_t a_uiHeight, uint32_t a_uiX, uint32_t a_uiY, uint32_t a_uiFlags)
{
  const uint32_t uiType = a_uiFlags & BINKSURFACEMASK;
  const uint32_t uiBytes = BinkBytesPerPixel(uiType);
  if (!a_hBink || !a_pDest || a_iPitch <= 0 || !uiBytes || !a_hBink->pPrivate->bDecoded) return -1;
  // Cut to the surface: its rows, and the pixels its pitch holds.
  const uint32_t uiPitchPixels = uint32_t(a_iPitch) / uiBytes;
  if (a_uiX >= uiPitchPixels || a_uiY >= a_uiHeight) return 0;
  // With a pitch of 2560 bytes and 4 bytes a pixel a row holds 640 pixels, so a movie 320 wide
  // placed at x 600 copies 40 columns.
  const uint32_t uiColumns = std::min(a_hBink->Width, uiPitchPixels - a_uiX);
  const uint32_t uiRows = std::min(a_hBink->Height, a_uiHeight - a_uiY);
  const uint32_t* pSource = a_hBink->pPrivate->pPixels;
  for (uint32_t y = 0; y < uiRows; y++)
  {
    uint8_t* pRow = static_cast<uint8_t*>(a_pDest) + size_t(a_uiY + y) * size_t(a_iPitch) + size_t(a_uiX) * uiBytes;
    const uint32_t* pIn = pSource + size_t(y) * a_hBink->Width;
    // The decoded pixels already have this layout, so a row is copied whole.
    if (uiType == BINKSURFACE32A)
      memcpy(pRow, pIn, size_t(uiColumns) * 4);
    else
      for (uint32_t x = 0; x < uiColumns; x++) BinkPutPixel(pIn[x], uiType, pRow + size_t(x) * uiBytes);
  }
  return 0;
}

int BinkPause(HBINK a_hBink, int a_iPause)
{
  if (!a_hBink) return 0;
  BINKPRIVATE& rPrivate = *a_hBink->pPrivate;
  const bool bPause = a_iPause != 0;
  // Only a change of state touches the times, so a second pause call keeps the first time. Paused
  // at 2 s and resumed at 5 s, uiStart moves on by 3 s and the same frame is still the next one
  // due.
  if (bPause && !a_hBink->Paused)
    rPrivate.uiPausedAt = BinkNow();
  else if (!bPause && a_hBink->Paused)
    rPrivate.uiStart += BinkNow() - rPrivate.uiPausedAt;
  a_hBink->Paused = bPause;
  BinkUpdateTrackPause(*a_hBink);
  return int(a_hBink->Paused);
}

void BinkSetSoundOnOff(HBINK a_hBink, int a_iOn)
{
  if (!a_hBink) return;
  a_hBink->pPrivate->bSoundOn = a_iOn != 0;
  BinkUpdateTrackPause(*a_hBink);
}

namespace BinkLayer {

void SetClockSource(ClockSource a_pfnSource, void* a_pUser)
{
  Bink().pfnClock = a_pfnSource;
  Bink().pClockUser = a_pUser;
}

void ResetLayer()
{
  // Open movies outlive the reset and BinkClose will still count them down, so their number is
  // carried over.
  const int iOpen = Bink().iOpenMovies;
  Bink() = BinkGlobals();
  Bink().iOpenMovies = iOpen;
}

int GetNumOpenMovies()
{
  return Bink().iOpenMovies;
}

}  // namespace BinkLayer
