// A game entity in the world. It owns a steer (where it is and how it moves)
// and a list of components (its abilities), and is made from a unit type by
// the unit manager, which links it into its list of units, updates it every
// frame through the virtual operations below and frees it at the end of the
// update in which it was destroyed.
#pragma once

#include "FSM/AFunctionTable.h"
#include "Math/TVector4.h"
#include "Units/Components/AUnitComponent.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class ACollisionObject;
class ASteer;
class ASteerTraits;
class AUnitType;
class AInteractionSequence;
class AKinematicsObstructionUnit;
class ACarryableUnitHelper;
struct AUnitHashEntry;
struct AUnitSpawnParams;

class AUnit : public Vorlen::TObject, public Vorlen::TNodeList<AUnit>::TNode
{
  TDECLARE_CLASS(AUnit, Vorlen::TObject)

public:
  enum StateFlag : Vorlen::TUINT32
  {
    STATE_MARKED_FOR_DELETION = 0x001,
    STATE_INTERACTING = 0x002,
    STATE_UPDATE_COMPONENTS = 0x004,
    STATE_MOVEMENT = 0x008,
    STATE_LATE_UPDATE = 0x010,
    STATE_HIDDEN = 0x020,
    STATE_HASHED = 0x040,
    STATE_DESTROY_NEXT_UPDATE = 0x080,
    STATE_MINIGAME_MARK = 0x200,
  };

  typedef Vorlen::T2SList<AUnitComponent, 0> ComponentList;

