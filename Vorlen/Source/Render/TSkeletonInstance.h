// The animation state of one model instance's skeleton: the running base
// animations (blended by relative weight), the overlay animations (laid on
// the base pose one after another by their own weight), and the resulting
// pose and skinning matrix of every animated bone.
//
// One block holds the record, the bone states and every animation slot:
// nothing is allocated after TSkeleton::CreateInstance. Each frame:
//
//   pInstance->UpdateTime(fDeltaTime);   // clocks and weights, once per frame
//   pInstance->UpdateState(TFALSE);      // keys sampled, matrices rebuilt, once per frame
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Render/TAnimation.h"
#include "Render/TSkeleton.h"
#include "Vorlen/TQList.h"

namespace Vorlen {

struct TSkeletonInstanceBone
{
  // The current local pose.
  TQuaternion m_Rotation;
  TVector3 m_Position;
  // The skinning matrix: the inverse bind transform, then the current
  // model-space transform; identity in the bind pose.
  TMatrix44 m_Transform;
};

class TSkeletonInstance
{
public:
  enum : TUINT32
  {
    FLAG_UpdateState = 1,  // UpdateTime rebuilds the state when it ends
  };

  // Built in place by TSkeleton::CreateInstance.
  TSkeletonInstance(TSkeleton* a_pSkeleton, TUINT32 a_uiSize, TSkeletonInstanceBone* a_pBones, TUINT8* a_pSlots);
  ~TSkeletonInstance();
  TSkeletonInstance(const TSkeletonInstance&) = delete;
  // Takes the other's state: flags, clocks, bone poses and every animation,
  // each into the slot of the same number in this instance's own block and
  // into the same list. Only between instances of one skeleton: any other
  // is refused (reported).
  TSkeletonInstance& operator=(const TSkeletonInstance& a_rOther);

  // Releases the instance and its block.
  void Delete();
  // The same; nothing for null.
  static void Delete(TSkeletonInstance* a_pInstance)
  {
    if (a_pInstance) a_pInstance->Delete();
  }

  TAnimation* AddAnimation(TUINT16 a_uiSequence, TFLOAT a_fWeight, TFLOAT a_fBlendInTime)
  {
    return AddAnimationFull(a_uiSequence, a_fWeight, a_fBlendInTime, 0.0f, 0);
  }
  // Starts the sequence, or restarts it when it runs; when every slot is in
  // use the weakest base animation (an overlay one when no base one runs)
  // makes room. Null for a sequence the skeleton does not have.
  TAnimation* AddAnimationFull(TUINT16 a_uiSequence, TFLOAT a_fWeight, TFLOAT a_fBlendInTime, TFLOAT a_fBlendOutTime, TUINT16 a_uiFlags);
  TAnimation* GetAnimation(TUINT16 a_uiSequence) const;
  // Blends the animation out over a_fBlendOutTime, or frees it at once; a
  // soft-stopping animation blends out over one second instead.
  void RemoveAnimation(TAnimation* a_pAnimation, TFLOAT a_fBlendOutTime);
  void RemoveAllAnimations();
  void RemoveAllBaseAnimations();

  void UpdateTime(TFLOAT a_fDeltaTime);
  // With a_bForce false, at most once per frame.
  void UpdateState(TBOOL a_bForce);
  // Marks this frame's state as built without building it.
  void UpdateStateFrame();
  void SetStateFromBasePose();

  // The bone's current model-space transform (an attachment bone's bind
  // transform).
  TMatrix44& GetBoneTransformCurrent(TINT32 a_iBone, TMatrix44& a_rOutTransform) const;
  // The same in one shared matrix, valid until the next call.
  const TMatrix44& GetBoneTransformCurrent(TINT32 a_iBone) const;

  const TSkeletonInstanceBone& GetBone(TUINT32 a_uiIndex) const;
  TSkeletonInstanceBone* GetBones() const { return m_pBones; }
  TSkeleton* GetSkeleton() const { return m_pSkeleton; }
  TUINT32 GetFlags() const { return m_uiFlags; }
  void SetFlags(TUINT32 a_uiFlags) { m_uiFlags = a_uiFlags; }
  TINT32 GetBoneID(const char* a_szName) const { return m_pSkeleton->GetBoneID(a_szName, 0); }

  const TQList<TAnimation>& GetBaseAnimations() const { return m_BaseAnimations; }
  const TQList<TAnimation>& GetOverlayAnimations() const { return m_OverlayAnimations; }
  TINT32 GetBaseAnimationCount() const { return m_iBaseAnimationCount; }
  TINT32 GetOverlayAnimationCount() const { return m_iOverlayAnimationCount; }
  TFLOAT GetTotalBaseWeight() const { return m_fTotalBaseWeight; }
  TUINT32 GetSize() const { return m_uiSize; }

  TBOOL IsAnyAnimationPlaying() const { return !m_BaseAnimations.IsEmpty() || !m_OverlayAnimations.IsEmpty(); }
  TBOOL IsAnyBaseAnimationPlaying() const { return !m_BaseAnimations.IsEmpty(); }
  TBOOL IsAnyOverlayAnimationPlaying() const { return !m_OverlayAnimations.IsEmpty(); }

  // Every bone's model-space transform while a state is built; shared by
  // all instances.
  static TMatrix44 g_aForwardMatrices[TANIMATION_MAXBONES];

private:
  TBOOL IsOverlay(const TAnimation* a_pAnimation) const;

  TUINT32 m_uiFlags;
  TUINT32 m_uiSize;
  TSkeleton* m_pSkeleton;
  TINT16 m_iBaseAnimationCount;
  TINT16 m_iOverlayAnimationCount;
  TQList<TAnimation> m_BaseAnimations;
  TQList<TAnimation> m_OverlayAnimations;
  TQList<TAnimation> m_FreeAnimations;
  TSkeletonInstanceBone* m_pBones;
  TUINT8* m_pSlots;
  TFLOAT m_fTotalBaseWeight;
  TUINT32 m_uiTimeFrame;
  TUINT32 m_uiStateFrame;
};

}  // namespace Vorlen
