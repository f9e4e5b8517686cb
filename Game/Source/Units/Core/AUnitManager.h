// The units of the world: a game-system task that makes every unit from the
// unit types of its factory, gives it an id and a proxy, keeps all units in
// one list in creation order, enters moving ones in its unit hash, updates
// them in three passes each frame, updates the component managers, and frees
// destroyed units at the end of the update.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Math/TVector4.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnitComponentManagerList;
class AUnitFactory;
class AUnitReference;
class AUnitType;
class AUIDMap;
class AInteriorNetwork;
class AInteriorGoal;
class AGoalCollisionUpdateInterface;

// The values every unit is spawned with.
struct AUnitSpawnParams
{
  AUnitSpawnParams() = default;
  AUnitSpawnParams(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TINT32 a_iFirst = 0,
                   Vorlen::TINT32 a_iModelIndex = -1, Vorlen::TINT32 a_iThird = -1, Vorlen::TBOOL a_bCreateObstruction = TTRUE)
      : m_vPosition(a_rPosition),
        m_vDirection(a_rDirection),
        m_iFirst(a_iFirst),
        m_iModelIndex(a_iModelIndex),
        m_iThird(a_iThird),
        m_bCreateObstruction(a_bCreateObstruction)
  {
  }

  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  Vorlen::TINT32 m_iFirst = 0;
  // The model variant.
  Vorlen::TINT32 m_iModelIndex = -1;
  Vorlen::TINT32 m_iThird = -1;
  Vorlen::TBOOL m_bCreateObstruction = TTRUE;
};

class AUnitManager : public Vorlen::TTask, public Vorlen::TSingleton<AUnitManager>
{
  TDECLARE_CLASS(AUnitManager, Vorlen::TTask)

public:
  typedef Vorlen::TNodeList<AUnit> UnitList;
  typedef UnitList::Iterator UnitIterator;
  // Units whose range query results a caller keeps.
  typedef Vorlen::TBOOL (*t_UnitFilter)(AUnit* a_pUnit);

  static constexpr const char* UNIT_TYPES_FILE = "Data/Units/AllUnitTypes.kvc";

  AUnitManager();
  // Destroys every unit, then deletes the component managers, the factory
  // (with the unit types), the hash and the identifier map.
  ~AUnitManager() override;

  // Retires and frees every unit; keeps the types, the hash, the map and the
  // id counter. True.
  Vorlen::TBOOL Reset() override;
  // Makes the factory, hash, identifier map and component managers, loads
  // the unit types and sets the hash up. True, with or without types.
  Vorlen::TBOOL OnCreate() override;
  // Deferred destructions, then (unless the game is paused or changing
  // mode) the component, movement and per-frame passes, the freeing of the
  // destroyed units and the component managers' update. True.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }

  // Creation: the unit, or null when its type is unknown or it cannot be
  // made or spawned.
  AUnit* CreateUnit(AUnitType* a_pType, const AUnitSpawnParams& a_rParams);
  AUnit* SpawnUnit(AUnitType* a_pType, const AUnitSpawnParams& a_rParams) { return CreateUnit(a_pType, a_rParams); }
  AUnit* SpawnUnitByName(const Vorlen::TPString8& a_rTypeName, const AUnitSpawnParams& a_rParams);
  AUnit* SpawnUnitAt(AUnitType* a_pType, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  AUnit* SpawnUnitByNameAt(const Vorlen::TPString8& a_rTypeName, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  AUnit* SpawnUnitByNameAt(const char* a_szTypeName, const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
  // At an interior goal: the goal's place plus the parameters' position
  // (y -100 for a goal without a floor height), its facing when it has
  // one; interior and player steers are placed on the network, other units
  // at the position or, without one, registered with the goal for its
  // goal-collision updates.
  AUnit* SpawnUnitAtGoal(AUnitType* a_pType, AUnitSpawnParams& a_rParams, AInteriorNetwork* a_pNetwork, AInteriorGoal* a_pGoal,
                         AGoalCollisionUpdateInterface* a_pUpdate);
  AUnit* SpawnUnitAtGoalByName(const Vorlen::TPString8& a_rTypeName, AUnitSpawnParams& a_rParams, AInteriorNetwork* a_pNetwork,
                               AInteriorGoal* a_pGoal, AGoalCollisionUpdateInterface* a_pUpdate);
  AUnit* SpawnUnitInInterior(const Vorlen::TPString8& a_rTypeName, const Vorlen::TVector4& a_rOffset, AInteriorNetwork* a_pNetwork,
                             AInteriorGoal* a_pGoal, AGoalCollisionUpdateInterface* a_pUpdate);
  AUnit* SpawnUnitOnGoal(const Vorlen::TPString8& a_rTypeName, AInteriorNetwork* a_pNetwork, AInteriorGoal* a_pGoal,
                         AGoalCollisionUpdateInterface* a_pUpdate);

  // Destruction: the unit is retired at once (announced, despawned, out of
  // the hash, its proxy cleared, uncounted) and freed at the end of the
  // update. Nothing for null, an empty list or a unit already retired.
  void DestroyUnit(AUnit* a_pUnit) { RetireUnit(a_pUnit); }
  void RetireUnit(AUnit* a_pUnit);
  // The unit is retired at the start of the next update.
  void RequestUnitDeletion(AUnit* a_pUnit);
  // Every unit of the type (its registered name removed first).
  void DestroyUnitsOfType(const Vorlen::TPString8& a_rTypeName);
  // Retires and frees every unit, then tells the units-removed listeners.
  void DestroyAllUnits();
  // Frees the units marked for deletion.
  void DeleteMarkedUnits();
  // Flags 0x10 and 0x08 and 0x04 and, for a unit with a model, visibility.
  void SetUnitActive(AUnit* a_pUnit, Vorlen::TBOOL a_bActive);
  // The manager keeps no lists by type: false.
  Vorlen::TBOOL SetUnitInTypeList(AUnit*, Vorlen::TBOOL) { return TFALSE; }

  // Lookups
  AUnitType* FindUnitType(const char* a_szTypeName) const;
  AUnitFactory* GetUnitFactory() const { return m_pFactory; }
  AUnitHash* GetUnitHash() const { return m_pHash; }
  AUIDMap* GetUIDMap() const { return m_pUIDMap; }
  AUnitComponentManagerList* GetComponentManagerList() const { return m_pComponentManagers; }
  UnitList& GetUnitList() { return m_oUnits; }
  UnitIterator GetUnitListBegin() { return UnitIterator(m_oUnits.Begin()); }
  UnitIterator GetUnitListEnd() { return UnitIterator(m_oUnits.End()); }
  // The first unit of the type's name in list order, retired ones included.
  AUnit* FindUnitOfType(const Vorlen::TPString8& a_rTypeName);
  // From the iterator on, the first live unit of the type; the iterator
  // stands past it (at the end when there is none).
  AUnit* FindNextUnitOfType(AUnitType* a_pType, UnitIterator& a_rIterator);
  // The first unit of the id in list order, retired ones included.
  AUnit* FindUnitById(Vorlen::TINT32 a_iId);
  // The first actor unit whose type's actor data names the kind.
  AUnit* FindActorByKind(Vorlen::TINT32 a_iKind);
  Vorlen::TINT32 GetUnitCountOfType(const char* a_szTypeName) const;
  AUnitHashResult* FindUnitsInRange(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TUINT32& a_ruiCount,
                                    Vorlen::TBOOL a_bUse3D, Vorlen::TINT32 a_iMaxResults, Vorlen::TBOOL a_bBruteForce,
                                    t_UnitFilter a_fnFilter);
  // The visible unit nearest to the centre (3D) among those within the
  // radius (2D) of the type (any type for null), but the excluded one.
  AUnit* FindNearestUnit(const Vorlen::TVector4& a_rCentre, AUnitType* a_pType, Vorlen::TFLOAT a_fRadius, AUnit* a_pExcluded);

  // References in the quick save: the unit's name, then its type's name.
  void SaveUnitReference(AHackedQuickSave::Buffer* a_pBuffer, AUnitReference& a_rReference);
  void LoadUnitReference(AHackedQuickSave::Buffer* a_pBuffer, AUnitReference& a_rReference);

  // The renderer's late pass: LateUpdate of each live unit with flag 0x10.
  void LateUpdateUnits(Vorlen::TFLOAT a_fDeltaTime);
  // Every live unit's query mark.
  void ResetQueryMarks(Vorlen::TINT32 a_iValue);
  // The unit enters the hash again at its steer's place.
  void RehashUnit(AUnit* a_pUnit);
  // A unit that moved out of the world's bounds stops at their edge (a
  // vehicle's rider stays with its vehicle, which the vehicles keep in).
  static void KeepInsideWorld(AUnit* a_pUnit);
  // Retires the units that asked for it (flag 0x80), when any did.
  void ProcessDeferredDestruction();

  // Thrown with the new unit (AUnit**) after it is hashed and spawned.
  Vorlen::TGenericEmitter& GetUnitCreatedEmitter() { return m_oUnitCreatedEmitter; }
  // Thrown with a TUINT32 of 0 at the end of DestroyAllUnits.
  Vorlen::TGenericEmitter& GetUnitsRemovedEmitter() { return m_oUnitsRemovedEmitter; }
  Vorlen::TINT32 GetNextUnitId() const { return m_iNextUnitId; }

  static AFunctionTable ms_oFunctionTable;

private:
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  void RegisterCreatedUnit(AUnit* a_pUnit);
  void DetachUnit(AUnit* a_pUnit);
  // Frees one unit that is in the list.
  void FreeUnit(AUnit* a_pUnit);

  AUnitFactory* m_pFactory;
  AUnitHash* m_pHash;
  AUnitComponentManagerList* m_pComponentManagers;
  AUIDMap* m_pUIDMap;
  Vorlen::TINT32 m_iNextUnitId;
  UnitList m_oUnits;
  Vorlen::TBOOL m_bDeferredDestruction;
  Vorlen::TFLOAT m_fComponentTime;
  Vorlen::TFLOAT m_fMovementTime;
  Vorlen::TFLOAT m_fManagerTime;
  Vorlen::TGenericEmitter m_oUnitCreatedEmitter;
  Vorlen::TGenericEmitter m_oUnitsRemovedEmitter;
};
