// The older growable array on the memory manager's aligned allocation.
// Elements move between buffers as raw bytes. Elements still held are
// destroyed with the array (and by Clear), so owning types such as strings
// are released.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "Core/TMemory.h"
#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

template <class T>
class TArray
{
public:
  class Iterator
  {
  public:
    Iterator() : m_iIndex(-1), m_poArray(TNULL) {}
    Iterator(TArray* a_poArray, TINT32 a_iIndex) : m_iIndex(a_iIndex), m_poArray(a_poArray) {}

    TINT32 Index() const { return m_iIndex; }
    TBOOL IsOver() const { return m_iIndex == -1 || !m_poArray || m_iIndex >= m_poArray->m_iNumElements; }

    T& Current() const { return **this; }
    T& operator*() const
    {
      TASSERT(m_iIndex >= 0);
      TASSERT(m_poArray);
      if (!m_poArray) return InvalidElement();
      TASSERT(m_iIndex < m_poArray->m_iNumElements);
      if (m_iIndex < 0 || m_iIndex >= m_poArray->m_iNumElements) return InvalidElement();
      return m_poArray->m_pData[m_iIndex];
    }
    T* operator->() const { return &**this; }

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
    TBOOL operator==(const Iterator& a_rOther) const { return m_iIndex == a_rOther.m_iIndex && m_poArray == a_rOther.m_poArray; }
    TBOOL operator!=(const Iterator& a_rOther) const { return !(*this == a_rOther); }

  private:
    TINT32 m_iIndex;
    TArray* m_poArray;
  };

  TArray(TINT32 a_iGrowSize = 10, TINT32 a_iInitialSize = 0)
      : m_iGrowSize(a_iGrowSize), m_iNumElements(0), m_iNumAllocElements(0), m_pData(TNULL)
  {
    if (a_iInitialSize > 0)
    {
      m_pData = Allocate(a_iInitialSize);
      if (m_pData) m_iNumAllocElements = a_iInitialSize;
    }
    else
    {
      TASSERT(m_iGrowSize != 0);
    }
  }

  // Copies the elements into storage of the copy's own.
  TArray(const TArray& a_rOther) : m_iGrowSize(a_rOther.m_iGrowSize), m_iNumElements(0), m_iNumAllocElements(0), m_pData(TNULL)
  {
    *this = a_rOther;
  }

  ~TArray()
  {
    DestroyElements(0, m_iNumElements);
    TFree(m_pData);
  }

  TArray& operator=(const TArray& a_rOther)
  {
    if (&a_rOther == this) return *this;
    Clear();
    if (m_iNumAllocElements < a_rOther.m_iNumElements) Resize(a_rOther.m_iNumElements);
    if (m_iNumAllocElements < a_rOther.m_iNumElements) return *this;
    for (TINT32 i = 0; i < a_rOther.m_iNumElements; i++) new (m_pData + i) T(a_rOther.m_pData[i]);
    m_iNumElements = a_rOther.m_iNumElements;
    return *this;
  }

  // Sets the storage to a_iSize elements. A size below the count is
  // reported, and the elements past it are dropped.
  void Resize(TINT32 a_iSize)
  {
    if (a_iSize <= 0)
    {
      DestroyElements(0, m_iNumElements);
      TFree(m_pData);
      m_pData = TNULL;
      m_iNumAllocElements = 0;
      m_iNumElements = 0;
      return;
    }
    T* pNew = Allocate(a_iSize);
    if (!pNew) return;
    TINT32 iKept = m_iNumElements < a_iSize ? m_iNumElements : a_iSize;
    if (iKept > 0) memcpy(static_cast<void*>(pNew), static_cast<const void*>(m_pData), size_t(iKept) * sizeof(T));
    m_iNumAllocElements = a_iSize;
    TASSERT(m_iNumElements <= m_iNumAllocElements);
    if (m_iNumElements > iKept)
    {
      DestroyElements(iKept, m_iNumElements);
      m_iNumElements = iKept;
    }
    TFree(m_pData);
    m_pData = pNew;
  }

  // False when there is no room and none can be made.
  TBOOL Grow(TINT32 a_iCount)
  {
    if (m_iNumAllocElements >= m_iNumElements + a_iCount) return TTRUE;
    if (!TVERIFY(m_iGrowSize != 0)) return TFALSE;
    TINT32 iSize = m_iNumAllocElements + m_iGrowSize;
    if (iSize < m_iNumElements + a_iCount) iSize = m_iNumElements + a_iCount;
    Resize(iSize);
    return m_iNumAllocElements >= m_iNumElements + a_iCount;
  }

