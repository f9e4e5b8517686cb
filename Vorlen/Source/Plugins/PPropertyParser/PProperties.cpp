/*
 * Builds, searches, edits and sorts an ordered tree of named values. The AddProperty overloads
 * turn their name arguments into a PPropertyName and meet in Append, which links a new node at the
 * list's tail. The lookups meet in Find, a walk from the head, and the GetOptional family adds a
 * conversion to that. Value pointers handed out point into the nodes, so they last until Clear,
 * the destructor or another delete removes the node. Trees and nodes come from two static free
 * lists that can be sized beforehand. Sort relinks the same nodes in name order.
 */
#include "Plugins/PPropertyParser/PProperties.h"

#include "Core/TMemory.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "Vorlen/TArray.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(PProperties, TObject, 0, 1)

TFreeList PProperties::ms_oFreeList(sizeof(PProperties), 0, PProperties::DEFAULT_GROW_SIZE, "PProperties");
TFreeList PProperties::PProperty::ms_oFreeList(sizeof(PProperties::PProperty), 0, PProperties::DEFAULT_GROW_SIZE, "PProperty");

namespace {

void SetupList(TFreeList& a_rList, TINT32 a_iCapacity, TINT32 a_iGrowSize)
{
  a_rList.SetCapacity(a_iCapacity);
  // A grow size of 0 or less sets 8 again, even over a larger size set by an earlier call.
  a_rList.SetGrowSize(a_iGrowSize > 0 ? a_iGrowSize : PProperties::DEFAULT_GROW_SIZE);
}

// Items of the list's size come from the list; others from the engine heap.
void FreeItem(TFreeList& a_rList, void* a_pMem, size_t a_uiSize)
{
  if (!a_pMem) return;
  // The size tells where the memory came from. An object of a derived class with more members is
  // larger than a list item and has to go back to the heap, or the list would later hand out a
  // block of the wrong size.
  if (a_uiSize == size_t(a_rList.GetItemSize()))
    a_rList.Free(a_pMem);
  else
    TFree(a_pMem);
}

// Prints the index the way the reader prints an integer sub-name, so 3 becomes "3" and matches a
// property written as item[3].
TPString8 IndexName(TINT32 a_iIndex)
{
  TString8 oText;
  oText.Format("%i", a_iIndex);
  return TPString8(oText.GetString());
}

}  // namespace

// Allocation

void* PProperties::operator new(size_t a_uiSize) noexcept
{
  // Pairs with operator delete below: the size that picks the source here picks the destination in
  // FreeItem.
  return ms_oFreeList.Allocate(TUINT32(a_uiSize));
}

void PProperties::operator delete(void* a_pMem, size_t a_uiSize)
{
  FreeItem(ms_oFreeList, a_pMem, a_uiSize);
}

void PProperties::SetupFreeList(TINT32 a_iCapacity, TINT32 a_iGrowSize)
{
  SetupList(ms_oFreeList, a_iCapacity, a_iGrowSize);
}

void* PProperties::PProperty::operator new(size_t a_uiSize) noexcept
{
  return ms_oFreeList.Allocate(TUINT32(a_uiSize));
}

void PProperties::PProperty::operator delete(void* a_pMem, size_t a_uiSize)
{
  FreeItem(ms_oFreeList, a_pMem, a_uiSize);
}

void PProperties::PProperty::SetupFreeList(TINT32 a_iCapacity, TINT32 a_iGrowSize)
{
  SetupList(ms_oFreeList, a_iCapacity, a_iGrowSize);
}

// The tree

PProperties::PProperties() : m_pParent(TNULL), m_iCount(0) {}

// The parent is a plain pointer and no reference is taken on it, so a child does not keep its
// parent alive. A counted reference would form a cycle once a value in the parent holds the child.
PProperties::PProperties(PProperties* a_pParent) : m_pParent(a_pParent), m_iCount(0) {}

// The list only links the nodes, so they are deleted through Clear. Each value then gives up its
// hold on a nested tree.
PProperties::~PProperties()
{
  Clear();
}

PProperties::Iterator PProperties::Begin() const
{
  return Iterator(m_oProperties.Begin());
}

PProperties::Iterator PProperties::End() const
{
  return Iterator(m_oProperties.End());
}

void PProperties::Clear()
{
  while (!m_oProperties.IsEmpty())
  {
    PProperty* pProperty = m_oProperties.Head();
    // Unlinked before the delete, so that the list never points at a freed node.
    pProperty->Remove();
    delete pProperty;
  }
  m_iCount = 0;
}

