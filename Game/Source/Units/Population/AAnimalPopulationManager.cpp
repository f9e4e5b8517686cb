/*
 * Loads the animal spawn records into one fixed memory block and keeps the world's units in line
 * with them. Ordinary records describe the usual population; quest records replace them while
 * their tier is on. SetQuestTier links the two kinds, Populate spawns from whichever one counts,
 * and ClearQuestTier undoes the link or marks the units to be taken back by a later Populate.
 * Story progress and links are written into the loaded records themselves, so a new load starts
 * afresh. A unit in view is queued instead of moved, and OnUpdate places it later. The tier
 * methods do nothing until Populate has set the spawn flags.
 */
#include "Units/Population/AAnimalPopulationManager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "Animation/AAnimatableObject.h"
#include "Core/TMemory.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/APlayerProgress.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Units/Population/AAnimalAttributes.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Population/ANPCBehaviourManager.h"
#include "Units/Requirements/ABarnOpenRequirement.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimalPopulationManager, TTask, 1, 0)

namespace {

// Unit types whose model index follows the act; GetCharacterSkin gives -1 for a type not in this
// list.
const char* const s_apCharacterTypes[] = {"tovin",   "gwenda", "rennick", "tarquin", "linnea", "halvard", "tobyn",  "ambrose", "ulric", "gopher", "orla",
                                          "brodie",  "leofric", "nb_bull", "marek",  "ormond", "corwen",  "tamsin", "alwyn",   "lorcan", "sefton"};

// Records holding 32-bit address fields must lie on 4 bytes.
TBOOL IsAligned(const void* a_pData)
{
  return (reinterpret_cast<uintptr_t>(a_pData) & 3u) == 0;
}

// Two null strings do not count as equal, so a record whose name is absent or unreadable matches
// no search. The comparison minds case.
TBOOL Equal(const char* a_szA, const char* a_szB)
{
  return a_szA && a_szB && strcmp(a_szA, a_szB) == 0;
}

AUnitManager* Units()
{
  return AUnitManager::GetSingleton();
}

AQuestManager* Quests()
{
  return AQuestManager::GetSingleton();
}

}  // namespace

AAnimalPopulationManager::AAnimalPopulationManager()
    : m_uiMarkerSwitches(0), m_uiSpawnFlags(0), m_uiStoryFlags(0), m_iBarnMarker(-1), m_pAnimalSpawns(TNULL), m_pQuestTierSpawns(TNULL),
      m_pSaveableUnits(TNULL), m_pStringTables(TNULL), m_uiMemoryUsed(0), m_pFreeMarkers(TNULL), m_pActiveMarkers(TNULL)
{
  // The block is taken once and used again by each load. If it is null, KVZAllocator refuses
  // requests and LoadSpawnData returns TFALSE.
  m_pMemory = static_cast<TUINT8*>(TMalloc(KVZ_MEMORY_SIZE));
  m_oFile.SetMemoryFunctions(&KVZAllocator, &KVZDeallocator, this);
  for (TBOOL& rValid : m_abTableValid) rValid = TFALSE;
  for (AModelInstance*& rpModel : m_apMarkerModels) rpModel = TNULL;
  ResetMarkers();
  CreateExclamationView();
}

AAnimalPopulationManager::~AAnimalPopulationManager()
{
  DestroyExclamationView();
  // The file must be closed before the block is freed, because its data lies in that block.
  m_oFile.Close();
  if (m_pMemory) TFree(m_pMemory);
  m_pMemory = TNULL;
}

// ---------------------------------------------------------------------------
// The spawn file

void* AAnimalPopulationManager::KVZAllocator(TUINT8, TUINT32 a_uiSize, TINT16 a_iAlignment, TUINT32, void* a_pUserData)
{
  // Hands out the block from front to back and remembers only how far it is used. With 10 bytes
  // used, a request for 100 bytes aligned to 16 starts at (10 + 15) & ~15 = 16 and leaves 116
  // used. An alignment of zero or less becomes 16.
  AAnimalPopulationManager* pManager = static_cast<AAnimalPopulationManager*>(a_pUserData);
  if (!pManager || !pManager->m_pMemory) return TNULL;
  const TUINT32 uiAlignment = a_iAlignment > 0 ? TUINT32(a_iAlignment) : 16u;
  // The rounding mask below works for powers of two only, so other alignments are refused.
  if (uiAlignment & (uiAlignment - 1)) return TNULL;
  const TUINT32 uiStart = (pManager->m_uiMemoryUsed + uiAlignment - 1) & ~(uiAlignment - 1);
  // The block is bounded: a file that does not fit fails its load.
  if (uiStart > KVZ_MEMORY_SIZE || a_uiSize > KVZ_MEMORY_SIZE - uiStart) return TNULL;
  pManager->m_uiMemoryUsed = uiStart + a_uiSize;
  return pManager->m_pMemory + uiStart;
}

// Single allocations are not given back; LoadSpawnData frees the whole block at once by setting
// m_uiMemoryUsed to 0.
void AAnimalPopulationManager::KVZDeallocator(TUINT8, void*, TINT16, TUINT32, void*) {}

TBOOL AAnimalPopulationManager::IsInFile(const void* a_pData, TUINT32 a_uiSize) const
{
  const TUINT8* pData = static_cast<const TUINT8*>(a_pData);
  // Everything the file holds lies in the manager's own memory, whatever its
  // section records say.
  if (!m_pMemory || pData < m_pMemory || pData > m_pMemory + m_uiMemoryUsed || a_uiSize > TUINT32(m_pMemory + m_uiMemoryUsed - pData)) return TFALSE;
  // The range must also fit within one section; one that runs from a section into the next is
  // refused.
  for (TINT32 i = 0; pData && i < m_oFile.GetNumSections(); i++)
  {
    const TKVZ::SecInfo* pInfo = m_oFile.GetSectionInfo(i);
    const TUINT8* pStart = pInfo ? pInfo->m_pData.Get() : TNULL;
    if (!pStart) continue;
    // The size is compared with the bytes that remain, which avoids adding an unchecked size to a
    // pointer. At offset 90 of a 100-byte section, 20 bytes are refused because 10 remain.
    if (pData >= pStart && pData <= pStart + pInfo->m_uiSize && a_uiSize <= TUINT32(pStart + pInfo->m_uiSize - pData)) return TTRUE;
  }
  return TFALSE;
}

