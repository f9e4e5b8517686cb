/*
 * Loads, builds and samples skeletons. FromKVZ checks a record in place and returns it, while
 * CreateBoneSet allocates one with its bones; CreateInstance lays out an instance, its bones and
 * its animation slots in a single block. For a pose, GetBoneTransform climbs through the parents,
 * GetBoneLocalTransform starts from the base pose, SampleTrack fetches keys from the key window,
 * and GetKeyPair finds the keys around a time. Sampling has no effect until the key window is
 * bound, and instances must be gone before a bone set is destroyed.
 */
#include "Render/TSkeleton.h"

#include <new>

#include "Core/TMemory.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

namespace {

// The interpolations a skeleton can choose; its field holds an index here.
const t_fnQuatLerp s_afnQInterp[TSkeleton::QINTERP_NUMOF] = {
    TQuaternion::Nlerp,
    TQuaternion::Slerp,
    TQuaternion::Nlerp,
};

constexpr TUINT32 kNameSize = 31;
// Key bytes read: time and rotation index, and a translation index.
constexpr TUINT32 kKeySizeRotation = 4;
constexpr TUINT32 kKeySizeTranslation = 6;

// The alignment must not be zero but need not be a power of two: 61 rounded to 4 gives 64, and 64
// stays 64.
TUINT32 RoundUp(TUINT32 a_uiValue, TUINT32 a_uiAlignment)
{
  return (a_uiValue + a_uiAlignment - 1) / a_uiAlignment * a_uiAlignment;
}

// A name of a_uiStoredLength characters equals a_szName of a_uiLength.
TBOOL NameMatches(TUINT8 a_uiStoredLength, const char* a_szStored, const char* a_szName, TUINT32 a_uiLength)
{
  return a_uiStoredLength == a_uiLength && a_uiLength <= kNameSize && T2String8::CompareNoCase(a_szStored, a_szName, a_uiLength) == 0;
}

// a_uiSize bytes from a_pStart share a byte with the skeleton record.
TBOOL InRecord(const TSkeleton& a_rSkeleton, const void* a_pStart, TUINT64 a_uiSize)
{
  // Tests two half-open ranges for overlap. With the record at 1000, ten bytes from 990 end just
  // before it, while eleven overlap; an empty range never does.
  const uintptr_t uiRecord = reinterpret_cast<uintptr_t>(&a_rSkeleton);
  const uintptr_t uiStart = reinterpret_cast<uintptr_t>(a_pStart);
  return a_uiSize > 0 && uiStart < uiRecord + sizeof(TSkeleton) && uiRecord < uiStart + a_uiSize;
}

// What is wrong with a skeleton in a file; null when nothing is. The record
// is written while it is used (its instance count, key window and
// interpolation), so nothing it leads to may lie inside it.
const char* CheckSkeleton(const TKVZRange& a_rRange, const TSkeleton& a_rSkeleton)
{
  // Counts are checked before they size a range, as a negative one would become huge when cast to
  // TUINT64.
  const TINT32 iBones = a_rSkeleton.GetBoneCount();
  const TINT32 iAutoBones = a_rSkeleton.GetAutoBoneCount();
  if (iBones < 0 || iAutoBones < 0 || iAutoBones > iBones) return "bone counts out of range";
  if (iAutoBones >= TANIMATION_MAXBONES) return "too many animated bones";
  if (a_rSkeleton.GetSequenceCount() < 0) return "sequence count out of range";
  if (a_rSkeleton.GetAnimationMaxCount() < 0) return "animation count out of range";
  // After this check a non-null library can only mean that the window was bound after loading,
  // which is what GetBoneLocalTransform tests for before it samples.
  if (a_rSkeleton.GetKeyLibraryInstance().GetLibrary()) return "a key window bound in the file";

  const TSkeletonBone* pBones = a_rSkeleton.GetBones();
  if (iBones > 0 && !a_rRange.ContainsRecords(pBones, TUINT64(iBones))) return "bones outside the file";
  if (InRecord(a_rSkeleton, pBones, TUINT64(iBones) * sizeof(TSkeletonBone))) return "bones inside the skeleton record";
  for (TINT32 i = 0; i < iBones; i++)
  {
    if (pBones[i].GetNameLength() > kNameSize) return "a bone name too long";
    // Parents must precede their children, so bone 3 may name -1 to 2 and bone 0 only -1.
    // GetBoneTransform would take a bone with any other parent for a root.
    const TINT32 iParent = pBones[i].GetParentBone();
    if (iParent < -1 || iParent >= i) return "a bone parent out of range";
  }

  const TINT32 iSequences = a_rSkeleton.GetSequenceCount();
  const TSkeletonSequence* pSequences = a_rSkeleton.GetSequences();
  if (iSequences > 0 && !a_rRange.ContainsRecords(pSequences, TUINT64(iSequences))) return "sequences outside the file";
  if (InRecord(a_rSkeleton, pSequences, TUINT64(iSequences) * sizeof(TSkeletonSequence))) return "sequences inside the skeleton record";
  for (TINT32 s = 0; s < iSequences; s++)
  {
    const TSkeletonSequence& rSequence = pSequences[s];
    if (rSequence.GetNameLength() > kNameSize) return "a sequence name too long";
    const TSkeletonSequenceBone* pTracks = rSequence.GetSequenceBones();
    if (iAutoBones > 0 && !a_rRange.ContainsRecords(pTracks, TUINT64(iAutoBones))) return "bone tracks outside the file";
    if (InRecord(a_rSkeleton, pTracks, TUINT64(iAutoBones) * sizeof(TSkeletonSequenceBone))) return "bone tracks inside the skeleton record";
    for (TINT32 i = 0; i < iAutoBones; i++)
    {
      const TSkeletonSequenceBone& rTrack = pTracks[i];
      // Without keys the key pointer is not followed, so its value is not checked.
      if (rTrack.GetKeyCount() == 0) continue;
      // The key size is a stride and may exceed the minimum. Ten keys of 6 bytes must find 60
      // bytes in the file; the product is taken in 64 bits so that it cannot wrap.
      const TUINT32 uiMinKeySize = rTrack.HasTranslations() ? kKeySizeTranslation : kKeySizeRotation;
      if (rTrack.GetKeySize() < uiMinKeySize) return "a key size too small";
      if (!a_rRange.Contains(rTrack.m_pKeys.Get(), TUINT64(rTrack.GetKeyCount()) * rTrack.GetKeySize())) return "keys outside the file";
      if (InRecord(a_rSkeleton, rTrack.m_pKeys.Get(), TUINT64(rTrack.GetKeyCount()) * rTrack.GetKeySize()))
        return "keys inside the skeleton record";
    }
  }
  return TNULL;
}

}  // namespace

