/*
 * Chooses activities for characters from schedule tables that lie in an asset file, and shows or
 * hides the characters to match. BindData finds and checks the tables; the entry flags inside them
 * are also written at run time, which is why schedules whose flags overlap other data are refused.
 * A date change or RequestReschedule sets a flag and rewinds the cursor, and ProcessSchedules then
 * walks the schedules, picks an activity for each and hands it to the units' behaviour components.
 * Visibility changes go into a packed request list, which OnUpdate works through until each unit
 * can be changed.
 */
#include "Units/Population/ANPCBehaviourManager.h"

#include <algorithm>
#include <cstring>

#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Population/ANPCBehaviourComponent.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(ANPCBehaviourManager, TTask, 0, 1)

namespace {

constexpr const char* kAsset = "npcschedules";
constexpr const char* kGenericPrefix = "generic_";
// Interactions with these flags hold their characters where they are.
constexpr TUINT32 kLockedInteractionFlags = 0x1000 | 0x2000;

// 1 << (act - 1) as a byte; 0 for an act outside 1 to 8.
TUINT8 ActMask(TINT32 a_iAct)
{
  return a_iAct >= 1 && a_iAct <= 8 ? TUINT8(1u << (a_iAct - 1)) : TUINT8(0);
}

// Without a quest manager the act is 0, whose mask is 0, so no activity matches and nothing is
// chosen.
TINT32 CurrentAct()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  return pQuests ? pQuests->GetAct() : 0;
}

TBOOL IsPassAllowed()
{
  return !AGameMode::IsBarnExploreMiniGame() && AGameMode::IsMainGameLoaded();
}

}  // namespace

// The request holds an id instead of a pointer, so a unit that has gone is found as null here and
// not reached through a stale address.
AUnit* ANPCBehaviourManager::VisibilityRequest::GetUnit() const
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  return pUnits && m_iUnitId >= 0 ? pUnits->FindUnitById(m_iUnitId) : TNULL;
}

ANPCBehaviourManager::ANPCBehaviourManager()
    : m_uiFlags(0), m_pSchedules(TNULL), m_pActivities(TNULL), m_pStringTables(TNULL), m_iNextSchedule(-1), m_pFile(TNULL)
{
  if (AGameTimeManager* pTime = AGameTimeManager::GetSingleton())
    m_oDateChangeListener.Connect(pTime->GetDateChangeEmitter(), this, &ANPCBehaviourManager::OnDateChanged, 0);
}

ANPCBehaviourManager::~ANPCBehaviourManager()
{
  // Disconnecting comes first so that no date change can reach a manager whose tables are already
  // cleared. The pointers are only dropped: the file's memory is not freed here.
  m_oDateChangeListener.Disconnect();
  for (VisibilityRequest& rRequest : m_oVisibilityRequests.aRequests) rRequest.Clear();
  m_pSchedules = TNULL;
  m_pActivities = TNULL;
  m_pStringTables = TNULL;
  m_pFile = TNULL;
}

TBOOL ANPCBehaviourManager::Create()
{
  BindData(AAssetLoader::GetAssetKVZ(AAssetType_Startup));
  return TTask::Create();
}

