/*
 * Reads two tables of barn data, the FSM map and the area map, out of a loaded TKVZ file and
 * answers lookups by model and locator. Both maps go through one template: the symbols are found
 * by name, the count is cut to what fits the array and the file, and each record's texts are
 * checked before it becomes an entry. Read must come before the lookups, which scan the accepted
 * entries from the front.
 */
#include "MiniGame/BarnExplore/ABarnData.h"

#include <cstdio>

#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The symbol is the prefix, an underscore and the name: prefix "night" with "NumFSMMap" looks up
// "night_NumFSMMap". A result longer than 127 characters is cut by snprintf.
const void* BarnDataSymbol(const TKVZ& a_rFile, const char* a_szPrefix, const char* a_szName)
{
  char szSymbol[128];
  std::snprintf(szSymbol, sizeof(szSymbol), "%s_%s", a_szPrefix, a_szName);
  return a_rFile.GetSymbolAddress(szSymbol);
}

// The map's records, its count kept within [0, a_iMax]; null (logged) when
// the count or the records do not lie in the file.
template <typename T>
const T* BarnDataRecords(const TKVZ& a_rFile, const TKVZRange& a_rRange, const char* a_szPrefix, const char* a_szMap, TINT32 a_iMax,
                         TINT32& a_riCount)
{
  char szCount[64];
  std::snprintf(szCount, sizeof(szCount), "Num%s", a_szMap);
  const TINT32* piCount = static_cast<const TINT32*>(BarnDataSymbol(a_rFile, a_szPrefix, szCount));
  const T* pRecords = static_cast<const T*>(BarnDataSymbol(a_rFile, a_szPrefix, a_szMap));
  a_riCount = 0;
  // The order matters: piCount is tested for null and for lying in the file before it is read.
  if (!piCount || !a_rRange.ContainsRecords(piCount, 1) || (*piCount > 0 && !pRecords))
  {
    TUtil::Log(TUtil::LogType_Warning, "ABarnData: \"%s\" has no %s\n", a_szPrefix, a_szMap);
    return TNULL;
  }
  TINT32 iCount = *piCount;
  if (iCount < 0)
  {
    TUtil::Log(TUtil::LogType_Warning, "ABarnData: %s has a negative count %d; none are read\n", a_szMap, iCount);
    iCount = 0;
  }
  if (iCount > a_iMax)
  {
    TUtil::Log(TUtil::LogType_Warning, "ABarnData: %d %s entries, only the first %d are read\n", iCount, a_szMap, a_iMax);
    iCount = a_iMax;
  }
  // The entries that lie in the file, from the first on.
  TINT32 iInFile = 0;
  while (iInFile < iCount && a_rRange.ContainsRecords(pRecords + iInFile, 1)) iInFile++;
  // The scan stops at the first record outside the file. With iCount 10 and records 0 to 6 inside,
  // iInFile is 7 and the log names entries 7 to 9.
  if (iInFile < iCount) TUtil::Log(TUtil::LogType_Warning, "ABarnData: %s entries %d to %d lie outside the file\n", a_szMap, iInFile, iCount - 1);
  a_riCount = iInFile;
  return pRecords;
}

TBOOL BarnDataText(const TKVZRange& a_rRange, const char* a_szText, TBOOL a_bNullAllowed)
{
  // A null text passes only where the caller allows it; any other pointer must be a string inside
  // the file.
  return a_szText ? a_rRange.ContainsString(a_szText) : a_bNullAllowed;
}

TBOOL BarnDataSame(const char* a_szA, const char* a_szB)
{
  // Null equals nothing, not even another null, so a null that means "any" has to be tested by the
  // caller.
  return a_szA && a_szB && T2String8::CompareNoCase(a_szA, a_szB, -1) == 0;
}

// A map's name, size, whether its entries may leave the model out, its third
// text (optional) and how a record becomes an entry.
template <typename Record, typename Entry>
struct BarnDataMap
{
  const char* m_szName;
  TINT32 m_iMax;
  TBOOL m_bAnyModel;
  const char* (*m_fnThirdText)(const Record&);
  // Plain function pointers: the lambdas given here must stay without captures to convert to them.
  Entry (*m_fnEntry)(const Record&);
};

