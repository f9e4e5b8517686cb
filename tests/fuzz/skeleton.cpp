// Reads skeletons from resource files (symbol "Skeleton"), bound to the
// keyframe library of the same file ("keylib"): poses of every sequence,
// and an instance playing them.
#include "File/TKVZ.h"
#include "fuzz/FuzzSupport.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TSkeleton.h"
#include "Render/TSkeletonInstance.h"

using namespace Vorlen;

// Loads the input as a resource file, takes a skeleton and a key library from it, and samples bone
// transforms directly before playing the same sequences through an instance. Either object may be
// missing: a skeleton without a library is still posed, and a library without a skeleton is still
// unloaded. Teardown runs from user to provider: instance, key library instance, library, file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uiSize)
{
  return fuzz::Run(a_pData, a_uiSize, [](const uint8_t* a_pData, size_t a_uiSize) {
    fuzz::Serve("skeleton.kvz", a_pData, a_uiSize);
    TKVZ oFile;
    if (oFile.Load("skeleton.kvz", 0) != TKVZ::LOAD_OK) return;
    TKeyframeLibraryManager oManager;
    TSkeleton* pSkeleton = TSkeleton::FromKVZ(oFile, "Skeleton");
    TKeyframeLibrary* pLibrary = oManager.LoadLibraryFromKVZ(&oFile, "keylib");
    if (pSkeleton)
    {
      if (pLibrary) pSkeleton->GetKeyLibraryInstance().Create(pLibrary);
      TFLOAT fSum = 0.0f;
      // The caps bound the work per input, since the file sets both counts: at most 8 sequences *
      // 5 times * 16 bones = 640 transforms.
      const TINT32 iSequences = pSkeleton->GetSequenceCount() < 8 ? pSkeleton->GetSequenceCount() : 8;
      const TINT32 iBones = pSkeleton->GetBoneCount() < 16 ? pSkeleton->GetBoneCount() : 16;
      for (TINT32 s = 0; s < iSequences; s++)
      {
        const TFLOAT fDuration = pSkeleton->GetSequence(s)->GetDuration();
        // Covers start, middle, exact end and, for sequences shorter than 7.5, a time past the
        // end.
        for (TFLOAT fTime : {0.0f, 0.3f, fDuration * 0.5f, fDuration, 7.5f})
          for (TINT32 b = 0; b < iBones; b++)
          {
            TMatrix44 oTransform;
            pSkeleton->GetBoneTransform(b, s, fTime, oTransform);
            fSum += oTransform.m_f41;
          }
      }
      fuzz::Keep(fSum);
      TSkeletonInstance* pInstance = pSkeleton->CreateInstance(TTRUE);
      if (pInstance)
      {
        for (TINT32 s = 0; s < iSequences; s++) pInstance->AddAnimation(TUINT16(s), 1.0f, 0.1f);
        for (int i = 0; i < 4; i++)
        {
          // Four steps advance the instance by one second in total.
          pInstance->UpdateTime(0.25f);
          pInstance->UpdateState(TTRUE);
        }
        pInstance->RemoveAllAnimations();
        pInstance->Delete();
      }
      pSkeleton->GetKeyLibraryInstance().Destroy();
    }
    if (pLibrary) oManager.UnloadLibrary(pLibrary);
    oFile.Close();
  });
}
