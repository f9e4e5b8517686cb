/*
 * Appends animation data to a section the caller owns: key libraries, skeletons with their
 * sequences, and sound breakpoint tables. Fixed-size records are mostly reserved as zeros first
 * and patched once the offsets of what they point at are known, so an absent part simply stays a
 * null pointer. Each Add function returns a layout of section offsets, through which a caller can
 * find the records again. Skeletons also get their bind matrices here, computed from the bones'
 * local poses.
 */
#include "Fixtures/AnimationWriter.h"

#include <stdexcept>

namespace fixtures {

namespace {

void PutName31(ByteBuffer& a_rBuffer, uint32_t a_uiAt, const std::string& a_rName)
{
  // Length byte, then 31 characters padded with zeros (no terminator when full).
  a_rBuffer.Set<uint8_t>(a_uiAt, uint8_t(a_rName.size()));
  // Characters past the 31st are dropped. The zero padding comes from the callers, which reserve
  // their records with PutZeros before calling this.
  for (size_t i = 0; i < a_rName.size() && i < 31; i++) a_rBuffer.Set<char>(a_uiAt + 1 + uint32_t(i), a_rName[i]);
}

}  // namespace

KeyLibraryLayout AddKeyLibrary(KVZWriter::Section& a_rSection, const KeyLibrary& a_rLibrary)
{
  KeyLibraryLayout oLayout{};
  a_rSection.Align(4);
  // The header must come first: it takes offsets before any keys, so a key array can never start
  // at offset 0, and 0 is free to mean "no array" below.
  oLayout.uiHeader = a_rSection.PutZeros(52);
  oLayout.uiName = a_rSection.PutString(a_rLibrary.oName);
  a_rSection.Align(4);
  if (!a_rLibrary.oTKeys.empty())
  {
    oLayout.uiTKeys = a_rSection.Size();
    for (const Vorlen::TVector3& rKey : a_rLibrary.oTKeys) a_rSection.Put(rKey);
  }
  if (!a_rLibrary.oQKeys.empty())
  {
    oLayout.uiQKeys = a_rSection.Size();
    for (const Vorlen::TQuaternion& rKey : a_rLibrary.oQKeys) a_rSection.Put(rKey);
  }
  if (!a_rLibrary.oSKeys.empty())
  {
    oLayout.uiSKeys = a_rSection.Size();
    for (float fKey : a_rLibrary.oSKeys) a_rSection.Put(fKey);
  }

  const uint32_t uiAt = oLayout.uiHeader;
  a_rSection.SetPointer(uiAt, a_rSection, oLayout.uiName);
  a_rSection.Set<int32_t>(uiAt + 16, int32_t(a_rLibrary.oTKeys.size()));
  a_rSection.Set<int32_t>(uiAt + 20, int32_t(a_rLibrary.oQKeys.size()));
  a_rSection.Set<int32_t>(uiAt + 24, int32_t(a_rLibrary.oSKeys.size()));
  // An empty array kept offset 0, so its pointer stays null beside a count of zero.
  if (oLayout.uiTKeys) a_rSection.SetPointer(uiAt + 40, a_rSection, oLayout.uiTKeys);
  if (oLayout.uiQKeys) a_rSection.SetPointer(uiAt + 44, a_rSection, oLayout.uiQKeys);
  if (oLayout.uiSKeys) a_rSection.SetPointer(uiAt + 48, a_rSection, oLayout.uiSKeys);
  return oLayout;
}

// Accumulates each bone's local rotation and position onto its parent's result in one forward
// pass, so parents must precede their children. Bone 3 with parent 1 uses the finished entry 1;
// bone 2 with parent 5, or with a negative parent, is treated as a root and keeps its local
// transform.
std::vector<Vorlen::TMatrix44> BasePoseTransforms(const Skeleton& a_rSkeleton)
{
  std::vector<Vorlen::TMatrix44> oForward(a_rSkeleton.oBones.size());
  for (size_t i = 0; i < a_rSkeleton.oBones.size(); i++)
  {
    const Bone& rBone = a_rSkeleton.oBones[i];
    Vorlen::TMatrix44 oLocal;
    oLocal.SetFromQuaternion(rBone.oRotation);
    oLocal.GetTranslation3() = rBone.vPosition;
    if (rBone.iParent >= 0 && size_t(rBone.iParent) < i)
      oForward[i].Multiply(oForward[size_t(rBone.iParent)], oLocal);
    else
      oForward[i] = oLocal;
  }
  return oForward;
}

SkeletonLayout AddSkeleton(KVZWriter::Section& a_rSection, const Skeleton& a_rSkeleton)
{
  const size_t uiBones = a_rSkeleton.oBones.size();
  // The attachment bones are taken off the total, and only the remainder get animation tracks: 10
  // bones with 2 attachments leave 8. More attachments than bones gives 0 instead of wrapping
  // round.
  const size_t uiAutoBones = uiBones >= size_t(a_rSkeleton.iAttachmentBones) ? uiBones - size_t(a_rSkeleton.iAttachmentBones) : 0;
  SkeletonLayout oLayout{};

  a_rSection.Align(4);
  oLayout.uiRecord = a_rSection.PutZeros(64);
  oLayout.uiBones = a_rSection.PutZeros(192 * uiBones);
  oLayout.uiSequences = a_rSection.PutZeros(48 * a_rSkeleton.oSequences.size());
  // One table per sequence, with 8 bytes for each animated bone.
  for (size_t s = 0; s < a_rSkeleton.oSequences.size(); s++) oLayout.oTracks.push_back(a_rSection.PutZeros(8 * uiAutoBones));

  const uint32_t uiRecord = oLayout.uiRecord;
  a_rSection.Set<int16_t>(uiRecord + 0, int16_t(uiBones));
  a_rSection.Set<int16_t>(uiRecord + 2, a_rSkeleton.iAttachmentBones);
  a_rSection.Set<int16_t>(uiRecord + 4, int16_t(a_rSkeleton.oSequences.size()));
  a_rSection.Set<int16_t>(uiRecord + 6, a_rSkeleton.iAnimationSlots);
  if (uiBones) a_rSection.SetPointer(uiRecord + 52, a_rSection, oLayout.uiBones);
  if (!a_rSkeleton.oSequences.empty()) a_rSection.SetPointer(uiRecord + 56, a_rSection, oLayout.uiSequences);
  a_rSection.Set<uint32_t>(uiRecord + 60, a_rSkeleton.uiInterpolation);

  const std::vector<Vorlen::TMatrix44> oBind = BasePoseTransforms(a_rSkeleton);
  for (size_t i = 0; i < uiBones; i++)
  {
    const Bone& rBone = a_rSkeleton.oBones[i];
    const uint32_t uiAt = oLayout.uiBones + uint32_t(192 * i);
    Vorlen::TMatrix44 oInverse;
    // The inverse bind matrix is stored beside the bind matrix, so a singular one cannot be
    // written. The throw leaves the section with the space already reserved above.
    if (!oInverse.Invert(oBind[i])) throw std::invalid_argument("AddSkeleton: a bind transform cannot be inverted");
    a_rSection.Set(uiAt + 0, rBone.oRotation);
    a_rSection.Set(uiAt + 16, oBind[i]);
    a_rSection.Set(uiAt + 80, oInverse);
    PutName31(a_rSection, uiAt + 144, rBone.oName);
    a_rSection.Set<int16_t>(uiAt + 176, rBone.iParent);
    a_rSection.Set(uiAt + 180, rBone.vPosition);
  }

  for (size_t s = 0; s < a_rSkeleton.oSequences.size(); s++)
  {
    const Sequence& rSequence = a_rSkeleton.oSequences[s];
    const uint32_t uiAt = oLayout.uiSequences + uint32_t(48 * s);
    PutName31(a_rSection, uiAt, rSequence.oName);
    a_rSection.Set<uint16_t>(uiAt + 32, rSequence.uiFlags);
    a_rSection.Set<int16_t>(uiAt + 34, rSequence.iLoopMode);
    a_rSection.Set<float>(uiAt + 40, rSequence.fDuration);
    if (uiAutoBones) a_rSection.SetPointer(uiAt + 44, a_rSection, oLayout.oTracks[s]);

    // An offset of 0 in the layout means that the bone has no keys in this sequence.
    oLayout.oKeys.emplace_back(uiAutoBones, 0);
    // Tracks beyond the animated bones are ignored, and bones without a track keep an all-zero
    // entry.
    for (size_t i = 0; i < uiAutoBones && i < rSequence.oTracks.size(); i++)
    {
      const Track& rTrack = rSequence.oTracks[i];
      const uint32_t uiTrack = oLayout.oTracks[s] + uint32_t(8 * i);
      const bool bTranslate = (rTrack.uiFlags & Track::kTranslate) != 0;
      // A key size of 0 picks the smallest that fits: 6 bytes with translation (time, rotation
      // key, translation key), 4 without. An explicit size is kept as the stride between keys.
      const uint8_t uiKeySize = rTrack.uiKeySize ? rTrack.uiKeySize : (bTranslate ? 6 : 4);
      a_rSection.Set<uint8_t>(uiTrack + 0, rTrack.uiFlags);
      a_rSection.Set<uint8_t>(uiTrack + 1, uiKeySize);
      a_rSection.Set<uint16_t>(uiTrack + 2, uint16_t(rTrack.oKeys.size()));
      if (rTrack.oKeys.empty()) continue;

      // Keys go at the section's end, behind all the tables, so the track's pointer can only be
      // set afterwards.
      const uint32_t uiKeys = a_rSection.PutZeros(size_t(uiKeySize) * rTrack.oKeys.size());
      oLayout.oKeys[s][i] = uiKeys;
      for (size_t k = 0; k < rTrack.oKeys.size(); k++)
      {
        const uint32_t uiKey = uiKeys + uint32_t(uiKeySize * k);
        a_rSection.Set<uint16_t>(uiKey + 0, rTrack.oKeys[k].uiTime);
        // A smaller explicit size leaves out the later fields, so that a key does not spill into
        // the next; a larger one leaves zeros after them.
        if (uiKeySize >= 4) a_rSection.Set<uint16_t>(uiKey + 2, rTrack.oKeys[k].uiQKey);
        if (bTranslate && uiKeySize >= 6) a_rSection.Set<uint16_t>(uiKey + 4, rTrack.oKeys[k].uiTKey);
      }
      a_rSection.SetPointer(uiTrack + 4, a_rSection, uiKeys);
    }
  }
  // Three 6-byte keys take 18 bytes, so the end may need padding before whatever is added next.
  a_rSection.Align(4);
  return oLayout;
}

// Writes in the order texts, name arrays, entries, table, so that every pointer refers to
// something already placed.
SoundBreakpointLayout AddSoundBreakpoints(KVZWriter::Section& a_rSection, const std::vector<SoundBreakpoint>& a_rEntries)
{
  // The texts first, so that the entries can point at them.
  auto Text = [&a_rSection](const std::string& a_rText) -> int64_t { return a_rText.empty() ? -1 : int64_t(a_rSection.PutString(a_rText)); };
  struct Texts
  {
    int64_t iModel, iAnimation;
    int64_t aiNames[11];
    bool bNames;
  };
  std::vector<Texts> oTexts;
  for (const SoundBreakpoint& rEntry : a_rEntries)
  {
    Texts oEntry{Text(rEntry.oModel), Text(rEntry.oAnimation), {}, !rEntry.oBone.empty()};
    oEntry.aiNames[0] = Text(rEntry.oBone);
    // Slot 0 holds the bone and slots 1 to 10 the effects; further effects are dropped. A single
    // non-empty name is enough to give the entry an array.
    for (size_t i = 0; i < 10; i++)
    {
      oEntry.aiNames[i + 1] = i < rEntry.oEffects.size() ? Text(rEntry.oEffects[i]) : -1;
      oEntry.bNames = oEntry.bNames || oEntry.aiNames[i + 1] >= 0;
    }
    oTexts.push_back(oEntry);
  }
  a_rSection.Align(4);
  std::vector<uint32_t> oNameArrays;
  for (const Texts& rTexts : oTexts)
  {
    if (!rTexts.bNames)
    {
      // Marks an entry without names, keeping this list in step with the entries; its array
      // pointer is written as null.
      oNameArrays.push_back(UINT32_MAX);
      continue;
    }
    oNameArrays.push_back(uint32_t(a_rSection.Size()));
    for (int64_t iName : rTexts.aiNames)
      if (iName >= 0)
        a_rSection.PutPointer(a_rSection, uint32_t(iName));
      else
        a_rSection.Put<uint32_t>(0);
  }

  SoundBreakpointLayout oLayout;
  const uint32_t uiEntries = uint32_t(a_rSection.Size());
  for (size_t i = 0; i < a_rEntries.size(); i++)
  {
    const SoundBreakpoint& rEntry = a_rEntries[i];
    const Texts& rTexts = oTexts[i];
    oLayout.oEntries.push_back(uint32_t(a_rSection.Size()));
    if (rTexts.iModel >= 0) a_rSection.PutPointer(a_rSection, uint32_t(rTexts.iModel)); else a_rSection.Put<uint32_t>(0);
    if (rTexts.iAnimation >= 0) a_rSection.PutPointer(a_rSection, uint32_t(rTexts.iAnimation)); else a_rSection.Put<uint32_t>(0);
    a_rSection.Put<float>(rEntry.fTime);
    a_rSection.Put<int32_t>(rEntry.iCue);
    a_rSection.Put<uint32_t>(rEntry.uiFlags);
    if (oNameArrays[i] != UINT32_MAX) a_rSection.PutPointer(a_rSection, oNameArrays[i]); else a_rSection.Put<uint32_t>(0);
  }
  oLayout.uiTable = a_rSection.Put<uint32_t>(uint32_t(a_rEntries.size()));
  // Without entries uiEntries would be the offset of the table itself, so a null pointer is
  // written instead.
  if (a_rEntries.empty())
    a_rSection.Put<uint32_t>(0);
  else
    a_rSection.PutPointer(a_rSection, uiEntries);
  return oLayout;
}

}  // namespace fixtures
