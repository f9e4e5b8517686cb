// Reads the quest list, the quest files it names and the tier table through
// the quest manager, then runs, saves and loads every quest once.
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestElement.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// Takes the quests one at a time through a full cycle: assign, complete, save, reset, load, reset.
// If Create fails, the manager is just deleted. The results are summed but not checked, so a
// failed load does not stop the loop.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(fuzz::SplitFiles(a_pData, a_uiSize, "Data/QuestLst.kvz"));
    AQuestManager* pQuests = new AQuestManager;
    double dSum = 0.0;
    if (pQuests->Create())
    {
      dSum += pQuests->GetNumTiers() + pQuests->GetNumTiersInAct(0) + pQuests->GetAbsQuestTier(3, 1);
      // One block of 8192 bytes serves all quests; it is not zeroed again between them.
      std::vector<TUINT8> aBytes(8192, 0);
      for (TINT32 i = 0; i < pQuests->GetNumQuests(); i++)
      {
        AQuest* pQuest = pQuests->GetQuest(i);
        // Both start at 0 so that the sum below reads set values even if FindQuestTier finds
        // nothing.
        TINT32 iAct = 0;
        TINT32 iTier = 0;
        dSum += pQuests->FindQuestTier(i, &iAct, &iTier) != TNULL;
        dSum += iAct + iTier + pQuest->GetNumElements() + pQuest->GetFlags() + pQuest->GetTime();
        for (TINT32 e = 0; e < pQuest->GetNumElements(); e++)
        {
          const TWCHAR* wszText = TNULL;
          if (pQuest->GetElement(e)->GetDescription(&wszText) && wszText) dSum += wszText[0];
        }
        AQuestInstance* pInstance = pQuests->AssignQuest(TNULL, pQuest->GetName());
        // A quest that cannot be assigned is skipped before anything is saved.
        if (!pInstance) continue;
        pInstance->Update(1.0f);
        // The first update sees the quest still open, the second sees all its elements complete.
        pInstance->SetAllElementsResult(AQuestInstance::RESULT_COMPLETE);
        pInstance->Update(1.0f);
        AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
        pQuests->Save(&oBuffer);
        pQuests->OnUpdate(1.0f);
        pQuests->OnUpdate(1.0f);
        pQuests->Reset();
        // Saving moved the cursor, so it goes back to 0 for Load to read the same record from its
        // start.
        oBuffer.SetCursor(0);
        dSum += pQuests->Load(&oBuffer);
        pQuests->Reset();
      }
    }
    fuzz::Keep(dSum);
    delete pQuests;
  });
}
