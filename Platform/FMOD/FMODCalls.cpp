// The calls of the FMOD stand-in.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "FMOD/FMOD.h"
#include "FMOD/FMODLayer.h"
#include "FMOD/FMODPrivate.h"
#include "Win32/Win32Layer.h"

using namespace FMODState;

// The guard lasts to the end of the enclosing function, so it must stand ahead of the first touch
// of the shared state. The mutex is recursive: a thread that holds it may take it again. The
// static helpers further down take no lock and rely on their caller holding it.
#define FMOD_LOCK std::lock_guard<std::recursive_mutex> oFMODGuard(Get().oLock)

// Only stores a wish for the next FSOUND_Init and is refused while initialised. The value is not
// checked here, and FSOUND_GetOutput reads another field, so the two can differ.
bool FSOUND_SetOutput(int a_iOutputType)
{
  FMOD_LOCK;
  Record("FSOUND_SetOutput(%d)", a_iOutputType);
  if (Get().bInitialised) return false;
  Get().iRequestedOutput = a_iOutputType;
  return true;
}

int FSOUND_GetOutput()
{
  FMOD_LOCK;
  return Get().iOutput;
}

// The handle is the address of the shared state, of use only as a non-null token while
// initialised.
void* FSOUND_GetOutputHandle()
{
  FMOD_LOCK;
  return Get().bInitialised ? &Get() : nullptr;
}

// Refuses a second start without an FSOUND_Close between. The mix rate is checked and recorded but
// not kept by this function.
bool FSOUND_Init(int a_iMixRate, int a_iMaxSoftwareChannels, unsigned int a_uiFlags)
{
  FMOD_LOCK;
  Record("FSOUND_Init(%d,%d,%u)", a_iMixRate, a_iMaxSoftwareChannels, a_uiFlags);
  State& rState = Get();
  if (rState.bInitialised || a_iMixRate <= 0 || a_iMaxSoftwareChannels < 0) return false;
  // Software and hardware channels share one array: 32 software and a minimum of 16 hardware make
  // 48 slots. The cap keeps each slot's index within the index bits of a handle.
  const int iCount = std::min(a_iMaxSoftwareChannels + rState.iMinHardwareChannels, HANDLE_INDEX_MASK);
  rState.oChannels.assign(size_t(iCount), Channel());
  rState.oListener = Listener();
  rState.bInitialised = true;
  // Runs last, when the slots, the listener and the flag are already in place.
  OpenOutput();
  return true;
}

// Ends the channels but frees no sample, bank or stream; their holders still have to do that. The
// minimum of hardware channels is kept for the next FSOUND_Init, while the output type is not.
void FSOUND_Close()
{
  FMOD_LOCK;
  Record("FSOUND_Close()");
  State& rState = Get();
  if (!rState.bInitialised) return;
  // The output is closed before the slots are ended and cleared, so they go away only once it is
  // down.
  CloseOutput();
  for (Channel& rChannel : rState.oChannels) EndChannel(rChannel);
  rState.oChannels.clear();
  rState.bInitialised = false;
  // The output type is chosen again for the next FSOUND_Init.
  rState.iRequestedOutput = FSOUND_OUTPUT_SDL;
}

// Refused once initialised, because FSOUND_Init adds this number to the slot count. A negative
// minimum is stored as 0.
bool FSOUND_SetMinHardwareChannels(int a_iMin)
{
  FMOD_LOCK;
  Record("FSOUND_SetMinHardwareChannels(%d)", a_iMin);
  if (Get().bInitialised) return false;
  Get().iMinHardwareChannels = std::max(a_iMin, 0);
  return true;
}

// All three outputs and the result get the same number, so the total is not a sum: a minimum of 16
// gives 16 everywhere. Each pointer may be null, and before FSOUND_Init the answer is 0.
int FSOUND_GetNumHWChannels(int* a_piNum2D, int* a_piNum3D, int* a_piTotal)
{
  FMOD_LOCK;
  const int iNum = Get().bInitialised ? Get().iMinHardwareChannels : 0;
  if (a_piNum2D) *a_piNum2D = iNum;
  if (a_piNum3D) *a_piNum3D = iNum;
  if (a_piTotal) *a_piTotal = iNum;
  return iNum;
}

