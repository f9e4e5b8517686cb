// Reads a car chase hot-lap file: "Data/fuzz_hotlap1.kvz", every point of
// its profile summed.
#include "MiniGame/CarChase/ACarChaseData.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kCarChaseHotLapPath = "Data/fuzz_hotlap1.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kCarChaseHotLapPath, a_pData, a_uiSize);
    ACarChaseProfile oProfile;
    double dSum = ACarChaseData::LoadProfile(oProfile, kCarChaseHotLapPath) ? 1.0 : 0.0;
    for (const ACarChaseProfilePoint& rPoint : oProfile) dSum += double(rPoint.m_fParameter) + double(rPoint.m_fSpeed);
    fuzz::Keep(dSum);
  });
}
