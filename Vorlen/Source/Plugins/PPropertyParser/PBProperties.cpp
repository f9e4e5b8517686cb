/*
 * Reads binary property trees in place from a loaded resource file, and converts them into
 * PProperties trees on request. GetMainFromKVZ is the way in: it finds the top tree and has
 * PBPropertyCheck walk everything reachable from it. The readers rely on that walk, because they
 * follow the stored 32-bit pointers without testing them against the file again. Lookups go from a
 * name through GetProperty to a value, whose type code decides how its payload is read. Conversion
 * recurses through trees, arrays and values, and builds new heap objects at each step.
 */
#include "Plugins/PPropertyParser/PBProperties.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "File/TKVZRange.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Walks a tree and everything it leads to, checking each record and text
// against the file's memory before reading it.
class PBPropertyCheck
{
public:
  // The check reads these records straight from the file's memory, so the field offsets are part
  // of the file format. Reordering or inserting a member would make existing files unreadable, and
  // these asserts stop the build first.
  static_assert(offsetof(PBPropertyName, m_szName) == 0);
  static_assert(offsetof(PBPropertyValue, m_eType) == 0 && offsetof(PBPropertyValue, m_uiPayload) == 4);
  static_assert(offsetof(PBPropertyValueArray, m_pValues) == 0 && offsetof(PBPropertyValueArray, m_iSize) == 4);
  static_assert(offsetof(PBProperties, m_pParent) == 0 && offsetof(PBProperties, m_pProperties) == 4 &&
                offsetof(PBProperties, m_iCount) == 8);
  static_assert(offsetof(PBProperties::PBProperty, m_pName) == 0 && offsetof(PBProperties::PBProperty, m_pValue) == 4);

  // The reason stays null until a check fails. Each caller returns at once on a failure, so the
  // text kept is that of the first problem met.
  explicit PBPropertyCheck(const TKVZ& a_rFile) : m_oRange(a_rFile), m_uiRecords(0), m_szReason(TNULL) {}

  const char* GetReason() const { return m_szReason; }

  // A nested tree's parent is the tree that holds it (through a property or
  // an array of one); the top tree has none. Readers walk up through it.
  TBOOL CheckTree(const PBProperties* a_pTree, const PBProperties* a_pParent, TINT32 a_iDepth)
  {
    // The top tree enters at depth 0. A tree held directly by a property is one level deeper, and
    // a tree inside an array is two deeper, since the array takes a level of its own.
    if (!Enter(a_iDepth)) return TFALSE;
    // This has to come before the parent test, which already reads a field of the record.
    if (!m_oRange.ContainsRecords(a_pTree, 1)) return Fail("a tree lies outside the file");
    // Because a nested tree must name its holder, two different trees cannot share one child. A
    // cycle of trees fails here as well: the top tree has no parent, so it cannot also be accepted
    // as someone's child.
    if (a_pTree->m_pParent.Get() != a_pParent) return Fail("a tree's parent is not the tree that holds it");
    // With a count of 0 the property pointer is not examined, so an empty tree may carry any value
    // there. Begin and End are then equal and nothing is read through it.
    if (a_pTree->m_iCount == 0) return TTRUE;
    const PBProperties::PBProperty* pProperties = a_pTree->m_pProperties;
    if (!m_oRange.ContainsRecords(pProperties, a_pTree->m_iCount)) return Fail("a tree's properties lie outside the file");
    for (TUINT32 i = 0; i < a_pTree->m_iCount; i++)
    {
      if (!CheckName(pProperties[i].m_pName)) return TFALSE;
      const PBPropertyValue* pValue = pProperties[i].m_pValue;
      if (!m_oRange.ContainsRecords(pValue, 1)) return Fail("a property's value lies outside the file");
      // The holder passed on is this tree, also for trees that sit in an array below the value.
      if (!CheckValue(pValue, a_pTree, a_iDepth)) return TFALSE;
    }
    return TTRUE;
  }

private:
  TBOOL Fail(const char* a_szReason)
  {
    m_szReason = a_szReason;
    return TFALSE;
  }

  // Counts a visit to a tree or an array; names, texts and plain values are not counted. Both
  // limits are needed: an array that contains itself runs into the depth limit, while thirty
  // arrays that each list the next one twice stay shallow but would take about 2^30 visits. Depth
  // 64 still passes and 65 fails.
  TBOOL Enter(TINT32 a_iDepth)
  {
    if (a_iDepth > PBProperties::MAX_DEPTH) return Fail("the tree is nested too deeply");
    if (++m_uiRecords > PBProperties::MAX_RECORDS) return Fail("the tree has too many records");
    return TTRUE;
  }