void ANPCBehaviourManager::BindData(TKVZ* a_pFile)
{
  m_pFile = a_pFile;
  m_pSchedules = TNULL;
  m_pActivities = TNULL;
  m_pStringTables = TNULL;
  // The old refusals belong to the old file and must go even when the new file is null.
  m_aRefused.clear();
  if (!a_pFile) return;
  // The symbols are the asset name and the record name, such as "npcschedules_NPCSchedules".
  char szSymbol[128];
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", kAsset, "NPCSchedules");
  m_pSchedules = static_cast<Schedules*>(a_pFile->GetSymbolAddress(szSymbol));
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", kAsset, "NPCActivities");
  m_pActivities = static_cast<Activities*>(a_pFile->GetSymbolAddress(szSymbol));
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", kAsset, "StringMappingTables");
  m_pStringTables = static_cast<StringMappingTables*>(a_pFile->GetSymbolAddress(szSymbol));
  // A record that does not lie in the file counts as missing.
  if (!InFile(m_pSchedules, sizeof(Schedules), alignof(Schedules)))
  {
    if (m_pSchedules) TUtil::Log(TUtil::LogType_Error, "ANPCBehaviourManager: the schedule record lies outside its file\n");
    m_pSchedules = TNULL;
  }
  if (!InFile(m_pActivities, sizeof(Activities), alignof(Activities))) m_pActivities = TNULL;
  if (!InFile(m_pStringTables, sizeof(StringMappingTables), alignof(StringMappingTables))) m_pStringTables = TNULL;
  // The record itself has to pass its check before its count and array pointer can be read. The
  // count is widened to 64 bits before the multiplication, so a huge count cannot wrap round to a
  // small size that would pass.
  if (m_pSchedules && m_pSchedules->m_iNumSchedules > 0 &&
      !InFile(m_pSchedules->m_pSchedules.Get(), TUINT64(m_pSchedules->m_iNumSchedules) * sizeof(Schedule), alignof(Schedule)))
  {
    TUtil::Log(TUtil::LogType_Error, "ANPCBehaviourManager: the schedules lie outside their file\n");
    m_pSchedules = TNULL;
  }
  // This comes last because it follows indices through all three tables and relies on the checks
  // above.
  RefuseOverlappingSchedules();
}

// Tells whether both entry arrays, the activity indices and the flag bytes, lie in the file for
// the full count. A negative count fails; zero passes without a look at the pointers, as no entry
// is then read.
TBOOL ANPCBehaviourManager::HasSoundArrays(const Schedule& a_rSchedule) const
{
  const TINT32 iCount = a_rSchedule.m_iNumEntries;
  if (iCount < 0) return TFALSE;
  return iCount == 0 || (InFile(a_rSchedule.m_piActivities.Get(), TUINT64(iCount) * sizeof(TINT32), alignof(TINT32)) &&
                         InFile(a_rSchedule.m_puiEntryFlags.Get(), TUINT64(iCount), 1));
}