// Counts the slots, hardware ones included, whether they play or not. FSOUND_Close clears them, so
// the answer is then 0.
int FSOUND_GetMaxChannels()
{
  FMOD_LOCK;
  return int(Get().oChannels.size());
}

// Nothing is stored: the result only tells whether the time was positive.
bool FSOUND_SetBufferSize(int a_iMilliseconds)
{
  FMOD_LOCK;
  Record("FSOUND_SetBufferSize(%d)", a_iMilliseconds);
  return a_iMilliseconds > 0;
}

// The time is read when a stream's table is read, to size its window, so a change reaches only
// streams opened afterwards.
bool FSOUND_Stream_SetBufferSize(int a_iMilliseconds)
{
  FMOD_LOCK;
  Record("FSOUND_Stream_SetBufferSize(%d)", a_iMilliseconds);
  if (a_iMilliseconds <= 0) return false;
  Get().iStreamBufferMilliseconds = a_iMilliseconds;
  return true;
}

// The factor is recorded and changes no state here; the rolloff and Doppler factors below are
// treated alike.
void FSOUND_3D_SetDistanceFactor(float a_fScale)
{
  FMOD_LOCK;
  Record("FSOUND_3D_SetDistanceFactor(%g)", double(a_fScale));
}

void FSOUND_3D_SetRolloffFactor(float a_fScale)
{
  FMOD_LOCK;
  Record("FSOUND_3D_SetRolloffFactor(%g)", double(a_fScale));
}

void FSOUND_3D_SetDopplerFactor(float a_fScale)
{
  FMOD_LOCK;
  Record("FSOUND_3D_SetDopplerFactor(%g)", double(a_fScale));
}

// The figures follow AddBytes and RemoveBytes, which are called as allocated samples, bank
// containers and stream windows come and go. Either pointer may be null.
void FSOUND_GetMemoryStats(unsigned int* a_puiCurrent, unsigned int* a_puiMax)
{
  FMOD_LOCK;
  if (a_puiCurrent) *a_puiCurrent = Get().uiCurrentBytes;
  if (a_puiMax) *a_puiMax = Get().uiMaxBytes;
}

void FSOUND_Update()
{
  FMOD_LOCK;
  AdvanceSilentOutput();
}

// Channels.

static int FMODStartChannel(int a_iChannel, FSOUND_SAMPLE* a_pSample, FSOUND_STREAM* a_pStream, bool a_bStartPaused)
{
  // Shared by FSOUND_PlaySoundEx and FSOUND_Stream_PlayEx. A stream passes its current entry as
  // the sample, so a null sample also covers a null stream or one without entries; the answer is
  // then -1 with nothing changed.
  State& rState = Get();
  if (!rState.bInitialised || !a_pSample) return -1;
  const int iIndex = TakeChannel(a_iChannel);
  if (iIndex < 0) return -1;
  Channel& rChannel = rState.oChannels[size_t(iIndex)];
  // A sound still in the slot is ended before its fields are overwritten.
  if (rChannel.pSample) EndChannel(rChannel);
  const bool bReserved = rChannel.bReserved;
  // The generation moves on at each start, so that a handle kept from the slot's last sound can be
  // told from the new one. The mask wraps it back to 0 after its highest value.
  const unsigned int uiGeneration = rChannel.uiGeneration + 1;
  // The reset drops all that the last sound left behind, such as its position and sub-channel
  // settings. Only the reservation and the generation, saved above, carry over.
  rChannel = Channel();
  rChannel.bReserved = bReserved;
  rChannel.uiGeneration = uiGeneration & HANDLE_GENERATION_MASK;
  rChannel.pSample = a_pSample;
  rChannel.pStream = a_pStream;
  // The sample's defaults are copied, so later changes to the channel leave the sample as it was.
  rChannel.iFrequency = a_pSample->iRate;
  rChannel.iVolume = a_pSample->iVolume;
  rChannel.iPan = a_pSample->iPan;
  rChannel.iPriority = a_pSample->iPriority;
  rChannel.bPaused = a_bStartPaused;
  // For a stream its own mode decides, not the entry's: FSOUND_Stream_Open and
  // FSOUND_Stream_SetMode write only the stream's.
  rChannel.b3D = ((a_pStream ? a_pStream->uiMode : a_pSample->uiMode) & FSOUND_HW3D) != 0;
  return MakeHandle(iIndex);
}