TBOOL AAnimalPopulationManager::IsStringInFile(const char* a_szText) const
{
  const char* pArena = reinterpret_cast<const char*>(m_pMemory);
  if (!pArena || a_szText < pArena || a_szText >= pArena + m_uiMemoryUsed) return TFALSE;
  for (TINT32 i = 0; a_szText && i < m_oFile.GetNumSections(); i++)
  {
    const TKVZ::SecInfo* pInfo = m_oFile.GetSectionInfo(i);
    const char* pStart = pInfo ? reinterpret_cast<const char*>(pInfo->m_pData.Get()) : TNULL;
    if (!pStart || a_szText < pStart || a_szText >= pStart + pInfo->m_uiSize) continue;
    // The search for the terminator stops at the nearer of the section's end and the end of the
    // used memory.
    const char* pEnd = pStart + pInfo->m_uiSize < pArena + m_uiMemoryUsed ? pStart + pInfo->m_uiSize : pArena + m_uiMemoryUsed;
    // A string without a terminator before that end is refused, since a reader would run on past
    // the file's data.
    return memchr(a_szText, 0, size_t(pEnd - a_szText)) != TNULL;
  }
  return TFALSE;
}

// Returns null when the symbol is missing or its record lies outside the file, otherwise a_rCopy
// with a count that is 0 if the entries cannot be used. Callers therefore need only a null test
// and a loop up to m_iCount. The header is copied but the entries are not: writing to an entry
// changes the loaded file's data.
template <typename T>
AAnimalPopulationManager::Set<T>* AAnimalPopulationManager::CheckSet(const char* a_szSymbol, Set<T>& a_rCopy)
{
  const Set<T>* pSet = static_cast<const Set<T>*>(m_oFile.GetSymbolAddress(a_szSymbol));
  if (!pSet) return TNULL;
  if (!IsAligned(pSet) || !IsInFile(pSet, sizeof(*pSet)))
  {
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn: \"%s\" lies outside the file; it is not used\n", a_szSymbol);
    return TNULL;
  }
  a_rCopy.m_pEntries = pSet->m_pEntries.Get();
  a_rCopy.m_iCount = pSet->m_iCount;
  // A null set is empty; a negative count too.
  if (!a_rCopy.m_pEntries.Get() || a_rCopy.m_iCount < 0) a_rCopy.m_iCount = 0;
  // The count is bounded before it is multiplied by the entry size; a set cannot hold more entries
  // than the block has bytes.
  if (a_rCopy.m_iCount > 0 && (a_rCopy.m_iCount > TINT32(KVZ_MEMORY_SIZE) || !IsInFile(a_rCopy.m_pEntries.Get(), TUINT32(a_rCopy.m_iCount) * TUINT32(sizeof(T)))))
  {
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn: \"%s\" lies outside the file; it is read as empty\n", a_szSymbol);
    a_rCopy.m_iCount = 0;
  }
  return &a_rCopy;
}

void AAnimalPopulationManager::CheckStringTables()
{
  for (TBOOL& rValid : m_abTableValid) rValid = TFALSE;
  const StringTable* pTables = static_cast<const StringTable*>(m_oFile.GetSymbolAddress("StringMappingTables"));
  if (!pTables || !IsAligned(pTables)) return;
  // The manager reads its own copies of the table headers, so later writes into the file's data
  // cannot change a pointer or count that was checked here.
  m_pStringTables = m_aStringTables;
  for (TINT32 t = 0; t < NUM_STRING_TABLES; t++)
  {
    StringTable& rTable = m_aStringTables[t];
    rTable.m_pStrings = TNULL;
    rTable.m_uiCount = 0;
    // A header outside the file leaves its table empty and its valid flag TFALSE, and GetString
    // then returns null for it.
    if (!IsInFile(&pTables[t], sizeof(StringTable))) continue;
    rTable.m_pStrings = pTables[t].m_pStrings.Get();
    // The limit of 0x10000 used below keeps the product with 4, the size of one string reference,
    // at 0x3FFFC or less, so it cannot wrap. An empty table counts as valid.
    rTable.m_uiCount = pTables[t].m_uiCount;
    // Each string is checked again when it is read: the game's changes to
    // the spawn records may reach the file's other data.
    const TBOOL bValid = rTable.m_uiCount == 0 || (rTable.m_uiCount < 0x10000 && IsAligned(rTable.m_pStrings.Get()) &&
                                                   IsInFile(rTable.m_pStrings.Get(), rTable.m_uiCount * 4u));
    if (!bValid) TUtil::Log(TUtil::LogType_Warning, "Animal spawn: string table %d lies outside the file; it is read as empty\n", t);
    m_abTableValid[t] = bValid;
  }
}

TBOOL AAnimalPopulationManager::LoadSpawnData()
{
  m_uiSpawnFlags = 0;
  // The old file is closed before its memory is declared unused, because the next load writes over
  // the same bytes.
  m_oFile.Close();
  m_uiMemoryUsed = 0;
  // Fresh records carry none of the story changes, so the marks for changes already made are
  // cleared to let them be applied again.
  m_uiStoryFlags = 0;
  m_pAnimalSpawns = TNULL;
  m_pQuestTierSpawns = TNULL;
  m_pSaveableUnits = TNULL;
  m_pStringTables = TNULL;
  // Queued entries point at spawn data inside the block, which the load is about to overwrite.
  m_aDeferred.Clear();
  for (TBOOL& rValid : m_abTableValid) rValid = TFALSE;
  if (!m_pMemory) return TFALSE;
  if (m_oFile.Load(TString8("Data/Units/AnimalSpawn.kvz"), 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "Animal spawn: \"Data/Units/AnimalSpawn.kvz\" is missing, damaged or larger than %u bytes\n", KVZ_MEMORY_SIZE);
    // A failed load may have used part of the block, so it is closed and rewound. The set pointers
    // are still null, and loops over the records then find nothing.
    m_oFile.Close();
    m_uiMemoryUsed = 0;
    return TFALSE;
  }
  m_pAnimalSpawns = CheckSet<AnimalSpawn>("AnimalSpawnSet", m_oAnimalSpawnSet);
  m_pQuestTierSpawns = CheckSet<QuestTierSpawn>("QuestTierSpawnSet", m_oQuestTierSpawnSet);
  m_pSaveableUnits = CheckSet<SaveableUnit>("SaveableUnitSet", m_oSaveableUnitSet);
  CheckStringTables();
  return TTRUE;
}

const char* AAnimalPopulationManager::GetString(TINT32 a_iTable, TINT32 a_iIndex) const
{
  // Index 0 stands for no string, as does a negative one, so records use 0 for a field that is not
  // set.
  if (a_iIndex <= 0 || a_iTable < 0 || a_iTable >= NUM_STRING_TABLES || !m_pStringTables || !m_abTableValid[a_iTable]) return TNULL;
  const StringTable& rTable = m_pStringTables[a_iTable];
  if (TUINT32(a_iIndex) >= rTable.m_uiCount) return TNULL;
  const char* szText = rTable.m_pStrings.Get()[a_iIndex].Get();
  return IsStringInFile(szText) ? szText : TNULL;
}