  T& Push(const T& a_rValue)
  {
    alignas(T) TUINT8 aCopy[sizeof(T)];
    const T* pValue = Detach(&a_rValue, aCopy);
    T* pElement = &InvalidElement();
    if (Grow(1))
    {
      pElement = new (m_pData + m_iNumElements) T(*pValue);
      m_iNumElements++;
    }
    if (pValue != &a_rValue) pValue->~T();
    return *pElement;
  }

  // The address of the element that was last; null when the array is empty.
  T* Pop()
  {
    if (!TVERIFY(m_iNumElements >= 1)) return TNULL;
    return m_pData + --m_iNumElements;
  }

  T& At(TINT32 a_iIndex)
  {
    TASSERT(a_iIndex >= 0);
    TASSERT(a_iIndex < m_iNumElements);
    if (a_iIndex < 0 || a_iIndex >= m_iNumElements) return InvalidElement();
    return m_pData[a_iIndex];
  }
  const T& At(TINT32 a_iIndex) const
  {
    TASSERT(a_iIndex >= 0);
    TASSERT(a_iIndex < m_iNumElements);
    if (a_iIndex < 0 || a_iIndex >= m_iNumElements) return InvalidElement();
    return m_pData[a_iIndex];
  }
  T& operator[](TINT32 a_iIndex) { return At(a_iIndex); }
  const T& operator[](TINT32 a_iIndex) const { return At(a_iIndex); }

  // Opens a_iCount unconstructed places at a_iIndex; false when refused.
  TBOOL InsertGap(TINT32 a_iIndex, TINT32 a_iCount)
  {
    TASSERT(a_iIndex >= 0);
    TASSERT(a_iIndex <= m_iNumElements);
    TASSERT(a_iCount >= 0);
    if (a_iIndex < 0 || a_iIndex > m_iNumElements || a_iCount < 0) return TFALSE;
    if (a_iCount == 0) return TTRUE;
    if (!Grow(a_iCount)) return TFALSE;
    if (a_iIndex < m_iNumElements)
      memmove(static_cast<void*>(m_pData + a_iIndex + a_iCount), static_cast<const void*>(m_pData + a_iIndex),
              size_t(m_iNumElements - a_iIndex) * sizeof(T));
    m_iNumElements += a_iCount;
    return TTRUE;
  }

  // An iterator at the new element; one that is over when refused.
  Iterator Insert(const Iterator& a_rIt, const T& a_rValue)
  {
    TINT32 iIndex = a_rIt.Index();
    TASSERT(iIndex >= 0);
    TASSERT(iIndex <= m_iNumElements);
    alignas(T) TUINT8 aCopy[sizeof(T)];
    const T* pValue = Detach(&a_rValue, aCopy);
    Iterator oResult(this, -1);
    if (InsertGap(iIndex, 1))
    {
      new (m_pData + iIndex) T(*pValue);
      oResult = Iterator(this, iIndex);
    }
    if (pValue != &a_rValue) pValue->~T();
    return oResult;
  }

  // Count 0; the storage stays.
  void Clear()
  {
    DestroyElements(0, m_iNumElements);
    m_iNumElements = 0;
  }

  // No elements and no storage (Resize(0)).
  void FreeArray() { Resize(0); }

  TINT32 Size() const { return m_iNumElements; }
  TINT32 GetNumAllocElements() const { return m_iNumAllocElements; }
  TINT32 GetGrowSize() const { return m_iGrowSize; }
  void SetGrowSize(TINT32 a_iGrowSize) { m_iGrowSize = a_iGrowSize; }

  // At index 0, or at -1 (already over) when the array is empty.
  Iterator Begin() { return Iterator(this, m_iNumElements > 0 ? 0 : -1); }

private:
  static T* Allocate(TINT32 a_iCount)
  {
    TINT64 iBytes = TINT64(a_iCount) * TINT64(sizeof(T));
    if (iBytes > 0xFFFFFF00) return TNULL;
    return static_cast<T*>(TMemalign(TUINT32(iBytes), TUINT32(alignof(T))));
  }

  void DestroyElements(TINT32 a_iFrom, TINT32 a_iTo)
  {
    if constexpr (!std::is_trivially_destructible_v<T>)
      for (TINT32 i = a_iFrom; i < a_iTo; i++) m_pData[i].~T();
  }

  // A value that lies in this array is copied aside before the storage moves.
  const T* Detach(const T* a_pValue, TUINT8* a_pScratch) const
  {
    if (m_pData && a_pValue >= m_pData && a_pValue < m_pData + m_iNumElements) return new (a_pScratch) T(*a_pValue);
    return a_pValue;
  }

  static T& InvalidElement()
  {
    alignas(T) static TUINT8 s_aScratch[sizeof(T)];
    return *reinterpret_cast<T*>(s_aScratch);
  }

  TINT32 m_iGrowSize;
  TINT32 m_iNumElements;
  TINT32 m_iNumAllocElements;
  T* m_pData;
};

}  // namespace Vorlen
