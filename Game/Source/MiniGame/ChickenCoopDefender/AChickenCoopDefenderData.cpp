/*
 * Opens a level's tuning records and hands out pointers straight into the open file, so what the
 * getters return must not be used after Close. Load empties the object, fetches the record arrays,
 * checks them, and publishes the level's row only once the checks pass; ReadRowTables then
 * resolves what that row points at. A failure after the file has opened goes back through Close,
 * so a caller finds either the level's records or nulls and zeros.
 */
#include "MiniGame/ChickenCoopDefender/AChickenCoopDefenderData.h"

#include <cstdint>

#include "MiniGame/AMiniGameDataRows.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TBOOL AChickenCoopDefenderData::Load(TINT32 a_iLevel, const char* a_szFileName)
{
  Close();
  if (!m_oFile.Load(a_szFileName)) return TFALSE;
  const TINT32 iVariants = AMiniGameDataRows::ReadVariantCount(m_oFile);
  m_pThiefData = m_oFile.GetRecords<AChickenCoopDefenderThiefData>("ThiefData", NUM_THIEF_KINDS);
  const AChickenCoopDefenderGameRow* pRows = m_oFile.GetRecords<AChickenCoopDefenderGameRow>("GameData", TUINT64(iVariants));
  m_pHotSpotData = m_oFile.GetRecords<AHotSpotDisplayData>("HotSpotData", 1);
  // The text check stands last because it reads through m_pThiefData, which the first test has
  // shown to be non-null.
  if (!m_pThiefData || !pRows || !m_pHotSpotData || !AreThiefTextsHeld())
  {
    Close();
    return TFALSE;
  }
  const AChickenCoopDefenderGameRow* pRow = &pRows[AMiniGameDataRows::WrapLevel(a_iLevel, iVariants)];
  if (!IsRowSound(*pRow))
  {
    Close();
    return TFALSE;
  }
  m_iVariants = iVariants;
  m_pRow = pRow;
  ReadRowTables();
  return TTRUE;
}

TBOOL AChickenCoopDefenderData::IsRowSound(const AChickenCoopDefenderGameRow& a_rRow) const
{
  const AMiniGameDataFile& f = m_oFile;
  TBOOL bSound = f.Accepts(a_rRow.fTimeLimit, 0.0f, AMiniGameDataFile::MAX_SECONDS, "GameData time limit") &&
                 f.Accepts(a_rRow.iHens, 0, AMiniGameDataFile::MAX_TALLY, "GameData hens") &&
                 f.Accepts(a_rRow.iLives, INT32_MIN, AMiniGameDataFile::MAX_LIVES, "GameData lives") &&
                 f.Accepts(a_rRow.fWaveInterval, 0.0f, AMiniGameDataFile::MAX_SECONDS, "GameData wave interval");
  // The loop's own condition ends it at the first bad kind, and skips it when an earlier field has
  // failed.
  for (TINT32 k = 0; bSound && k < AHotSpotMarkerOwner::NUM_KINDS; k++)
    bSound = AMiniGameDataRows::AcceptsKind(f, a_rRow.aKinds[k].fSize, a_rRow.aKinds[k].iPoints, a_rRow.aKinds[k].iCount, k);
  return bSound;
}

TBOOL AChickenCoopDefenderData::AreThiefTextsHeld() const
{
  for (TINT32 i = 0; i < NUM_THIEF_KINDS; i++)
  {
    const AChickenCoopDefenderThiefData& rThief = m_pThiefData[i];
    if (m_oFile.HoldsString(rThief.pCarryName1.Get(), TTRUE) && m_oFile.HoldsString(rThief.pCarryName2.Get(), TTRUE)) continue;
    TUtil::Log(TUtil::LogType_Warning, "%s: a carry text of thief %d lies outside the data file\n", m_oFile.GetOwner(), i);
    return TFALSE;
  }
  return TTRUE;
}

void AChickenCoopDefenderData::ReadRowTables()
{
  m_iWaveCount = m_pRow->iWaveRows > 0 ? m_pRow->iWaveRows : 0;
  // Pointer and count fall together: 5 rows whose table lies outside the file end as null and 0,
  // so a loop up to the count does not touch a null table.
  m_pWaves = m_iWaveCount > 0 && m_pRow->pWaves ? m_oFile.Follow(m_pRow->pWaves, TUINT64(m_iWaveCount), "GameData waves") : TNULL;
  if (!m_pWaves) m_iWaveCount = 0;
  m_szHenIcon = m_oFile.HoldsString(m_pRow->pHenIcon.Get(), TFALSE) ? m_pRow->pHenIcon.Get() : TNULL;
  if (m_pRow->pHenIcon && !m_szHenIcon) TUtil::Log(TUtil::LogType_Warning, "%s: the hens' icon lies outside the data file\n", m_oFile.GetOwner());
}

void AChickenCoopDefenderData::Close()
{
  m_oFile.Close();
  m_pRow = TNULL;
  m_pThiefData = TNULL;
  m_pHotSpotData = TNULL;
  m_pWaves = TNULL;
  m_iWaveCount = 0;
  m_szHenIcon = TNULL;
  m_iVariants = 0;
}
