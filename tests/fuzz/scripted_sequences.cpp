// Loads a scripted-sequence file through the controller, binds no actors,
// plays it for a few frames, skips it to flag 3, plays on and stops it.
// Every record of every track is also handed to a sequence camera (without
// a model): whatever the file says, its field of view stays a finite number.
#include <cmath>
#include <cstdlib>

#include "Cameras/ACamera.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "Presentation/Sequences/ASSeq.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Units/Core/ASSeqActorData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

void CheckSSeqCameraFinite(const ACamera& a_rCamera, const ASSeqCameraHelper& a_rHelper)
{
  if (!std::isfinite(a_rCamera.GetFOV()) || !std::isfinite(a_rHelper.GetTargetFOV())) abort();
}

void DriveSSeqCamera(const ASSeq& a_rSequence)
{
  ACamera oCamera;
  oCamera.SetFOV(1.0f);
  ASSeqCameraHelper oHelper;
  oHelper.SetCamera(&oCamera);
  for (TINT32 i = 0; i < a_rSequence.GetNumTracks(); i++)
    for (const ASSeqCommand* pCommand = a_rSequence.GetFirstCommand(i); pCommand->GetType() != SSEQCMD_END; pCommand = pCommand->GetNext())
    {
      oHelper.StartCommand(pCommand->GetType(), pCommand);
      CheckSSeqCameraFinite(oCamera, oHelper);
    }
  oHelper.OnDetach();
}

}  // namespace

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
      if (oProbe.Load("fuzz.qmx", TVector4())) DriveSSeqCamera(oProbe);
      if (oProbe.GetName() && pController->StartSequence(oProbe.GetName(), "fuzz.qmx", 0.0f, 0.5f))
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
