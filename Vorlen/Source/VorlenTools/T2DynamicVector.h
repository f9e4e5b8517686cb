// A growable array whose memory comes from a T2Allocator, or that wraps a
// buffer supplied by the caller (and then must never grow).
//
// Elements move between buffers as raw bytes: no constructor or destructor
// runs when the storage is reallocated.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "Core/Types.h"
#include "Vorlen/T2Allocator.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

class T2GenericDynamicVector
{
public:
  // Grows by doubling: 0, 2, 4, 8 ...
  static constexpr TINT32 GROW_DOUBLE = -1;

  T2GenericDynamicVector(T2Allocator* a_pAllocator, TINT32 a_iInitialSize, TINT32 a_iGrowSize, TINT32 a_iElementSize);
  // A vector over a caller's buffer: no allocator, no growth.
  T2GenericDynamicVector(void* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumElements);

  // Copies the five fields as they are: both then share one buffer.
  T2GenericDynamicVector(const T2GenericDynamicVector&) = default;
  T2GenericDynamicVector& operator=(const T2GenericDynamicVector&) = default;

  // Bytewise move into new storage of a_iNewCapacity elements; elements past
  // the new capacity are dropped. False when refused (no allocator, no memory).
  TBOOL Reallocate(TINT32 a_iNewCapacity, TINT32 a_iElementSize);
  // Makes room for a_iCount more elements; false when there is none.
  TBOOL Grow(TINT32 a_iCount, TINT32 a_iElementSize);

  T2Allocator* GetAllocator() const { return m_pAllocator; }
  TINT32 GetGrowSize() const { return m_iGrowSize; }

protected:
  // New capacity when a_iNeeded elements do not fit (the grow rule).
  TINT32 GrownCapacity(TINT32 a_iNeeded) const;

  T2Allocator* m_pAllocator;
  TINT32 m_iGrowSize;
  TINT32 m_iNumElements;
  TINT32 m_iAllocSize;
  void* m_pData;
};

template <class T>
class T2DynamicVector : private T2GenericDynamicVector
{
public:
  class Iterator
  {
  public:
    Iterator() : m_iIndex(0), m_pVector(TNULL) {}
    Iterator(T2DynamicVector* a_pVector, TINT32 a_iIndex) : m_iIndex(a_iIndex), m_pVector(a_pVector) {}

    TINT32 Index() const { return m_iIndex; }
    T& Value() const { return **this; }
    T& operator*() const
    {
      TASSERT(m_iIndex >= 0);
      TASSERT(m_pVector);
      if (!m_pVector) return InvalidElement();
      return m_pVector->At(m_iIndex);
    }
    T* operator->() const { return &**this; }

    TBOOL operator==(const Iterator& a_rOther) const { return m_iIndex == a_rOther.m_iIndex && m_pVector == a_rOther.m_pVector; }
    TBOOL operator!=(const Iterator& a_rOther) const { return !(*this == a_rOther); }
    TINT32 operator-(const Iterator& a_rOther) const { return m_iIndex - a_rOther.m_iIndex; }

    Iterator& operator++()
    {
      m_iIndex++;
      return *this;
    }
    Iterator operator++(int)
    {
      Iterator oOld = *this;
      m_iIndex++;
      return oOld;
    }

  private:
    TINT32 m_iIndex;
    T2DynamicVector* m_pVector;
  };

  T2DynamicVector(T2Allocator* a_pAllocator, TINT32 a_iInitialSize = 0, TINT32 a_iGrowSize = GROW_DOUBLE)
      : T2GenericDynamicVector(a_pAllocator, a_iInitialSize, a_iGrowSize, TINT32(sizeof(T)))
  {
  }
  T2DynamicVector(T* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumElements)
      : T2GenericDynamicVector(a_pBuffer, a_iCapacity, a_iNumElements)
  {
  }
  // Copies the elements into storage of the copy's own.
  T2DynamicVector(const T2DynamicVector& a_rOther)
      : T2GenericDynamicVector(a_rOther.m_pAllocator ? a_rOther.m_pAllocator : GetGlobalAllocator(), 0,
                               a_rOther.m_iGrowSize ? a_rOther.m_iGrowSize : GROW_DOUBLE, TINT32(sizeof(T)))
  {
    *this = a_rOther;
  }
  T2DynamicVector(T2DynamicVector&& a_rOther) : T2GenericDynamicVector(a_rOther) { a_rOther.Forget(); }
  ~T2DynamicVector() { FreeMemory(); }

  T2DynamicVector& operator=(const T2DynamicVector& a_rOther)
  {
    if (&a_rOther == this) return *this;
    Clear();
    if (m_iAllocSize < a_rOther.m_iNumElements && !Reallocate(a_rOther.m_iNumElements)) return *this;
    for (TINT32 i = 0; i < a_rOther.m_iNumElements; i++) new (Data() + i) T(a_rOther.Data()[i]);
    m_iNumElements = a_rOther.m_iNumElements;
    return *this;
  }
  T2DynamicVector& operator=(T2DynamicVector&& a_rOther)
  {
    if (&a_rOther == this) return *this;
    FreeMemory();
    T2GenericDynamicVector::operator=(a_rOther);
    a_rOther.Forget();
    return *this;
  }

