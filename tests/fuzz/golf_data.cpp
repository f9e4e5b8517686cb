// Reads golf's data file: "Data/fuzz_golfdata.kvz" for levels 0 and 1, the
// course and its hole records summed, each hole's time limit scored as a
// ball holed at once.
#include "MiniGame/Golf/AGolfData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kGolfDataPath = "Data/fuzz_golfdata.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kGolfDataPath, a_pData, a_uiSize);
    double dSum = 0.0;
    for (TINT32 iAsked = 0; iAsked < 2; iAsked++)
    {
      AGolfGame oGame;
      TINT32 iLevel = iAsked;
      if (!AGolfData::Load(oGame, iLevel, kGolfDataPath)) continue;
      dSum += double(iLevel) + double(oGame.m_oCourse.m_iNumHoles);
      for (TINT32 i = 0; i < oGame.m_oCourse.m_iNumHoles; i++)
      {
        const TINT32 iHole = oGame.m_oCourse.m_aiHoles[i];
        dSum += double(iHole) + double(AGolfRules::GetTimePoints(oGame.m_oCourse.m_afTimeLimits[i], 0.0f));
        const AGolfHoleData& rHole = AGolfRules::GetHoleData(oGame, iHole);
        dSum += double(rHole.m_fRestitution) + double(rHole.m_fImpactFriction) + double(rHole.m_fRollThreshold) + double(rHole.m_fRollingFriction);
      }
    }
    fuzz::Keep(dSum);
  });
}