  TBOOL CheckName(const PBPropertyName* a_pName)
  {
    // The record must be known to lie in the file before its text pointer can be read from it.
    if (!m_oRange.ContainsRecords(a_pName, 1)) return Fail("a name lies outside the file");
    if (!m_oRange.ContainsString(a_pName->m_szName)) return Fail("a name's text lies outside the file");
    return TTRUE;
  }

  // Inline values of an array are checked by their own record.
  TBOOL CheckValue(const PBPropertyValue* a_pValue, const PBProperties* a_pTree, TINT32 a_iDepth)
  {
    // The type code decides whether the payload is a pointer. Numbers, Bool, LocaleString and
    // unknown codes go to the default and pass, as their payload is not followed here.
    switch (a_pValue->m_eType)
    {
      case PBPropertyValue::Type::Properties: return CheckTree(a_pValue->Pointer<const PBProperties>(), a_pTree, a_iDepth + 1);
      case PBPropertyValue::Type::PropertyName: return CheckName(a_pValue->Pointer<const PBPropertyName>());
      case PBPropertyValue::Type::String:
        if (!m_oRange.ContainsString(a_pValue->Pointer<const char>())) return Fail("a text lies outside the file");
        return TTRUE;
      case PBPropertyValue::Type::Array:
      {
        // Entering comes before the array is read, so an array that leads back to itself ends with
        // a failure instead of endless recursion.
        if (!Enter(a_iDepth + 1)) return TFALSE;
        const PBPropertyValueArray* pArray = a_pValue->Pointer<const PBPropertyValueArray>();
        if (!m_oRange.ContainsRecords(pArray, 1)) return Fail("an array lies outside the file");
        if (pArray->m_iSize == 0) return TTRUE;
        const PBPropertyValue* pValues = pArray->m_pValues;
        if (!m_oRange.ContainsRecords(pValues, pArray->m_iSize)) return Fail("an array's values lie outside the file");
        for (TUINT32 i = 0; i < pArray->m_iSize; i++)
          if (!CheckValue(pValues + i, a_pTree, a_iDepth + 1)) return TFALSE;
        return TTRUE;
      }
      default: return TTRUE;
    }
  }

  TKVZRange m_oRange;
  TUINT32 m_uiRecords;
  const char* m_szReason;
};

// Names

PBPropertyName::~PBPropertyName()
{
  // The name owns its text, so a name built on the heap needs a text that TFree can release, not a
  // string literal.
  TFree(const_cast<char*>(m_szName.Get()));
}

// A null on either side compares as unequal, even when both are null, so a property without a name
// text is not matched.
TBOOL PBPropertyName::operator==(const char* a_szName) const
{
  return m_szName && a_szName && T2String8::Compare(m_szName, a_szName) == 0;
}

// The caller owns the result and must delete it, as ToPPropertyValue and CopyToPProperties do.
PProperties::PPropertyName* PBPropertyName::ToPPropertyName() const
{
  return new PProperties::PPropertyName(TPString8(m_szName.Get()), TPString8());
}

// Values

PBPropertyValue::~PBPropertyValue()
{
  if (m_uiPayload == 0) return;
  // Only arrays, trees and texts are owned through the payload. A PropertyName payload is left
  // alone, so whoever built that name keeps responsibility for it.
  switch (m_eType)
  {
    case Type::Array: delete Pointer<PBPropertyValueArray>(); break;
    case Type::Properties: delete Pointer<PBProperties>(); break;
    case Type::String: TFree(Pointer<char>()); break;
    default: break;
  }
}

// The payload is reinterpreted as signed: 0xFFFFFFFF gives -1. A UInt32 value does not count as an
// Int here and yields 0.
TINT32 PBPropertyValue::GetInteger() const
{
  TASSERT(m_eType == Type::Int);
  return m_eType == Type::Int ? TINT32(m_uiPayload) : 0;
}

TFLOAT PBPropertyValue::GetFloat() const
{
  TASSERT(m_eType == Type::Float || m_eType == Type::Int);
  if (m_eType == Type::Int) return TFLOAT(TINT32(m_uiPayload));
  if (m_eType != Type::Float) return 0.0f;
  TFLOAT fValue;
  // The payload holds the float's bit pattern, so it is copied rather than converted: 0x3F800000
  // reads as 1.0. A cast would turn it into a number above one billion.
  memcpy(&fValue, &m_uiPayload, sizeof(fValue));
  return fValue;
}

