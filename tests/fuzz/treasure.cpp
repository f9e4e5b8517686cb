// Reads the treasure data file ("Data/Treasure/Treasure.kvz"), places leaks
// from a locator file ("loc.kvz") in the sabotage stage of a quick-save
// record ("record") read first, spawns, finds and removes treasure, and
// saves the record again.
#include <vector>

#include "File/TKVZ.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/ATreasureManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// Runs one fuzz input through the treasure manager in the order its state builds up: the record is
// loaded, locator treasures are added, the kinds are enabled, and only then does spawning run. The
// treasures are then found and removed one at a time, and the manager is updated, saved,
// deactivated and deleted. Results are added to one sum that goes to fuzz::Keep.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<fuzz::File> oFiles = fuzz::SplitFiles(a_pData, a_uiSize, "Data/Treasure/Treasure.kvz");
    std::vector<TUINT8> aRecord;
    // When several files are named "record" the last one wins; with none, the buffer below has
    // size 0.
    for (const fuzz::File& rFile : oFiles)
      if (rFile.oName == "record") aRecord = rFile.oBytes;
    fuzz::Serve(oFiles);
    ATreasureManager* pTreasure = new ATreasureManager;
    pTreasure->Initialise();
    pTreasure->Activate();
    AHackedQuickSave::Buffer oRecord(aRecord.data(), TUINT32(aRecord.size()));
    pTreasure->Load(&oRecord);
    ATerrainLocatorList* pList = new ATerrainLocatorList;
    TKVZ* pLocators = new TKVZ;
    // The locator file is deleted here only when loading fails; after Create this function does
    // not free it.
    if (pLocators->Load("loc.kvz", 0) == TKVZ::LOAD_OK)
      pList->Create(pLocators);
    else
      delete pLocators;
    pTreasure->AddLocatorTreasures(pList, ATreasureManager::KIND_LEAK, "leak");
    pTreasure->AddLocatorTreasures(pList, 0, "");
    for (TUINT32 k = 0; k < 8; k++) pTreasure->SetKindEnabled(k, TTRUE);
    pTreasure->UpdateSpawning();
    double dSum = 0.0;
    // Each pass removes the treasure it found, so the next search meets a smaller set. The bound
    // ends the loop even if a search keeps returning something.
    for (TINT32 i = 0; i < ATreasureManager::MAX_TREASURES + 2; i++)
    {
      const TVector4 vAt(0.0f, 0.0f, 0.0f, 1.0f);
      ATreasureManager::Treasure* pFound = pTreasure->FindTreasureInFront(vAt, TVector2(1.0f, 0.0f), 1e9f, ATreasureManager::KIND_ANY);
      if (!pFound) pFound = pTreasure->FindNearestTreasure(vAt, 1e9f);
      if (!pFound) break;
      dSum += pFound->m_cNumber + pTreasure->CountTreasures(pFound->m_cKind);
      pTreasure->RemoveTreasure(pFound);
    }
    // Starts at -1, so a kind below zero is asked for too.
    for (TINT32 k = -1; k <= 5; k++) dSum += pTreasure->CountTreasures(k) + pTreasure->GetTotalCreated(k);
    pTreasure->Update(20.0f);
    AHackedQuickSave::Buffer oSaved(65536);
    pTreasure->Save(&oSaved);
    dSum += oSaved.GetCursor() + pTreasure->GetSabotageStage() + pTreasure->GetLeakNumber();
    fuzz::Keep(dSum);
    pTreasure->Deactivate();
    delete pTreasure;
    delete pList;
  });
}
