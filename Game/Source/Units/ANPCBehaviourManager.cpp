/*
 * Gives characters their activities from schedules in a loaded data file, and shows or hides them
 * to match. A date change or RequestReschedule marks a pass as due; the pass picks an activity for
 * each schedule by day phase, weekday and act, and hands it to the named unit or to every unit of
 * a generic type. Visibility changes go into a queue that OnUpdate works off, since they may have
 * to wait until the unit can change. The data is used in place, so each record, array and name is
 * checked to lie within the file before it is read.
 */
#include "Units/ANPCBehaviourManager.h"

#include <cstring>

#include "ARandom.h"
#include "Assets/AAssetLoader.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "GameInterface/AGameStateController.h"
#include "GameInterface/ASSeqState.h"
#include "Helpers/AGameLoader.h"
#include "Quests/AQuestManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/AAnimalPopulationManager.h"
#include "Units/AInteraction.h"
#include "Units/AInteractionComponent.h"
#include "Units/AInteractionSequence.h"
#include "Units/ANPCBehaviourComponent.h"
#include "Units/AUnit.h"
#include "Units/AUnitFactory.h"
#include "Units/AUnitManager.h"
#include "Units/AUnitNameManager.h"
#include "Units/AUnitType.h"
#include "Units/AVisibleUnit.h"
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
  // Act 3 gives 4 and act 8 gives 128. A result of 0 shares no bit with an activity's mask, so
  // such an act matches nothing.
  return a_iAct >= 1 && a_iAct <= 8 ? TUINT8(1u << (a_iAct - 1)) : TUINT8(0);
}

TINT32 CurrentAct()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Act 0 stands for no quest manager; ActMask turns it into 0.
  return pQuests ? pQuests->GetAct() : 0;
}

TBOOL IsPassAllowed()
{
  return !AGameLoader::IsBarnExploreMiniGame() && AGameLoader::IsMainGameLoaded();
}

}  // namespace

AUnit* ANPCBehaviourManager::VisibilityRequest::GetUnit() const
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Looked up by id on each call, so a unit deleted while its request waits comes back as null and
  // not as a stale pointer.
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
  // Disconnected first, so that no date change can start a pass while the data pointers are being
  // cleared.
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
  // Set before the checks below, because InFile measures against m_pFile. All three records are
  // cleared first, so binding null leaves no pointer into the former file.
  m_pFile = a_pFile;
  m_pSchedules = TNULL;
  m_pActivities = TNULL;
  m_pStringTables = TNULL;
  if (!a_pFile) return;
  char szSymbol[128];
  // The symbol is the asset name, an underscore and the record name, here
  // npcschedules_NPCSchedules.
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", kAsset, "NPCSchedules");
  m_pSchedules = static_cast<Schedules*>(a_pFile->GetSymbolAddress(szSymbol));
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", kAsset, "NPCActivities");
  m_pActivities = static_cast<Activities*>(a_pFile->GetSymbolAddress(szSymbol));
  T2String8::Format(szSymbol, TINT32(sizeof(szSymbol)), "%s_%s", kAsset, "StringMappingTables");
  m_pStringTables = static_cast<StringMappingTables*>(a_pFile->GetSymbolAddress(szSymbol));
  // A record that does not lie in the file counts as missing.
  if (!InFile(m_pSchedules, sizeof(Schedules), alignof(Schedules)))
  {
    // Logged only when the symbol was found but lies outside; an absent symbol is dropped without
    // a message.
    if (m_pSchedules) TUtil::Log(TUtil::LogType_Error, "ANPCBehaviourManager: the schedule record lies outside its file\n");
    m_pSchedules = TNULL;
  }
  if (!InFile(m_pActivities, sizeof(Activities), alignof(Activities))) m_pActivities = TNULL;
  if (!InFile(m_pStringTables, sizeof(StringMappingTables), alignof(StringMappingTables))) m_pStringTables = TNULL;
  // The whole schedule array is checked once here, so GetSchedule need only compare its index with
  // the count. The 64-bit product keeps a large count from wrapping to a small size. A count of 0
  // or less needs no array, as no index passes GetSchedule then.
  if (m_pSchedules && m_pSchedules->m_iNumSchedules > 0 &&
      !InFile(m_pSchedules->m_pSchedules.Get(), TUINT64(m_pSchedules->m_iNumSchedules) * sizeof(Schedule), alignof(Schedule)))
  {
    TUtil::Log(TUtil::LogType_Error, "ANPCBehaviourManager: the schedules lie outside their file\n");
    m_pSchedules = TNULL;
  }
}

