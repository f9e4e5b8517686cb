// Reads the car chase's tuning file: "Data/fuzz_carchase.kvz", its eight
// floats and its integer summed.
#include "MiniGame/CarChase/ACarChaseData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kCarChaseTuningPath = "Data/fuzz_carchase.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kCarChaseTuningPath, a_pData, a_uiSize);
    ACarChaseData::Tuning oTuning;
    double dSum = ACarChaseData::LoadTuning(oTuning, kCarChaseTuningPath) ? 1.0 : 0.0;
    for (TFLOAT fValue : oTuning.m_afFloats) dSum += fValue;
    dSum += double(oTuning.m_iInt);
    fuzz::Keep(dSum);
  });
}
