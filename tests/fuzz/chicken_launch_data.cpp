// Reads chicken launch's tuning file: "Data/fuzz_cfp_data.kvz" into the
// defaults, every value summed; the power marks lie within [0, 1].
#include "MiniGame/ChickenLaunch/AChickenFireData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kChickenDataPath = "Data/fuzz_cfp_data.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kChickenDataPath, a_pData, a_uiSize);
    // Starts from the constructor's values. The sum and the range check below run even when
    // LoadData returns false, so the marks must be in range after a failed load as well.
    AChickenFireTuning oTuning;
    double dSum = AChickenFireData::LoadData(oTuning, kChickenDataPath) ? 1.0 : 0.0;
    dSum += oTuning.m_fMinBash + oTuning.m_fUnderPowerBash + oTuning.m_fOverPowerBash + oTuning.m_fIdealPowerBash + oTuning.m_fOverPowerTimeout +
            oTuning.m_fUnderPowerTimeout + oTuning.m_fLaunchTimeout + oTuning.m_fBashInc + oTuning.m_fBashRed + oTuning.m_fBoostTimeout +
            oTuning.m_fOrmondBoostAccel;
    // Both ends are allowed, so 0 and 1 pass. A NaN fails either comparison and is therefore
    // reported too, which a test for "below 0 or above 1" would let through.
    for (TFLOAT fMark : {oTuning.m_fUnderPowerBash, oTuning.m_fOverPowerBash, oTuning.m_fIdealPowerBash})
      fuzz::Require(fMark >= 0.0f && fMark <= 1.0f, "a power mark outside [0, 1]");
    fuzz::Keep(dSum);
  });
}
