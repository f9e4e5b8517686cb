// The coop defender's tuning file "Data.kvz": "ThiefData" (a record per
// thief kind, their carry texts in the file), "NumGameVariants" rows of
// "GameData" (the row of the level, wrapped: time limit, hens, lives, the
// wave table, the hens counter's icon and a row per hot-spot kind) and
// "HotSpotData". The file stays open while the game and its units read the
// records in place; a file that does not load or lacks a record leaves the
// game without data.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "Units/MiniGameUnits/AChickenCoopDefenderThiefData.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

// Thieves a wave brings in, by kind; negative counts bring none.
struct AChickenCoopDefenderWave
{
  Vorlen::TINT8 iCoyotes;
  Vorlen::TINT8 iRaccoons;
  Vorlen::TINT8 iEvil;
  Vorlen::TUINT8 uiUnused;
};
static_assert(sizeof(AChickenCoopDefenderWave) == 4);

struct AChickenCoopDefenderGameRow
{
  Vorlen::TFLOAT fTimeLimit;
  Vorlen::TINT32 iHens;
  // -1 or less: unlimited, no life display.
  Vorlen::TINT32 iLives;
  Vorlen::TPtr32<const AChickenCoopDefenderWave> pWaves;
  Vorlen::TINT32 iWaveRows;
  Vorlen::TFLOAT fWaveInterval;
  Vorlen::TPtr32<const char> pHenIcon;
  AHotSpotKindRow aKinds[AHotSpotMarkerOwner::NUM_KINDS];
};
static_assert(offsetof(AChickenCoopDefenderGameRow, pWaves) == 12);
static_assert(offsetof(AChickenCoopDefenderGameRow, pHenIcon) == 24);
static_assert(offsetof(AChickenCoopDefenderGameRow, aKinds) == 28);
static_assert(sizeof(AChickenCoopDefenderGameRow) == 76);

class AChickenCoopDefenderData
{
public:
  static constexpr const char* FILE_NAME = "Data/MinigameData/ChickenCoopDefender/Data.kvz";
  static constexpr Vorlen::TINT32 NUM_THIEF_KINDS = 3;

  AChickenCoopDefenderData() : m_oFile("AChickenCoopDefender") {}

  // The row of the level (variants missing or below 1 count as 1; the
  // level wraps, a negative one too), the thieves' records and the display
  // record; false (logged) when the file does not load, lacks "ThiefData",
  // "GameData" or "HotSpotData", a thief's carry text lies outside it, or
  // the row holds a value outside what the game counts and sums.
  Vorlen::TBOOL Load(Vorlen::TINT32 a_iLevel, const char* a_szFileName = FILE_NAME);
  void Close();

  const AChickenCoopDefenderGameRow* GetRow() const { return m_pRow; }
  const AChickenCoopDefenderThiefData* GetThiefData() const { return m_pThiefData; }
  const AHotSpotDisplayData* GetHotSpotData() const { return m_pHotSpotData; }
  // The wave table: null (0 rows) when the row has none or it lies outside
  // the file; no wave then comes.
  const AChickenCoopDefenderWave* GetWaves() const { return m_pWaves; }
  Vorlen::TINT32 GetWaveCount() const { return m_iWaveCount; }
  // The hens counter's texture section; null when outside the file.
  const char* GetHenIcon() const { return m_szHenIcon; }
  Vorlen::TINT32 GetVariantCount() const { return m_iVariants; }

private:
  Vorlen::TBOOL AreThiefTextsHeld() const;
  // The row's time limit, hens, lives, wave interval and hot-spot kinds lie
  // within what the game counts and sums (a warning names the one that
  // does not).
  Vorlen::TBOOL IsRowSound(const AChickenCoopDefenderGameRow& a_rRow) const;
  void ReadRowTables();

  AMiniGameDataFile m_oFile;
  const AChickenCoopDefenderGameRow* m_pRow = TNULL;
  const AChickenCoopDefenderThiefData* m_pThiefData = TNULL;
  const AHotSpotDisplayData* m_pHotSpotData = TNULL;
  const AChickenCoopDefenderWave* m_pWaves = TNULL;
  Vorlen::TINT32 m_iWaveCount = 0;
  const char* m_szHenIcon = TNULL;
  Vorlen::TINT32 m_iVariants = 0;
};
