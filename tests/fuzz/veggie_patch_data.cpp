// Reads the veggie-patch defender's tuning file "Data/fuzz_veggie.kvz" for
// levels 0, 2 and -1: the row, its locator names, thief tuning, waves and
// fence names summed, and the result rows of a game ending with the row's
// lives.
#include <string.h>

#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderRules.h"

using namespace Vorlen;

namespace {

constexpr const char* kVeggieDataPath = "Data/fuzz_veggie.kvz";

double SumVeggieData(const AVeggiePatchDefenderData& a_rData)
{
  double dSum = double(a_rData.GetRow()->fDuration) + double(a_rData.GetRow()->iLives) + double(a_rData.GetThiefParams()->fFleeSpeed) +
                double(a_rData.GetThiefAnimData()->afSpeeds[0]);
  // The result rows of a game that ends with the row's lives left.
  AVeggiePatchDefenderRules::ResultRow aRows[AVeggiePatchDefenderRules::MAX_RESULT_ROWS];
  AVeggiePatchDefenderRules::GetResultRows(1, 1, 1, a_rData.GetRow()->iLives, aRows);
  for (const AVeggiePatchDefenderRules::ResultRow& rRow : aRows) dSum += double(rRow.iValue);
  for (TINT32 iKind = 0; iKind < AVeggiePatchData::NUM_KINDS; iKind++)
    for (TINT32 i = 0; i < a_rData.GetLocatorCount(iKind); i++) dSum += double(strlen(a_rData.GetLocators(iKind)[i].pName.Get()));
  for (TINT32 i = 0; i < a_rData.GetWaveCount(); i++) dSum += double(a_rData.GetWaves()[i].iNumber) + double(a_rData.GetWaves()[i].fLength);
  for (TINT32 i = 0; i < AVeggiePatchDefenderData::NUM_FENCES; i++)
  {
    char acName[13];
    AVeggiePatchDefenderData::CopyFenceName(a_rData.GetFences()[i], acName);
    dSum += double(strlen(acName)) + double(a_rData.GetFences()[i].iDelay);
  }
  return dSum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kVeggieDataPath, a_pData, a_uiSize);
    double dSum = 0.0;
    for (TINT32 iLevel : {0, 2, -1})
    {
      AVeggiePatchDefenderData oData;
      if (oData.Load(iLevel, kVeggieDataPath)) dSum += SumVeggieData(oData);
    }
    fuzz::Keep(dSum);
  });
}
