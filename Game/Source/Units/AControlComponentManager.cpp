/*
 * Creates control components inside the slots of a fixed-size pool and returns them there when
 * they are destroyed.
 */
#include "Units/AControlComponentManager.h"

#include "AMemory.h"

using namespace Vorlen;

TDEFINE_CLASS(AControlComponentManager, AUnitComponentManager, 0, 1)

AControlComponentManager::AControlComponentManager() : m_oPool(AMemory::GetAllocator(AMemory::POOL_Misc), MAX_NUM_COMPONENTS) {}

AControlComponent* AControlComponentManager::AllocateComponent(TClass* a_pClass)
{
  if (!TVERIFY(a_pClass && a_pClass->IsA(&TGetClass(AControlComponent)))) return TNULL;
  TASSERT_TEXT(m_oPool.CanAllocate(m_oPool.GetObjectSize()), "TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize )", "TASSERT");
  // Slots have one size, so a larger class cannot be built in one.
  if (a_pClass->GetClassSize() > m_oPool.GetObjectSize()) return TNULL;
  void* pSlot = m_oPool.TryMalloc(m_oPool.GetObjectSize());
  if (!pSlot) return TNULL;
  TObject* pObject = a_pClass->CreateObjectInPlace(pSlot);
  if (!pObject)
  {
    // No object took the slot, so it is given back by hand or it would stay occupied.
    m_oPool.Free(pSlot);
    return TNULL;
  }
  return static_cast<AControlComponent*>(pObject);
}

void AControlComponentManager::DestroyComponent(AUnitComponent* a_pComponent)
{
  if (!a_pComponent) return;
  AControlComponent* pComponent = static_cast<AControlComponent*>(a_pComponent);
  // Disabling first lets an enabled component run OnDisable while it is still whole.
  pComponent->SetEnabled(TFALSE);
  m_oPool.DeleteObject(pComponent);
}
