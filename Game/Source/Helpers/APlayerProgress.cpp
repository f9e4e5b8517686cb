/*
 * Keeps the player's progress in one heap buffer laid out exactly as it is saved, and reads and
 * writes its number fields by copying bytes. The header pointer and the slot pointers all lead
 * into that buffer, so an edit of a slot changes the save at once. The two progress words differ:
 * they live in members and reach the header only through StoreProgressWords. Before a save,
 * StoreProgressWords and SetupHeader come first and UpdateChecksum last, since a later change
 * leaves the stored checksum stale. Validate makes the matching check on data read into the
 * buffer.
 */
#include "Helpers/APlayerProgress.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Get32 and Set32 copy native words straight into the save, so a big-endian build would write each
// value with its bytes reversed.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace {

TUINT32 Get32(const TUINT8* a_pBytes)
{
  // Copied rather than read through a cast pointer, because the field may lie at an address that
  // is not a multiple of 4.
  TUINT32 uiValue;
  memcpy(&uiValue, a_pBytes, 4);
  return uiValue;
}

void Set32(TUINT8* a_pBytes, TUINT32 a_uiValue)
{
  memcpy(a_pBytes, &a_uiValue, 4);
}

}  // namespace

// Header and slot fields

TUINT16 APlayerProgress::SaveData::GetVersion() const
{
  // Low byte first: version 51 is stored as 51, 0 and read back as 51 | 0 << 8.
  return TUINT16(m_aVersion[0] | m_aVersion[1] << 8);
}

TUINT32 APlayerProgress::SaveData::GetDate() const
{
  return Get32(m_aDate);
}

TUINT32 APlayerProgress::SaveData::GetSize() const
{
  return Get32(m_aSize);
}

TUINT32 APlayerProgress::SaveData::GetChecksum() const
{
  return Get32(m_aChecksum);
}

void APlayerProgress::SaveData::SetChecksum(TUINT32 a_uiChecksum)
{
  Set32(m_aChecksum, a_uiChecksum);
}

TUINT32 APlayerProgress::SaveData::GetUnk24() const
{
  return Get32(m_aUnk24);
}

TUINT32 APlayerProgress::SaveData::GetUnlockedFlags() const
{
  return Get32(m_aUnlockedFlags);
}

TINT32 APlayerProgress::SaveSlot::GetProgressInfo(TINT32 a_iIndex) const
{
  // Four words fill the 16 bytes; index 2 reads bytes 8 to 11. An index outside 0 to 3 gives 0.
  if (a_iIndex < 0 || a_iIndex >= 4) return 0;
  return TINT32(Get32(m_aProgressInfo + a_iIndex * 4));
}

TUINT32 APlayerProgress::SaveSlot::GetSaveDate() const
{
  return Get32(m_aSaveDate);
}

void APlayerProgress::SaveSlot::SetSaveDate(TUINT32 a_uiDate)
{
  Set32(m_aSaveDate, a_uiDate);
}

TUINT32 APlayerProgress::SaveSlot::GetSaveTime() const
{
  return Get32(m_aSaveTime);
}

void APlayerProgress::SaveSlot::SetSaveTime(TUINT32 a_uiTime)
{
  Set32(m_aSaveTime, a_uiTime);
}

// The buffer

