// Reads the quick-save records of unit components (the interaction
// component's tag, times and conversation history; an inventory's stacks:
// count, carrier and unit type names; the game-event memory's tag and its
// two lists of event ids and values; the behaviour component's tag and
// activity; the profile's five masks), then asks each component what it
// loaded.
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Components/AUnitProfileComponent.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AUnitGameEventComponent.h"
#include "Units/Population/ANPCBehaviourComponent.h"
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

    // Events 1 to 3 exist; other ids name none.
    AInteractionEventManager* pEvents = new AInteractionEventManager;
    AInteractionEvent* aEvents[3];
    for (TINT32 i = 0; i < 3; i++)
    {
      aEvents[i] = pEvents->CreateEvent<AInteractionGiftEvent>();
      aEvents[i]->SetId(i + 1);
    }
    AHackedQuickSave::Buffer oEvents(aBytes.data(), TUINT32(aBytes.size()));
    AUnitGameEventComponent* pMemory = new AUnitGameEventComponent;
    pMemory->LoadState(&oEvents);
    for (TINT32 i = 0; i < 3; i++) dSum += pMemory->GetEventValue(aEvents[i]) + pMemory->HasEvent(aEvents[i]);
    dSum += double(pMemory->GetSecondListCount()) + double(pMemory->HasEventWithAnyFlag(0xFFFF));
    delete pMemory;
    delete pEvents;

    AHackedQuickSave::Buffer oNPC(aBytes.data(), TUINT32(aBytes.size()));
    ANPCBehaviourComponent* pNPC = new ANPCBehaviourComponent;
    pNPC->LoadState(&oNPC);
    dSum += double(pNPC->GetPendingActivity()) + double(pNPC->GetCurrentLocation());
    delete pNPC;

    AHackedQuickSave::Buffer oProfile(aBytes.data(), TUINT32(aBytes.size()));
    AUnitProfileComponent* pProfile = new AUnitProfileComponent;
    pProfile->LoadState(&oProfile);
    dSum += double(pProfile->GetInterests(0)) + double(pProfile->GetReputations(1));
    delete pProfile;
    fuzz::Keep(dSum);
  });
}
