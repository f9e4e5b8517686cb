// Reads a sound bank "Data/Sound/soundbank_fuzz.kvz" (the input's first
// file) over the wave-bank description "Data/Assets/lib_wavebank.kvz" (a
// joined file): in the full form, every sound played and the manager
// updated until its cues end, then unloaded; then in the streamed
// voice-over form, every line played and unloaded.
#include "fuzz/FuzzSound.h"
#include "Sound/ASoundManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/Sound/soundbank_fuzz.kvz"));
    fuzz::SoundScope oScope;
    ASoundManager* pManager = new ASoundManager;
    pManager->OnCreate();
    pManager->LoadWaveBanksInfo("soundmetadata");
    pManager->OnUpdate(0.05f);
    double dKept = 0.0;
    if (pManager->LoadSoundBank("fuzz", TFALSE, TTRUE))
      if (ASoundBank* pBank = pManager->FindSoundBank("fuzz"))
        for (TINT32 i = 0; i < pBank->m_iNumSounds && i < 32; i++)
        {
          const ASound& rSound = pBank->m_pSounds[i];
          dKept += rSound.GetNumTracks() + rSound.m_aSamples.size();
          const TINT32 iCue = pManager->PlayCueEx(rSound.m_iId, 1.0f, TFALSE, 0.0f, rSound.GetNumTracks() > 1 ? 1 : -1);
          pManager->FadeCue(iCue, 0.3f, 0.5f);
        }
    for (TINT32 i = 0; i < 8; i++)
    {
      FMODLayer::Mix(4410);
      pManager->OnUpdate(0.1f);
    }
    pManager->UnloadSoundBank("fuzz", TFALSE);
    if (pManager->LoadSoundBank("fuzz", TTRUE, TTRUE))
      if (ASoundBank* pBank = pManager->FindSoundBank("fuzz"))
        for (TINT32 i = 0; i < pBank->m_iNumSounds && i < 8; i++) dKept += pManager->PlayStreamedVO(pBank->m_pStreamedVOs[i].iId);
    pManager->OnUpdate(0.1f);
    pManager->UnloadSoundBank("fuzz", TTRUE);
    pManager->OnDestroy();
    delete pManager;
    fuzz::Keep(dKept);
  });
}