AAnimalPopulationManager::QuestTierSpawn* AAnimalPopulationManager::GetQuestTierSpawn(TINT32 a_iIndex) const
{
  if (!m_pQuestTierSpawns || a_iIndex < 0 || a_iIndex >= m_pQuestTierSpawns->m_iCount) return TNULL;
  return &m_pQuestTierSpawns->m_pEntries.Get()[a_iIndex];
}

// ---------------------------------------------------------------------------
// Task

TBOOL AAnimalPopulationManager::OnCreate()
{
  // The result is not used: without the file the task is still created and simply has no records
  // to work on.
  LoadSpawnData();
  return TTask::OnCreate();
}

TBOOL AAnimalPopulationManager::Reset()
{
  // With the flags at 0 the tier methods do nothing until Populate is given new ones. The loaded
  // records and m_uiStoryFlags are kept together, so story changes already written into the
  // records stay marked as done.
  m_uiSpawnFlags = 0;
  SetMarkersEnabled(TFALSE);
  m_aDeferred.Clear();
  ResetMarkers();
  m_iBarnMarker = -1;
  return TTask::Reset();
}

TBOOL AAnimalPopulationManager::OnUpdate(TFLOAT)
{
  // Deferred units are placed before the markers are updated; TFALSE lets units that must still
  // wait do so.
  UpdateDeferredSpawns(TFALSE);
  UpdateMarkers();
  return TTRUE;
}

// ---------------------------------------------------------------------------
// Names and queries

void AAnimalPopulationManager::MakeUnitName(char* a_szOut, TUINT32 a_uiSize, const char* a_szName, TINT32 a_iCount, TINT32 a_iIndex)
{
  // A single unit bears the plain name, members of a group a number from 0: "gopher" with a count
  // of 3 gives "gopher_0" to "gopher_2". DespawnUnits rebuilds the names this way, so both sides
  // must pass the same count. A name too long for the buffer is cut.
  if (a_iCount == 1 || a_iIndex < 0)
    snprintf(a_szOut, a_uiSize, "%s", a_szName ? a_szName : "");
  else
    snprintf(a_szOut, a_uiSize, "%s_%d", a_szName ? a_szName : "", a_iIndex);
}

TINT32 AAnimalPopulationManager::GetCharacterSkin(const TPString8& a_rTypeName)
{
  for (const char* szType : s_apCharacterTypes)
    if (a_rTypeName == TPString8(szType))
    {
      // Act 1 gives skin 0, act 2 skin 1, act 3 and later skin 2. Without a quest manager act 1 is
      // assumed.
      const TINT32 iAct = Quests() ? Quests()->GetAct() : 1;
      return iAct - 1 < 2 ? iAct - 1 : 2;
    }
  return -1;
}

AUnit* AAnimalPopulationManager::FindNamedUnit(const char* a_szName) const
{
  // An empty or null name finds nothing, which is how records without a unit name come out here.
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  return pNames && a_szName && a_szName[0] ? pNames->FindUnit(TPString8(a_szName)) : TNULL;
}

void AAnimalPopulationManager::SetNameState(const char* a_szName, TUINT16 a_uiState)
{
  // Replaces the whole state, so a link or pending take-back in the flags is lost as well. Both
  // the type and the unit name must equal a_szName; SetNameFlag below looks at the unit name alone
  // and changes just the given bits.
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    if (Equal(TypeName(rSpawn.m_oSpawnData), a_szName) && Equal(UnitName(rSpawn.m_oSpawnData), a_szName)) rSpawn.m_uiStateFlags = a_uiState;
  }
}

void AAnimalPopulationManager::SetNameFlag(const char* a_szName, TUINT16 a_uiBits, TBOOL a_bSet)
{
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    if (!Equal(UnitName(rSpawn.m_oSpawnData), a_szName)) continue;
    rSpawn.m_uiStateFlags = TUINT16(a_bSet ? rSpawn.m_uiStateFlags | a_uiBits : rSpawn.m_uiStateFlags & ~a_uiBits);
  }
}

AAnimalPopulationManager::QuestTierSpawn* AAnimalPopulationManager::FindQuestTierSpawn(const char* a_szTypeName, const char* a_szUnitName,
                                                                                       const char* a_szQuestName)
{
  // Entry 0 is passed over, in keeping with m_iQuestTierSpawn, where 0 means no link. A null type
  // or unit name matches all records, but a null quest name matches none, because Equal refuses
  // null.
  for (TINT32 i = 1; m_pQuestTierSpawns && i < m_pQuestTierSpawns->m_iCount; i++)
  {
    QuestTierSpawn& rSpawn = m_pQuestTierSpawns->m_pEntries.Get()[i];
    if (a_szTypeName && !Equal(TypeName(rSpawn.m_oSpawnData), a_szTypeName)) continue;
    if (a_szUnitName && !Equal(UnitName(rSpawn.m_oSpawnData), a_szUnitName)) continue;
    if (!Equal(GetString(TABLE_QUEST, rSpawn.m_uiQuest), a_szQuestName)) continue;
    return &rSpawn;
  }
  return TNULL;
}

const char* AAnimalPopulationManager::GetQuestTierGoal(const char* a_szTypeName)
{
  const TINT32 iTier = Quests() ? Quests()->GetCurAbsQuestTier() : 0;
  for (TINT32 i = 0; m_pQuestTierSpawns && a_szTypeName && i < m_pQuestTierSpawns->m_iCount; i++)
  {
    const QuestTierSpawn& rSpawn = m_pQuestTierSpawns->m_pEntries.Get()[i];
    const char* szType = TypeName(rSpawn.m_oSpawnData);
    // The first record of the current tier and type decides, even if it has no goal and the result
    // is null. Case is ignored here.
    if (rSpawn.m_uiTier == iTier && szType && T2String8::CompareNoCase(szType, a_szTypeName) == 0) return GetString(TABLE_GOAL, rSpawn.m_oSpawnData.m_uiGoal);
  }
  return TNULL;
}

void AAnimalPopulationManager::GetQuestUnitNames(const TPString8& a_rQuestName, AUnitModelStaticData::ModelNameArray& a_rOut)
{
  for (TINT32 i = 1; m_pQuestTierSpawns && i < m_pQuestTierSpawns->m_iCount; i++)
  {
    const QuestTierSpawn& rSpawn = m_pQuestTierSpawns->m_pEntries.Get()[i];
    const char* szQuest = GetString(TABLE_QUEST, rSpawn.m_uiQuest);
    if (!szQuest || TPString8(szQuest) != a_rQuestName) continue;
    // Names are appended after those a_rOut already holds, and a unit without a name adds an empty
    // string. When the array is full the remaining units are left out with a warning.
    const TINT32 iCount = a_rOut.GetCount();
    if (iCount >= a_rOut.GetCapacity())
    {
      TUtil::Log(TUtil::LogType_Warning, "Animal spawn: quest \"%s\" involves more than %d units\n", szQuest, a_rOut.GetCapacity());
      return;
    }
    const char* szName = UnitName(rSpawn.m_oSpawnData);
    a_rOut.SetCount(iCount + 1);
    a_rOut[iCount] = TPString8(szName ? szName : "");
  }
}