TBOOL ANPCBehaviourManager::InFile(const void* a_pAddress, TUINT64 a_uiSize, TUINT32 a_uiAlignment) const
{
  if (!m_pFile || !a_pAddress) return TFALSE;
  return TKVZRange(*m_pFile).Contains(a_pAddress, a_uiSize, a_uiAlignment);
}

TBOOL ANPCBehaviourManager::Reset()
{
  // Also drops a pass that was due; the next date change or RequestReschedule asks for a new one.
  m_uiFlags = 0;
  m_iNextSchedule = -1;
  ResetEntryFlags();
  for (VisibilityRequest& rRequest : m_oVisibilityRequests.aRequests) rRequest.Clear();
  m_oVisibilityRequests.iNumRequests = 0;
  return TTRUE;
}

TBOOL ANPCBehaviourManager::OnUpdate(TFLOAT)
{
  // While this holds, the due flag and the queued requests stay as they are and are taken up by a
  // later update.
  if (ASSeqState::IsActive() || !IsPassAllowed()) return TTRUE;
  // The pass comes first, so requests it queues can be carried out in the same update.
  if (m_uiFlags & FLAG_PROCESS_SCHEDULES) ProcessSchedules();
  ProcessVisibilityRequests();
  return TTRUE;
}

TBOOL ANPCBehaviourManager::OnDateChanged(ANPCBehaviourManager* a_pManager, AGameTimeManager*, AGameTimeManager::DateChangeEvent* a_pEvent)
{
  if (!a_pManager || !a_pEvent || a_pEvent->m_iKind != 1) return TTRUE;
  // The flag is set before the direct call below. If ASimState is not on the stack, or the pass is
  // not allowed yet, the flag stays and OnUpdate runs the pass later.
  a_pManager->m_uiFlags |= FLAG_PROCESS_SCHEDULES;
  a_pManager->m_iNextSchedule = 0;
  AGameStateController* pController = AGameStateController::GetSingleton();
  if (pController && pController->FindGameStateOnStack(TPString8("ASimState"))) a_pManager->ProcessSchedules();
  return TTRUE;
}

void ANPCBehaviourManager::RequestReschedule()
{
  // A finished pass leaves the index at the schedule count, so without this the next one would
  // find nothing to do.
  m_iNextSchedule = 0;
  m_uiFlags |= FLAG_PROCESS_SCHEDULES;
}

// The data

const ANPCBehaviourManager::Schedule* ANPCBehaviourManager::GetSchedule(TINT32 a_iIndex) const
{
  if (!m_pSchedules || a_iIndex < 0 || a_iIndex >= m_pSchedules->m_iNumSchedules) return TNULL;
  const Schedule* pSchedule = m_pSchedules->m_pSchedules.Get() + a_iIndex;
  if (pSchedule->m_iNumEntries < 0) return TNULL;
  // Both arrays run in parallel, one activity index and one flag byte for each entry. Checking
  // them here lets callers index either with any entry below m_iNumEntries; an empty schedule is
  // valid without arrays.
  if (pSchedule->m_iNumEntries > 0 &&
      (!InFile(pSchedule->m_piActivities.Get(), TUINT64(pSchedule->m_iNumEntries) * sizeof(TINT32), alignof(TINT32)) ||
       !InFile(pSchedule->m_puiEntryFlags.Get(), TUINT64(pSchedule->m_iNumEntries), 1)))
    return TNULL;
  return pSchedule;
}

const ANPCBehaviourManager::Activity* ANPCBehaviourManager::GetActivity(TINT32 a_iIndex) const
{
  if (!m_pActivities || a_iIndex < 0) return TNULL;
  const Activity* pActivity = m_pActivities->m_pActivities.Get();
  if (!pActivity) return TNULL;
  pActivity += a_iIndex;
  // The index is bounded by the file's range and not by a count, so the record is checked on every
  // call.
  return InFile(pActivity, sizeof(Activity), alignof(Activity)) ? pActivity : TNULL;
}

