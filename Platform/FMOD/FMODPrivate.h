// The FMOD stand-in's state, shared by its calls, mixer and output. Every
// access holds the lock: the SDL audio thread mixes under it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "FMOD/FMOD.h"

// Memory the SDL audio thread allocates comes from the C library: the
// program may switch where its own allocations go, and later free that
// memory whole, while the thread mixes.
template <class T>
struct FMODSysAllocator
{
  typedef T value_type;

  FMODSysAllocator() noexcept {}
  template <class U>
  FMODSysAllocator(const FMODSysAllocator<U>&) noexcept
  {
  }
  T* allocate(size_t a_uiCount)
  {
    void* pMemory = a_uiCount <= SIZE_MAX / sizeof(T) ? malloc(a_uiCount * sizeof(T)) : nullptr;
    if (!pMemory) throw std::bad_alloc();
    return static_cast<T*>(pMemory);
  }
  void deallocate(T* a_pMemory, size_t) noexcept { free(a_pMemory); }
  template <class U>
  bool operator==(const FMODSysAllocator<U>&) const noexcept
  {
    return true;
  }
  template <class U>
  bool operator!=(const FMODSysAllocator<U>&) const noexcept
  {
    return false;
  }
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "sample data is read as little-endian 16-bit values");

struct FSOUND_SAMPLE
{
  std::string oName;
  // frames x channels signed 16-bit little-endian samples: in the bank's
  // container, or in oOwned for a sample made by FSOUND_Sample_Alloc; null
  // for a stream's entry, which is read from its file as it plays.
  const uint8_t* pData = nullptr;
  std::vector<int16_t> oOwned;
  uint64_t uiFileOffset = 0;  // a stream entry's data in the stream's file
  int iChannels = 1;
  uint32_t uiFrames = 0;
  int iRate = 44100;
  int iVolume = 255;
  int iPan = 128;
  int iPriority = 128;
  unsigned int uiMode = FSOUND_LOOP_OFF | FSOUND_16BITS | FSOUND_SIGNED;
};

// The open state as the poller sees it: pending polls, then the final one.
struct FMODOpenState
{
  int iPendingPolls = 1;
  int iFinalState = FSOUND_OPEN_READY;
  int Poll();
};

struct FMUSIC_MODULE
{
  std::vector<FSOUND_SAMPLE*> oSamples;
  std::unique_ptr<uint8_t[]> pContainer;  // the container, its samples' data in place
  size_t uiContainerBytes = 0;
  FMODOpenState oOpen;
};

struct FSOUND_STREAM
{
  std::vector<FSOUND_SAMPLE*> oEntries;
  FMODOpenState oOpen;
  int iSubStream = 0;
  int iChannel = -1;  // handle of the channel playing it
  unsigned int uiMode = 0;
  uint32_t uiStopFrame = 0;  // where a stopped stream resumes
  // The file the entries are read from while they play, a window of frames
  // of one entry at a time.
  int iFile = -1;
  std::string oPath;
  std::vector<uint8_t> oWindow;
  const FSOUND_SAMPLE* pWindowEntry = nullptr;
  uint32_t uiWindowFirst = 0;
  uint32_t uiWindowFrames = 0;
  bool bReadFailed = false;  // told at the next call of the program's thread
};

