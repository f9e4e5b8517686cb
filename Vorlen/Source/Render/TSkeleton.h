// Skeletons: a model's bone hierarchy and the animation sequences authored
// for it, read in place from the model's resource file (symbol "Skeleton").
// The keys the sequences play live in a keyframe library, reached through
// the skeleton's key window (bound when the model loads).
//
//   TSkeleton* pSkeleton = TSkeleton::FromKVZ(oFile, "Skeleton");   // null when damaged
//   pSkeleton->GetKeyLibraryInstance().CreateEx(pLibrary, ...);     // the model binds it
//   TSkeletonInstance* pInstance = pSkeleton->CreateInstance(TTRUE);
//
// All records are the stored layouts; their addresses are 32-bit fields.
#pragma once

#include <cstddef>
#include <cstring>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"
#include "Render/TKeyframeLibraryInstance.h"

namespace Vorlen {

class TKVZ;
class TSkeletonInstance;

// Bones an instance animates at most.
constexpr TINT32 TANIMATION_MAXBONES = 128;

// Quaternion interpolation: out, from, to, fraction.
typedef void (*t_fnQuatLerp)(TQuaternion& a_rOut, const TQuaternion& a_rFrom, const TQuaternion& a_rTo, TFLOAT a_fT);

// The key time of a moment of a sequence: trunc(time / duration * 65535)
// in single precision. A moment that is not a number gives 0, one beyond
// the range of an int the nearest int.
inline TINT32 TSkeletonKeyTime(TFLOAT a_fTime, TFLOAT a_fDuration)
{
  const TFLOAT fKeyTime = a_fTime / a_fDuration * 65535.0f;
  if (fKeyTime != fKeyTime) return 0;
  if (fKeyTime >= 2147483648.0f) return 2147483647;
  if (fKeyTime <= -2147483648.0f) return TINT32(-2147483647 - 1);
  return TINT32(fKeyTime);
}

// "SkeletonHeader" of a model resource file: which keyframe library the
// skeleton plays, and its window of keys there. The name fills all 16
// characters when it has no terminator.
struct TSkeletonHeader
{
  char m_szKeyLibraryName[16];
  TINT32 m_iTKeyCount;
  TINT32 m_iQKeyCount;
  TINT32 m_iSKeyCount;
  TINT32 m_iTKeyStart;
  TINT32 m_iQKeyStart;
  TINT32 m_iSKeyStart;
};

class TSkeletonBone
{
public:
  TQuaternion& GetRotation() { return m_Rotation; }
  const TQuaternion& GetRotation() const { return m_Rotation; }
  // Bone space to model space.
  const TMatrix44& GetTransform() const { return m_Transform; }
  TMatrix44& GetTransformInv() { return m_TransformInv; }
  const TMatrix44& GetTransformInv() const { return m_TransformInv; }
  TUINT8 GetNameLength() const { return m_uiNameLength; }
  const char* GetName() const { return m_szName; }
  // -1 for a root; parents come before their children.
  TINT16 GetParentBone() const { return m_iParentBone; }
  const TVector3& GetPosition() const { return m_Position; }

  TQuaternion m_Rotation;
  TMatrix44 m_Transform;
  TMatrix44 m_TransformInv;
  TUINT8 m_uiNameLength;
  char m_szName[31];
  TINT16 m_iParentBone;
  TUINT16 m_uiUnused;
  TVector3 m_Position;
};

// One bone's keys in a sequence. A key starts with its time (u16, 0 to 65535
// over the sequence), the window index of its rotation (u16) and, when the
// track carries translations, the window index of its translation (u16).
class TSkeletonSequenceBone
{
public:
  enum : TUINT8
  {
    FLAG_Translate = 1,  // the keys carry a translation index
    FLAG_NoOverlay = 2,  // skipped when the sequence plays as an overlay
  };

  TUINT8 GetFlags() const { return m_uiFlags; }
  TBOOL HasTranslations() const { return (m_uiFlags & FLAG_Translate) != 0; }
  TUINT8 GetKeySize() const { return m_uiKeySize; }
  TUINT16 GetKeyCount() const { return m_uiKeyCount; }
  const TUINT8* GetKey(TUINT32 a_uiIndex) const { return m_pKeys.Get() + a_uiIndex * m_uiKeySize; }
  TUINT16 GetKeyTime(TUINT32 a_uiIndex) const { return ReadU16(a_uiIndex, 0); }
  TUINT16 GetKeyQIndex(TUINT32 a_uiIndex) const { return ReadU16(a_uiIndex, 2); }
  TUINT16 GetKeyTIndex(TUINT32 a_uiIndex) const { return ReadU16(a_uiIndex, 4); }

