// A game entity in the world: its state flags, the steer that places it and
// the type it was made from.
// Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitProxy.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class ASteer;
class AUnitComponent;
class AUnitType;

class AUnit : public Vorlen::TObject, public Vorlen::TNodeList<AUnit>::TNode
{
  TDECLARE_CLASS(AUnit, Vorlen::TObject)

public:
  enum StateFlags : Vorlen::TUINT32
  {
    StateFlags_MarkedForDeletion = 0x001,
    StateFlags_Hidden = 0x020,
    StateFlags_Hashed = 0x040,
  };

  AUnit() = default;
  ~AUnit() override = default;

  Vorlen::TUINT32 GetFlags() const { return m_uiStateFlags; }
  Vorlen::TBOOL IsMarkedForDeletion() const { return (m_uiStateFlags & StateFlags_MarkedForDeletion) != 0; }
  ASteer* GetSteer() const { return m_pSteer; }
  AUnitType* GetUnitType() const { return m_pUnitType; }
  // The first component of the class or of one derived from it; the unit
  // has no components yet.
  AUnitComponent* GetComponent(const Vorlen::TClass* a_pClass) const { return TNULL; }
  // A counted reference to the unit's proxy; none yet.
  Vorlen::TObjectRef<AUnitProxy> GetProxyRef() const { return Vorlen::TObjectRef<AUnitProxy>(); }

  // Set where the unit manager and the factory will set them.
  void SetSteer(ASteer* a_pSteer) { m_pSteer = a_pSteer; }
  void SetUnitType(AUnitType* a_pUnitType) { m_pUnitType = a_pUnitType; }
  void MarkForDeletion() { m_uiStateFlags |= StateFlags_MarkedForDeletion; }

private:
  Vorlen::TUINT32 m_uiStateFlags = StateFlags_Hashed;
  ASteer* m_pSteer = TNULL;
  AUnitType* m_pUnitType = TNULL;
};