namespace FMODState {

// A multi-channel sound's sub-channels have a volume and a pan of their own.
constexpr int MAX_SUB_CHANNELS = 15;

struct Channel
{
  FSOUND_SAMPLE* pSample = nullptr;
  FSOUND_STREAM* pStream = nullptr;
  double dPosition = 0.0;  // in the sample's frames
  int iFrequency = 44100;
  int iVolume = 255;
  int iPan = 128;
  int iPriority = 128;
  bool bPaused = false;
  bool bReserved = false;
  bool b3D = false;
  float afPosition[3] = {0.0f, 0.0f, 0.0f};
  float fMinDistance = 1.0f;
  float fMaxDistance = 1000000000.0f;
  unsigned int uiGeneration = 0;
  int aiSubVolume[MAX_SUB_CHANNELS] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  // -1: the sub-channel keeps its side (even left, odd right).
  int aiSubPan[MAX_SUB_CHANNELS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

struct Listener
{
  float afPosition[3] = {0.0f, 0.0f, 0.0f};
  float afForward[3] = {0.0f, 0.0f, 1.0f};
  float afUp[3] = {0.0f, 1.0f, 0.0f};
};

struct State
{
  std::recursive_mutex oLock;
  bool bScripted = false;
  bool bInitialised = false;
  int iRequestedOutput = FSOUND_OUTPUT_SDL;
  int iOutput = FSOUND_OUTPUT_NOSOUND;
  int iMinHardwareChannels = 0;
  std::vector<Channel> oChannels;
  Listener oListener;
  uint64_t uiLastUpdateNanoseconds = 0;
  // The silent output's fixed step (SetSilentOutputStep): seconds mixed at
  // every update, 0 for the monotonic clock; the fraction of a frame left.
  double dSilentStep = 0.0;
  double dSilentFraction = 0.0;
  uint32_t uiDevice = 0;  // SDL audio device
  unsigned int uiCurrentBytes = 0;
  unsigned int uiMaxBytes = 0;
  std::vector<std::string> oCalls;
  struct OpenScript
  {
    std::string oSuffix;
    int iPendingPolls;
    int iFinalState;
  };
  std::vector<OpenScript> oOpenScripts;
  std::vector<int32_t, FMODSysAllocator<int32_t>> oMixBuffer;  // mixed on the audio thread
  int iStreamBufferMilliseconds = 2000;  // FSOUND_Stream_SetBufferSize
};

State& Get();

// A handle: the channel's index, its generation and, for a sub-channel, the
// sub-channel's number + 1.
constexpr int HANDLE_INDEX_BITS = 12;
constexpr int HANDLE_INDEX_MASK = (1 << HANDLE_INDEX_BITS) - 1;
constexpr int HANDLE_GENERATION_BITS = 15;
constexpr unsigned int HANDLE_GENERATION_MASK = (1u << HANDLE_GENERATION_BITS) - 1;
constexpr int HANDLE_SUB_SHIFT = HANDLE_INDEX_BITS + HANDLE_GENERATION_BITS;

// The channel a handle names while it is current, else null; a sub-channel's
// handle names its channel.
Channel* FindChannel(int a_iHandle);
// The sub-channel a handle names (0 up), or -1 for the channel itself.
int SubChannelOf(int a_iHandle);
int MakeHandle(int a_iIndex);
// Ends the channel's sound; its handles go stale.
void EndChannel(Channel& a_rChannel);
// A free channel's index for FSOUND_FREE, or the given one; -1 when none.
int TakeChannel(int a_iChannel);

// Frames the mix buffer holds (reserved when the output opens).
constexpr int MIX_BUFFER_FRAMES = 4096;
// Mixes a_iFrames frames into a_pOut (stereo, 16-bit) and the capture.
void MixFrames(int a_iFrames, int16_t* a_pOut);
// Opens and closes the output (SDL, or silent).
void OpenOutput();
void CloseOutput();
// The silent output's clock.
void AdvanceSilentOutput();

// Memory accounting of sample data.
void AddBytes(size_t a_uiBytes);
void RemoveBytes(size_t a_uiBytes);

// The recorded call (scripted mode).
void Record(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));

// The open script for a native path.
FMODOpenState OpenStateFor(const std::string& a_rPath, bool a_bValid);

// The sample bank at the native path (offset, length 0: to the end), its
// container read whole and its samples' data played in place. Null when the
// file is missing or refused (a folder, a pipe, a device, more than the
// memory can hold: a line says so); a module whose open fails when the
// container does not read.
FMUSIC_MODULE* LoadBank(const char* a_szName, int a_iOffset, int a_iLength);
// The stream at the native path: its table read, its file kept open and its
// entries read as they play. Null or failing as LoadBank.
FSOUND_STREAM* OpenStream(const char* a_szName, int a_iOffset, int a_iLength);
void CloseStream(FSOUND_STREAM* a_pStream);
void FreeBank(FMUSIC_MODULE* a_pModule);
// Frees samples (their channels end); those of a bank leave its container.
void FreeSamples(std::vector<FSOUND_SAMPLE*>& a_rSamples);
// The frame of a playing stream's entry, read into the stream's window when
// it is not there; null when the file no longer holds it.
const uint8_t* StreamFrame(FSOUND_STREAM& a_rStream, const FSOUND_SAMPLE& a_rEntry, uint32_t a_uiFrame);
// Tells once that a stream's data could not be read as it played.
void ReportStreamFault(FSOUND_STREAM* a_pStream);

}  // namespace FMODState