TSkeleton::TSkeleton()
    : m_iBoneCount(0), m_iManualBoneCount(0), m_iSequenceCount(0), m_iAnimationMaxCount(0), m_iInstanceCount(0),
      m_KeyLibraryInstance(), m_pBones(), m_pSequences(), m_uiQInterpFn(0)
{
  // Records from a file are used in place, so the members must sit at exactly the offsets stored
  // there; the step from 52 to 56 leaves four bytes for the bone pointer.
  static_assert(offsetof(TSkeleton, m_iManualBoneCount) == 2 && offsetof(TSkeleton, m_iSequenceCount) == 4 &&
                offsetof(TSkeleton, m_iAnimationMaxCount) == 6 && offsetof(TSkeleton, m_iInstanceCount) == 8 &&
                offsetof(TSkeleton, m_KeyLibraryInstance) == 12 && offsetof(TSkeleton, m_pBones) == 52 &&
                offsetof(TSkeleton, m_pSequences) == 56 && offsetof(TSkeleton, m_uiQInterpFn) == 60);
}

TSkeleton::~TSkeleton()
{
  // The key window asserts it was closed.
}

// The result points into the loaded file and is usable no longer than that memory. It must not go
// to DestroyBoneSet, which would free an address that TMalloc did not return.
TSkeleton* TSkeleton::FromKVZ(const TKVZ& a_rKVZ, const char* a_szSymbol)
{
  TSkeleton* pSkeleton = static_cast<TSkeleton*>(a_rKVZ.GetSymbolAddress(a_szSymbol));
  if (!pSkeleton)
  {
    TUtil::Log(TUtil::LogType_Error, "TSkeleton: no symbol %s\n", a_szSymbol);
    return TNULL;
  }
  const TKVZRange oRange(a_rKVZ);
  // The record itself must lie in the file before CheckSkeleton may read its fields.
  const char* szProblem = oRange.ContainsRecords(pSkeleton, 1) ? CheckSkeleton(oRange, *pSkeleton) : "the record outside the file";
  if (!szProblem && pSkeleton->m_uiQInterpFn >= QINTERP_NUMOF) szProblem = "an unknown interpolation";
  if (szProblem)
  {
    TUtil::Log(TUtil::LogType_Error, "TSkeleton: %s has %s\n", a_szSymbol, szProblem);
    return TNULL;
  }
  return pSkeleton;
}

