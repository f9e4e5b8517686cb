// Writes keyframe libraries and skeletons into a resource-file section, laid
// out as the engine reads them in place.
//
//   fixtures::KVZWriter oWriter;
//   auto& rSection = oWriter.AddSection();
//   fixtures::KeyLibrary oLibrary{"Anims", {{0, 0, 0}}, {Vorlen::TQuaternion::IDENTITY}, {}};
//   auto oAt = fixtures::AddKeyLibrary(rSection, oLibrary);
//   oWriter.AddSymbol("keylib", rSection, oAt.uiHeader);
//
//   fixtures::Skeleton oSkeleton;
//   oSkeleton.oBones = {{"Root", -1}, {"Spine", 0, Vorlen::TQuaternion::IDENTITY, {0, 1, 0}}};
//   oSkeleton.oSequences = {{"Walk", 0, 0, 1.0f, {{fixtures::Track::kTranslate, 0, {{0, 0, 0}, {65535, 1, 1}}}}}};
//   auto oSkel = fixtures::AddSkeleton(rSection, oSkeleton);
//   oWriter.AddSymbol("Skeleton", rSection, oSkel.uiRecord);
//
// The layouts returned give where each record lies, so that tests can damage
// single fields afterwards (ByteBuffer::Set).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"
#include "Math/TMatrix44.h"
#include "Math/TQuaternion.h"
#include "Math/TVector3.h"

namespace fixtures {

struct KeyLibrary
{
  std::string oName;
  std::vector<Vorlen::TVector3> oTKeys;
  std::vector<Vorlen::TQuaternion> oQKeys;
  std::vector<float> oSKeys;
};

struct KeyLibraryLayout
{
  uint32_t uiHeader;
  uint32_t uiName;
  uint32_t uiTKeys;  // 0 when there are none (the pointer is null)
  uint32_t uiQKeys;
  uint32_t uiSKeys;
};

// The header (52 bytes), the name and the three key pools.
KeyLibraryLayout AddKeyLibrary(KVZWriter::Section& a_rSection, const KeyLibrary& a_rLibrary);

struct Key
{
  uint16_t uiTime;
  uint16_t uiQKey;
  uint16_t uiTKey;  // written only with Track::kTranslate
};

struct Track
{
  static constexpr uint8_t kTranslate = 1;
  static constexpr uint8_t kNoOverlay = 2;
  uint8_t uiFlags = 0;
  // 0: 6 bytes with kTranslate, 4 without.
  uint8_t uiKeySize = 0;
  std::vector<Key> oKeys;
};

struct Sequence
{
  std::string oName;
  uint16_t uiFlags = 0;  // 1: overlay
  int16_t iLoopMode = 0;  // 0: loops
  float fDuration = 1.0f;
  // One per animated bone; missing ones are written without keys.
  std::vector<Track> oTracks;
};

struct Bone
{
  std::string oName;
  int16_t iParent = -1;
  Vorlen::TQuaternion oRotation;
  Vorlen::TVector3 vPosition{0.0f, 0.0f, 0.0f};
};

struct Skeleton
{
  std::vector<Bone> oBones;
  // Trailing bones that animation does not drive.
  int16_t iAttachmentBones = 0;
  int16_t iAnimationSlots = 4;
  uint32_t uiInterpolation = 0;
  std::vector<Sequence> oSequences;
};

struct SkeletonLayout
{
  uint32_t uiRecord;
  uint32_t uiBones;
  uint32_t uiSequences;
  std::vector<uint32_t> oTracks;  // per sequence, its first track
  std::vector<std::vector<uint32_t>> oKeys;  // per sequence and track (0: none)
};

// The skeleton record (64 bytes), its bones, sequences, tracks and keys. The
// bind transforms are those of the base pose (each bone's rotation and
// position under its parent), so that the base pose skins to identity.
SkeletonLayout AddSkeleton(KVZWriter::Section& a_rSection, const Skeleton& a_rSkeleton);

// The model-space transforms of a skeleton's base pose.
std::vector<Vorlen::TMatrix44> BasePoseTransforms(const Skeleton& a_rSkeleton);

// One entry of the sound-breakpoint table: a sound cue and particle effects
// at a time of one animation of one model. Empty texts are written as null
// pointers; the bone and effect names go into an array of 11 pointers,
// written only when one of them is set.
// A sound breakpoint's flag: its cue is a line of the voice-over bank.
constexpr uint32_t kSoundBreakpointVoiceOver = 2;

struct SoundBreakpoint
{
  std::string oModel;
  std::string oAnimation;
  float fTime = 0.0f;
  int32_t iCue = -1;
  uint32_t uiFlags = 0;
  std::string oBone;
  std::vector<std::string> oEffects;  // up to 10
};

struct SoundBreakpointLayout
{
  uint32_t uiTable;                 // the count and the entries' pointer
  std::vector<uint32_t> oEntries;   // each 24-byte entry
};

// The table (8 bytes), the entries and their texts.
SoundBreakpointLayout AddSoundBreakpoints(KVZWriter::Section& a_rSection, const std::vector<SoundBreakpoint>& a_rEntries);

}  // namespace fixtures
