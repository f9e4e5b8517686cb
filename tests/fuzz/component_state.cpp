// Reads the quick-save records of unit components (the interaction
// component's tag, times and conversation history, then an inventory's
// stacks: count, carrier and unit type names), then asks the components
// what they loaded.
#include "GameInterface/AHackedQuickSave.h"
#include "Units/AInteractionComponent.h"
#include "Units/AInventoryComponent.h"
#include "Units/AInventoryComponentData.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<TUINT8> aBytes(a_pData, a_pData + a_uiSize);
    AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
    AInteractionComponent* pComponent = new AInteractionComponent;
    pComponent->LoadState(&oBuffer);
    double dSum = pComponent->GetTimeSinceLastInteraction() + pComponent->GetReadyTime();
    dSum += pComponent->CountConversationsWithin(60.0f) + pComponent->GetInteractionChance();
    pComponent->RecordConversation();
    dSum += pComponent->CountConversationsWithin(1.0e30f) + pComponent->UpdateIdle(1.0f);
    delete pComponent;

    // The rest of the input is an inventory's record; no unit manager, so
    // no stack gets a unit.
    AInventoryComponentData* pData = new AInventoryComponentData;
    AInventoryComponent* pInventory = new AInventoryComponent;
    pInventory->Initialise(pData, TNULL);
    pInventory->LoadState(&oBuffer);
    dSum += pInventory->GetItemCount() + pInventory->GetNumSpareItems() + pInventory->GetTotalCount();
    fuzz::Keep(dSum);
    delete pInventory;
    delete pData;
  });
}