TSkeleton* TSkeleton::CreateBoneSet(TINT32 a_iNumBones)
{
  if (!TVERIFY_MSG(a_iNumBones > 0 && a_iNumBones < TANIMATION_MAXBONES, "TSkeleton::CreateBoneSet - bone count out of range")) return TNULL;
  // Skeleton and bones share one block with the skeleton at its start, so freeing the skeleton
  // pointer frees the bones too.
  const TUINT32 uiBonesOffset = RoundUp(TUINT32(sizeof(TSkeleton)), TUINT32(alignof(TSkeletonBone)));
  TUINT8* pBlock = static_cast<TUINT8*>(TMalloc(uiBonesOffset + TUINT32(a_iNumBones) * TUINT32(sizeof(TSkeletonBone))));
  if (!pBlock) return TNULL;
  TSkeleton* pSkeleton = new (pBlock) TSkeleton();
  TSkeletonBone* pBones = reinterpret_cast<TSkeletonBone*>(pBlock + uiBonesOffset);
  for (TINT32 i = 0; i < a_iNumBones; i++)
  {
    TSkeletonBone* pBone = new (&pBones[i]) TSkeletonBone();
    pBone->m_Rotation = TQuaternion::IDENTITY;
    pBone->m_Transform = TMatrix44::IDENTITY;
    pBone->m_TransformInv = TMatrix44::IDENTITY;
    const TINT32 iLength = T2String8::Format(pBone->m_szName, TINT32(kNameSize), "bone%d", i);
    pBone->m_uiNameLength = TUINT8(iLength > 0 ? iLength : 0);
    // Every bone starts as a root, so its GetBoneTransform equals its local transform until
    // parents are assigned.
    pBone->m_iParentBone = -1;
    pBone->m_uiUnused = 0;
    pBone->m_Position = TVector3(0.0f, 0.0f, 0.0f);
  }
  pSkeleton->m_iBoneCount = TINT16(a_iNumBones);
  pSkeleton->m_pBones = pBones;
  return pSkeleton;
}

void TSkeleton::DestroyBoneSet(TSkeleton* a_pSkeleton)
{
  if (!a_pSkeleton) return;
  TASSERT_TEXT(a_pSkeleton->m_iInstanceCount == 0, "a_pSkeleton->m_iInstanceCount == 0", "TASSERT");
  a_pSkeleton->~TSkeleton();
  TFree(a_pSkeleton);
}

TSkeleton& TSkeleton::operator=(const TSkeleton& a_rOther)
{
  // Assigning to itself must stop here, because the window would otherwise be closed before its
  // values are read.
  if (this == &a_rOther) return *this;
  m_iBoneCount = a_rOther.m_iBoneCount;
  m_iManualBoneCount = a_rOther.m_iManualBoneCount;
  m_iSequenceCount = a_rOther.m_iSequenceCount;
  m_iAnimationMaxCount = a_rOther.m_iAnimationMaxCount;
  // The arrays are shared, not duplicated, so they must last as long as either skeleton uses them.
  // The instance count is left alone, since it counts this skeleton's own instances.
  m_pBones = a_rOther.m_pBones;
  m_pSequences = a_rOther.m_pSequences;
  m_uiQInterpFn = a_rOther.m_uiQInterpFn;
  const TKeyframeLibraryInstance& rWindow = a_rOther.m_KeyLibraryInstance;
  m_KeyLibraryInstance.Destroy();
  if (rWindow.GetLibrary())
    m_KeyLibraryInstance.CreateEx(rWindow.GetLibrary(), rWindow.GetTKeyCount(), rWindow.GetQKeyCount(), rWindow.GetSKeyCount(),
                                  rWindow.GetTKeyStart(), rWindow.GetQKeyStart(), rWindow.GetSKeyStart());
  return *this;
}

