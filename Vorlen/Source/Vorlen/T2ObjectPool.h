// Object pools: equal-sized slots from one preallocated array, handed out
// through a chain of free slots (the slot given back last is handed out next).
#pragma once

#include <new>
#include <utility>

#include "Vorlen/T2Allocator.h"
#include "Vorlen/TClass.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

// The derived class owns the storage and must pass it to Initialise before slots can be handed
// out; until then m_pHead is null and every request yields null.
class T2GenericObjectPool : public T2Allocator
{
public:
  // Laid over the start of a slot only while the slot is free. Once handed out, the same bytes
  // belong to the object.
  struct UnusedObject
  {
    UnusedObject* m_pNext;
  };

  T2GenericObjectPool() : m_pHead(TNULL) {}
  T2GenericObjectPool(const T2GenericObjectPool& a_rOther) : T2Allocator(a_rOther), m_pHead(a_rOther.m_pHead) {}
  T2GenericObjectPool& operator=(const T2GenericObjectPool& a_rOther)
  {
    m_pHead = a_rOther.m_pHead;
    return *this;
  }

  // Pools do not serve aligned requests; sizes are not looked at.
  void* Malloc(TUINT32, TUINT32) override { return TNULL; }
  void* Malloc(TUINT32) override { return GetObject(); }
  void Free(void* a_pMem) override { ReturnObject(static_cast<UnusedObject*>(a_pMem)); }
  // Tells only whether a slot is free; the requested size does not change the answer.
  TBOOL CanAllocate(TUINT32) const override { return m_pHead != TNULL; }
  void* TryMalloc(TUINT32, TUINT32) override { return TNULL; }
  void* TryMalloc(TUINT32) override { return m_pHead ? GetObject() : TNULL; }
  virtual TBOOL IsAddressInPool(const void* a_pAddress) const = 0;
  virtual ~T2GenericObjectPool() = default;

protected:
  void Initialise(UnusedObject* a_pFirst, TUINT32 a_uiMaxNumber, TUINT32 a_uiObjectSize);
  UnusedObject* GetObject();
  void ReturnObject(UnusedObject* a_pObject);
  TUINT32 GetNumFreeObjects() const;

  // Slots hold at least the chain link and are aligned for it.
  static constexpr TUINT32 RoundSlotSize(TUINT32 a_uiSize, TUINT32 a_uiAlignment)
  {
    TUINT32 uiAlignment = a_uiAlignment < alignof(UnusedObject) ? alignof(UnusedObject) : a_uiAlignment;
    TUINT32 uiSize = a_uiSize < sizeof(UnusedObject) ? sizeof(UnusedObject) : a_uiSize;
    // Rounding up to a multiple keeps every slot aligned once the first one is. With 8-byte
    // pointers, size 20 and alignment 4 give alignment 8 and (20 + 7) / 8 * 8 = 24.
    return (uiSize + uiAlignment - 1) / uiAlignment * uiAlignment;
  }

  // First free slot, or null when all are in use or the pool has no storage.
  UnusedObject* m_pHead;
};

// A fixed pool with its storage inside the pool object.
template <typename T, TUINT32 MaxNumber, TUINT32 ObjectSize = sizeof(T), TUINT32 Alignment = alignof(T)>
class T2ObjectPool : public T2GenericObjectPool
{
public:
  static constexpr TUINT32 kSlotSize = RoundSlotSize(ObjectSize, Alignment);

  T2ObjectPool() { Initialise(reinterpret_cast<UnusedObject*>(m_aStorage), MaxNumber, kSlotSize); }

  template <typename... Args>
  T* NewObject(Args&&... a_rArgs)
  {
    TASSERT(TTRUE == T2GenericObjectPool::CanAllocate( ObjectSize ));
    // Must be the one-argument Malloc: the overload taking an alignment returns null. When the
    // pool is full, no T is constructed and the caller gets null.
    void* pMem = Malloc(kSlotSize);
    return pMem ? new (pMem) T(std::forward<Args>(a_rArgs)...) : TNULL;
  }

  void DeleteObject(T* a_pObject)
  {
    // Refuses null and addresses outside the storage before the destructor runs. Only the range is
    // tested, so the caller must pass a pointer that NewObject returned, and only once.
    if (!TVERIFY(TTRUE == IsAddressInPool( a_pObject ))) return;
    a_pObject->~T();
    // Has to follow the destructor, because Free writes the chain link over the first bytes of the
    // object.
    Free(a_pObject);
  }

  // Walks the free chain, so the cost grows with the number of free slots. For 4 slots of 24 bytes
  // with 3 free, 96 - 72 = 24.
  TUINT32 GetUsedSize() const override { return GetCapacity() - GetNumFreeObjects() * kSlotSize; }
  TUINT32 GetCapacity() const override { return MaxNumber * kSlotSize; }
  TBOOL IsAddressInPool(const void* a_pAddress) const override
  {
    return a_pAddress >= static_cast<const void*>(m_aStorage) && a_pAddress < static_cast<const void*>(m_aStorage + MaxNumber * kSlotSize);
  }

private:
  // Uses the same minimum alignment as RoundSlotSize; slot sizes are multiples of it, so aligning
  // the array aligns every slot.
  alignas(Alignment < alignof(UnusedObject) ? alignof(UnusedObject) : Alignment) TUINT8 m_aStorage[MaxNumber * kSlotSize];
};

// A pool whose storage comes from another allocator.
template <typename T>
class T2DynamicObjectPool : public T2GenericObjectPool
{
public:
  T2DynamicObjectPool(T2Allocator* a_pAllocator, TINT32 a_iMaxNumber, TUINT32 a_uiSize = sizeof(T), TUINT32 a_uiAlignment = alignof(T))
  {
    Setup(a_pAllocator, a_iMaxNumber, a_uiSize, a_uiAlignment);
  }