// The adding overloads that take a name end here. The node stores its own name, value and comment,
// so the arguments may be temporaries, and the result points at the stored value, not at a_rValue.
// No search for an equal name is made. Null means that the node could not be allocated; list and
// count are then unchanged.
PPropertyValue* PProperties::Append(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const TPString8& a_rComment)
{
  PProperty* pProperty = new PProperty(a_rName, a_rValue, a_rComment);
  if (!pProperty) return TNULL;
  m_oProperties.InsertTail(pProperty);
  m_iCount++;
  return pProperty->GetValue();
}

PPropertyValue* PProperties::AddProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue)
{
  return Append(a_rName, a_rValue, TPString8());
}

// The text is split, so "size[x]" adds the name "size" with the sub-name "x". The overload taking
// two strings uses both as they are, brackets included.
PPropertyValue* PProperties::AddProperty(const TPString8& a_rText, const PPropertyValue& a_rValue)
{
  return Append(PPropertyName(a_rText), a_rValue, TPString8());
}

PPropertyValue* PProperties::AddProperty(const TPString8& a_rName, const TPString8& a_rSubName, const PPropertyValue& a_rValue)
{
  return Append(PPropertyName(a_rName, a_rSubName), a_rValue, TPString8());
}

PPropertyValue* PProperties::AddProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const TPString8& a_rComment,
                                         TINT32)
{
  return Append(a_rName, a_rValue, a_rComment);
}

PPropertyValue* PProperties::AddProperty(const TPString8& a_rText, const PPropertyValue& a_rValue, const TPString8& a_rComment)
{
  return Append(PPropertyName(a_rText), a_rValue, a_rComment);
}

PPropertyValue* PProperties::AddProperty(const TPString8& a_rName, const TPString8& a_rSubName, const PPropertyValue& a_rValue,
                                         const TPString8& a_rComment)
{
  return Append(PPropertyName(a_rName, a_rSubName), a_rValue, a_rComment);
}

PPropertyValue* PProperties::AddProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const char* a_szComment)
{
  return Append(a_rName, a_rValue, TPString8(a_szComment));
}

PPropertyValue* PProperties::AddProperty(const TPString8& a_rText, const PPropertyValue& a_rValue, const char* a_szComment)
{
  return Append(PPropertyName(a_rText), a_rValue, TPString8(a_szComment));
}

PPropertyValue* PProperties::AddProperty(const TPString8& a_rName, const TPString8& a_rSubName, const PPropertyValue& a_rValue,
                                         const char* a_szComment)
{
  return Append(PPropertyName(a_rName, a_rSubName), a_rValue, TPString8(a_szComment));
}

// The tree takes over the node and deletes it in Clear, so the node must come from PProperty's
// operator new and be in no other list. Null is ignored.
void PProperties::AddPropertyNode(PProperty* a_pProperty)
{
  if (!a_pProperty) return;
  m_oProperties.InsertTail(a_pProperty);
}

// Lookups

PProperties::PProperty* PProperties::Find(const PPropertyName& a_rName) const
{
  // Linear from the head, stopping at the first match, so the earliest of several equal names is
  // found. Later duplicates need a walk, as with FindNextProperty.
  for (PProperty* pProperty = m_oProperties.Begin(); pProperty != m_oProperties.End(); pProperty = PropertyList::Next(pProperty))
    if (pProperty->GetName() == a_rName) return pProperty;
  return TNULL;
}

PPropertyValue* PProperties::FindProperty(const PPropertyName& a_rName)
{
  PProperty* pProperty = Find(a_rName);
  return pProperty ? pProperty->GetValue() : TNULL;
}

const PPropertyValue* PProperties::FindProperty(const PPropertyName& a_rName) const
{
  const PProperty* pProperty = Find(a_rName);
  return pProperty ? pProperty->GetValue() : TNULL;
}

PPropertyValue* PProperties::FindProperty(const TPString8& a_rText)
{
  return FindProperty(PPropertyName(a_rText));
}

const PPropertyValue* PProperties::FindProperty(const TPString8& a_rText) const
{
  return FindProperty(PPropertyName(a_rText));
}

PPropertyValue* PProperties::FindProperty(const TPString8& a_rName, const TPString8& a_rSubName)
{
  return FindProperty(PPropertyName(a_rName, a_rSubName));
}

const PPropertyValue* PProperties::FindProperty(const TPString8& a_rName, const TPString8& a_rSubName) const
{
  return FindProperty(PPropertyName(a_rName, a_rSubName));
}

// Index 3 looks for name[3]. Each call prints the index and walks the list again, so a loop over
// many indices costs more than one pass with an iterator.
PPropertyValue* PProperties::FindProperty(const TPString8& a_rName, TINT32 a_iIndex)
{
  return FindProperty(PPropertyName(a_rName, IndexName(a_iIndex)));
}