  // Destroys the elements and releases the storage (a caller's buffer is
  // only forgotten).
  void FreeMemory()
  {
    Clear();
    if (m_pAllocator) Reallocate(0);
    else Forget();
  }

  void Clear()
  {
    if constexpr (!std::is_trivially_destructible_v<T>)
      for (TINT32 i = 0; i < m_iNumElements; i++) Data()[i].~T();
    m_iNumElements = 0;
  }

  // Elements past the new capacity are destroyed first.
  TBOOL Reallocate(TINT32 a_iNewCapacity)
  {
    if constexpr (!std::is_trivially_destructible_v<T>)
    {
      if (a_iNewCapacity >= 0 && a_iNewCapacity < m_iNumElements && m_pAllocator)
      {
        for (TINT32 i = a_iNewCapacity; i < m_iNumElements; i++) Data()[i].~T();
        m_iNumElements = a_iNewCapacity;
      }
    }
    return T2GenericDynamicVector::Reallocate(a_iNewCapacity, TINT32(sizeof(T)));
  }

  TINT32 Size() const { return m_iNumElements; }
  TINT32 Capacity() const { return m_iAllocSize; }
  TBOOL IsEmpty() const { return m_iNumElements == 0; }
  using T2GenericDynamicVector::GetAllocator;
  using T2GenericDynamicVector::GetGrowSize;

  Iterator Begin() { return Iterator(this, 0); }
  Iterator End() { return Iterator(this, m_iNumElements); }
  Iterator Back()
  {
    TASSERT(m_iNumElements > 0);
    return Iterator(this, m_iNumElements - 1);
  }

  T& At(TINT32 a_iIndex)
  {
    if (!TVERIFY(a_iIndex < m_iNumElements) || a_iIndex < 0) return InvalidElement();
    return Data()[a_iIndex];
  }
  const T& At(TINT32 a_iIndex) const
  {
    if (!TVERIFY(a_iIndex < m_iNumElements) || a_iIndex < 0) return InvalidElement();
    return Data()[a_iIndex];
  }
  T& operator[](TINT32 a_iIndex) { return At(a_iIndex); }
  const T& operator[](TINT32 a_iIndex) const { return At(a_iIndex); }

  // End() when the vector cannot grow.
  Iterator PushBack(const T& a_rValue)
  {
    alignas(T) TUINT8 aCopy[sizeof(T)];
    const T* pValue = Detach(&a_rValue, aCopy);
    Iterator oResult = End();
    if (Grow(1, TINT32(sizeof(T))))
    {
      new (Data() + m_iNumElements) T(*pValue);
      oResult = Iterator(this, m_iNumElements++);
    }
    if (pValue != &a_rValue) pValue->~T();
    return oResult;
  }

  // Later elements move down one place.
  Iterator Erase(const Iterator& a_rIt)
  {
    TINT32 iIndex = a_rIt.Index();
    TUINT32 uiItemIndex = TUINT32(iIndex);
    if (!TVERIFY_TEXT(uiItemIndex < TUINT32(m_iNumElements), "uiItemIndex < m_iNumElements", "TASSERT")) return End();
    for (TINT32 i = iIndex; i < m_iNumElements - 1; i++) Data()[i] = Data()[i + 1];
    m_iNumElements--;
    Data()[m_iNumElements].~T();
    return Iterator(this, iIndex);
  }

  // Destroys [first, last) and moves the tail down bytewise.
  Iterator Erase(const Iterator& a_rFirst, const Iterator& a_rLast)
  {
    TINT32 iFirst = a_rFirst.Index();
    TINT32 iLast = a_rLast.Index();
    if (!TVERIFY(iFirst >= 0 && iFirst <= iLast && iLast <= m_iNumElements)) return End();
    if constexpr (!std::is_trivially_destructible_v<T>)
      for (TINT32 i = iFirst; i < iLast; i++) Data()[i].~T();
    if (iLast < m_iNumElements)
      memmove(static_cast<void*>(Data() + iFirst), static_cast<const void*>(Data() + iLast), size_t(m_iNumElements - iLast) * sizeof(T));
    m_iNumElements -= iLast - iFirst;
    return Iterator(this, iFirst);
  }