TBOOL AAnimalPopulationManager::IsSaveableUnit(const char* a_szName)
{
  for (TINT32 i = 0; m_pSaveableUnits && a_szName && i < m_pSaveableUnits->m_iCount; i++)
  {
    const char* szName = GetString(TABLE_UNIT_NAME, m_pSaveableUnits->m_pEntries.Get()[i].m_uiName);
    if (szName && T2String8::CompareNoCase(szName, a_szName) == 0) return TTRUE;
  }
  return TFALSE;
}

TBOOL AAnimalPopulationManager::IsUnitInQuest(AUnit* a_pUnit, AQuest* a_pQuest, TBOOL a_bOnlyAvailable)
{
  if (!a_pUnit) return TFALSE;
  TPString8 oKey;
  // Quests are asked about the unit's own name; its type name serves only when it has none.
  if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton()) oKey = pNames->GetUnitName(a_pUnit->GetId());
  if (oKey.IsEmpty() && a_pUnit->GetUnitType()) oKey = a_pUnit->GetUnitType()->GetName();
  AQuestManager* pQuests = Quests();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  auto IsOutOfTime = [pTime](AQuest* a_pQ) {
    // Decides by the quest's day and night flags; with both or neither set, the time does not
    // matter. A day quest is out of time at night and in day phase 3, a night quest whenever it is
    // not night. Without a time manager it is taken to be day.
    const TUINT8 uiTime = a_pQ->GetFlags() & (AQuest::FLAG_DAY | AQuest::FLAG_NIGHT);
    if (uiTime == (AQuest::FLAG_DAY | AQuest::FLAG_NIGHT)) return TFALSE;
    const TBOOL bNight = pTime && pTime->IsItNight();
    const TBOOL bDusk = pTime && pTime->GetCurrentDayPhase() == 3;
    return ((uiTime & AQuest::FLAG_DAY) && (bNight || bDusk)) || ((uiTime & AQuest::FLAG_NIGHT) && !bNight);
  };
  auto IsAvailable = [&](AQuest* a_pQ) { return !(pQuests && pQuests->IsQuestComplete(a_pQ->GetName(), 1)) && !IsOutOfTime(a_pQ); };
  // A given quest is judged alone; with null the quests of the current tier are tried until one
  // involves the unit.
  if (a_pQuest) return a_pQuest->IsUnitInvolved(oKey) && (!a_bOnlyAvailable || IsAvailable(a_pQuest));
  AQuestManager::QuestTier* pRecord = pQuests ? pQuests->GetCurrentQuestTier() : TNULL;
  for (TINT32 s = 0; pRecord && s < pRecord->m_uiCount && s < AQuestManager::MAX_NUM_TIER_QUESTS; s++)
  {
    AQuest* pQuest = pQuests->GetQuest(pRecord->m_auiQuests[s]);
    if (pQuest && pQuest->IsUnitInvolved(oKey) && (!a_bOnlyAvailable || IsAvailable(pQuest))) return TTRUE;
  }
  return TFALSE;
}

void AAnimalPopulationManager::SetUnitAnimation(AUnit* a_pUnit, const char* a_szAnimation, const char* a_szAnimationSet, TUINT16 a_uiFlags)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
  if (!pObject) return;
  // The animation set is switched in either case, but an animation is started only if flag 0x02 is
  // set; a null name then means "idle_lp".
  pObject->SwitchToNamedAnimationSet(TPString8(a_szAnimationSet ? a_szAnimationSet : "default"));
  if (!(a_uiFlags & 0x02)) return;
  if (a_szAnimation)
    pObject->TryPlayAnimation(TPString8(a_szAnimation));
  else
    pObject->TryPlayAnimation(TPString8("idle_lp"));
}

// ---------------------------------------------------------------------------
// Spawning

TBOOL AAnimalPopulationManager::Populate(TUINT8 a_uiSpawnFlags, TBOOL a_bTimeChange)
{
  // Passing 0 keeps the flags of the last call, so the population can be refreshed under the same
  // conditions.
  if (a_uiSpawnFlags != 0) m_uiSpawnFlags = a_uiSpawnFlags;
  // A hero's save: the story's villains are gone, once each.
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  const APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL;
  if (pSlot && (pSlot->m_uiFlags & APlayerProgress::SLOTFLAG_HERO))
  {
    // Each bit in m_uiStoryFlags marks a change as done, so a later Populate does not overwrite a
    // state written since then.
    if (!(m_uiStoryFlags & 0x08))
    {
      SetNameState("tarquin", SPAWN_INACTIVE);
      SetNameState("generic_coyote", SPAWN_INACTIVE);
      m_uiStoryFlags |= 0x08;
    }
    if (!(m_uiStoryFlags & 0x20))
    {
      SetNameState("marek", SPAWN_INACTIVE);
      m_uiStoryFlags |= 0x20;
    }
    if (!(m_uiStoryFlags & 0x40))
    {
      SetNameState("linnea", SPAWN_INACTIVE);
      m_uiStoryFlags |= 0x40;
    }
  }
  const TUINT8 uiFlags = m_uiSpawnFlags;
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    // A linked record with a quest index uses the quest's data, even if it is not active itself.
    // Otherwise an active record uses its own data, and one that is neither spawns nothing.
    QuestTierSpawn* pQuestSpawn = (rSpawn.m_uiStateFlags & SPAWN_LINKED) && rSpawn.m_iQuestTierSpawn > 0 ? GetQuestTierSpawn(rSpawn.m_iQuestTierSpawn) : TNULL;
    SpawnData* pData = pQuestSpawn ? &pQuestSpawn->m_oSpawnData : (rSpawn.m_uiStateFlags & SPAWN_ACTIVE) ? &rSpawn.m_oSpawnData : TNULL;
    // All bits in the spawn flags must be present in the record: flags 0x05 accept a record with
    // 0x07 but refuse 0x03, because 0x05 & 0x03 is 0x01.
    if (pData && (uiFlags & pData->m_uiConditionFlags) == uiFlags)
    {
      if (!pQuestSpawn)
      {
        if (!a_bTimeChange || !(m_uiSpawnFlags & CONDITION_TIME_CHANGE))
          SpawnUnits(pData, TFALSE);
        else
        {
          // On a change of time only records meant for just the day or just the night are spawned
          // or moved; those for both or neither stay as they are. TTRUE makes a unit in view wait
          // for its new place.
          const TUINT8 uiTime = pData->m_uiConditionFlags & (CONDITION_DAY | CONDITION_NIGHT);
          if (uiTime == CONDITION_DAY || uiTime == CONDITION_NIGHT) SpawnUnits(pData, TTRUE);
        }
        rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_TAKE_BACK);
      }
      else if (!((pQuestSpawn->m_oSpawnData.m_uiConditionFlags & CONDITION_OUT) && !(pQuestSpawn->m_oSpawnData.m_uiConditionFlags & CONDITION_STAY)))
      {
        // Reached when the quest's units are not out yet, or when the record has CONDITION_STAY,
        // which has it handled again at each matching Populate.
        SpawnUnits(pData, TFALSE);
        pQuestSpawn->m_oSpawnData.m_uiConditionFlags |= CONDITION_OUT;
        rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_TAKE_BACK);
      }
    }
    else if (pData && a_bTimeChange && !pQuestSpawn && (m_uiSpawnFlags & CONDITION_TIME_CHANGE) && (pData->m_uiConditionFlags & CONDITION_TIME_CHANGE))
    {
      // The record no longer fits the new flags. If it belongs to just the day or the night, its
      // unit is not destroyed but passed to the behaviour manager with a visibility request.
      const TUINT8 uiTime = pData->m_uiConditionFlags & (CONDITION_DAY | CONDITION_NIGHT);
      AUnit* pUnit = FindNamedUnit(UnitName(*pData));
      if ((uiTime == CONDITION_DAY || uiTime == CONDITION_NIGHT) && pUnit && !pUnit->IsMarkedForDeletion() && pUnit->IsA(&TGetClass(AAnimatedUnit)))
      {
        if (ANPCBehaviourManager* pNPCs = ANPCBehaviourManager::GetSingleton()) pNPCs->AddVisibilityRequest(pUnit, 4);
        rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_TAKE_BACK);
      }
    }
    // ClearQuestTier sets this mark when the quest's units could not be removed under the flags of
    // that moment.
    if (rSpawn.m_uiStateFlags & SPAWN_TAKE_BACK)
    {
      QuestTierSpawn* pBack = GetQuestTierSpawn(rSpawn.m_iQuestTierSpawn);
      // The mark and link are cleared only once DespawnUnits has found a unit; otherwise the next
      // Populate tries again.
      if (pBack && (uiFlags & pBack->m_oSpawnData.m_uiConditionFlags) == uiFlags && DespawnUnits(pBack))
      {
        pBack->m_oSpawnData.m_uiConditionFlags &= TUINT8(~CONDITION_OUT);
        rSpawn.m_uiStateFlags &= TUINT16(~(SPAWN_LINKED | SPAWN_TAKE_BACK));
        rSpawn.m_iQuestTierSpawn = 0;
      }
    }
  }
  return TTRUE;
}

