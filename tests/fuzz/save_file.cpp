// Reads save files: the header and its checksum, the slots' counts and
// indices, then each slot's quick save into the running game's managers,
// checked or not, and the profile's record of every slot as it lies.
#include <algorithm>
#include <cstring>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "Player/APlayerProfileManager.h"

#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    AGameTimeManager* pTime = new AGameTimeManager;
    APlayerProfileManager* pProfiles = new APlayerProfileManager;
    ASimPersistData* pPersist = new ASimPersistData;
    pPersist->CreatePlants();
    AHackedQuickSave* pQuickSave = new AHackedQuickSave;
    APlayerProgress* pProgress = new APlayerProgress(1, 4, 0, 0);

    const size_t uiSize = std::min<size_t>(a_uiSize, pProgress->GetSaveSize());
    memcpy(pProgress->GetSaveBuffer(), a_pData, uiSize);
    double dSum = pProgress->Validate();
    // The checksum made right, so that what follows it is read too.
    memcpy(pProgress->GetSaveBuffer(), a_pData, uiSize);
    pProgress->UpdateChecksum();
    dSum += pProgress->Validate();
    dSum += SaveLoadSKU::CheckSlots(pProgress) == nullptr;

    for (TINT32 i = 0; i < APlayerProgress::NUM_SAVE_SLOTS; i++)
    {
      APlayerProgress::SaveSlot* pSlot = pProgress->GetSlot(i);
      // The profile's record, as the front end and the check read it.
      TUINT8* pRecord = pSlot->m_aQuickSave + AHackedQuickSave::GetSlotDataOffset(AHackedQuickSave::BUFFER_PROFILE);
      AHackedQuickSave::Buffer oRecord(pRecord, AHackedQuickSave::ms_auiBufferSizes[AHackedQuickSave::BUFFER_PROFILE]);
      dSum += APlayerSimProfile::CheckRecord(&oRecord) == nullptr;
      oRecord.SetCursor(0);
      pProfiles->LoadMainProfile(&oRecord);
      // The slot's quick save into the game.
      if (pQuickSave->LoadFromSlotData(pSlot->m_aQuickSave, APlayerProgress::QUICKSAVE_SIZE))
      {
        pQuickSave->SetCurrentBufferIndex(0);
        pQuickSave->LoadDayState();
        pQuickSave->LoadWorld();
        dSum += pQuickSave->GetBuffer(0)->GetCursor();
      }
    }
    dSum += pProfiles->GetMainProfile()->GetNumUsedItems() + pProfiles->GetMainProfile()->GetPickups() + pPersist->GetFlags();
    fuzz::Keep(dSum);

    delete pProgress;
    delete pQuickSave;
    delete pPersist;
    delete pProfiles;
    delete pTime;
  });
}