// Entry flags are the part of the file that ResetEntryFlags writes. If they shared bytes with a
// count, an index, an activity or a name, a reset would change data that was already checked. The
// method gathers the address ranges of what is read, compares each schedule's flags with them,
// then compares the flags of the schedules with one another.
void ANPCBehaviourManager::RefuseOverlappingSchedules()
{
  const TINT32 iNumSchedules = m_pSchedules && m_pSchedules->m_iNumSchedules > 0 ? m_pSchedules->m_iNumSchedules : 0;
  m_aRefused.assign(size_t(iNumSchedules), 0);
  if (iNumSchedules == 0) return;
  const Schedule* pSchedules = m_pSchedules->m_pSchedules.Get();

  // Everything the manager reads, by address.
  struct Range
  {
    uintptr_t uiStart;
    uintptr_t uiEnd;
  };
  std::vector<Range> aRecords;
  auto AddRecord = [&aRecords](const void* a_pStart, TUINT64 a_uiSize) {
    if (!a_pStart || a_uiSize == 0) return;
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(a_pStart);
    aRecords.push_back({uiStart, uintptr_t(uiStart + a_uiSize)});
  };
  // The name tables carry no count, so each slot is checked on its own. Both the slot and the
  // string with its terminating zero are recorded.
  auto AddName = [&](const t_Name* a_pTable, TINT32 a_iIndex) {
    if (!a_pTable || a_iIndex < 0 || !InFile(a_pTable + a_iIndex, sizeof(t_Name), alignof(t_Name))) return;
    AddRecord(a_pTable + a_iIndex, sizeof(t_Name));
    const char* szName = a_pTable[a_iIndex].Get();
    if (szName && TKVZRange(*m_pFile).ContainsString(szName)) AddRecord(szName, strlen(szName) + 1);
  };
  AddRecord(m_pSchedules, sizeof(Schedules));
  AddRecord(m_pActivities, sizeof(Activities));
  AddRecord(m_pStringTables, sizeof(StringMappingTables));
  AddRecord(pSchedules, TUINT64(iNumSchedules) * sizeof(Schedule));
  for (TINT32 i = 0; i < iNumSchedules; i++)
  {
    const Schedule& rSchedule = pSchedules[i];
    if (m_pStringTables) AddName(m_pStringTables->m_ppUnitNames.Get(), rSchedule.m_iUnitName);
    if (!HasSoundArrays(rSchedule))
    {
      TUtil::Log(TUtil::LogType_Error, "ANPCBehaviourManager: schedule %d is refused: its entries lie outside their section\n", i);
      // The schedule is marked at once and its arrays are left alone, since even reading its
      // activity indices could leave the file.
      m_aRefused[size_t(i)] = 1;
      continue;
    }
    AddRecord(rSchedule.m_piActivities.Get(), TUINT64(rSchedule.m_iNumEntries) * sizeof(TINT32));
    for (TINT32 j = 0; j < rSchedule.m_iNumEntries; j++)
    {
      const Activity* pActivity = GetActivity(rSchedule.m_piActivities.Get()[j]);
      if (!pActivity) continue;
      AddRecord(pActivity, sizeof(Activity));
      if (!m_pStringTables) continue;
      AddName(m_pStringTables->m_ppFSMNames.Get(), pActivity->m_iFSM);
      if (pActivity->m_iLocation != -1) AddName(m_pStringTables->m_ppLocationNames.Get(), pActivity->m_iLocation);
    }
  }
  std::sort(aRecords.begin(), aRecords.end(), [](const Range& a_rA, const Range& a_rB) { return a_rA.uiStart < a_rB.uiStart; });
  // The furthest end among the records that start at or before each one.
  std::vector<uintptr_t> aReach(aRecords.size());
  // Sorting by start does not sort the ends, so a long early record could be missed by looking at
  // the nearest one only. With records 0 to 100 and 10 to 20, the reach is 100 for both, and flags
  // at 50 to 54 are caught although the nearer record ends at 20.
  for (size_t k = 0; k < aRecords.size(); k++) aReach[k] = std::max(aRecords[k].uiEnd, k > 0 ? aReach[k - 1] : uintptr_t(0));

  struct Flags
  {
    Range oRange;
    TINT32 iSchedule;
  };
  std::vector<Flags> aFlags;
  for (TINT32 i = 0; i < iNumSchedules; i++)
  {
    const Schedule& rSchedule = pSchedules[i];
    if (m_aRefused[size_t(i)] || rSchedule.m_iNumEntries == 0) continue;
    const uintptr_t uiStart = reinterpret_cast<uintptr_t>(rSchedule.m_puiEntryFlags.Get());
    // Ends are exclusive throughout, so flags that start exactly where a record ends do not
    // overlap it.
    const Range oFlags{uiStart, uintptr_t(uiStart + TUINT64(rSchedule.m_iNumEntries))};
    // The records that start before the flags end: does any reach into them?
    const size_t uiBefore =
        size_t(std::lower_bound(aRecords.begin(), aRecords.end(), oFlags.uiEnd, [](const Range& a_rR, uintptr_t a_uiAt) { return a_rR.uiStart < a_uiAt; }) -
               aRecords.begin());
    if (uiBefore > 0 && aReach[uiBefore - 1] > oFlags.uiStart)
      m_aRefused[size_t(i)] = 1;
    else
      aFlags.push_back({oFlags, i});
  }
  // Two schedules never share flags: a later one that would is refused.
  std::sort(aFlags.begin(), aFlags.end(), [](const Flags& a_rA, const Flags& a_rB) {
    return a_rA.oRange.uiStart != a_rB.oRange.uiStart ? a_rA.oRange.uiStart < a_rB.oRange.uiStart : a_rA.iSchedule < a_rB.iSchedule;
  });
  // Going up by address, only the end of the last kept range matters. If flags at 100 to 104 are
  // kept, flags at 102 to 106 are refused and the end stays 104, so flags at 104 are still
  // accepted. For equal starts the lower schedule index wins.
  uintptr_t uiKeptEnd = 0;
  for (const Flags& rFlags : aFlags)
  {
    if (rFlags.oRange.uiStart < uiKeptEnd)
      m_aRefused[size_t(rFlags.iSchedule)] = 1;
    else
      uiKeptEnd = rFlags.oRange.uiEnd;
  }
  for (TINT32 i = 0; i < iNumSchedules; i++)
    if (m_aRefused[size_t(i)] && HasSoundArrays(pSchedules[i]))
      TUtil::Log(TUtil::LogType_Error, "ANPCBehaviourManager: schedule %d is refused: its entry flags overlap other records\n", i);
}

