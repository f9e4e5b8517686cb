// Reads gate crash's data file: "Data/fuzz_muddata.kvz" opened for three
// computer players, their tuning, the scores and the lives summed.
#include "MiniGame/GateCrash/AGateCrashData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kMudDataPath = "Data/fuzz_muddata.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kMudDataPath, a_pData, a_uiSize);
    AGateCrashData oData;
    double dSum = oData.Load(3, kMudDataPath) ? 1.0 : 0.0;
    for (TINT32 i = 0; i < AGateCrashGame::NUM_PLAYERS; i++)
    {
      dSum += double(oData.m_aiLives[i]) + double(oData.m_aiScores[i]) + (oData.m_abTuningRead[i] ? 1 : 0);
      for (TFLOAT fValue : oData.m_aafTuning[i]) dSum += fValue;
    }
    fuzz::Keep(dSum);
  });
}