const PPropertyValue* PProperties::FindProperty(const TPString8& a_rName, TINT32 a_iIndex) const
{
  return FindProperty(PPropertyName(a_rName, IndexName(a_iIndex)));
}

// Only the name part is compared, so item, item[0] and item[1] all match "item". The iterator
// moves on before the test, which lets the next call resume after the match. With a[0], b, a[1]
// and the name "a", the first call returns a[0] and rests on b, the second skips b and returns
// a[1], and the third returns null.
PProperties::PProperty* PProperties::FindNextProperty(const TPString8& a_rName, Iterator& a_rIterator) const
{
  const Iterator oEnd = End();
  while (a_rIterator != oEnd)
  {
    PProperty* pProperty = &*a_rIterator;
    ++a_rIterator;
    if (pProperty->GetName().GetName() == a_rName) return pProperty;
  }
  return TNULL;
}

// Null has two causes: no further match, or a match whose value holds no tree. If the iterator is
// not at End() after a null, it was the second, and the search can go on.
PProperties* PProperties::FindNextProperties(const TPString8& a_rName, Iterator& a_rIterator) const
{
  PProperty* pProperty = FindNextProperty(a_rName, a_rIterator);
  return pProperty ? pProperty->GetValue()->GetProperties() : TNULL;
}

// Only the first property of that name is tested. If its type differs the result is null, even
// when a later duplicate has the type.
PPropertyValue* PProperties::FindPropertyOfType(const TPString8& a_rText, TClass* a_pType)
{
  PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->IsType(a_pType) ? pValue : TNULL;
}

const PPropertyValue* PProperties::FindPropertyOfType(const TPString8& a_rText, TClass* a_pType) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->IsType(a_pType) ? pValue : TNULL;
}

PPropertyValue* PProperties::FindPropertyOfType(const TPString8& a_rName, const TPString8& a_rSubName, TClass* a_pType)
{
  PPropertyValue* pValue = FindProperty(a_rName, a_rSubName);
  return pValue && pValue->IsType(a_pType) ? pValue : TNULL;
}

const PPropertyValue* PProperties::FindPropertyOfType(const TPString8& a_rName, const TPString8& a_rSubName, TClass* a_pType) const
{
  const PPropertyValue* pValue = FindProperty(a_rName, a_rSubName);
  return pValue && pValue->IsType(a_pType) ? pValue : TNULL;
}

PPropertyValue* PProperties::FindPropertyOfType(const TPString8& a_rName, TINT32 a_iIndex, TClass* a_pType)
{
  PPropertyValue* pValue = FindProperty(a_rName, a_iIndex);
  return pValue && pValue->IsType(a_pType) ? pValue : TNULL;
}

const PPropertyValue* PProperties::FindPropertyOfType(const TPString8& a_rName, TINT32 a_iIndex, TClass* a_pType) const
{
  const PPropertyValue* pValue = FindProperty(a_rName, a_iIndex);
  return pValue && pValue->IsType(a_pType) ? pValue : TNULL;
}

// No reference is added for the caller, so the tree is sure to last only while a value holds it.
PProperties* PProperties::GetOptionalProperties(const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue ? pValue->GetProperties() : TNULL;
}

// A missing property and one that does not convert both give false, so callers store the default
// first: with iWidth = 640 and no "width" property, iWidth stays 640. The text is split, so
// "size[x]" reads a sub-named property. The overloads below work the same way.
TBOOL PProperties::GetOptional(TBOOL& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->Get(a_rOut);
}

TBOOL PProperties::GetOptional(TINT32& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->Get(a_rOut);
}

TBOOL PProperties::GetOptional(TUINT32& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->Get(a_rOut);
}

TBOOL PProperties::GetOptional(TFLOAT& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->Get(a_rOut);
}

TBOOL PProperties::GetOptional(const TWCHAR*& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->Get(a_rOut);
}

TBOOL PProperties::GetOptional(TPString8& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->Get(a_rOut);
}

TBOOL PProperties::GetOptional(TVector2& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->GetVector2(a_rOut);
}

TBOOL PProperties::GetOptional(TVector3& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->GetVector3(a_rOut);
}

TBOOL PProperties::GetOptional(TVector4& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->GetVector4(a_rOut);
}

// Differs from GetOptional for three floats: {1, 2, 3} reads there as (1, 2, 3, 1) but fails here.
TBOOL PProperties::GetOptionalStrict(TVector4& a_rOut, const TPString8& a_rText) const
{
  const PPropertyValue* pValue = FindProperty(a_rText);
  return pValue && pValue->GetVector4Strict(a_rOut);
}

