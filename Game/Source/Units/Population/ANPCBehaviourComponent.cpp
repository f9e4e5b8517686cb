/*
 * Turns the activity index left by the behaviour manager into a running state machine.
 * SetPendingActivity only stores the index; Update looks the activity up in the manager, resolves
 * a state machine name for the unit's type and starts it once the unit is neither interacting nor
 * under a command. A successful start moves the activity's location into m_iCurrentLocation and
 * sets the pending index back to -1, so the two fields describe what is next and what is under
 * way. The script functions read those fields or ask the quest, terrain and steering objects, and
 * answer with an empty string when there is nothing to name.
 */
#include "Units/Population/ANPCBehaviourComponent.h"

#include "FSM/AFSM.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Quests/AQuestManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocator.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "Units/Components/AGeneralUnitComponentManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Units/Drives/ADrive.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

AFunctionTable ANPCBehaviourComponent::ms_oFunctionTable(&TGetClass(ANPCBehaviourComponent), &AUnitComponent::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ANPCBehaviourComponent)
TDEFINE_CLASS_RECORD(ANPCBehaviourComponent, AUnitComponent, 0, 1)

namespace {

constexpr const char* kNPCBehaviourComponentSaveTag = "NPC";
constexpr const char* kFallbackFSM = "loiter_around";

}  // namespace

// The strings are separate from the C++ method names: renaming a method alone leaves the name
// scripts use unchanged, while changing a string here changes it for them.
void ANPCBehaviourComponent::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetActivityLocationName", &ANPCBehaviourComponent::GetActivityLocationName));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetActivityNextLocationName", &ANPCBehaviourComponent::GetActivityNextLocationName));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetQuestLocationName", &ANPCBehaviourComponent::GetQuestLocationName));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GetSleepGoal", &ANPCBehaviourComponent::GetSleepGoal));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("ForceVisibility", &ANPCBehaviourComponent::ForceVisibility));
}

void ANPCBehaviourComponent::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AUnitComponentManager* ANPCBehaviourComponent::GetManager()
{
  return AGeneralUnitComponentManager::GetSingletonSafe();
}

void ANPCBehaviourComponent::SaveState(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteString(kNPCBehaviourComponentSaveTag);
  // Both values are positions in the manager's tables, not names, so a save makes sense only with
  // the same schedule data. LoadState must read the tag and the two numbers in this order.
  a_pBuffer->WriteInt32(m_iPendingActivity);
  a_pBuffer->WriteInt32(m_iCurrentLocation);
}

void ANPCBehaviourComponent::LoadState(AHackedQuickSave::Buffer* a_pBuffer)
{
  // A tag that does not match is read past all the same.
  char szTag[8];
  a_pBuffer->ReadString(szTag, sizeof(szTag));
  m_iPendingActivity = a_pBuffer->ReadInt32();
  m_iCurrentLocation = a_pBuffer->ReadInt32();
}

const char* ANPCBehaviourComponent::GetUnitTypeName() const
{
  AUnit* pUnit = GetUnit();
  AUnitType* pType = pUnit ? pUnit->GetUnitType() : TNULL;
  return pType ? pType->GetName().GetString() : "";
}

TPString8 ANPCBehaviourComponent::ResolveFSMName(const char* a_szTypeName, const char* a_szFSMName)
{
  // The plain name is settled first, then specialised. For type "guard" and a loaded "patrol",
  // "guard_patrol" is tried and "patrol" is the answer if that is not loaded. If "patrol" is not
  // loaded either, "guard_loiter_around" is tried, then plain "loiter_around" is returned without
  // a check that it exists.
  const char* szName = a_szFSMName && AUnitBehaviour::FindFSM(TPString8(a_szFSMName)) ? a_szFSMName : kFallbackFSM;
  char szScratch[SCRATCH_SIZE];
  T2String8::Format(szScratch, SCRATCH_SIZE, "%s_%s", a_szTypeName ? a_szTypeName : "", szName);
  TPString8 strSpecialised(szScratch);
  if (AUnitBehaviour::FindFSM(strSpecialised)) return strSpecialised;
  return TPString8(szName);
}

