// The save buffer: its layout, the checksum, validation, the slots and their
// flags, and the progress words.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Helpers/APlayerProgress.h"
#include "Vorlen/TUtil.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// Reads through memcpy because some offsets used below, such as 2, are not aligned for a 32-bit
// word. The bytes are taken in the machine's own order.
TUINT32 Read32(const TUINT8* a_pBytes)
{
  TUINT32 uiValue;
  memcpy(&uiValue, a_pBytes, 4);
  return uiValue;
}

// A progress buffer as a save would leave it: a slot in use, header set up
// and checksummed.
void MakeValid(APlayerProgress& a_rProgress)
{
  // The slot is filled before the checksum is made; a later change would leave the stored checksum
  // out of date and Validate would fail.
  a_rProgress.GetSlot(1)->m_uiInUse = 1;
  a_rProgress.GetSlot(1)->m_aQuickSave[100] = 0x5A;
  a_rProgress.SetupHeader();
  a_rProgress.UpdateChecksum();
}

}  // namespace

TEST(APlayerProgress, TheChecksumStartsItsRegisterAtZero)
{
  EXPECT_EQ(TUtil::CRC32("abc", 3), 0x359A672Fu);
  // With no input the register stays at its start value of 0, and the final inversion turns that
  // into all ones. A register started at all ones would give 0.
  EXPECT_EQ(TUtil::CRC32("", 0), 0xFFFFFFFFu);
}

TEST(APlayerProgress, AFreshBufferHasTheLayoutOfTheFile)
{
  auto pProgress = std::make_unique<APlayerProgress>(1, 4, 0, 0);
  APlayerProgress& oProgress = *pProgress;
  const TUINT8* pBuffer = oProgress.GetSaveBuffer();
  // The size is a 68 byte header and four slots of 53616 bytes: 68 + 214464 = 214532.
  EXPECT_EQ(oProgress.GetSaveSize(), 214532u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pBuffer) % 4, 0u);
  EXPECT_EQ(pBuffer[0], 'P');
  EXPECT_EQ(pBuffer[1], 'Z');
  EXPECT_EQ(Read32(pBuffer + 8), 214532u);
  // Version and date stamp are written by SetupHeader only.
  EXPECT_EQ(Read32(pBuffer + 2) & 0xFFFF, 0u);
  EXPECT_EQ(Read32(pBuffer + 4), 0u);
  // The word has bits 0 to 3, 11 to 13 and 22 set, which are the mini games the loop below finds
  // available.
  EXPECT_EQ(Read32(pBuffer + 20), 0x0040380Fu);
  EXPECT_EQ(reinterpret_cast<const TUINT8*>(oProgress.GetSlot(0)), pBuffer + 68);
  EXPECT_EQ(reinterpret_cast<const TUINT8*>(oProgress.GetSlot(2)), pBuffer + 68 + 2 * 53616);
  EXPECT_EQ(oProgress.GetCurrentSlotIndex(), 0);
  for (int i : {0, 1, 2, 3, 11, 12, 13, 22}) EXPECT_TRUE(oProgress.IsMiniGameAvailable(i)) << i;
  EXPECT_FALSE(oProgress.IsMiniGameAvailable(4));
  // Bit i modulo 32.
  EXPECT_TRUE(oProgress.IsMiniGameAvailable(32 + 22));

  // The header offset and extra size make the save larger.
  pProgress.reset();
  APlayerProgress oOffset(16, 8, 12, 4);
  // Both additions count towards the size, 214532 + 16 = 214548, but only the offset of 12 moves
  // the start of the data.
  EXPECT_EQ(oOffset.GetSaveSize(), 214532u + 12u + 4u);
  EXPECT_EQ(reinterpret_cast<const TUINT8*>(oOffset.GetSaveData()), oOffset.GetSaveBuffer() + 12);
  EXPECT_EQ(reinterpret_cast<const TUINT8*>(oOffset.GetSaveData())[0], 'P');
}

