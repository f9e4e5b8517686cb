// Reads the hints' save-slot block (the first 820 bytes of the input, the
// rest zero) into the hint record, deals hints over the note spots of a
// locator file ("loc.kvz"), collects, learns recipes and saves the block
// again.
#include <algorithm>
#include <vector>

#include "File/TKVZ.h"
#include "Helpers/AHintManager.h"
#include "Terrain/ATerrainLocatorList.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<fuzz::File> oFiles = fuzz::SplitFiles(a_pData, a_uiSize, "block");
    std::vector<TUINT8> aBlock(AHintManager::STATE_SIZE, 0);
    for (const fuzz::File& rFile : oFiles)
      if (rFile.oName == "block") std::copy_n(rFile.oBytes.begin(), std::min(rFile.oBytes.size(), aBlock.size()), aBlock.begin());
    fuzz::Serve(oFiles);
    double dSum = AHintManager::LoadState(aBlock.data(), TINT32(aBlock.size()));
    AHintManager* pHints = new AHintManager;
    ATerrainLocatorList* pList = new ATerrainLocatorList;
    TKVZ* pLocators = new TKVZ;
    if (pLocators->Load("loc.kvz", 0) == TKVZ::LOAD_OK)
      pList->Create(pLocators);
    else
      delete pLocators;
    pHints->LoadSpots(pList);
    pHints->SetNumHints(1000);
    for (TINT32 i = 0; i < 70; i++) dSum += pHints->CollectHint() + pHints->AddRecipe();
    dSum += AHintManager::GetNumCollectedHints() + AHintManager::GetNumRecipes() + AHintManager::HasFirstRecipe();
    std::vector<TUINT8> aSaved(AHintManager::STATE_SIZE);
    AHintManager::SaveState(aSaved.data(), TINT32(aSaved.size()));
    for (TUINT8 uiByte : aSaved) dSum += uiByte;
    fuzz::Keep(dSum);
    delete pHints;
    delete pList;
    AHintManager::ResetState();
  });
}