void TSkeleton::SetQInterpFn(TUINT32 a_uiMode)
{
  m_uiQInterpFn = a_uiMode == QINTERP_Slerp ? QINTERP_Slerp : QINTERP_Default;
}

t_fnQuatLerp TSkeleton::GetQInterpFn() const
{
  if (!TVERIFY_MSG(m_uiQInterpFn < QINTERP_NUMOF, "TSkeleton::GetQInterpFn - unknown interpolation")) return TNULL;
  return s_afnQInterp[m_uiQInterpFn];
}

TSkeletonInstance* TSkeleton::CreateInstance(TBOOL a_bSetBasePose)
{
  // A field beyond the modes would be taken for a function: refused.
  if (!TVERIFY_MSG(m_uiQInterpFn < QINTERP_NUMOF, "TSkeleton::CreateInstance - unknown interpolation")) return TNULL;
  SetQInterpFn(m_uiQInterpFn);

  const TINT32 iBones = GetAutoBoneCount();
  if (!TVERIFY_MSG(iBones >= 0 && m_iAnimationMaxCount >= 0, "TSkeleton::CreateInstance - negative counts")) return TNULL;

  const TUINT32 uiSlotAlign = alignof(TAnimation) > 4 ? TUINT32(alignof(TAnimation)) : 4;
  // A slot is a TAnimation followed by two bytes per animated bone, padded so that the next slot
  // is aligned too. For a 40-byte TAnimation, 5 bones and alignment 4 that is 50 rounded up to 52.
  const TUINT32 uiSlotSize = RoundUp(TUINT32(sizeof(TAnimation)) + 2 * TUINT32(iBones), uiSlotAlign);
  const TUINT32 uiBonesOffset = RoundUp(TUINT32(sizeof(TSkeletonInstance)), alignof(TSkeletonInstanceBone));
  const TUINT32 uiSlotsOffset = RoundUp(uiBonesOffset + TUINT32(iBones) * TUINT32(sizeof(TSkeletonInstanceBone)), uiSlotAlign);
  const TUINT32 uiSize = uiSlotsOffset + TUINT32(m_iAnimationMaxCount) * uiSlotSize;

  TUINT8* pBlock = static_cast<TUINT8*>(TMalloc(uiSize));
  if (!pBlock) return TNULL;

  // The bones are constructed first because the instance's constructor receives them; the slots
  // are passed as raw memory.
  TSkeletonInstanceBone* pBones = reinterpret_cast<TSkeletonInstanceBone*>(pBlock + uiBonesOffset);
  for (TINT32 i = 0; i < iBones; i++) new (&pBones[i]) TSkeletonInstanceBone();
  TSkeletonInstance* pInstance = new (pBlock) TSkeletonInstance(this, uiSize, pBones, pBlock + uiSlotsOffset);
  if (a_bSetBasePose) pInstance->SetStateFromBasePose();
  // Counted only once the allocation has succeeded; DestroyBoneSet asserts that the count is back
  // to 0.
  m_iInstanceCount++;
  return pInstance;
}

TINT32 TSkeleton::GetBoneID(const char* a_szName, TUINT32 a_uiLength) const
{
  if (!a_szName) return -1;
  // Length 0 means that the name is measured here. An explicit length allows a lookup by prefix:
  // "bone12" with length 5 finds "bone1", ignoring case, and the first match wins.
  if (a_uiLength == 0) a_uiLength = T2String8::Length(a_szName);
  for (TINT32 i = 0; i < m_iBoneCount; i++)
    if (NameMatches(m_pBones[i].GetNameLength(), m_pBones[i].GetName(), a_szName, a_uiLength)) return i;
  return -1;
}

TINT32 TSkeleton::GetSequenceID(const char* a_szName, TUINT32 a_uiLength) const
{
  if (!a_szName) return -1;
  if (a_uiLength == 0) a_uiLength = T2String8::Length(a_szName);
  for (TINT32 i = 0; i < m_iSequenceCount; i++)
    if (NameMatches(m_pSequences[i].GetNameLength(), m_pSequences[i].GetName(), a_szName, a_uiLength)) return i;
  return -1;
}