void AAnimalPopulationManager::ApplyStoryChanges(TINT32 a_iAbsTier)
{
  AQuestManager* pQuests = Quests();
  if (!pQuests) return;
  // Changes marked in m_uiStoryFlags are made once per load. This one destroys the living unit as
  // well, since the state of a record affects later spawns only.
  if (a_iAbsTier >= pQuests->GetAbsQuestTier(2, 19) && !(m_uiStoryFlags & 0x01))
  {
    if (AUnitManager* pUnits = Units())
      if (AUnit* pTovin = pUnits->FindUnitOfType(TPString8("tovin"))) pUnits->DestroyUnit(pTovin);
    SetNameState("tovin", SPAWN_INACTIVE);
    SetNameState("tovin_grave", SPAWN_ACTIVE);
    m_uiStoryFlags |= 0x01;
  }
  if (pQuests->GetAbsQuestTier(1, 4) < a_iAbsTier && !(m_uiStoryFlags & 0x02))
  {
    // Mask 0x100 copies the state and nothing else, so the zeroed fields of the source do no harm.
    // Value 4 under mask 0x0C limits the change to records whose condition has bit 0x04 set and
    // bit 0x08 clear.
    AnimalSpawn oSource;
    memset(&oSource, 0, sizeof(oSource));
    oSource.m_uiStateFlags = SPAWN_ACTIVE;
    for (const char* szName : {"brodie", "rennick", "tobyn"}) OverrideSpawns(szName, szName, oSource, 0x100, 4, 0x0C);
    m_uiStoryFlags |= 0x02;
  }
  if (ABarnOpenRequirement::IsBarnOpen(a_iAbsTier))
  {
    // The bull is activated once when the barn opens. A closed barn switches it off at each call
    // and clears the bit, so that opening again can activate it again.
    if (!(m_uiStoryFlags & 0x04)) SetNameState("nb_bull", SPAWN_ACTIVE);
    m_uiStoryFlags |= 0x04;
  }
  else
  {
    SetNameState("nb_bull", SPAWN_INACTIVE);
    m_uiStoryFlags &= TUINT8(~0x04);
  }
  if (pQuests->GetAbsQuestTier(3, 17) < a_iAbsTier && !(m_uiStoryFlags & 0x10))
  {
    SetNameState("end_marek", SPAWN_ACTIVE);
    SetNameState("end_linnea", SPAWN_ACTIVE);
    m_uiStoryFlags |= 0x10;
  }
  // Worked out anew at each call and not marked as done: active before tier (3, 14) and after (3,
  // 16), inactive from the one to the other inclusive. It applies to the records with
  // CONDITION_TIME_CHANGE.
  const TUINT16 uiMarek = a_iAbsTier < pQuests->GetAbsQuestTier(3, 14) || pQuests->GetAbsQuestTier(3, 16) < a_iAbsTier ? SPAWN_ACTIVE : SPAWN_INACTIVE;
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    if (Equal(TypeName(rSpawn.m_oSpawnData), "marek") && Equal(UnitName(rSpawn.m_oSpawnData), "marek") &&
        (rSpawn.m_oSpawnData.m_uiConditionFlags & CONDITION_TIME_CHANGE))
      rSpawn.m_uiStateFlags = uiMarek;
  }
}

