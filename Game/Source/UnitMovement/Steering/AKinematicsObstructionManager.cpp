/*
 * Keeps a set of obstructions and, apart from it, a pool to build them in. Creating one does not
 * enter it in the set; that takes a call to AddObstruction, which also accepts obstructions from
 * outside the pool. Destroying a pooled one removes it from the set first.
 */
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"

#include "AMemory.h"

using namespace Vorlen;

TDEFINE_CLASS(AKinematicsObstructionManager, TObject, 0, 1)

static_assert(AKinematicsObstructionList::Capacity() == AKinematicsObstructionManager::MAX_NUM_OBSTRUCTIONS);

AKinematicsObstructionManager::AKinematicsObstructionManager()
    : m_oPool(AMemory::GetAllocator(AMemory::POOL_Misc), MAX_NUM_POOLED)
{
}

TBOOL AKinematicsObstructionManager::AddObstruction(AKinematicsObstruction* a_pObstruction)
{
  if (!a_pObstruction) return TFALSE;
  if (m_oObstructions.Find(a_pObstruction) != m_oObstructions.End()) return TTRUE;
  // A full set reports and refuses.
  const TINT32 iSize = m_oObstructions.Size();
  m_oObstructions.PushBack(a_pObstruction);
  // Growth tells success: from 5 entries the size becomes 6, while at 82 it stays 82 and the
  // answer is false.
  return m_oObstructions.Size() > iSize;
}

void AKinematicsObstructionManager::RemoveObstruction(AKinematicsObstruction* a_pObstruction)
{
  if (!a_pObstruction) return;
  AKinematicsObstructionList::Iterator it = m_oObstructions.Find(a_pObstruction);
  if (it != m_oObstructions.End()) m_oObstructions.Erase(it);
}

AKinematicsObstruction* AKinematicsObstructionManager::CreateObstruction(const TClass* a_pClass)
{
  if (!TVERIFY(a_pClass && a_pClass->IsA(&TGetClass(AKinematicsObstruction)))) return TNULL;
  // The full slot size is requested whatever the class, as slots are all alike.
  const TUINT32 uiSlotSize = m_oPool.GetObjectSize();
  TASSERT_TEXT(m_oPool.CanAllocate(uiSlotSize), "TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize )", "TASSERT");
  void* pSlot = m_oPool.TryMalloc(uiSlotSize);
  if (!pSlot) return TNULL;
  TObject* pObject = a_pClass->CreateObjectInPlace(pSlot);
  if (!pObject)
  {
    // Without this a failed construction would use up one of the 20 slots.
    m_oPool.Free(pSlot);
    return TNULL;
  }
  return static_cast<AKinematicsObstruction*>(pObject);
}

void AKinematicsObstructionManager::DestroyObstruction(AKinematicsObstruction* a_pObstruction)
{
  if (!a_pObstruction) return;
  // The set never keeps a destroyed obstruction.
  if (m_oPool.IsAddressInPool(a_pObstruction)) RemoveObstruction(a_pObstruction);
  m_oPool.DeleteObject(a_pObstruction);
}
