// Reads the wave-bank description "Data/Assets/lib_wavebank.kvz" through
// the sound manager: its banks and their waves, and its categories; then
// asks every bank for its waves, and loads and unloads it.
#include "fuzz/FuzzSound.h"
#include "Sound/ASoundManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/Assets/lib_wavebank.kvz", a_pData, a_uiSize);
    fuzz::SoundScope oScope;
    ASoundManager* pManager = new ASoundManager;
    pManager->OnCreate();
    double dKept = pManager->LoadWaveBanksInfo("soundmetadata") ? 1.0 : 0.0;
    for (auto it = ASoundManager::ms_WaveBanks.Begin(); it != ASoundManager::ms_WaveBanks.End(); it++)
    {
      AWaveBank* pBank = it->second;
      for (TINT32 i = 0; i < pBank->GetNumWaves(); i++) dKept += pBank->GetWaveFrequency(i) + pBank->GetWaveLength(i) + pBank->GetWave(i)->iFlags;
      dKept += pManager->LoadWaveBankSamples(pBank->GetName().GetString(), 0, -1) ? 1.0 : 0.0;
      pManager->UnloadWaveBankSamples(pBank->GetName().GetString());
    }
    dKept += pManager->GetCategoryIndex("VO");
    pManager->OnDestroy();
    delete pManager;
    fuzz::Keep(dKept);
  });
}
