// A tree of named values: an ordered list of properties, each a name with an
// optional sub-name, a value and a comment. A value may itself hold a tree,
// so trees nest; nested trees are reference counted by the values holding
// them.
//
// Trees and property nodes come from free lists. Main thread only.
#pragma once

#include "Vorlen/TFreeList.h"
#include "Vorlen/TGenericDList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class TVector2;
class TVector3;
class TVector4;
}  // namespace Vorlen

class PPropertyValue;

class PProperties : public Vorlen::TObject, public Vorlen::TRefCounted
{
  TDECLARE_CLASS(PProperties, Vorlen::TObject)

public:
  class PPropertyName;
  class PPropertyValueArray;
  class PProperty;

  typedef Vorlen::TDList<PProperty> PropertyList;
  typedef PropertyList::Iterator Iterator;

  // The free list's grow count when none is given.
  static constexpr Vorlen::TINT32 DEFAULT_GROW_SIZE = 8;

  // Null when the heap is exhausted (no constructor runs then).
  static void* operator new(size_t a_uiSize) noexcept;
  static void operator delete(void* a_pMem, size_t a_uiSize);
  static void* operator new(size_t, void* a_pMem) { return a_pMem; }
  static void operator delete(void*, void*) {}
  // Pre-allocates a_iCapacity trees; a grow count below 1 keeps the default,
  // so that the list grows once its items are used.
  static void SetupFreeList(Vorlen::TINT32 a_iCapacity, Vorlen::TINT32 a_iGrowSize);
  static Vorlen::TFreeList ms_oFreeList;

  PProperties();
  explicit PProperties(PProperties* a_pParent);
  ~PProperties();

  PProperties(const PProperties&) = delete;
  PProperties& operator=(const PProperties&) = delete;

  PProperties* GetParent() const { return m_pParent; }
  // Properties added since the last Clear (AddPropertyNode does not count).
  Vorlen::TINT32 GetCount() const { return m_iCount; }

  PropertyList& GetProperties() { return m_oProperties; }
  const PropertyList& GetProperties() const { return m_oProperties; }
  Iterator Begin() const;
  Iterator End() const;

