// FMOD 3 stand-in: the calls the game makes, on a mixer of our own (see
// FMODLayer.h for the output and the test controls). Sample banks and
// streams are our own container (FMODFSB.h) of 16-bit PCM entries, read
// from a native path at an offset and length: a bank's container is read
// whole and its samples play from it in place; a stream keeps its file open
// and reads its frames as they play. A file refused (no regular file, more
// than the memory can hold, not a container) leaves a line
// (Win32Layer::Notice).
//
// Channel handles carry a generation beside the channel's index: once a
// channel ends or is taken again, its old handles are not playing and every
// call on them is ignored.
#pragma once

#include <cstdint>

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;
struct FMUSIC_MODULE;
struct FSOUND_DSPUNIT;

// Output types.
#define FSOUND_OUTPUT_NOSOUND 0
#define FSOUND_OUTPUT_SDL 2

// Channel arguments.
#define FSOUND_FREE (-1)
#define FSOUND_ALL (-3)

// Mode bits of samples and streams.
#define FSOUND_LOOP_OFF 0x00000001
#define FSOUND_LOOP_NORMAL 0x00000002
#define FSOUND_LOOP_BIDI 0x00000004
#define FSOUND_LOOP_BITS 0x00000007
#define FSOUND_16BITS 0x00000010
#define FSOUND_MONO 0x00000020
#define FSOUND_STEREO 0x00000040
#define FSOUND_SIGNED 0x00000100
#define FSOUND_HW3D 0x00001000
#define FSOUND_2D 0x00002000
#define FSOUND_HW2D 0x00080000
#define FSOUND_NONBLOCKING 0x01000000

// Open states of modules and streams.
#define FSOUND_OPEN_READY 0
#define FSOUND_OPEN_FAILED (-1)
#define FSOUND_OPEN_PENDING (-2)

// Set-up.
bool FSOUND_SetOutput(int a_iOutputType);
int FSOUND_GetOutput();
void* FSOUND_GetOutputHandle();
bool FSOUND_Init(int a_iMixRate, int a_iMaxSoftwareChannels, unsigned int a_uiFlags);
void FSOUND_Close();
bool FSOUND_SetMinHardwareChannels(int a_iMin);
int FSOUND_GetNumHWChannels(int* a_piNum2D, int* a_piNum3D, int* a_piTotal);
int FSOUND_GetMaxChannels();
bool FSOUND_SetBufferSize(int a_iMilliseconds);
bool FSOUND_Stream_SetBufferSize(int a_iMilliseconds);
void FSOUND_3D_SetDistanceFactor(float a_fScale);
void FSOUND_3D_SetRolloffFactor(float a_fScale);
void FSOUND_3D_SetDopplerFactor(float a_fScale);
void FSOUND_GetMemoryStats(unsigned int* a_puiCurrent, unsigned int* a_puiMax);
void FSOUND_Update();

// Channels.
int FSOUND_PlaySoundEx(int a_iChannel, FSOUND_SAMPLE* a_pSample, FSOUND_DSPUNIT* a_pDSP, bool a_bStartPaused);
bool FSOUND_StopSound(int a_iChannel);
bool FSOUND_IsPlaying(int a_iChannel);
bool FSOUND_SetPaused(int a_iChannel, bool a_bPaused);
bool FSOUND_GetPaused(int a_iChannel);
bool FSOUND_SetVolume(int a_iChannel, int a_iVolume);
int FSOUND_GetVolume(int a_iChannel);
bool FSOUND_SetPan(int a_iChannel, int a_iPan);
int FSOUND_GetPan(int a_iChannel);
bool FSOUND_SetFrequency(int a_iChannel, int a_iFrequency);
int FSOUND_GetFrequency(int a_iChannel);
bool FSOUND_SetPriority(int a_iChannel, int a_iPriority);
bool FSOUND_SetReserved(int a_iChannel, bool a_bReserved);
bool FSOUND_GetReserved(int a_iChannel);
// Positions and velocities are three floats (or null).
bool FSOUND_3D_SetAttributes(int a_iChannel, const float* a_pPosition, const float* a_pVelocity);
bool FSOUND_3D_SetMinMaxDistance(int a_iChannel, float a_fMin, float a_fMax);
void FSOUND_3D_Listener_SetAttributes(const float* a_pPosition, const float* a_pVelocity, float a_fForwardX, float a_fForwardY, float a_fForwardZ,
                                      float a_fUpX, float a_fUpY, float a_fUpZ);