TBOOL ANPCBehaviourManager::IsScheduleRefused(TINT32 a_iIndex) const
{
  return a_iIndex >= 0 && size_t(a_iIndex) < m_aRefused.size() && m_aRefused[size_t(a_iIndex)] != 0;
}

TBOOL ANPCBehaviourManager::InFile(const void* a_pAddress, TUINT64 a_uiSize, TUINT32 a_uiAlignment) const
{
  if (!m_pFile || !a_pAddress) return TFALSE;
  return TKVZRange(*m_pFile).Contains(a_pAddress, a_uiSize, a_uiAlignment);
}

TBOOL ANPCBehaviourManager::Reset()
{
  // The cursor at -1 means no pass has been asked for. Dropping the flag and the requests together
  // leaves no work from before the reset.
  m_uiFlags = 0;
  m_iNextSchedule = -1;
  ResetEntryFlags();
  for (VisibilityRequest& rRequest : m_oVisibilityRequests.aRequests) rRequest.Clear();
  m_oVisibilityRequests.iNumRequests = 0;
  return TTRUE;
}

TBOOL ANPCBehaviourManager::OnUpdate(TFLOAT)
{
  // Work is held back, not lost: the flag and the requests stay until an update finds no sequence
  // active and the main game loaded.
  if (AGameMode::IsSequenceActive() || !IsPassAllowed()) return TTRUE;
  if (m_uiFlags & FLAG_PROCESS_SCHEDULES) ProcessSchedules();
  ProcessVisibilityRequests();
  return TTRUE;
}

TBOOL ANPCBehaviourManager::OnDateChanged(ANPCBehaviourManager* a_pManager, AGameTimeManager*, AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (!a_pManager || !a_pEvent || a_pEvent->m_iKind != 1) return TTRUE;
  // The flag is set before the immediate try, so if free roam is not on the stack, or
  // ProcessSchedules turns the pass down, OnUpdate does it later.
  a_pManager->m_uiFlags |= FLAG_PROCESS_SCHEDULES;
  a_pManager->m_iNextSchedule = 0;
  if (AGameMode::IsOnStack(AGameMode::MODE_FREE_ROAM)) a_pManager->ProcessSchedules();
  return TTRUE;
}

void ANPCBehaviourManager::RequestReschedule()
{
  m_iNextSchedule = 0;
  m_uiFlags |= FLAG_PROCESS_SCHEDULES;
}

// The data

const ANPCBehaviourManager::Schedule* ANPCBehaviourManager::GetSchedule(TINT32 a_iIndex) const
{
  // Refused schedules are hidden here, so callers that go through this method neither read nor
  // write their entries. A null result has to be handled for an index that is in range too.
  if (!m_pSchedules || a_iIndex < 0 || a_iIndex >= m_pSchedules->m_iNumSchedules || IsScheduleRefused(a_iIndex)) return TNULL;
  const Schedule* pSchedule = m_pSchedules->m_pSchedules.Get() + a_iIndex;
  return HasSoundArrays(*pSchedule) ? pSchedule : TNULL;
}