  // The two keys around a key time and the fraction of the way from the
  // first to the second. The walk starts at the hint, the key found by the
  // previous call, and leaves the new one there. A track without keys gives
  // keys 0 and 0; a hint past the last key starts the walk at key 0.
  TFLOAT GetKeyPair(TINT32 a_iKeyTime, TUINT16& a_ruiHint, TUINT16& a_ruiKeyA, TUINT16& a_ruiKeyB) const;
  TFLOAT FindKeyInterval(TINT32 a_iKeyTime, TUINT16& a_ruiHint, TUINT16& a_ruiFromKey, TUINT16& a_ruiToKey) const
  {
    return GetKeyPair(a_iKeyTime, a_ruiHint, a_ruiFromKey, a_ruiToKey);
  }

  TUINT8 m_uiFlags;
  TUINT8 m_uiKeySize;
  TUINT16 m_uiKeyCount;
  TPtr32<TUINT8> m_pKeys;

private:
  // Keys need not be aligned.
  TUINT16 ReadU16(TUINT32 a_uiIndex, TUINT32 a_uiOffset) const
  {
    TUINT16 uiValue;
    memcpy(&uiValue, GetKey(a_uiIndex) + a_uiOffset, sizeof(uiValue));
    return uiValue;
  }
};

typedef TSkeletonSequenceBone TSkeletonSequenceTrack;

class TSkeletonSequence
{
public:
  enum : TUINT16
  {
    FLAG_Overlay = 1,
  };

  TUINT8 GetNameLength() const { return m_uiNameLength; }
  const char* GetName() const { return m_szName; }
  TUINT16 GetFlags() const { return m_uiFlags; }
  TBOOL IsOverlay() const { return (m_uiFlags & FLAG_Overlay) != 0; }
  // Otherwise its time is held within [0, duration].
  TBOOL IsLooping() const { return m_iLoopMode == 0; }
  TFLOAT GetDuration() const { return m_fDuration; }
  // One track per animated bone, in bone order.
  TSkeletonSequenceBone* GetSequenceBones() const { return m_pSequenceBones; }
  TSkeletonSequenceBone* GetSequenceBone(TINT32 a_iBone) const { return m_pSequenceBones.Get() + a_iBone; }

  TUINT8 m_uiNameLength;
  char m_szName[31];
  TUINT16 m_uiFlags;
  TINT16 m_iLoopMode;
  TUINT32 m_uiUnused;
  TFLOAT m_fDuration;
  TPtr32<TSkeletonSequenceBone> m_pSequenceBones;
};

class TSkeleton
{
public:
  // Interpolation modes as stored; after the first instance the field holds
  // the index of the chosen function in the engine's table.
  enum QInterp : TUINT32
  {
    QINTERP_Default = 0,  // Nlerp
    QINTERP_Slerp = 1,
    QINTERP_Nlerp = 2,
    QINTERP_NUMOF,
  };

  // Skeletons from files are used in place and never constructed.
  TSkeleton();
  // The key window must be closed.
  ~TSkeleton();
  TSkeleton(const TSkeleton&) = delete;
  // Takes the other's counts, records and interpolation; the key window is
  // opened anew on the same library (so that the library counts it), and
  // the instance count stays this skeleton's own.
  TSkeleton& operator=(const TSkeleton& a_rOther);

  // The skeleton at a_szSymbol of a loaded resource file, once its counts,
  // records, names, parents and key tracks are checked against the file;
  // null (logged) when the symbol is missing or the data is damaged.
  static TSkeleton* FromKVZ(const TKVZ& a_rKVZ, const char* a_szSymbol);
  // A skeleton made in memory: a_iNumBones root bones ("bone0"...) in the
  // bind pose, no sequences; each instance's bones are set by its owner.
  // Null for a count outside 1 to TANIMATION_MAXBONES - 1 (reported).
  static TSkeleton* CreateBoneSet(TINT32 a_iNumBones);
  // Frees a skeleton of CreateBoneSet once its instances are gone.
  static void DestroyBoneSet(TSkeleton* a_pSkeleton);

  // Null when the interpolation field holds no known mode (reported) or
  // memory runs out.
  TSkeletonInstance* CreateInstance(TBOOL a_bSetBasePose);

  // Mode 1 selects TQuaternion::Slerp, every other TQuaternion::Nlerp.
  void SetQInterpFn(TUINT32 a_uiMode);
  // Null (reported) when the field holds no known function.
  t_fnQuatLerp GetQInterpFn() const;

  // Name lookups, case ignored; a length of 0 takes the length of the text.
  TINT32 GetBoneID(const char* a_szName, TUINT32 a_uiLength) const;
  TINT32 GetSequenceID(const char* a_szName, TUINT32 a_uiLength) const;

