// Reads chasing chicks' tuning file "Data/fuzz_chicks.kvz" for levels 0, 1
// and -1: the row, its settings and the display record summed; the kinds'
// points lie within what the result multiplies.
#include "MiniGame/ChasingChicks/AChasingChicksData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include <cstdlib>

using namespace Vorlen;

namespace {

constexpr const char* kChicksDataPath = "Data/fuzz_chicks.kvz";

// Gives 0 when the data has no row; otherwise adds up the row, its kinds, the AI settings if
// present, and the display record.
double SumChicksRow(const AChasingChicksData& a_rData)
{
  const AChasingChicksGameRow* pRow = a_rData.GetRow();
  if (!pRow) return 0.0;
  double dSum = double(pRow->fTimeLimit) + double(pRow->fHumanStunTime) + double(pRow->fComputerStunTime) + double(pRow->fStartLighting) +
                double(pRow->fEndLighting);
  for (const AHotSpotKindRow& rKind : pRow->aKinds)
  {
    dSum += double(rKind.fSize) + double(rKind.iPoints) + double(rKind.iCount);
    // The bound is on the magnitude, so negative points pass as far down as -MAX_POINTS. It is
    // checked for each kind, before any game code could multiply the points.
    fuzz::Require(abs(rKind.iPoints) <= AMiniGameDataFile::MAX_POINTS, "a kind's points beyond what the result multiplies");
  }
  // The settings are optional: a null pointer leaves the sum as it is.
  if (const AChasingChicksAISettings* pSettings = a_rData.GetAISettings()) dSum += double(pSettings->fShotCooldown) + double(pSettings->iThrowSpotChoice);
  const AHotSpotDisplayData* pDisplay = a_rData.GetHotSpotData();
  return dSum + double(pDisplay->fFadeStart) + double(pDisplay->fModelHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kChicksDataPath, a_pData, a_uiSize);
    double dSum = 0.0;
    // The same served file is read three times. Level -1 is no valid index, so it tests how Load
    // treats a level outside the table.
    for (TINT32 iLevel : {0, 1, -1})
    {
      // A new object for each level, so nothing read for one can show up in the next.
      AChasingChicksData oData;
      // Data is looked at only after a successful load; a refused level adds nothing and the loop
      // goes on.
      if (oData.Load(iLevel, kChicksDataPath)) dSum += SumChicksRow(oData) + double(oData.GetVariantCount());
    }
    fuzz::Keep(dSum);
  });
}
