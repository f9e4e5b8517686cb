// Binary property trees: records inside loaded resource files, read in place
// (their 32-bit pointers were relocated by the loader), or converted into
// PProperties trees.
//
// A tree reached through GetMainFromKVZ has been checked against the file's
// memory: every record, array and text it leads to lies inside the file.
//
// The destructors state what a record owns when records are built on the
// heap; records inside a loaded file are never destroyed.
#pragma once

#include "Core/TPtr32.h"
#include "Plugins/PPropertyParser/PProperties.h"

namespace Vorlen {
class TKVZ;
}

class PBProperties;
class PBPropertyValueArray;

class PBPropertyName
{
public:
  PBPropertyName() = default;
  explicit PBPropertyName(const char* a_szName) : m_szName(a_szName) {}
  ~PBPropertyName();

  PBPropertyName(const PBPropertyName&) = delete;
  PBPropertyName& operator=(const PBPropertyName&) = delete;

  const char* GetString() const { return m_szName; }
  Vorlen::TBOOL operator==(const char* a_szName) const;

  // A new name with this text and no sub-name.
  PProperties::PPropertyName* ToPPropertyName() const;

private:
  friend class PBPropertyCheck;
  Vorlen::TPtr32<const char> m_szName;
};

class PBPropertyValue
{
public:
  enum class Type : Vorlen::TUINT32
  {
    Int = 0,
    UInt32 = 1,
    Float = 2,
    Bool = 3,
    Properties = 4,
    PropertyName = 5,
    Array = 6,
    String = 7,
    LocaleString = 8,
  };

  PBPropertyValue() : m_eType(Type::Int), m_uiPayload(0) {}
  PBPropertyValue(Type a_eType, Vorlen::TUINT32 a_uiPayload) : m_eType(a_eType), m_uiPayload(a_uiPayload) {}
  ~PBPropertyValue();

  PBPropertyValue(const PBPropertyValue&) = delete;
  PBPropertyValue& operator=(const PBPropertyValue&) = delete;

  Type GetType() const { return m_eType; }
  Vorlen::TUINT32 GetPayload() const { return m_uiPayload; }
  void SetPayload(Vorlen::TUINT32 a_uiPayload) { m_uiPayload = a_uiPayload; }

  // Typed readers: each asserts its type and gives a neutral result for
  // another.
  Vorlen::TINT32 GetInteger() const;
  // A Float as stored, an Int converted.
  Vorlen::TFLOAT GetFloat() const;
  Vorlen::TBOOL GetBool() const;
  const char* GetString() const;
  Vorlen::TPString8 GetPString() const;
  const PBProperties* GetProperties() const;
  const PBPropertyValueArray* GetArray() const;
  const PBPropertyName* GetPropertyName() const;
  Vorlen::TINT32 GetLocaleString() const;
  // The locale text of the index, null without a locale or outside it.
  const Vorlen::TWCHAR* GetLocaleStringText() const;
  // An Array of exactly 3 (4) elements read with GetFloat.
  Vorlen::TBOOL GetVector3(Vorlen::TVector3& a_rOut) const;
  Vorlen::TBOOL GetVector4(Vorlen::TVector4& a_rOut) const;

  // A new value of the matching kind; null for an unknown type code.
  PPropertyValue* ToPPropertyValue() const;

private:
  friend class PBPropertyCheck;
  template <typename T>
  T* Pointer() const
  {
    return reinterpret_cast<T*>(uintptr_t(m_uiPayload));
  }

  Type m_eType;
  Vorlen::TUINT32 m_uiPayload;
};

class PBPropertyValueArray
{
public:
  PBPropertyValueArray() : m_iSize(0) {}
  ~PBPropertyValueArray();

  PBPropertyValueArray(const PBPropertyValueArray&) = delete;
  PBPropertyValueArray& operator=(const PBPropertyValueArray&) = delete;

  Vorlen::TUINT32 GetSize() const { return m_iSize; }
  // Null past the end.
  const PBPropertyValue* GetValue(Vorlen::TUINT32 a_iIndex) const;

  // A new array of the converted values.
  PProperties::PPropertyValueArray* ToPPropertyValueArray() const;

  // For building arrays on the heap: a_pValues from new[].
  void SetValues(PBPropertyValue* a_pValues, Vorlen::TUINT32 a_uiSize)
  {
    m_pValues = a_pValues;
    m_iSize = a_uiSize;
  }

private:
  friend class PBPropertyCheck;
  Vorlen::TPtr32<PBPropertyValue> m_pValues;
  Vorlen::TUINT32 m_iSize;
};

class PBProperties
{
public:
  class PBProperty
  {
  public:
    PBProperty() = default;
    PBProperty(PBPropertyName* a_pName, PBPropertyValue* a_pValue) : m_pName(a_pName), m_pValue(a_pValue) {}
    ~PBProperty();

    PBProperty(const PBProperty&) = delete;
    PBProperty& operator=(const PBProperty&) = delete;

