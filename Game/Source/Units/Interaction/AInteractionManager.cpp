/*
 * Loads the interaction data and owns what it makes: interactions, requirements and activities,
 * held in arrays and referred to by index. Create sets up the event manager task and the start and
 * finish latches, then reads the priority types, the activity set and the interactions, in that
 * order, and finally sizes the sequences' data. Requirements may be named before they are defined;
 * placeholders hold their index until the definition arrives. Running sequences must be finished
 * before the data is deleted, as the destructor does.
 */
#include "Units/Interaction/AInteractionManager.h"

#include "AMemory.h"
#include "FSM/AFunctionPointer.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "File/TFileManager.h"
#include "File/TKVZ.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionActivityMessageRegistry.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionManagerEvent.h"
#include "Units/Requirements/AInteractionRequirement.h"
#include "Units/Requirements/APlaceholderRequirement.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TSystemManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AInteractionManager::ms_oFunctionTable(&TGetClass(AInteractionManager), TNULL);

TDEFINE_CLASS_CREATE(AInteractionManager)
TDEFINE_CLASS_RECORD(AInteractionManager, TTask, 0, 1)

void AInteractionManager::InitialiseClass()
{
  typedef AInteractionManager M;
  // Scripts call the functions by the quoted names, so renaming one here breaks the scripts that
  // use it. ForceRequirementSatisfied is added as a plain function pointer, without the class, and
  // needs no instance.
  ms_oFunctionTable.Initialise(&M::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("CanAssignInteraction", &M::CanAssignInteraction));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<AInteractionSequence*, M, AUnit*, TPString8>("AssignInteraction", &M::AssignInteraction));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("AssignInteractionForced", &M::AssignInteractionForced));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("AssignInteractionForcedObeyIgnoreList", &M::AssignInteractionForcedObeyIgnoreList));
  ms_oFunctionTable.AddFunction(new AFunctionPointerNArgs<TBOOL, TINT32, TBOOL>("ForceRequirementSatisfied", &M::ForceRequirementSatisfied));
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetPersistentLatch", &M::SetPersistentLatch));
}

void AInteractionManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AInteractionManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

// Both latches stay at -1 until Create has parsed their names.
AInteractionManager::AInteractionManager()
    : m_pEventManager(TNULL),
      m_aLatchNames(10),
      m_aInteractions(10),
      m_aRequirements(10),
      m_aActivities(10),
      m_aStartInteractions(AMemory::GetAllocator(AMemory::POOL_Misc), 100, 50),
      m_pMessageRegistry(TNULL),
      m_iStartLatch(-1),
      m_iFinishLatch(-1),
      m_oPriorityTypes(AMemory::GetAllocator(AMemory::POOL_Misc)),
      m_iNumPersistentLatches(0),
      m_aPersistentLatchNames{},
      m_bEnabled(TTRUE),
      m_bLinkLimitReported(TFALSE)
{
  m_pMessageRegistry = new AInteractionActivityMessageRegistry;
  m_oCandidates.SetSize(CANDIDATE_STORAGE);
}

AInteractionManager::~AInteractionManager()
{
  // The sequences finish while the message registry and the loaded data still exist; both are
  // deleted right after.
  FinishAllSequences();
  delete m_pMessageRegistry;
  m_pMessageRegistry = TNULL;
  DeleteData();
}

// The head is fetched anew on each pass, so FinishSequence has to take the sequence off the used
// list or the loop would not end.
void AInteractionManager::FinishAllSequences()
{
  while (AInteractionSequence* pSequence = m_oSequencePool.GetUsed().IsEmpty() ? TNULL : m_oSequencePool.GetUsed().Head())
    FinishSequence(pSequence, TFALSE);
}

// Interactions are deleted directly, while requirements and activities are released through their
// own Delete. The start list holds only indices into m_aInteractions, so it must be emptied
// together with that array.
void AInteractionManager::DeleteData()
{
  for (TINT32 i = 0; i < m_aInteractions.Size(); i++) delete m_aInteractions[i];
  for (TINT32 i = 0; i < m_aRequirements.Size(); i++) m_aRequirements[i]->Delete();
  for (TINT32 i = 0; i < m_aActivities.Size(); i++) m_aActivities[i]->Delete();
  m_aInteractions.Clear();
  m_aRequirements.Clear();
  m_aActivities.Clear();
  m_aStartInteractions.Clear();
  m_oPriorityTypes.DeleteAll();
}