const ANPCBehaviourManager::Activity* ANPCBehaviourManager::GetActivity(TINT32 a_iIndex) const
{
  if (!m_pActivities || a_iIndex < 0) return TNULL;
  const Activity* pActivity = m_pActivities->m_pActivities.Get();
  if (!pActivity) return TNULL;
  // The code reads no count for the activities, so the file's bounds are the limit. An index past
  // them gives null.
  pActivity += a_iIndex;
  return InFile(pActivity, sizeof(Activity), alignof(Activity)) ? pActivity : TNULL;
}

const char* ANPCBehaviourManager::GetName(const t_Name* a_pTable, TINT32 a_iIndex) const
{
  if (!a_pTable || a_iIndex < 0 || !InFile(a_pTable + a_iIndex, sizeof(t_Name), alignof(t_Name))) return TNULL;
  const char* szName = a_pTable[a_iIndex].Get();
  return szName && TKVZRange(*m_pFile).ContainsString(szName) ? szName : TNULL;
}

const char* ANPCBehaviourManager::GetFSMName(TINT32 a_iIndex) const
{
  return m_pStringTables ? GetName(m_pStringTables->m_ppFSMNames.Get(), a_iIndex) : TNULL;
}

const char* ANPCBehaviourManager::GetLocationName(TINT32 a_iIndex) const
{
  return m_pStringTables && a_iIndex != -1 ? GetName(m_pStringTables->m_ppLocationNames.Get(), a_iIndex) : TNULL;
}

const char* ANPCBehaviourManager::GetUnitName(TINT32 a_iIndex) const
{
  return m_pStringTables ? GetName(m_pStringTables->m_ppUnitNames.Get(), a_iIndex) : TNULL;
}

// The schedule must come from GetSchedule and the entry must be below its count, as neither is
// checked here. Null means the entry is to be passed over.
const ANPCBehaviourManager::Activity* ANPCBehaviourManager::GetEntryActivity(const Schedule& a_rSchedule, TINT32 a_iEntry) const
{
  const Activity* pActivity = GetActivity(a_rSchedule.m_piActivities.Get()[a_iEntry]);
  // An activity whose state machine cannot be named is never chosen.
  if (!pActivity || !GetFSMName(pActivity->m_iFSM)) return TNULL;
  if (pActivity->m_iLocation != -1 && !GetLocationName(pActivity->m_iLocation)) return TNULL;
  return pActivity;
}

void ANPCBehaviourManager::ResetEntryFlags()
{
  if (!m_pSchedules || !m_pActivities) return;
  for (TINT32 i = 0; i < m_pSchedules->m_iNumSchedules; i++)
  {
    const Schedule* pSchedule = GetSchedule(i);
    if (!pSchedule) continue;
    // The checked count and arrays, read once.
    const TINT32 iCount = pSchedule->m_iNumEntries;
    const TINT32* piActivities = pSchedule->m_piActivities.Get();
    TUINT8* puiFlags = pSchedule->m_puiEntryFlags.Get();
    for (TINT32 j = 0; j < iCount; j++)
    {
      const Activity* pActivity = GetActivity(piActivities[j]);
      // An entry whose activity cannot be found is disabled; the others return to the default
      // stored with their activity, which undoes changes made to the flags since.
      puiFlags[j] = pActivity ? pActivity->m_uiDefaultFlags : TUINT8(ENTRY_DISABLED);
    }
  }
}

// Choosing