APlayerProgress::APlayerProgress(TINT32 a_iRoundingGranule, TINT32 a_iAlignment, TINT32 a_iHeaderOffset, TINT32 a_iExtraSize)
    : m_iCurrentSlot(0), m_uiUnk24(0), m_uiUnlockedFlags(INITIAL_UNLOCKED_FLAGS)
{
  TASSERT(a_iRoundingGranule > 0 && a_iAlignment > 0 && a_iHeaderOffset >= 0 && a_iExtraSize >= 0);
  if (a_iRoundingGranule < 1) a_iRoundingGranule = 1;
  // A power of two shares no bit with the number below it: 16 & 15 is 0 and is kept, 12 & 11 is 8
  // and is replaced by 4.
  if (a_iAlignment < 1 || (a_iAlignment & (a_iAlignment - 1)) != 0) a_iAlignment = 4;
  if (a_iHeaderOffset < 0) a_iHeaderOffset = 0;
  if (a_iExtraSize < 0) a_iExtraSize = 0;

  m_uiSaveSize = SAVE_DATA_SIZE + TUINT32(a_iHeaderOffset) + TUINT32(a_iExtraSize);
  const TUINT32 uiGranule = TUINT32(a_iRoundingGranule);
  // Rounds up to a whole number of granules: 214532 bytes with a granule of 2048 become 105
  // granules, 215040 bytes. Only m_uiSaveSize bytes belong to the save; the rest is padding.
  m_uiAllocationSize = (m_uiSaveSize + uiGranule - 1) / uiGranule * uiGranule;
  m_pBuffer = static_cast<TUINT8*>(TMemalign(m_uiAllocationSize, TUINT32(a_iAlignment)));
  TVERIFY(m_pBuffer != TNULL);
  // Also gives the reserved bytes of the slots their first value, which ClearSlot never touches.
  memset(m_pBuffer, 0, m_uiAllocationSize);
  m_pSaveData = reinterpret_cast<SaveData*>(m_pBuffer + a_iHeaderOffset);

  // Version, date stamp and checksum stay 0 here, so a new buffer does not pass Validate until
  // SetupHeader and UpdateChecksum have run.
  m_pSaveData->m_acMagic[0] = 'P';
  m_pSaveData->m_acMagic[1] = 'Z';
  Set32(m_pSaveData->m_aSize, SAVE_DATA_SIZE);
  ClearAllSlots();
  memset(m_pSaveData->m_aSettings, 0, SETTINGS_SIZE);
  StoreProgressWords();
}

APlayerProgress::~APlayerProgress()
{
  TFree(m_pBuffer);
}

void APlayerProgress::StoreProgressWords()
{
  Set32(m_pSaveData->m_aUnk24, m_uiUnk24);
  Set32(m_pSaveData->m_aUnlockedFlags, m_uiUnlockedFlags);
}

void APlayerProgress::SetupHeader()
{
  // The first 16 bytes end with the checksum field; the progress words begin right after it and
  // must survive.
  memset(m_pSaveData, 0, 16);
  m_pSaveData->m_acMagic[0] = 'P';
  m_pSaveData->m_acMagic[1] = 'Z';
  m_pSaveData->m_aVersion[0] = TUINT8(SAVE_VERSION & 0xFF);
  m_pSaveData->m_aVersion[1] = TUINT8(SAVE_VERSION >> 8);
  Set32(m_pSaveData->m_aDate, SAVE_DATE);
  Set32(m_pSaveData->m_aSize, SAVE_DATA_SIZE);
}

TUINT32 APlayerProgress::ComputeChecksum()
{
  // The field is part of the range it covers, so it counts as 0 during the sum and is then put
  // back. That lets Validate compare the result with the stored value. The sum starts at the
  // buffer, so bytes before the header and extra bytes after the slots count too.
  const TUINT32 uiStored = m_pSaveData->GetChecksum();
  m_pSaveData->SetChecksum(0);
  const TUINT32 uiChecksum = TUtil::CRC32(m_pBuffer, m_uiSaveSize);
  m_pSaveData->SetChecksum(uiStored);
  return uiChecksum;
}

TUINT32 APlayerProgress::UpdateChecksum()
{
  const TUINT32 uiChecksum = ComputeChecksum();
  m_pSaveData->SetChecksum(uiChecksum);
  return uiChecksum;
}