  // Appends a property (duplicates are kept) and returns its value.
  PPropertyValue* AddProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue);
  PPropertyValue* AddProperty(const Vorlen::TPString8& a_rText, const PPropertyValue& a_rValue);
  PPropertyValue* AddProperty(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName, const PPropertyValue& a_rValue);
  // The line number is not kept.
  PPropertyValue* AddProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const Vorlen::TPString8& a_rComment,
                              Vorlen::TINT32 a_iLine);
  PPropertyValue* AddProperty(const Vorlen::TPString8& a_rText, const PPropertyValue& a_rValue, const Vorlen::TPString8& a_rComment);
  PPropertyValue* AddProperty(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName, const PPropertyValue& a_rValue,
                              const Vorlen::TPString8& a_rComment);
  PPropertyValue* AddProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const char* a_szComment);
  PPropertyValue* AddProperty(const Vorlen::TPString8& a_rText, const PPropertyValue& a_rValue, const char* a_szComment);
  PPropertyValue* AddProperty(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName, const PPropertyValue& a_rValue,
                              const char* a_szComment);
  // Appends a built property; the count is not changed.
  void AddPropertyNode(PProperty* a_pProperty);

  // The value of the first property with an equal name, or null.
  PPropertyValue* FindProperty(const PPropertyName& a_rName);
  const PPropertyValue* FindProperty(const PPropertyName& a_rName) const;
  PPropertyValue* FindProperty(const Vorlen::TPString8& a_rText);
  const PPropertyValue* FindProperty(const Vorlen::TPString8& a_rText) const;
  PPropertyValue* FindProperty(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName);
  const PPropertyValue* FindProperty(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName) const;
  // The sub-name is the index printed with "%i".
  PPropertyValue* FindProperty(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex);
  const PPropertyValue* FindProperty(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex) const;

  // From a_rIterator on (start it at Begin()), the next property whose name
  // part is a_rName; the iterator is left after it. Null at the end.
  PProperty* FindNextProperty(const Vorlen::TPString8& a_rName, Iterator& a_rIterator) const;
  // The same, giving the property's tree when its value holds one.
  PProperties* FindNextProperties(const Vorlen::TPString8& a_rName, Iterator& a_rIterator) const;

  // FindProperty, then the value only when its tag is exactly a_pType.
  PPropertyValue* FindPropertyOfType(const Vorlen::TPString8& a_rText, Vorlen::TClass* a_pType);
  const PPropertyValue* FindPropertyOfType(const Vorlen::TPString8& a_rText, Vorlen::TClass* a_pType) const;
  PPropertyValue* FindPropertyOfType(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName, Vorlen::TClass* a_pType);
  const PPropertyValue* FindPropertyOfType(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName,
                                           Vorlen::TClass* a_pType) const;
  PPropertyValue* FindPropertyOfType(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex, Vorlen::TClass* a_pType);
  const PPropertyValue* FindPropertyOfType(const Vorlen::TPString8& a_rName, Vorlen::TINT32 a_iIndex, Vorlen::TClass* a_pType) const;

  // The property's tree when its value holds one, else null.
  PProperties* GetOptionalProperties(const Vorlen::TPString8& a_rText) const;

  // Reads the property into a_rOut when it exists and converts; a_rOut is
  // left alone otherwise.
  Vorlen::TBOOL GetOptional(Vorlen::TBOOL& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(Vorlen::TINT32& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(Vorlen::TUINT32& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(Vorlen::TFLOAT& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(const Vorlen::TWCHAR*& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(Vorlen::TPString8& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(Vorlen::TVector2& a_rOut, const Vorlen::TPString8& a_rText) const;
  Vorlen::TBOOL GetOptional(Vorlen::TVector3& a_rOut, const Vorlen::TPString8& a_rText) const;
  // Three floats (w = 1) or four.
  Vorlen::TBOOL GetOptional(Vorlen::TVector4& a_rOut, const Vorlen::TPString8& a_rText) const;
  // Exactly four floats.
  Vorlen::TBOOL GetOptionalStrict(Vorlen::TVector4& a_rOut, const Vorlen::TPString8& a_rText) const;

  // Assigns the first property with an equal name, or appends one.
  PPropertyValue* SetProperty(const PPropertyName& a_rName, const PPropertyValue& a_rValue);
  PPropertyValue* SetProperty(const Vorlen::TPString8& a_rText, const PPropertyValue& a_rValue);
  PPropertyValue* SetProperty(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName, const PPropertyValue& a_rValue);

  // Orders by name text, a name without sub-name before the same name with
  // one, then by sub-name text; stable.
  void Sort();
  // Deletes every property.
  void Clear();

private:
  PProperty* Find(const PPropertyName& a_rName) const;
  PPropertyValue* Append(const PPropertyName& a_rName, const PPropertyValue& a_rValue, const Vorlen::TPString8& a_rComment);

  PProperties* m_pParent;
  PropertyList m_oProperties;
  Vorlen::TINT32 m_iCount;
};

// A name and an optional sub-name, both pooled: equal texts are equal
// entries, so names compare by identity.
class PProperties::PPropertyName
{
public:
  PPropertyName() = default;
  // Split of the text form "name" or "name[sub]".
  explicit PPropertyName(const Vorlen::TPString8& a_rText);
  PPropertyName(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName) : m_oName(a_rName), m_oSubName(a_rSubName) {}
  PPropertyName(const PPropertyName&) = default;
  PPropertyName& operator=(const PPropertyName&) = default;
  ~PPropertyName() = default;

  // The name is the text before the first '[' (the whole text without one);
  // the sub-name the text up to the next ']', left alone without one.
  void Split(const Vorlen::TPString8& a_rText);

  const Vorlen::TPString8& GetName() const { return m_oName; }
  const Vorlen::TPString8& GetSubName() const { return m_oSubName; }
  void SetName(const Vorlen::TPString8& a_rName) { m_oName = a_rName; }
  void SetSubName(const Vorlen::TPString8& a_rSubName) { m_oSubName = a_rSubName; }

  // The text form: name, then "[sub]" when there is a sub-name.
  Vorlen::TPString8 GetString() const;
  Vorlen::TPString8 GetFullName() const { return GetString(); }

  Vorlen::TBOOL operator==(const PPropertyName& a_rOther) const
  {
    return m_oName == a_rOther.m_oName && m_oSubName == a_rOther.m_oSubName;
  }
  Vorlen::TBOOL operator!=(const PPropertyName& a_rOther) const { return !(*this == a_rOther); }
  // By pooled entry addresses, name first: stable while the entries live,
  // not alphabetical.
  Vorlen::TBOOL operator<(const PPropertyName& a_rOther) const;
  Vorlen::TBOOL operator>(const PPropertyName& a_rOther) const;

private:
  Vorlen::TPString8 m_oName;
  Vorlen::TPString8 m_oSubName;
};

// A new string: a_rLeft, then the name's text form.
Vorlen::TString8 operator+(const Vorlen::TString8& a_rLeft, const PProperties::PPropertyName& a_rRight);

#include "Plugins/PPropertyParser/PPropertyValue.h"