TBOOL PBPropertyValue::GetBool() const
{
  TASSERT(m_eType == Type::Bool);
  // Only the low byte decides, so a payload of 0x100 reads as false.
  return m_eType == Type::Bool && (m_uiPayload & 0xFF) != 0;
}

const char* PBPropertyValue::GetString() const
{
  TASSERT(m_eType == Type::String);
  return m_eType == Type::String ? Pointer<const char>() : TNULL;
}

TPString8 PBPropertyValue::GetPString() const
{
  TASSERT(m_eType == Type::String);
  return m_eType == Type::String ? TPString8(Pointer<const char>()) : TPString8();
}

const PBProperties* PBPropertyValue::GetProperties() const
{
  TASSERT(m_eType == Type::Properties);
  return m_eType == Type::Properties ? Pointer<const PBProperties>() : TNULL;
}

const PBPropertyValueArray* PBPropertyValue::GetArray() const
{
  TASSERT(m_eType == Type::Array);
  return m_eType == Type::Array ? Pointer<const PBPropertyValueArray>() : TNULL;
}

const PBPropertyName* PBPropertyValue::GetPropertyName() const
{
  TASSERT(m_eType == Type::PropertyName);
  return m_eType == Type::PropertyName ? Pointer<const PBPropertyName>() : TNULL;
}

TINT32 PBPropertyValue::GetLocaleString() const
{
  TASSERT(m_eType == Type::LocaleString);
  return m_eType == Type::LocaleString ? TINT32(m_uiPayload) : 0;
}

// The payload is taken as the locale index whatever the type is, so the type must be tested first,
// as GetOptionalLocaleString and ToPPropertyValue do.
const TWCHAR* PBPropertyValue::GetLocaleStringText() const
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  return pLocale ? pLocale->FindString(TINT32(m_uiPayload)) : TNULL;
}

// Any other size returns false and leaves a_rOut alone. Elements go through GetFloat, so Int
// elements are converted and elements of other types count as 0.
TBOOL PBPropertyValue::GetVector3(TVector3& a_rOut) const
{
  const PBPropertyValueArray* pArray = GetArray();
  if (!pArray || pArray->GetSize() != 3) return TFALSE;
  a_rOut.Set(pArray->GetValue(0)->GetFloat(), pArray->GetValue(1)->GetFloat(), pArray->GetValue(2)->GetFloat());
  return TTRUE;
}

TBOOL PBPropertyValue::GetVector4(TVector4& a_rOut) const
{
  const PBPropertyValueArray* pArray = GetArray();
  if (!pArray || pArray->GetSize() != 4) return TFALSE;
  a_rOut.Set(pArray->GetValue(0)->GetFloat(), pArray->GetValue(1)->GetFloat(), pArray->GetValue(2)->GetFloat(),
             pArray->GetValue(3)->GetFloat());
  return TTRUE;
}

// The caller owns the returned value. Trees and arrays are converted recursively, so the cost
// grows with everything below this value.
PPropertyValue* PBPropertyValue::ToPPropertyValue() const
{
  switch (m_eType)
  {
    case Type::Int: return new PPropertyValue(TINT32(m_uiPayload));
    case Type::UInt32: return new PPropertyValue(TUINT32(m_uiPayload));
    case Type::Float: return new PPropertyValue(GetFloat());
    case Type::Bool: return new PPropertyValue(m_uiPayload != 0);
    case Type::Properties: return new PPropertyValue(PBProperties::ToPProperties(Pointer<const PBProperties>()));
    case Type::PropertyName:
    {
      const PBPropertyName* pName = Pointer<const PBPropertyName>();
      if (!pName) return new PPropertyValue(PProperties::PPropertyName());
      PProperties::PPropertyName* pConverted = pName->ToPPropertyName();
      PPropertyValue* pValue = new PPropertyValue(*pConverted);
      // The converted name is a temporary that only serves to build the value, so it is deleted
      // after that and not before.
      delete pConverted;
      return pValue;
    }
    case Type::Array:
    {
      const PBPropertyValueArray* pArray = Pointer<const PBPropertyValueArray>();
      // A null array becomes an empty one, so the value still gets an array object.
      return new PPropertyValue(pArray ? pArray->ToPPropertyValueArray() : new PProperties::PPropertyValueArray);
    }
    case Type::String: return new PPropertyValue(TPString8(Pointer<const char>()));
    // The index is resolved to text at conversion time and does not reach the new value. Without a
    // locale the constructor receives null.
    case Type::LocaleString: return new PPropertyValue(GetLocaleStringText());
    default: return TNULL;
  }
}

// Arrays

