// A fixed-capacity array stored inline. It never allocates and never grows:
// an index out of range, a push onto a full vector or a pop from an empty one
// is reported and refused.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "Core/Types.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

// Keeps elements 0 to m_iNumElements - 1 constructed and the places above them as raw bytes.
// Methods therefore use placement new for raw places, assignment for live ones, and destroy by
// hand whatever leaves the range.
template <class T, TINT32 CAPACITY>
class T2Vector
{
public:
  static_assert(CAPACITY > 0);

  // A position, not an address: it keeps its index when elements are inserted or erased, and then
  // names whatever element sits there. Access goes through At, so dereferencing End() yields the
  // scratch element.
  class Iterator
  {
  public:
    Iterator() : m_iIndex(0), m_pVector(TNULL) {}
    Iterator(T2Vector* a_pVector, TINT32 a_iIndex) : m_iIndex(a_iIndex), m_pVector(a_pVector) {}

    TINT32 Index() const { return m_iIndex; }
    T& Value() const { return m_pVector->At(m_iIndex); }
    T& operator*() const { return m_pVector->At(m_iIndex); }
    T* operator->() const { return &m_pVector->At(m_iIndex); }

    TBOOL operator==(const Iterator& a_rOther) const { return m_iIndex == a_rOther.m_iIndex && m_pVector == a_rOther.m_pVector; }
    TBOOL operator!=(const Iterator& a_rOther) const { return !(*this == a_rOther); }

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
    Iterator operator+(TINT32 a_uiValue) const
    {
      TASSERT(m_iIndex + a_uiValue < m_pVector->Size());
      return Iterator(m_pVector, m_iIndex + a_uiValue);
    }

  private:
    TINT32 m_iIndex;
    T2Vector* m_pVector;
  };

  T2Vector() : m_iNumElements(0) {}
  // The count must be 0 first; the assignment then constructs the elements instead of assigning to
  // raw bytes.
  T2Vector(const T2Vector& a_rOther) : m_iNumElements(0) { *this = a_rOther; }
  ~T2Vector() { Clear(); }

  // Assigns over the elements both hold, constructs the rest and destroys a
  // longer destination's surplus.
  T2Vector& operator=(const T2Vector& a_rOther)
  {
    if (&a_rOther == this) return *this;
    // One index runs through all three loops. With 2 elements here and 5 there, 0 and 1 are
    // assigned and 2 to 4 constructed; with 5 here and 2 there, 2 to 4 are destroyed.
    TINT32 i = 0;
    for (; i < a_rOther.m_iNumElements && i < m_iNumElements; i++) *Slot(i) = *a_rOther.Slot(i);
    for (; i < a_rOther.m_iNumElements; i++) new (Slot(i)) T(*a_rOther.Slot(i));
    for (; i < m_iNumElements; i++) Slot(i)->~T();
    m_iNumElements = a_rOther.m_iNumElements;
    return *this;
  }

  void Clear()
  {
    for (TINT32 i = 0; i < m_iNumElements; i++) Slot(i)->~T();
    m_iNumElements = 0;
  }