int FSOUND_PlaySoundEx(int a_iChannel, FSOUND_SAMPLE* a_pSample, FSOUND_DSPUNIT*, bool a_bStartPaused)
{
  FMOD_LOCK;
  // The start comes before the record here, because the recorded line includes the resulting
  // handle.
  const int iHandle = FMODStartChannel(a_iChannel, a_pSample, nullptr, a_bStartPaused);
  Record("FSOUND_PlaySoundEx(%d,%s,%d)=%d", a_iChannel, a_pSample ? a_pSample->oName.c_str() : "null", int(a_bStartPaused), iHandle);
  return iHandle;
}

bool FSOUND_StopSound(int a_iChannel)
{
  FMOD_LOCK;
  Record("FSOUND_StopSound(%d)", a_iChannel);
  // Stopping all succeeds even when nothing plays, whereas a single handle that finds no channel
  // gives false.
  if (a_iChannel == FSOUND_ALL)
  {
    for (Channel& rChannel : Get().oChannels)
      if (rChannel.pSample) EndChannel(rChannel);
    return true;
  }
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  EndChannel(*pChannel);
  return true;
}

// A paused channel still counts as playing, since pausing sets a flag and leaves the channel to be
// found.
bool FSOUND_IsPlaying(int a_iChannel)
{
  FMOD_LOCK;
  return FindChannel(a_iChannel) != nullptr;
}

bool FSOUND_SetPaused(int a_iChannel, bool a_bPaused)
{
  FMOD_LOCK;
  Record("FSOUND_SetPaused(%d,%d)", a_iChannel, int(a_bPaused));
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  pChannel->bPaused = a_bPaused;
  return true;
}

// False means either not paused or no such channel; FSOUND_IsPlaying tells the two apart.
bool FSOUND_GetPaused(int a_iChannel)
{
  FMOD_LOCK;
  Channel* pChannel = FindChannel(a_iChannel);
  return pChannel && pChannel->bPaused;
}

bool FSOUND_SetVolume(int a_iChannel, int a_iVolume)
{
  FMOD_LOCK;
  Record("FSOUND_SetVolume(%d,%d)", a_iChannel, a_iVolume);
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  // A negative number means that the handle names the whole channel; otherwise only that
  // sub-channel's volume is written. Either way the value is held to 0 to 255, so 300 becomes 255.
  const int iSub = SubChannelOf(a_iChannel);
  (iSub < 0 ? pChannel->iVolume : pChannel->aiSubVolume[iSub]) = std::clamp(a_iVolume, 0, 255);
  return true;
}

// An answer of 0 can mean a silent channel or a handle that finds none.
int FSOUND_GetVolume(int a_iChannel)
{
  FMOD_LOCK;
  Channel* pChannel = FindChannel(a_iChannel);
  const int iSub = SubChannelOf(a_iChannel);
  return pChannel ? (iSub < 0 ? pChannel->iVolume : pChannel->aiSubVolume[iSub]) : 0;
}

bool FSOUND_SetPan(int a_iChannel, int a_iPan)
{
  FMOD_LOCK;
  Record("FSOUND_SetPan(%d,%d)", a_iChannel, a_iPan);
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  const int iSub = SubChannelOf(a_iChannel);
  // A sub-channel's pan is set alone and leaves the channel's 3D state as it is.
  if (iSub >= 0)
  {
    pChannel->aiSubPan[iSub] = std::clamp(a_iPan, 0, 255);
    return true;
  }
  pChannel->iPan = std::clamp(a_iPan, 0, 255);
  // Panning the whole channel takes it out of 3D, and FSOUND_3D_SetAttributes puts it back, so the
  // later of the two calls wins.
  pChannel->b3D = false;
  return true;
}

