// Reads the interaction manager's priority types, activity set and
// interaction file, walks what loaded, then reads a persistent-latch record
// (the input's file "latches") and writes it back.
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// The input is split into named files, the manager is created from them and walked, and the latch
// record is then loaded and saved on that same manager. A failed creation skips all of this except
// the report of the sum.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<fuzz::File> aFiles = fuzz::SplitFiles(a_pData, a_uiSize, "Data/Interactions/prioritytypes.kvz");
    std::vector<TUINT8> aLatches;
    // The latch record goes to the manager as bytes in memory, so it is copied out here. A later
    // entry of the same name replaces an earlier one; with none, aLatches stays empty and the load
    // below gets a buffer of size zero.
    for (const fuzz::File& rFile : aFiles)
      if (rFile.oName == "latches") aLatches.assign(rFile.oBytes.begin(), rFile.oBytes.end());
    fuzz::Serve(aFiles);
    AInteractionManager* pManager = new AInteractionManager;
    double dSum = 0.0;
    // A task whose creation fails deletes itself.
    if (!pManager->Create())
      pManager = TNULL;
    else
    {
      for (TINT32 i = 0; i < pManager->GetNumInteractions(); i++)
      {
        AInteraction* pInteraction = pManager->GetInteraction(i);
        dSum += pInteraction->GetPriority() + pInteraction->GetMinUnits() + pInteraction->GetMaxUnits() + pInteraction->GetFlags();
        for (TINT32 a = 0; a < pInteraction->GetNumActivities(); a++) dSum += pInteraction->GetActivity(a) != TNULL;
        // An interaction gives its requirements as indices into the manager's own table, so each
        // is looked up in two steps.
        for (TINT32 r = 0; r < pInteraction->GetNumRequirements(); r++) dSum += pManager->GetRequirement(pInteraction->GetRequirementIndex(r))->GetCategory();
      }
      for (TINT32 i = 0; i < pManager->GetNumActivities(); i++) dSum += pManager->GetActivityByIndex(i)->GetDataSize();
      dSum += pManager->AssignInteractionToAnyUnit(TPString8()) != TNULL;
      pManager->OnUpdate(0.1f);

      AHackedQuickSave::Buffer oBuffer(aLatches.data(), TUINT32(aLatches.size()));
      dSum += pManager->LoadPersistentLatches(oBuffer);
      dSum += pManager->GetNumPersistentLatches();
      std::vector<TUINT8> aOut(8192, 0);
      AHackedQuickSave::Buffer oOut(aOut.data(), TUINT32(aOut.size()));
      pManager->SavePersistentLatches(oOut);
      pManager->Reset();
    }
    // Kept before the early return, so a failed creation still reports its sum of 0.0.
    fuzz::Keep(dSum);
    if (!pManager) return;
    // The event manager is deleted through the scheduler, and before the manager, because the
    // manager is what hands out the pointer to it.
    TScheduler* pScheduler = g_oSystemManager.GetScheduler();
    if (pManager->GetEventManager() && pScheduler) pScheduler->DeleteTask(pManager->GetEventManager());
    delete pManager;
  });
}