    const PBPropertyName* GetName() const { return m_pName; }
    const PBPropertyValue* GetValue() const { return m_pValue; }
    void Set(PBPropertyName* a_pName, PBPropertyValue* a_pValue)
    {
      m_pName = a_pName;
      m_pValue = a_pValue;
    }

  private:
    friend class PBPropertyCheck;
    Vorlen::TPtr32<PBPropertyName> m_pName;
    Vorlen::TPtr32<PBPropertyValue> m_pValue;
  };

  // Bounds that keep a damaged or cyclic file from exhausting the stack or
  // the time of the check.
  static constexpr Vorlen::TINT32 MAX_DEPTH = 64;
  static constexpr Vorlen::TUINT32 MAX_RECORDS = 1u << 22;

  PBProperties() : m_iCount(0) {}
  ~PBProperties();

  PBProperties(const PBProperties&) = delete;
  PBProperties& operator=(const PBProperties&) = delete;

  // The tree at the file's symbol "Main", checked against the file's memory;
  // null (and a log line) when there is none or it is damaged.
  static const PBProperties* GetMainFromKVZ(const Vorlen::TKVZ& a_rFile);
  // Whether the tree and everything it leads to lies inside the file, the
  // tree without a parent and every nested tree with the one that holds it
  // as its parent (so that walking up stays inside the checked trees).
  static Vorlen::TBOOL IsInside(const PBProperties* a_pProperties, const Vorlen::TKVZ& a_rFile, const char** a_ppReason = TNULL);

  const PBProperties* GetParent() const { return m_pParent; }
  Vorlen::TUINT32 GetPropertyCount() const { return m_iCount; }
  const PBProperty* Begin() const { return m_pProperties; }
  const PBProperty* End() const { return m_pProperties.Get() + m_iCount; }
  // The index-th property; an empty one past the end.
  const PBProperty& operator[](Vorlen::TUINT32 a_iIndex) const;
  // The index-th property's value; null past the end.
  const PBPropertyValue* GetValue(Vorlen::TUINT32 a_iIndex) const;

  // The value of the first property named exactly a_szName, or null.
  const PBPropertyValue* GetProperty(const char* a_szName) const;

  // Each reads the property when it exists with a matching type, and leaves
  // the output alone otherwise.
  Vorlen::TBOOL GetOptionalInt(const char* a_szName, Vorlen::TINT32& a_rOut) const;
  Vorlen::TBOOL GetOptionalInt(const char* a_szName, Vorlen::TINT8& a_rOut) const;
  Vorlen::TBOOL GetOptionalFloat(const char* a_szName, Vorlen::TFLOAT& a_rOut) const;
  Vorlen::TBOOL GetOptionalValue(const char* a_szName, Vorlen::TFLOAT& a_rOut) const { return GetOptionalFloat(a_szName, a_rOut); }
  Vorlen::TBOOL GetOptionalBool(const char* a_szName, Vorlen::TBOOL& a_rOut) const;
  Vorlen::TBOOL GetOptionalPString(const char* a_szName, Vorlen::TPString8& a_rOut) const;
  const PBProperties* GetOptionalProperties(const char* a_szName) const;
  Vorlen::TBOOL GetOptionalProperties(const char* a_szName, const PBProperties*& a_rOut) const;
  Vorlen::TBOOL GetOptionalArray(const char* a_szName, const PBPropertyValueArray*& a_rOut) const;
  Vorlen::TBOOL GetOptionalVector3(const char* a_szName, Vorlen::TVector3& a_rOut) const;
  Vorlen::TBOOL GetOptionalVector4(const char* a_szName, Vorlen::TVector4& a_rOut) const;
  Vorlen::TBOOL GetOptionalLocaleStringID(const char* a_szName, Vorlen::TINT32& a_rOut) const;
  Vorlen::TBOOL GetOptionalLocaleString(const char* a_szName, const Vorlen::TWCHAR*& a_rOut) const;

  // A new tree (reference count 0) holding converted copies of the
  // properties; nested trees are converted too.
  static PProperties* ToPProperties(const PBProperties* a_pProperties);
  static void CopyToPProperties(const PBProperties* a_pProperties, PProperties* a_pOut);

  // For building trees on the heap: a_pProperties from new[].
  void SetProperties(PBProperty* a_pProperties, Vorlen::TUINT32 a_uiCount)
  {
    m_pProperties = a_pProperties;
    m_iCount = a_uiCount;
  }
  void SetParent(PBProperties* a_pParent) { m_pParent = a_pParent; }

private:
  friend class PBPropertyCheck;
  Vorlen::TPtr32<PBProperties> m_pParent;
  Vorlen::TPtr32<PBProperty> m_pProperties;
  Vorlen::TUINT32 m_iCount;
};

static_assert(sizeof(PBPropertyName) == 4);
static_assert(sizeof(PBPropertyValue) == 8);
static_assert(sizeof(PBPropertyValueArray) == 8);
static_assert(sizeof(PBProperties) == 12);
static_assert(sizeof(PBProperties::PBProperty) == 8);