TINT32 ANPCBehaviourManager::PickActivity(TINT32 a_iSchedule) const
{
  const Schedule* pSchedule = GetSchedule(a_iSchedule);
  if (!pSchedule) return -1;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iPhase = pTime ? pTime->GetCurrentDayPhase() : 0;
  const TINT32 iDay = pTime ? pTime->GetWeekDay() : 0;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // A completed game uses the mask 4, the same bit that act 3 gives (1 << 2), whatever the current
  // act is.
  const TUINT8 uiActMask = pQuests && pQuests->IsGameComplete() ? TUINT8(4) : ActMask(CurrentAct());

  TINT32 aiCandidates[MAX_CANDIDATES];
  TINT32 iNumCandidates = 0;
  for (TINT32 j = 0; j < pSchedule->m_iNumEntries && iNumCandidates < MAX_CANDIDATES; j++)
  {
    const Activity* pActivity = GetEntryActivity(*pSchedule, j);
    if (!pActivity || pActivity->m_uiPhase != iPhase || !(pActivity->m_uiActMask & uiActMask)) continue;
    // Day 7 matches every weekday; other values must equal the current one.
    if (pActivity->m_uiDay != 7 && pActivity->m_uiDay != iDay) continue;
    if (pSchedule->m_puiEntryFlags.Get()[j] & ENTRY_DISABLED) continue;
    // An activity listed in two matching entries is entered twice and so has twice the chance.
    // Entries after the list is full are not considered.
    aiCandidates[iNumCandidates++] = pSchedule->m_piActivities.Get()[j];
  }
  if (iNumCandidates == 0) return -1;
  ARandom* pRandom = ARandom::GetSingleton();
  const TINT32 iPick = pRandom ? pRandom->m_oRandom.GetInt(TUINT32(iNumCandidates)) : 0;
  // Without a random source, or with a number out of range, the first candidate is taken. There is
  // at least one here, so the index is valid.
  return aiCandidates[iPick >= 0 && iPick < iNumCandidates ? iPick : 0];
}

TUINT8 ANPCBehaviourManager::GetVisibilityFlags(TINT32 a_iSchedule) const
{
  const Schedule* pSchedule = GetSchedule(a_iSchedule);
  if (!pSchedule) return 0;
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  const TINT32 iPhase = pTime ? pTime->GetCurrentDayPhase() : 0;
  const TUINT8 uiActMask = ActMask(CurrentAct());
  for (TINT32 j = 0; j < pSchedule->m_iNumEntries; j++)
  {
    const Activity* pActivity = GetEntryActivity(*pSchedule, j);
    const TUINT8 uiFlags = pSchedule->m_puiEntryFlags.Get()[j];
    if (!pActivity || pActivity->m_uiPhase != iPhase || !(pActivity->m_uiActMask & uiActMask)) continue;
    // The first matching entry that asks for showing or hiding decides, and its whole flag byte is
    // returned. It need not be the entry that PickActivity chose, as the two methods search
    // separately.
    if (!(uiFlags & ENTRY_DISABLED) && (uiFlags & (ENTRY_SHOW | ENTRY_HIDE))) return uiFlags;
  }
  return 0;
}

void ANPCBehaviourManager::HandOver(AUnit* a_pUnit, TINT32 a_iActivity, TBOOL a_bNamedUnit, TUINT8 a_uiVisibility)
{
  if (ANPCBehaviourComponent* pComponent = a_pUnit->GetComponent<ANPCBehaviourComponent>())
  {
    const Activity* pActivity = GetActivity(a_iActivity);
    const char* szFSM = pActivity ? GetFSMName(pActivity->m_iFSM) : TNULL;
    // Units reached through their type take the activity as it is. A named unit keeps its earlier
    // pending activity when the new one's state machine is "none" or has no name, in any letter
    // case. Visibility is handled below in either case, even for a unit without a behaviour
    // component.
    if (!a_bNamedUnit)
      pComponent->SetPendingActivity(a_iActivity);
    else if (szFSM && T2String8::CompareNoCase(szFSM, "none") != 0)
    {
      pComponent->SetPendingActivity(a_iActivity);
      a_pUnit->SetStateBit2(TTRUE);
    }
  }
  AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton();
  const TBOOL bInQuest = pPopulation && pPopulation->IsUnitInQuest(a_pUnit, TNULL, a_bNamedUnit);
  // A unit in a quest gets no new request, so the schedule does not show or hide it. Flags of 0
  // mean that no entry asked for a change.
  if (!bInQuest && a_uiVisibility != 0) AddVisibilityRequest(a_pUnit, a_uiVisibility);
}