int FSOUND_GetPan(int a_iChannel)
{
  FMOD_LOCK;
  Channel* pChannel = FindChannel(a_iChannel);
  const int iSub = SubChannelOf(a_iChannel);
  // A negative stored pan means none was set, and the sides then alternate: sub-channel 0 answers
  // 0, 1 answers 255, 2 answers 0 again.
  if (pChannel && iSub >= 0) return pChannel->aiSubPan[iSub] < 0 ? ((iSub & 1) ? 255 : 0) : pChannel->aiSubPan[iSub];
  return pChannel ? pChannel->iPan : 0;
}

bool FSOUND_SetFrequency(int a_iChannel, int a_iFrequency)
{
  FMOD_LOCK;
  Record("FSOUND_SetFrequency(%d,%d)", a_iChannel, a_iFrequency);
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  // A rate outside the range is pulled in rather than refused, so -1 becomes 0 and the call still
  // succeeds. The sample's own rate stays.
  pChannel->iFrequency = std::clamp(a_iFrequency, 0, 705600);
  return true;
}

int FSOUND_GetFrequency(int a_iChannel)
{
  FMOD_LOCK;
  Channel* pChannel = FindChannel(a_iChannel);
  return pChannel ? pChannel->iFrequency : 0;
}

bool FSOUND_SetPriority(int a_iChannel, int a_iPriority)
{
  FMOD_LOCK;
  Record("FSOUND_SetPriority(%d,%d)", a_iChannel, a_iPriority);
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  pChannel->iPriority = std::clamp(a_iPriority, 0, 255);
  return true;
}

bool FSOUND_SetReserved(int a_iChannel, bool a_bReserved)
{
  FMOD_LOCK;
  Record("FSOUND_SetReserved(%d,%d)", a_iChannel, int(a_bReserved));
  // A reservation marks the channel's slot, playing or not.
  if (a_iChannel < 0) return false;
  // The mask strips a handle down to its slot, so a bare index or a handle whose sound has ended
  // works too. Negative numbers are refused first, as the mask would turn them into an index.
  const size_t uiIndex = size_t(a_iChannel & HANDLE_INDEX_MASK);
  if (uiIndex >= Get().oChannels.size()) return false;
  // FMODStartChannel carries the mark over to the slot's next sound; it lasts until it is changed
  // here or the slots are rebuilt.
  Get().oChannels[uiIndex].bReserved = a_bReserved;
  return true;
}

// Finds the slot as FSOUND_SetReserved does; a number beyond the slots reads as not reserved.
bool FSOUND_GetReserved(int a_iChannel)
{
  FMOD_LOCK;
  if (a_iChannel < 0) return false;
  const size_t uiIndex = size_t(a_iChannel & HANDLE_INDEX_MASK);
  return uiIndex < Get().oChannels.size() && Get().oChannels[uiIndex].bReserved;
}

// A null position keeps the earlier one but still turns the channel to 3D. The velocity is
// ignored.
bool FSOUND_3D_SetAttributes(int a_iChannel, const float* a_pPosition, const float*)
{
  FMOD_LOCK;
  if (a_pPosition)
    Record("FSOUND_3D_SetAttributes(%d,%g,%g,%g)", a_iChannel, double(a_pPosition[0]), double(a_pPosition[1]), double(a_pPosition[2]));
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  if (a_pPosition) std::copy(a_pPosition, a_pPosition + 3, pChannel->afPosition);
  pChannel->b3D = true;
  return true;
}

