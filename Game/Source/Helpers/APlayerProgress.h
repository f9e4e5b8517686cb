// The player's progress: one buffer of 214,532 bytes that is, byte for byte,
// the save file "savedata.pz". A 68-byte header (magic "PZ", version, date
// stamp, size, checksum, two progress words and the 44-byte saved settings)
// is followed by four slots of 53,616 bytes, one per story game. All values
// are little-endian; the records carry no padding of their own.
//
//   APlayerProgress oProgress(1, 4, 0, 0);
//   oProgress.SetCurrentSlotIndex(0);
//   ... fill the slot ...
//   oProgress.SetupHeader();
//   oProgress.UpdateChecksum();
//   write GetSaveSize() bytes from GetSaveBuffer()
#pragma once

#include <cstddef>

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class APlayerProgress : public Vorlen::TSingleton<APlayerProgress>
{
public:
  static constexpr Vorlen::TINT32 NUM_SAVE_SLOTS = 4;
  static constexpr Vorlen::TUINT16 SAVE_VERSION = 51;
  static constexpr Vorlen::TUINT32 SAVE_DATE = 733546;
  static constexpr Vorlen::TUINT32 SAVE_DATA_SIZE = 214532;
  static constexpr Vorlen::TUINT32 SETTINGS_SIZE = 44;
  static constexpr Vorlen::TUINT32 QUICKSAVE_SIZE = 46648;
  static constexpr Vorlen::TUINT32 HINTS_SIZE = 820;
  static constexpr Vorlen::TUINT32 HIGHSCORES_SIZE = 6120;
  static constexpr Vorlen::TUINT32 INITIAL_UNLOCKED_FLAGS = 0x0040380F;

  // Flags of a slot.
  enum SlotFlag : Vorlen::TUINT8
  {
    SLOTFLAG_HERO = 0x01,
    SLOTFLAG_CHAMPION = 0x02,
    SLOTFLAG_BARN_DETAIL = 0x04,
    // Set when champion or barn detail is set for the first time.
    SLOTFLAG_NEWS = 0x08,
  };

  // The header. Multi-byte fields are kept as bytes: the header may sit at
  // any offset of the buffer.
  struct SaveData
  {
    char m_acMagic[2];
    Vorlen::TUINT8 m_aVersion[2];
    Vorlen::TUINT8 m_aDate[4];
    Vorlen::TUINT8 m_aSize[4];
    Vorlen::TUINT8 m_aChecksum[4];
    Vorlen::TUINT8 m_aUnk24[4];
    Vorlen::TUINT8 m_aUnlockedFlags[4];
    Vorlen::TUINT8 m_aSettings[SETTINGS_SIZE];

    Vorlen::TUINT16 GetVersion() const;
    Vorlen::TUINT32 GetDate() const;
    Vorlen::TUINT32 GetSize() const;
    Vorlen::TUINT32 GetChecksum() const;
    void SetChecksum(Vorlen::TUINT32 a_uiChecksum);
    Vorlen::TUINT32 GetUnk24() const;
    Vorlen::TUINT32 GetUnlockedFlags() const;
  };

  // One story game.
  struct SaveSlot
  {
    Vorlen::TUINT8 m_uiInUse;
    Vorlen::TUINT8 m_aQuickSave[QUICKSAVE_SIZE];
    Vorlen::TUINT8 m_aHints[HINTS_SIZE];
    Vorlen::TUINT8 m_aHighScores[HIGHSCORES_SIZE];
    Vorlen::TUINT8 m_uiFlags;
    Vorlen::TUINT8 m_aReserved[2];
    // Gender, costume, act and the mask of sim loading pictures.
    Vorlen::TUINT8 m_aProgressInfo[16];
    // year << 16 | month (from 0) << 8 | day.
    Vorlen::TUINT8 m_aSaveDate[4];
    // hour << 24 | minute << 16 | second << 8.
    Vorlen::TUINT8 m_aSaveTime[4];

    Vorlen::TINT32 GetProgressInfo(Vorlen::TINT32 a_iIndex) const;
    Vorlen::TUINT32 GetSaveDate() const;
    void SetSaveDate(Vorlen::TUINT32 a_uiDate);
    Vorlen::TUINT32 GetSaveTime() const;
    void SetSaveTime(Vorlen::TUINT32 a_uiTime);
  };

  // The root task makes (1, 4, 0, 0): a 4-aligned buffer of exactly the
  // save, the header at its start. The buffer is zeroed, the magic and the
  // size written, the slots cleared and the settings zeroed.
  APlayerProgress(Vorlen::TINT32 a_iRoundingGranule, Vorlen::TINT32 a_iAlignment, Vorlen::TINT32 a_iHeaderOffset, Vorlen::TINT32 a_iExtraSize);
  ~APlayerProgress();
  APlayerProgress(const APlayerProgress&) = delete;
  APlayerProgress& operator=(const APlayerProgress&) = delete;

  // Buffer and header.
  Vorlen::TUINT8* GetSaveBuffer() const { return m_pBuffer; }
  Vorlen::TUINT32 GetSaveSize() const { return m_uiSaveSize; }
  SaveData* GetSaveData() const { return m_pSaveData; }
  // Magic, version, date stamp and size, checksum 0; the progress words and
  // the settings are left as they are.
  void SetupHeader();
  // Over the whole save with the checksum field 0; stored and returned.
  Vorlen::TUINT32 UpdateChecksum();
  // Magic, size, checksum, version and date stamp; a failure clears every
  // slot (the header stays as read).
  Vorlen::TBOOL Validate();
  // The checksum of the save as it stands, the field taken as 0.
  Vorlen::TUINT32 ComputeChecksum();

  // Slots. GetSlot takes 0 to 3.
  SaveSlot* GetSlot(Vorlen::TINT32 a_iSlot) const;
  // Null without a current slot.
  SaveSlot* GetCurrentSlot() const;
  Vorlen::TINT32 GetCurrentSlotIndex() const { return m_iCurrentSlot; }
  // -1 for none.
  void SetCurrentSlotIndex(Vorlen::TINT32 a_iSlot);
  void ClearSlot(Vorlen::TINT32 a_iSlot);
  void ClearAllSlots();
  void ClearCurrentSlot();
  // The current slot's flags; null without a current slot.
  SaveSlot* SetCurrentSlotHero();
  SaveSlot* SetCurrentSlotChampion();
  SaveSlot* SetCurrentSlotBarnDetail();
  Vorlen::TBOOL IsHero() const;
  Vorlen::TBOOL IsChampion() const;
  Vorlen::TBOOL HasCurrentSlotBarnDetail() const;

  // Progress words.
  Vorlen::TUINT32 GetUnk24() const { return m_uiUnk24; }
  void SetUnk24(Vorlen::TUINT32 a_uiValue) { m_uiUnk24 = a_uiValue; }
  Vorlen::TUINT32 GetUnlockedFlags() const { return m_uiUnlockedFlags; }
  void SetUnlockedFlags(Vorlen::TUINT32 a_uiFlags) { m_uiUnlockedFlags = a_uiFlags; }
  void UnlockFlags(Vorlen::TUINT32 a_uiFlags) { m_uiUnlockedFlags |= a_uiFlags; }
  // Bit i (modulo 32).
  Vorlen::TBOOL IsMiniGameAvailable(Vorlen::TINT32 a_iMiniGame) const;
  void UnlockQuestTierFlags(Vorlen::TINT32 a_iAct, Vorlen::TINT32 a_iTier);
  // Ladders 0 to 9; true when the flags changed.
  Vorlen::TBOOL UnlockLadderBeansFlags(Vorlen::TINT8 a_iLadder);
  // The progress words into the header.
  void StoreProgressWords();

private:
  Vorlen::TUINT32 m_uiSaveSize;
  Vorlen::TUINT32 m_uiAllocationSize;
  Vorlen::TUINT8* m_pBuffer;
  SaveData* m_pSaveData;
  Vorlen::TINT32 m_iCurrentSlot;
  Vorlen::TUINT32 m_uiUnk24;
  Vorlen::TUINT32 m_uiUnlockedFlags;
};

static_assert(sizeof(APlayerProgress::SaveData) == 68);
static_assert(offsetof(APlayerProgress::SaveData, m_aChecksum) == 12);
static_assert(offsetof(APlayerProgress::SaveData, m_aSettings) == 24);
static_assert(sizeof(APlayerProgress::SaveSlot) == 53616);
static_assert(offsetof(APlayerProgress::SaveSlot, m_aHints) == 46649);
static_assert(offsetof(APlayerProgress::SaveSlot, m_aHighScores) == 47469);
static_assert(offsetof(APlayerProgress::SaveSlot, m_uiFlags) == 53589);
static_assert(offsetof(APlayerProgress::SaveSlot, m_aProgressInfo) == 53592);
static_assert(offsetof(APlayerProgress::SaveSlot, m_aSaveDate) == 53608);
static_assert(sizeof(APlayerProgress::SaveData) + APlayerProgress::NUM_SAVE_SLOTS * sizeof(APlayerProgress::SaveSlot) ==
              APlayerProgress::SAVE_DATA_SIZE);
