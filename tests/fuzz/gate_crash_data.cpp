// Reads gate crash's data file: "Data/fuzz_muddata.kvz" opened for three
// computer players, their tuning, the scores and the lives summed; the
// scores and lives lie within what the result card multiplies.
#include "MiniGame/GateCrash/AGateCrashData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include <cstdlib>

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
      fuzz::Require(abs(oData.m_aiScores[i]) <= AMiniGameDataFile::MAX_POINTS, "a score beyond what the result card multiplies");
      fuzz::Require(oData.m_aiLives[i] >= 1 && oData.m_aiLives[i] <= AMiniGameDataFile::MAX_LIVES, "lives outside 1 to 99");
      for (TFLOAT fValue : oData.m_aafTuning[i]) dSum += fValue;
    }
    fuzz::Keep(dSum);
  });
}