  // Flags 0x40, no steer, proxy, type or obstruction, hashable 1, mark 0.
  AUnit();
  // Empties the component list and releases the proxy reference (its proxy
  // then knows no unit); a steer still held goes back to the steer pool.
  ~AUnit() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  virtual void SetLevel(Vorlen::TINT32) {}
  virtual Vorlen::TINT32 GetLevel() const { return 0; }
  // Sets or clears flag 0x08; the previous state of the flag.
  virtual Vorlen::TBOOL SetMovement(Vorlen::TBOOL a_bOn);
  virtual void LateUpdate(Vorlen::TFLOAT a_fDeltaTime) { LateUpdateComponents(a_fDeltaTime); }
  // The type's steer traits, or one shared record of the defaults.
  virtual ASteerTraits* GetSteerTraits();
  // An interior steer restarts its path following; other steers do nothing.
  virtual void ResetInteriorSteer();
  virtual void SetScale(Vorlen::TFLOAT) {}
  virtual void SetQueryMark(Vorlen::TINT32 a_iMark) { m_iQueryMark = a_iMark; }
  virtual Vorlen::TINT32 GetQueryMark() const { return m_iQueryMark; }
  // The previous value.
  virtual Vorlen::TINT32 SetHashable(Vorlen::TINT32 a_iHashable);
  virtual Vorlen::TBOOL IsHashable() const { return m_iHashable != 0; }
  virtual Vorlen::TBOOL DoesHaveUnitCountIdentifier() { return TFALSE; }
  virtual void SetUnitCountIdentifier(Vorlen::TUINT32) {}
  virtual Vorlen::TUINT32 GetUnitCountIdentifier() { return 1; }
  // The number of live units of the type.
  virtual Vorlen::TUINT32 GetUnitCountMaximum();
  virtual Vorlen::TBOOL IsUnavailable() { return TFALSE; }
  virtual void SetUnavailable(Vorlen::TBOOL) {}
  virtual ACarryableUnitHelper* GetCarryableHelper() { return TNULL; }
  // A steer from the steer pool, initialised at the spawn place, then the
  // components of the type's static data. False (no steer, no components)
  // when the steer cannot be made or refuses to initialise.
  virtual Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams);
  virtual void OnSpawned() {}
  // Marks the unit for deletion, removes its components, clears its update
  // flags, returns its steer and deletes its kinematics obstruction.
  virtual void OnDespawn();
  virtual void OnLevelChanged() {}
  // Update of the components whose update flag is set, in list order.
  virtual void UpdateComponents(Vorlen::TFLOAT a_fElapsed);
  // True: the unit moved (units with a model update their steer).
  virtual Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT) { return TTRUE; }
  virtual void Update(Vorlen::TFLOAT) {}
  // Late update of every component, in list order.
  virtual void LateUpdateComponents(Vorlen::TFLOAT a_fDeltaTime);
  // The type's display name; an empty text when it has none.
  virtual const Vorlen::TWCHAR* GetDisplayName();
  virtual void OnNotify(Vorlen::TINT32, Vorlen::TINT32, Vorlen::TINT32) {}
  // The steer class the type names (below ASteer); AStationarySteer when it
  // names none or none of that name exists.
  virtual Vorlen::TClass* GetSteerClass();
  virtual void OnPreSpawn() {}
  virtual void OnComponentAdded(AUnitComponent*) {}
  virtual void OnComponentRemoved(AUnitComponent*) {}

  // Components: the unit owns them from AddComponent to RemoveAllComponents.
  void AddComponent(AUnitComponent* a_pComponent);
  // The first component whose class is, or derives from, a_pClass.
  AUnitComponent* GetComponent(const Vorlen::TClass* a_pClass) const;
  template <class C>
  C* GetComponent() const
  {
    return static_cast<C*>(GetComponent(&TGetClass(C)));
  }
  // The first component whose class is exactly a_pClass.
  AUnitComponent* GetComponentExact(const Vorlen::TClass* a_pClass) const;
  // Tells each component it goes, then hands each back to its manager (or
  // deletes it when it has none).
  void RemoveAllComponents();
  // AUnitComponent::OnUnitNotify on every component.
  void NotifyComponents(Vorlen::TINT32 a_iValue);
  // The model instance's events 0 to 3, to every component.
  void NotifyModelInstanceEvent(Vorlen::TINT32 a_iEvent);
  const ComponentList& GetComponents() const { return m_oComponents; }

  // Joining (non-null) or leaving (null) an interaction; nothing when the
  // interacting state does not change.
  void SetInteraction(AInteractionSequence* a_pSequence);
  Vorlen::TBOOL IsInteracting() const { return (m_uiStateFlags & STATE_INTERACTING) != 0; }
  // The type has interaction data, interactions can be assigned, the unit's
  // interaction component is not disabled and the unit is free (or its
  // current interaction is interruptible).
  Vorlen::TBOOL CanInteract();
  // The type's name is "player".
  Vorlen::TBOOL IsPlayer() const;

  // A new steer of the class takes over from the current one; false, and
  // nothing changes, when it cannot be made or refuses.
  Vorlen::TBOOL SetSteerType(const Vorlen::TClass* a_pSteerClass);
  void SetPosition(const Vorlen::TVector4& a_rPosition);
  void SetDirection(const Vorlen::TVector4& a_rDirection);

  // Within range (strictly) and the other unit lies ahead of this one's
  // facing: facing . (direction to the other) above the threshold.
  Vorlen::TBOOL CanPerceiveUnit(AUnit* a_pOther, Vorlen::TFLOAT a_fRange, Vorlen::TFLOAT a_fThreshold);
  // Whether the other unit perceives this one.
  Vorlen::TBOOL CanPerceiveUnitMe(AUnit* a_pOther, Vorlen::TFLOAT a_fRange, Vorlen::TFLOAT a_fThreshold);
  Vorlen::TFLOAT GetDistanceSqToUnit(AUnit* a_pOther);

  void SetStateBit2(Vorlen::TBOOL a_bOn) { SetStateFlag(STATE_UPDATE_COMPONENTS, a_bOn); }
  void SetStateBit3(Vorlen::TBOOL a_bOn) { SetStateFlag(STATE_MOVEMENT, a_bOn); }
  void SetStateBit4(Vorlen::TBOOL a_bOn) { SetStateFlag(STATE_LATE_UPDATE, a_bOn); }
  AUnit* SetStateBit5(Vorlen::TBOOL a_bOn)
  {
    SetStateFlag(STATE_HIDDEN, a_bOn);
    return this;
  }
  void SetStateBit6(Vorlen::TBOOL a_bOn) { SetStateFlag(STATE_HASHED, a_bOn); }
  AUnit* SetStateBit7(Vorlen::TBOOL a_bOn)
  {
    SetStateFlag(STATE_DESTROY_NEXT_UPDATE, a_bOn);
    return this;
  }
  // Sets bits of the kinematics obstruction's flags; the unit must have one.
  void SetObstructionFlags(Vorlen::TUINT32 a_uiMask);
  // The unit's blob shadow goes, when there is a shadow manager.
  void RemoveShadow();
  // A new counted reference to the unit's proxy.
  Vorlen::TRef<AUnitProxy>& GetProxyRef(Vorlen::TRef<AUnitProxy>& a_rOut) const;

  ASteer* GetSteer() const { return m_pSteer; }
  // The unit's body for collision queries, or null; owned by the unit.
  ACollisionObject* GetCollisionObject() const { return m_pCollisionObject; }
  // The unit takes the object over (an earlier one is deleted).
  void SetCollisionObject(ACollisionObject* a_pObject);
  Vorlen::TINT32 GetId() const { return m_iId; }
  AUnitType* GetUnitType() const { return m_pUnitType; }
  Vorlen::TUINT32 GetFlags() const { return m_uiStateFlags; }
  Vorlen::TBOOL IsMarkedForDeletion() const { return (m_uiStateFlags & STATE_MARKED_FOR_DELETION) != 0; }
  AKinematicsObstructionUnit* GetKinematicsObstruction() const { return m_pKinematicsObstruction; }
  void SetKinematicsObstruction(AKinematicsObstructionUnit* a_pObstruction) { m_pKinematicsObstruction = a_pObstruction; }
  // Steers that keep the unit among the kinematics obstructions hold it
  // there: it is in the set while any steer holds it, so a switch between
  // two such steers keeps it. Hold is false (and counts nothing) without an
  // obstruction or when the set refuses it.
  Vorlen::TBOOL HoldKinematicsObstruction();
  void ReleaseKinematicsObstruction();
  Vorlen::TINT32 GetKinematicsObstructionHolds() const { return m_iObstructionHolds; }

  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);
  static AFunctionTable ms_oFunctionTable;

protected:
  void SetStateFlag(Vorlen::TUINT32 a_uiFlag, Vorlen::TBOOL a_bOn);

private:
  friend class AUnitManager;
  friend class AUnitFactory;
  friend class AUnitHash;

  void ReleaseSteer();

  AKinematicsObstructionUnit* m_pKinematicsObstruction;
  Vorlen::TUINT32 m_uiStateFlags;
  Vorlen::TRef<AUnitProxy> m_oProxy;
  ASteer* m_pSteer;
  ACollisionObject* m_pCollisionObject;
  Vorlen::TINT32 m_iId;
  AUnitType* m_pUnitType;
  ComponentList m_oComponents;
  Vorlen::TINT32 m_iObstructionHolds;
  Vorlen::TINT32 m_iHashable;
  Vorlen::TINT32 m_iQueryMark;
  // The unit's cells in the unit hash: the head of its chain of entries.
  AUnitHashEntry* m_pHashEntries;
};