PBPropertyValueArray::~PBPropertyValueArray()
{
  // The elements are stored inline in one block, so this also runs each element's destructor,
  // which frees the nested data it owns.
  delete[] m_pValues.Get();
}

const PBPropertyValue* PBPropertyValueArray::GetValue(TUINT32 a_iIndex) const
{
  if (!TVERIFY(m_iSize > a_iIndex)) return TNULL;
  return m_pValues.Get() + a_iIndex;
}

PProperties::PPropertyValueArray* PBPropertyValueArray::ToPPropertyValueArray() const
{
  PProperties::PPropertyValueArray* pArray = new (std::nothrow) PProperties::PPropertyValueArray(TINT32(m_iSize));
  if (!pArray) return TNULL;
  for (TUINT32 i = 0; i < m_iSize; i++)
  {
    PPropertyValue* pValue = m_pValues.Get()[i].ToPPropertyValue();
    // An element of an unknown type becomes an empty value instead of being skipped, so later
    // elements keep their index.
    pArray->PushBack(pValue ? *pValue : PPropertyValue());
    delete pValue;
  }
  return pArray;
}

// Trees

PBProperties::PBProperty::~PBProperty()
{
  // A property owns both records, so on the heap one name or value must not be shared between two
  // properties.
  delete m_pName.Get();
  delete m_pValue.Get();
}

PBProperties::~PBProperties()
{
  // The parent is only a link upward and is not deleted; the holder destroys its children, not the
  // reverse.
  delete[] m_pProperties.Get();
}

// The tree is checked as a top tree, so passing a nested one fails because its parent is set. The
// reason is also written on success, as null.
TBOOL PBProperties::IsInside(const PBProperties* a_pProperties, const TKVZ& a_rFile, const char** a_ppReason)
{
  PBPropertyCheck oCheck(a_rFile);
  const TBOOL bInside = oCheck.CheckTree(a_pProperties, TNULL, 0);
  if (a_ppReason) *a_ppReason = oCheck.GetReason();
  return bInside;
}

// The result points into the file's own memory, so it must not be deleted and is usable only as
// long as that memory is.
const PBProperties* PBProperties::GetMainFromKVZ(const TKVZ& a_rFile)
{
  const PBProperties* pMain = static_cast<const PBProperties*>(a_rFile.GetSymbolAddress("Main"));
  if (!pMain)
  {
    TUtil::Log(TUtil::LogType_Error, "Binary property tree: no symbol \"Main\"\n");
    return TNULL;
  }
  const char* szReason = TNULL;
  if (!IsInside(pMain, a_rFile, &szReason))
  {
    TUtil::Log(TUtil::LogType_Error, "Binary property tree at \"Main\" is damaged: %s\n", szReason ? szReason : "");
    return TNULL;
  }
  return pMain;
}

const PBProperties::PBProperty& PBProperties::operator[](TUINT32 a_iIndex) const
{
  // Static because the method returns a reference, which must stay valid after the call. Every
  // out-of-range access shares this one object.
  static const PBProperty s_oNone;
  if (!TVERIFY(m_iCount > a_iIndex)) return s_oNone;
  return m_pProperties.Get()[a_iIndex];
}

const PBPropertyValue* PBProperties::GetValue(TUINT32 a_iIndex) const
{
  return (*this)[a_iIndex].GetValue();
}

// Searches linearly in stored order, so a later property with the same name is hidden by the
// first. A match without a value returns null, just like a missing name.
const PBPropertyValue* PBProperties::GetProperty(const char* a_szName) const
{
  if (!a_szName) return TNULL;
  for (const PBProperty* pProperty = Begin(); pProperty != End(); pProperty++)
    if (pProperty->GetName() && *pProperty->GetName() == a_szName) return pProperty->GetValue();
  return TNULL;
}

// The type is tested before the typed reader is called, so a mismatch is an ordinary false and not
// an assert. The other optional readers follow the same pattern. A UInt32 property is not accepted
// here.
TBOOL PBProperties::GetOptionalInt(const char* a_szName, TINT32& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Int) return TFALSE;
  a_rOut = pValue->GetInteger();
  return TTRUE;
}

TBOOL PBProperties::GetOptionalInt(const char* a_szName, TINT8& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Int) return TFALSE;
  // Narrows without a range check: a stored 300 arrives as 44.
  a_rOut = TINT8(pValue->GetInteger());
  return TTRUE;
}

