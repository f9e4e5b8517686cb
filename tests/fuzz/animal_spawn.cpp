// Reads the animal spawn file into the population's own memory, then asks
// for its strings, quest data and saveable units and saves and loads its
// state.
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    // LoadSpawnData takes no path, so the input has to be served under this name before the call.
    fuzz::Serve("Data/Units/AnimalSpawn.kvz", a_pData, a_uiSize);
    AAnimalPopulationManager* pPopulation = new AAnimalPopulationManager;
    double dSum = pPopulation->LoadSpawnData();
    // Goes one table past the last and starts at index -1, so GetString must also cope with
    // arguments outside its tables; a null result adds nothing.
    for (TINT32 t = 0; t < AAnimalPopulationManager::NUM_STRING_TABLES + 1; t++)
      for (TINT32 i = -1; i < 40; i++)
        if (const char* szText = pPopulation->GetString(t, i)) dSum += szText[0];
    // May be null. FindQuestTierSpawn receives it as it is, while the TPString8 below is built
    // from an empty string instead.
    const char* szQuest = pPopulation->GetString(AAnimalPopulationManager::TABLE_QUEST, 1);
    dSum += pPopulation->FindQuestTierSpawn(TNULL, TNULL, szQuest) != TNULL;
    AUnitModelStaticData::ModelNameArray oNames;
    oNames.SetCapacity(10);
    pPopulation->GetQuestUnitNames(TPString8(szQuest ? szQuest : ""), oNames);
    dSum += oNames.GetCount() + pPopulation->IsSaveableUnit("lamb");
    pPopulation->Populate(5, TFALSE);
    // Each tier is cleared before the next is set, so the four are exercised one at a time between
    // the two Populate calls.
    for (TINT32 iTier = 0; iTier < 4; iTier++)
    {
      pPopulation->SetQuestTier(iTier, TFALSE, 0);
      pPopulation->ClearQuestTier(iTier, TNULL, 0);
    }
    pPopulation->Populate(6, TTRUE);
    // One zeroed block of 4096 bytes serves both saving and loading; its size is passed along so
    // that the buffer knows its end.
    std::vector<TUINT8> aBytes(4096, 0);
    AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
    pPopulation->SaveSpawnState(&oBuffer);
    pPopulation->SaveUnits(&oBuffer);
    // Back to the start, so that loading reads what was just written. The loads must keep the
    // order of the saves, state first and units second, because both share one cursor.
    oBuffer.SetCursor(0);
    dSum += pPopulation->LoadSpawnState(&oBuffer);
    dSum += pPopulation->LoadUnits(&oBuffer);
    fuzz::Keep(dSum);
    delete pPopulation;
  });
}