void ANPCBehaviourManager::ProcessSchedules()
{
  if (!IsPassAllowed()) return;
  if (m_pSchedules && m_pActivities && m_pStringTables)
  {
    if (m_iNextSchedule < 0) m_iNextSchedule = 0;
    while (m_iNextSchedule < m_pSchedules->m_iNumSchedules)
    {
      // The cursor moves on before any of the skips below, so a schedule that cannot be used does
      // not hold up the loop.
      const TINT32 iSchedule = m_iNextSchedule++;
      const Schedule* pSchedule = GetSchedule(iSchedule);
      const char* szName = pSchedule ? GetUnitName(pSchedule->m_iUnitName) : TNULL;
      if (!szName) continue;
      const TUINT8 uiVisibility = GetVisibilityFlags(iSchedule);
      const TINT32 iActivity = PickActivity(iSchedule);
      // Without a chosen activity the visibility found above is dropped as well.
      if (iActivity == -1) continue;

      AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
      AUnit* pUnit = pNames ? pNames->FindUnit(TPString8(szName)) : TNULL;
      if (pUnit && !pUnit->IsMarkedForDeletion())
        HandOver(pUnit, iActivity, TTRUE, uiVisibility);
      else if (T2String8::Compare(szName, kGenericPrefix, TUINT32(strlen(kGenericPrefix))) == 0)
      {
        AUnitManager* pUnits = AUnitManager::GetSingleton();
        AUnitType* pType = pUnits && pUnits->GetUnitFactory() ? pUnits->GetUnitFactory()->FindUnitType(szName) : TNULL;
        if (!pType) continue;
        AUnitManager::UnitIterator oIt = pUnits->GetUnitListBegin();
        while (AUnit* pOfType = pUnits->FindNextUnitOfType(pType, oIt)) HandOver(pOfType, iActivity, TFALSE, uiVisibility);
      }
    }
  }
  // The flag is cleared even when a table is missing, so the pass is not tried again on each
  // update. Only the early return above leaves it set.
  m_uiFlags &= ~FLAG_PROCESS_SCHEDULES;
}

// Visibility requests

void ANPCBehaviourManager::AddVisibilityRequest(AUnit* a_pUnit, TUINT8 a_uiFlags)
{
  if (!a_pUnit) return;
  // The list holds one request per unit and the newest wins, with the old one's force bit gone
  // too. Walking backwards suits the removal, which shifts later entries down. Removing before the
  // capacity check lets a unit already in a full list be entered again.
  for (TINT32 i = m_oVisibilityRequests.iNumRequests - 1; i >= 0; i--)
    if (m_oVisibilityRequests.aRequests[i].m_iUnitId == a_pUnit->GetId()) RemoveVisibilityRequest(i);
  if (!TVERIFY_TEXT(m_oVisibilityRequests.iNumRequests < MAX_NUM_VISIBILITY_REQUESTS,
                    "m_oVisibilityRequests.iNumRequests < MAX_NUM_VISIBILITY_REQUESTS", "TASSERT"))
    return;
  VisibilityRequest& rRequest = m_oVisibilityRequests.aRequests[m_oVisibilityRequests.iNumRequests++];
  rRequest.m_iUnitId = a_pUnit->GetId();
  rRequest.m_uiFlags = a_uiFlags;
}

void ANPCBehaviourManager::RemoveVisibilityRequest(TINT32 a_iIndex)
{
  const TINT32 n = m_oVisibilityRequests.iNumRequests;
  if (a_iIndex < 0 || a_iIndex >= n) return;
  VisibilityRequest* pRequests = m_oVisibilityRequests.aRequests;
  // Shifting keeps the requests in order and without gaps, so the count is also the next free
  // slot. Removing index 0 of three moves 1 to 0 and 2 to 1, then clears slot 2.
  for (TINT32 i = a_iIndex; i < n - 1; i++)
  {
    pRequests[i].m_iUnitId = pRequests[i + 1].m_iUnitId;
    pRequests[i].m_uiFlags = pRequests[i + 1].m_uiFlags;
  }
  pRequests[n - 1].Clear();
  m_oVisibilityRequests.iNumRequests = n - 1;
}

