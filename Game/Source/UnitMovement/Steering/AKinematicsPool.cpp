/*
 * Creates kinematics objects of a class named at run time inside a fixed set of equal slots, and
 * destroys them there again. Allocate refuses a class of the wrong base or one too large for a
 * slot before it takes memory. What Allocate hands out has to come back through Release, which
 * unlinks before it destroys.
 */
#include "UnitMovement/Steering/AKinematicsPool.h"

#include "AMemory.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsPool, TObject, 0, 1)

AKinematicsPool::AKinematicsPool() : m_oPool(AMemory::GetAllocator(AMemory::POOL_Misc), MAX_NUM_OBJECTS) {}

AKinematicsPool::~AKinematicsPool()
{
  while (ASteerKinematics* pKinematics = m_oList.Head()) Release(pKinematics);
  TASSERT(m_oList.IsEmpty());
}

ASteerKinematics* AKinematicsPool::Allocate(TClass* a_pClass)
{
  if (!TVERIFY(a_pClass && a_pClass->IsA(&TGetClass(ASteerKinematics)))) return TNULL;
  TASSERT_TEXT(m_oPool.CanAllocate(m_oPool.GetObjectSize()), "TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize )", "TASSERT");
  if (!TVERIFY(a_pClass->GetClassSize() <= m_oPool.GetObjectSize())) return TNULL;

  void* pSlot = m_oPool.TryMalloc(m_oPool.GetObjectSize());
  if (!pSlot) return TNULL;
  TObject* pObject = a_pClass->CreateObjectInPlace(pSlot);
  if (!pObject)
  {
    // The slot goes back at once, or each failed construction would cost one for good.
    m_oPool.Free(pSlot);
    return TNULL;
  }
  return static_cast<ASteerKinematics*>(pObject);
}

void AKinematicsPool::Release(ASteerKinematics* a_pKinematics)
{
  if (!a_pKinematics) return;
  if (a_pKinematics->IsLinked()) a_pKinematics->Remove();
  m_oPool.DeleteObject(a_pKinematics);
}
