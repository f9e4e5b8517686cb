/*
 * Keeps the unused slots of a pool as a chain threaded through the slots themselves, so taking or
 * returning one is a pop or push at the head, while counting the free ones walks the whole chain.
 */
#include "Vorlen/T2ObjectPool.h"

namespace Vorlen {

void T2GenericObjectPool::Initialise(UnusedObject* a_pFirst, TUINT32 a_uiMaxNumber, TUINT32 a_uiObjectSize)
{
  TASSERT(a_uiMaxNumber >= 1);
  m_pHead = a_uiMaxNumber ? a_pFirst : TNULL;
  TUINT8* pSlot = reinterpret_cast<TUINT8*>(a_pFirst);
  for (TUINT32 i = 0; i < a_uiMaxNumber; i++, pSlot += a_uiObjectSize)
  {
    UnusedObject* pObject = reinterpret_cast<UnusedObject*>(pSlot);
    // With 3 slots of 16 bytes, offset 0 links to 16, 16 to 32, and 32 to null.
    pObject->m_pNext = i + 1 < a_uiMaxNumber ? reinterpret_cast<UnusedObject*>(pSlot + a_uiObjectSize) : TNULL;
  }
}

T2GenericObjectPool::UnusedObject* T2GenericObjectPool::GetObject()
{
  UnusedObject* pObject = m_pHead;
  if (pObject) m_pHead = pObject->m_pNext;
  return pObject;
}

void T2GenericObjectPool::ReturnObject(UnusedObject* a_pObject)
{
  if (!a_pObject) return;
  a_pObject->m_pNext = m_pHead;
  m_pHead = a_pObject;
}

TUINT32 T2GenericObjectPool::GetNumFreeObjects() const
{
  TUINT32 uiCount = 0;
  for (UnusedObject* pObject = m_pHead; pObject; pObject = pObject->m_pNext) uiCount++;
  return uiCount;
}

}  // namespace Vorlen
