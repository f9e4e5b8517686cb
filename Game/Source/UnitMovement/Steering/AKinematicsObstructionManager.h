// The obstructions of unit kinematics: a game-system manager object holding
// the global obstruction set (82 entries, in the order of adding) that every
// unit's kinematics consults, and a pool of 20 slots, each fitting the
// largest obstruction class, for the obstructions placed during play.
#pragma once

#include "UnitMovement/Steering/AKinematicsObstruction.h"
#include "UnitMovement/Steering/ASteerKinematics.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AKinematicsObstructionManager : public Vorlen::TObject, public Vorlen::TSingleton<AKinematicsObstructionManager>
{
  TDECLARE_CLASS(AKinematicsObstructionManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_POOLED = 20;
  static constexpr Vorlen::TINT32 MAX_NUM_OBSTRUCTIONS = 82;

  AKinematicsObstructionManager();
  // The pool's storage goes back to its allocator.
  ~AKinematicsObstructionManager() override = default;

  // False for null and for a full set (reported); true when the obstruction
  // is in the set, whether it was already or is now.
  Vorlen::TBOOL AddObstruction(AKinematicsObstruction* a_pObstruction);
  // Out of the set when it is there; null is ignored.
  void RemoveObstruction(AKinematicsObstruction* a_pObstruction);
  // An obstruction of the class made in a pool slot; null (reported) when
  // no slot is free, and for a class that is no obstruction class.
  AKinematicsObstruction* CreateObstruction(const Vorlen::TClass* a_pClass);
  // Destroys a pooled obstruction and frees its slot; one from elsewhere is
  // reported and left alone.
  void DestroyObstruction(AKinematicsObstruction* a_pObstruction);

  const AKinematicsObstructionList& GetObstructionList() const { return m_oObstructions; }
  const Vorlen::T2DerivedDynamicObjectPool<AKinematicsObstruction>& GetPool() const { return m_oPool; }

private:
  Vorlen::T2DerivedDynamicObjectPool<AKinematicsObstruction> m_oPool;
  AKinematicsObstructionList m_oObstructions;
};
