// The veggie-patch defender's tuning file "Data.kvz": "NumGameVariants"
// rows of "GameData" (the row of the level, wrapped: duration, lives, the
// plots' locator entries of each kind, the thieves' tuning, the waves and
// the fence sections) and "ThiefAnimData". The file stays open while the
// game and its thieves read it in place; nothing is written into it. A
// file that does not load, lacks a record, has a row without waves or a
// table outside it leaves the game without data.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "Units/MiniGameUnits/AVeggiePatchData.h"

// A plot's terrain locator by name (the kind and locator words are the
// file's; the game keeps its own).
struct AVeggiePatchLocatorEntry
{
  Vorlen::TPtr32<const char> pName;
  Vorlen::TINT32 iKind;
  Vorlen::TUINT32 uiLocator;
};
static_assert(sizeof(AVeggiePatchLocatorEntry) == 12);

struct AVeggiePatchWave
{
  enum Kind : Vorlen::TINT32
  {
    KIND_RELEASE = 0,
    KIND_RETREAT = 1,
    KIND_SNIPERS = 2,
  };
  Vorlen::TINT32 iKind;
  // Thieves released at a time, or the snipers' perches (bits 0 to 3).
  Vorlen::TINT32 iNumber;
  Vorlen::TINT32 iUnused;
  Vorlen::TFLOAT fLength;
};
static_assert(sizeof(AVeggiePatchWave) == 16);

// A fence section: its locator's name (not always terminated in the file)
// and, when not negative, the blocking count it gets once climbed.
struct AVeggiePatchFence
{
  char acName[12];
  Vorlen::TINT32 iDelay;
};
static_assert(sizeof(AVeggiePatchFence) == 16);

// The thieves' reference speeds of their walk, run, carrying run and
// scared run loops.
struct AVeggiePatchThiefAnimData
{
  Vorlen::TFLOAT afSpeeds[4];
};
static_assert(sizeof(AVeggiePatchThiefAnimData) == 16);

struct AVeggiePatchGameRow
{
  Vorlen::TFLOAT fDuration;
  Vorlen::TINT32 iLives;
  Vorlen::TPtr32<const AVeggiePatchLocatorEntry> apLocators[AVeggiePatchData::NUM_KINDS];
  Vorlen::TINT32 aiLocatorCounts[AVeggiePatchData::NUM_KINDS];
  Vorlen::TPtr32<const AVeggiePatchThiefParams> pThiefParams;
  Vorlen::TPtr32<const AVeggiePatchWave> pWaves;
  Vorlen::TINT32 iWaveCount;
  Vorlen::TPtr32<const AVeggiePatchFence> pFences;
};
static_assert(offsetof(AVeggiePatchGameRow, aiLocatorCounts) == 28);
static_assert(offsetof(AVeggiePatchGameRow, pThiefParams) == 48);
static_assert(offsetof(AVeggiePatchGameRow, pFences) == 60);
static_assert(sizeof(AVeggiePatchGameRow) == 64);
static_assert(sizeof(AVeggiePatchThiefParams) == 32, "read in place from the file");

class AVeggiePatchDefenderData
{
public:
  static constexpr const char* FILE_NAME = "Data/MinigameData/VeggiePatchDefender/Data.kvz";
  static constexpr Vorlen::TINT32 NUM_FENCES = 30;
  static constexpr Vorlen::TINT32 MAX_LOCATORS = 256;

  AVeggiePatchDefenderData() : m_oFile("AVeggiePatchDefenderGame") {}

  // The row of the level (variants missing or below 1 count as 1; the
  // level wraps, a negative one too); false (logged) when the file does
  // not load, lacks "GameData" or "ThiefAnimData", the row's duration or
  // lives lie outside what the game converts and sums, the row has no
  // wave, or its waves, fences, thief tuning or a locator entry and its
  // name lie outside the file.
  Vorlen::TBOOL Load(Vorlen::TINT32 a_iLevel, const char* a_szFileName = FILE_NAME);
  void Close();

  const AVeggiePatchGameRow* GetRow() const { return m_pRow; }
  const AVeggiePatchThiefAnimData* GetThiefAnimData() const { return m_pAnimData; }
  const AVeggiePatchThiefParams* GetThiefParams() const { return m_pThiefParams; }
  const AVeggiePatchWave* GetWaves() const { return m_pWaves; }
  Vorlen::TINT32 GetWaveCount() const { return m_pWaves ? m_pRow->iWaveCount : 0; }
  const AVeggiePatchFence* GetFences() const { return m_pFences; }
  // A kind's locator entries (kind 0 the sprouts); their count, cut to
  // [0, MAX_LOCATORS].
  const AVeggiePatchLocatorEntry* GetLocators(Vorlen::TINT32 a_iKind) const;
  Vorlen::TINT32 GetLocatorCount(Vorlen::TINT32 a_iKind) const;
  // A fence section's name, copied within its field and terminated.
  static void CopyFenceName(const AVeggiePatchFence& a_rFence, char (&a_rOut)[sizeof(AVeggiePatchFence::acName) + 1]);
  Vorlen::TINT32 GetVariantCount() const { return m_iVariants; }

private:
  Vorlen::TBOOL ReadRowTables();
  Vorlen::TBOOL ReadLocators(Vorlen::TINT32 a_iKind);

  AMiniGameDataFile m_oFile;
  const AVeggiePatchGameRow* m_pRow = TNULL;
  const AVeggiePatchThiefAnimData* m_pAnimData = TNULL;
  const AVeggiePatchThiefParams* m_pThiefParams = TNULL;
  const AVeggiePatchWave* m_pWaves = TNULL;
  const AVeggiePatchFence* m_pFences = TNULL;
  const AVeggiePatchLocatorEntry* m_apLocators[AVeggiePatchData::NUM_KINDS] = {};
  Vorlen::TINT32 m_aiLocatorCounts[AVeggiePatchData::NUM_KINDS] = {};
  Vorlen::TINT32 m_iVariants = 0;
};
