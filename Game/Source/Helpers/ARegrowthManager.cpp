/*
 * Keeps a fixed pool of objects that grow, are taken and come back, such as tree fruit and crates.
 * An object in use is linked into either the empty or the growing list of its type, and a spare
 * one into the free list; creation takes from the free list and DestroyGroup gives back to it.
 * Growth needs no update step: m_fGrowTime holds the start, and the stage is worked out on demand
 * from the game time and the type's rate. List and start time must change together, which
 * TypeLists::StartGrowing and Take see to. The type data is loaded by the constructor and stays in
 * the data file, so the pointers to it live no longer than that file.
 */
#include "Helpers/ARegrowthManager.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "AOptions.h"
#include "ARandom.h"
#include "File/TFileManager.h"
#include "File/TKVZRange.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ASimPersistData.h"
#include "Physics/ACollisionModelSet.h"
#include "Render/TSkeleton.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ARegrowthManager::ms_oFunctionTable(&TGetClass(ARegrowthManager), TNULL);
// Static, yet owned by the manager: the constructor replaces it, and the destructor deletes it and
// sets it back to null. GetTypeIndex therefore tests it first.
ARegrowthManager::Types* ARegrowthManager::ms_pTypes = TNULL;

TDEFINE_CLASS_CREATE(ARegrowthManager)
TDEFINE_CLASS_RECORD(ARegrowthManager, TObject, 1, 0)

void ARegrowthManager::InitialiseClass()
{
  // The table receives a function that returns the singleton, not the object itself, so class
  // set-up does not need a manager to exist.
  ms_oFunctionTable.Initialise(&ARegrowthManager::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("GrowFruits", &ARegrowthManager::GrowFruits));
  // The string is the name the table knows and differs from the method's own, so a renamed method
  // must leave it alone.
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("FreeFruitSlotCount", &ARegrowthManager::CountEmpty));
}

void ARegrowthManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* ARegrowthManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* ARegrowthManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

// Types

void ARegrowthManager::Types::Set(const TPtr32<const char>* a_ppEnumNames, const TPtr32<const char>* a_ppBoneNames, TINT32 a_iCount)
{
  // Only the pointers are kept. The arrays stay in the data file, so Clear has to run before that
  // file is closed.
  m_ppEnumNames = a_ppEnumNames;
  m_ppBoneNames = a_ppBoneNames;
  m_iCount = a_iCount;
}

TINT32 ARegrowthManager::Types::FindName(const char* a_szName) const
{
  if (!a_szName) return -1;
  // The length compared is that of the name asked for, so a type whose name merely begins with it
  // matches too, and the first in table order wins.
  const TUINT32 uiLength = TUINT32(strlen(a_szName));
  for (TINT32 i = 0; i < m_iCount; i++)
    if (T2String8::CompareNoCase(m_ppEnumNames[i].Get(), a_szName, uiLength) == 0) return i;
  return -1;
}

const char* ARegrowthManager::Types::GetName(TINT32 a_iType) const
{
  return (a_iType >= 0 && a_iType < m_iCount) ? m_ppEnumNames[a_iType].Get() : TNULL;
}

const char* ARegrowthManager::Types::GetBoneName(TINT32 a_iType) const
{
  return (a_iType >= 0 && a_iType < m_iCount && m_ppBoneNames) ? m_ppBoneNames[a_iType].Get() : TNULL;
}

// Objects

void ARegrowthManager::GrowthObject::SetScale(TFLOAT a_fScale)
{
  // Written as a negated range test so that NaN also ends up as 1.0.
  if (!(a_fScale >= 0.8f && a_fScale <= 1.2f)) a_fScale = 1.0f;
  // Packs 0.8 to 1.2 into one byte: 0.8 becomes 0, 1.0 becomes 127 and 1.2 becomes 255. The range
  // test above keeps the result from overflowing.
  m_uiScale = TUINT8(TINT32((a_fScale - 0.8f) / 0.4f * 255.0f));
}

void ARegrowthManager::GrowthObject::GetMatrix(TMatrix44& a_rOut) const
{
  // Rotation and position only; the scale is not in the matrix and has to be applied separately.
  a_rOut = TMatrix44::IDENTITY;
  a_rOut.SetFromQuaternion(m_oRotation);
  a_rOut.SetTranslation(m_oPosition);
}

void ARegrowthManager::TypeLists::StartGrowing(GrowthObject* a_pObject, TFLOAT a_fTime)
{
  // TIME_EMPTY marks membership of the empty list. An object that is already growing keeps its
  // start time, and is not moved out of a list it is not in.
  if (a_pObject->m_fGrowTime != TIME_EMPTY) return;
  a_pObject->m_fGrowTime = a_fTime;
  m_oEmpty.Transfer(a_pObject, m_oGrowing);
}

void ARegrowthManager::TypeLists::Take(GrowthObject* a_pObject)
{
  // A placeholder stays in the growing list, where FindTypeOfGroup needs it; an empty object is
  // already where it should be.
  if (a_pObject->m_fGrowTime == TIME_EMPTY || a_pObject->m_fGrowTime == TIME_PLACEHOLDER) return;
  a_pObject->m_fGrowTime = TIME_EMPTY;
  m_oGrowing.Transfer(a_pObject, m_oEmpty);
}

// Masks

void ARegrowthManager::TypeMask::FromType(TINT32 a_iType)
{
  // Cleared first, so a type outside 0 to 55 leaves an empty mask that matches nothing.
  Clear();
  if (a_iType < 0 || a_iType >= 56) return;
  // Bits 0 to 7 are kept for the type flags, so types start at bit 8 and 56 of them fill the two
  // words. Type 30 is bit 38: word 1, bit 6.
  const TINT32 iBit = 8 + a_iType;
  m_auiBits[iBit / 32] = 1u << (iBit % 32);
}

