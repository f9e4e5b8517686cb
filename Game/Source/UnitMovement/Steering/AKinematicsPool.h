// Where every kinematics object comes from: 200 equal slots in the game's
// miscellaneous memory pool, each fitting any kinematics class. Steers take
// an object by class when they start and give it back when they end.
#pragma once

#include "UnitMovement/Steering/ASteerKinematics.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AKinematicsPool : public Vorlen::TObject, public Vorlen::TSingleton<AKinematicsPool>
{
  TDECLARE_CLASS(AKinematicsPool, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_OBJECTS = 200;

  AKinematicsPool();
  // Releases what the list still holds; the pool's block goes back to its allocator.
  ~AKinematicsPool() override;

  // A new object of the class (below ASteerKinematics) in a slot; null
  // (after the pool's assertion) when every slot is in use, or when the class
  // cannot be made in place.
  ASteerKinematics* Allocate(Vorlen::TClass* a_pClass);
  // Unlinks the object, destroys it and frees its slot; an object from
  // elsewhere is reported and left alone.
  void Release(ASteerKinematics* a_pKinematics);

  const Vorlen::T2DerivedDynamicObjectPool<ASteerKinematics>& GetPool() const { return m_oPool; }

private:
  Vorlen::T2DList<ASteerKinematics> m_oList;
  Vorlen::T2DerivedDynamicObjectPool<ASteerKinematics> m_oPool;
};
