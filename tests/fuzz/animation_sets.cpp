// Reads named-animation sets: every "NamedAnimationSet" block of the tree at
// "Main" against the skeleton at "Skeleton" (when the file has one), with
// their animations, transitions and breakpoints; then plays each animation
// of the set on an instance of the skeleton for a few frames, so that the
// transitions and breakpoint scans run on what was read.
#include "Animation/ANamedAnimationSet.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TSystemManager.h"
#include "fuzz/FuzzSupport.h"

using namespace Vorlen;

namespace {

void Play(ANamedAnimationSet* a_pSet, TSkeleton* a_pSkeleton)
{
  TSkeletonInstance* pInstance = a_pSkeleton ? a_pSkeleton->CreateInstance(TTRUE) : TNULL;
  if (!pInstance) return;
  AVorlenAnimationInterface oInterface;
  oInterface.SetSkeletonInstance(pInstance);
  oInterface.SetAnimationSet(a_pSet);
  TUINT32 uiEvents = 0;
  const ANamedAnimationSet::t_Animations& rAnimations = a_pSet->GetAnimations();
  for (auto it = rAnimations.Begin(); it != rAnimations.End(); ++it)
  {
    oInterface.PlayAnimation(it->first, -1.0f, TFALSE);
    for (int iFrame = 0; iFrame < 4; iFrame++)
    {
      if (g_oSystemManager.m_pSystemTimer) g_oSystemManager.m_pSystemTimer->m_uiFrameCount++;
      pInstance->UpdateTime(0.3f);
      AVorlenAnimationInterface::AnimEventList oEvents;
      oInterface.Update(0.3f, oEvents);
      uiEvents += TUINT32(oEvents.GetNumEvents());
    }
  }
  fuzz::Keep(double(uiEvents) + double(a_pSet->GetBaseAnimationCount()));
  oInterface.ClearLists();
  oInterface.SetAnimationSet(TNULL);
  pInstance->Delete();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("sets.kvz", a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load("sets.kvz", 0) == TKVZ::LOAD_OK)
    {
      TSkeleton* pSkeleton = oFile.GetSymbolAddress("Skeleton") ? TSkeleton::FromKVZ(oFile, "Skeleton") : TNULL;
      if (const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile))
      {
        for (const PBProperties::PBProperty* pProperty = pMain->Begin(); pProperty != pMain->End(); pProperty++)
        {
          const PBPropertyValue* pValue = pProperty->GetValue();
          if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties) continue;
          TObjectRef<ANamedAnimationSet> oSet(new ANamedAnimationSet);
          oSet->Create(pValue->GetProperties(), pSkeleton);
          Play(oSet, pSkeleton);
        }
      }
    }
    oFile.Close();
  });
}
