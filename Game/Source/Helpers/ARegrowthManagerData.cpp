// The checks of the regrowth data file: every record, count, text and model
// index lies inside the file before the manager uses it.
#include <cmath>

#include "File/TKVZRange.h"
#include "Helpers/ARegrowthManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// A null-terminated pointer array inside the file: its length, or -1.
TINT32 RegrowthDataCountNames(const TKVZRange& a_rRange, const TPtr32<const char>* a_ppNames, TINT32 a_iMax)
{
  for (TINT32 i = 0; i <= a_iMax; i++)
  {
    if (!a_rRange.ContainsRecords(a_ppNames + i, 1)) return -1;
    const char* szName = a_ppNames[i].Get();
    if (!szName) return i;
    if (!a_rRange.ContainsString(szName)) return -1;
  }
  return -1;
}

// Null or a text inside the file.
TBOOL RegrowthDataIsText(const TKVZRange& a_rRange, const char* a_szText)
{
  return !a_szText || a_rRange.ContainsString(a_szText);
}

}  // namespace

TBOOL ARegrowthManager::CheckDataFile(const TPtr32<const char>* a_ppEnumNames, const TPtr32<const char>* a_ppBoneNames, TINT32& a_riCount)
{
  const TKVZRange oRange(m_oDataFile);
  a_riCount = 0;
  if (!a_ppEnumNames || !m_pGrowthMappings) return TFALSE;
  // Type indices must stay below the type table's size.
  const TINT32 iCount = RegrowthDataCountNames(oRange, a_ppEnumNames, MAX_NUM_TYPES);
  if (iCount < 0) return TFALSE;
  if (iCount > 0 && !oRange.ContainsRecords(m_pGrowthMappings, TUINT64(iCount))) return TFALSE;
  if (a_ppBoneNames && iCount > 0 && !oRange.ContainsRecords(a_ppBoneNames, TUINT64(iCount))) return TFALSE;
  for (TINT32 t = 0; t < iCount; t++)
    if (a_ppBoneNames && !RegrowthDataIsText(oRange, a_ppBoneNames[t].Get())) return TFALSE;

  // Model 255 is "none", so at most 255 models.
  if (m_iNumModels < 0 || m_iNumModels > 255) return TFALSE;
  if (m_iNumModels > 0 && (!m_ppModelNames || !oRange.ContainsRecords(m_ppModelNames, TUINT64(m_iNumModels)))) return TFALSE;
  for (TINT32 m = 0; m < m_iNumModels; m++)
    if (!m_ppModelNames[m] || !oRange.ContainsString(m_ppModelNames[m].Get())) return TFALSE;

  for (TINT32 t = 0; t < iCount; t++)
  {
    const GrowthMapping& rMapping = m_pGrowthMappings[t];
    if (!RegrowthDataIsText(oRange, rMapping.m_pszUnitType) || !RegrowthDataIsText(oRange, rMapping.m_pszInteraction) ||
        !RegrowthDataIsText(oRange, rMapping.m_pszKnockEffect1) || !RegrowthDataIsText(oRange, rMapping.m_pszKnockEffect2))
      return TFALSE;
    if (rMapping.m_iNumStages < 1 || rMapping.m_iNumStages > 255 || !std::isfinite(rMapping.m_fGrowRate) || rMapping.m_fGrowRate <= 0.0f) return TFALSE;
    // Every stage's model is one the file names.
    if (rMapping.m_uiFirstModel != 255 && (rMapping.m_iNumStages < 2 || rMapping.m_uiFirstModel + rMapping.m_iNumStages - 2 >= m_iNumModels)) return TFALSE;
  }

  m_iNumCrateSchemas = 0;
  for (const CrateSchema* pSchema = m_pCrateSchemas; pSchema; pSchema++)
  {
    if (!oRange.ContainsRecords(pSchema, 1)) return TFALSE;
    // An object's tag holds schema indices up to 31.
    if (!pSchema->m_pszPattern || m_iNumCrateSchemas >= 32) break;
    if (!oRange.ContainsString(pSchema->m_pszPattern.Get())) return TFALSE;
    for (const CrateItem* pItem = pSchema->m_pItems.Get(); pItem; pItem++)
    {
      if (!oRange.ContainsRecords(pItem, 1)) return TFALSE;
      if (!pItem->m_pszName) break;
      if (!oRange.ContainsString(pItem->m_pszName.Get()) || !std::isfinite(pItem->m_fWeight)) return TFALSE;
    }
    m_iNumCrateSchemas++;
  }
  a_riCount = iCount;
  return TTRUE;
}