bool FSOUND_3D_SetMinMaxDistance(int a_iChannel, float a_fMin, float a_fMax)
{
  FMOD_LOCK;
  Record("FSOUND_3D_SetMinMaxDistance(%d,%g,%g)", a_iChannel, double(a_fMin), double(a_fMax));
  Channel* pChannel = FindChannel(a_iChannel);
  if (!pChannel) return false;
  // Keeps 0 <= minimum <= maximum: a request of 10 and 5 is stored as 10 and 10, one of -1 and 50
  // as 0 and 50.
  pChannel->fMinDistance = std::max(a_fMin, 0.0f);
  pChannel->fMaxDistance = std::max(a_fMax, pChannel->fMinDistance);
  return true;
}

// A null position keeps the last one, but the forward and up vectors are overwritten at each call,
// as given and without being normalised. The velocity is ignored.
void FSOUND_3D_Listener_SetAttributes(const float* a_pPosition, const float*, float a_fForwardX, float a_fForwardY, float a_fForwardZ, float a_fUpX,
                                      float a_fUpY, float a_fUpZ)
{
  FMOD_LOCK;
  Listener& rListener = Get().oListener;
  if (a_pPosition) std::copy(a_pPosition, a_pPosition + 3, rListener.afPosition);
  rListener.afForward[0] = a_fForwardX;
  rListener.afForward[1] = a_fForwardY;
  rListener.afForward[2] = a_fForwardZ;
  rListener.afUp[0] = a_fUpX;
  rListener.afUp[1] = a_fUpY;
  rListener.afUp[2] = a_fUpZ;
}

// A mono sample answers 0, not 1, though FSOUND_GetSubChannel still accepts its sub-channel 0. A
// stereo one answers 2.
int FSOUND_GetNumSubChannels(int a_iChannel)
{
  FMOD_LOCK;
  Channel* pChannel = FindChannel(a_iChannel);
  return (pChannel && pChannel->pSample->iChannels > 1) ? pChannel->pSample->iChannels : 0;
}

int FSOUND_GetSubChannel(int a_iChannel, int a_iSubChannel)
{
  FMOD_LOCK;
  // A sub-channel's handle is its channel's with the sub-channel's number.
  Channel* pChannel = FindChannel(a_iChannel);
  // A handle that already names a sub-channel is refused: its sub-channel bits are taken, and
  // joining a second number to them would mix the two.
  if (!pChannel || SubChannelOf(a_iChannel) >= 0 || a_iSubChannel < 0 || a_iSubChannel >= std::max(pChannel->pSample->iChannels, 1) ||
      a_iSubChannel >= MAX_SUB_CHANNELS)
    return -1;
  // The number is stored plus one, so that zero bits go on meaning the whole channel: sub-channel
  // 0 is stored as 1, sub-channel 1 as 2.
  return int(unsigned(a_iChannel) | (unsigned(a_iSubChannel + 1) << HANDLE_SUB_SHIFT));
}

// For a channel that plays a stream this is the stream's entry, which the stream owns.
FSOUND_SAMPLE* FSOUND_GetCurrentSample(int a_iChannel)
{
  FMOD_LOCK;
  Channel* pChannel = FindChannel(a_iChannel);
  return pChannel ? pChannel->pSample : nullptr;
}

// Samples.

const char* FSOUND_Sample_GetName(FSOUND_SAMPLE* a_pSample)
{
  return a_pSample ? a_pSample->oName.c_str() : nullptr;
}

unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* a_pSample)
{
  FMOD_LOCK;
  return a_pSample ? a_pSample->uiMode : 0;
}

// Channels already playing keep their 3D state, as the mode is read only when a sound starts.
bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* a_pSample, unsigned int a_uiMode)
{
  FMOD_LOCK;
  if (!a_pSample) return false;
  a_pSample->uiMode = a_uiMode;
  return true;
}

// Each output may be null. With a null sample the outputs are left untouched.
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* a_pSample, int* a_piFrequency, int* a_piVolume, int* a_piPan, int* a_piPriority)
{
  FMOD_LOCK;
  if (!a_pSample) return false;
  if (a_piFrequency) *a_piFrequency = a_pSample->iRate;
  if (a_piVolume) *a_piVolume = a_pSample->iVolume;
  if (a_piPan) *a_piPan = a_pSample->iPan;
  if (a_piPriority) *a_piPriority = a_pSample->iPriority;
  return true;
}

unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* a_pSample)
{
  FMOD_LOCK;
  return a_pSample ? a_pSample->uiFrames : 0;
}

// The length is in frames, not bytes, and the first parameter is ignored. The caller owns the
// result and gives it back through FSOUND_Sample_Free.
FSOUND_SAMPLE* FSOUND_Sample_Alloc(int, int a_iLength, unsigned int a_uiMode, int a_iFrequency, int a_iVolume, int a_iPan, int a_iPriority)
{
  FMOD_LOCK;
  Record("FSOUND_Sample_Alloc(%d,0x%x,%d)", a_iLength, a_uiMode, a_iFrequency);
  if (a_iLength <= 0 || a_iFrequency <= 0) return nullptr;
  // Held by a smart pointer so that a sample whose buffer cannot be allocated is deleted on the
  // way to the handler.
  std::unique_ptr<FSOUND_SAMPLE> pSample;
  try
  {
    pSample.reset(new FSOUND_SAMPLE);
    pSample->oName = "alloc";
    pSample->iChannels = (a_uiMode & FSOUND_STEREO) ? 2 : 1;
    // One 16-bit value for each frame and channel: 1000 stereo frames take 2000 values, or 4000
    // bytes. Both factors are widened before the product.
    pSample->oOwned.assign(size_t(a_iLength) * size_t(pSample->iChannels), 0);
  }
  catch (const std::bad_alloc&)
  {
    Win32Layer::Notice("[fmod] a sample of %d frames is more than the memory can hold, not made", a_iLength);
    return nullptr;
  }
  // Points into the sample's own buffer, which must therefore not be resized while the sample
  // lives.
  pSample->pData = reinterpret_cast<const uint8_t*>(pSample->oOwned.data());
  pSample->uiFrames = uint32_t(a_iLength);
  pSample->iRate = a_iFrequency;
  pSample->iVolume = std::clamp(a_iVolume, 0, 255);
  pSample->iPan = std::clamp(a_iPan, 0, 255);
  pSample->iPriority = std::clamp(a_iPriority, 0, 255);
  // The data is kept as signed 16-bit whatever the caller asked, so the mode is made to say so.
  pSample->uiMode = a_uiMode | FSOUND_16BITS | FSOUND_SIGNED;
  // Counted in bytes, two for each value; FreeSamples takes the same amount off.
  AddBytes(pSample->oOwned.size() * 2);
  return pSample.release();
}

bool FSOUND_Sample_Upload(FSOUND_SAMPLE* a_pSample, const void* a_pData, unsigned int)
{
  FMOD_LOCK;
  // Only a sample made by FSOUND_Sample_Alloc holds data of its own.
  if (!a_pSample || !a_pData || a_pSample->oOwned.empty()) return false;
  // The whole buffer is filled, so the caller's data must hold frames times channels times 2
  // bytes. The length parameter is ignored.
  memcpy(a_pSample->oOwned.data(), a_pData, a_pSample->oOwned.size() * 2);
  return true;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* a_pSample)
{
  FMOD_LOCK;
  Record("FSOUND_Sample_Free()");
  if (!a_pSample) return;
  // Goes through FreeSamples as a list of one, which ends the channels playing the sample before
  // deleting it. A bank's sample must not come here: its module still lists it and FreeBank would
  // delete it again.
  std::vector<FSOUND_SAMPLE*> oSamples{a_pSample};
  FreeSamples(oSamples);
}

// Sample banks.

FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* a_szName, int a_iOffset, int a_iLength, unsigned int a_uiMode, const int*, int)
{
  FMOD_LOCK;
  Record("FMUSIC_LoadSongEx(%s,%d,%d,0x%x)", a_szName ? a_szName : "null", a_iOffset, a_iLength, a_uiMode);
  // Null means the file could not be opened or memory ran out. A container that does not read
  // still gives a module, in a failed state, which has to be freed as well.
  return LoadBank(a_szName, a_iOffset, a_iLength);
}

