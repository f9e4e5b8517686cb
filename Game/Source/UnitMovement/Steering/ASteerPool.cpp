/*
 * Makes and destroys steers in two pools of fixed slots. The registered class size picks the pool
 * when a steer is made and again when it is deleted, so both sides must share one size test. A
 * 296-byte class takes a large slot although a small one would hold it.
 */
#include "UnitMovement/Steering/ASteerPool.h"

#include "Vorlen/T2Allocator.h"

using namespace Vorlen;

TDEFINE_CLASS(ASteerPool, TObject, 0, 1)

ASteerPool::ASteerPool()
    : m_oSmallPool(GetGlobalAllocator(), MAX_NUM_SMALL_STEERS, SMALL_SLOT_SIZE, SMALL_SLOT_ALIGNMENT),
      m_oLargePool(GetGlobalAllocator(), MAX_NUM_LARGE_STEERS)
{
}

ASteer* ASteerPool::New(TClass* a_pSteerClass)
{
  if (!TVERIFY(a_pSteerClass && a_pSteerClass->IsA(&TGetClass(ASteer)))) return TNULL;

  T2DynamicObjectPool<ASteer>& rPool = IsLargeClass(a_pSteerClass) ? static_cast<T2DynamicObjectPool<ASteer>&>(m_oLargePool) : m_oSmallPool;
  TASSERT_TEXT(rPool.CanAllocate(rPool.GetObjectSize()), "TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize )", "TASSERT");
  // A class that does not fit its slot is refused rather than overrun it.
  const TUINT32 uiAlignment = IsLargeClass(a_pSteerClass) ? TGetClass(ASteer).GetMaxAlignmentOfDerivedClasses() : SMALL_SLOT_ALIGNMENT;
  if (!TVERIFY(a_pSteerClass->GetClassSize() <= rPool.GetObjectSize() && a_pSteerClass->GetClassAlignment() <= uiAlignment)) return TNULL;

  void* pSlot = rPool.TryMalloc(rPool.GetObjectSize());
  if (!pSlot) return TNULL;
  // The slot is raw memory until this succeeds; on failure it goes back through Free, as there is
  // no object to destroy.
  TObject* pObject = a_pSteerClass->CreateObjectInPlace(pSlot);
  if (!pObject)
  {
    rPool.Free(pSlot);
    return TNULL;
  }
  return static_cast<ASteer*>(pObject);
}

void ASteerPool::Delete(ASteer* a_pSteer)
{
  if (!a_pSteer) return;
  // The class is read while the steer is still alive.
  T2DynamicObjectPool<ASteer>& rPool =
      IsLargeClass(a_pSteer->GetClass()) ? static_cast<T2DynamicObjectPool<ASteer>&>(m_oLargePool) : m_oSmallPool;
  rPool.DeleteObject(a_pSteer);
}