void ARegrowthManager::TypeMask::FromTypeWithFlags(TINT32 a_iType)
{
  FromType(a_iType);
  ARegrowthManager* pManager = GetSingleton();
  // Adds the flags in the low byte, so that a mask for one type and a mask for a whole category
  // can both be tested with a single And.
  if (const GrowthMapping* pMapping = pManager ? pManager->GetGrowthMapping(a_iType) : TNULL) m_auiBits[0] |= pMapping->m_uiTypeFlags;
}

void ARegrowthManager::TypeMask::FromName(const TPString8& a_rName)
{
  // Category words are tried before type names, so a type named exactly like one of them cannot be
  // reached through this method. These words are case sensitive, while the type lookup at the end
  // ignores case.
  static const struct
  {
    const char* szWord;
    TINT32 iBit;
  } s_aWords[] = {{"fruit", TYPEBIT_FRUIT}, {"crate", TYPEBIT_CRATE}, {"light", TYPEBIT_LIGHT},
                  {"heavy", TYPEBIT_HEAVY}, {"milk", TYPEBIT_MILK},   {"dayrespawn", TYPEBIT_DAYRESPAWN}};
  const char* szName = a_rName.GetString();
  Clear();
  if (!szName) return;
  for (const auto& rWord : s_aWords)
    if (strcmp(szName, rWord.szWord) == 0)
    {
      m_auiBits[0] = 1u << rWord.iBit;
      return;
    }
  if (strcmp(szName, "non_trees") == 0)
  {
    NonTrees();
    return;
  }
  ARegrowthManager* pManager = GetSingleton();
  // An unknown name gives -1, which FromType turns into an empty mask.
  FromType(pManager ? pManager->GetTypeIndex(a_rName) : -1);
}

// Life cycle

ARegrowthManager::ARegrowthManager()
    : m_iNumModels(0), m_pModelSlots(TNULL), m_pGrowthMappings(TNULL), m_ppModelNames(TNULL), m_ppRenderLists(TNULL), m_pCollisionNodes(TNULL),
      m_pCollisionInstances(TNULL), m_aUsedGroupIds{}, m_iNumCollisionSets(0), m_apCollisionSets{}, m_fCollisionCheckTimer(5.0f), m_aLightSlotIds{},
      m_aLightSlotWords1{}, m_aLightSlotWords2{}, m_aLightSlotCounters{}, m_pCrateSchemas(TNULL), m_iNumCrateSchemas(0), m_fLODDistance(30.0f),
      m_fRenderDistance(60.0f), m_fFadeStartDistance(50.0f), m_pRenderEntries(TNULL), m_oViewMatrix(TMatrix44::IDENTITY), m_fInvFadeRange(0.1f),
      m_uiFlags(0), m_iRespawned(0), m_pCollisionEntries(TNULL)
{
  const TFLOAT fScale = AOptions::GetRenderDistanceScale();
  m_fRenderDistance = 60.0f * fScale;
  m_fFadeStartDistance = 50.0f * fScale;
  // Both distances are scaled alike, so the fade range is 10 times the scale: a scale of 2 gives
  // 120 and 100, and an inverse range of 0.05.
  m_fInvFadeRange = 1.0f / (m_fRenderDistance - m_fFadeStartDistance);
  m_pCollisionEntries = new CollisionEntry[MAX_NUM_COLLISION_ENTRIES];
  delete ms_pTypes;
  // Must exist before LoadKVZ, which stores the names and the type count in it.
  ms_pTypes = new Types;
  LoadKVZ();
  m_aGroups[0].m_uiId = 255;
}

ARegrowthManager::~ARegrowthManager()
{
  Deactivate();
  UnloadModels();
  // The names point into the data file, so they are dropped before the file is closed further
  // down.
  if (ms_pTypes) ms_pTypes->Clear();
  delete ms_pTypes;
  ms_pTypes = TNULL;
  // The lists link objects that are members of this manager, so they are emptied while those
  // objects still exist.
  for (TypeLists& rLists : m_aTypeLists)
  {
    rLists.m_oEmpty.Clear();
    rLists.m_oGrowing.Clear();
  }
  m_oFreeObjects.Clear();
  m_oDataFile.Close();
  delete[] m_pCollisionEntries;
}

void ARegrowthManager::LoadKVZ()
{
  // Without a file system (a class made on its own) there is no data.
  if (!TFileManager::IsSingletonCreated() || m_oDataFile.Load("Data\\treeregrowth\\treeregrowth.kvz", 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Error, "ARegrowthManager: the regrowth data did not load\n");
    return;
  }
  // These pointers lead into the loaded file; nothing is copied.
  const auto* ppEnumNames = m_oDataFile.CastSymbol<const TPtr32<const char>>("EnumNames");
  const auto* ppBoneNames = m_oDataFile.CastSymbol<const TPtr32<const char>>("BoneNames");
  m_pGrowthMappings = m_oDataFile.CastSymbol<const GrowthMapping>("GrowthMapping");
  m_ppModelNames = m_oDataFile.CastSymbol<const TPtr32<const char>>("ModelNames");
  const TINT32* piNumModels = m_oDataFile.CastSymbol<const TINT32>("NumberModels");
  m_pCrateSchemas = m_oDataFile.CastSymbol<const CrateSchema>("CrateSchema");
  const TKVZRange oRange(m_oDataFile);
  // The count is read only after the range check has shown that the record lies inside the loaded
  // data.
  m_iNumModels = oRange.ContainsRecords(piNumModels, 1) ? *piNumModels : 0;
  TINT32 iCount = 0;
  if (!CheckDataFile(ppEnumNames, ppBoneNames, iCount))
  {
    TUtil::Log(TUtil::LogType_Error, "ARegrowthManager: the regrowth data is damaged and not used\n");
    // With no types, no models and null tables, the lookups below give their "not found" answers
    // instead of reading the damaged data.
    m_pGrowthMappings = TNULL;
    m_ppModelNames = TNULL;
    m_pCrateSchemas = TNULL;
    m_iNumCrateSchemas = 0;
    m_iNumModels = 0;
    ppEnumNames = ppBoneNames = TNULL;
    iCount = 0;
  }
  ms_pTypes->Set(ppEnumNames, ppBoneNames, iCount);
  // Comes after the last CastSymbol, since symbols can no longer be looked up by name once the
  // table is gone.
  m_oDataFile.DeleteSymbolTable();
  for (TINT32 i = 0; i < NUM_LIGHT_SLOTS; i++)
  {
    m_aLightSlotIds[i] = -1;
    m_aLightSlotWords1[i] = m_aLightSlotWords2[i] = 0;
  }
}

