// The small things hidden in the farm world: treasure dug up in the
// treasure hunt ("flowers", "cans", "traps"), the gopher traps and the pipe
// leaks of the raccoon-sabotage quests. A fixed pool of records in a free
// and an active list; treasures are placed in the areas of named networks
// or at terrain locators, found, removed and kept in the quick save.
#pragma once

#include "File/TKVZ.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TMatrix44.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class AFunctionTable;
class AInteriorArea;
class AParticleEffect;
class ATerrainLocatorList;

class ATreasureManager : public Vorlen::TObject, public Vorlen::TSingleton<ATreasureManager>
{
  TDECLARE_CLASS(ATreasureManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_TREASURES = 180;
  static constexpr Vorlen::TINT32 NUM_KINDS = 4;
  static constexpr Vorlen::TINT32 MAX_PATCHES = 4;
  static constexpr Vorlen::TINT32 KIND_FLOWERS = 0;
  static constexpr Vorlen::TINT32 KIND_CANS = 1;
  static constexpr Vorlen::TINT32 KIND_TRAPS = 2;
  static constexpr Vorlen::TINT32 KIND_LEAK = 3;
  // A free record; as a filter, any kind.
  static constexpr Vorlen::TINT32 KIND_FREE = 4;
  static constexpr Vorlen::TINT32 KIND_ANY = 4;
  static constexpr Vorlen::TUINT8 NO_REGROWTH_TYPE = 255;
  // Bit of m_uiFlags: the leaks are out (and can be found).
  static constexpr Vorlen::TUINT8 FLAG_LEAKS = 1 << KIND_LEAK;
  static constexpr Vorlen::TFLOAT HIDDEN_TIME = -100000000.0f;

  // One pool record.
  struct Treasure : public Vorlen::T2GenericSListNode
  {
    // The worth of digging it up.
    Vorlen::TINT32 GetValue() const;

    Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
    Vorlen::TFLOAT m_fTime = HIDDEN_TIME;
    Vorlen::TINT8 m_cKind = KIND_FREE;
    Vorlen::TINT8 m_cNumber = 0;
  };

  // A kind's settings of the data file (12 bytes).
  struct KindSettings
  {
    Vorlen::TFLOAT m_fPerDay;
    Vorlen::TINT32 m_iTotal;
    Vorlen::TINT32 m_iMaxActive;
  };

  // An area with at least m_iMinObjects regrowth objects of the kind's type
  // holds at most m_iMaxTreasures treasures (8 bytes).
  struct Patch
  {
    Vorlen::TINT32 m_iMaxTreasures;
    Vorlen::TINT32 m_iMinObjects;
  };

  ATreasureManager();
  ~ATreasureManager() override;

  virtual AFunctionTable* GetFunctionTable();
  static void* GetInstance(AFunctionTable* a_pTable, void* a_pContext);
  static AFunctionTable ms_oFunctionTable;

  // Every record free; true.
  Vorlen::TBOOL Initialise();
  // The main game starts: the data file on first use, counts and flags
  // cleared.
  void Activate();
  void Deactivate();
  // Every record free, the leak effect ended.
  void Reset();
  // The sabotage stages and the leak effect.
  void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The kinds' settings and the patch rule of "Data/Treasure/Treasure.kvz",
  // read once per run; false when the file cannot be read.
  Vorlen::TBOOL LoadData();

  void SpawnTreasure(const Vorlen::TPString8& a_rNetwork, Vorlen::TFLOAT a_fHeightOffset, Vorlen::TINT32 a_iCount, Vorlen::TUINT8 a_uiRegrowthType,
                     Vorlen::TINT32 a_iKind);
  // A record of the kind at the place unless the kind's limits or an empty
  // pool refuse it; null then.
  Treasure* AddTreasureAt(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind);
  void AddLocatorTreasures(const ATerrainLocatorList* a_pList, const Vorlen::TMatrix44& a_rBase, Vorlen::TINT32 a_iKind, const char* a_szPrefix);
  void AddLocatorTreasures(const ATerrainLocatorList* a_pList, Vorlen::TINT32 a_iKind, const char* a_szPrefix);
  void AddLeaks();
  // Script functions.
  void AddTreasure(Vorlen::TPString8 a_strNetwork, Vorlen::TINT32 a_iCount, Vorlen::TPString8 a_strType, Vorlen::TINT32 a_iKind);
  void AddGopherTraps();
  void RemoveGopherTraps();

  Treasure* FindNearestTreasure(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fMaxDistance);
  Treasure* FindTreasureInFront(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector2& a_rFacing, Vorlen::TFLOAT a_fMaxDistance,
                                Vorlen::TINT32 a_iKind);
  // The record goes free (kind 4); a fixed leak moves the leak number on.
  // True; a record not in the world is left alone.
  Vorlen::TBOOL RemoveTreasure(Treasure* a_pTreasure);
  void RemoveAllOfKind(Vorlen::TINT32 a_iKind);
  Vorlen::TINT32 CountTreasures(Vorlen::TINT32 a_iKind) const;
  Vorlen::TINT32 CountTreasuresInArea(AInteriorArea* a_pArea, Vorlen::TINT32 a_iKind) const;
  void SetKindEnabled(Vorlen::TUINT32 a_uiKind, Vorlen::TBOOL a_bEnabled);
  // The treasure hunt's periodic spawner.
  void UpdateSpawning();

  Vorlen::TBOOL Save(AHackedQuickSave::Buffer* a_pBuffer);
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);

