// Reads the games' line files from "Data/fuzz_line.kvz": a honey swarm's
// patrol line ("Line01"), walked as the swarm asks it, and the precision
// squirt's coin trail ("sharpsquirt"), its 240 coins laid and collected.
#include "MiniGame/AMiniGameSplineFile.h"
#include "MiniGame/HoneyCollecting/AHoneyCollectingGameRules.h"
#include "MiniGame/PrecisionSquirt/APrecisionSquirtCoins.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kMiniGameLinePath = "Data/fuzz_line.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kMiniGameLinePath, a_pData, a_uiSize);
    double dKept = 0.0;
    {
      AMiniGameSplineFile oPatrol("AHoneyCollectingGame", kMiniGameLinePath, AHoneyCollectingRules::PATROL_SYMBOLS[0]);
      for (TFLOAT fU : {0.0f, 0.25f, 0.5f, 0.999f})
      {
        TVector4 vPosition, vDirection;
        oPatrol.GetSpline().GetPositionAndDirection(fU, vPosition, vDirection);
        dKept += double(vPosition.x) + double(vDirection.z);
      }
      dKept += double(oPatrol.GetSpline().FindClosestParameter(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 100.0f));
    }
    AMiniGameSplineFile oTrail("APrecisionSquirt", kMiniGameLinePath, APrecisionSquirtCoins::SYMBOL);
    APrecisionSquirtCoins oCoins;
    for (TINT32 i = 0; i < APrecisionSquirtCoins::NUM_COINS; i++) oCoins.Place(i, APrecisionSquirtCoins::GetPlace(oTrail.GetSpline(), i));
    dKept += double(oCoins.Collect(TVector4(1.0f, 0.0f, 1.0f, 1.0f), TNULL)) + double(oCoins.GetPickups());
    fuzz::Keep(dKept);
  });
}