TBOOL ARegrowthManager::ResetGrowthObject(TBOOL a_bCollision)
{
  SetFlag(FLAG_COLLISION_NODES | FLAG_COLLISION_ENTRIES, a_bCollision);
  SetFlag(FLAG_ACTIVE, TFALSE);
  // Only objects in no list are added; pushing a linked one would break the list it is in. A
  // repeated call therefore adds nothing twice.
  for (GrowthObject& rObject : m_aObjects)
    if (!rObject.IsLinked()) m_oFreeObjects.PushFront(&rObject);
  return TTRUE;
}

TFLOAT ARegrowthManager::Now() const
{
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  return pTime ? pTime->GetTotalTime() : 0.0f;
}

// Type information

const ARegrowthManager::GrowthMapping* ARegrowthManager::GetGrowthMapping(TINT32 a_iType) const
{
  // Null covers both a type out of range and data that did not load. The small getters below build
  // on this and turn null into an empty name, -1 or 0.
  return (m_pGrowthMappings && a_iType >= 0 && a_iType < GetNumTypes()) ? &m_pGrowthMappings[a_iType] : TNULL;
}

ARegrowthManager::TypeLists* ARegrowthManager::GetTypeLists(TINT32 a_iType)
{
  return (a_iType >= 0 && a_iType < GetNumTypes()) ? &m_aTypeLists[a_iType] : TNULL;
}

TINT32 ARegrowthManager::GetTypeIndex(const TPString8& a_rName) const
{
  return ms_pTypes ? ms_pTypes->FindName(a_rName.GetString()) : -1;
}

TPString8 ARegrowthManager::GetUnitType(TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  return (pMapping && pMapping->m_pszUnitType) ? TPString8(pMapping->m_pszUnitType.Get()) : TPString8();
}

TPString8 ARegrowthManager::GetUnitTypeIfInteraction(TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  return (pMapping && pMapping->m_pszInteraction) ? GetUnitType(a_iType) : TPString8();
}

TPString8 ARegrowthManager::GetInteraction(TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  // A type without an interaction of its own, and an invalid type as well, gets the default one.
  return (pMapping && pMapping->m_pszInteraction) ? TPString8(pMapping->m_pszInteraction.Get()) : TPString8("defaulttree");
}

TINT32 ARegrowthManager::GetScreenNameId(TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  return pMapping ? pMapping->m_iScreenNameId : -1;
}

TINT32 ARegrowthManager::GetNumFruits(TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  return pMapping ? pMapping->m_uiNumFruits : 0;
}

TINT32 ARegrowthManager::GetNumRegrow(TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  return pMapping ? pMapping->m_uiNumRegrow : 0;
}

TBOOL ARegrowthManager::HasTypeFlag(TUINT32 a_uiType, TINT32 a_iBit)
{
  ARegrowthManager* pManager = GetSingleton();
  // The type is unsigned, so a caller's -1 arrives as a huge number and fails the first test. The
  // mapping table needs no null check of its own, because the type count is 0 whenever the table
  // was rejected.
  if (!pManager || a_uiType > 126 || TINT32(a_uiType) >= GetNumTypes() || a_iBit < 0 || a_iBit > 7) return TFALSE;
  return (pManager->m_pGrowthMappings[a_uiType].m_uiTypeFlags & (1u << a_iBit)) != 0;
}

TBOOL ARegrowthManager::TypeMatches(TUINT32 a_uiType, const TypeMask& a_rMask)
{
  if (a_uiType > 126 || TINT32(a_uiType) >= GetNumTypes()) return TFALSE;
  TypeMask oType, oBoth;
  // Holds the type's own bit and its flags, so one bit in common with the mask is enough: a mask
  // made from "fruit" matches each type with the fruit flag.
  oType.FromTypeWithFlags(TINT32(a_uiType));
  TypeMask::And(oType, a_rMask, oBoth);
  return !oBoth.IsEmpty();
}

TINT32 ARegrowthManager::FindTypeOfObject(const GrowthObject* a_pObject) const
{
  if (!a_pObject) return -1;
  // An object does not record its type, so the growing lists are searched for its address. One
  // that is empty or free gives -1.
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
      if (&*it == a_pObject) return t;
  return -1;
}

TINT32 ARegrowthManager::FindTypeOfGroup(TUINT32 a_uiGroup) const
{
  // Looks at growing lists alone. A group whose creation made no object is still found when a
  // placeholder was added for it.
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
      if (it->m_uiGroup == a_uiGroup) return t;
  return -1;
}

TINT32 ARegrowthManager::GetStage(const GrowthObject* a_pObject, TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  if (!pMapping || !a_pObject) return -1;
  // Stages passed since the start: at 0.5 stages per time unit, an object started 6 units ago is
  // at stage 3. The conversion below cuts toward zero, so a start slightly in the future still
  // reads as stage 0.
  const TFLOAT fStage = (Now() - a_pObject->m_fGrowTime) * pMapping->m_fGrowRate;
  // Far past any stage count: a start long ago is ripe.
  if (!(fStage < 2147483520.0f)) return fStage > 0.0f ? 0x7FFFFFFF : -1;
  // Converting a float outside the integer range is undefined, so both ends are caught before the
  // cast. NaN has already left through the test above with -1.
  if (!(fStage > -2147483520.0f)) return -1;
  return TINT32(fStage);
}

TBOOL ARegrowthManager::IsRipe(const GrowthObject* a_pObject, TINT32 a_iType) const
{
  const GrowthMapping* pMapping = GetGrowthMapping(a_iType);
  // Stages count from 0, so a type with 4 stages is ripe from stage 3 on, and a type with one
  // stage from stage 0.
  return pMapping && a_pObject && a_pObject->m_fGrowTime != TIME_EMPTY && GetStage(a_pObject, a_iType) >= pMapping->m_iNumStages - 1;
}

