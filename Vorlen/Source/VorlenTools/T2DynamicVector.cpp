/*
 * Supplies the untyped half of a growable array: allocation under a size limit, bytewise moves
 * into new storage, and the rule for how far to grow. Grow checks the room, GrownCapacity picks a
 * capacity and Reallocate swaps the storage. The element size is passed in and not stored, so
 * callers must give the same size each time.
 */
#include "VorlenTools/T2DynamicVector.h"

#include "Vorlen/T2Allocator.h"

namespace Vorlen {

namespace {

// Storage sizes the allocator can be asked for; larger requests are refused.
constexpr TINT64 kMaxBytes = 0xFFFFFF00;

}  // namespace

void* T2DynamicVector_Alloc(T2Allocator* a_pAllocator, TINT32 a_iCount, TINT32 a_iElementSize)
{
  // The product is taken in 64 bits so that a huge request is refused and not wrapped: 0x10000000
  // elements of 16 bytes make 0x100000000, above kMaxBytes, and give null.
  TINT64 iBytes = TINT64(a_iCount) * a_iElementSize;
  if (!a_pAllocator || a_iCount <= 0 || iBytes > kMaxBytes) return TNULL;
  return a_pAllocator->Malloc(TUINT32(iBytes));
}

void T2DynamicVector_Free(T2Allocator* a_pAllocator, void* a_pData)
{
  if (a_pAllocator && a_pData) a_pAllocator->Free(a_pData);
}

T2GenericDynamicVector::T2GenericDynamicVector(T2Allocator* a_pAllocator, TINT32 a_iInitialSize, TINT32 a_iGrowSize,
                                               TINT32 a_iElementSize)
    : m_pAllocator(a_pAllocator), m_iGrowSize(a_iGrowSize), m_iNumElements(0), m_iAllocSize(0), m_pData(TNULL)
{
  if (a_iInitialSize > 0)
  {
    m_pData = T2DynamicVector_Alloc(m_pAllocator, a_iInitialSize, a_iElementSize);
    // Without storage the vector starts empty and grows on demand.
    if (m_pData) m_iAllocSize = a_iInitialSize;
  }
}

T2GenericDynamicVector::T2GenericDynamicVector(void* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumElements)
    : m_pAllocator(TNULL), m_iGrowSize(0), m_iNumElements(a_iNumElements), m_iAllocSize(a_iCapacity), m_pData(a_pBuffer)
{
}

TBOOL T2GenericDynamicVector::Reallocate(TINT32 a_iNewCapacity, TINT32 a_iElementSize)
{
  if (a_iNewCapacity == m_iAllocSize) return TTRUE;
  if (!TVERIFY_MSG(m_pAllocator != TNULL, "Cannot reallocate a T2DynamicVector with no allocator specified!")) return TFALSE;
  if (a_iNewCapacity < 0) return TFALSE;

  void* pNew = TNULL;
  TINT32 iKept = m_iNumElements < a_iNewCapacity ? m_iNumElements : a_iNewCapacity;
  if (a_iNewCapacity > 0)
  {
    pNew = T2DynamicVector_Alloc(m_pAllocator, a_iNewCapacity, a_iElementSize);
    if (!pNew) return TFALSE;
    if (iKept > 0) memcpy(pNew, m_pData, size_t(iKept) * size_t(a_iElementSize));
  }

  // The fields change only once the new block holds the kept elements, so a refused call leaves
  // the vector as it was.
  m_iAllocSize = a_iNewCapacity;
  m_iNumElements = iKept;
  T2DynamicVector_Free(m_pAllocator, m_pData);
  m_pData = pNew;
  return TTRUE;
}

TINT32 T2GenericDynamicVector::GrownCapacity(TINT32 a_iNeeded) const
{
  // With doubling, capacity 4 and 5 needed gives 8; with a grow size of 10, capacity 10 and 25
  // needed gives 30.
  TINT64 iCapacity = m_iAllocSize;
  while (iCapacity < a_iNeeded)
  {
    if (m_iGrowSize < 0)
      iCapacity = iCapacity * 2 < 2 ? 2 : iCapacity * 2;
    else
      iCapacity += m_iGrowSize;
  }
  return iCapacity > 0x7FFFFFFF ? 0x7FFFFFFF : TINT32(iCapacity);
}

TBOOL T2GenericDynamicVector::Grow(TINT32 a_iCount, TINT32 a_iElementSize)
{
  TINT32 iNeeded = m_iNumElements + a_iCount;
  if (m_iAllocSize >= iNeeded) return TTRUE;
  // With a grow size of zero the loop in GrownCapacity would never end.
  if (!TVERIFY(m_iGrowSize != 0)) return TFALSE;
  return Reallocate(GrownCapacity(iNeeded), a_iElementSize);
}

}  // namespace Vorlen