void ANPCBehaviourComponent::Update(TFLOAT)
{
  if (m_iPendingActivity < 0) return;
  ANPCBehaviourManager* pManager = ANPCBehaviourManager::GetSingleton();
  const ANPCBehaviourManager::Activity* pActivity = pManager ? pManager->GetActivity(m_iPendingActivity) : TNULL;
  AUnit* pUnit = GetUnit();
  if (!pActivity || !pUnit) return;
  AUnitBehaviour* pBehaviour = pUnit->GetComponent<AUnitBehaviour>();
  if (!pBehaviour) return;

  // With no current drive the unit may be assigned and does not count as on schedule. A "command"
  // drive blocks the start, but the pending index is kept, so the activity waits until the command
  // is over.
  TBOOL bMayAssign = TTRUE, bOnSchedule = TFALSE;
  const AFSM* pRunning = pBehaviour->GetFSMInstance().GetCurrentFSM();
  const TPString8 strRunning = pRunning ? pRunning->GetName() : TPString8();
  if (ADrive* pDrive = pBehaviour->GetCurrentDrive())
  {
    const char* szDrive = pDrive->GetName().GetString();
    if (T2String8::Compare(szDrive, "command") == 0)
      bMayAssign = TFALSE;
    else
      bOnSchedule = T2String8::Compare(szDrive, "schedule") == 0;
  }
  if (pUnit->IsInteracting() || !bMayAssign) return;

  const char* szFSM = pManager->GetFSMName(pActivity->m_iFSM);
  const TPString8 strResolved = ResolveFSMName(GetUnitTypeName(), szFSM);
  const char* szLocation = pActivity->m_iLocation == -1 ? TNULL : pManager->GetLocationName(pActivity->m_iLocation);
  TUtil::Log(TUtil::LogType_Info, "ANPCBehaviourComponent: %s gets activity %d (FSM %s, location %s)\n", GetUnitTypeName(), m_iPendingActivity,
             szFSM ? szFSM : "", szLocation ? szLocation : "none");

  // The unit is already doing this, so the request is dropped without restarting the state
  // machine. The location has to match too: the same state machine at another place is a new
  // start. An idle machine or another drive also leads to a start.
  if (bOnSchedule && !pBehaviour->IsFSMIdle() && strRunning == strResolved && m_iCurrentLocation == pActivity->m_iLocation)
  {
    m_iPendingActivity = -1;
    return;
  }
  // If the start fails, both fields stay as they are and the next Update tries again. Until it
  // succeeds, GetActivityLocationName keeps naming the old place.
  if (pBehaviour->StartSchedule(strResolved, TNULL, TTRUE))
  {
    m_iCurrentLocation = pActivity->m_iLocation;
    m_iPendingActivity = -1;
  }
}

TPString8 ANPCBehaviourComponent::GetActivityLocationName()
{
  ANPCBehaviourManager* pManager = ANPCBehaviourManager::GetSingleton();
  const char* szName = pManager && m_iCurrentLocation != -1 ? pManager->GetLocationName(m_iCurrentLocation) : TNULL;
  return szName ? TPString8(szName) : TPString8();
}

TPString8 ANPCBehaviourComponent::GetActivityNextLocationName()
{
  // With nothing pending, the next place is the current one. A pending activity without a location
  // gives an empty string, not the current place.
  if (m_iPendingActivity < 0) return GetActivityLocationName();
  ANPCBehaviourManager* pManager = ANPCBehaviourManager::GetSingleton();
  const ANPCBehaviourManager::Activity* pActivity = pManager ? pManager->GetActivity(m_iPendingActivity) : TNULL;
  if (!pActivity || pActivity->m_iLocation < 0) return TPString8();
  const char* szName = pManager->GetLocationName(pActivity->m_iLocation);
  return szName ? TPString8(szName) : TPString8();
}

TPString8 ANPCBehaviourComponent::GetQuestLocationName()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  AAnimalPopulationManager* pPopulation = AAnimalPopulationManager::GetSingleton();
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  ATerrainLocatorList* pList = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  if (!pQuests || !pPopulation || !pList) return TPString8();
  const TINT32 iAct = pQuests->GetAct(), iTier = pQuests->GetTier();
  TMatrix44 oMatrix;
  // A unit in a quest is first looked up with the current act and tier. If no locator is found, or
  // its name is empty, the code goes on to the default lookup below, which units outside quests
  // use directly. The matrix is only an argument here; its contents are not read.
  if (pPopulation->IsUnitInQuest(GetUnit(), TNULL, TFALSE))
    if (const ATerrainLocator* pLocator = pPopulation->FindQuestLocator(oMatrix, 2, GetUnitTypeName(), iAct, iTier))
    {
      const char* szName = pList->GetLocatorName(pLocator->m_uiNameIndex);
      if (szName && szName[0]) return TPString8(szName);
    }
  const ATerrainLocator* pDefault = pPopulation->FindQuestLocator(oMatrix, 0, GetUnitTypeName(), iAct, -1);
  const char* szName = pDefault ? pList->GetLocatorName(pDefault->m_uiNameIndex) : TNULL;
  return szName ? TPString8(szName) : TPString8();
}

TPString8 ANPCBehaviourComponent::GetSleepGoal()
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  // The type check must come before the cast below, since HasGoal belongs to interior steering. A
  // type "guard" gets "guard_sleep", and only if its steering has that goal.
  if (!pSteer || !pSteer->IsA(&TGetClass(AInteriorSteer))) return TPString8();
  char szScratch[SCRATCH_SIZE];
  T2String8::Format(szScratch, SCRATCH_SIZE, "%s_sleep", GetUnitTypeName());
  TPString8 strGoal(szScratch);
  return static_cast<AInteriorSteer*>(pSteer)->HasGoal(strGoal) ? strGoal : TPString8();
}

void ANPCBehaviourComponent::ForceVisibility()
{
  if (ANPCBehaviourManager* pManager = ANPCBehaviourManager::GetSingleton()) pManager->ForceVisibility(GetUnit());
}
