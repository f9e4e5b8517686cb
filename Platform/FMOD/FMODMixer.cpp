// The mixer of the FMOD stand-in: channels resampled linearly into 44,100 Hz
// stereo, with volume, pan, loops and 3D distance gain and pan.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "FMOD/FMODFSB.h"
#include "FMOD/FMODLayer.h"
#include "FMOD/FMODPrivate.h"
#include "Win32/Win32RegularFile.h"

namespace FMODState {

State& Get()
{
  // Never destroyed: the output's thread may still mix while the program's
  // statics go at exit.
  static State* s_pState = new State;
  return *s_pState;
}

}  // namespace FMODState

// Counts down one pending answer per call, then repeats the final state: with iPendingPolls 2 the
// third call is the first to return iFinalState.
int FMODOpenState::Poll()
{
  if (iPendingPolls > 0)
  {
    iPendingPolls--;
    return FSOUND_OPEN_PENDING;
  }
  return iFinalState;
}

namespace FMODState {

// Splits the handle into index and generation: 12293 is index 5 (12293 & 4095) of generation 3
// (12293 >> 12). The mask drops the sub-channel bits. The stored generation is compared unmasked,
// so it has to stay within HANDLE_GENERATION_MASK for its handles to match.
Channel* FindChannel(int a_iHandle)
{
  State& rState = Get();
  if (a_iHandle < 0) return nullptr;
  const int iIndex = a_iHandle & HANDLE_INDEX_MASK;
  if (iIndex >= int(rState.oChannels.size())) return nullptr;
  Channel& rChannel = rState.oChannels[iIndex];
  if (!rChannel.pSample || ((unsigned(a_iHandle) >> HANDLE_INDEX_BITS) & HANDLE_GENERATION_MASK) != rChannel.uiGeneration) return nullptr;
  return &rChannel;
}

// The bits from 27 up hold the sub-channel's number plus 1, so a plain channel handle, with zero
// there, gives -1 and a value of 3 there gives sub-channel 2.
int SubChannelOf(int a_iHandle)
{
  return a_iHandle < 0 ? -1 : int(unsigned(a_iHandle) >> HANDLE_SUB_SHIFT) - 1;
}

int MakeHandle(int a_iIndex)
{
  return int(((Get().oChannels[a_iIndex].uiGeneration & HANDLE_GENERATION_MASK) << HANDLE_INDEX_BITS) | unsigned(a_iIndex));
}

// A null pSample is what marks the slot as free and makes FindChannel refuse its handles. The
// stream is told first, while the pointer and the position are still there; after a sound that ran
// out, the stop frame is at or past its frame count.
void EndChannel(Channel& a_rChannel)
{
  if (a_rChannel.pStream)
  {
    a_rChannel.pStream->iChannel = -1;
    a_rChannel.pStream->uiStopFrame = uint32_t(a_rChannel.dPosition);
  }
  a_rChannel.pSample = nullptr;
  a_rChannel.pStream = nullptr;
  a_rChannel.bPaused = false;
}

int TakeChannel(int a_iChannel)
{
  State& rState = Get();
  if (a_iChannel >= 0)
  {
    // The mask accepts a full handle as well as a bare index. A slot asked for by number is
    // returned even when it is playing or reserved; only the search below skips those.
    const int iIndex = a_iChannel & HANDLE_INDEX_MASK;
    return iIndex < int(rState.oChannels.size()) ? iIndex : -1;
  }
  for (size_t i = 0; i < rState.oChannels.size(); i++)
  {
    const Channel& rChannel = rState.oChannels[i];
    if (!rChannel.pSample && !rChannel.bReserved) return int(i);
  }
  return -1;
}

// The gains of a channel for the left and right output.
static void FMODChannelGains(const Channel& a_rChannel, float& a_rLeft, float& a_rRight)
{
  float fGain = float(a_rChannel.iVolume) / 255.0f;
  int iPan = a_rChannel.iPan;
  if (a_rChannel.b3D)
  {
    const Listener& rListener = Get().oListener;
    const float fDX = a_rChannel.afPosition[0] - rListener.afPosition[0];
    const float fDY = a_rChannel.afPosition[1] - rListener.afPosition[1];
    const float fDZ = a_rChannel.afPosition[2] - rListener.afPosition[2];
    // Full volume up to the minimum distance, then falling as minimum / distance, and silence
    // beyond the maximum: a minimum of 2 heard from 8 away gives a quarter of the gain.
    const float fDistance = std::sqrt(fDX * fDX + fDY * fDY + fDZ * fDZ);
    if (fDistance > a_rChannel.fMaxDistance)
      fGain = 0.0f;
    else if (fDistance > 0.0f)
      fGain *= std::min(1.0f, a_rChannel.fMinDistance / fDistance);
    // Right = up x forward.
    const float* pF = rListener.afForward;
    const float* pU = rListener.afUp;
    // With the default listener, forward (0,0,1) and up (0,1,0), this gives (1,0,0): +X is on the
    // right.
    float afRight[3] = {pU[1] * pF[2] - pU[2] * pF[1], pU[2] * pF[0] - pU[0] * pF[2], pU[0] * pF[1] - pU[1] * pF[0]};
    const float fRightLength = std::sqrt(afRight[0] * afRight[0] + afRight[1] * afRight[1] + afRight[2] * afRight[2]);
    // A 3D channel's own pan is replaced. It stays centred when there is no direction to take: the
    // sound is at the listener, or forward and up are parallel.
    iPan = 128;
    if (fRightLength > 0.0f && fDistance > 0.0f)
    {
      // Dividing by both lengths leaves the cosine of the angle to the right-hand axis, so a side
      // of -1, 0 or 1 becomes pan 1, 128 or 255.
      const float fSide = (fDX * afRight[0] + fDY * afRight[1] + fDZ * afRight[2]) / (fRightLength * fDistance);
      iPan = std::clamp(int(std::lround(128.0f + 127.0f * fSide)), 0, 255);
    }
  }
  // The centre keeps both sides at full gain and panning only lowers the far side: pan 128 gives 1
  // and 1, pan 64 gives 1 and about 0.5, pan 255 gives 0 and 1.
  a_rLeft = fGain * std::min(1.0f, float(255 - iPan) / 127.0f);
  a_rRight = fGain * std::min(1.0f, float(iPan) / 127.0f);
}

// The gains of one sub-channel of a multi-channel sound from the channel's
// (a_fLeft, a_fRight): times the sub-channel's volume, on its side (even
// left, odd right) or, once it has a pan of its own, at that pan.
static void FMODSubChannelGains(const Channel& a_rChannel, int a_iSub, float a_fLeft, float a_fRight, float& a_rLeft, float& a_rRight)
{
  // Sub-channels past the arrays have no settings of their own and play at full volume on their
  // default side.
  const bool bOwn = a_iSub < MAX_SUB_CHANNELS;
  const float fVolume = bOwn ? float(a_rChannel.aiSubVolume[a_iSub]) / 255.0f : 1.0f;
  const int iPan = bOwn ? a_rChannel.aiSubPan[a_iSub] : -1;
  if (iPan < 0)
  {
    a_rLeft = (a_iSub & 1) ? 0.0f : a_fLeft * fVolume;
    a_rRight = (a_iSub & 1) ? a_fRight * fVolume : 0.0f;
    return;
  }
  // One side of the channel's pan law is always at full gain.
  const float fGain = std::max(a_fLeft, a_fRight) * fVolume;
  a_rLeft = fGain * std::min(1.0f, float(255 - iPan) / 127.0f);
  a_rRight = fGain * std::min(1.0f, float(iPan) / 127.0f);
}

// The channels' values of a frame of the channel's sound; false when the
// frame cannot be read (a stream whose file no longer holds it).
static bool FMODReadFrame(Channel& a_rChannel, uint32_t a_uiFrame, float* a_pValues)
{
  const FSOUND_SAMPLE& rSample = *a_rChannel.pSample;
  const uint8_t* pFrame = nullptr;
  // Bank and allocated samples are addressed directly, 2 bytes per channel and frame; a stream's
  // entry has no pData and goes through the stream's window.
  if (rSample.pData)
    pFrame = rSample.pData + size_t(a_uiFrame) * size_t(rSample.iChannels) * 2;
  else if (a_rChannel.pStream)
    pFrame = StreamFrame(*a_rChannel.pStream, rSample, a_uiFrame);
  if (!pFrame) return false;
  // The values are copied out because fetching the next frame may refill the stream's window. They
  // keep their 16-bit scale.
  for (int c = 0; c < rSample.iChannels; c++) a_pValues[c] = float(FMODFSB::SampleAt(pFrame + c * 2));
  return true;
}

// Adds one channel's sound to the accumulator and moves its position on. It may end the channel
// partway, which leaves the rest of the block without its contribution.
static void FMODMixChannel(Channel& a_rChannel, int a_iFrames, int32_t* a_pAccumulator)
{
  const FSOUND_SAMPLE& rSample = *a_rChannel.pSample;
  const int iChannels = rSample.iChannels;
  // A sound that cannot advance or has no frames ends here. The channel limit also keeps the reads
  // below within afA and afB.
  if (rSample.uiFrames == 0 || a_rChannel.iFrequency <= 0 || iChannels < 1 || iChannels > int(FMODFSB::MAX_CHANNELS))
  {
    EndChannel(a_rChannel);
    return;
  }
  float fLeft, fRight;
  FMODChannelGains(a_rChannel, fLeft, fRight);
  float afSubLeft[MAX_SUB_CHANNELS + 1], afSubRight[MAX_SUB_CHANNELS + 1];
  const int iNumGains = std::min(iChannels, MAX_SUB_CHANNELS + 1);
  // Mono sounds skip this and use the channel's gains directly, so sub-channel volumes and pans do
  // not affect them.
  for (int c = 0; iChannels > 1 && c < iNumGains; c++) FMODSubChannelGains(a_rChannel, c, fLeft, fRight, afSubLeft[c], afSubRight[c]);
  // A stream's own mode decides whether it loops, not the mode of the entry it plays.
  const unsigned int uiLoop = (a_rChannel.pStream ? a_rChannel.pStream->uiMode : rSample.uiMode) & FSOUND_LOOP_BITS;
  const bool bLoop = (uiLoop & (FSOUND_LOOP_NORMAL | FSOUND_LOOP_BIDI)) != 0;
  // Source frames per output frame: a 22,050 Hz sound steps by 0.5, so each of its frames spans
  // two output frames.
  const double dStep = double(a_rChannel.iFrequency) / double(FMODLayer::OUTPUT_RATE);
  const double dFrames = double(rSample.uiFrames);
  float afA[FMODFSB::MAX_CHANNELS], afB[FMODFSB::MAX_CHANNELS];
  for (int i = 0; i < a_iFrames; i++)
  {
    const uint32_t uiIndex = uint32_t(a_rChannel.dPosition);
    const float fFraction = float(a_rChannel.dPosition - double(uiIndex));
    uint32_t uiNext = uiIndex + 1;
    // The last frame blends towards frame 0 in a loop, which avoids a jump at the seam, and
    // towards itself otherwise, so nothing is read past the end.
    if (uiNext >= rSample.uiFrames) uiNext = bLoop ? 0 : uiIndex;
    if (!FMODReadFrame(a_rChannel, uiIndex, afA) || !FMODReadFrame(a_rChannel, uiNext, afB))
    {
      EndChannel(a_rChannel);
      return;
    }
    for (int c = 0; c < iChannels; c++)
    {
      // At position 10.25, with 100 in frame 10 and 200 in frame 11, this gives 125.
      const float fValue = afA[c] + (afB[c] - afA[c]) * fFraction;
      if (iChannels == 1)
      {
        // Sums stay in 32 bits here; MixFrames clamps them once all channels are in.
        a_pAccumulator[i * 2] += int32_t(fValue * fLeft);
        a_pAccumulator[i * 2 + 1] += int32_t(fValue * fRight);
      }
      else
      {
        const int iGain = std::min(c, MAX_SUB_CHANNELS);
        a_pAccumulator[i * 2] += int32_t(fValue * afSubLeft[iGain]);
        a_pAccumulator[i * 2 + 1] += int32_t(fValue * afSubRight[iGain]);
      }
    }
    a_rChannel.dPosition += dStep;
    if (a_rChannel.dPosition >= dFrames)
    {
      if (!bLoop)
      {
        EndChannel(a_rChannel);
        return;
      }
      // The remainder keeps the fraction, so the pitch holds across the seam. It also covers a
      // step longer than the sound: position 7.5 in 3 frames becomes 1.5.
      a_rChannel.dPosition = std::fmod(a_rChannel.dPosition, dFrames);
    }
  }
}

// The capture file named by the environment, if any.
static FILE* s_pCapture = nullptr;
// Bytes of sample data written so far, without the header; the header's sizes are derived from it.
static uint32_t s_uiCaptureBytes = 0;

// Rewrites the 44-byte header from the start of the file and leaves the file position just after
// it, so a caller with data already written has to seek to the end before adding more.
static void FMODWriteWavHeader(FILE* a_pFile, uint32_t a_uiDataBytes)
{
  auto Put32 = [a_pFile](uint32_t a_uiValue) {
    const uint8_t aBytes[4] = {uint8_t(a_uiValue), uint8_t(a_uiValue >> 8), uint8_t(a_uiValue >> 16), uint8_t(a_uiValue >> 24)};
    fwrite(aBytes, 1, 4, a_pFile);
  };
  auto Put16 = [a_pFile](uint16_t a_uiValue) {
    const uint8_t aBytes[2] = {uint8_t(a_uiValue), uint8_t(a_uiValue >> 8)};
    fwrite(aBytes, 1, 2, a_pFile);
  };
  fseek(a_pFile, 0, SEEK_SET);
  fwrite("RIFF", 1, 4, a_pFile);
  // The size of all that follows this field: the 44 header bytes less the first 8, plus the data.
  Put32(36 + a_uiDataBytes);
  fwrite("WAVEfmt ", 1, 8, a_pFile);
  Put32(16);
  Put16(1);
  Put16(2);
  Put32(FMODLayer::OUTPUT_RATE);
  Put32(FMODLayer::OUTPUT_RATE * 4);
  Put16(4);
  Put16(16);
  fwrite("data", 1, 4, a_pFile);
  Put32(a_uiDataBytes);
}

static void FMODOpenCapture()
{
  const char* szPath = getenv("VORLEN_SOUND_CAPTURE");
  if (!szPath || !*szPath || s_pCapture) return;
  s_pCapture = Win32Layer::OpenRegularStream(szPath, "wb");
  s_uiCaptureBytes = 0;
  // A header for no data holds the place, so the samples start behind it.
  if (s_pCapture) FMODWriteWavHeader(s_pCapture, 0);
}

static void FMODCloseCapture()
{
  if (!s_pCapture) return;
  FMODWriteWavHeader(s_pCapture, s_uiCaptureBytes);
  fclose(s_pCapture);
  s_pCapture = nullptr;
}

void MixFrames(int a_iFrames, int16_t* a_pOut)
{
  State& rState = Get();
  // Longer mixes run in pieces the buffer reserved by OpenOutput holds: the
  // output thread never allocates (the program's allocator follows the
  // block the main thread has chosen, which may go before the thread ends).
  while (a_iFrames > MIX_BUFFER_FRAMES)
  {
    // A mix of 10,000 frames runs as 4096, 4096 and 1808.
    MixFrames(MIX_BUFFER_FRAMES, a_pOut);
    if (a_pOut) a_pOut += MIX_BUFFER_FRAMES * 2;
    a_iFrames -= MIX_BUFFER_FRAMES;
  }
  if (a_iFrames <= 0) return;
  // Two sums per frame, cleared for this block. Within the reserved capacity this does not
  // allocate.
  rState.oMixBuffer.assign(size_t(a_iFrames) * 2, 0);
  // Channels are mixed before the output is looked at, so positions advance and sounds end even
  // when nobody takes the samples.
  for (Channel& rChannel : rState.oChannels)
    if (rChannel.pSample && !rChannel.bPaused) FMODMixChannel(rChannel, a_iFrames, rState.oMixBuffer.data());
  std::vector<int16_t> oLocal;
  int16_t* pOut = a_pOut;
  if (!pOut)
  {
    // With neither an output nor a capture the sums are dropped. The local buffer is needed only
    // for a capture of silent output, which does not happen on the audio thread: its callback
    // passes a buffer.
    if (!s_pCapture) return;
    oLocal.resize(size_t(a_iFrames) * 2);
    pOut = oLocal.data();
  }
  // Loud sums saturate instead of wrapping: 30,000 + 10,000 is written as 32,767.
  for (size_t i = 0; i < rState.oMixBuffer.size(); i++) pOut[i] = int16_t(std::clamp<int32_t>(rState.oMixBuffer[i], -32768, 32767));
  if (s_pCapture)
  {
    for (size_t i = 0; i < size_t(a_iFrames) * 2; i++)
    {
      const uint8_t aBytes[2] = {uint8_t(uint16_t(pOut[i])), uint8_t(uint16_t(pOut[i]) >> 8)};
      fwrite(aBytes, 1, 2, s_pCapture);
    }
    s_uiCaptureBytes += uint32_t(a_iFrames) * 4;
    // The sizes are brought up to date after each block; the seek then undoes the move to the
    // header, or the next samples would overwrite the first ones.
    FMODWriteWavHeader(s_pCapture, s_uiCaptureBytes);
    fseek(s_pCapture, 0, SEEK_END);
  }
}

static void SDLCALL FMODAudioCallback(void*, Uint8* a_pStream, int a_iLength)
{
  State& rState = Get();
  std::lock_guard<std::recursive_mutex> oGuard(rState.oLock);
  // The length is in bytes, 4 to a stereo frame. MixFrames writes zeros where nothing plays, which
  // matters as SDL2 does not clear the buffer.
  MixFrames(a_iLength / 4, reinterpret_cast<int16_t*>(a_pStream));
}

static uint64_t FMODNowNanoseconds()
{
  timespec oTime;
  clock_gettime(CLOCK_MONOTONIC, &oTime);
  return uint64_t(oTime.tv_sec) * 1000000000ull + uint64_t(oTime.tv_nsec);
}

void OpenOutput()
{
  State& rState = Get();
  // Reserved before the device can start, since the callback mixes into it.
  rState.oMixBuffer.reserve(size_t(MIX_BUFFER_FRAMES) * 2);
  // Silent is the state that each early return below leaves behind; only an opened device changes
  // it.
  rState.iOutput = FSOUND_OUTPUT_NOSOUND;
  // The silent clock starts now, so the first update does not mix time from before the open.
  rState.uiLastUpdateNanoseconds = FMODNowNanoseconds();
  rState.dSilentFraction = 0.0;
  // Opened ahead of the returns below, so scripted and silent output are captured too.
  FMODOpenCapture();
  if (rState.bScripted || rState.iRequestedOutput == FSOUND_OUTPUT_NOSOUND) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec oWanted = {};
  oWanted.freq = FMODLayer::OUTPUT_RATE;
  oWanted.format = AUDIO_S16SYS;
  oWanted.channels = 2;
  oWanted.samples = 1024;
  oWanted.callback = FMODAudioCallback;
  SDL_AudioSpec oGot = {};
  // Allowing no changes makes SDL convert for the device, so the callback can rely on 44,100 Hz
  // 16-bit stereo.
  rState.uiDevice = SDL_OpenAudioDevice(nullptr, 0, &oWanted, &oGot, 0);
  if (rState.uiDevice == 0)
  {
    // Balances the successful SDL_InitSubSystem, as CloseOutput does for a device that opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rState.iOutput = FSOUND_OUTPUT_SDL;
  // SDL opens devices paused; the callback starts running from here.
  SDL_PauseAudioDevice(rState.uiDevice, 0);
}

// Called with the lock held, and returns with it held, but lets go of it in between, so other
// threads may change the state meanwhile. The device is cleared first, so that they do not see one
// that is being closed.
void CloseOutput()
{
  State& rState = Get();
  if (rState.uiDevice != 0)
  {
    // The callback takes the lock: release it while SDL stops the thread.
    const SDL_AudioDeviceID uiDevice = rState.uiDevice;
    rState.uiDevice = 0;
    rState.oLock.unlock();
    SDL_CloseAudioDevice(uiDevice);
    rState.oLock.lock();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  rState.iOutput = FSOUND_OUTPUT_NOSOUND;
  // No thread mixes any more: the buffer reserved at the open goes back.
  decltype(rState.oMixBuffer)().swap(rState.oMixBuffer);
  // Closed only after the audio thread has stopped, since the callback writes to this file.
  FMODCloseCapture();
}

void AdvanceSilentOutput()
{
  State& rState = Get();
  // An open device is advanced by its callback and scripted mode by Mix; advancing here as well
  // would play sounds too fast.
  if (rState.bScripted || rState.iOutput != FSOUND_OUTPUT_NOSOUND || !rState.bInitialised) return;
  if (rState.dSilentStep > 0.0)
  {
    // The same time at every update, whatever the real clock says.
    rState.dSilentFraction += rState.dSilentStep * FMODLayer::OUTPUT_RATE;
    // Only whole frames are mixed and the rest is carried over: a step of 1/64 second is 689.0625
    // frames, so 689 are mixed, with one extra at every 16th update.
    const int iFrames = int(rState.dSilentFraction);
    rState.dSilentFraction -= double(iFrames);
    if (iFrames > 0) MixFrames(iFrames, nullptr);
    return;
  }
  const uint64_t uiNow = FMODNowNanoseconds();
  uint64_t uiElapsed = uiNow - rState.uiLastUpdateNanoseconds;
  // A long stall mixes at most a quarter second.
  uiElapsed = std::min<uint64_t>(uiElapsed, 250000000ull);
  const int iFrames = int(uiElapsed * FMODLayer::OUTPUT_RATE / 1000000000ull);
  // Less than one frame has passed. The time stamp stays put, so very frequent updates still add
  // up.
  if (iFrames <= 0) return;
  // Moves on by the time mixed, not to the present, so the remainder counts next time: 1,000,000
  // ns gives 44 frames, or 997,732 ns, and leaves 2,268.
  rState.uiLastUpdateNanoseconds += uint64_t(iFrames) * 1000000000ull / FMODLayer::OUTPUT_RATE;
  // Drops what a long stall leaves over. After 1 second, a quarter is mixed and the other three
  // quarters are skipped instead of being caught up at the next updates.
  if (uiNow - rState.uiLastUpdateNanoseconds > 250000000ull) rState.uiLastUpdateNanoseconds = uiNow;
  MixFrames(iFrames, nullptr);
}

void AddBytes(size_t a_uiBytes)
{
  State& rState = Get();
  rState.uiCurrentBytes += unsigned(a_uiBytes);
  rState.uiMaxBytes = std::max(rState.uiMaxBytes, rState.uiCurrentBytes);
}

// Stops at zero, as the unsigned total would otherwise wrap to a huge value.
void RemoveBytes(size_t a_uiBytes)
{
  State& rState = Get();
  rState.uiCurrentBytes -= std::min<unsigned>(rState.uiCurrentBytes, unsigned(a_uiBytes));
}

void Record(const char* a_szFormat, ...)
{
  State& rState = Get();
  if (!rState.bScripted) return;
  char szText[256];
  va_list oArgs;
  va_start(oArgs, a_szFormat);
  // Longer calls are cut to 255 characters and a terminator.
  vsnprintf(szText, sizeof(szText), a_szFormat, oArgs);
  va_end(oArgs);
  rState.oCalls.emplace_back(szText);
}

// Compares from the suffix's start in the text, taking both slashes as equal and ignoring case:
// "music\a.fsb" matches "/data/Music/A.fsb".
static bool FMODEndsWithFolded(const std::string& a_rText, const std::string& a_rSuffix)
{
  if (a_rSuffix.size() > a_rText.size()) return false;
  const size_t uiStart = a_rText.size() - a_rSuffix.size();
  for (size_t i = 0; i < a_rSuffix.size(); i++)
  {
    char cA = a_rText[uiStart + i], cB = a_rSuffix[i];
    if (cA == '\\') cA = '/';
    if (cB == '\\') cB = '/';
    if (std::tolower(static_cast<unsigned char>(cA)) != std::tolower(static_cast<unsigned char>(cB))) return false;
  }
  return true;
}

FMODOpenState OpenStateFor(const std::string& a_rPath, bool a_bValid)
{
  FMODOpenState oState;
  oState.iFinalState = a_bValid ? FSOUND_OPEN_READY : FSOUND_OPEN_FAILED;
  // The search does not stop at a match, so the last matching script wins.
  for (const State::OpenScript& rScript : Get().oOpenScripts)
    if (FMODEndsWithFolded(a_rPath, rScript.oSuffix))
    {
      oState.iPendingPolls = rScript.iPendingPolls;
      // A script can make a good file fail, but cannot make a bad one ready; its pending polls
      // apply to both.
      if (a_bValid) oState.iFinalState = rScript.iFinalState;
    }
  return oState;
}

}  // namespace FMODState

namespace FMODLayer {

using namespace FMODState;

void SetScripted(bool a_bScripted)
{
  State& rState = Get();
  std::lock_guard<std::recursive_mutex> oGuard(rState.oLock);
  // Closed first, while the old mode is still set; calls recorded during the close are cleared
  // below.
  if (rState.bInitialised) FSOUND_Close();
  rState.bScripted = a_bScripted;
  rState.iRequestedOutput = FSOUND_OUTPUT_SDL;
  rState.iStreamBufferMilliseconds = 2000;
  rState.oCalls.clear();
  rState.oOpenScripts.clear();
}

bool IsScripted()
{
  return Get().bScripted;
}

void Mix(int a_iFrames, std::vector<int16_t>* a_pOut)
{
  State& rState = Get();
  std::lock_guard<std::recursive_mutex> oGuard(rState.oLock);
  if (a_iFrames <= 0) return;
  // Like the mixer's own buffers, not from the program's heap.
  std::vector<int16_t, FMODSysAllocator<int16_t>> oFrames(size_t(a_iFrames) * 2);
  // Mixed even when a_pOut is null, since this is what moves scripted time on.
  MixFrames(a_iFrames, oFrames.data());
  if (a_pOut) a_pOut->insert(a_pOut->end(), oFrames.begin(), oFrames.end());
}

// Refers to the live record, which later calls extend and ClearCalls or SetScripted empties; copy
// it to keep it.
const std::vector<std::string>& GetCalls()
{
  return Get().oCalls;
}

void ClearCalls()
{
  Get().oCalls.clear();
}

// Returns copies, which outlive ClearCalls. A prefix longer than a call does not match it.
std::vector<std::string> FindCalls(const std::string& a_rPrefix)
{
  std::vector<std::string> oFound;
  for (const std::string& rCall : Get().oCalls)
    if (rCall.compare(0, a_rPrefix.size(), a_rPrefix) == 0) oFound.push_back(rCall);
  return oFound;
}

// Scripts add up until SetScripted drops them; a later one overrides earlier ones that match the
// same path.
void ScriptOpenState(const std::string& a_rSuffix, int a_iPendingPolls, int a_iFinalState)
{
  Get().oOpenScripts.push_back({a_rSuffix, a_iPendingPolls, a_iFinalState});
}

void SetSilentOutputStep(double a_dSeconds)
{
  State& rState = Get();
  std::lock_guard<std::recursive_mutex> oGuard(rState.oLock);
  // Above a quarter second a step would mix more than a stall may.
  rState.dSilentStep = a_dSeconds > 0.0 ? std::min(a_dSeconds, 0.25) : 0.0;
  // Drops the carried fraction, so equal steps from here give equal frame counts at each run.
  rState.dSilentFraction = 0.0;
}

bool IsDeviceOpen()
{
  return Get().iOutput == FSOUND_OUTPUT_SDL;
}

int GetNumActiveChannels()
{
  State& rState = Get();
  std::lock_guard<std::recursive_mutex> oGuard(rState.oLock);
  int iCount = 0;
  // A slot that is reserved but holds no sound is not counted.
  for (const Channel& rChannel : rState.oChannels)
    if (rChannel.pSample) iCount++;
  return iCount;
}

}  // namespace FMODLayer