// Groups and creation

TUINT8 ARegrowthManager::AllocateGroupId()
{
  if (!IsActive()) return 0;
  // Hands out 254 first and works down to 1. Id 254 is bit 30 of word 7. An inactive manager gives
  // 0, and 255 means that no id is left.
  for (TINT32 n = 254; n >= 1; n--)
  {
    TUINT32& rWord = m_aUsedGroupIds[n / 32];
    const TUINT32 uiBit = 1u << (n % 32);
    if (rWord & uiBit) continue;
    rWord |= uiBit;
    return TUINT8(n);
  }
  return 255;
}

TUINT8 ARegrowthManager::CreateFromLocators(ATerrainLocatorList* a_pList)
{
  if (!IsActive()) return 0;
  const TUINT8 uiGroup = AllocateGroupId();
  TMatrix44 oAxes;
  // A quarter turn about the X axis: it exchanges Y and Z and flips one sign.
  oAxes.Set(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
  // Type -1 leaves the type to each locator's name. AddObject then refuses fruit types, and no
  // placeholder is made if nothing was created.
  CreateFromLocatorList(a_pList, oAxes, uiGroup, -1, TTRUE);
  return uiGroup;
}

// Marks of models whose collision sets a creation call uses.
struct ARegrowthManager::CollisionMarks
{
  // These two arrays have no starting value, so GetModelCollisionSets has to run on them before
  // they are read; both creation methods call it first.
  TBOOL abUsed[MAX_NUM_COLLISION_SETS];
  ACollisionModelSet* apSetsByModel[256];
  TINT32 iNumEntries = 0;
  TINT32 iNumMarkedModels = 0;
  TINT32 iNumNodesWanted = 0;
};

void ARegrowthManager::CreateFromLocatorList(ATerrainLocatorList* a_pList, const TMatrix44& a_rPlacement, TUINT8 a_uiGroup, TINT32 a_iType,
                                             TBOOL a_bStartGrown)
{
  // Makes one object per usable locator and collects their collision entries along the way. The
  // collisions are created in one call at the end, because that call needs the final counts.
  if (!IsActive() || !a_pList) return;
  CollisionMarks oMarks;
  GetModelCollisionSets(oMarks.abUsed, oMarks.apSetsByModel);
  TBOOL bMade = TFALSE;
  for (TINT32 i = 0; i < a_pList->GetNumLocators(); i++)
  {
    const ATerrainLocator* pLocator = a_pList->GetLocator(i);
    const char* szName = a_pList->GetLocatorName(i);
    if (!pLocator || !szName) continue;
    TMatrix44 oLocal;
    pLocator->GetMatrix(oLocal);
    TINT32 iType = -1;
    GrowthObject* pObject = TNULL;
    // The low four bits of the parameter are a size in steps of 20 percent. 4, 5 and 6 give 80,
    // 100 and 120; other values fall outside the range of SetScale and become full size.
    const TINT32 iModel = AddObject(a_rPlacement, oLocal, szName, a_uiGroup, a_iType, a_bStartGrown, iType, pObject, 20 * (pLocator->m_uiParameter & 0xF));
    // A result of -1 fails as an unsigned value.
    if (TUINT32(iModel) >= 200u) continue;
    bMade = TTRUE;
    AddCollisionEntry(pObject, &oMarks.iNumEntries, &oMarks.iNumMarkedModels, &oMarks.iNumNodesWanted, szName, iType, iModel, oMarks.apSetsByModel,
                      m_pCollisionEntries, oMarks.abUsed);
  }
  // Keeps the group known to FindTypeOfGroup when none of the locators produced an object.
  if (!bMade) AddPlaceholder(a_rPlacement, a_uiGroup, a_iType, TFALSE);
  CreateCollisions(oMarks.iNumEntries, oMarks.iNumMarkedModels, a_uiGroup, oMarks.abUsed, oMarks.apSetsByModel, m_pCollisionEntries, a_rPlacement);
}

void ARegrowthManager::CreateFromSkeleton(TSkeleton* a_pSkeleton, const TMatrix44& a_rPlacement, TUINT8 a_uiGroup, TUINT32 a_uiType,
                                          TBOOL a_bStartGrown)
{
  // Same course as CreateFromLocatorList, but the bones of the skeleton supply the names and
  // places.
  if (!IsActive() || !a_pSkeleton) return;
  CollisionMarks oMarks;
  GetModelCollisionSets(oMarks.abUsed, oMarks.apSetsByModel);
  TBOOL bMade = TFALSE;
  for (TINT32 i = 0; i < a_pSkeleton->GetBoneCount(); i++)
  {
    const char* szName = a_pSkeleton->GetBone(i)->GetName();
    if (!szName) continue;
    const char* szScale = T2String8::FindString(szName, "_s");
    // The number after "_s" is the size in percent: a bone "Fruit01_s90" gives 90. In "Fruit_stem"
    // atoi finds no number and returns 0, which SetScale then turns into full size.
    const TINT32 iPercentage = szScale ? atoi(szScale + 2) : 100;
    TINT32 iType = -1;
    GrowthObject* pObject = TNULL;
    const TINT32 iModel =
        AddObject(a_rPlacement, a_pSkeleton->GetBone(i)->GetTransform(), szName, a_uiGroup, TINT32(a_uiType), a_bStartGrown, iType, pObject, iPercentage);
    if (iModel < 0) continue;
    bMade = TTRUE;
    AddCollisionEntry(pObject, &oMarks.iNumEntries, &oMarks.iNumMarkedModels, &oMarks.iNumNodesWanted, szName, iType, iModel, oMarks.apSetsByModel,
                      m_pCollisionEntries, oMarks.abUsed);
  }
  if (!bMade) AddPlaceholder(a_rPlacement, a_uiGroup, TINT32(a_uiType), TTRUE);
  CreateCollisions(oMarks.iNumEntries, oMarks.iNumMarkedModels, a_uiGroup, oMarks.abUsed, oMarks.apSetsByModel, m_pCollisionEntries, a_rPlacement);
}

void ARegrowthManager::AddPlaceholder(const TMatrix44& a_rPlacement, TUINT8 a_uiGroup, TINT32 a_iType, TBOOL a_bRotation)
{
  // Nothing is added for an invalid type or when the pool is used up.
  if (a_iType < 0 || a_iType >= GetNumTypes() || m_oFreeObjects.IsEmpty()) return;
  GrowthObject* pObject = &*m_oFreeObjects.PopFront();
  pObject->m_uiGroup = a_uiGroup;
  pObject->m_oPosition = a_rPlacement.GetTranslation();
  if (a_bRotation) pObject->m_oRotation = TQuaternion();
  // Only tells the group's type: it never ripens, is never drawn, found or
  // taken.
  pObject->m_fGrowTime = TIME_PLACEHOLDER;
  m_aTypeLists[a_iType].m_oGrowing.PushFront(pObject);
}

TINT32 ARegrowthManager::FindTypeByPrefix(const char* a_szName) const
{
  for (TINT32 i = 0; i < GetNumTypes() && i < 256; i++)
  {
    const char* szPrefix = ms_pTypes->GetBoneName(i);
    // An empty prefix would match any name, so it is skipped.
    if (!szPrefix || !*szPrefix) continue;
    // Compared over the prefix alone, and the first match in table order wins. A prefix "Crate"
    // placed before "CrateBig" would also claim the name "CrateBig01", so the longer one has to
    // come first.
    if (T2String8::CompareNoCase(a_szName, szPrefix, TUINT32(strlen(szPrefix))) == 0) return i;
  }
  return -1;
}

TUINT8 ARegrowthManager::FindCrateSchema(const char* a_szName) const
{
  for (TINT32 i = 0; i < m_iNumCrateSchemas && i < 256; i++)
    if (strstr(a_szName, m_pCrateSchemas[i].m_pszPattern.Get())) return TUINT8(i);
  // No match gives 0, the same as a match with the first schema, so schema 0 doubles as the
  // default. The search is case sensitive.
  return 0;
}

TINT32 ARegrowthManager::AddObject(const TMatrix44& a_rPlacement, const TMatrix44& a_rLocal, const char* a_szName, TUINT8 a_uiGroup, TINT32 a_iType,
                                   TBOOL a_bStartGrown, TINT32& a_riOutType, GrowthObject*& a_rpOutObject, TINT32 a_iPercentage)
{
  // Works in two ways. With a fruit type given, as for a tree, it accepts names starting with
  // "Fruit" and makes that type. Otherwise the name decides the type, and fruit types are refused.
  // On -1 from the checks before the pool is used, no object has been taken.
  a_rpOutObject = TNULL;
  a_riOutType = a_iType;
  TINT32 iType = a_iType;
  TINT32 iPresent = 0;
  const TBOOL bGivenFruit = HasTypeFlag(TUINT32(a_iType), TYPEBIT_FRUIT);
  if (bGivenFruit)
  {
    // Counts what the group already grows of this type, so that the limit further down holds
    // across calls.
    for (auto it = m_aTypeLists[a_iType].m_oGrowing.Begin(); it != m_aTypeLists[a_iType].m_oGrowing.End(); ++it)
      if (it->m_uiGroup == a_uiGroup) iPresent++;
    if (T2String8::CompareNoCase(a_szName, "Fruit", 5) != 0) return -1;
  }
  else
  {
    iType = FindTypeByPrefix(a_szName);
    if (HasTypeFlag(TUINT32(iType), TYPEBIT_FRUIT)) return -1;
  }
  if (iType < 0 || iType >= GetNumTypes() || m_oFreeObjects.IsEmpty()) return -1;

  const GrowthMapping& rMapping = m_pGrowthMappings[iType];
  GrowthObject* pObject = &*m_oFreeObjects.PopFront();
  a_rpOutObject = pObject;
  TMatrix44 oWorld;
  oWorld.Multiply(a_rPlacement, a_rLocal);
  TMatrix44::MatToQuat(pObject->m_oRotation, oWorld);
  pObject->m_oPosition = oWorld.GetTranslation();
  const TUINT8 uiFlags = rMapping.m_uiTypeFlags;
  // The low three bits are set to 7, which RespawnDayRespawn looks for, and the crate schema sits
  // above them: schema 2 gives 23, and 23 >> 3 is 2 again. A byte has room for schemas 0 to 31.
  if (uiFlags & (1u << TYPEBIT_DAYRESPAWN)) pObject->m_uiTag = TUINT8(7 + 8 * FindCrateSchema(a_szName));
  pObject->SetScale(TFLOAT(a_iPercentage) / 100.0f);
  pObject->m_uiGroup = a_uiGroup;
  // Three reasons to begin empty: the type waits for a respawn, the group already has its number
  // of fruits, or the caller wants growth from nothing. With 3 fruits allowed and 5 fruit bones,
  // the first three start grown and the last two wait as empty places.
  const TBOOL bEmpty = (uiFlags & ((1u << TYPEBIT_DAYRESPAWN) | (1u << TYPEBIT_RESPAWN))) || (bGivenFruit && iPresent + 1 > rMapping.m_uiNumFruits) ||
                       (!a_bStartGrown && rMapping.m_iNumStages > 1);
  if (bEmpty)
  {
    pObject->m_fGrowTime = TIME_EMPTY;
    m_aTypeLists[iType].m_oEmpty.PushFront(pObject);
  }
  else
  {
    // A start this far back counts as ripe unless the rate is tiny: 4 stages at 0.001 per time
    // unit give stage 100, well past 3.
    pObject->m_fGrowTime = Now() - 100000.0f;
    m_aTypeLists[iType].m_oGrowing.PushFront(pObject);
  }
  a_riOutType = iType;
  // First model plus stage count less 2: first model 10 and 4 stages give model 12.
  return rMapping.m_uiFirstModel + rMapping.m_iNumStages - 2;
}

void ARegrowthManager::DestroyGroup(TUINT32 a_uiGroup)
{
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
    for (ObjectList* pList : {&m_aTypeLists[t].m_oEmpty, &m_aTypeLists[t].m_oGrowing})
      for (auto it = pList->Begin(); it != pList->End();)
      {
        GrowthObject* pObject = &*it;
        // Step on before the object is unlinked; afterwards its links belong to the free list and
        // the loop would wander into it.
        ++it;
        if (pObject->m_uiGroup != a_uiGroup) continue;
        pList->Erase(pObject);
        m_oFreeObjects.PushFront(pObject);
      }
  // Frees the id for AllocateGroupId. The range check keeps a larger number from writing past the
  // id words.
  if (a_uiGroup < 256) m_aUsedGroupIds[a_uiGroup / 32] &= ~(1u << (a_uiGroup % 32));
  if (m_aGroups[0].m_uiId == a_uiGroup) ClearGroup(&m_aGroups[0]);
}

void ARegrowthManager::ClearAllObjects()
{
  // Each list is emptied first, so that no object is still linked when the whole pool goes back to
  // the free list.
  for (TypeLists& rLists : m_aTypeLists)
  {
    rLists.m_oEmpty.Clear();
    rLists.m_oGrowing.Clear();
  }
  m_oFreeObjects.Clear();
  for (GrowthObject& rObject : m_aObjects) m_oFreeObjects.PushFront(&rObject);
  for (TUINT32& rWord : m_aUsedGroupIds) rWord = 0;
  ClearGroup(&m_aGroups[0]);
}

// Growth

TBOOL ARegrowthManager::StartGrowing(TINT32 a_iType, GrowthObject* a_pObject, TFLOAT a_fAge)
{
  if (!a_pObject || !GetTypeLists(a_iType)) return TFALSE;
  const TFLOAT fNow = Now();
  TFLOAT fTime;
  // A start a billion time units back makes the object ripe at once: at 0.01 stages per unit it is
  // at stage 10000000. The tag is left alone in this branch, because for day respawn types it
  // holds the crate schema.
  if (HasTypeFlag(TUINT32(a_iType), TYPEBIT_DAYRESPAWN) || HasTypeFlag(TUINT32(a_iType), TYPEBIT_RESPAWN))
    fTime = fNow - a_fAge - 1000000000.0f;
  else
  {
    ARandom* pRandom = ARandom::GetSingleton();
    // The random delay of 0 to 10 keeps objects started together from ripening in step. With age 0
    // the start may lie a little in the future.
    fTime = fNow + (pRandom ? pRandom->m_oRandom.GetFloatMinMax(0.0f, 10.0f) : 0.0f) - a_fAge;
    a_pObject->m_uiTag = TUINT8(pRandom ? pRandom->m_oRandom.GetInt(255) : 0);
  }
  m_aTypeLists[a_iType].StartGrowing(a_pObject, fTime);
  return TTRUE;
}

TBOOL ARegrowthManager::TakeObject(TINT32 a_iType, GrowthObject* a_pObject)
{
  if (!a_pObject || !GetTypeLists(a_iType)) return TFALSE;
  m_aTypeLists[a_iType].Take(a_pObject);
  DeactivateObjectCollision(a_pObject);
  // True says only that the type and the object were usable; an object that was already empty
  // gives true as well.
  return TTRUE;
}

TBOOL ARegrowthManager::TakeRandomObject(TUINT32 a_uiGroup, TVector4& a_rOutPosition)
{
  TINT32 iType = -1;
  // Any stage above 100 stands for "ripe" in MatchesStage, so this picks among the ripe objects of
  // the group, whatever their type.
  GrowthObject* pObject = FindRandomObjectAtStage(a_uiGroup, 10000, iType);
  if (!pObject) return TFALSE;
  a_rOutPosition = pObject->m_oPosition;
  m_aTypeLists[iType].Take(pObject);
  return TTRUE;
}

TINT32 ARegrowthManager::EmptyGroup(TUINT32 a_uiGroup)
{
  TINT32 iCount = 0;
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    ObjectList& rGrowing = m_aTypeLists[t].m_oGrowing;
    for (auto it = rGrowing.Begin(); it != rGrowing.End();)
    {
      GrowthObject* pObject = &*it;
      ++it;
      // Take would ignore a placeholder, but it would still be counted, so it is passed over here.
      if (pObject->m_uiGroup != a_uiGroup || pObject->m_fGrowTime == TIME_PLACEHOLDER) continue;
      m_aTypeLists[t].Take(pObject);
      iCount++;
    }
  }
  return iCount;
}

