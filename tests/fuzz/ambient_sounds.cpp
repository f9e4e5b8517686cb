// Reads an ambient-sound file (used in place): the records are played,
// faded and stopped through a day's phases with the listener near and far,
// paused, reset and unloaded.
#include "Helpers/AGameTimeManager.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/ASoundManager.h"
#include "fuzz/FuzzSound.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/Sound/ambient_fuzz.kvz"));
    fuzz::SoundScope oScope;
    ASoundManager* pSound = new ASoundManager;
    pSound->OnCreate();
    pSound->LoadWaveBanksInfo("soundmetadata");
    pSound->LoadSoundBank("fuzz", TFALSE, TTRUE);
    AGameTimeManager* pTime = new AGameTimeManager;
    AAmbientSoundManager* pAmbient = new AAmbientSoundManager;
    double dKept = 0.0;
    if (pAmbient->Load("Data/Sound/ambient_fuzz.kvz"))
    {
      for (TINT32 iPhase = 0; iPhase < 6; iPhase++)
      {
        pTime->ChangePhaseOfDay(iPhase % AGameTimeManager::NUM_DAY_PHASES, TTRUE, TFALSE);
        pAmbient->Update(0.1f);
        pSound->OnUpdate(0.5f);
        pAmbient->Update(0.1f);
      }
      pAmbient->SetPaused(TTRUE);
      pAmbient->SetPaused(TFALSE);
      pAmbient->Reset();
      pAmbient->Update(0.1f);
      dKept = pAmbient->GetNumSounds();
    }
    delete pAmbient;
    delete pTime;
    pSound->OnDestroy();
    delete pSound;
    fuzz::Keep(dKept);
  });
}
