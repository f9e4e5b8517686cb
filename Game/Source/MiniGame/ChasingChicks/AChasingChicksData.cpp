/*
 * Opens the tuning file, picks the level's row and checks its values before handing it out. The
 * getters return pointers into the open file, so these must not be kept past Close or another
 * Load, which closes the previous file first.
 */
#include "MiniGame/ChasingChicks/AChasingChicksData.h"

#include "MiniGame/AMiniGameDataRows.h"

using namespace Vorlen;

TBOOL AChasingChicksData::Load(TINT32 a_iLevel, const char* a_szFileName)
{
  Close();
  if (!m_oFile.Load(a_szFileName)) return TFALSE;
  const TINT32 iVariants = AMiniGameDataRows::ReadVariantCount(m_oFile);
  const AChasingChicksGameRow* pRows = m_oFile.GetRecords<AChasingChicksGameRow>("GameData", TUINT64(iVariants));
  m_pHotSpotData = m_oFile.GetRecords<AHotSpotDisplayData>("HotSpotData", 1);
  if (!pRows || !m_pHotSpotData)
  {
    // m_pHotSpotData is already set here, so failures go through Close to leave no half-filled
    // state.
    Close();
    return TFALSE;
  }
  const AChasingChicksGameRow* pRow = &pRows[AMiniGameDataRows::WrapLevel(a_iLevel, iVariants)];
  if (!IsRowSound(*pRow))
  {
    Close();
    return TFALSE;
  }
  m_iVariants = iVariants;
  m_pRow = pRow;
  // Missing settings do not fail the load; callers have to test GetAISettings for null even after
  // success.
  m_pAISettings = m_pRow->pAISettings ? m_oFile.Follow(m_pRow->pAISettings, 1, "GameData AI settings") : TNULL;
  return TTRUE;
}

TBOOL AChasingChicksData::IsRowSound(const AChasingChicksGameRow& a_rRow) const
{
  const AMiniGameDataFile& f = m_oFile;
  const TFLOAT fMax = AMiniGameDataFile::MAX_SECONDS, fAny = AMiniGameDataFile::MAX_MAGNITUDE;
  TBOOL bSound = f.Accepts(a_rRow.fTimeLimit, 0.0f, fMax, "GameData time limit") && f.Accepts(a_rRow.fHumanStunTime, 0.0f, fMax, "GameData stun time") &&
                 f.Accepts(a_rRow.fComputerStunTime, 0.0f, fMax, "GameData stun time") && f.Accepts(a_rRow.fStartLighting, -fAny, fAny, "GameData lighting") &&
                 f.Accepts(a_rRow.fEndLighting, -fAny, fAny, "GameData lighting");
  // Having bSound in the condition ends the checks at the first bad value.
  for (TINT32 k = 0; bSound && k < AHotSpotMarkerOwner::NUM_KINDS; k++)
    bSound = AMiniGameDataRows::AcceptsKind(f, a_rRow.aKinds[k].fSize, a_rRow.aKinds[k].iPoints, a_rRow.aKinds[k].iCount, k);
  return bSound;
}

void AChasingChicksData::Close()
{
  m_oFile.Close();
  m_pRow = TNULL;
  m_pHotSpotData = TNULL;
  m_pAISettings = TNULL;
  m_iVariants = 0;
}