TEST(APlayerProgress, AFreshBufferValidatesOnlyOnceItsHeaderIsSetUp)
{
  APlayerProgress oProgress(1, 4, 0, 0);
  // The fresh header has neither version nor date stamp yet, so validation has to refuse it.
  EXPECT_FALSE(oProgress.Validate());
  oProgress.SetupHeader();
  // The header comes first, since the checksum has to cover the version and the stamp it writes.
  const TUINT32 uiChecksum = oProgress.UpdateChecksum();
  EXPECT_EQ(Read32(oProgress.GetSaveBuffer() + 12), uiChecksum);
  EXPECT_TRUE(oProgress.Validate());
  // Validation puts the stored checksum back.
  EXPECT_EQ(Read32(oProgress.GetSaveBuffer() + 12), uiChecksum);
  // The version is 16 bits wide at offset 2. The read also picks up two bytes of the stamp at
  // offset 4, and the mask drops them.
  EXPECT_EQ(Read32(oProgress.GetSaveBuffer() + 2) & 0xFFFF, 51u);
  EXPECT_EQ(Read32(oProgress.GetSaveBuffer() + 4), 733546u);
}

TEST(APlayerProgress, AnyFailedTestOfValidationClearsEverySlot)
{
  struct Case
  {
    const char* szWhat;
    size_t uiOffset;
    TUINT32 uiValue;
    size_t uiSize;
    // True for damage to a header field: the checksum is made to match again, so only the test of
    // that field can fail. The last two cases leave it wrong on purpose.
    bool bRecomputeChecksum;
  };
  const Case aCases[] = {
      {"version 50", 2, 50, 2, true},
      {"another date stamp", 4, 733547, 4, true},
      {"another size", 8, 214531, 4, true},
      {"another magic", 0, 'Q', 1, true},
      {"a wrong checksum", 12, 0x12345678, 4, false},
      {"a changed byte", 68 + 53616 + 2000, 0x77, 1, false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    APlayerProgress oProgress(1, 4, 0, 0);
    oProgress.SetCurrentSlotIndex(1);
    MakeValid(oProgress);
    // Copies the low uiSize bytes of the value, which on a little-endian machine are its first
    // ones.
    memcpy(oProgress.GetSaveBuffer() + rCase.uiOffset, &rCase.uiValue, rCase.uiSize);
    if (rCase.bRecomputeChecksum)
    {
      const TUINT32 uiChecksum = oProgress.ComputeChecksum();
      oProgress.GetSaveData()->SetChecksum(uiChecksum);
    }
    EXPECT_FALSE(oProgress.Validate());
    // MakeValid gave both fields values other than zero, so zeros here prove that the slot was
    // cleared.
    EXPECT_EQ(oProgress.GetSlot(1)->m_uiInUse, 0);
    EXPECT_EQ(oProgress.GetSlot(1)->m_aQuickSave[100], 0);
  }
}

TEST(APlayerProgress, SlotsAndTheirFlags)
{
  testsupport::TAssertCounter oAsserts;
  APlayerProgress oProgress(1, 4, 0, 0);
  oProgress.SetCurrentSlotIndex(3);
  APlayerProgress::SaveSlot* pSlot = oProgress.GetCurrentSlot();
  ASSERT_EQ(pSlot, oProgress.GetSlot(3));

  // Champion twice: the news flag only the first time.
  EXPECT_EQ(oProgress.SetCurrentSlotChampion(), pSlot);
  // 0x02 marks the champion and 0x08 is the news flag.
  EXPECT_EQ(pSlot->m_uiFlags, 0x0A);
  pSlot->m_uiFlags &= ~0x08;
  oProgress.SetCurrentSlotChampion();
  // The news flag was taken away by hand and stays away, because the champion flag was already
  // set.
  EXPECT_EQ(pSlot->m_uiFlags, 0x02);
  oProgress.SetCurrentSlotBarnDetail();
  // The barn detail adds 0x04 and raises the news flag 0x08 again: 0x02 becomes 0x0E.
  EXPECT_EQ(pSlot->m_uiFlags, 0x0E);
  oProgress.SetCurrentSlotHero();
  EXPECT_TRUE(oProgress.IsHero() && oProgress.IsChampion() && oProgress.HasCurrentSlotBarnDetail());

  // Clearing keeps the two reserved bytes.
  pSlot->m_uiInUse = 1;
  pSlot->m_aReserved[0] = 0xAB;
  pSlot->m_aProgressInfo[5] = 7;
  pSlot->SetSaveDate(2026u << 16 | 11u << 8 | 13u);
  oProgress.ClearCurrentSlot();
  EXPECT_EQ(pSlot->m_uiInUse, 0);
  EXPECT_EQ(pSlot->m_uiFlags, 0);
  EXPECT_EQ(pSlot->m_aProgressInfo[5], 0);
  EXPECT_EQ(pSlot->GetSaveDate(), 0u);
  EXPECT_EQ(pSlot->m_aReserved[0], 0xAB);

  // Selecting no slot is allowed and gives a null slot without an assert; only setting a flag
  // afterwards is reported.
  oProgress.SetCurrentSlotIndex(-1);
  EXPECT_EQ(oProgress.GetCurrentSlot(), nullptr);
  EXPECT_EQ(oAsserts.Count(), 0) << oAsserts.Describe();
  // The flags of no slot: refused, reported.
  EXPECT_EQ(oProgress.SetCurrentSlotHero(), nullptr);
  EXPECT_EQ(oAsserts.Count(), 1);
}

TEST(APlayerProgress, QuestTierAndLadderFlags)
{
  struct Case
  {
    TINT32 iAct, iTier;
    TUINT32 uiFlags;
  };
  // The flags add up with progress: act 1 gives 0x010 from tier 6 and reaches 0x1F0 at tier 13,
  // which is also what act 2 has below tier 8. Act 3 has the full 0x7F0 even at tier 0.
  const Case aCases[] = {
      {1, 5, 0}, {1, 6, 0x010}, {1, 12, 0x070}, {1, 13, 0x1F0}, {2, 7, 0x1F0}, {2, 8, 0x3F0}, {2, 19, 0x7F0}, {3, 0, 0x7F0},
  };
  for (const Case& rCase : aCases)
  {
    APlayerProgress oProgress(1, 4, 0, 0);
    // A new buffer already has unlocked flags, so they are cleared to leave only what the call
    // adds.
    oProgress.SetUnlockedFlags(0);
    oProgress.UnlockQuestTierFlags(rCase.iAct, rCase.iTier);
    EXPECT_EQ(oProgress.GetUnlockedFlags(), rCase.uiFlags) << rCase.iAct << " " << rCase.iTier;
  }

  APlayerProgress oProgress(1, 4, 0, 0);
  oProgress.SetUnlockedFlags(0);
  EXPECT_TRUE(oProgress.UnlockLadderBeansFlags(0));
  // Ladder i sets bits 13 + i and 22 + i. Ladder 0 gives 0x2000 and 0x400000, and asking again
  // returns false because nothing new is set.
  EXPECT_EQ(oProgress.GetUnlockedFlags(), 0x402000u);
  EXPECT_FALSE(oProgress.UnlockLadderBeansFlags(0));
  EXPECT_TRUE(oProgress.UnlockLadderBeansFlags(9));
  // Ladder 9 sets bits 22 and 31. Bit 22 was already set by ladder 0, but bit 31 is new, so the
  // call returned true.
  EXPECT_EQ(oProgress.GetUnlockedFlags(), 0x402000u | 0x400000u | 0x80000000u);
  // Past the tenth ladder the shift would leave the word: refused.
  const TUINT32 uiBefore = oProgress.GetUnlockedFlags();
  // Ladder 10 would need bit 32, and a negative index could give a negative shift. Neither may
  // change the word.
  for (TINT8 iLadder : {TINT8(10), TINT8(31), TINT8(-1), TINT8(-128)})
  {
    EXPECT_FALSE(oProgress.UnlockLadderBeansFlags(iLadder)) << int(iLadder);
    EXPECT_EQ(oProgress.GetUnlockedFlags(), uiBefore);
  }
}
