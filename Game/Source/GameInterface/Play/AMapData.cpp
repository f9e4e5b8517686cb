/*
 * Turns a loaded map file into a list of checked entries and maps label ids to locale strings.
 * Load opens the file, hands it to Read and closes it; Read clears the list, bounds-checks the
 * data and copies the entries with known ids, so the list outlives the file.
 */
#include "GameInterface/Play/AMapData.h"

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Ids map in runs: 103 gives 1757 + 2 = 1759. An id outside the runs, 153 included, gives
// PLAYER_NAME_STRING.
TINT32 AMapData::GetLabelString(TINT32 a_iLabelId)
{
  const TINT32 i = a_iLabelId;
  if (i == 100) return 0;
  if (i >= 101 && i <= 115) return 1757 + (i - 101);
  if (i == 116) return 265;
  if (i == 117) return 339;
  if (i >= 118 && i <= 124) return 492 + (i - 118);
  if (i >= 125 && i <= 152) return 130 + (i - 125);
  return PLAYER_NAME_STRING;
}

TBOOL AMapData::Load(const char* a_szFileName)
{
  m_aEntries.Clear();
  TKVZ oFile;
  if (oFile.Load(TString8(a_szFileName), 0) != TKVZ::LOAD_OK) return TFALSE;
  const TBOOL bRead = Read(oFile);
  oFile.Close();
  return bRead;
}

TBOOL AMapData::Read(const TKVZ& a_rFile)
{
  m_aEntries.Clear();
  const TINT32* pCount = static_cast<const TINT32*>(a_rFile.GetSymbolAddress("Main"));
  const TKVZRange oRange(a_rFile);
  if (!oRange.Contains(pCount, sizeof(TINT32), alignof(TINT32))) return TFALSE;
  const Entry* pEntries = reinterpret_cast<const Entry*>(pCount + 1);
  // The count, clamped to the records the section holds.
  TINT64 iLow = 0;
  // A zero or negative count reads as an empty list and still succeeds.
  TINT64 iHigh = *pCount > 0 ? *pCount : 0;
  while (iLow < iHigh)
  {
    // Rounding up keeps the search moving: count 5 with room for 3 tries 3, then 4, and stops at
    // 3.
    const TINT64 iMid = iLow + (iHigh - iLow + 1) / 2;
    if (oRange.ContainsRecords(pEntries, TUINT64(iMid)))
      iLow = iMid;
    else
      iHigh = iMid - 1;
  }
  if (iLow < *pCount) TUtil::Log(TUtil::LogType_Warning, "AMapData: %d entries counted, %d in the file\n", *pCount, TINT32(iLow));
  for (TINT64 i = 0; i < iLow; i++)
  {
    const Entry& rEntry = pEntries[i];
    const TBOOL bIcon = rEntry.m_iId >= 0 && rEntry.m_iId < NUM_ICON_IDS;
    const TBOOL bLabel = rEntry.m_iId >= FIRST_LABEL_ID && rEntry.m_iId <= LAST_LABEL_ID;
    if (!bIcon && !bLabel)
    {
      TUtil::Log(TUtil::LogType_Warning, "AMapData: entry %d has the unknown id %d\n", TINT32(i), rEntry.m_iId);
      continue;
    }
    m_aEntries.Push(rEntry);
  }
  return TTRUE;
}