  TINT32 Size() const { return m_iNumElements; }
  static constexpr TINT32 Capacity() { return CAPACITY; }
  TBOOL IsEmpty() const { return m_iNumElements == 0; }
  TBOOL IsFull() const { return m_iNumElements == CAPACITY; }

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
    return *Slot(a_iIndex);
  }
  const T& At(TINT32 a_iIndex) const
  {
    if (!TVERIFY(a_iIndex < m_iNumElements) || a_iIndex < 0) return InvalidElement();
    return *Slot(a_iIndex);
  }
  T& operator[](TINT32 a_iIndex) { return At(a_iIndex); }
  const T& operator[](TINT32 a_iIndex) const { return At(a_iIndex); }

  // End() when the vector is full.
  Iterator PushBack(const T& a_rValue)
  {
    if (!TVERIFY(m_iNumElements < CAPACITY)) return End();
    new (Slot(m_iNumElements)) T(a_rValue);
    // The count rises only after construction, so a throwing copy leaves the vector unchanged.
    return Iterator(this, m_iNumElements++);
  }

  void PopBack()
  {
    if (!TVERIFY(m_iNumElements > 0)) return;
    m_iNumElements--;
    Slot(m_iNumElements)->~T();
  }

  // Later elements move down one place; the order is kept.
  Iterator Erase(const Iterator& a_rIt)
  {
    TINT32 iIndex = a_rIt.Index();
    // As unsigned, -1 becomes 4294967295, so one comparison refuses both negative indices and
    // End().
    TUINT32 uiItemIndex = TUINT32(iIndex);
    if (!TVERIFY_TEXT(uiItemIndex < TUINT32(m_iNumElements), "uiItemIndex < m_iNumElements", "TASSERT")) return End();
    // Erasing index 1 of a b c d gives a c d d, and the last place is then destroyed. The returned
    // iterator keeps the index and so names the following element, or End().
    for (TINT32 i = iIndex; i < m_iNumElements - 1; i++) *Slot(i) = *Slot(i + 1);
    m_iNumElements--;
    Slot(m_iNumElements)->~T();
    return Iterator(this, iIndex);
  }

  // The last element takes the erased place.
  void EraseFast(const Iterator& a_rIt)
  {
    TINT32 iIndex = a_rIt.Index();
    TUINT32 uiItemIndex = TUINT32(iIndex);
    if (!TVERIFY_TEXT(uiItemIndex < TUINT32(m_iNumElements), "uiItemIndex < m_iNumElements", "TASSERT")) return;
    // Erasing index 1 of a b c d leaves a d c. The test avoids assigning the last element to
    // itself.
    if (iIndex != m_iNumElements - 1) *Slot(iIndex) = *Slot(m_iNumElements - 1);
    PopBack();
  }

  // Opens a_iGapSize unconstructed places at a_iIndex; the caller constructs
  // them. False when refused.
  TBOOL InsertGap(TINT32 a_iIndex, TINT32 a_iGapSize, TBOOL a_bBytewise)
  {
    if (!TVERIFY(m_iNumElements + a_iGapSize <= CAPACITY)) return TFALSE;
    if (!TVERIFY(a_iIndex >= 0 && a_iIndex <= m_iNumElements && a_iGapSize >= 0)) return TFALSE;
    if (a_iIndex < m_iNumElements)
    {
      if (a_bBytewise)
      {
        memmove(static_cast<void*>(Slot(a_iIndex + a_iGapSize)), static_cast<const void*>(Slot(a_iIndex)),
                size_t(m_iNumElements - a_iIndex) * sizeof(T));
      }
      else
      {
        // Last element first, so a target is either past the old end or already vacated. With 4
        // elements, index 1 and gap 2, 3 goes to 5, 2 to 4 and 1 to 3, leaving 1 and 2 raw.
        for (TINT32 i = m_iNumElements - 1; i >= a_iIndex; i--)
        {
          new (Slot(i + a_iGapSize)) T(*Slot(i));
          Slot(i)->~T();
        }
      }
    }
    // Counts the raw places as live, so the caller must construct them before anything reads,
    // assigns or clears the vector.
    m_iNumElements += a_iGapSize;
    return TTRUE;
  }

  // End() when refused.
  Iterator Insert(const Iterator& a_rIt, const T& a_rValue)
  {
    TINT32 iIndex = a_rIt.Index();
    // The value may be one of the elements about to move.
    const T* pValue = &a_rValue;
    // Raw bytes, so a T is constructed only when the copy is needed; that copy is then destroyed
    // by hand at the end.
    alignas(T) TUINT8 aCopy[sizeof(T)];
    TBOOL bCopied = IsElement(pValue);
    if (bCopied) pValue = new (aCopy) T(a_rValue);
    Iterator oResult = End();
    if (InsertGap(iIndex, 1, std::is_trivially_copyable_v<T>))
    {
      new (Slot(iIndex)) T(*pValue);
      oResult = Iterator(this, iIndex);
    }
    if (bCopied) pValue->~T();
    return oResult;
  }

  Iterator Find(const T& a_rValue)
  {
    for (Iterator it = Begin(); it != End(); ++it)
      if (*it == a_rValue) return it;
    return End();
  }

  void FindAndErase(const T& a_rValue)
  {
    // Only the first equal element goes; later duplicates stay.
    Iterator it = Find(a_rValue);
    if (it != End()) Erase(it);
  }

  void FindAndEraseFast(const T& a_rValue)
  {
    Iterator it = Find(a_rValue);
    if (it != End()) EraseFast(it);
  }

private:
  T* Slot(TINT32 a_iIndex) { return reinterpret_cast<T*>(m_aStorage) + a_iIndex; }
  const T* Slot(TINT32 a_iIndex) const { return reinterpret_cast<const T*>(m_aStorage) + a_iIndex; }
  TBOOL IsElement(const T* a_pValue) const { return a_pValue >= Slot(0) && a_pValue < Slot(m_iNumElements); }

  // What a refused access gets: scratch storage outside every vector.
  static T& InvalidElement()
  {
    // One per T and CAPACITY, so a value written through one refused access is seen by the next.
    alignas(T) static TUINT8 s_aScratch[sizeof(T)];
    return *reinterpret_cast<T*>(s_aScratch);
  }

  TINT32 m_iNumElements;
  // Bytes rather than an array of T, so T needs no default constructor.
  alignas(T) TUINT8 m_aStorage[sizeof(T) * CAPACITY];
};

}  // namespace Vorlen