TBOOL APlayerProgress::Validate()
{
  // Success does not copy the header's progress words into the members; that is left to the
  // caller.
  if (m_pSaveData->m_acMagic[0] == 'P' && m_pSaveData->m_acMagic[1] == 'Z' && m_pSaveData->GetSize() == SAVE_DATA_SIZE &&
      ComputeChecksum() == m_pSaveData->GetChecksum() && m_pSaveData->GetVersion() == SAVE_VERSION && m_pSaveData->GetDate() == SAVE_DATE)
    return TTRUE;
  ClearAllSlots();
  return TFALSE;
}

// Slots

APlayerProgress::SaveSlot* APlayerProgress::GetSlot(TINT32 a_iSlot) const
{
  TASSERT(a_iSlot >= 0 && a_iSlot < NUM_SAVE_SLOTS);
  if (a_iSlot < 0 || a_iSlot >= NUM_SAVE_SLOTS) return TNULL;
  // Slots follow the header without a gap: slot 2 starts at 68 + 2 * 53616 = 107300 bytes from the
  // header.
  return reinterpret_cast<SaveSlot*>(reinterpret_cast<TUINT8*>(m_pSaveData) + sizeof(SaveData) + a_iSlot * sizeof(SaveSlot));
}

APlayerProgress::SaveSlot* APlayerProgress::GetCurrentSlot() const
{
  // No current slot (-1) is a normal state, so it is answered here before GetSlot would assert on
  // it.
  if (m_iCurrentSlot < 0 || m_iCurrentSlot >= NUM_SAVE_SLOTS) return TNULL;
  return GetSlot(m_iCurrentSlot);
}

void APlayerProgress::SetCurrentSlotIndex(TINT32 a_iSlot)
{
  TASSERT(a_iSlot >= -1 && a_iSlot < NUM_SAVE_SLOTS);
  // An index out of range selects no slot instead of keeping the old one.
  m_iCurrentSlot = a_iSlot >= -1 && a_iSlot < NUM_SAVE_SLOTS ? a_iSlot : -1;
}

void APlayerProgress::ClearSlot(TINT32 a_iSlot)
{
  SaveSlot* pSlot = GetSlot(a_iSlot);
  if (!pSlot) return;
  // The reserved bytes keep their value.
  pSlot->m_uiInUse = 0;
  memset(pSlot->m_aQuickSave, 0, sizeof(pSlot->m_aQuickSave));
  memset(pSlot->m_aHints, 0, sizeof(pSlot->m_aHints));
  memset(pSlot->m_aHighScores, 0, sizeof(pSlot->m_aHighScores));
  pSlot->m_uiFlags = 0;
  memset(pSlot->m_aProgressInfo, 0, sizeof(pSlot->m_aProgressInfo));
  pSlot->SetSaveDate(0);
  pSlot->SetSaveTime(0);
}

void APlayerProgress::ClearAllSlots()
{
  for (TINT32 i = 0; i < NUM_SAVE_SLOTS; i++) ClearSlot(i);
}

void APlayerProgress::ClearCurrentSlot()
{
  TASSERT(m_iCurrentSlot != -1);
  if (m_iCurrentSlot != -1) ClearSlot(m_iCurrentSlot);
}

APlayerProgress::SaveSlot* APlayerProgress::SetCurrentSlotHero()
{
  SaveSlot* pSlot = GetCurrentSlot();
  TASSERT(pSlot != TNULL);
  // Unlike champion and barn detail, hero does not raise SLOTFLAG_NEWS.
  if (pSlot) pSlot->m_uiFlags |= SLOTFLAG_HERO;
  return pSlot;
}

APlayerProgress::SaveSlot* APlayerProgress::SetCurrentSlotChampion()
{
  SaveSlot* pSlot = GetCurrentSlot();
  TASSERT(pSlot != TNULL);
  if (!pSlot) return TNULL;
  // Tested before the champion flag is set below, or the first time could not be told from a
  // repeat. Flags 0x00 become 0x0A; once the news flag is cleared, a second call leaves 0x02.
  if (!(pSlot->m_uiFlags & SLOTFLAG_CHAMPION)) pSlot->m_uiFlags |= SLOTFLAG_NEWS;
  pSlot->m_uiFlags |= SLOTFLAG_CHAMPION;
  return pSlot;
}