TINT32 ARegrowthManager::GrowObjects(TUINT32 a_uiGroup, TINT32 a_iWanted, TFLOAT a_fAge, TINT32 a_iType)
{
  TypeLists* pLists = GetTypeLists(a_iType);
  if (!pLists) return 0;
  TINT32 iEmpty = 0;
  for (auto it = pLists->m_oEmpty.Begin(); it != pLists->m_oEmpty.End(); ++it)
    if (it->m_uiGroup == a_uiGroup) iEmpty++;
  // Never more than there are empty places: 5 wanted with 3 empty grows 3. A negative wish becomes
  // 0.
  TINT32 iWanted = a_iWanted < iEmpty ? a_iWanted : iEmpty;
  if (iWanted < 0) iWanted = 0;
  const TINT32 iGrown = iWanted;
  const TFLOAT fNow = Now();
  ARandom* pRandom = ARandom::GetSingleton();
  while (iWanted > 0)
  {
    // k is a place, counted from 1, among the group's empty objects. Each pick leaves the list, so
    // the loop below counts afresh every round and no object is picked twice. With one object left
    // there is nothing to draw.
    const TINT32 k = (iEmpty == 1 || !pRandom) ? 1 : 1 + pRandom->m_oRandom.GetInt(TUINT32(iEmpty - 1));
    TINT32 n = 0;
    for (auto it = pLists->m_oEmpty.Begin(); it != pLists->m_oEmpty.End(); ++it)
    {
      if (it->m_uiGroup != a_uiGroup || ++n != k) continue;
      // Scales a 31-bit random number to 0 to 10, the same spread of start times that StartGrowing
      // uses.
      const TFLOAT fRandom = pRandom ? TFLOAT(pRandom->m_oRandom.RandRaw() >> 1) * 4.656613e-9f : 0.0f;
      pLists->StartGrowing(&*it, fNow + fRandom - a_fAge);
      // The object has just moved to the growing list, so the iterator must not be advanced any
      // further.
      break;
    }
    iWanted--;
    iEmpty--;
  }
  return iGrown;
}