TBOOL AAnimalPopulationManager::SetQuestTier(TINT32 a_iAbsTier, TBOOL a_bSkipCompleted, TUINT8 a_uiRequiredFlags)
{
  // TTRUE means that nothing was done because Populate has not set the flags yet; after the work
  // the result is TFALSE.
  if (m_uiSpawnFlags == 0) return TTRUE;
  ApplyStoryChanges(a_iAbsTier);
  // Links of the previous tier are dropped before new ones are made. SPAWN_TAKE_BACK and the quest
  // index stay, because a pending take-back needs them to find its record.
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++) m_pAnimalSpawns->m_pEntries.Get()[i].m_uiStateFlags &= TUINT16(~SPAWN_LINKED);

  const char* apQuests[MAX_TIER_QUESTS] = {};
  TINT32 iNumQuests = 0;
  AQuestManager* pQuests = Quests();
  for (TINT32 q = 0; m_pQuestTierSpawns && q < m_pQuestTierSpawns->m_iCount; q++)
  {
    QuestTierSpawn& rQuestSpawn = m_pQuestTierSpawns->m_pEntries.Get()[q];
    if (rQuestSpawn.m_uiTier != a_iAbsTier) continue;
    const char* szQuest = GetString(TABLE_QUEST, rQuestSpawn.m_uiQuest);
    if (a_bSkipCompleted && szQuest && pQuests && pQuests->IsQuestComplete(TPString8(szQuest), 1)) continue;
    if (a_uiRequiredFlags != 0 && (a_uiRequiredFlags & rQuestSpawn.m_oSpawnData.m_uiConditionFlags) != a_uiRequiredFlags) continue;
    TBOOL bKnown = TFALSE;
    // Compares addresses, not text: records that name their quest by the same table index get the
    // same pointer, so a quest with several units is listed once.
    for (TINT32 k = 0; k < iNumQuests; k++) bKnown = bKnown || apQuests[k] == szQuest;
    if (!bKnown && szQuest)
    {
      if (iNumQuests < MAX_TIER_QUESTS)
        apQuests[iNumQuests++] = szQuest;
      else
        TUtil::Log(TUtil::LogType_Warning, "Animal spawn: tier %d has more than %d quests, \"%s\" starts nothing\n", a_iAbsTier, MAX_TIER_QUESTS, szQuest);
    }
    const TBOOL bMatches = Matches(rQuestSpawn.m_oSpawnData);
    TBOOL bFirst = TTRUE;
    for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
    {
      AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
      if (rSpawn.m_oSpawnData.m_iType != rQuestSpawn.m_oSpawnData.m_iType) continue;
      // A quest record without a unit name applies to all ordinary records of its type.
      if (rQuestSpawn.m_oSpawnData.m_iName != 0 && rSpawn.m_oSpawnData.m_iName != rQuestSpawn.m_oSpawnData.m_iName) continue;
      // Just the first matching record gets the index, so that one ordinary record stands for the
      // quest record in Populate. With three matches, all three are marked as linked, but one
      // leads to the quest's data.
      if (bFirst) rSpawn.m_iQuestTierSpawn = TINT16(q);
      bFirst = TFALSE;
      rSpawn.m_uiStateFlags |= SPAWN_LINKED;
      // CONDITION_OUT is set before the spawn below, so the next Populate does not spawn the units
      // a second time unless they have CONDITION_STAY.
      if (bMatches) rQuestSpawn.m_oSpawnData.m_uiConditionFlags |= CONDITION_OUT;
    }
    if (bMatches) SpawnUnits(&rQuestSpawn.m_oSpawnData, TTRUE);
  }
  // The start interactions are assigned after the loop, once the tier's units have been spawned.
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton())
    for (TINT32 k = 0; k < iNumQuests; k++)
    {
      char szName[128];
      snprintf(szName, sizeof(szName), "%s_init", apQuests[k]);
      pInteractions->AssignInteractionToAnyUnit(TPString8(szName));
    }
  return TFALSE;
}

TBOOL AAnimalPopulationManager::ClearQuestTier(TINT32 a_iAbsTier, const char* a_szQuestName, TUINT8 a_uiRequiredFlags)
{
  if (m_uiSpawnFlags == 0) return TTRUE;
  const char* apQuests[MAX_TIER_QUESTS] = {};
  TINT32 iNumQuests = 0;
  for (TINT32 q = 0; m_pQuestTierSpawns && q < m_pQuestTierSpawns->m_iCount; q++)
  {
    QuestTierSpawn& rQuestSpawn = m_pQuestTierSpawns->m_pEntries.Get()[q];
    const char* szQuest = GetString(TABLE_QUEST, rQuestSpawn.m_uiQuest);
    // A null quest name clears all quests of the tier. A record whose quest name cannot be read
    // passes the name test too.
    if (rQuestSpawn.m_uiTier != a_iAbsTier || (szQuest && a_szQuestName && !Equal(szQuest, a_szQuestName))) continue;
    if (a_uiRequiredFlags != 0 && (a_uiRequiredFlags & rQuestSpawn.m_oSpawnData.m_uiConditionFlags) != a_uiRequiredFlags) continue;
    TBOOL bKnown = TFALSE;
    for (TINT32 k = 0; k < iNumQuests; k++) bKnown = bKnown || apQuests[k] == szQuest;
    if (!bKnown && szQuest && iNumQuests < MAX_TIER_QUESTS) apQuests[iNumQuests++] = szQuest;
    // The flags are saved before the loop so that the decisions below rest on the state the quest
    // record had on entry.
    const TUINT8 uiCondition = rQuestSpawn.m_oSpawnData.m_uiConditionFlags;
    const TBOOL bMatches = Matches(rQuestSpawn.m_oSpawnData);
    for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
    {
      AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
      if (rSpawn.m_oSpawnData.m_iType != rQuestSpawn.m_oSpawnData.m_iType || !(rSpawn.m_uiStateFlags & SPAWN_LINKED)) continue;
      if (rQuestSpawn.m_oSpawnData.m_iName != 0 && rSpawn.m_oSpawnData.m_iName != rQuestSpawn.m_oSpawnData.m_iName) continue;
      // No later take-back is needed if the units are removed just below, were not out, or are
      // meant to stay. Otherwise the current flags do not fit the quest record, and the mark
      // leaves the removal to a Populate whose flags do.
      if (bMatches || !(uiCondition & CONDITION_OUT) || (uiCondition & CONDITION_STAY))
        rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_TAKE_BACK);
      else if (rSpawn.m_iQuestTierSpawn > 0)
        rSpawn.m_uiStateFlags |= SPAWN_TAKE_BACK;
      // The quest index is kept only for a take-back, since Populate finds the units to remove
      // through it.
      if (!(rSpawn.m_uiStateFlags & SPAWN_TAKE_BACK)) rSpawn.m_iQuestTierSpawn = 0;
      rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_LINKED);
    }
    if (bMatches && (uiCondition & CONDITION_OUT))
    {
      // The units are removed at once, as the flags fit; clearing CONDITION_OUT lets the record
      // spawn again when its tier returns.
      DespawnUnits(&rQuestSpawn);
      rQuestSpawn.m_oSpawnData.m_uiConditionFlags &= TUINT8(~CONDITION_OUT);
    }
  }
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton())
    for (TINT32 k = 0; k < iNumQuests; k++)
    {
      char szName[128];
      snprintf(szName, sizeof(szName), "%s_uninit", apQuests[k]);
      pInteractions->AssignInteractionToAnyUnit(TPString8(szName));
    }
  return TFALSE;
}