  // Opens a_iGapSize unconstructed places at a_iIndex; the caller constructs
  // them. False when refused.
  TBOOL InsertGap(TINT32 a_iIndex, TINT32 a_iGapSize, TBOOL a_bBytewise = std::is_trivially_copyable_v<T>)
  {
    if (!TVERIFY(a_iIndex >= 0 && a_iIndex <= m_iNumElements && a_iGapSize >= 0)) return TFALSE;
    if (m_iAllocSize >= m_iNumElements + a_iGapSize)
    {
      MoveElements(Data(), Data(), a_iIndex, a_iGapSize, a_bBytewise);
      m_iNumElements += a_iGapSize;
      return TTRUE;
    }

    if (!TVERIFY_MSG(m_pAllocator != TNULL, "Cannot reallocate a T2DynamicVector with no allocator specified!")) return TFALSE;
    TINT32 iCapacity = m_iAllocSize + a_iGapSize;
    TINT32 iGrown = m_iGrowSize < 0 ? 2 * m_iAllocSize : m_iAllocSize + m_iGrowSize;
    if (iGrown > iCapacity) iCapacity = iGrown;
    T* pNew = static_cast<T*>(AllocElements(iCapacity, TINT32(sizeof(T))));
    if (!pNew) return TFALSE;
    if (m_pData)
    {
      if (a_bBytewise)
      {
        if (a_iIndex > 0) memcpy(static_cast<void*>(pNew), m_pData, size_t(a_iIndex) * sizeof(T));
      }
      else
      {
        for (TINT32 i = 0; i < a_iIndex; i++)
        {
          new (pNew + i) T(Data()[i]);
          Data()[i].~T();
        }
      }
      MoveElements(pNew, Data(), a_iIndex, a_iGapSize, a_bBytewise);
      FreeElements(m_pData);
    }
    m_pData = pNew;
    m_iAllocSize = iCapacity;
    m_iNumElements += a_iGapSize;
    return TTRUE;
  }

  // End() when refused.
  Iterator Insert(const Iterator& a_rIt, const T& a_rValue)
  {
    TINT32 iIndex = a_rIt.Index();
    alignas(T) TUINT8 aCopy[sizeof(T)];
    const T* pValue = Detach(&a_rValue, aCopy);
    Iterator oResult = End();
    if (InsertGap(iIndex, 1))
    {
      new (Data() + iIndex) T(*pValue);
      oResult = Iterator(this, iIndex);
    }
    if (pValue != &a_rValue) pValue->~T();
    return oResult;
  }

  Iterator Find(const T& a_rValue)
  {
    for (Iterator it = Begin(); it != End(); ++it)
      if (*it == a_rValue) return it;
    return End();
  }

  // Shrinks by erasing the tail, or grows with value-initialised elements.
  void Resize(TINT32 a_iSize)
  {
    if (a_iSize < 0) a_iSize = 0;
    if (a_iSize < m_iNumElements)
    {
      Erase(Iterator(this, a_iSize), End());
      return;
    }
    if (m_iAllocSize < a_iSize && !Reallocate(a_iSize)) return;
    for (TINT32 i = m_iNumElements; i < a_iSize; i++) new (Data() + i) T();
    m_iNumElements = a_iSize;
  }

private:
  T* Data() { return static_cast<T*>(m_pData); }
  const T* Data() const { return static_cast<const T*>(m_pData); }

  void Forget()
  {
    m_pData = TNULL;
    m_iNumElements = 0;
    m_iAllocSize = 0;
  }

  // A value that lies in this vector is copied aside before the storage moves.
  const T* Detach(const T* a_pValue, TUINT8* a_pScratch) const
  {
    if (a_pValue >= Data() && a_pValue < Data() + m_iNumElements) return new (a_pScratch) T(*a_pValue);
    return a_pValue;
  }

  // Moves the elements from a_iIndex on from a_pOld to a_pNew, a_iGap places up.
  void MoveElements(T* a_pNew, T* a_pOld, TINT32 a_iIndex, TINT32 a_iGap, TBOOL a_bBytewise)
  {
    if (a_iIndex >= m_iNumElements) return;
    if (a_bBytewise)
    {
      memmove(static_cast<void*>(a_pNew + a_iIndex + a_iGap), static_cast<const void*>(a_pOld + a_iIndex),
              size_t(m_iNumElements - a_iIndex) * sizeof(T));
      return;
    }
    for (TINT32 i = m_iNumElements - 1; i >= a_iIndex; i--)
    {
      new (a_pNew + i + a_iGap) T(a_pOld[i]);
      a_pOld[i].~T();
    }
  }

  void* AllocElements(TINT32 a_iCount, TINT32 a_iElementSize);
  void FreeElements(void* a_pData);

  static T& InvalidElement()
  {
    alignas(T) static TUINT8 s_aScratch[sizeof(T)];
    return *reinterpret_cast<T*>(s_aScratch);
  }
};

// Allocator access kept out of the template.
void* T2DynamicVector_Alloc(T2Allocator* a_pAllocator, TINT32 a_iCount, TINT32 a_iElementSize);
void T2DynamicVector_Free(T2Allocator* a_pAllocator, void* a_pData);

template <class T>
void* T2DynamicVector<T>::AllocElements(TINT32 a_iCount, TINT32 a_iElementSize)
{
  return T2DynamicVector_Alloc(m_pAllocator, a_iCount, a_iElementSize);
}

template <class T>
void T2DynamicVector<T>::FreeElements(void* a_pData)
{
  T2DynamicVector_Free(m_pAllocator, a_pData);
}

}  // namespace Vorlen