// Every record whose texts lie in the file becomes an entry; false when the
// map is missing or a record was skipped (logged).
template <typename Record, typename Entry>
TBOOL BarnDataReadMap(const TKVZ& a_rFile, const char* a_szPrefix, const BarnDataMap<Record, Entry>& a_rMap, Entry* a_pEntries, TINT32& a_riNum)
{
  const TKVZRange oRange(a_rFile);
  TINT32 iCount = 0;
  const Record* pRecords = BarnDataRecords<Record>(a_rFile, oRange, a_szPrefix, a_rMap.m_szName, a_rMap.m_iMax, iCount);
  if (!pRecords) return TFALSE;
  TBOOL bAll = TTRUE;
  for (TINT32 i = 0; i < iCount; i++)
  {
    const Record& rRecord = pRecords[i];
    if (!BarnDataText(oRange, rRecord.m_pszModel.Get(), a_rMap.m_bAnyModel) || !BarnDataText(oRange, rRecord.m_pszLocator.Get(), TFALSE) ||
        !BarnDataText(oRange, a_rMap.m_fnThirdText(rRecord), TTRUE))
    {
      TUtil::Log(TUtil::LogType_Warning, "ABarnData: %s entry %d names text outside the file; skipped\n", a_rMap.m_szName, i);
      bAll = TFALSE;
      continue;
    }
    // Entries are packed: if record 1 of 0 to 2 is skipped, record 2 lands in entry 1. a_riNum
    // must be 0 on entry, because the loop appends and m_iMax bounds only the records read.
    a_pEntries[a_riNum++] = a_rMap.m_fnEntry(rRecord);
  }
  // A map shortened by its count limits still gives true; those cuts are only logged.
  return bAll;
}

}  // namespace

void ABarnData::Clear()
{
  // Zeroing the counts is enough, since the lookups stop there and old entries are no longer
  // reached.
  m_iNumFsm = 0;
  m_iNumArea = 0;
}

TBOOL ABarnData::Read(const TKVZ& a_rFile, const char* a_szPrefix)
{
  Clear();
  // Both maps are read before the results are joined, so a failure in the first does not keep the
  // second from loading.
  const TBOOL bFsm = ReadFsmMap(a_rFile, a_szPrefix);
  const TBOOL bArea = ReadAreaMap(a_rFile, a_szPrefix);
  return bFsm && bArea;
}

TBOOL ABarnData::ReadFsmMap(const TKVZ& a_rFile, const char* a_szPrefix)
{
  // The entries keep pointers to the file's own texts, not copies, so the file must stay loaded as
  // long as they are used. Here a null model is accepted.
  const BarnDataMap<FsmMapRecord, FsmEntry> oMap = {"FSMMap", MAX_FSM_ENTRIES, TTRUE, [](const FsmMapRecord& a_rRecord) { return a_rRecord.m_pszGroup.Get(); },
                                                    [](const FsmMapRecord& a_rRecord) {
                                                      return FsmEntry{a_rRecord.m_pszModel.Get(), a_rRecord.m_pszLocator.Get(), a_rRecord.m_pszGroup.Get(),
                                                                      a_rRecord.m_uiFlags,        a_rRecord.m_iFirstTier,       a_rRecord.m_iLastTier};
                                                    }};
  return BarnDataReadMap(a_rFile, a_szPrefix, oMap, m_aFsm, m_iNumFsm);
}

TBOOL ABarnData::ReadAreaMap(const TKVZ& a_rFile, const char* a_szPrefix)
{
  const BarnDataMap<AreaMapRecord, AreaEntry> oMap = {"AreaMap", MAX_AREA_ENTRIES, TFALSE, [](const AreaMapRecord& a_rRecord) { return a_rRecord.m_pszArea.Get(); },
                                                      [](const AreaMapRecord& a_rRecord) {
                                                        return AreaEntry{a_rRecord.m_pszModel.Get(), a_rRecord.m_pszLocator.Get(), a_rRecord.m_pszArea.Get()};
                                                      }};
  return BarnDataReadMap(a_rFile, a_szPrefix, oMap, m_aArea, m_iNumArea);
}

const ABarnData::FsmEntry* ABarnData::FindFsmMapEntry(const char* a_szModel, const char* a_szLocator) const
{
  for (TINT32 i = 0; i < m_iNumFsm; i++)
  {
    const FsmEntry& rEntry = m_aFsm[i];
    // An entry without a model matches every model. The first match wins, so such an entry placed
    // ahead of a specific one with the same locator hides it.
    if ((!rEntry.m_szModel || BarnDataSame(rEntry.m_szModel, a_szModel)) && BarnDataSame(rEntry.m_szLocator, a_szLocator)) return &rEntry;
  }
  return TNULL;
}

// The area text is optional in the record, so null can mean no matching entry or an entry without
// an area.
const char* ABarnData::FindAreaMapEntry(const char* a_szModel, const char* a_szLocator) const
{
  for (TINT32 i = 0; i < m_iNumArea; i++)
  {
    const AreaEntry& rEntry = m_aArea[i];
    if (BarnDataSame(rEntry.m_szModel, a_szModel) && BarnDataSame(rEntry.m_szLocator, a_szLocator)) return rEntry.m_szArea;
  }
  return TNULL;
}
