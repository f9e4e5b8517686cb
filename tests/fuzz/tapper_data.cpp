// Reads the tapper's tuning file: "Data/fuzz_tapper.kvz" loaded, every
// value and level walked; the mugs' points and the floats lie within what
// the game sums and converts.
#include "MiniGame/Tapper/ATapperData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include <cmath>
#include <cstdlib>

using namespace Vorlen;

namespace {

constexpr const char* kTapperPath = "Data/fuzz_tapper.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kTapperPath, a_pData, a_uiSize);
    ATapperData* pData = new ATapperData;
    double dSum = pData->Load(kTapperPath) ? 1.0 : 0.0;
    for (TINT32 i = 0; i < ATapperData::NUM_INTS; i++) dSum += pData->GetInt(i);
    for (TINT32 i = 1; i <= 4; i++)
      fuzz::Require(abs(pData->GetInt(i)) <= AMiniGameDataFile::MAX_POINTS, "a mug's points beyond what the scores sum");
    for (TINT32 i = 0; i < ATapperData::NUM_FLOATS; i++)
    {
      dSum += pData->GetFloat(i);
      fuzz::Require(fabsf(pData->GetFloat(i)) <= AMiniGameDataFile::MAX_MAGNITUDE, "a float that is no number or beyond a million");
    }
    for (TINT32 i = 0; i < pData->GetNumLevels(); i++)
    {
      const TapperLevel* pLevel = pData->GetLevel(i);
      dSum += double(pLevel->m_iNumLanes) + double(pLevel->m_iQuota) + pLevel->m_fParTime + pLevel->m_afKindWeights[3];
    }
    for (TINT32 i = 0; i < ATapperData::NUM_VARIANTS; i++) dSum += pData->GetLevelsForVariant(i);
    fuzz::Keep(dSum);
    delete pData;
  });
}
