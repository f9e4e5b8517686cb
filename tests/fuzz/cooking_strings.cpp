// Reads the cook's animation names: "Data/fuzz_cookingstrings.kvz" opened
// as a resource file and its "cookingstrings" table read.
#include <cstring>

#include "File/TKVZ.h"
#include "MiniGame/Cooking/ACookingMiniGame.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

constexpr const char* kCookingStringsPath = "Data/fuzz_cookingstrings.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kCookingStringsPath, a_pData, a_uiSize);
    TKVZ oFile;
    // A file that doesn't load ends the run here, before any name is read or kept.
    if (oFile.Load(TString8(kCookingStringsPath), 0) != TKVZ::LOAD_OK) return;
    // Zeroed first, so a slot the reader leaves unfilled is null and the loop below can tell.
    const char* aszNames[ACookingMiniGame::NUM_ANIMATIONS] = {};
    const TINT32 iCount = ACookingMiniGame::ReadCookingStrings(oFile, aszNames);
    double dSum = iCount;
    // A null name adds -1 and an empty one 0: three names "Bat", null and "" give 3 + 3 - 1 + 0 =
    // 5.
    for (TINT32 i = 0; i < iCount; i++) dSum += aszNames[i] ? double(std::strlen(aszNames[i])) : -1.0;
    fuzz::Keep(dSum);
  });
}