TINT32 ARegrowthManager::GrowFruits(TINT32 a_iGroup, TINT32 a_iCount, TFLOAT a_fAge)
{
  TINT32 iRemaining = a_iCount;
  // Types are served from the highest index down, each taking what it can of the rest. With 5
  // wanted and 2 empty in the first type, the next is asked for 3. The result is the number really
  // started; a count of 0 or less starts none.
  for (TINT32 t = GetNumTypes() - 1; t >= 0 && iRemaining > 0; t--) iRemaining -= GrowObjects(TUINT32(a_iGroup), iRemaining, a_fAge, t);
  return a_iCount - iRemaining;
}

void ARegrowthManager::GrowAllInType(TINT32 a_iType, TINT32 a_iCount)
{
  TBOOL abGroups[256] = {};
  // The groups are noted first, because GrowObjects takes objects out of the very list walked
  // here. The count applies to each group, not to the type as a whole. The type index is not
  // checked, so callers must pass a valid one.
  for (auto it = m_aTypeLists[a_iType].m_oEmpty.Begin(); it != m_aTypeLists[a_iType].m_oEmpty.End(); ++it) abGroups[it->m_uiGroup] = TTRUE;
  const GrowthMapping& rMapping = m_pGrowthMappings[a_iType];
  // The time needed to pass all stages: 4 stages at 0.5 per time unit give 8. GrowObjects adds its
  // random delay, so with a delay of 2 the object is at stage 3 and ripe, while with 6 it is at
  // stage 1 and needs 4 units more.
  const TFLOAT fFullAge = rMapping.m_iNumStages / rMapping.m_fGrowRate;
  for (TINT32 g = 0; g < 256; g++)
    if (abGroups[g]) GrowObjects(TUINT32(g), a_iCount, fFullAge, a_iType);
}

