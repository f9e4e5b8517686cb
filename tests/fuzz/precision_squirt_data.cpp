// Reads the precision squirt's tuning file "Data/fuzz_sharpsquirt.kvz" for
// the variants 0, 5 and 9 and sums their rounds, with the time bonus of
// each round cleared at once.
#include "MiniGame/PrecisionSquirt/APrecisionSquirtData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtGame.h"

using namespace Vorlen;

namespace {

constexpr const char* kPrecisionSquirtDataPath = "Data/fuzz_sharpsquirt.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kPrecisionSquirtDataPath, a_pData, a_uiSize);
    double dSum = 0.0;
    for (TINT32 iVariant : {0, 5, 9})
    {
      APrecisionSquirtData oData;
      dSum += oData.Load(iVariant, kPrecisionSquirtDataPath) ? 1.0 : 0.0;
      for (TINT32 iRound = 1; iRound <= APrecisionSquirtData::NUM_ROUNDS; iRound++)
      {
        dSum += double(oData.GetRound(iRound).m_fTimeLimit) + double(oData.GetRound(iRound).m_iTargets);
        // The time bonus of a round cleared at once.
        APrecisionSquirtGame oGame;
        APrecisionSquirtRules::AddLastRoundBonus(oGame, TTRUE, 0.0f, oData.GetRound(iRound).m_fTimeLimit);
        dSum += double(oGame.m_iTimeBonus);
      }
    }
    fuzz::Keep(dSum);
  });
}