TBOOL PBProperties::GetOptionalFloat(const char* a_szName, TFLOAT& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  // Int is let through as well because GetFloat converts it, so a stored Int 2 gives 2.0.
  if (!pValue || (pValue->GetType() != PBPropertyValue::Type::Float && pValue->GetType() != PBPropertyValue::Type::Int)) return TFALSE;
  a_rOut = pValue->GetFloat();
  return TTRUE;
}

TBOOL PBProperties::GetOptionalBool(const char* a_szName, TBOOL& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Bool) return TFALSE;
  a_rOut = pValue->GetBool();
  return TTRUE;
}

TBOOL PBProperties::GetOptionalPString(const char* a_szName, TPString8& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::String) return TFALSE;
  a_rOut = pValue->GetPString();
  return TTRUE;
}

// Null stands for both a missing property and one of another type; the overload with an output
// reports the same cases as false.
const PBProperties* PBProperties::GetOptionalProperties(const char* a_szName) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties) return TNULL;
  return pValue->GetProperties();
}

TBOOL PBProperties::GetOptionalProperties(const char* a_szName, const PBProperties*& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Properties) return TFALSE;
  a_rOut = pValue->GetProperties();
  return TTRUE;
}

TBOOL PBProperties::GetOptionalArray(const char* a_szName, const PBPropertyValueArray*& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Array) return TFALSE;
  a_rOut = pValue->GetArray();
  return TTRUE;
}

namespace {

// An array of exactly a_uiSize Float values.
const PBPropertyValueArray* FloatArray(const PBPropertyValue* a_pValue, TUINT32 a_uiSize)
{
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Array) return TNULL;
  const PBPropertyValueArray* pArray = a_pValue->GetArray();
  if (!pArray || pArray->GetSize() != a_uiSize) return TNULL;
  // Stricter than GetVector3, which would convert Ints: an array of the Ints 1, 2, 3 is refused
  // here, so the optional vector readers return false for it.
  for (TUINT32 i = 0; i < a_uiSize; i++)
    if (pArray->GetValue(i)->GetType() != PBPropertyValue::Type::Float) return TNULL;
  return pArray;
}

}  // namespace

TBOOL PBProperties::GetOptionalVector3(const char* a_szName, TVector3& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  // FloatArray also returns null for a null value, which makes the dereference below valid.
  if (!FloatArray(pValue, 3)) return TFALSE;
  return pValue->GetVector3(a_rOut);
}

TBOOL PBProperties::GetOptionalVector4(const char* a_szName, TVector4& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!FloatArray(pValue, 4)) return TFALSE;
  return pValue->GetVector4(a_rOut);
}

TBOOL PBProperties::GetOptionalLocaleStringID(const char* a_szName, TINT32& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::LocaleString) return TFALSE;
  a_rOut = pValue->GetLocaleString();
  return TTRUE;
}

TBOOL PBProperties::GetOptionalLocaleString(const char* a_szName, const TWCHAR*& a_rOut) const
{
  const PBPropertyValue* pValue = GetProperty(a_szName);
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::LocaleString) return TFALSE;
  // The result is true whenever the property has the right type, but the text itself can still be
  // null, so callers need to test it.
  a_rOut = pValue->GetLocaleStringText();
  return TTRUE;
}

// The recursion has no depth limit of its own. For a tree from GetMainFromKVZ the check has
// already bounded the nesting to MAX_DEPTH.
PProperties* PBProperties::ToPProperties(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TNULL;
  PProperties* pTree = new PProperties;
  if (pTree) CopyToPProperties(a_pProperties, pTree);
  return pTree;
}

// Adds to a_pOut without clearing it first, so its existing properties are not removed here.
void PBProperties::CopyToPProperties(const PBProperties* a_pProperties, PProperties* a_pOut)
{
  if (!a_pProperties || !a_pOut) return;
  for (const PBProperty* pProperty = a_pProperties->Begin(); pProperty != a_pProperties->End(); pProperty++)
  {
    const PBPropertyName* pName = pProperty->GetName();
    const PBPropertyValue* pBValue = pProperty->GetValue();
    PProperties::PPropertyName* pConvertedName = pName ? pName->ToPPropertyName() : new PProperties::PPropertyName;
    // A value of an unknown type keeps its name with an empty value.
    PPropertyValue* pValue = pBValue ? pBValue->ToPPropertyValue() : TNULL;
    PProperties::PProperty* pNode = new PProperties::PProperty(*pConvertedName, pValue ? *pValue : PPropertyValue());
    delete pValue;
    delete pConvertedName;
    // The node is handed over to a_pOut and not deleted here, unlike the temporary name and value
    // it was built from.
    a_pOut->AddPropertyNode(pNode);
  }
}
