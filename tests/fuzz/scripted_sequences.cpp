// Loads a scripted-sequence file through the controller, binds no actors,
// plays it for a few frames, skips it to flag 3, plays on and stops it.
#include "FSM/ASSeq.h"
#include "FSM/ASSeqController.h"
#include "Units/ASSeqActorData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/ScriptedSequence/fuzz.qmx", a_pData, a_uiSize);
    ASSeqController* pController = new ASSeqController;
    pController->CreateActorSlots(ASSeqActorData::NUM_ACTOR_KINDS);
    if (pController->LoadSequence("fuzz.qmx", TVector4(0.0f, 0.0f, 0.0f, 1.0f)))
    {
      // Started by the name it has, whatever it is.
      ASSeq oProbe;
      if (oProbe.Load("fuzz.qmx", TVector4()) && pController->StartSequence(oProbe.GetName(), "fuzz.qmx", 0.0f, 0.5f))
      {
        for (int i = 0; i < 8; i++) pController->OnUpdate(0.1f);
        if (pController->IsSeqPlaying()) pController->GetPlayingSequence(0)->JumpToFlag(3);
        for (int i = 0; i < 8; i++) pController->OnUpdate(0.25f);
      }
      fuzz::Keep(pController->GetNumLoadedSequences());
      pController->StopAll();
    }
    delete pController;
  });
}
