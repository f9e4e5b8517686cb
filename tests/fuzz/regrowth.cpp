// Reads the regrowth data file ("Data\treeregrowth\treeregrowth.kvz"),
// places objects from a locator file ("loc.kvz") into it, grows, searches,
// takes and draws crate contents, then reads a quick-save record ("record")
// into it and saves it again.
#include <vector>

#include "ARandom.h"
#include "File/TKVZ.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "fuzz/FuzzSupport.h"
#include "support/TGameClock.h"

using namespace Vorlen;

namespace {

// Asks the regrowth manager about each type and all 256 group numbers, and sums the answers. The
// entry point below calls it twice on one manager, first after objects are placed and a new day
// has begun, then after the quick-save record is loaded, so both states are read. Types run from
// -1 to the type count inclusive, so with 10 types the first and last indices, -1 and 10, lie
// outside 0 to 9.
double RegrowthFuzzQueries(ARegrowthManager* a_pManager)
{
  double dSum = 0.0;
  for (TINT32 t = -1; t <= ARegrowthManager::GetNumTypes(); t++)
  {
    dSum += double(a_pManager->GetScreenNameId(t)) + a_pManager->GetNumFruits(t) + a_pManager->GetNumRegrow(t);
    dSum += a_pManager->GetInteraction(t).IsEmpty() + a_pManager->GetUnitType(t).IsEmpty() + a_pManager->GetUnitTypeIfInteraction(t).IsEmpty();
    dSum += ARegrowthManager::HasTypeFlag(TUINT32(t), 0) + a_pManager->CountTypeObjectsAtStage(10000, t);
    ARegrowthManager::TypeMask oMask;
    oMask.FromTypeWithFlags(t);
    dSum += ARegrowthManager::TypeMatches(TUINT32(t), oMask);
    if (ARegrowthManager::TypeLists* pLists = a_pManager->GetTypeLists(t))
      for (auto it = pLists->m_oEmpty.Begin(); it != pLists->m_oEmpty.End(); ++it)
        if (const ARegrowthManager::CrateItem* pItem = it->GetCrateContents()) dSum += pItem->m_iCount;
  }
  for (TUINT32 g = 0; g < 256; g++) dSum += double(a_pManager->CountEmpty(TINT32(g))) + a_pManager->CountObjectsAtStage(g, 10000) + a_pManager->FindTypeOfGroup(g);
  return dSum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<fuzz::File> oFiles = fuzz::SplitFiles(a_pData, a_uiSize, "Data/treeregrowth/treeregrowth.kvz");
    std::vector<TUINT8> aRecord;
    // If several files are called "record", the last one wins; with none, aRecord stays empty and
    // Load gets a buffer of size 0.
    for (const fuzz::File& rFile : oFiles)
      if (rFile.oName == "record") aRecord = rFile.oBytes;
    fuzz::Serve(oFiles);
    AGameTimeManager* pTime = new AGameTimeManager;
    // The clock stands at 500 while objects are placed and moves to 600 before the first queries,
    // so 100 units have passed for growth.
    testsupport::TGameClock::SetTotalTime(*pTime, 500.0f);
    ARandom* pRandom = new ARandom;
    ARegrowthManager* pManager = new ARegrowthManager;
    pManager->ResetGrowthObject(TTRUE);
    pManager->Activate(TFALSE);
    ATerrainLocatorList* pList = new ATerrainLocatorList;
    TKVZ* pLocators = new TKVZ;
    // After a successful load the file is handed to the list and not deleted here; after a failed
    // one it is still ours to delete.
    if (pLocators->Load("loc.kvz", 0) == TKVZ::LOAD_OK)
      pList->Create(pLocators);
    else
      delete pLocators;
    TMatrix44 oPlace = TMatrix44::IDENTITY;
    // Only types with the fruit flag are placed, each under a newly allocated group id. This also
    // runs when the locator file failed to load, with a list that Create was never called on.
    for (TINT32 t = 0; t < ARegrowthManager::GetNumTypes(); t++)
      if (ARegrowthManager::HasTypeFlag(TUINT32(t), ARegrowthManager::TYPEBIT_FRUIT))
        pManager->CreateFromLocatorList(pList, oPlace, pManager->AllocateGroupId(), t, TFALSE);
    pManager->NewDay(TTRUE, TFALSE);
    testsupport::TGameClock::SetTotalTime(*pTime, 600.0f);
    double dSum = RegrowthFuzzQueries(pManager);
    ARegrowthManager::TypeMask oAll;
    oAll.AllBut(0);
    TINT32 iType = -1;
    dSum += pManager->FindObjectInFront(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector2(1.0f, 0.0f), oAll, iType, 5.0f, 0.5f) != TNULL;
    TVector4 vAt;
    dSum += pManager->TakeRandomObject(254, vAt);

    AHackedQuickSave::Buffer oRecord(aRecord.data(), TUINT32(aRecord.size()));
    // The record is loaded over a manager that already holds placed objects, not a fresh one.
    pManager->Load(&oRecord);
    dSum += RegrowthFuzzQueries(pManager);
    // Saving uses a buffer of its own, so the input's record is not overwritten.
    AHackedQuickSave::Buffer oSaved(65536);
    pManager->Save(&oSaved);
    dSum += oSaved.GetCursor();
    fuzz::Keep(dSum);
    delete pList;
    // The manager is deactivated and deleted before the random generator and the clock, which were
    // created ahead of it.
    pManager->Deactivate();
    delete pManager;
    delete pRandom;
    delete pTime;
  });
}
