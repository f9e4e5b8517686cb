// Reads the interaction event manager's quick-save record (the tag, the id
// counter, then the active and the kept lists of events by class name with
// each kind's fields), then walks and ages what loaded and saves it again.
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "fuzz/FuzzSupport.h"

#include <vector>

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<TUINT8> aBytes(a_pData, a_pData + a_uiSize);
    AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
    AInteractionEventManager* pEvents = new AInteractionEventManager;
    double dSum = pEvents->Load(&oBuffer);
    dSum += pEvents->GetNumActive();
    AInteractionEventManager::Cursor oCursor;
    for (AInteractionEvent* pEvent = pEvents->FirstEvent(&TGetClass(AInteractionEvent), oCursor); pEvent;
         pEvent = pEvents->NextEvent(&TGetClass(AInteractionEvent), oCursor))
      dSum += pEvent->GetCurrentStrength() + pEvent->GetCategories() + pEvent->GetId();
    pEvents->OnUpdate(1.0f);
    std::vector<TUINT8> aOut(4096);
    AHackedQuickSave::Buffer oOut(aOut.data(), TUINT32(aOut.size()));
    pEvents->Save(&oOut);
    dSum += oOut.GetCursor();
    fuzz::Keep(dSum);
    delete pEvents;
  });
}