// An existing property is overwritten in place: its position, its comment and the count stay, and
// value pointers obtained earlier see the new value. Later duplicates are not touched.
PPropertyValue* PProperties::SetProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue)
{
  PPropertyValue* pValue = FindProperty(a_rName);
  if (!pValue) return Append(a_rName, a_rValue, TPString8());
  *pValue = a_rValue;
  return pValue;
}

PPropertyValue* PProperties::SetProperty(const TPString8& a_rText, const PPropertyValue& a_rValue)
{
  return SetProperty(PPropertyName(a_rText), a_rValue);
}

PPropertyValue* PProperties::SetProperty(const TPString8& a_rName, const TPString8& a_rSubName, const PPropertyValue& a_rValue)
{
  return SetProperty(PPropertyName(a_rName, a_rSubName), a_rValue);
}

// Sorting

namespace {

// While Sort runs, the node is in no list and this entry is the way back to it, so each entry has
// to be relinked at the end.
struct SortEntry
{
  PProperties::PPropertyName oName;
  PProperties::PProperty* pProperty;
};

// By name text; a name without sub-name before the same name with one; then
// by sub-name text.
TINT32 CompareNames(const PProperties::PPropertyName& a_rA, const PProperties::PPropertyName& a_rB)
{
  // Compares the characters. PPropertyName's operator< would give pool address order instead.
  const TINT32 iName = a_rA.GetName().GetString8().Compare(a_rB.GetName().GetString());
  if (iName != 0) return iName;
  // Two equal names without sub-names also give -1, not 0. Sort passes the already placed entry
  // first, so the newcomer goes after it and the order stays stable.
  if (a_rA.GetSubName().IsEmpty()) return -1;
  if (a_rB.GetSubName().IsEmpty()) return 1;
  return a_rA.GetSubName().GetString8().Compare(a_rB.GetSubName().GetString());
}

}  // namespace

// An insertion sort with a binary search for the place. Nodes are unlinked one by one, put into
// the array in order, then linked back. The list b, a[2], a, a[10] becomes a, a[10], a[2], b;
// sub-names sort as text, so "10" comes before "2". Nodes are moved and not copied, so value
// pointers stay valid.
void PProperties::Sort()
{
  // The count is only a first guess at the size, since nodes from AddPropertyNode are not in it.
  TArray<SortEntry> oSorted(m_iCount > 0 ? m_iCount : 1);
  while (!m_oProperties.IsEmpty())
  {
    PProperty* pProperty = m_oProperties.Head();
    pProperty->Remove();

    const PPropertyName& rName = pProperty->GetName();
    TINT32 iLow = 0;
    TINT32 iHigh = oSorted.Size();
    while (iLow < iHigh)
    {
      // Entries before iLow belong before the new one and entries from iHigh on belong after it.
      // Each step keeps this true until the two meet.
      const TINT32 iMiddle = (iLow + iHigh) / 2;
      const TINT32 iOrder = CompareNames(oSorted[iMiddle].oName, rName);
      if (iOrder < 0)
      {
        iLow = iMiddle + 1;
      }
      else if (iOrder > 0)
      {
        iHigh = iMiddle;
      }
      else
      {
        // After every equal one: the sort is stable.
        iLow = iMiddle + 1;
        while (iLow < oSorted.Size() && CompareNames(oSorted[iLow].oName, rName) == 0) iLow++;
        break;
      }
    }
    TArray<SortEntry>::Iterator oAt(&oSorted, iLow);
    // An iterator that is over means the insert failed. The node is unlinked at this point and
    // would be lost if it were not put back.
    if (oSorted.Insert(oAt, SortEntry{rName, pProperty}).IsOver())
    {
      // No room to sort: this and the rest keep their order, after the
      // sorted ones.
      m_oProperties.InsertHead(pProperty);
      break;
    }
  }

  // Anything kept back goes after the sorted ones, in its order.
  PropertyList oRest;
  // Finds nothing after a complete sort. After a failed insert it empties the list, so that the
  // sorted nodes can be appended first.
  while (!m_oProperties.IsEmpty())
  {
    PProperty* pProperty = m_oProperties.Head();
    pProperty->Remove();
    oRest.InsertTail(pProperty);
  }
  for (TINT32 i = 0; i < oSorted.Size(); i++) m_oProperties.InsertTail(oSorted[i].pProperty);
  // Every node is back in the list after this, whether or not the sort was completed, so m_iCount
  // needs no change.
  while (!oRest.IsEmpty())
  {
    PProperty* pProperty = oRest.Head();
    pProperty->Remove();
    m_oProperties.InsertTail(pProperty);
  }
}
