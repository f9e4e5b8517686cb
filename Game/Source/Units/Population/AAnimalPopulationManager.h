// The farm's population: who stands where by day and by night, who comes
// out while a quest tier runs, and the story's changes to those tables, all
// read in place from "Data/Units/AnimalSpawn.kvz". Units the player can see
// are moved only once out of sight. It also keeps the quest markers drawn
// above characters and saves the population and the units that must
// survive a quick save.
#pragma once

#include "Core/TPtr32.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TMatrix44.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2Vector.h"
#include "File/TKVZ.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AAnimatableObject;
class AGUI2ModelRenderer;
class AInteriorGoal;
class AInteriorNetwork;
class AInteriorSteer;
class AModelInstance;
class AQuest;
class ASteer;
class ASimMiniMap;
struct ATerrainLocator;
class AUnit;

class AAnimalPopulationManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimalPopulationManager>
{
  TDECLARE_CLASS(AAnimalPopulationManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TUINT32 KVZ_MEMORY_SIZE = 16384;
  static constexpr Vorlen::TINT32 MAX_NUM_DEFERRED_SPAWN = 16;
  static constexpr Vorlen::TINT32 MAX_NUM_MARKERS = 30;
  static constexpr Vorlen::TINT32 NUM_STRING_TABLES = 11;
  static constexpr Vorlen::TINT32 MAX_TIER_QUESTS = 3;

  enum StringTableIndex : Vorlen::TINT32
  {
    TABLE_UNIT_TYPE = 0,
    TABLE_UNIT_NAME = 1,
    TABLE_QUEST = 2,
    TABLE_ANIMATION_SET = 3,
    TABLE_ANIMATION = 4,
    TABLE_NETWORK = 5,
    TABLE_AREA = 6,
    TABLE_GOAL = 7,
    TABLE_LOCATOR = 8,
    TABLE_COMMAND = 9,
    TABLE_INTERACTION = 10,
  };

  enum Condition : Vorlen::TUINT8
  {
    CONDITION_DAY = 0x01,
    CONDITION_NIGHT = 0x02,
    CONDITION_TIME_CHANGE = 0x04,
    CONDITION_STAY = 0x08,
    CONDITION_MARKER = 0x10,
    CONDITION_DESTROY = 0x20,
    CONDITION_OUT = 0x40,
    CONDITION_PLACED = 0x80,
  };

  enum SpawnState : Vorlen::TUINT16
  {
    SPAWN_INACTIVE = 0x01,
    SPAWN_ACTIVE = 0x02,
    SPAWN_LINKED = 0x08,
    SPAWN_TAKE_BACK = 0x10,
  };

#pragma pack(push, 1)
  struct SpawnData
  {
    Vorlen::TUINT8 m_uiConditionFlags;
    Vorlen::TUINT8 m_uiCount;
    Vorlen::TUINT8 m_uiAnimationSet;
    Vorlen::TUINT8 m_uiAnimation;
    Vorlen::TINT16 m_iType;
    Vorlen::TINT16 m_iName;
    Vorlen::TUINT16 m_uiNetwork;
    Vorlen::TUINT16 m_uiArea;
    Vorlen::TUINT16 m_uiGoal;
    Vorlen::TUINT16 m_uiLocator;
    Vorlen::TUINT16 m_uiCommand;
    Vorlen::TUINT16 m_uiInteraction;
    Vorlen::TUINT16 m_uiMarkerBits;
  };
  struct AnimalSpawn
  {
    Vorlen::TUINT16 m_uiStateFlags;
    Vorlen::TINT16 m_iQuestTierSpawn;
    SpawnData m_oSpawnData;
  };
  struct QuestTierSpawn
  {
    Vorlen::TUINT8 m_uiTier;
    Vorlen::TUINT8 m_uiQuest;
    SpawnData m_oSpawnData;
  };
  struct SaveableUnit
  {
    Vorlen::TUINT8 m_uiType;
    Vorlen::TUINT8 m_uiName;
    Vorlen::TUINT8 m_uiCarried;
    Vorlen::TUINT8 m_uiPadding;
  };
  template <typename T>
  struct Set
  {
    Vorlen::TPtr32<T> m_pEntries;
    Vorlen::TINT32 m_iCount;
  };
  struct StringTable
  {
    Vorlen::TPtr32<Vorlen::TPtr32<const char>> m_pStrings;
    Vorlen::TUINT32 m_uiCount;
  };
#pragma pack(pop)
  static_assert(sizeof(SpawnData) == 22);
  static_assert(sizeof(AnimalSpawn) == 26);
  static_assert(sizeof(QuestTierSpawn) == 24);
  static_assert(sizeof(SaveableUnit) == 4);
  static_assert(sizeof(Set<AnimalSpawn>) == 8);
  static_assert(sizeof(StringTable) == 8);

  struct DeferredSpawn
  {
    SpawnData* m_pSpawnData;
    Vorlen::TUINT16 m_uiFlags;
  };

  enum MarkerFlag : Vorlen::TUINT32
  {
    MARKER_ACTIVE = 0x1,
    MARKER_TEMPORARY = 0x2,
    MARKER_HIDDEN = 0x4,
  };

  struct Marker
  {
    AUnit* m_pUnit;
    // Tells whether the unit still lives: a marker of a destroyed unit is
    // dropped before its pointer is used.
    Vorlen::TRef<AUnitProxy> m_oProxy;
    Vorlen::TUINT32 m_uiFlags;
    Vorlen::TINT32 m_iKind;
    Marker* m_pPrev;
    Marker* m_pNext;
  };

  AAnimalPopulationManager();
  ~AAnimalPopulationManager() override;

  // Task operations.
  Vorlen::TBOOL OnCreate() override;
  Vorlen::TBOOL Reset() override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Reloads the spawn file into the manager's own memory and checks it: a
  // file larger than the memory, or whose sets and string tables lie
  // outside it, is not used (a warning is logged). False then.
  Vorlen::TBOOL LoadSpawnData();
  Vorlen::TBOOL Populate(Vorlen::TUINT8 a_uiSpawnFlags, Vorlen::TBOOL a_bTimeChange);
  Vorlen::TBOOL SetQuestTier(Vorlen::TINT32 a_iAbsTier, Vorlen::TBOOL a_bSkipCompleted, Vorlen::TUINT8 a_uiRequiredFlags);
  Vorlen::TBOOL ClearQuestTier(Vorlen::TINT32 a_iAbsTier, const char* a_szQuestName, Vorlen::TUINT8 a_uiRequiredFlags);
  Vorlen::TBOOL SpawnQuestUnits(Vorlen::TPString8 a_oQuestName);
  void OverrideSpawns(const char* a_szTypeName, const char* a_szUnitName, const AnimalSpawn& a_rSource, Vorlen::TUINT16 a_uiMask,
                      Vorlen::TUINT8 a_uiValue, Vorlen::TUINT8 a_uiValueMask);
  QuestTierSpawn* FindQuestTierSpawn(const char* a_szTypeName, const char* a_szUnitName, const char* a_szQuestName);
  const char* GetQuestTierGoal(const char* a_szTypeName);
  void GetQuestUnitNames(const Vorlen::TPString8& a_rQuestName, AUnitModelStaticData::ModelNameArray& a_rOut);
  Vorlen::TBOOL IsSaveableUnit(const char* a_szName);
  Vorlen::TUINT8 GetSpawnFlags() const { return m_uiSpawnFlags; }
  Vorlen::TUINT8 GetStoryFlags() const { return m_uiStoryFlags; }
  Set<AnimalSpawn>* GetAnimalSpawnSet() const { return m_pAnimalSpawns; }
  Set<QuestTierSpawn>* GetQuestTierSpawnSet() const { return m_pQuestTierSpawns; }
  Set<SaveableUnit>* GetSaveableUnitSet() const { return m_pSaveableUnits; }
  StringTable* GetStringMappingTables() const { return m_pStringTables; }
  // The string at the index of a table; null for index 0 ("none"), for an
  // index or table outside the data, or without data.
  const char* GetString(Vorlen::TINT32 a_iTable, Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetNumDeferredSpawns() const { return m_aDeferred.Size(); }
  const DeferredSpawn& GetDeferredSpawn(Vorlen::TINT32 a_iIndex) const { return m_aDeferred[a_iIndex]; }

  static Vorlen::TBOOL IsUnitInQuest(AUnit* a_pUnit, AQuest* a_pQuest, Vorlen::TBOOL a_bOnlyAvailable);
  static Vorlen::TINT32 GetCharacterSkin(const Vorlen::TPString8& a_rTypeName);
  static void SetUnitAnimation(AUnit* a_pUnit, const char* a_szAnimation, const char* a_szAnimationSet, Vorlen::TUINT16 a_uiFlags);
  // The unit name of a spawn's i-th unit: the name itself for one unit,
  // else "%s_%d".
  static void MakeUnitName(char* a_szOut, Vorlen::TUINT32 a_uiSize, const char* a_szName, Vorlen::TINT32 a_iCount, Vorlen::TINT32 a_iIndex);

  // Markers.
  void SetMarkersEnabled(Vorlen::TBOOL a_bOn);
  Vorlen::TBOOL AreMarkersEnabled() const { return (m_uiMarkerSwitches & 1) != 0; }
  void SetMarker(AUnit* a_pUnit, Vorlen::TINT32 a_iKind, Vorlen::TBOOL a_bTemporary);
  void RemoveMarker(AUnit* a_pUnit);
  void SetMarkerActive(AUnit* a_pUnit, Vorlen::TBOOL a_bActive);
  void RemoveTemporaryMarkers();
  void AddMarkersToMiniMap(ASimMiniMap* a_pMap);
  void RenderMarkers(Vorlen::TBOOL a_bHighlight);
  void ResetExclamationView(Vorlen::TBOOL a_bSkip);
  // The 100 x 100 view in the screen's bottom-right corner that shows the
  // exclamation mark spinning while a quest is assigned; made with the
  // manager. The HUD switches its drawing with the HUD mask.
  AGUI2ModelRenderer* GetExclamationView() const { return m_pExclamationView; }
  void SetExclamationView(AGUI2ModelRenderer* a_pView) { m_pExclamationView = a_pView; }
  AAnimatableObject* GetExclamationObject() const { return m_pExclamationObject; }
  // The unit's active marker, or null.
  Marker* FindMarker(AUnit* a_pUnit) const;
  Marker* GetFirstActiveMarker() const { return m_pActiveMarkers; }
  Vorlen::TINT32 GetNumActiveMarkers() const;
  Vorlen::TINT32 GetBarnMarker() const { return m_iBarnMarker; }
  static ATerrainLocator* FindQuestLocator(Vorlen::TMatrix44& a_rOut, Vorlen::TINT32 a_iKind, const char* a_szUnitName, Vorlen::TINT32 a_iAct,
                                           Vorlen::TINT32 a_iTier);
  // The name FindQuestLocator looks up for the kind (false for a kind or
  // unit it refuses); 64 bytes.
  static Vorlen::TBOOL MakeQuestLocatorName(char* a_szOut, Vorlen::TINT32 a_iKind, const char* a_szUnitName, Vorlen::TINT32 a_iAct,
                                           Vorlen::TINT32 a_iTier);

  // Sets (clears) the state bits of every animal spawn whose unit name is
  // a_szName; the other bits stay.
  void SetNameFlag(const char* a_szName, Vorlen::TUINT16 a_uiBits, Vorlen::TBOOL a_bSet);

  // Quick save. Loads check counts and names against the loaded tables;
  // a record that does not fit ends the load with false (a warning is
  // logged).
  Vorlen::TBOOL SaveSpawnState(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL LoadSpawnState(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL SaveUnits(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL LoadUnits(AHackedQuickSave::Buffer* a_pBuffer);

private:
  // The corner view, made at construction and deleted at destruction.
  void CreateExclamationView();
  void DestroyExclamationView();
  // Shown (the mark placed and turned) while a quest is assigned.
  void UpdateExclamationView(Vorlen::TBOOL a_bQuestAssigned);
  // The object of the type "exclamation" (loaded when missing), or null.
  AAnimatableObject* CreateExclamationObject();

  AGUI2ModelRenderer* m_pExclamationView = TNULL;
  AGUI2ModelRenderer* m_pOwnedExclamationView = TNULL;
  AAnimatableObject* m_pExclamationObject = TNULL;
  static void* KVZAllocator(Vorlen::TUINT8 a_uiKind, Vorlen::TUINT32 a_uiSize, Vorlen::TINT16 a_iAlignment, Vorlen::TUINT32 a_uiUserValue, void* a_pUserData);
  static void KVZDeallocator(Vorlen::TUINT8 a_uiKind, void* a_pBlock, Vorlen::TINT16 a_iAlignment, Vorlen::TUINT32 a_uiUserValue, void* a_pUserData);
  Vorlen::TBOOL IsInFile(const void* a_pData, Vorlen::TUINT32 a_uiSize) const;
  Vorlen::TBOOL IsStringInFile(const char* a_szText) const;
  // A copy of the set's record, checked: the file's own records lie among
  // data the game changes, so only the copies are trusted.
  template <typename T>
  Set<T>* CheckSet(const char* a_szSymbol, Set<T>& a_rCopy);
  void CheckStringTables();

  const char* TypeName(const SpawnData& a_rData) const { return GetString(TABLE_UNIT_TYPE, a_rData.m_iType); }
  const char* UnitName(const SpawnData& a_rData) const { return GetString(TABLE_UNIT_NAME, a_rData.m_iName); }
  QuestTierSpawn* GetQuestTierSpawn(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TBOOL Matches(const SpawnData& a_rData) const { return (a_rData.m_uiConditionFlags & m_uiSpawnFlags) == m_uiSpawnFlags; }
  void SetNameState(const char* a_szName, Vorlen::TUINT16 a_uiState);
  void ApplyStoryChanges(Vorlen::TINT32 a_iAbsTier);
  AUnit* FindNamedUnit(const char* a_szName) const;

  Vorlen::TBOOL SpawnUnits(SpawnData* a_pData, Vorlen::TBOOL a_bTimeChange);
  Vorlen::TBOOL PlaceUnit(AUnit* a_pUnit, SpawnData* a_pData, Vorlen::TINT32 a_iIndex, Vorlen::TUINT16 a_uiFlags);
  // PlaceUnit's two ways: on the interior network, or outside it (false
  // when the unit was destroyed for a missing locator).
  void PlaceOnNetwork(AUnit* a_pUnit, AInteriorSteer* a_pSteer, AInteriorNetwork* a_pNetwork, const char* a_szGoal, const char* a_szArea);
  Vorlen::TBOOL PlaceOffNetwork(AUnit* a_pUnit, ASteer* a_pSteer, AInteriorNetwork* a_pNetwork, const char* a_szGoal, const char* a_szArea,
                                const char* a_szLocator, Vorlen::TINT32 a_iIndex);
  // The index of the n-th (from 1) goal or area of the name, a random one
  // for n <= 0; -1 for none.
  static Vorlen::TINT32 FindNamedRecord(const AInteriorNetwork* a_pNetwork, Vorlen::TBOOL a_bGoal, const char* a_szName, Vorlen::TINT32 a_iN);
  // A visible unit waits on the goal for its floor height, when that is
  // not known yet.
  static void RegisterForGoalHeight(AUnit* a_pUnit, AInteriorNetwork* a_pNetwork, AInteriorGoal* a_pGoal);
  // An animated unit's object and model advance once by the frame's time.
  static void AdvanceAnimation(AUnit* a_pUnit);
  Vorlen::TBOOL PrepareNPCBehaviour(AUnit* a_pUnit, SpawnData* a_pData, Vorlen::TBOOL a_bNow, Vorlen::TBOOL a_bForce, Vorlen::TUINT16 a_uiFlags);
  void UpdateDeferredSpawns(Vorlen::TBOOL a_bForce);
  Vorlen::TINT32 EraseDeferredSpawn(Vorlen::TINT32 a_iIndex);
  Vorlen::TBOOL DespawnUnits(QuestTierSpawn* a_pSpawn);

  void ResetMarkers();
  // Frees the markers whose units are gone.
  void PruneMarkers();
  void FreeMarker(Marker* a_pMarker);
  void UnlinkMarker(Marker* a_pMarker);
  void InsertMarker(Marker* a_pMarker);
  void UpdateMarkers();
  Vorlen::TBOOL SaveUnit(SaveableUnit* a_pUnit, AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL LoadUnit(AHackedQuickSave::Buffer* a_pBuffer);

  Vorlen::TUINT32 m_uiMarkerSwitches;
  Vorlen::TUINT8 m_uiSpawnFlags;
  Vorlen::TUINT8 m_uiStoryFlags;
  Vorlen::TINT32 m_iBarnMarker;
  Vorlen::TKVZ m_oFile;
  Set<AnimalSpawn>* m_pAnimalSpawns;
  Set<QuestTierSpawn>* m_pQuestTierSpawns;
  Set<SaveableUnit>* m_pSaveableUnits;
  StringTable* m_pStringTables;
  alignas(4) Set<AnimalSpawn> m_oAnimalSpawnSet;
  alignas(4) Set<QuestTierSpawn> m_oQuestTierSpawnSet;
  alignas(4) Set<SaveableUnit> m_oSaveableUnitSet;
  alignas(4) StringTable m_aStringTables[NUM_STRING_TABLES];
  // Tables whose strings all lie in the file; the others read as empty.
  Vorlen::TBOOL m_abTableValid[NUM_STRING_TABLES];
  Vorlen::TUINT8* m_pMemory;
  Vorlen::TUINT32 m_uiMemoryUsed;
  Marker m_aMarkers[MAX_NUM_MARKERS];
  Marker* m_pFreeMarkers;
  Marker* m_pActiveMarkers;
  AModelInstance* m_apMarkerModels[3];
  Vorlen::T2Vector<DeferredSpawn, MAX_NUM_DEFERRED_SPAWN> m_aDeferred;
};
