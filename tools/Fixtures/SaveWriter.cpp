/*
 * Builds a save file in memory as one zero-filled array of fixed size, patched at absolute
 * offsets. WriteProfileRecord serialises a profile into a packed record of variable length, and
 * WriteSave copies that record into the third of seven buffers in the profile's slot. Bytes not
 * written stay zero, which leaves unused slots blank. The checksum has to be stored last because
 * it covers the whole array.
 */
#include "Fixtures/SaveWriter.h"

#include <cstring>

#include "Fixtures/ByteBuffer.h"
#include "Vorlen/TUtil.h"

namespace fixtures {

namespace {

constexpr uint32_t kSaveSize = 214532;
constexpr uint32_t kSaveWriterHeaderSize = 68;
constexpr uint32_t kSlotSize = 53616;
constexpr uint32_t kBufferSizes[7] = {25600, 1024, 14336, 1024, 512, 2560, 1536};

// Copies with memcpy since targets can be unaligned: a slot's buffers begin one byte after the
// slot. The caller must keep a_uiOffset + 4 within the array.
void SaveWriterPut32(std::vector<uint8_t>& a_rBytes, size_t a_uiOffset, uint32_t a_uiValue)
{
  memcpy(a_rBytes.data() + a_uiOffset, &a_uiValue, 4);
}

}  // namespace

std::vector<uint8_t> WriteProfileRecord(const SaveProfile& a_rProfile)
{
  ByteBuffer oRecord;
  oRecord.Put<int32_t>(a_rProfile.iGender);
  oRecord.Put<int32_t>(a_rProfile.iCostume);
  // The name has no length prefix; the zero unit after the loop ends it.
  for (char16_t c : a_rProfile.oName) oRecord.Put<uint16_t>(uint16_t(c));
  oRecord.Put<uint16_t>(0);
  oRecord.Put<int32_t>(a_rProfile.iPickups);
  oRecord.Put<float>(a_rProfile.fStamina);
  oRecord.Put<float>(a_rProfile.fRaiseSpeed);
  oRecord.Put<uint8_t>(a_rProfile.bUpdateStamina ? 1 : 0);
  oRecord.Put<float>(a_rProfile.fMaxStamina);
  oRecord.Put<uint8_t>(a_rProfile.bCarrying ? 1 : 0);
  // Writes exactly 20 strings: missing ones become empty and those past the twentieth are dropped.
  for (size_t i = 0; i < 20; i++) oRecord.PutString(i < a_rProfile.oSquirted.size() ? a_rProfile.oSquirted[i] : std::string());
  // Adding 200 to the count signals that a pending block follows the pairs: 3 used texts give 203
  // with the block and 3 without.
  oRecord.Put<int32_t>(int32_t(a_rProfile.oUsed.size()) + (a_rProfile.bPendingBlock ? 200 : 0));
  for (const auto& rPair : a_rProfile.oUsed)
  {
    oRecord.Put<int32_t>(rPair.first);
    oRecord.Put<int32_t>(rPair.second);
  }
  if (a_rProfile.bPendingBlock)
  {
    oRecord.Put<int32_t>(int32_t(a_rProfile.oPending.size()));
    for (const auto& rPair : a_rProfile.oPending)
    {
      oRecord.Put<int32_t>(rPair.first);
      oRecord.Put<int32_t>(rPair.second);
    }
  }
  return oRecord.Bytes();
}

std::vector<uint8_t> WriteSave(const std::vector<SaveSlot>& a_rSlots)
{
  std::vector<uint8_t> oFile(kSaveSize, 0);
  oFile[0] = 'P';
  oFile[1] = 'Z';
  oFile[2] = 51;
  SaveWriterPut32(oFile, 4, 733546);
  SaveWriterPut32(oFile, 8, kSaveSize);
  SaveWriterPut32(oFile, 20, 0x0040380F);
  // The settings: the language of the game (none saved, -1).
  SaveWriterPut32(oFile, 24 + 16, 0xFFFFFFFF);

  for (const SaveSlot& rSlot : a_rSlots)
  {
    if (rSlot.iSlot < 0 || rSlot.iSlot > 3) continue;
    // Slot 1, for example, starts at 68 + 53616 = 53684.
    const size_t uiSlot = kSaveWriterHeaderSize + size_t(rSlot.iSlot) * kSlotSize;
    oFile[uiSlot] = 1;
    // The quick save's image: each buffer's flags, cursor and data.
    size_t uiBuffer = uiSlot + 1;
    for (uint32_t i = 0; i < 7; i++)
    {
      if (i == 2)
      {
        const std::vector<uint8_t> oRecord = WriteProfileRecord(rSlot.oProfile);
        SaveWriterPut32(oFile, uiBuffer, 1);
        SaveWriterPut32(oFile, uiBuffer + 4, uint32_t(oRecord.size()));
        memcpy(oFile.data() + uiBuffer + 8, oRecord.data(), oRecord.size() < kBufferSizes[i] ? oRecord.size() : kBufferSizes[i]);
      }
      uiBuffer += 8 + kBufferSizes[i];
    }
    oFile[uiSlot + 53589] = rSlot.uiFlags;
    for (int i = 0; i < 4; i++) SaveWriterPut32(oFile, uiSlot + 53592 + size_t(i) * 4, uint32_t(rSlot.aiProgress[i]));
    SaveWriterPut32(oFile, uiSlot + 53608, 2026u << 16 | 4u << 8 | 1u);
    SaveWriterPut32(oFile, uiSlot + 53612, 12u << 24 | 30u << 16);
  }
  // The sum is taken while its own field at offset 12 is still zero.
  SaveWriterPut32(oFile, 12, Vorlen::TUtil::CRC32(oFile.data(), kSaveSize));
  return oFile;
}

}  // namespace fixtures
