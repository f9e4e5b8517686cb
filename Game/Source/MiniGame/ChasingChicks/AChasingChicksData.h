// Chasing chicks' tuning file "Data.kvz": "NumGameVariants" rows of
// "GameData" (the row of the level, wrapped: the computer players'
// settings, the time limit, the stun times, the lighting blends and a row
// per hot-spot kind) and "HotSpotData" (how the spots' model shows). The
// file stays open while the game reads its rows in place; one that does
// not load, or lacks a symbol, leaves the game without data.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "Units/MiniGameUnits/AChasingChicksAISettings.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"

struct AChasingChicksGameRow
{
  Vorlen::TPtr32<const AChasingChicksAISettings> pAISettings;
  Vorlen::TFLOAT fTimeLimit;
  Vorlen::TFLOAT fHumanStunTime;
  Vorlen::TFLOAT fComputerStunTime;
  // 0 is the lighting of settings column 3, 1 that of column 4.
  Vorlen::TFLOAT fStartLighting;
  Vorlen::TFLOAT fEndLighting;
  AHotSpotKindRow aKinds[AHotSpotMarkerOwner::NUM_KINDS];
};
static_assert(offsetof(AChasingChicksGameRow, fTimeLimit) == 4);
static_assert(offsetof(AChasingChicksGameRow, aKinds) == 24);
static_assert(sizeof(AChasingChicksGameRow) == 72);

class AChasingChicksData
{
public:
  static constexpr const char* FILE_NAME = "Data/MinigameData/ChasingChicks/Data.kvz";

  AChasingChicksData() : m_oFile("AChasingChicksMiniGame") {}

  // The row of the level (variants missing or below 1 count as 1; the
  // level wraps, a negative one too) and the display record; false
  // (logged) when the file does not load, lacks "GameData" or
  // "HotSpotData", its rows lie outside it, or the row holds a value
  // outside what the game sums and converts.
  Vorlen::TBOOL Load(Vorlen::TINT32 a_iLevel, const char* a_szFileName = FILE_NAME);
  void Close();

  const AChasingChicksGameRow* GetRow() const { return m_pRow; }
  const AHotSpotDisplayData* GetHotSpotData() const { return m_pHotSpotData; }
  // The row's computer-player settings; null when its address is null or
  // leads outside the file.
  const AChasingChicksAISettings* GetAISettings() const { return m_pAISettings; }
  Vorlen::TINT32 GetVariantCount() const { return m_iVariants; }

private:
  // The row's times, lighting blends and hot-spot kinds lie within what the
  // game sums and converts (a warning names the one that does not).
  Vorlen::TBOOL IsRowSound(const AChasingChicksGameRow& a_rRow) const;

  AMiniGameDataFile m_oFile;
  const AChasingChicksGameRow* m_pRow = TNULL;
  const AHotSpotDisplayData* m_pHotSpotData = TNULL;
  const AChasingChicksAISettings* m_pAISettings = TNULL;
  Vorlen::TINT32 m_iVariants = 0;
};
