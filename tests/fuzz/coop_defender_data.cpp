// Reads the coop defender's tuning file "Data/fuzz_coop.kvz" for levels 0,
// 2 and -1: the row, the thieves' records and texts, the waves and the
// hens' icon summed, and the result rows of a game ending with every hen
// left.
#include <string.h>

#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderRules.h"

using namespace Vorlen;

namespace {

constexpr const char* kCoopDataPath = "Data/fuzz_coop.kvz";

double SumCoopData(const AChickenCoopDefenderData& a_rData)
{
  const AChickenCoopDefenderGameRow* pRow = a_rData.GetRow();
  double dSum = double(pRow->fTimeLimit) + double(pRow->iHens) + double(pRow->iLives) + double(pRow->fWaveInterval);
  for (const AHotSpotKindRow& rKind : pRow->aKinds) dSum += double(rKind.fSize) + double(rKind.iPoints);
  for (TINT32 i = 0; i < a_rData.GetWaveCount(); i++) dSum += double(a_rData.GetWaves()[i].iCoyotes) + double(a_rData.GetWaves()[i].iEvil);
  for (TINT32 i = 0; i < AChickenCoopDefenderData::NUM_THIEF_KINDS; i++)
  {
    const AChickenCoopDefenderThiefData& rThief = a_rData.GetThiefData()[i];
    dSum += double(rThief.fFleeSpeed) + double(rThief.iHits);
    if (rThief.pCarryName1) dSum += double(strlen(rThief.pCarryName1.Get()));
    if (rThief.pCarryName2) dSum += double(strlen(rThief.pCarryName2.Get()));
  }
  if (a_rData.GetHenIcon()) dSum += double(strlen(a_rData.GetHenIcon()));
  // The result rows of a game that ends with every hen left, at each level.
  AChickenCoopDefenderRules::Tally oTally;
  oTally.iHensLeft = pRow->iHens;
  oTally.iPoints = pRow->aKinds[0].iPoints;
  for (TINT32 iLevel = 0; iLevel < 4; iLevel++)
  {
    AChickenCoopDefenderRules::ResultRow aRows[AChickenCoopDefenderRules::MAX_RESULT_ROWS];
    const TINT32 iRows = AChickenCoopDefenderRules::GetResultRows(iLevel, oTally, AChickenCoopDefenderRules::GetPortraitScore(iLevel, oTally), aRows);
    for (TINT32 i = 0; i < iRows; i++) dSum += double(aRows[i].iValue);
  }
  return dSum + double(a_rData.GetHotSpotData()->fMaxOpacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kCoopDataPath, a_pData, a_uiSize);
    double dSum = 0.0;
    for (TINT32 iLevel : {0, 2, -1})
    {
      AChickenCoopDefenderData oData;
      if (oData.Load(iLevel, kCoopDataPath)) dSum += SumCoopData(oData);
    }
    fuzz::Keep(dSum);
  });
}
