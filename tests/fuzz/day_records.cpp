// Reads the quick-save records of the game clock and of the free-roam
// persistent data: the clock runs a day from what it read, the plants'
// heights come from the stages read.
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ASimPersistData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    std::vector<TUINT8> aBytes(a_pData, a_pData + a_uiSize);
    AHackedQuickSave::Buffer oBuffer(aBytes.data(), TUINT32(aBytes.size()));
    double dKept = 0.0;
    {
      AGameTimeManager oTime;
      oTime.OnDeserialize(&oBuffer);
      oTime.PopUpdateState();
      for (TINT32 i = 0; i < 40; i++) oTime.OnUpdate(37.0f);
      dKept += oTime.GetDayTime() + oTime.GetCurrentPhaseTimeLeft() + oTime.GetCurrentHour() + oTime.GetWeekDay();
    }
    {
      oBuffer.SetCursor(0);
      ASimPersistData oData;
      oData.CreatePlants();
      oData.Load(&oBuffer);
      for (TINT32 i = 0; i < ASimPersistData::NUM_PLANTS; i++) dKept += oData.GetPlants()[i].m_fHeight;
    }
    fuzz::Keep(dKept);
  });
}