void ANPCBehaviourManager::ForceVisibility(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  for (TINT32 i = 0; i < m_oVisibilityRequests.iNumRequests; i++)
    if (m_oVisibilityRequests.aRequests[i].m_iUnitId == a_pUnit->GetId())
    {
      // Only a request that already exists is marked; without one, nothing happens. The change
      // itself is made later by ProcessVisibilityRequests.
      m_oVisibilityRequests.aRequests[i].m_uiFlags |= ENTRY_FORCE;
      return;
    }
}

void ANPCBehaviourManager::ProcessVisibilityRequests()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  const TBOOL bNetwork = pNetworks && pNetworks->GetNetwork();
  const TINT32 n = m_oVisibilityRequests.iNumRequests;
  for (TINT32 i = 0; i < n && i < m_oVisibilityRequests.iNumRequests; i++)
  {
    VisibilityRequest& rRequest = m_oVisibilityRequests.aRequests[i];
    if (rRequest.IsEmpty()) continue;
    AUnit* pUnit = rRequest.GetUnit();
    // A unit that went (or goes) takes its request with it.
    if (!pUnit || pUnit->IsMarkedForDeletion())
    {
      RemoveVisibilityRequest(i);
      continue;
    }
    // A character near the camera is left as it is, so that it does not appear or vanish in view.
    // The force bit lifts only this test: a locked interaction or a missing network still makes
    // the request wait.
    const TBOOL bForced = (rRequest.m_uiFlags & ENTRY_FORCE) != 0;
    if (!bForced && pUnit->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pUnit)->IsInCameraFrustumDistance(VISIBILITY_VIEW_RADIUS))
      continue;
    if (AInteractionComponent* pInteraction = pUnit->GetComponent<AInteractionComponent>())
    {
      AInteractionSequence* pSequence = pInteraction->GetCurrentInteraction();
      AInteraction* pCurrent = pSequence ? pSequence->GetInteraction() : TNULL;
      if (pCurrent && (pCurrent->GetFlags() & kLockedInteractionFlags)) continue;
    }
    if (!bNetwork) continue;
    // Hiding wins if both bits are set. The flags must be read before the removal below, because
    // rRequest refers to a slot that the removal overwrites or clears.
    if (rRequest.m_uiFlags & ENTRY_HIDE)
      SetNPCPresence(pUnit, TFALSE);
    else if (rRequest.m_uiFlags & ENTRY_SHOW)
      SetNPCPresence(pUnit, TTRUE);
    RemoveVisibilityRequest(i);
  }
}

// Visibility, activity, the two opposite state bits and the interaction permissions change
// together, so a hidden unit cannot be talked to. The interior network follows last, and only for
// units with interior steering.
void ANPCBehaviourManager::SetNPCPresence(AUnit* a_pUnit, TBOOL a_bPresent)
{
  if (!a_pUnit) return;
  if (a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(a_bPresent);
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->SetUnitActive(a_pUnit, a_bPresent);
  a_pUnit->SetStateBit5(!a_bPresent);
  a_pUnit->SetStateBit6(a_bPresent);
  if (AInteractionComponent* pInteraction = a_pUnit->GetComponent<AInteractionComponent>())
  {
    pInteraction->SetAllowNormalInteractions(a_bPresent);
    pInteraction->SetAllowConversation(a_bPresent);
  }
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  AInteriorNetwork* pNetwork = pNetworks ? pNetworks->GetNetwork() : TNULL;
  ASteer* pSteer = a_pUnit->GetSteer();
  if (!pNetwork || !pSteer || !pSteer->IsA(&TGetClass(AInteriorSteer))) return;
  AUnitType* pType = a_pUnit->GetUnitType();
  if (a_bPresent)
  {
    // A unit of type "tamsin" is not registered here, though the rest of its presence is restored.
    // A unit without a type is registered.
    if (!pType || T2String8::Compare(pType->GetName().GetString(), "tamsin") != 0) pNetwork->RegisterUnit(a_pUnit);
  }
  else if (pNetwork->HasUnit(a_pUnit))
    pNetwork->UnregisterUnit(a_pUnit);
}