TINT32 ARegrowthManager::GrowGroup(TUINT32 a_uiGroup)
{
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
  {
    if (!HasTypeFlag(TUINT32(t), TYPEBIT_FRUIT)) continue;
    const GrowthMapping& rMapping = m_pGrowthMappings[t];
    const TINT32 iGrown = GrowObjects(a_uiGroup, rMapping.m_uiNumFruits, rMapping.m_iNumStages / rMapping.m_fGrowRate, t);
    // Stops at the first fruit type that had an empty place in the group, so one call grows a
    // single type.
    if (iGrown > 0) return iGrown;
  }
  return 0;
}

void ARegrowthManager::NewDay(TBOOL a_bKeepPersistFlags, TBOOL a_bInstant)
{
  for (TINT32 t = 0; t < GetNumTypes(); t++)
    if (HasTypeFlag(TUINT32(t), TYPEBIT_FRUIT)) GrowAllInType(t, m_pGrowthMappings[t].m_uiNumFruits);
  // The two respawns treat different types: the instant one those with the respawn flag, the other
  // those with the day respawn flag.
  if (a_bInstant)
    RespawnInstant();
  else
    RespawnDayRespawn();
  if (a_bKeepPersistFlags) return;
  if (ASimPersistData* pPersist = ASimPersistData::GetSingleton())
  {
    pPersist->SetFlags(16);
    pPersist->SetFlags(32);
  }
}

void ARegrowthManager::NewDayFruits(TBOOL)
{
  for (TINT32 t = 0; t < GetNumTypes(); t++)
    if (HasTypeFlag(TUINT32(t), TYPEBIT_FRUIT)) GrowAllInType(t, m_pGrowthMappings[t].m_uiNumFruits);
  // Day respawn types come back here only if they carry the respawn flag too. The argument has no
  // effect.
  RespawnInstant();
}

void ARegrowthManager::RespawnInstant()
{
  for (TINT32 t = 0; t < GetNumTypes(); t++)
  {
    if (!HasTypeFlag(TUINT32(t), TYPEBIT_RESPAWN)) continue;
    // The loop ends because StartGrowing moves the first object out of this list. That relies on
    // each object in an empty list having TIME_EMPTY; with another start time it would stay and
    // the loop would never finish.
    ObjectList& rEmpty = m_aTypeLists[t].m_oEmpty;
    while (!rEmpty.IsEmpty()) StartGrowing(t, &*rEmpty.Begin(), 0.0f);
  }
  m_iRespawned = 1;
}

void ARegrowthManager::RespawnDayRespawn()
{
  for (TINT32 t = 0; t < GetNumTypes(); t++)
  {
    if (!HasTypeFlag(TUINT32(t), TYPEBIT_DAYRESPAWN)) continue;
    const TBOOL bAll = HasTypeFlag(TUINT32(t), TYPEBIT_RESPAWN);
    ObjectList& rEmpty = m_aTypeLists[t].m_oEmpty;
    for (auto it = rEmpty.Begin(); it != rEmpty.End();)
    {
      GrowthObject* pObject = &*it;
      ++it;
      // Without the respawn flag, an object returns only while the low three bits of its tag are
      // all set, as AddObject leaves them. Changing those bits keeps a single object from coming
      // back.
      if (bAll || (pObject->m_uiTag & 7) == 7) StartGrowing(t, pObject, 0.0f);
    }
  }
  m_iRespawned = 1;
}

// Counting