  // Treasures of the kind spawned since Activate.
  Vorlen::TINT32 GetTotalCreated(Vorlen::TINT32 a_iKind) const { return a_iKind >= 0 && a_iKind < NUM_KINDS ? m_aiSpawned[a_iKind] : 0; }
  // The sabotage stage the player's control asks for: 0 none, 1 or 2.
  Vorlen::TINT32 GetLeakRound() const { return m_iSabotageStage; }
  Vorlen::TINT32 GetSabotageStage() const { return m_iSabotageStage; }
  Vorlen::TINT32 GetLeakNumber() const { return m_iLeakNumber; }
  Vorlen::TUINT8 GetFlags() const { return m_uiFlags; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  AParticleEffect* GetLeakEffect() const { return m_pLeakEffect; }
  const KindSettings& GetKindSettings(Vorlen::TINT32 a_iKind) const { return m_aKinds[a_iKind]; }
  const Patch* GetPatches() const { return m_aPatches; }
  Vorlen::TINT32 GetNumPatches() const { return m_iNumPatches; }
  Vorlen::TFLOAT GetLastSpawn(Vorlen::TINT32 a_iKind) const { return m_afLastSpawn[a_iKind]; }
  const Treasure& GetTreasure(Vorlen::TINT32 a_iIndex) const { return m_aTreasures[a_iIndex]; }
  static const char* GetKindName(Vorlen::TINT32 a_iKind);

private:
  static Treasure* AsTreasure(Vorlen::T2GenericSListNode* a_pNode) { return static_cast<Treasure*>(a_pNode); }
  Treasure* TakeFree();
  // A found record of the kind: old enough, its kind's bit set, and for a
  // leak the current one.
  Vorlen::TBOOL IsFindable(const Treasure& a_rTreasure, Vorlen::TFLOAT a_fNow) const;
  // The area's room for treasures of the kind.
  Vorlen::TINT32 GetAreaCapacity(AInteriorArea* a_pArea, const char* a_szAreaName, Vorlen::TUINT8 a_uiType) const;
  void CheckSabotage();
  void StartLeakEffect();
  void ReleaseLeakEffect();
  static void OnLeakEffectEnded(AParticleEffect* a_pEffect, void* a_pUserData);

  Treasure m_aTreasures[MAX_TREASURES];
  Vorlen::T2GenericSList m_oFreeList;
  Vorlen::T2GenericSList m_oActiveList;
  Vorlen::TBOOL m_bActive = TFALSE;
  Vorlen::TFLOAT m_fHiddenTime = 2400.0f;
  Vorlen::TINT32 m_aiSpawned[NUM_KINDS] = {};
  Vorlen::TFLOAT m_afLastSpawn[NUM_KINDS];
  Vorlen::TFLOAT m_fCheckTimer = 10.0f;
  Vorlen::TINT32 m_iSabotageStage = 0;
  Vorlen::TINT32 m_iLeakNumber = 1;
  AParticleEffect* m_pLeakEffect = TNULL;
  Vorlen::TINT32 m_iNumPatches = 0;
  Patch m_aPatches[MAX_PATCHES + 1] = {};
  KindSettings m_aKinds[NUM_KINDS] = {};
  Vorlen::TKVZ m_oFile;
  Vorlen::TUINT8 m_uiFlags = 0;
  Vorlen::TINT32 m_iLeakEffectType = -1;
};

static_assert(sizeof(ATreasureManager::KindSettings) == 12 && sizeof(ATreasureManager::Patch) == 8);