TBOOL AAnimalPopulationManager::SpawnQuestUnits(TPString8 a_oQuestName)
{
  if (m_uiSpawnFlags == 0) return TTRUE;
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    QuestTierSpawn* pQuestSpawn = rSpawn.m_iQuestTierSpawn > 0 ? GetQuestTierSpawn(rSpawn.m_iQuestTierSpawn) : TNULL;
    const char* szQuest = pQuestSpawn ? GetString(TABLE_QUEST, pQuestSpawn->m_uiQuest) : TNULL;
    if (!szQuest || TPString8(szQuest) != a_oQuestName || !Matches(pQuestSpawn->m_oSpawnData)) continue;
    // The quest record decides whether to act, but the ordinary data is what gets spawned.
    // Dropping the link afterwards makes Populate use the ordinary record as well.
    SpawnUnits(&rSpawn.m_oSpawnData, TFALSE);
    rSpawn.m_uiStateFlags &= TUINT16(~SPAWN_LINKED);
  }
  return TTRUE;
}

void AAnimalPopulationManager::OverrideSpawns(const char* a_szTypeName, const char* a_szUnitName, const AnimalSpawn& a_rSource, TUINT16 a_uiMask,
                                              TUINT8 a_uiValue, TUINT8 a_uiValueMask)
{
  const SpawnData& rFrom = a_rSource.m_oSpawnData;
  for (TINT32 i = 0; m_pAnimalSpawns && i < m_pAnimalSpawns->m_iCount; i++)
  {
    AnimalSpawn& rSpawn = m_pAnimalSpawns->m_pEntries.Get()[i];
    SpawnData& rTo = rSpawn.m_oSpawnData;
    // Type, unit name and the masked condition bits must all match. a_uiValue has to lie within
    // a_uiValueMask, or no record fits.
    if (!Equal(TypeName(rTo), a_szTypeName) || !Equal(UnitName(rTo), a_szUnitName) || (a_uiValueMask & rTo.m_uiConditionFlags) != a_uiValue) continue;
    // Each mask bit selects one field, which is copied even if it is 0 in the source and so
    // empties the target.
    if (a_uiMask & 0x001) rTo.m_uiAnimationSet = rFrom.m_uiAnimationSet;
    if (a_uiMask & 0x002) rTo.m_uiAnimation = rFrom.m_uiAnimation;
    if (a_uiMask & 0x004) rTo.m_uiNetwork = rFrom.m_uiNetwork;
    if (a_uiMask & 0x008) rTo.m_uiArea = rFrom.m_uiArea;
    if (a_uiMask & 0x010) rTo.m_uiGoal = rFrom.m_uiGoal;
    if (a_uiMask & 0x020) rTo.m_uiCommand = rFrom.m_uiCommand;
    if (a_uiMask & 0x040) rTo.m_uiInteraction = rFrom.m_uiInteraction;
    if (a_uiMask & 0x080) rTo.m_uiLocator = rFrom.m_uiLocator;
    if (a_uiMask & 0x100) rSpawn.m_uiStateFlags = a_rSource.m_uiStateFlags;
  }
}

TBOOL AAnimalPopulationManager::SpawnUnits(SpawnData* a_pData, TBOOL a_bTimeChange)
{
  AUnitManager* pUnits = Units();
  const char* szType = TypeName(*a_pData);
  const char* szName = UnitName(*a_pData);
  const TINT32 iCount = a_pData->m_uiCount;
  if (!pUnits || !szType) return TFALSE;
  AUnitType* pType = pUnits->FindUnitType(szType);
  if (!pType) return TFALSE;
  const TPString8 oType(szType);
  TINT32 iLive = 0;
  // Counts living units by type, whatever their names; units already marked for deletion are left
  // out.
  for (AUnit* pUnit = pUnits->GetUnitList().Begin(); pUnit != pUnits->GetUnitList().End(); pUnit = pUnit->Next())
    if (!pUnit->IsMarkedForDeletion() && pUnit->GetUnitType() == pType) iLive++;
  if (iLive >= iCount)
  {
    // Enough units are alive: a record without a name needs nothing more, and a named unit that
    // exists is moved to the record's place instead of being spawned again. If the name is not
    // found, the units are spawned after all.
    if (!szName) return TFALSE;
    if (AUnit* pUnit = FindNamedUnit(szName))
    {
      // On a time change PrepareNPCBehaviour returns TFALSE for a unit in view, which it has
      // queued; placing it here would move it before the player's eyes.
      if (!a_bTimeChange || PrepareNPCBehaviour(pUnit, a_pData, TFALSE, TFALSE, 0x1FF)) PlaceUnit(pUnit, a_pData, -1, 0x1FF);
      return TTRUE;
    }
  }
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  for (TINT32 i = 0; i < iCount; i++)
  {
    // The unit is created at the origin with a default direction; its real place comes from
    // PlaceUnit.
    AUnitSpawnParams oParams(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(1.0f, 0.0f, 0.0f, 1.0f));
    oParams.m_iModelIndex = GetCharacterSkin(oType);
    AUnit* pUnit = pUnits->SpawnUnit(pType, oParams);
    if (!pUnit) continue;
    if (szName && pNames)
    {
      char szUnitName[96];
      MakeUnitName(szUnitName, sizeof(szUnitName), szName, iCount, i);
      const TPString8 oName(szUnitName);
      // A name already borne by a unit is not taken from it; the new unit then stays without a
      // name.
      if (!pNames->FindUnit(oName)) pNames->SetUnitName(oName, pUnit->GetId());
    }
    // A new unit passes TTRUE and so does not wait to be out of view. Members of a group are
    // numbered from 1 for PlaceUnit, and a single unit gets -1.
    if (!a_bTimeChange || PrepareNPCBehaviour(pUnit, a_pData, TTRUE, TFALSE, 0x1FF)) PlaceUnit(pUnit, a_pData, iCount >= 2 ? i + 1 : -1, 0x1FF);
  }
  return TTRUE;
}