APlayerProgress::SaveSlot* APlayerProgress::SetCurrentSlotBarnDetail()
{
  SaveSlot* pSlot = GetCurrentSlot();
  TASSERT(pSlot != TNULL);
  if (!pSlot) return TNULL;
  if (!(pSlot->m_uiFlags & SLOTFLAG_BARN_DETAIL)) pSlot->m_uiFlags |= SLOTFLAG_NEWS;
  pSlot->m_uiFlags |= SLOTFLAG_BARN_DETAIL;
  return pSlot;
}

TBOOL APlayerProgress::IsHero() const
{
  const SaveSlot* pSlot = GetCurrentSlot();
  TASSERT(pSlot != TNULL);
  return pSlot && (pSlot->m_uiFlags & SLOTFLAG_HERO) != 0;
}

TBOOL APlayerProgress::IsChampion() const
{
  const SaveSlot* pSlot = GetCurrentSlot();
  TASSERT(pSlot != TNULL);
  return pSlot && (pSlot->m_uiFlags & SLOTFLAG_CHAMPION) != 0;
}

TBOOL APlayerProgress::HasCurrentSlotBarnDetail() const
{
  const SaveSlot* pSlot = GetCurrentSlot();
  TASSERT(pSlot != TNULL);
  return pSlot && (pSlot->m_uiFlags & SLOTFLAG_BARN_DETAIL) != 0;
}

// Progress words

TBOOL APlayerProgress::IsMiniGameAvailable(TINT32 a_iMiniGame) const
{
  // The mask keeps the shift within the word, where a shift by 32 or more would be undefined: 32
  // tests bit 0 and -1 tests bit 31.
  return (m_uiUnlockedFlags & (1u << (TUINT32(a_iMiniGame) & 31))) != 0;
}

void APlayerProgress::UnlockQuestTierFlags(TINT32 a_iAct, TINT32 a_iTier)
{
  // A later act counts as having passed all tiers of act 1. Act 1 tier 10 gives 0x030, act 2 tier
  // 8 gives 0x3F0. Flags are only added, so calling again with a lower tier takes nothing away.
  const TBOOL bLaterAct = a_iAct > 1;
  TUINT32 uiFlags = 0;
  if (bLaterAct || a_iTier >= 6) uiFlags |= 0x010;
  if (bLaterAct || a_iTier >= 10) uiFlags |= 0x020;
  if (bLaterAct || a_iTier >= 11) uiFlags |= 0x040;
  if (bLaterAct || a_iTier >= 13) uiFlags |= 0x080 | 0x100;
  if (a_iAct > 2 || (a_iAct == 2 && a_iTier >= 8)) uiFlags |= 0x200;
  if (a_iAct > 2 || (a_iAct == 2 && a_iTier >= 19)) uiFlags |= 0x400;
  m_uiUnlockedFlags |= uiFlags;
}

TBOOL APlayerProgress::UnlockLadderBeansFlags(TINT8 a_iLadder)
{
  // Ten ladders: a higher one would shift past the flag word.
  if (a_iLadder < 0 || a_iLadder > 9)
  {
    TUtil::Log(TUtil::LogType_Warning, "APlayerProgress: there is no ladder %d\n", TINT32(a_iLadder));
    return TFALSE;
  }
  const TUINT32 uiOld = m_uiUnlockedFlags;
  // Each ladder owns two bits: ladder 3 sets bits 16 and 25. The initial flags already hold both
  // bits of ladder 0, so unlocking it on a new object returns false.
  m_uiUnlockedFlags |= (0x2000u << a_iLadder) | (0x400000u << a_iLadder);
  return m_uiUnlockedFlags != uiOld;
}
