/*
 * Builds the pose of one skeleton instance from its running animations. A fixed set of animation
 * slots moves between a free, a base and an overlay list: AddAnimationFull takes a slot,
 * RemoveAnimation fades it out or gives it back. UpdateTime runs first in a frame, advancing the
 * animations and summing the base weights. UpdateState then relies on that sum, samples the tracks
 * bone by bone, blends them and multiplies the matrices down the hierarchy. Frame numbers stored
 * by both keep a second call in the same frame from doing the work again.
 */
#include "Render/TSkeletonInstance.h"

#include <new>

#include "Core/TMemory.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TSystemManager.h"

namespace Vorlen {

TMatrix44 TSkeletonInstance::g_aForwardMatrices[TANIMATION_MAXBONES];

namespace {

// A slot is a TAnimation followed by one 16-bit key hint per animated bone, rounded up so that the
// next slot starts aligned. If the record took 48 bytes with alignment 8, five bones would give 58
// bytes, rounded to 64. Everything that walks the block must use this same size.
TUINT32 SlotSize(const TSkeleton* a_pSkeleton)
{
  const TUINT32 uiAlign = alignof(TAnimation) > 4 ? TUINT32(alignof(TAnimation)) : 4;
  return (TUINT32(sizeof(TAnimation)) + 2 * TUINT32(a_pSkeleton->GetAutoBoneCount()) + uiAlign - 1) / uiAlign * uiAlign;
}

TAnimation* Slot(TUINT8* a_pSlots, TUINT32 a_uiSlotSize, TINT32 a_iIndex)
{
  return reinterpret_cast<TAnimation*>(a_pSlots + TUINT32(a_iIndex) * a_uiSlotSize);
}

// The first animation of a list with the smallest weight.
TAnimation* FindWeakest(const TQList<TAnimation>& a_rList)
{
  // The strict comparison keeps the earlier of two equal weights: 0.3, 0.1, 0.1 gives the second
  // entry. An empty list gives null.
  TAnimation* pWeakest = TNULL;
  for (TAnimation* pAnimation = a_rList.Begin(); pAnimation != a_rList.End(); pAnimation = pAnimation->Next())
    if (!pWeakest || pAnimation->GetWeight() < pWeakest->GetWeight()) pWeakest = pAnimation;
  return pWeakest;
}

// Takes the slot out of whichever list holds it. The animation counts are left alone, so the
// caller has to adjust them.
void Unlink(TAnimation* a_pAnimation)
{
  static_cast<TQList<TAnimation>::TNode*>(a_pAnimation)->Remove();
}

}  // namespace

TSkeletonInstance::TSkeletonInstance(TSkeleton* a_pSkeleton, TUINT32 a_uiSize, TSkeletonInstanceBone* a_pBones, TUINT8* a_pSlots)
    : m_uiFlags(0), m_uiSize(a_uiSize), m_pSkeleton(a_pSkeleton), m_iBaseAnimationCount(0), m_iOverlayAnimationCount(0), m_pBones(a_pBones),
      m_pSlots(a_pSlots), m_fTotalBaseWeight(0.0f), m_uiTimeFrame(0), m_uiStateFrame(0)
{
  // The last slot ends up first in the free list.
  const TUINT32 uiSlotSize = SlotSize(a_pSkeleton);
  for (TINT32 i = 0; i < a_pSkeleton->GetAnimationMaxCount(); i++)
    m_FreeAnimations.PushFront(new (Slot(m_pSlots, uiSlotSize, i)) TAnimation());
}

// The list nodes are part of the slots, so the lists are emptied before the slots are destroyed.
// The skeleton must still exist here: its counts give the slot layout, and its instance count is
// lowered last.
TSkeletonInstance::~TSkeletonInstance()
{
  m_BaseAnimations.RemoveAll();
  m_OverlayAnimations.RemoveAll();
  m_FreeAnimations.RemoveAll();
  const TUINT32 uiSlotSize = SlotSize(m_pSkeleton);
  for (TINT32 i = 0; i < m_pSkeleton->GetAnimationMaxCount(); i++) Slot(m_pSlots, uiSlotSize, i)->~TAnimation();
  m_pSkeleton->m_iInstanceCount--;
}

void TSkeletonInstance::Delete()
{
  // The instance was built in place at the start of its block, so the destructor is called by hand
  // and the block, bones and slots included, is freed through this.
  this->~TSkeletonInstance();
  TFree(this);
}

TSkeletonInstance& TSkeletonInstance::operator=(const TSkeletonInstance& a_rOther)
{
  if (this == &a_rOther) return *this;
  // One skeleton means equal bone counts, slot counts and slot sizes, which the copying by index
  // below depends on.
  if (!TVERIFY_MSG(m_pSkeleton == a_rOther.m_pSkeleton, "TSkeletonInstance - instances of different skeletons")) return *this;

  m_uiFlags = a_rOther.m_uiFlags;
  m_iBaseAnimationCount = a_rOther.m_iBaseAnimationCount;
  m_iOverlayAnimationCount = a_rOther.m_iOverlayAnimationCount;
  m_fTotalBaseWeight = a_rOther.m_fTotalBaseWeight;
  // With the frame numbers copied too, a copy of an instance already updated this frame is not
  // advanced a second time.
  m_uiTimeFrame = a_rOther.m_uiTimeFrame;
  m_uiStateFrame = a_rOther.m_uiStateFrame;
  for (TINT32 i = 0; i < m_pSkeleton->GetAutoBoneCount(); i++) m_pBones[i] = a_rOther.m_pBones[i];

  m_BaseAnimations.RemoveAll();
  m_OverlayAnimations.RemoveAll();
  m_FreeAnimations.RemoveAll();
  const TUINT32 uiSlotSize = SlotSize(m_pSkeleton);
  const TINT32 iNumBones = m_pSkeleton->GetAutoBoneCount();
  for (TINT32 i = 0; i < m_pSkeleton->GetAnimationMaxCount(); i++)
  {
    TAnimation* pAnimation = Slot(m_pSlots, uiSlotSize, i);
    TAnimation* pSource = Slot(a_rOther.m_pSlots, uiSlotSize, i);
    // The node part of an assignment keeps the links as they are.
    *pAnimation = *pSource;
    // The copied owner would name the other instance, and AddAnimationFull frees a slot through
    // its owner, so it is pointed here.
    pAnimation->m_pOwner = pSource->m_pOwner ? this : TNULL;
    for (TINT32 b = 0; b < iNumBones; b++) pAnimation->GetKeyHints()[b] = pSource->GetKeyHints()[b];
  }

  // The lists in the other's order, slot for slot.
  struct ListPair
  {
    const TQList<TAnimation>* pFrom;
    TQList<TAnimation>* pTo;
  };
  const ListPair aLists[] = {{&a_rOther.m_BaseAnimations, &m_BaseAnimations},
                             {&a_rOther.m_OverlayAnimations, &m_OverlayAnimations},
                             {&a_rOther.m_FreeAnimations, &m_FreeAnimations}};
  // Pointers into the other block are turned into slot numbers: offset 128 with 64-byte slots is
  // slot 2. Order matters, since the first base animation starts the blend and later overlays
  // cover earlier ones.
  for (const ListPair& rPair : aLists)
  {
    for (TAnimation* pSource = rPair.pFrom->Begin(); pSource != rPair.pFrom->End(); pSource = pSource->Next())
    {
      const TUINT32 uiOffset = TUINT32(reinterpret_cast<TUINT8*>(pSource) - a_rOther.m_pSlots);
      rPair.pTo->PushBack(Slot(m_pSlots, uiSlotSize, TINT32(uiOffset / uiSlotSize)));
    }
  }
  return *this;
}

TBOOL TSkeletonInstance::IsOverlay(const TAnimation* a_pAnimation) const
{
  return m_pSkeleton->GetSequence(a_pAnimation->m_uiSequence)->IsOverlay();
}

TAnimation* TSkeletonInstance::GetAnimation(TUINT16 a_uiSequence) const
{
  for (TAnimation* pAnimation = m_BaseAnimations.Begin(); pAnimation != m_BaseAnimations.End(); pAnimation = pAnimation->Next())
    if (pAnimation->m_uiSequence == a_uiSequence) return pAnimation;
  for (TAnimation* pAnimation = m_OverlayAnimations.Begin(); pAnimation != m_OverlayAnimations.End(); pAnimation = pAnimation->Next())
    if (pAnimation->m_uiSequence == a_uiSequence) return pAnimation;
  return TNULL;
}

TAnimation* TSkeletonInstance::AddAnimationFull(TUINT16 a_uiSequence, TFLOAT a_fWeight, TFLOAT a_fBlendInTime, TFLOAT a_fBlendOutTime,
                                                TUINT16 a_uiFlags)
{
  if (a_uiSequence >= m_pSkeleton->GetSequenceCount()) return TNULL;

  // A sequence runs in one slot at most. When it is already running, its slot is reused in place,
  // so neither list nor count changes.
  TAnimation* pAnimation = GetAnimation(a_uiSequence);
  const TBOOL bNew = pAnimation == TNULL;
  if (bNew)
  {
    if (!m_FreeAnimations.IsEmpty())
    {
      pAnimation = m_FreeAnimations.Begin();
    }
    else
    {
      // Every slot runs: the weakest base animation makes room.
      TQList<TAnimation>* pIterateList = m_BaseAnimations.IsEmpty() ? &m_OverlayAnimations : &m_BaseAnimations;
      TASSERT(!pIterateList->IsEmpty());
      pAnimation = FindWeakest(*pIterateList);
      if (pAnimation && pAnimation->m_pOwner)
      {
        // Freed now, not blended out over a second.
        pAnimation->SetSoftStop(TFALSE);
        // This lowers the count and moves the slot to the free list, so both ways of finding a
        // slot meet at the unlinking below. It has to happen while m_uiSequence still holds the
        // old sequence, which decides the count to lower.
        pAnimation->m_pOwner->RemoveAnimation(pAnimation, 0.0f);
      }
    }
    if (!TVERIFY(TDebug_IsValidAddress( pAnimation ))) return TNULL;

    Unlink(pAnimation);
    if (m_pSkeleton->GetSequence(a_uiSequence)->IsOverlay())
    {
      m_OverlayAnimations.PushBack(pAnimation);
      m_iOverlayAnimationCount++;
    }
    else
    {
      m_BaseAnimations.PushBack(pAnimation);
      m_iBaseAnimationCount++;
    }
  }

  if (a_fWeight < 0.0f) a_fWeight = 0.0f;
  if (a_fWeight > 1.0f) a_fWeight = 1.0f;

  pAnimation->m_uiSequence = a_uiSequence;
  pAnimation->m_uiFlags = TUINT16(a_uiFlags | TAnimation::FLAG_Active);
  pAnimation->m_fSpeed = 1.0f;
  // A restarted animation keeps its present weight, so one restarted at 0.4 blends in from 0.4 and
  // does not drop to 0 first.
  if (bNew) pAnimation->m_fWeight = 0.0f;
  if (pAnimation->m_fWeight < 0.0f) pAnimation->m_fWeight = 0.0f;
  if (pAnimation->m_fWeight > 1.0f) pAnimation->m_fWeight = 1.0f;
  pAnimation->m_fBlendOutTime = a_fBlendOutTime;
  pAnimation->m_fDestWeight = a_fWeight;
  pAnimation->m_fTotalTime = 0.0f;
  pAnimation->m_fSeqTime = 0.0f;
  pAnimation->m_fBlendInTime = a_fBlendInTime;

  if (a_fBlendInTime <= 0.0f)
  {
    pAnimation->m_fWeight = pAnimation->m_fDestWeight;
    pAnimation->m_eState = TAnimation::STATE_Playing;
  }
  else
  {
    pAnimation->m_eState = TAnimation::STATE_BlendingIn;
  }

  pAnimation->m_pOwner = this;
  // The hints are key positions in the tracks played before, and the clock is back at 0.
  pAnimation->ResetKeyHints();
  return pAnimation;
}

void TSkeletonInstance::RemoveAnimation(TAnimation* a_pAnimation, TFLOAT a_fBlendOutTime)
{
  if (!a_pAnimation) return;
  // A free slot is not freed twice.
  if (!TVERIFY(TTRUE == a_pAnimation->IsActive())) return;

  // While fading, the animation stays in its list, counted and active, and goes on contributing to
  // the pose.
  if (a_fBlendOutTime > 0.0f)
  {
    a_pAnimation->m_fDestWeight = 0.0f;
    a_pAnimation->m_fBlendOutTime = a_fBlendOutTime;
    a_pAnimation->m_eState = TAnimation::STATE_BlendingOut;
  }
  else if (a_pAnimation->m_uiFlags & TAnimation::FLAG_SoftStop)
  {
    // The flag is cleared so that the soft stop happens once: a further call with time 0 frees the
    // slot.
    a_pAnimation->m_uiFlags &= ~TAnimation::FLAG_SoftStop;
    a_pAnimation->m_fWeight = 1.0f;
    a_pAnimation->m_fBlendOutTime = 1.0f;
    a_pAnimation->m_eState = TAnimation::STATE_BlendingOut;
    m_uiFlags |= FLAG_UpdateState;
  }
  else
  {
    if (IsOverlay(a_pAnimation))
      m_iOverlayAnimationCount--;
    else
      m_iBaseAnimationCount--;
    // Clearing the flags also drops the active mark, which is what the check at the top tests.
    a_pAnimation->m_uiFlags = 0;
    Unlink(a_pAnimation);
    m_FreeAnimations.PushFront(a_pAnimation);
  }
}

// A soft-stopping animation takes two passes: the first clears its flag and starts a fade, the
// second frees it. The loops therefore end with empty lists, and no fade is left running.
void TSkeletonInstance::RemoveAllAnimations()
{
  while (!m_BaseAnimations.IsEmpty()) RemoveAnimation(m_BaseAnimations.Begin(), 0.0f);
  while (!m_OverlayAnimations.IsEmpty()) RemoveAnimation(m_OverlayAnimations.Begin(), 0.0f);
}

void TSkeletonInstance::RemoveAllBaseAnimations()
{
  while (!m_BaseAnimations.IsEmpty()) RemoveAnimation(m_BaseAnimations.Begin(), 0.0f);
}

void TSkeletonInstance::UpdateTime(TFLOAT a_fDeltaTime)
{
  if (m_BaseAnimations.IsEmpty() && m_OverlayAnimations.IsEmpty()) return;
  const TUINT32 uiFrame = g_oSystemManager.GetFrameCount();
  if (m_uiTimeFrame == uiFrame) return;
  m_uiTimeFrame = uiFrame;

  // An update may free its animation: the next one is taken first.
  m_fTotalBaseWeight = 0.0f;
  for (TAnimation* pAnimation = m_BaseAnimations.Begin(); pAnimation != m_BaseAnimations.End();)
  {
    TAnimation* pNext = pAnimation->Next();
    if (pAnimation->UpdateTime(a_fDeltaTime)) m_fTotalBaseWeight += pAnimation->m_fWeight;
    pAnimation = pNext;
  }
  for (TAnimation* pAnimation = m_OverlayAnimations.Begin(); pAnimation != m_OverlayAnimations.End();)
  {
    TAnimation* pNext = pAnimation->Next();
    pAnimation->UpdateTime(a_fDeltaTime);
    pAnimation = pNext;
  }

  if (m_uiFlags & FLAG_UpdateState)
  {
    // Cleared before the build, so a request serves once. The unforced call also makes a later
    // UpdateState(TFALSE) in this frame return at once.
    m_uiFlags &= ~FLAG_UpdateState;
    UpdateState(TFALSE);
  }
}

void TSkeletonInstance::UpdateState(TBOOL a_bForce)
{
  if (m_BaseAnimations.IsEmpty() && m_OverlayAnimations.IsEmpty()) return;
  const TUINT32 uiFrame = g_oSystemManager.GetFrameCount();
  if (!a_bForce && m_uiStateFrame == uiFrame) return;
  if (!m_pSkeleton->GetKeyLibraryInstance().GetLibrary()) return;
  m_uiStateFrame = uiFrame;

  const t_fnQuatLerp fnInterp = m_pSkeleton->GetQInterpFn();
  if (!fnInterp) return;
  // Weights of 1.0 and 1.0 sum to 2 and are halved; a sum of 1 or less is left as it is.
  const TFLOAT fScale = m_fTotalBaseWeight > 1.0f ? 1.0f / m_fTotalBaseWeight : 1.0f;
  TASSERT(m_pSkeleton->GetAutoBoneCount() < TANIMATION_MAXBONES);

  const TINT32 iBones = m_pSkeleton->GetAutoBoneCount();
  TAnimation* const pFirstBase = m_BaseAnimations.Begin();
  // A bone that no track reaches keeps the local pose of the previous build, and its matrices are
  // still recomputed from it.
  for (TINT32 i = 0; i < iBones; i++)
  {
    // The shared matrices hold TANIMATION_MAXBONES bones.
    if (!TVERIFY(i < TANIMATION_MAXBONES)) break;

    TSkeletonInstanceBone& rState = m_pBones[i];
    const TSkeletonBone& rBone = *m_pSkeleton->GetBone(i);
    TFLOAT fAccumulated = 0.0f;
    TQuaternion oRotation;
    TVector3 vPosition;

    for (TAnimation* pAnimation = pFirstBase; pAnimation != m_BaseAnimations.End(); pAnimation = pAnimation->Next())
    {
      const TFLOAT fWeight = pAnimation->m_fWeight * fScale;
      // Written as a negated test so that a weight that is not a number is skipped as well.
      if (!(fWeight > 0.0f)) continue;
      const TSkeletonSequence& rSequence = *m_pSkeleton->GetSequence(pAnimation->m_uiSequence);
      const TSkeletonSequenceBone& rTrack = *rSequence.GetSequenceBone(i);
      if (rTrack.GetKeyCount() == 0) continue;
      if (!m_pSkeleton->SampleTrack(rTrack, TSkeletonKeyTime(pAnimation->m_fSeqTime, rSequence.GetDuration()), pAnimation->GetKeyHints()[i],
                                    fnInterp, rBone.GetPosition(), oRotation, vPosition))
        continue;

      if (pAnimation == pFirstBase)
      {
        fAccumulated = fWeight;
        rState.m_Rotation = oRotation;
        rState.m_Position = vPosition;
      }
      else
      {
        // Running average: weights 0.5, 0.3 and 0.2 blend with fractions 0.3 / 0.8 = 0.375, then
        // 0.2 / 1.0 = 0.2, which leaves the positions shares of 0.5, 0.3 and 0.2. If the first
        // animation was skipped for this bone, the sum is still 0, so the next one gets fraction 1
        // and replaces the old pose.
        fAccumulated += fWeight;
        const TQuaternion oFrom = rState.m_Rotation;
        fnInterp(rState.m_Rotation, oFrom, oRotation, fWeight / fAccumulated);
        rState.m_Position.Lerp(vPosition, fWeight / fAccumulated);
      }
    }

    for (TAnimation* pAnimation = m_OverlayAnimations.Begin(); pAnimation != m_OverlayAnimations.End(); pAnimation = pAnimation->Next())
    {
      if (pAnimation->m_fWeight == 0.0f) continue;
      const TSkeletonSequence& rSequence = *m_pSkeleton->GetSequence(pAnimation->m_uiSequence);
      const TSkeletonSequenceBone& rTrack = *rSequence.GetSequenceBone(i);
      if ((rTrack.GetFlags() & TSkeletonSequenceBone::FLAG_NoOverlay) || rTrack.GetKeyCount() == 0) continue;
      if (!m_pSkeleton->SampleTrack(rTrack, TSkeletonKeyTime(pAnimation->m_fSeqTime, rSequence.GetDuration()), pAnimation->GetKeyHints()[i],
                                    fnInterp, rBone.GetPosition(), oRotation, vPosition))
        continue;
      // Copied because the result is written to the same quaternion the blend starts from.
      const TQuaternion oFrom = rState.m_Rotation;
      // Overlay weights are not scaled by the base sum. Two overlays at 0.5 leave the base
      // position a share of 0.25, the first overlay 0.25 and the second 0.5.
      fnInterp(rState.m_Rotation, oFrom, oRotation, pAnimation->m_fWeight);
      rState.m_Position.Lerp(vPosition, pAnimation->m_fWeight);
    }

    TMatrix44 oLocal;
    oLocal.SetFromQuaternion(rState.m_Rotation);
    oLocal.GetTranslation3() = rState.m_Position;
    const TINT32 iParent = rBone.GetParentBone();
    // Parents come first; anything else is taken for a root.
    if (iParent < 0 || iParent >= i)
      g_aForwardMatrices[i] = oLocal;
    else
      g_aForwardMatrices[i].Multiply(g_aForwardMatrices[iParent], oLocal);
    // Undoes the bind transform, then applies the current one. The forward matrices are
    // overwritten by the next instance that builds, so what must last is stored here.
    rState.m_Transform.Multiply(g_aForwardMatrices[i], rBone.GetTransformInv());
  }
}

void TSkeletonInstance::UpdateStateFrame()
{
  // Dropping the pending request as well keeps UpdateTime from rebuilding; UpdateState(TTRUE)
  // still does.
  m_uiFlags &= ~FLAG_UpdateState;
  m_uiStateFrame = g_oSystemManager.GetFrameCount();
}

void TSkeletonInstance::SetStateFromBasePose()
{
  const TINT32 iBones = m_pSkeleton->GetAutoBoneCount();
  for (TINT32 i = 0; i < iBones; i++)
  {
    const TSkeletonBone& rBone = *m_pSkeleton->GetBone(i);
    m_pBones[i].m_Rotation = rBone.GetRotation();
    m_pBones[i].m_Position = rBone.GetPosition();
    // In the bind pose the model-space transform and the inverse bind transform cancel out.
    m_pBones[i].m_Transform.Identity();
  }
}

TMatrix44& TSkeletonInstance::GetBoneTransformCurrent(TINT32 a_iBone, TMatrix44& a_rOutTransform) const
{
  if (!TVERIFY_MSG(a_iBone >= 0 && a_iBone < m_pSkeleton->GetBoneCount(), "TSkeletonInstance::GetBoneTransformCurrent - no such bone"))
  {
    a_rOutTransform.Identity();
    return a_rOutTransform;
  }
  const TSkeletonBone& rBone = *m_pSkeleton->GetBone(a_iBone);
  // The skinning matrix ends in the inverse bind transform, so multiplying by the bind transform
  // leaves the model-space one. Attachment bones have no entry in m_pBones, which is why they are
  // told apart here.
  if (a_iBone < m_pSkeleton->GetAutoBoneCount())
    a_rOutTransform.Multiply(m_pBones[a_iBone].m_Transform, rBone.GetTransform());
  else
    a_rOutTransform = rBone.GetTransform();
  return a_rOutTransform;
}

const TMatrix44& TSkeletonInstance::GetBoneTransformCurrent(TINT32 a_iBone) const
{
  static TMatrix44 s_oTransform;
  return GetBoneTransformCurrent(a_iBone, s_oTransform);
}

const TSkeletonInstanceBone& TSkeletonInstance::GetBone(TUINT32 a_uiIndex) const
{
  static const TSkeletonInstanceBone s_oNoBone = {TQuaternion::IDENTITY, TVector3(0.0f, 0.0f, 0.0f), TMatrix44::IDENTITY};
  // Widening to 64 bits compares the unsigned index with the signed count without wrapping: a -1
  // passed in arrives as 4294967295 and is refused.
  if (!TVERIFY_TEXT(TINT64(a_uiIndex) < m_pSkeleton->GetAutoBoneCount(), "a_uiIndex < m_pSkeleton->GetAutoBoneCount()", "TASSERT"))
    return s_oNoBone;
  return m_pBones[a_uiIndex];
}

}  // namespace Vorlen