TSkeletonBone* TSkeleton::GetBone(const char* a_szName, TUINT32 a_uiLength) const
{
  const TINT32 iBone = GetBoneID(a_szName, a_uiLength);
  return iBone >= 0 ? GetBone(iBone) : TNULL;
}

TSkeletonSequence* TSkeleton::GetSequence(const char* a_szName, TUINT32 a_uiLength) const
{
  const TINT32 iSequence = GetSequenceID(a_szName, a_uiLength);
  return iSequence >= 0 ? GetSequence(iSequence) : TNULL;
}

// a_ruiHint carries the last key position in and out. The outputs are written only after every key
// lookup has succeeded, so a false result leaves them untouched, though the hint may have moved.
TBOOL TSkeleton::SampleTrack(const TSkeletonSequenceBone& a_rTrack, TINT32 a_iKeyTime, TUINT16& a_ruiHint, t_fnQuatLerp a_fnInterp,
                             const TVector3& a_rBasePosition, TQuaternion& a_rOutRotation, TVector3& a_rOutPosition) const
{
  TUINT16 uiKeyA, uiKeyB;
  const TFLOAT fRatio = a_rTrack.GetKeyPair(a_iKeyTime, a_ruiHint, uiKeyA, uiKeyB);

  const TQuaternion* pRotationA = m_KeyLibraryInstance.FindQKey(a_rTrack.GetKeyQIndex(uiKeyA));
  const TQuaternion* pRotationB = m_KeyLibraryInstance.FindQKey(a_rTrack.GetKeyQIndex(uiKeyB));
  if (!TVERIFY_MSG(pRotationA && pRotationB, "TSkeleton - a rotation key outside the key window")) return TFALSE;

  if (a_rTrack.HasTranslations())
  {
    const TVector3* pPositionA = m_KeyLibraryInstance.FindTKey(a_rTrack.GetKeyTIndex(uiKeyA));
    const TVector3* pPositionB = m_KeyLibraryInstance.FindTKey(a_rTrack.GetKeyTIndex(uiKeyB));
    if (!TVERIFY_MSG(pPositionA && pPositionB, "TSkeleton - a translation key outside the key window")) return TFALSE;
    a_rOutPosition.Lerp(*pPositionA, *pPositionB, fRatio);
  }
  else
  {
    a_rOutPosition = a_rBasePosition;
  }
  a_fnInterp(a_rOutRotation, *pRotationA, *pRotationB, fRatio);
  return TTRUE;
}

TUINT16 TSkeleton::GetBoneLocalTransform(TINT32 a_iBone, TINT32 a_iSequence, TFLOAT a_fTime, TUINT16 a_uiHint,
                                         TMatrix44& a_rOutTransform) const
{
  if (!TVERIFY_MSG(a_iBone >= 0 && a_iBone < m_iBoneCount, "TSkeleton::GetBoneLocalTransform - no such bone"))
  {
    a_rOutTransform.Identity();
    return a_uiHint;
  }
  const TSkeletonBone& rBone = m_pBones[a_iBone];
  // The base pose is the fallback: it is replaced only when the sequence exists, the bone is
  // animated, a key library is bound and the sample succeeds.
  TQuaternion oRotation = rBone.GetRotation();
  TVector3 vPosition = rBone.GetPosition();

  if (TVERIFY_MSG(a_iSequence >= 0 && a_iSequence < m_iSequenceCount, "TSkeleton::GetBoneLocalTransform - no such sequence") &&
      a_iBone < GetAutoBoneCount() && m_KeyLibraryInstance.GetLibrary())
  {
    const TSkeletonSequence& rSequence = m_pSequences[a_iSequence];
    const TSkeletonSequenceBone& rTrack = *rSequence.GetSequenceBone(a_iBone);
    const t_fnQuatLerp fnInterp = GetQInterpFn();
    if (rTrack.GetKeyCount() > 0 && fnInterp)
    {
      TQuaternion oSampled;
      TVector3 vSampled;
      if (SampleTrack(rTrack, TSkeletonKeyTime(a_fTime, rSequence.GetDuration()), a_uiHint, fnInterp, rBone.GetPosition(), oSampled,
                      vSampled))
      {
        oRotation = oSampled;
        vPosition = vSampled;
      }
    }
  }

  a_rOutTransform.SetFromQuaternion(oRotation);
  a_rOutTransform.GetTranslation3() = vPosition;
  return a_uiHint;
}

