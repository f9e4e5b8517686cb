// A game entity in the world. It owns a steer (where it is and how it moves)
// and a list of components (its abilities), and is made from a unit type.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Units/AUnitComponent.h"
#include "Units/AUnitProxy.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AKinematicsObstructionUnit;
class ASteer;
class ASteerTraits;
class AUnitType;
class AInteractionSequence;
struct AUnitSpawnParams;

class AUnit : public Vorlen::TObject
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
    STATE_HASHED = 0x040,
  };

  typedef Vorlen::T2SList<AUnitComponent, 0> ComponentList;

  AUnit();
  // Releases the proxy reference (the proxy then knows no unit) and the steer.
  ~AUnit() override;

  virtual Vorlen::TINT32 GetLevel() const { return 0; }
  // Sets or clears the movement flag; the previous state of the flag.
  virtual Vorlen::TBOOL SetMovement(Vorlen::TBOOL a_bOn);
  // The type's steer traits, or one shared record of the defaults.
  virtual ASteerTraits* GetSteerTraits();
  // The steer class the type names (below ASteer); AStationarySteer when it
  // names none or none of that name exists.
  virtual Vorlen::TClass* GetSteerClass();
  // A steer from the steer pool, initialised at the spawn place, then the
  // components of the type's static data. False (no steer, no components)
  // when the steer cannot be made or refuses to initialise.
  virtual Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams);
  virtual void OnPreSpawn() {}
  // Marks the unit, removes its components and returns its steer.
  virtual void OnDespawn();
  // Update of the enabled components, in list order.
  virtual void UpdateComponents(Vorlen::TFLOAT a_fElapsed);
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

  // A new steer of the class takes over from the current one; false, and
  // nothing changes, when it cannot be made or refuses.
  Vorlen::TBOOL SetSteerType(const Vorlen::TClass* a_pSteerClass);
  void SetPosition(const Vorlen::TVector4& a_rPosition);
  void SetDirection(const Vorlen::TVector4& a_rDirection);

  Vorlen::TRef<AUnitProxy>& GetProxyRef(Vorlen::TRef<AUnitProxy>& a_rOut) const;
  // The unit's own proxy (the unit manager's registration); it is told the unit.
  void SetProxy(AUnitProxy* a_pProxy);

  ASteer* GetSteer() const { return m_pSteer; }
  // The unit's obstruction, owned; null unless its spawn asked for one.
  AKinematicsObstructionUnit* GetKinematicsObstruction() const { return m_pKinematicsObstruction; }
  Vorlen::TINT32 GetId() const { return m_iId; }
  void SetId(Vorlen::TINT32 a_iId) { m_iId = a_iId; }
  AUnitType* GetUnitType() const { return m_pUnitType; }
  void SetUnitType(AUnitType* a_pUnitType) { m_pUnitType = a_pUnitType; }
  Vorlen::TUINT32 GetFlags() const { return m_uiStateFlags; }
  Vorlen::TBOOL IsMarkedForDeletion() const { return (m_uiStateFlags & STATE_MARKED_FOR_DELETION) != 0; }
  void SetStateBit2(Vorlen::TBOOL a_bOn) { SetStateFlag(STATE_UPDATE_COMPONENTS, a_bOn); }
  // Set when the unit manager takes the unit's deletion request.
  void MarkForDeletion() { SetStateFlag(STATE_MARKED_FOR_DELETION, TTRUE); }

protected:
  // Made by a spawn that asks for one, deleted by the despawn.
  AKinematicsObstructionUnit* m_pKinematicsObstruction;

private:
  void SetStateFlag(Vorlen::TUINT32 a_uiFlag, Vorlen::TBOOL a_bOn);
  void ReleaseSteer();
  void DeleteKinematicsObstruction();

  Vorlen::TUINT32 m_uiStateFlags;
  Vorlen::TRef<AUnitProxy> m_oProxy;
  ASteer* m_pSteer;
  Vorlen::TINT32 m_iId;
  AUnitType* m_pUnitType;
  ComponentList m_oComponents;
};