TBOOL AInteractionManager::Create()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (pScheduler)
  {
    m_pEventManager = static_cast<AInteractionEventManager*>(pScheduler->CreateTask(&TGetClass(AInteractionEventManager), this));
    // The manager can run without events: with no scheduler, or when the task cannot be created,
    // the pointer stays null, and Reset tests for that.
    if (m_pEventManager && !m_pEventManager->Create()) m_pEventManager = TNULL;
  }

  // Only the latch numbers are kept; the condition is a throwaway. This has to happen before
  // LoadInteractions, which compares preconditions with the start latch.
  AInteractionCondition oCondition;
  m_iStartLatch = ParseCondition(oCondition, TPString8("start")).m_iLatch;
  m_iFinishLatch = ParseCondition(oCondition, TPString8("finish")).m_iLatch;

  // The priority types are the one file that Create insists on. On failure the event manager task
  // made above is deleted again. The results of the two loads further down are not tested, so
  // Create carries on without their data.
  if (!LoadPriorityTypes())
  {
    if (m_pEventManager && pScheduler) pScheduler->DeleteTask(m_pEventManager);
    m_pEventManager = TNULL;
    return CreateFailed();
  }
  // The number of activities before the set is added, which is the index its first activity will
  // get. It is 0 when none are loaded yet.
  const TUINT16 uiBase = TUINT16(m_aActivities.Size());
  LoadActivitySet(ACTIVITY_SET_NAME, uiBase);
  LoadInteractions(INTERACTIONS_NAME, uiBase);
  // Has to follow both loads, as it looks for the largest activity among all that are present.
  SizeSequenceData();
  return TTask::Create();
}

// Stops what is running and clears events and persistent latches, but keeps the loaded data, so
// nothing has to be read again.
TBOOL AInteractionManager::Reset()
{
  FinishAllSequences();
  if (m_pEventManager) m_pEventManager->Reset();
  ClearPersistentLatches();
  return TTRUE;
}

// Data

AInteraction* AInteractionManager::GetInteraction(TINT32 a_iIndex) const
{
  // The index is not checked here or in the next two getters; the caller must pass one that is in
  // range.
  return m_aInteractions[a_iIndex];
}

AInteractionRequirement* AInteractionManager::GetRequirement(TINT32 a_iIndex) const
{
  return m_aRequirements[a_iIndex];
}

AInteractionActivity* AInteractionManager::GetActivityByIndex(TINT32 a_iIndex) const
{
  return m_aActivities[a_iIndex];
}

// Useful only during loading, because LoadInteractions empties the names at its end. Returns -1
// when the name is not there.
TINT32 AInteractionManager::FindRequirement(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_aRequirements.Size(); i++)
    if (m_aRequirements[i]->GetName() == a_rName) return i;
  return -1;
}

// An unknown name gets a placeholder at the end of the array, so a reference can be stored before
// the definition is read. With 4 requirements present the placeholder gets index 4, and
// LoadRequirements later puts the real one into that same slot, so the index stays valid.
TINT32 AInteractionManager::GetRequirementIndex(const TPString8& a_rName)
{
  const TINT32 iIndex = FindRequirement(a_rName);
  if (iIndex >= 0) return iIndex;
  m_aRequirements.Push(new APlaceholderRequirement(a_rName));
  return m_aRequirements.Size() - 1;
}

TINT32 AInteractionManager::GetPriorityType(const TPString8& a_rName) const
{
  t_PriorityTypes::Iterator it = m_oPriorityTypes.Find(a_rName);
  return it != m_oPriorityTypes.End() ? it->second : -1;
}

// Loading

TBOOL AInteractionManager::LoadPriorityTypes()
{
  if (!TFileManager::GetSingleton()) return TFALSE;
  TKVZ oFile;
  if (oFile.Load(PRIORITY_TYPES_FILE, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Error, "AInteractionManager: %s does not load\n", PRIORITY_TYPES_FILE);
    return TFALSE;
  }
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  const PBProperties* pRange = pMain ? pMain->GetOptionalProperties("priorityrange") : TNULL;
  const PBPropertyValue* pTypesValue = pMain ? pMain->GetProperty("prioritytypes") : TNULL;
  const PBPropertyValueArray* pTypes =
      pTypesValue && pTypesValue->GetType() == PBPropertyValue::Type::Array ? pTypesValue->GetArray() : TNULL;
  if (!pRange || !pTypes)
  {
    TUtil::Log(TUtil::LogType_Error, "AInteractionManager: %s has no \"priorityrange\" block or no \"prioritytypes\" array\n", PRIORITY_TYPES_FILE);
    oFile.Close();
    return TFALSE;
  }
  TINT32 iMin = 0;
  TINT32 iMax = 0;
  pRange->GetOptionalInt("minpriority", iMin);
  pRange->GetOptionalInt("maxpriority", iMax);
  const TUINT32 uiNumTypes = pTypes->GetSize();
  if (uiNumTypes > 0)
  {
    // The range is split into equal bands, one for each type, and a type gets the middle of its
    // band, the first one the highest. For 0 to 100 and 4 types the step is 25 and the values are
    // 87.5, 62.5, 37.5 and 12.5, stored as 87, 62, 37 and 12. The difference is taken in 64 bits
    // so that extreme limits do not overflow.
    const TFLOAT fStep = TFLOAT(TINT64(iMax) - iMin) / TFLOAT(uiNumTypes);
    TFLOAT fValue = TFLOAT(iMax) - fStep * 0.5f;
    for (TUINT32 i = 0; i < uiNumTypes; i++, fValue -= fStep)
    {
      const char* szName = AInteractionData::AsString(pTypes->GetValue(i));
      if (!szName)
      {
        AInteractionData::LogWrongType("AInteractionManager", "prioritytypes");
        // The loop still lowers fValue, so a wrong entry uses up its band and the types after it
        // keep their values.
        continue;
      }
      m_oPriorityTypes.Insert(TPString8(szName), TINT32(fValue));
    }
  }
  oFile.Close();
  return TTRUE;
}