// The entry's channels beyond the first play as sub-channels of its channel.
int FSOUND_GetNumSubChannels(int a_iChannel);
int FSOUND_GetSubChannel(int a_iChannel, int a_iSubChannel);
FSOUND_SAMPLE* FSOUND_GetCurrentSample(int a_iChannel);

// Samples.
const char* FSOUND_Sample_GetName(FSOUND_SAMPLE* a_pSample);
unsigned int FSOUND_Sample_GetMode(FSOUND_SAMPLE* a_pSample);
bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* a_pSample, unsigned int a_uiMode);
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* a_pSample, int* a_piFrequency, int* a_piVolume, int* a_piPan, int* a_piPriority);
unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* a_pSample);
// A sample of a_iLength frames of 16-bit silence (FSOUND_STEREO: two
// channels), filled by FSOUND_Sample_Upload from frames of that layout, and
// freed by FSOUND_Sample_Free, which ends the channels playing it. The index
// is ignored (FSOUND_FREE).
FSOUND_SAMPLE* FSOUND_Sample_Alloc(int a_iIndex, int a_iLength, unsigned int a_uiMode, int a_iFrequency, int a_iVolume, int a_iPan, int a_iPriority);
bool FSOUND_Sample_Upload(FSOUND_SAMPLE* a_pSample, const void* a_pData, unsigned int a_uiMode);
void FSOUND_Sample_Free(FSOUND_SAMPLE* a_pSample);

// Sample banks: every entry of a container becomes a sample. Null when the
// file cannot be opened; a file that is not a valid container opens and
// then reports FSOUND_OPEN_FAILED.
FMUSIC_MODULE* FMUSIC_LoadSongEx(const char* a_szName, int a_iOffset, int a_iLength, unsigned int a_uiMode, const int* a_piSampleList,
                                 int a_iSampleListCount);
int FMUSIC_GetOpenState(FMUSIC_MODULE* a_pModule);
int FMUSIC_GetNumSamples(FMUSIC_MODULE* a_pModule);
FSOUND_SAMPLE* FMUSIC_GetSample(FMUSIC_MODULE* a_pModule, int a_iIndex);
bool FMUSIC_FreeSong(FMUSIC_MODULE* a_pModule);

// Streams: the container's entries are its sub-streams.
FSOUND_STREAM* FSOUND_Stream_Open(const char* a_szName, unsigned int a_uiMode, int a_iOffset, int a_iLength);
int FSOUND_Stream_GetOpenState(FSOUND_STREAM* a_pStream);
int FSOUND_Stream_PlayEx(int a_iChannel, FSOUND_STREAM* a_pStream, FSOUND_DSPUNIT* a_pDSP, bool a_bStartPaused);
bool FSOUND_Stream_Stop(FSOUND_STREAM* a_pStream);
bool FSOUND_Stream_Close(FSOUND_STREAM* a_pStream);
bool FSOUND_Stream_SetSubStream(FSOUND_STREAM* a_pStream, int a_iIndex);
int FSOUND_Stream_GetNumSubStreams(FSOUND_STREAM* a_pStream);
unsigned int FSOUND_Stream_GetMode(FSOUND_STREAM* a_pStream);
bool FSOUND_Stream_SetMode(FSOUND_STREAM* a_pStream, unsigned int a_uiMode);
int FSOUND_Stream_GetTime(FSOUND_STREAM* a_pStream);
bool FSOUND_Stream_SetTime(FSOUND_STREAM* a_pStream, int a_iMilliseconds);
int FSOUND_Stream_GetLengthMs(FSOUND_STREAM* a_pStream);
