// Bink stand-in: the movie calls the game makes, on our own movie container
// (BinkFile.h). A movie's frames are decoded one at a time into the handle's
// frame buffer and copied out in the surface type asked for; its sound track
// plays on the FMOD stand-in's mixer when the sound system was given FMOD's
// output handle. Test controls are in BinkLayer.h.
#pragma once

#include <cstdint>

struct BINKPRIVATE;

struct BINK
{
  uint32_t Width;
  uint32_t Height;
  uint32_t Frames;        // frame count
  uint32_t FrameNum;      // the frame BinkDoFrame decodes next (from 1)
  uint32_t LastFrameNum;  // the frame decoded last (0 before the first)
  uint32_t FrameRate;     // frames per FrameRateDiv seconds
  uint32_t FrameRateDiv;
  uint32_t Paused;
  uint32_t NumTracks;  // sound tracks opened with the movie (0 or 1)
  BINKPRIVATE* pPrivate;
};
typedef BINK* HBINK;

// Surface types of BinkCopyToBuffer (the low four bits of its flags).
#define BINKSURFACE24R 1    // R8G8B8
#define BINKSURFACE32 3     // X8R8G8B8
#define BINKSURFACE32A 5    // A8R8G8B8
#define BINKSURFACE4444 7   // A4R4G4B4
#define BINKSURFACE5551 8   // A1R5G5B5
#define BINKSURFACE555 9    // X1R5G5B5
#define BINKSURFACE565 10   // R5G6B5
#define BINKSURFACEMASK 15
#define BINKCOPYALL 0x80000000u

typedef void* (*BINKMEMALLOC)(uint32_t a_uiBytes);
typedef void (*BINKMEMFREE)(void* a_pMemory);
// A sound system: called with the parameter given to BinkSetSoundSystem.
typedef int (*BINKSNDSYSOPEN)(uintptr_t a_uiParam);

// Allocation of the movies' buffers (null: the C library's).
void BinkSetMemory(BINKMEMALLOC a_pfnAlloc, BINKMEMFREE a_pfnFree);
int BinkSetSoundSystem(BINKSNDSYSOPEN a_pfnOpen, uintptr_t a_uiParam);
// Wave-out: no device of ours, movies are silent.
int BinkOpenWaveOut(uintptr_t a_uiParam);
// The parameter is FMOD's output handle: tracks play on FMOD's mixer.
int BinkOpenDirectSound(uintptr_t a_uiParam);
// The tracks the next BinkOpen opens: a count of 0 opens none.
void BinkSetSoundTrack(uint32_t a_uiTrackCount, const uint32_t* a_puiTrackIds);

// Null when the file cannot be found or read, or is not a valid movie (a
// line on stderr says why).
HBINK BinkOpen(const char* a_szName, uint32_t a_uiFlags);
void BinkClose(HBINK a_hBink);
// 0 when the next frame is due on the movie's clock, else 1 (also while
// paused).
int BinkWait(HBINK a_hBink);
// Decodes frame FrameNum; 0 on success, -1 for a damaged frame.
int BinkDoFrame(HBINK a_hBink);
void BinkNextFrame(HBINK a_hBink);
// Writes the decoded frame at (a_uiX, a_uiY) of a surface of a_uiHeight rows
// of a_uiPitch bytes, cut to fit it; 0 on success, -1 without a decoded
// frame, a surface or a known surface type.
int BinkCopyToBuffer(HBINK a_hBink, void* a_pDest, int a_iPitch, uint32_t a_uiHeight, uint32_t a_uiX, uint32_t a_uiY, uint32_t a_uiFlags);
int BinkPause(HBINK a_hBink, int a_iPause);
void BinkSetSoundOnOff(HBINK a_hBink, int a_iOn);