TBOOL ARegrowthManager::MatchesStage(const GrowthObject* a_pObject, TINT32 a_iType, TINT32 a_iStage) const
{
  // Respawned objects started long before TIME_EMPTY: only an empty object
  // is left out.
  if (a_pObject->m_fGrowTime == TIME_EMPTY) return TFALSE;
  // A ripe object answers only to a stage above 100, not to its own number: with 4 stages, asking
  // for stage 3 finds nothing, while 10000 finds the ripe ones. Unripe objects must match exactly.
  if (IsRipe(a_pObject, a_iType)) return a_iStage > 100;
  return GetStage(a_pObject, a_iType) == a_iStage;
}

TINT32 ARegrowthManager::CountObjectsAtStage(TUINT32 a_uiGroup, TINT32 a_iStage) const
{
  TINT32 iCount = 0;
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
      if (it->m_uiGroup == a_uiGroup && MatchesStage(&*it, t, a_iStage)) iCount++;
  return iCount;
}

TINT32 ARegrowthManager::CountTypeObjectsAtStage(TINT32 a_iStage, TINT32 a_iType) const
{
  if (a_iType < 0 || a_iType >= GetNumTypes()) return 0;
  TINT32 iCount = 0;
  for (auto it = m_aTypeLists[a_iType].m_oGrowing.Begin(); it != m_aTypeLists[a_iType].m_oGrowing.End(); ++it)
    if (MatchesStage(&*it, a_iType, a_iStage)) iCount++;
  return iCount;
}

ARegrowthManager::GrowthObject* ARegrowthManager::FindRandomObjectAtStage(TUINT32 a_uiGroup, TINT32 a_iStage, TINT32& a_riType)
{
  // Counts first, then walks the same lists in the same order with the same test until the drawn
  // place is reached. Both passes must stay alike, or the draw would no longer fit the objects.
  // The type is written only when an object is found.
  const TINT32 iCount = CountObjectsAtStage(a_uiGroup, a_iStage);
  if (iCount <= 0) return TNULL;
  ARandom* pRandom = ARandom::GetSingleton();
  const TINT32 k = (iCount == 1 || !pRandom) ? 1 : 1 + pRandom->m_oRandom.GetInt(TUINT32(iCount - 1));
  TINT32 n = 0;
  for (TINT32 t = GetNumTypes() - 1; t >= 0; t--)
    for (auto it = m_aTypeLists[t].m_oGrowing.Begin(); it != m_aTypeLists[t].m_oGrowing.End(); ++it)
      if (it->m_uiGroup == a_uiGroup && MatchesStage(&*it, t, a_iStage) && ++n == k)
      {
        a_riType = t;
        return &*it;
      }
  return TNULL;
}

TINT32 ARegrowthManager::CountEmpty(TINT32 a_iGroup) const
{
  TINT32 iCount = 0;
  for (TINT32 t = 0; t < GetNumTypes(); t++)
    for (auto it = m_aTypeLists[t].m_oEmpty.Begin(); it != m_aTypeLists[t].m_oEmpty.End(); ++it)
      if (TINT32(it->m_uiGroup) == a_iGroup) iCount++;
  return iCount;
}

// Crates

const ARegrowthManager::CrateItem* ARegrowthManager::GrowthObject::GetCrateContents() const
{
  ARegrowthManager* pManager = GetSingleton();
  if (!pManager || !pManager->m_pCrateSchemas) return TNULL;
  // The schema is in the upper five bits of the tag, as AddObject stored it; an index beyond the
  // table falls back to schema 0.
  const TINT32 iSchema = (pManager->m_iNumCrateSchemas > (m_uiTag >> 3)) ? (m_uiTag >> 3) : 0;
  const CrateItem* pItems = pManager->m_iNumCrateSchemas > 0 ? pManager->m_pCrateSchemas[iSchema].m_pItems.Get() : TNULL;
  constexpr TINT32 MAX_CHOICES = 100;
  TFLOAT afWeights[MAX_CHOICES];
  TINT32 aiValues[MAX_CHOICES];
  TINT32 iNumChoices = 0;
  TINT32 iNumItems = 0;
  TFLOAT fSum = 0.0f;
  // The item list ends at the first item without a name. Nothing is remembered between calls, so
  // each call draws anew.
  for (; pItems && pItems[iNumItems].m_pszName && iNumChoices < MAX_CHOICES; iNumItems++)
  {
    afWeights[iNumChoices] = pItems[iNumItems].m_fWeight;
    aiValues[iNumChoices++] = iNumItems;
    fSum += pItems[iNumItems].m_fWeight;
  }
  // Weights that add up to less than 1 leave a chance of finding nothing. Weights 0.5 and 0.3 get
  // a third choice of 0.2, whose value is one past the last item. With a sum of 1 or more there is
  // no such choice, and the weights act as shares of their sum.
  if (fSum < 1.0f && iNumChoices < MAX_CHOICES)
  {
    afWeights[iNumChoices] = 1.0f - fSum;
    aiValues[iNumChoices++] = iNumItems;
    fSum = 1.0f;
  }
  constexpr TFLOAT EPSILON = 1.1920929e-7f;
  ARandom* pRandom = ARandom::GetSingleton();
  if (iNumChoices == 0 || fSum <= EPSILON || !pRandom) return TNULL;
  // Slightly less than the sum at most, so that the running total below can pass it.
  const TFLOAT fDraw = TFLOAT(pRandom->m_oRandom.RandRaw() >> 1) * 4.656613e-10f * (fSum - EPSILON);
  TFLOAT fRunning = 0.0f;
  for (TINT32 i = 0; i < iNumChoices; i++)
  {
    fRunning += afWeights[i];
    // The first choice whose running total exceeds the draw wins. With 0.5, 0.3 and the added 0.2,
    // a draw of 0.6 passes 0.5 and stops at 0.8, the second item; a draw of 0.9 reaches the added
    // choice and gives null.
    if (fRunning > fDraw) return aiValues[i] < iNumItems ? &pItems[aiValues[i]] : TNULL;
  }
  return TNULL;
}