int FMUSIC_GetOpenState(FMUSIC_MODULE* a_pModule)
{
  FMOD_LOCK;
  return a_pModule ? a_pModule->oOpen.Poll() : FSOUND_OPEN_FAILED;
}

// A module's samples exist once it reports ready.
static bool FMODModuleReady(FMUSIC_MODULE* a_pModule)
{
  // Looks at the fields without calling Poll, so asking for samples is not itself a poll.
  return a_pModule && a_pModule->oOpen.iPendingPolls == 0 && a_pModule->oOpen.iFinalState == FSOUND_OPEN_READY;
}

// Zero can mean still opening, failed or empty; FMUSIC_GetOpenState tells which.
int FMUSIC_GetNumSamples(FMUSIC_MODULE* a_pModule)
{
  FMOD_LOCK;
  return FMODModuleReady(a_pModule) ? int(a_pModule->oSamples.size()) : 0;
}

// The sample stays the module's and is gone after FMUSIC_FreeSong.
FSOUND_SAMPLE* FMUSIC_GetSample(FMUSIC_MODULE* a_pModule, int a_iIndex)
{
  FMOD_LOCK;
  if (!FMODModuleReady(a_pModule) || a_iIndex < 0 || a_iIndex >= int(a_pModule->oSamples.size())) return nullptr;
  return a_pModule->oSamples[size_t(a_iIndex)];
}

bool FMUSIC_FreeSong(FMUSIC_MODULE* a_pModule)
{
  FMOD_LOCK;
  Record("FMUSIC_FreeSong()");
  if (!a_pModule) return false;
  FreeBank(a_pModule);
  return true;
}

// Streams.

FSOUND_STREAM* FSOUND_Stream_Open(const char* a_szName, unsigned int a_uiMode, int a_iOffset, int a_iLength)
{
  FMOD_LOCK;
  Record("FSOUND_Stream_Open(%s,0x%x,%d,%d)", a_szName ? a_szName : "null", a_uiMode, a_iOffset, a_iLength);
  // As with banks, a stream may come back non-null and yet failed, with no entries to play.
  FSOUND_STREAM* pStream = OpenStream(a_szName, a_iOffset, a_iLength);
  if (pStream) pStream->uiMode = a_uiMode;
  return pStream;
}

int FSOUND_Stream_GetOpenState(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  // Its users poll a stream every frame: a fault of the mixer's reads is told here.
  ReportStreamFault(a_pStream);
  return a_pStream ? a_pStream->oOpen.Poll() : FSOUND_OPEN_FAILED;
}

// The current sub-stream's entry, or null when there is none. A failed stream has an empty list,
// so each index falls outside it.
static FSOUND_SAMPLE* FMODStreamEntry(FSOUND_STREAM* a_pStream)
{
  if (!a_pStream || a_pStream->iSubStream < 0 || a_pStream->iSubStream >= int(a_pStream->oEntries.size())) return nullptr;
  return a_pStream->oEntries[size_t(a_pStream->iSubStream)];
}

int FSOUND_Stream_PlayEx(int a_iChannel, FSOUND_STREAM* a_pStream, FSOUND_DSPUNIT*, bool a_bStartPaused)
{
  FMOD_LOCK;
  FSOUND_SAMPLE* pEntry = FMODStreamEntry(a_pStream);
  // A stream has a single window and remembers a single channel, so its earlier channel is ended
  // before it starts again. An entry implies a stream, which makes the access here valid.
  if (pEntry && a_pStream->iChannel >= 0)
    if (Channel* pOld = FindChannel(a_pStream->iChannel)) EndChannel(*pOld);
  const int iHandle = FMODStartChannel(a_iChannel, pEntry, a_pStream, a_bStartPaused);
  Record("FSOUND_Stream_PlayEx(%d,%s,%d)=%d", a_iChannel, pEntry ? pEntry->oName.c_str() : "null", int(a_bStartPaused), iHandle);
  // A null stream never gets here, because its null entry has already made the handle -1.
  if (iHandle >= 0) a_pStream->iChannel = iHandle;
  return iHandle;
}

