// Reads social flag-set files: the groups of flag names and the named mask
// groups, then asks the set about every flag it kept.
#include "Units/Core/AUnitFlagSet.h"

#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("Data/SocialGroups/Relationships.kvz", a_pData, a_uiSize);
    AUnitFlagSet* pSet = new AUnitFlagSet;
    double dSum = pSet->Load("Data/SocialGroups/Relationships.kvz");
    for (TINT32 i = 0; i < pSet->GetNumFlags(); i++)
    {
      dSum += pSet->GetFlagIndex(pSet->GetFlagName(i));
      dSum += pSet->CanSetFlag(0x55555555u, i);
      TUINT32 uiFlags = 0;
      pSet->AddGroupMask(uiFlags, i);
      TUINT32 uiMask = 0;
      dSum += uiFlags + pSet->GetMaskGroup(uiMask, pSet->GetFlagName(i)) + uiMask;
    }
    fuzz::Keep(dSum);
    delete pSet;
  });
}