const char* ANPCBehaviourManager::GetName(const t_Name* a_pTable, TINT32 a_iIndex) const
{
  // The table slot is checked before it is read, and the string it points to before it is
  // returned. InFile fails without a file, so m_pFile can be dereferenced below.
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

const ANPCBehaviourManager::Activity* ANPCBehaviourManager::GetEntryActivity(const Schedule& a_rSchedule, TINT32 a_iEntry) const
{
  // Expects a schedule from GetSchedule and an entry from 0 to m_iNumEntries - 1; neither is
  // checked again here.
  const Activity* pActivity = GetActivity(a_rSchedule.m_piActivities.Get()[a_iEntry]);
  // An activity whose state machine cannot be named is never chosen.
  if (!pActivity || !GetFSMName(pActivity->m_iFSM)) return TNULL;
  // Location -1 means the activity has none and is accepted; any other index must lead to a
  // readable name.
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
    for (TINT32 j = 0; j < pSchedule->m_iNumEntries; j++)
    {
      const Activity* pActivity = GetActivity(pSchedule->m_piActivities.Get()[j]);
      // The flags are written into the loaded file's own data, so changes to them last until this
      // reset. An entry whose activity cannot be read is disabled.
      pSchedule->m_puiEntryFlags.Get()[j] = pActivity ? pActivity->m_uiDefaultFlags : TUINT8(ENTRY_DISABLED);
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
  // A completed game uses the mask of act 3, whatever the act is now: 1 << 2 is 4.
  const TUINT8 uiActMask = pQuests && pQuests->IsGameComplete() ? TUINT8(4) : ActMask(CurrentAct());

  TINT32 aiCandidates[MAX_CANDIDATES];
  TINT32 iNumCandidates = 0;
  for (TINT32 j = 0; j < pSchedule->m_iNumEntries && iNumCandidates < MAX_CANDIDATES; j++)
  {
    const Activity* pActivity = GetEntryActivity(*pSchedule, j);
    if (!pActivity || pActivity->m_uiPhase != iPhase || !(pActivity->m_uiActMask & uiActMask)) continue;
    // Day 7 fits every weekday; other values must equal the current one.
    if (pActivity->m_uiDay != 7 && pActivity->m_uiDay != iDay) continue;
    if (pSchedule->m_puiEntryFlags.Get()[j] & ENTRY_DISABLED) continue;
    aiCandidates[iNumCandidates++] = pSchedule->m_piActivities.Get()[j];
  }
  if (iNumCandidates == 0) return -1;
  ARandom* pRandom = ARandom::GetSingleton();
  const TINT32 iPick = pRandom ? pRandom->m_oRandom.GetInt(TUINT32(iNumCandidates)) : 0;
  // Each candidate is an activity index, not an entry index. Without a random source, or with a
  // pick outside the list, the first candidate is used.
  return aiCandidates[iPick >= 0 && iPick < iNumCandidates ? iPick : 0];
}

TUINT8 ANPCBehaviourManager::GetVisibilityFlags(TINT32 a_iSchedule) const
{
  // Goes by phase and act and takes the first enabled entry that shows or hides, in schedule
  // order. It does not depend on which activity PickActivity draws.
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
    // A unit found by type takes the activity as it is. A named unit takes it only when its state
    // machine has a readable name other than "none", and then also gets state bit 2.
    if (!a_bNamedUnit)
      pComponent->SetPendingActivity(a_iActivity);
    else if (szFSM && T2String8::CompareNoCase(szFSM, "none") != 0)
    {
      pComponent->SetPendingActivity(a_iActivity);
      a_pUnit->SetStateBit2(TTRUE);
    }
  }
  AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton();
  // A unit that a quest is using keeps its visibility; its pending activity has been set above all
  // the same.
  const TBOOL bInQuest = pPopulation && pPopulation->IsUnitInQuest(a_pUnit, TNULL, a_bNamedUnit);
  if (!bInQuest && a_uiVisibility != 0) AddVisibilityRequest(a_pUnit, a_uiVisibility);
}

void ANPCBehaviourManager::ProcessSchedules()
{
  // Returns with the due flag still set, so the pass is tried again later.
  if (!IsPassAllowed()) return;
  if (m_pSchedules && m_pActivities && m_pStringTables)
  {
    if (m_iNextSchedule < 0) m_iNextSchedule = 0;
    while (m_iNextSchedule < m_pSchedules->m_iNumSchedules)
    {
      // Advanced before the work, so every continue below moves on to the next schedule.
      const TINT32 iSchedule = m_iNextSchedule++;
      const Schedule* pSchedule = GetSchedule(iSchedule);
      const char* szName = pSchedule ? GetUnitName(pSchedule->m_iUnitName) : TNULL;
      if (!szName) continue;
      const TUINT8 uiVisibility = GetVisibilityFlags(iSchedule);
      const TINT32 iActivity = PickActivity(iSchedule);
      // Without a fitting activity the schedule is passed over whole, and its visibility flags are
      // dropped too.
      if (iActivity == -1) continue;

      AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
      AUnit* pUnit = pNames ? pNames->FindUnit(TPString8(szName)) : TNULL;
      // The name is tried as a single unit first. Only when no such unit lives is a name starting
      // with generic_ taken as a unit type, and then all units of that type share the one activity
      // picked above.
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
  // Cleared even when the data is missing, so that a pass without data is not repeated on each
  // update.
  m_uiFlags &= ~FLAG_PROCESS_SCHEDULES;
}

// Visibility requests

void ANPCBehaviourManager::AddVisibilityRequest(AUnit* a_pUnit, TUINT8 a_uiFlags)
{
  if (!a_pUnit) return;
  // A unit has at most one request, and the newest replaces the older one along with any
  // ENTRY_FORCE set on it. Running backwards keeps the indices still to be visited valid while
  // removal shifts the later ones down. Doing this before the limit check lets a unit already
  // queued reuse its own slot when the queue is full.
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
  // Keeps the order and leaves no gap: removing index 1 of 3 copies slot 2 into slot 1, clears
  // slot 2 and sets the count to 2.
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
      // Only marks a request that is already waiting. The change itself happens in
      // ProcessVisibilityRequests, where the mark lifts the view check but not the checks for a
      // locked interaction and a network.
      m_oVisibilityRequests.aRequests[i].m_uiFlags |= ENTRY_FORCE;
      return;
    }
}

void ANPCBehaviourManager::ProcessVisibilityRequests()
{
  AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
  const TBOOL bNetwork = pNetworks && pNetworks->GetNetwork();
  const TINT32 n = m_oVisibilityRequests.iNumRequests;
  // Removals inside the loop shrink the queue, so the index is held against the current count as
  // well as the one at the start.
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
    const TBOOL bForced = (rRequest.m_uiFlags & ENTRY_FORCE) != 0;
    // The request stays queued while the unit is within the camera's view distance, so that it
    // does not appear or vanish in sight.
    if (!bForced && pUnit->IsA(&TGetClass(AVisibleUnit)) && static_cast<AVisibleUnit*>(pUnit)->IsInCameraFrustumDistance(VISIBILITY_VIEW_RADIUS))
      continue;
    if (AInteractionComponent* pInteraction = pUnit->GetComponent<AInteractionComponent>())
    {
      AInteractionSequence* pSequence = pInteraction->GetCurrentInteraction();
      AInteraction* pCurrent = pSequence ? pSequence->GetInteraction() : TNULL;
      if (pCurrent && (pCurrent->GetFlags() & kLockedInteractionFlags)) continue;
    }
    // Without an interior network SetNPCPresence could not register or unregister the unit, so the
    // request waits for one.
    if (!bNetwork) continue;
    // Hiding wins when both bits are set.
    if (rRequest.m_uiFlags & ENTRY_HIDE)
      SetNPCPresence(pUnit, TFALSE);
    else if (rRequest.m_uiFlags & ENTRY_SHOW)
      SetNPCPresence(pUnit, TTRUE);
    RemoveVisibilityRequest(i);
  }
}

void ANPCBehaviourManager::SetNPCPresence(AUnit* a_pUnit, TBOOL a_bPresent)
{
  if (!a_pUnit) return;
  if (a_pUnit->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_pUnit)->SetVisible(a_bPresent);
  if (AUnitManager* pUnits = AUnitManager::GetSingleton()) pUnits->SetUnitActive(a_pUnit, a_bPresent);
  // Bits 5 and 6 are kept opposite: 5 is set for an absent unit, 6 for a present one.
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
  // Only units steered by AInteriorSteer are entered in the network; for others the change is
  // complete here.
  if (!pNetwork || !pSteer || !pSteer->IsA(&TGetClass(AInteriorSteer))) return;
  AUnitType* pType = a_pUnit->GetUnitType();
  if (a_bPresent)
  {
    // This one type is not registered when shown, while a unit without a type is. Hiding makes no
    // such exception and unregisters whatever the network holds.
    if (!pType || T2String8::Compare(pType->GetName().GetString(), "tamsin") != 0) pNetwork->RegisterUnit(a_pUnit);
  }
  else if (pNetwork->HasUnit(a_pUnit))
    pNetwork->UnregisterUnit(a_pUnit);
}