  ~T2DynamicObjectPool() override
  {
    // Returns only the block. Objects still in their slots are not destroyed, so delete them
    // first, and keep the allocator alive longer than the pool.
    if (m_pAllocator && m_pData) m_pAllocator->Free(m_pData);
  }

  // A copy would hold the same block, and both destructors would free it.
  T2DynamicObjectPool(const T2DynamicObjectPool&) = delete;
  T2DynamicObjectPool& operator=(const T2DynamicObjectPool&) = delete;

  template <typename... Args>
  T* NewObject(Args&&... a_rArgs)
  {
    TASSERT(TTRUE == T2GenericObjectPool::CanAllocate( m_uiObjectSize ));
    void* pMem = Malloc(m_uiObjectSize);
    return pMem ? new (pMem) T(std::forward<Args>(a_rArgs)...) : TNULL;
  }

  void DeleteObject(T* a_pObject)
  {
    if (!TVERIFY(TTRUE == IsAddressInPool( a_pObject ))) return;
    a_pObject->~T();
    Free(a_pObject);
  }

  TUINT32 GetUsedSize() const override { return (TUINT32(m_iMaxNumber) - GetNumFreeObjects()) * m_uiObjectSize; }
  TUINT32 GetCapacity() const override { return TUINT32(m_iMaxNumber) * m_uiObjectSize; }
  TBOOL IsAddressInPool(const void* a_pAddress) const override
  {
    const TUINT8* pData = static_cast<const TUINT8*>(m_pData);
    // Without the null test, a pool that got no storage would compare addresses against null.
    return pData && a_pAddress >= pData && a_pAddress < pData + TUINT32(m_iMaxNumber) * m_uiObjectSize;
  }

  TUINT32 GetObjectSize() const { return m_uiObjectSize; }
  TINT32 GetMaxNumber() const { return m_iMaxNumber; }

protected:
  // Lets a derived class work out the slot size before calling Setup. Until then capacity is zero,
  // requests yield null and the destructor frees nothing.
  T2DynamicObjectPool() : m_pAllocator(TNULL), m_iMaxNumber(0), m_uiObjectSize(0), m_pData(TNULL) {}

  void Setup(T2Allocator* a_pAllocator, TINT32 a_iMaxNumber, TUINT32 a_uiSize, TUINT32 a_uiAlignment)
  {
    TASSERT(TDebug_IsValidAddress( a_pAllocator ));
    const TUINT32 uiClassAlignment = a_uiAlignment;
    m_pAllocator = a_pAllocator;
    m_iMaxNumber = a_iMaxNumber;
    m_uiObjectSize = uiClassAlignment ? RoundSlotSize(a_uiSize, uiClassAlignment) : a_uiSize;
    TASSERT(m_uiObjectSize >= a_uiSize && uiClassAlignment > 0);
    m_pData = TNULL;
    // The count is tested while still signed: a negative one cast to TUINT32 would request a huge
    // block.
    if (a_iMaxNumber > 0 && a_pAllocator && TDebug_IsValidAddress(a_pAllocator))
      m_pData = a_pAllocator->Malloc(TUINT32(a_iMaxNumber) * m_uiObjectSize, uiClassAlignment ? uiClassAlignment : 16);
    TASSERT(TDebug_IsValidAddress( m_pData ));
    // Without storage the pool stays empty rather than linking slots at null.
    if (m_pData)
      Initialise(static_cast<UnusedObject*>(m_pData), TUINT32(a_iMaxNumber), m_uiObjectSize);
    else
      m_iMaxNumber = 0;
  }

  T2Allocator* m_pAllocator;
  // Set to zero when no storage was obtained, so capacity and used size agree with the empty
  // chain.
  TINT32 m_iMaxNumber;
  // Bytes per slot after rounding, so it can be larger than the size passed to Setup.
  TUINT32 m_uiObjectSize;
  void* m_pData;
};

// A pool whose slots fit the largest class derived from TClassType.
template <typename TClassType>
class T2DerivedDynamicObjectPool : public T2DynamicObjectPool<TClassType>
{
  typedef T2DynamicObjectPool<TClassType> Base;

public:
  T2DerivedDynamicObjectPool(T2Allocator* a_pAllocator, TINT32 a_iMaxNumber)
  {
    TClass* pClass = TClassType::GetClassStatic();
    // Alignment and size are read once, here, and fix the slot layout for the life of the pool.
    const TUINT32 uiClassAlignment = pClass->GetMaxAlignmentOfDerivedClasses();
    const TUINT32 uiSize = pClass->GetMaxSizeOfDerivedClasses();
    Base::Setup(a_pAllocator, a_iMaxNumber, uiSize, uiClassAlignment);
    TASSERT(Base::m_uiObjectSize >= sizeof( TClassType ) && uiClassAlignment > 0);
  }

  template <typename T, typename... Args>
  T* NewObject(Args&&... a_rArgs)
  {
    TASSERT(TTRUE == T::GetClassStatic()->IsA( TClassType::GetClassStatic() ));
    TASSERT(TTRUE == T2GenericObjectPool::CanAllocate( Base::m_uiObjectSize ));
    // Tested before a slot is taken, so a T too large for the slots yields null and leaves the
    // chain unchanged.
    if (sizeof(T) > Base::m_uiObjectSize) return TNULL;
    void* pMem = Base::Malloc(Base::m_uiObjectSize);
    return pMem ? new (pMem) T(std::forward<Args>(a_rArgs)...) : TNULL;
  }
};

}  // namespace Vorlen