void TSkeleton::GetBoneTransform(TINT32 a_iBone, TINT32 a_iSequence, TFLOAT a_fTime, TMatrix44& a_rOutTransform) const
{
  const TINT32 iParent = a_iBone >= 0 && a_iBone < m_iBoneCount ? m_pBones[a_iBone].GetParentBone() : -1;
  // Parents come first; anything else is taken for a root.
  if (iParent < 0 || iParent >= a_iBone)
  {
    GetBoneLocalTransform(a_iBone, a_iSequence, a_fTime, 0, a_rOutTransform);
    return;
  }
  // Each level goes to a lower index, so the recursion ends at a root. Bone 5 under root 2 yields
  // the transform of 2 multiplied by the local one of 5. Hint 0 is passed because a hint belongs
  // to a single track.
  TMatrix44 oParent, oLocal;
  GetBoneTransform(iParent, a_iSequence, a_fTime, oParent);
  GetBoneLocalTransform(a_iBone, a_iSequence, a_fTime, 0, oLocal);
  a_rOutTransform.Multiply(oParent, oLocal);
}

// Finds keys A and B around the time and returns how far it lies between them. Key times must
// ascend. With times 0, 100 and 300, time 150 and hint 0, the forward walk moves the hint to 1 and
// stops at 2, giving 50 / 200 = 0.25.
TFLOAT TSkeletonSequenceBone::GetKeyPair(TINT32 a_iKeyTime, TUINT16& a_ruiHint, TUINT16& a_ruiKeyA, TUINT16& a_ruiKeyB) const
{
  // Times up to the first key hold it. An empty track also gets index 0, which is not a key there,
  // so callers must test the key count first, as GetBoneLocalTransform does.
  if (m_uiKeyCount == 0 || a_iKeyTime <= GetKeyTime(0))
  {
    a_ruiHint = a_ruiKeyA = a_ruiKeyB = 0;
    return 0.0f;
  }
  const TUINT16 uiLast = TUINT16(m_uiKeyCount - 1);
  if (GetKeyTime(uiLast) <= a_iKeyTime)
  {
    a_ruiHint = a_ruiKeyA = a_ruiKeyB = uiLast;
    return 0.0f;
  }

  // Now T(0) < t < T(last): both walks stop inside the track.
  if (a_ruiHint > uiLast) a_ruiHint = 0;
  const TINT32 iHintTime = GetKeyTime(a_ruiHint);
  if (iHintTime < a_iKeyTime)
  {
    TUINT16 uiNext = TUINT16(a_ruiHint + 1);
    while (GetKeyTime(uiNext) <= a_iKeyTime)
    {
      a_ruiHint = uiNext;
      uiNext++;
    }
    a_ruiKeyA = a_ruiHint;
    a_ruiKeyB = uiNext;
  }
  else if (iHintTime == a_iKeyTime)
  {
    a_ruiKeyA = a_ruiKeyB = a_ruiHint;
    return 0.0f;
  }
  else
  {
    // Walking back, a time equal to a key makes that key B with ratio 1: times 0, 100 and 300,
    // time 100 and hint 2 give keys 0 and 1.
    TUINT16 uiPrevious = TUINT16(a_ruiHint - 1);
    while (GetKeyTime(uiPrevious) >= a_iKeyTime)
    {
      a_ruiHint = uiPrevious;
      uiPrevious--;
    }
    a_ruiKeyA = uiPrevious;
    a_ruiKeyB = a_ruiHint;
  }

  // A's time is below B's on both paths, so the span is never 0. The scale cancels out of the
  // ratio.
  const TFLOAT fScale = 1.0f / 65535.0f;
  const TFLOAT fFrom = TFLOAT(a_iKeyTime - TINT32(GetKeyTime(a_ruiKeyA))) * fScale;
  const TFLOAT fSpan = TFLOAT(TINT32(GetKeyTime(a_ruiKeyB)) - TINT32(GetKeyTime(a_ruiKeyA))) * fScale;
  return fFrom / fSpan;
}

}  // namespace Vorlen