TBOOL AInteractionManager::LoadActivitySet(const char* a_szName, TUINT16)
{
  if (!TFileManager::GetSingleton()) return TFALSE;
  TString8 oPath;
  oPath.Format(FILE_FORMAT, a_szName);
  TKVZ oFile;
  if (oFile.Load(oPath.GetString(), 0) != TKVZ::LOAD_OK) return TFALSE;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  // Without a main block the loop does not run, and the function returns false. Several
  // "activityset" blocks are allowed, and their activities are added one set after another.
  for (const PBProperties::PBProperty* pProperty = pMain ? pMain->Begin() : TNULL; pMain && pProperty != pMain->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (T2String8::CompareNoCase(szName, "activityset") != 0) continue;
    if (const PBProperties* pSet = AInteractionData::ReadBlock(pProperty->GetValue(), "AInteractionManager", szName))
      AInteraction::CreateActivities(m_aActivities, pSet);
  }
  oFile.Close();
  return pMain != TNULL;
}

TBOOL AInteractionManager::LoadInteractions(const char* a_szName, TUINT16 a_uiBase)
{
  if (!TFileManager::GetSingleton()) return TFALSE;
  TString8 oPath;
  oPath.Format(FILE_FORMAT, a_szName);
  TKVZ oFile;
  if (oFile.Load(oPath.GetString(), 0) != TKVZ::LOAD_OK) return TFALSE;
  const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
  if (!pMain)
  {
    oFile.Close();
    return TFALSE;
  }
  // Requirements are read in a pass of their own, wherever they stand in the file, so that they
  // exist when the interactions below refer to them. Only the first letter of the key decides: "r"
  // marks a requirement block, "i" an interaction.
  for (const PBProperties::PBProperty* pProperty = pMain->Begin(); pProperty != pMain->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (szName[0] != 'r' && szName[0] != 'R') continue;
    if (const PBProperties* pBlock = AInteractionData::ReadBlock(pProperty->GetValue(), "AInteractionManager", szName)) LoadRequirements(pBlock);
  }
  const TPString8 oFileName(a_szName);
  for (const PBProperties::PBProperty* pProperty = pMain->Begin(); pProperty != pMain->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (szName[0] != 'i' && szName[0] != 'I') continue;
    const PBProperties* pBlock = AInteractionData::ReadBlock(pProperty->GetValue(), "AInteractionManager", szName);
    if (!pBlock) continue;
    AInteraction* pInteraction = new AInteraction;
    // Named by its key.
    pInteraction->SetName(TPString8(szName));
    pInteraction->Parse(oFileName, pBlock, a_uiBase);
    m_aInteractions.Push(pInteraction);
    // Interactions that have the start latch among their preconditions, or that have a trigger,
    // are also listed by index. The interaction was just pushed, so its index is the size less
    // one: the sixth has index 5.
    if (AInteractionSequence::HasCondition(pInteraction->GetPreconditions(), m_iStartLatch, TFALSE) || !pInteraction->GetTrigger().IsEmpty())
      m_aStartInteractions.PushBack(m_aInteractions.Size() - 1);
  }
  oFile.Close();

  // Thrown once the interactions are in place and before the requirement names are emptied.
  AInteractionManagerEvent oEvent(TNULL, AInteractionManagerEvent::CODE_LOADED, AInteractionManagerEvent::TYPE_NORMAL);
  oEvent.Throw();
  // Names only resolve references while loading.
  for (TINT32 i = 0; i < m_aRequirements.Size(); i++) m_aRequirements[i]->SetName(TPString8());
  return TTRUE;
}

void AInteractionManager::LoadRequirements(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock->Begin(); pProperty != a_pBlock->End(); pProperty++)
  {
    AInteractionRequirement* pRequirement = CreateRequirement(*pProperty);
    if (!pRequirement) continue;
    const TINT32 iExisting = FindRequirement(pRequirement->GetName());
    if (iExisting < 0)
    {
      m_aRequirements.Push(pRequirement);
      continue;
    }
    // The slot holds a placeholder or an earlier definition of the same name. The later one wins
    // and takes over the slot, so indices already stored now lead to it.
    m_aRequirements[iExisting]->Delete();
    m_aRequirements[iExisting] = pRequirement;
  }
}

// Each sequence in the pool gets room for the largest activity, so any of them can run any
// activity: sizes of 16, 48 and 32 give 48 for all. Activities added later are not covered until
// this runs again.
void AInteractionManager::SizeSequenceData()
{
  // Every loaded activity counts, so nested uses are covered too.
  TINT32 iSize = 0;
  for (TINT32 i = 0; i < m_aActivities.Size(); i++)
    if (m_aActivities[i]->GetDataSize() > iSize) iSize = m_aActivities[i]->GetDataSize();
  for (TINT32 i = 0; i < AInteractionSequencePool::NUM_SEQUENCES; i++) m_oSequencePool.GetSequence(i).SetActivityDataSize(iSize);
}
