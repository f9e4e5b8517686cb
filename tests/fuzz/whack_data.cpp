// Reads whack-a-raccoon's tuning file: "Data/fuzz_whackarac.kvz" loaded,
// every level's spawn entries and every formation's holes walked; each
// entry's code is one the game decodes, and the Ints lie within what its
// scores sum.
#include "MiniGame/WhackARacc/AWhackARaccData.h"
#include "fuzz/FuzzSupport.h"
#include "MiniGame/AMiniGameDataFile.h"
#include <cstdlib>

using namespace Vorlen;

namespace {

// Loads the input as the tuning file and walks the levels, formations and loose values that the
// data object then holds. Most of what is read only goes into a sum for fuzz::Keep, while two
// properties are enforced with fuzz::Require: the lower bound of spawn codes and the size of the
// Ints.
constexpr const char* kWhackPath = "Data/fuzz_whackarac.kvz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve(kWhackPath, a_pData, a_uiSize);
    AWhackARaccData* pData = new AWhackARaccData;
    // A failed load adds 0 and does not stop the run, so the walks below must also hold for the
    // state that Load leaves behind.
    double dSum = pData->Load(kWhackPath) ? 1.0 : 0.0;
    for (TINT32 iLevel = 0; iLevel < pData->GetNumLevels(); iLevel++)
    {
      const AWhackARaccData::Level& rLevel = pData->GetLevel(iLevel);
      dSum += rLevel.m_iTargetScore + rLevel.m_fTimeLimit + rLevel.m_fMaxUpTime;
      for (TINT32 i = 0; i < rLevel.m_iNumEntries; i++)
      {
        dSum += rLevel.m_pEntries[i].m_fTime + rLevel.m_pEntries[i].m_iCode + rLevel.m_pEntries[i].m_fUpTime + rLevel.m_pEntries[i].m_iKind;
        fuzz::Require(rLevel.m_pEntries[i].m_iCode >= AWhackARaccData::CODE_ORMOND, "a spawn code below every character and formation");
      }
    }
    for (TINT32 i = 0; i < pData->GetNumFormations(); i++)
    {
      const AWhackARaccData::Formation* pFormation = pData->GetFormation(i);
      dSum += pFormation->m_iCount;
      // Goes over the whole hole array and not just the first m_iCount entries.
      for (TINT32 iHole : pFormation->m_aiHoles) dSum += iHole;
    }
    for (TINT32 iValue : pData->m_aiInts)
    {
      dSum += iValue;
      // The limit applies to both signs, so a value of -MAX_POINTS still passes.
      fuzz::Require(abs(iValue) <= AMiniGameDataFile::MAX_POINTS, "an Int beyond what the scores sum");
    }
    for (TFLOAT fValue : pData->m_afFloats) dSum += fValue;
    fuzz::Keep(dSum);
    delete pData;
  });
}
