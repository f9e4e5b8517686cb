// Reads a sound container of the FMOD stand-in: the table and data through
// the container reader, then, as a file, through the layer as a sample bank
// and as a stream, each sample played and mixed briefly.
#include "FMOD/FMOD.h"
#include "FMOD/FMODFSB.h"
#include "FMOD/FMODLayer.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<FMODFSB::Entry> oEntries;
    if (!FMODFSB::Read(a_pData, a_uiSize, oEntries)) return;
    double dKept = 0.0;
    for (const FMODFSB::Entry& rEntry : oEntries)
      dKept += double(rEntry.uiFrames) * rEntry.uiChannels + rEntry.uiRate + rEntry.uiOffset + rEntry.oName.size();
    FMODLayer::SetScripted(true);
    FSOUND_Init(44100, 8, 0);
    const std::string oPath = fuzz::WriteFile("bank.fsb", a_pData, a_uiSize);
    FMUSIC_MODULE* pModule = FMUSIC_LoadSongEx(oPath.c_str(), 0, 0, FSOUND_NONBLOCKING, nullptr, 0);
    while (FMUSIC_GetOpenState(pModule) == FSOUND_OPEN_PENDING)
    {
    }
    for (int i = 0; i < FMUSIC_GetNumSamples(pModule) && i < 8; i++)
    {
      const int iChannel = FSOUND_PlaySoundEx(FSOUND_FREE, FMUSIC_GetSample(pModule, i), nullptr, false);
      FSOUND_SetFrequency(iChannel, 96000);
      dKept += FSOUND_GetNumSubChannels(iChannel);
    }
    FSOUND_STREAM* pStream = FSOUND_Stream_Open(oPath.c_str(), FSOUND_NONBLOCKING, 0, 0);
    while (FSOUND_Stream_GetOpenState(pStream) == FSOUND_OPEN_PENDING)
    {
    }
    FSOUND_Stream_SetSubStream(pStream, FSOUND_Stream_GetNumSubStreams(pStream) - 1);
    FSOUND_Stream_PlayEx(FSOUND_FREE, pStream, nullptr, false);
    std::vector<int16_t> oMix;
    FMODLayer::Mix(512, &oMix);
    for (int16_t iValue : oMix) dKept += iValue;
    dKept += FSOUND_Stream_GetTime(pStream) + FSOUND_Stream_GetLengthMs(pStream);
    FSOUND_StopSound(FSOUND_ALL);
    FSOUND_Stream_Close(pStream);
    FMUSIC_FreeSong(pModule);
    FMODLayer::SetScripted(false);
    fuzz::Keep(dKept);
  });
}
