// Loads the replay manager's record from a quick-save buffer over the input
// and saves it again.
#include <vector>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/AReplayManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

// Loads the record into a fresh replay manager, reads each game on its linked list and saves the
// result. The list is walked and saved whatever Load returns, as that value is only summed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    // The input is const, so the buffer works on a copy.
    std::vector<TUINT8> aBytes(a_pData, a_pData + a_uiSize);
    AReplayManager* pReplays = new AReplayManager;
    AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
    double dSum = pReplays->Load(&oBuffer);
    for (AReplayableGame* pGame = pReplays->GetFirstReplay(); pGame; pGame = pGame->GetNext())
      dSum += pGame->GetNumAvailableLevels() + pGame->GetStatus() + pGame->GetValue(2);
    // A separate buffer keeps Save from writing over the loaded bytes.
    AHackedQuickSave::Buffer oSaved(1024);
    dSum += pReplays->Save(&oSaved) + oSaved.GetCursor();
    fuzz::Keep(dSum);
    delete pReplays;
  });
}