bool FSOUND_Stream_Stop(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  Record("FSOUND_Stream_Stop()");
  if (!a_pStream) return false;
  if (Channel* pChannel = FindChannel(a_pStream->iChannel)) EndChannel(*pChannel);
  // With the handle forgotten and the frame at 0, FSOUND_Stream_GetTime answers 0 until the next
  // start.
  a_pStream->iChannel = -1;
  a_pStream->uiStopFrame = 0;
  return true;
}

bool FSOUND_Stream_Close(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  Record("FSOUND_Stream_Close()");
  if (!a_pStream) return false;
  CloseStream(a_pStream);
  return true;
}

bool FSOUND_Stream_SetSubStream(FSOUND_STREAM* a_pStream, int a_iIndex)
{
  FMOD_LOCK;
  Record("FSOUND_Stream_SetSubStream(%d)", a_iIndex);
  if (!a_pStream || a_iIndex < 0 || a_iIndex >= int(a_pStream->oEntries.size())) return false;
  // Takes effect at the next FSOUND_Stream_PlayEx: a channel already playing keeps the entry it
  // started with.
  a_pStream->iSubStream = a_iIndex;
  return true;
}

int FSOUND_Stream_GetNumSubStreams(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  return a_pStream ? int(a_pStream->oEntries.size()) : 0;
}

unsigned int FSOUND_Stream_GetMode(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  return a_pStream ? a_pStream->uiMode : 0;
}

bool FSOUND_Stream_SetMode(FSOUND_STREAM* a_pStream, unsigned int a_uiMode)
{
  FMOD_LOCK;
  Record("FSOUND_Stream_SetMode(0x%x)", a_uiMode);
  if (!a_pStream) return false;
  a_pStream->uiMode = a_uiMode;
  // A playing channel follows the new mode at once; otherwise the next start reads it from the
  // stream.
  if (Channel* pChannel = FindChannel(a_pStream->iChannel)) pChannel->b3D = (a_uiMode & FSOUND_HW3D) != 0;
  return true;
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  FSOUND_SAMPLE* pEntry = FMODStreamEntry(a_pStream);
  if (!pEntry) return 0;
  const Channel* pChannel = FindChannel(a_pStream->iChannel);
  // While playing, the channel's position counts; otherwise the frame kept in the stream does. At
  // 44100 frames a second, frame 22050 gives 500 ms.
  const double dFrame = pChannel ? pChannel->dPosition : double(a_pStream->uiStopFrame);
  return int(dFrame * 1000.0 / pEntry->iRate);
}

bool FSOUND_Stream_SetTime(FSOUND_STREAM* a_pStream, int a_iMilliseconds)
{
  FMOD_LOCK;
  FSOUND_SAMPLE* pEntry = FMODStreamEntry(a_pStream);
  if (!pEntry || a_iMilliseconds < 0) return false;
  // Turns the time into frames and caps it at the entry's length: 1500 ms at 44100 is frame 66150.
  const double dFrame = std::min(double(a_iMilliseconds) * pEntry->iRate / 1000.0, double(pEntry->uiFrames));
  // A playing channel is held one frame short of the end, so that its position still names a
  // frame; the kept frame of a stopped stream may equal the length.
  if (Channel* pChannel = FindChannel(a_pStream->iChannel))
    pChannel->dPosition = std::min(dFrame, double(pEntry->uiFrames) - 1.0);
  else
    a_pStream->uiStopFrame = uint32_t(dFrame);
  return true;
}

int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* a_pStream)
{
  FMOD_LOCK;
  FSOUND_SAMPLE* pEntry = FMODStreamEntry(a_pStream);
  // Worked in doubles because frames times 1000 would pass 32 bits beyond 4294967 frames, about 97
  // seconds at 44100.
  return pEntry ? int(double(pEntry->uiFrames) * 1000.0 / pEntry->iRate) : 0;
}
