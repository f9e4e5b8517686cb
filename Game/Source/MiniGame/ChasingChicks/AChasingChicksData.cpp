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
    Close();
    return TFALSE;
  }
  m_iVariants = iVariants;
  m_pRow = &pRows[AMiniGameDataRows::WrapLevel(a_iLevel, iVariants)];
  m_pAISettings = m_pRow->pAISettings ? m_oFile.Follow(m_pRow->pAISettings, 1, "GameData AI settings") : TNULL;
  return TTRUE;
}

void AChasingChicksData::Close()
{
  m_oFile.Close();
  m_pRow = TNULL;
  m_pHotSpotData = TNULL;
  m_pAISettings = TNULL;
  m_iVariants = 0;
}