  TSkeletonBone* GetBone(TINT32 a_iBone) const { return m_pBones.Get() + a_iBone; }
  TSkeletonBone* GetBone(const char* a_szName, TUINT32 a_uiLength) const;
  TSkeletonBone* GetBones() const { return m_pBones; }
  TSkeletonSequence* GetSequence(TINT32 a_iSequence) const { return m_pSequences.Get() + a_iSequence; }
  TSkeletonSequence* GetSequence(const char* a_szName, TUINT32 a_uiLength) const;
  TSkeletonSequence* GetSequences() const { return m_pSequences; }

  TINT32 GetBoneCount() const { return m_iBoneCount; }
  // Bones 0 to GetAutoBoneCount() - 1 are animated; the rest are attachments.
  TINT32 GetAutoBoneCount() const { return m_iBoneCount - m_iManualBoneCount; }
  TINT32 GetSequenceCount() const { return m_iSequenceCount; }
  TINT32 GetAnimationMaxCount() const { return m_iAnimationMaxCount; }
  TINT32 GetInstanceCount() const { return m_iInstanceCount; }
  TKeyframeLibraryInstance& GetKeyLibraryInstance() { return m_KeyLibraryInstance; }
  const TKeyframeLibraryInstance& GetKeyLibraryInstance() const { return m_KeyLibraryInstance; }

  // One bone's local transform in a sequence at a time, without an
  // instance, interpolated as the skeleton's instances do; returns the
  // updated hint. Without keys (no track, no library) the base pose.
  TUINT16 GetBoneLocalTransform(TINT32 a_iBone, TINT32 a_iSequence, TFLOAT a_fTime, TUINT16 a_uiHint, TMatrix44& a_rOutTransform) const;
  // The bone's model-space transform in that sequence at that time.
  void GetBoneTransform(TINT32 a_iBone, TINT32 a_iSequence, TFLOAT a_fTime, TMatrix44& a_rOutTransform) const;

private:
  friend class TSkeletonInstance;

  // The pose of one track at a key time: the interpolated rotation, and the
  // interpolated translation or a_rBasePosition. False (reported) when a
  // key lies outside the key window.
  TBOOL SampleTrack(const TSkeletonSequenceBone& a_rTrack, TINT32 a_iKeyTime, TUINT16& a_ruiHint, t_fnQuatLerp a_fnInterp,
                    const TVector3& a_rBasePosition, TQuaternion& a_rOutRotation, TVector3& a_rOutPosition) const;

  TINT16 m_iBoneCount;
  TINT16 m_iManualBoneCount;
  TINT16 m_iSequenceCount;
  TINT16 m_iAnimationMaxCount;
  TINT16 m_iInstanceCount;
  // Two bytes of padding: the library instance sits at offset 12.
  TKeyframeLibraryInstance m_KeyLibraryInstance;
  TPtr32<TSkeletonBone> m_pBones;
  TPtr32<TSkeletonSequence> m_pSequences;
  TUINT32 m_uiQInterpFn;
};

static_assert(sizeof(TSkeletonHeader) == 40 && offsetof(TSkeletonHeader, m_iTKeyCount) == 16 && offsetof(TSkeletonHeader, m_iSKeyStart) == 36);
static_assert(sizeof(TSkeletonBone) == 192 && alignof(TSkeletonBone) == 4 && offsetof(TSkeletonBone, m_Transform) == 16 &&
              offsetof(TSkeletonBone, m_TransformInv) == 80 && offsetof(TSkeletonBone, m_uiNameLength) == 144 &&
              offsetof(TSkeletonBone, m_szName) == 145 && offsetof(TSkeletonBone, m_iParentBone) == 176 &&
              offsetof(TSkeletonBone, m_Position) == 180);
static_assert(sizeof(TSkeletonSequenceBone) == 8 && alignof(TSkeletonSequenceBone) == 4 && offsetof(TSkeletonSequenceBone, m_uiKeyCount) == 2 &&
              offsetof(TSkeletonSequenceBone, m_pKeys) == 4);
static_assert(sizeof(TSkeletonSequence) == 48 && alignof(TSkeletonSequence) == 4 && offsetof(TSkeletonSequence, m_uiFlags) == 32 &&
              offsetof(TSkeletonSequence, m_iLoopMode) == 34 && offsetof(TSkeletonSequence, m_fDuration) == 40 &&
              offsetof(TSkeletonSequence, m_pSequenceBones) == 44);
static_assert(sizeof(TSkeleton) == 64 && alignof(TSkeleton) == 4);

}  // namespace Vorlen
