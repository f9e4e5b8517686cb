/*
 * Opens the tuning file, picks the level's row and checks each table the row points to before the
 * game may read it. Load finds the records, ReadRowTables follows the row's pointers and
 * ReadLocators does the same for each kind of plot. The members point into the open file and own
 * nothing, so Close clears them together with it. A failure at any step ends in Close, which
 * leaves no half-filled data behind.
 */
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderData.h"

#include <string.h>

#include "MiniGame/AMiniGameDataRows.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TBOOL AVeggiePatchDefenderData::Load(TINT32 a_iLevel, const char* a_szFileName)
{
  // Drops the pointers of an earlier load, which would otherwise outlast the file they point into.
  Close();
  if (!m_oFile.Load(a_szFileName)) return TFALSE;
  const TINT32 iVariants = AMiniGameDataRows::ReadVariantCount(m_oFile);
  const AVeggiePatchGameRow* pRows = m_oFile.GetRecords<AVeggiePatchGameRow>("GameData", TUINT64(iVariants));
  m_pAnimData = m_oFile.GetRecords<AVeggiePatchThiefAnimData>("ThiefAnimData", 1);
  if (!pRows || !m_pAnimData)
  {
    Close();
    return TFALSE;
  }
  m_iVariants = iVariants;
  // Wrapping keeps the index inside the rows read above: with 3 variants, level 4 uses row 1.
  m_pRow = &pRows[AMiniGameDataRows::WrapLevel(a_iLevel, iVariants)];
  if (ReadRowTables()) return TTRUE;
  Close();
  return TFALSE;
}

// Members are filled as the checks go, so a failure can leave some of them set; Load then clears
// them through Close.
TBOOL AVeggiePatchDefenderData::ReadRowTables()
{
  if (!m_oFile.Accepts(m_pRow->fDuration, 0.0f, AMiniGameDataFile::MAX_SECONDS, "GameData duration") ||
      !m_oFile.Accepts(m_pRow->iLives, 0, AMiniGameDataFile::MAX_LIVES, "GameData lives"))
    return TFALSE;
  // Checked before the count is widened to unsigned for Follow, where a negative one would become
  // huge.
  if (m_pRow->iWaveCount < 1)
  {
    TUtil::Log(TUtil::LogType_Warning, "%s: the game variant has %d waves\n", m_oFile.GetOwner(), m_pRow->iWaveCount);
    return TFALSE;
  }
  m_pWaves = m_oFile.Follow(m_pRow->pWaves, TUINT64(m_pRow->iWaveCount), "GameData waves");
  m_pFences = m_oFile.Follow(m_pRow->pFences, NUM_FENCES, "GameData fences");
  m_pThiefParams = m_oFile.Follow(m_pRow->pThiefParams, 1, "GameData thief tuning");
  if (!m_pWaves || !m_pFences || !m_pThiefParams) return TFALSE;
  for (TINT32 iKind = 0; iKind < AVeggiePatchData::NUM_KINDS; iKind++)
    if (!ReadLocators(iKind)) return TFALSE;
  return TTRUE;
}

TBOOL AVeggiePatchDefenderData::ReadLocators(TINT32 a_iKind)
{
  const TINT32 iCount = m_oFile.ClampCount(m_pRow->aiLocatorCounts[a_iKind], MAX_LOCATORS, "locator entries");
  // A kind without entries is valid. Its pointer stays null and its count 0, as Close left them,
  // so go by the count before reading GetLocators.
  if (iCount == 0) return TTRUE;
  const AVeggiePatchLocatorEntry* pEntries = m_oFile.Follow(m_pRow->apLocators[a_iKind], TUINT64(iCount), "GameData locators");
  if (!pEntries) return TFALSE;
  for (TINT32 i = 0; i < iCount; i++)
  {
    // Each name is itself a pointer in the file, so an entry inside the file can still name
    // something outside it.
    if (m_oFile.HoldsString(pEntries[i].pName.Get(), TFALSE)) continue;
    TUtil::Log(TUtil::LogType_Warning, "%s: locator entry %d of kind %d has no name in the data file\n", m_oFile.GetOwner(), i, a_iKind);
    return TFALSE;
  }
  // Stored only once every name has passed, so the count and the entries always belong together.
  m_apLocators[a_iKind] = pEntries;
  m_aiLocatorCounts[a_iKind] = iCount;
  return TTRUE;
}

const AVeggiePatchLocatorEntry* AVeggiePatchDefenderData::GetLocators(TINT32 a_iKind) const
{
  return a_iKind >= 0 && a_iKind < AVeggiePatchData::NUM_KINDS ? m_apLocators[a_iKind] : TNULL;
}

TINT32 AVeggiePatchDefenderData::GetLocatorCount(TINT32 a_iKind) const
{
  return a_iKind >= 0 && a_iKind < AVeggiePatchData::NUM_KINDS ? m_aiLocatorCounts[a_iKind] : 0;
}

// A name may fill all 12 bytes with no terminator, so the output has 13 and the last one is set to
// zero here.
void AVeggiePatchDefenderData::CopyFenceName(const AVeggiePatchFence& a_rFence, char (&a_rOut)[sizeof(AVeggiePatchFence::acName) + 1])
{
  memcpy(a_rOut, a_rFence.acName, sizeof(a_rFence.acName));
  a_rOut[sizeof(a_rFence.acName)] = '\0';
}

// Also serves as the reset before each load; ReadLocators relies on the null pointers and zero
// counts set here for kinds it skips.
void AVeggiePatchDefenderData::Close()
{
  m_oFile.Close();
  m_pRow = TNULL;
  m_pAnimData = TNULL;
  m_pThiefParams = TNULL;
  m_pWaves = TNULL;
  m_pFences = TNULL;
  for (TINT32 i = 0; i < AVeggiePatchData::NUM_KINDS; i++)
  {
    m_apLocators[i] = TNULL;
    m_aiLocatorCounts[i] = 0;
  }
  m_iVariants = 0;
}