TBOOL AAnimalPopulationManager::PrepareNPCBehaviour(AUnit* a_pUnit, SpawnData* a_pData, TBOOL a_bNow, TBOOL a_bForce, TUINT16 a_uiFlags)
{
  // Returns TTRUE when the caller may place the unit now, TFALSE when it was left in view and its
  // placing put off. The first three tests let the unit through without touching its presence.
  if (!AGameMode::IsStoryMode() && !AGameMode::IsLoadingSavedGame() && AGameMode::IsChangingTerrain()) return TTRUE;
  if (!a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return TTRUE;
  // A record without network, area, goal and locator asks for no preparation unless a_bForce is
  // set, as DespawnUnits does.
  if (!a_pData->m_uiNetwork && !a_pData->m_uiArea && !a_pData->m_uiGoal && !a_pData->m_uiLocator && !a_bForce) return TTRUE;
  ANPCBehaviourManager* pNPCs = ANPCBehaviourManager::GetSingleton();
  if (!a_bNow && static_cast<AAnimatedUnit*>(a_pUnit)->IsVisible())
  {
    if (pNPCs && !(a_uiFlags & 0x200)) pNPCs->AddVisibilityRequest(a_pUnit, 4);
    // Cleared because UpdateDeferredSpawns holds back an entry whose data is still marked as
    // placed.
    a_pData->m_uiConditionFlags &= TUINT8(~CONDITION_PLACED);
    for (TINT32 i = 0; i < m_aDeferred.Size(); i++)
    {
      const SpawnData* pOther = m_aDeferred[i].m_pSpawnData;
      // An older entry for the same data, or the same type and name, is removed first, so the
      // latest request wins. If the new data has no name, the type alone decides.
      if (pOther == a_pData || (pOther->m_iType == a_pData->m_iType && (a_pData->m_iName == 0 || pOther->m_iName == a_pData->m_iName)))
      {
        EraseDeferredSpawn(i);
        break;
      }
    }
    // With the queue full the unit keeps its place and the result is still TFALSE, so the caller
    // does not move it.
    if (!m_aDeferred.IsFull())
      m_aDeferred.PushBack(DeferredSpawn{a_pData, a_uiFlags});
    else
      TUtil::Log(TUtil::LogType_Warning, "Animal spawn: %d units already wait to be placed, \"%s\" (%s) stays where it is\n", MAX_NUM_DEFERRED_SPAWN,
                 UnitName(*a_pData) ? UnitName(*a_pData) : "", TypeName(*a_pData) ? TypeName(*a_pData) : "");
    return TFALSE;
  }
  if (pNPCs)
  {
    ANPCBehaviourManager::SetNPCPresence(a_pUnit, TFALSE);
    pNPCs->AddVisibilityRequest(a_pUnit, 2);
  }
  return TTRUE;
}

void AAnimalPopulationManager::UpdateDeferredSpawns(TBOOL a_bForce)
{
  // The index is not advanced here: after an erase the next entry has moved into the same
  // position.
  for (TINT32 i = 0; i < m_aDeferred.Size();)
  {
    DeferredSpawn oEntry = m_aDeferred[i];
    AUnit* pUnit = FindNamedUnit(UnitName(*oEntry.m_pSpawnData));
    // Entries are found by unit name, so one whose unit is gone or has no name is dropped.
    if (!pUnit || pUnit->IsMarkedForDeletion())
    {
      i = EraseDeferredSpawn(i);
      continue;
    }
    // Normally an entry waits while its unit is in view or its data is marked as placed. Flag
    // 0x200 lifts the wait for a unit in view as long as the data is not marked, and a_bForce
    // lifts it in all cases.
    const TBOOL bVisible = pUnit->IsA(&TGetClass(AAnimatedUnit)) && static_cast<AAnimatedUnit*>(pUnit)->IsVisible();
    if (!a_bForce && (bVisible || (oEntry.m_pSpawnData->m_uiConditionFlags & CONDITION_PLACED)) &&
        !((oEntry.m_uiFlags & 0x200) && !(oEntry.m_pSpawnData->m_uiConditionFlags & CONDITION_PLACED)))
    {
      i++;
      continue;
    }
    PlaceUnit(pUnit, oEntry.m_pSpawnData, -1, oEntry.m_uiFlags);
    oEntry.m_pSpawnData->m_uiConditionFlags |= CONDITION_PLACED;
    if (!(oEntry.m_uiFlags & 0x200))
      if (ANPCBehaviourManager* pNPCs = ANPCBehaviourManager::GetSingleton()) pNPCs->AddVisibilityRequest(pUnit, 2);
    i = EraseDeferredSpawn(i);
  }
}

TINT32 AAnimalPopulationManager::EraseDeferredSpawn(TINT32 a_iIndex)
{
  // An index out of range erases nothing. The index comes back unchanged, ready for the entry that
  // has moved up.
  if (a_iIndex >= 0 && a_iIndex < m_aDeferred.Size()) m_aDeferred.Erase(m_aDeferred.Begin() + a_iIndex);
  return a_iIndex;
}

TBOOL AAnimalPopulationManager::DespawnUnits(QuestTierSpawn* a_pSpawn)
{
  const char* szName = UnitName(a_pSpawn->m_oSpawnData);
  // Units are found by name alone, so a record without one cannot be taken back.
  if (!szName) return TFALSE;
  TBOOL bFound = TFALSE;
  // A count of 0 is treated as 1, which makes MakeUnitName look for the plain name.
  const TINT32 iCount = a_pSpawn->m_oSpawnData.m_uiCount > 0 ? a_pSpawn->m_oSpawnData.m_uiCount : 1;
  for (TINT32 i = 0; i < iCount; i++)
  {
    char szUnitName[96];
    MakeUnitName(szUnitName, sizeof(szUnitName), szName, iCount, i);
    AUnit* pUnit = FindNamedUnit(szUnitName);
    if (!pUnit || pUnit->IsMarkedForDeletion()) continue;
    bFound = TTRUE;
    // The marker is removed while the unit still exists, before it may be destroyed.
    RemoveMarker(pUnit);
    if (a_pSpawn->m_oSpawnData.m_uiConditionFlags & CONDITION_DESTROY)
    {
      if (AUnitManager* pUnits = Units()) pUnits->DestroyUnit(pUnit);
      continue;
    }
    // A unit that is not destroyed goes back to the first ordinary record that fits the current
    // conditions and has the same type, and the same name if the quest record gives one.
    SpawnData* pBack = TNULL;
    for (TINT32 s = 0; m_pAnimalSpawns && s < m_pAnimalSpawns->m_iCount && !pBack; s++)
    {
      SpawnData& rData = m_pAnimalSpawns->m_pEntries.Get()[s].m_oSpawnData;
      if (Matches(rData) && rData.m_iType == a_pSpawn->m_oSpawnData.m_iType &&
          (a_pSpawn->m_oSpawnData.m_iName == 0 || rData.m_iName == a_pSpawn->m_oSpawnData.m_iName))
        pBack = &rData;
    }
    if (pBack)
    {
      // 0x263 contains 0x200: a unit in view is queued without a visibility request and placed at
      // the next update, even if it is still in view. If there is no record to return to, the unit
      // stays and its command attribute, index 2, is set to 0.
      if (PrepareNPCBehaviour(pUnit, pBack, TFALSE, TTRUE, 0x263)) PlaceUnit(pUnit, pBack, -1, 0x263);
    }
    else if (AAnimalAttributes* pAttributes = pUnit->GetComponent<AAnimalAttributes>())
      pAttributes->SetAttribute(2, 0.0f);
  }
  // TTRUE if at least one unit was found, even if it is only queued; Populate then drops its
  // take-back mark.
  return bFound;
}
