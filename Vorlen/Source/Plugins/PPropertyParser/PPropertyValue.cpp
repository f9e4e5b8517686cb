/*
 * Holds one value of a property tree as a type tag plus one pointer-wide payload, which is a
 * number, a string handle or a pointer to something bigger. The tag decides how the payload is
 * read and who frees it: trees, arrays and managed objects are shared by reference count, property
 * names and owned wide texts are private copies, and borrowed wide texts and plain objects are
 * bare pointers. Setters pass through SetType, which lets go of the old kind before the new
 * payload is written. Getters return zero, null or an empty string for kinds they cannot read, so
 * callers that must tell the difference use CanConvertTo or the Get overloads. Comparing two
 * values first asks whether the right one converts to the left one's type.
 */
#include "Plugins/PPropertyParser/PPropertyValue.h"

#include <cmath>
#include <cstring>

#include "Core/TMemory.h"
#include "Math/TVector2.h"
#include "Math/TVector3.h"
#include "Math/TVector4.h"
#include "T2Locale/T2Locale.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

// Type tags: parentless records without functions, of size and alignment 1.
#define PPROPERTYVALUE_TYPE(MEMBER, NAME, MAJOR, MINOR) \
  constinit TClass PPropertyValue::MEMBER(NAME, TNULL, TNULL, TNULL, TNULL, MAJOR, MINOR, 1, 1);

// A tag is recognised by its address; the name is only for display. Being constinit, the tags are
// ready before any dynamic initialisation runs, so static values elsewhere can use them.
PPROPERTYVALUE_TYPE(TYPE_INT, "PProperties::INT", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_UINT32, "PProperties::UINT32", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_FLOAT, "PProperties::FLOAT", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_BOOL, "PProperties::BOOL", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_TPSTRING8, "PProperties::TPString8", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_STRING16, "PProperties::String16", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_STRING16A, "PProperties::String16A", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_LOCALEID, "PProperties::LocaleID", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_PROPNAME, "PProperties::PPropertyName", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_PROPARRAY, "PProperties::PPropertyValueArray", 0, 1)
PPROPERTYVALUE_TYPE(TYPE_MANAGEDPTR, "PProperties::TManagedPtr", 1, 0)

namespace {

// GetTPString8 returns a reference, so values of other kinds need a string that outlives the call.
constinit TPString8 s_oEmptyString;

// The 32 bits of the float, zero-extended to the payload's width: 1.0f becomes 0x3F800000. Float()
// is the inverse.
uintptr_t FloatBits(TFLOAT a_fValue)
{
  TUINT32 uiBits;
  memcpy(&uiBits, &a_fValue, sizeof(uiBits));
  return uiBits;
}

// Float to integer truncates toward zero. Values the integer cannot hold
// (NaN included) give the processor's "indefinite" results: INT32_MIN for a
// signed integer, 0 for an unsigned one. Negative floats above INT32_MIN wrap
// into the unsigned range.
TINT32 FloatToInt(TFLOAT a_fValue)
{
  // The test is written as a negated "in range" so that NaN, which fails both comparisons, is
  // caught too. The upper bound is exclusive because 2147483648.0f is the first float past
  // INT32_MAX.
  if (!(a_fValue >= -2147483648.0f && a_fValue < 2147483648.0f)) return TINT32(0x80000000u);
  return TINT32(a_fValue);
}

TUINT32 FloatToUInt(TFLOAT a_fValue)
{
  if (!(a_fValue >= -2147483648.0f && a_fValue < 4294967296.0f)) return 0;
  // Converting a negative float straight to unsigned is undefined in C++, so it goes through the
  // signed type: -1.0f gives -1 and then 4294967295.
  if (a_fValue < 0.0f) return TUINT32(TINT32(a_fValue));
  return TUINT32(a_fValue);
}

// A counted reference taken or dropped; the last one deletes.
void AddRef(TRefCounted* a_pObject)
{
  if (a_pObject) a_pObject->IncRefCount();
}

// The test against 1 takes DecRefCount's result as the count before the drop. Trees end through
// their own Delete(), unlike arrays and managed objects, which are deleted directly.
void DropTree(PProperties* a_pTree)
{
  if (a_pTree && a_pTree->DecRefCount() == 1) a_pTree->Delete();
}

void DropArray(PProperties::PPropertyValueArray* a_pArray)
{
  if (a_pArray && a_pArray->DecRefCount() == 1) delete a_pArray;
}

void DropManaged(TRefCounted* a_pObject)
{
  if (a_pObject && a_pObject->DecRefCount() == 1) delete a_pObject;
}

// The value tags have no parent class, so they give false here. The comparisons use this to limit
// comparing by address to real objects.
TBOOL IsObjectType(const TClass* a_pType)
{
  return a_pType && a_pType->IsA(&TObject::ms_oClass);
}

// Copies the terminator as well: "abc" takes 4 units, 8 bytes. The result is null for a null text
// or a failed allocation, and must be freed with TFree, as SetType and the destructor do.
TWCHAR* CopyText(const TWCHAR* a_wszText)
{
  if (!a_wszText) return TNULL;
  const TUINT32 uiLength = T2String16::Length(a_wszText);
  TWCHAR* wszCopy = static_cast<TWCHAR*>(TMalloc((uiLength + 1) * TUINT32(sizeof(TWCHAR))));
  if (wszCopy) memcpy(wszCopy, a_wszText, (uiLength + 1) * sizeof(TWCHAR));
  return wszCopy;
}

// Whole-text compare of two wide texts, null before any text.
TINT32 CompareText(const TWCHAR* a_wszA, const TWCHAR* a_wszB)
{
  if (!a_wszA || !a_wszB) return a_wszA ? 1 : (a_wszB ? -1 : 0);
  return T2String16::Compare(a_wszA, a_wszB);
}

}  // namespace

// Construction

PPropertyValue::PPropertyValue(int a_iValue) : m_pType(&TYPE_INT), m_uiPayload(TUINT32(a_iValue)) {}
PPropertyValue::PPropertyValue(unsigned int a_uiValue) : m_pType(&TYPE_UINT32), m_uiPayload(a_uiValue) {}
// Widened with its sign to 32 bits first, so that -1 is stored as 0xFFFFFFFF, the same word an int
// of -1 gives.
PPropertyValue::PPropertyValue(signed char a_iValue) : m_pType(&TYPE_INT), m_uiPayload(TUINT32(TINT32(a_iValue))) {}
PPropertyValue::PPropertyValue(unsigned char a_uiValue) : m_pType(&TYPE_UINT32), m_uiPayload(a_uiValue) {}
PPropertyValue::PPropertyValue(float a_fValue) : m_pType(&TYPE_FLOAT), m_uiPayload(FloatBits(a_fValue)) {}
PPropertyValue::PPropertyValue(bool a_bValue) : m_pType(&TYPE_BOOL), m_uiPayload(a_bValue ? 1 : 0) {}

// Stores the pointer without copying. An owned text is later freed with TFree, so it must come
// from the matching allocator; a borrowed one must outlive this value.
PPropertyValue::PPropertyValue(const TWCHAR* a_wszString, TBOOL a_bOwned)
    : m_pType(a_bOwned ? &TYPE_STRING16A : &TYPE_STRING16), m_uiPayload(reinterpret_cast<uintptr_t>(a_wszString))
{
}

// Takes a reference of its own, which Release drops; a null tree is allowed and keeps the tree
// type.
PPropertyValue::PPropertyValue(PProperties* a_pProperties) : m_pType(TYPE_PROPS()), m_uiPayload(reinterpret_cast<uintptr_t>(a_pProperties))
{
  AddRef(a_pProperties);
}

// The value keeps a heap copy of the name, so the caller's name need not live on.
PPropertyValue::PPropertyValue(const PProperties::PPropertyName& a_rName)
    : m_pType(&TYPE_PROPNAME), m_uiPayload(reinterpret_cast<uintptr_t>(new PProperties::PPropertyName(a_rName)))
{
}

// The payload starts at 0 because PString() assigns over a string that must already be valid
// there.
PPropertyValue::PPropertyValue(const TPString8& a_rString) : m_pType(&TYPE_TPSTRING8), m_uiPayload(0)
{
  PString() = a_rString;
}

PPropertyValue::PPropertyValue(const char* a_szString) : m_pType(&TYPE_TPSTRING8), m_uiPayload(0)
{
  PString() = TPString8(a_szString);
}

PPropertyValue::PPropertyValue(PProperties::PPropertyValueArray* a_pArray)
    : m_pType(&TYPE_PROPARRAY), m_uiPayload(reinterpret_cast<uintptr_t>(a_pArray))
{
  AddRef(a_pArray);
}

// The tag is the object's own class. Only trees and managed objects get a reference; any other
// object is held by a bare pointer and must outlive the value. A null object makes a null value.
PPropertyValue::PPropertyValue(TObject* a_pObject)
    : m_pType(a_pObject ? a_pObject->GetClass() : TNULL), m_uiPayload(reinterpret_cast<uintptr_t>(a_pObject))
{
  // A tree given as an object is held like a tree.
  AddHeldRef();
}

// Starts as a null value because SetVector2 ends in SetType, which examines the old type and
// payload before replacing them.
PPropertyValue::PPropertyValue(const TVector2& a_rVector) : m_pType(TNULL), m_uiPayload(0)
{
  SetVector2(a_rVector);
}

PPropertyValue::PPropertyValue(const TVector3& a_rVector) : m_pType(TNULL), m_uiPayload(0)
{
  SetVector3(a_rVector);
}

PPropertyValue::PPropertyValue(const TVector4& a_rVector) : m_pType(TNULL), m_uiPayload(0)
{
  SetVector4(a_rVector);
}

// Strings, owned wide texts and property names are copied, so the two values are independent.
// Trees, arrays and managed objects are shared: a change inside one shows through both values.
PPropertyValue::PPropertyValue(const PPropertyValue& a_rOther) : m_pType(a_rOther.m_pType), m_uiPayload(0)
{
  const TClass* pType = a_rOther.m_pType;
  if (pType == &TYPE_TPSTRING8)
    PString() = a_rOther.PString();
  else if (pType == &TYPE_STRING16A)
    // The copy owns a text of its own: it outlives the source's.
    m_uiPayload = reinterpret_cast<uintptr_t>(CopyText(reinterpret_cast<const TWCHAR*>(a_rOther.m_uiPayload)));
  else if (pType == &TYPE_PROPNAME)
    m_uiPayload = a_rOther.m_uiPayload ? reinterpret_cast<uintptr_t>(new PProperties::PPropertyName(*a_rOther.GetPropertyName())) : 0;
  else
  {
    m_uiPayload = a_rOther.m_uiPayload;
    // AddHeldRef works on this value's own type and payload, so both must be in place before the
    // call.
    AddHeldRef();
  }
}

PPropertyValue::~PPropertyValue()
{
  // Owned wide texts are handled here because Release has no branch for them; the other place that
  // frees them is SetType.
  if (m_pType == &TYPE_STRING16A)
    TFree(reinterpret_cast<void*>(m_uiPayload));
  else
    Release();
}

// Kind changes

void PPropertyValue::AddHeldRef()
{
  // Kinds not listed here, such as numbers, borrowed texts and plain objects, carry no reference
  // count.
  if (m_pType == TYPE_PROPS())
    AddRef(GetProperties());
  else if (m_pType == &TYPE_PROPARRAY)
    AddRef(GetArray());
  else if (IsManaged(m_pType))
    AddRef(reinterpret_cast<TRefCounted*>(m_uiPayload));
}

// True for the managed tag and any class descending from it. The payload is then read as a
// TRefCounted pointer, so it must hold exactly that address.
TBOOL PPropertyValue::IsManaged(const TClass* a_pType)
{
  return a_pType && a_pType->IsA(&TYPE_MANAGEDPTR);
}

// Drops what the payload holds but leaves m_pType as it was, so the caller must set a type or be
// destroying the value. Pointers are cleared before the drop, so that a destructor leading back to
// this value finds nothing left to release.
void PPropertyValue::Release()
{
  if (m_pType == &TYPE_TPSTRING8)
  {
    // Assigning an empty string lets TPString8 give up the old one by its own rules.
    PString() = TPString8();
  }
  else if (m_pType == TYPE_PROPS())
  {
    PProperties* pTree = GetProperties();
    m_uiPayload = 0;
    DropTree(pTree);
  }
  else if (m_pType == &TYPE_PROPNAME)
  {
    PProperties::PPropertyName* pName = GetPropertyName();
    m_uiPayload = 0;
    delete pName;
  }
  else if (m_pType == &TYPE_PROPARRAY)
  {
    PProperties::PPropertyValueArray* pArray = GetArray();
    m_uiPayload = 0;
    DropArray(pArray);
  }
  else if (IsManaged(m_pType))
  {
    TRefCounted* pObject = reinterpret_cast<TRefCounted*>(m_uiPayload);
    m_uiPayload = 0;
    DropManaged(pObject);
  }
}

// Switches the tag and returns true when the kind changed, with the old content released. On false
// the old payload is still held, so setters of counted or heap kinds must drop it themselves. An
// owned wide text is the exception: it is freed in both cases. The caller must write the new
// payload afterwards.
TBOOL PPropertyValue::SetType(TClass* a_pType)
{
  if (m_pType == &TYPE_STRING16A)
  {
    TFree(reinterpret_cast<void*>(m_uiPayload));
    m_uiPayload = 0;
  }
  if (a_pType == m_pType) return TFALSE;
  Release();
  // Release leaves a number in the payload. Without this, a value going from integer 5 to
  // TPString8 would have the 5 taken for a string handle by the next assignment through PString().
  if (a_pType == &TYPE_STRING16A || a_pType == &TYPE_TPSTRING8 || a_pType == TYPE_PROPS() || a_pType == &TYPE_PROPNAME ||
      a_pType == &TYPE_PROPARRAY)
    m_uiPayload = 0;
  m_pType = a_pType;
  return TTRUE;
}

void PPropertyValue::Assign(const PPropertyValue& a_rOther)
{
  if (&a_rOther == this) return;
  // Copy first: the source may live inside something this value releases.
  PPropertyValue oCopy(a_rOther);
  // The contents are swapped, so oCopy leaves with the old ones and its destructor releases them,
  // after this value is already complete. Assigning an element of the value's own array to the
  // value works for this reason.
  TClass* pType = m_pType;
  const uintptr_t uiPayload = m_uiPayload;
  m_pType = oCopy.m_pType;
  m_uiPayload = oCopy.m_uiPayload;
  oCopy.m_pType = pType;
  oCopy.m_uiPayload = uiPayload;
}

PPropertyValue& PPropertyValue::operator=(const PPropertyValue& a_rOther)
{
  Assign(a_rOther);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(int a_iValue)
{
  SetInteger(a_iValue);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(unsigned int a_uiValue)
{
  SetUINT32(a_uiValue);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(signed char a_iValue)
{
  SetInteger(a_iValue);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(unsigned char a_uiValue)
{
  SetUINT32(a_uiValue);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(float a_fValue)
{
  SetFloat(a_fValue);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(const TPString8& a_rString)
{
  SetTPString8(a_rString);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(const char* a_szString)
{
  SetTPString8(TPString8(a_szString));
  return *this;
}

// Borrows the text, as SetString does; the caller keeps it alive.
PPropertyValue& PPropertyValue::operator=(const TWCHAR* a_wszString)
{
  SetString(a_wszString);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(PProperties* a_pProperties)
{
  SetProperties(a_pProperties);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(const PProperties::PPropertyName& a_rName)
{
  SetPropertyName(a_rName);
  return *this;
}

PPropertyValue& PPropertyValue::operator=(PProperties::PPropertyValueArray* a_pArray)
{
  SetArray(a_pArray);
  return *this;
}

// Setters

void PPropertyValue::SetNull()
{
  // SetType does not clear the payload for a null type, and CanConvertTo relies on a zero payload
  // to let null values convert.
  SetType(TNULL);
  m_uiPayload = 0;
}

// The result tells whether the kind changed, not the number: going from integer 5 to integer 7
// returns false, from float 5 to integer 5 true. The unsigned, float and boolean setters do the
// same.
TBOOL PPropertyValue::SetInteger(TINT32 a_iValue)
{
  const TBOOL bChanged = SetType(&TYPE_INT);
  m_uiPayload = TUINT32(a_iValue);
  return bChanged;
}

TBOOL PPropertyValue::SetUINT32(TUINT32 a_uiValue)
{
  const TBOOL bChanged = SetType(&TYPE_UINT32);
  m_uiPayload = a_uiValue;
  return bChanged;
}

TBOOL PPropertyValue::SetFloat(TFLOAT a_fValue)
{
  const TBOOL bChanged = SetType(&TYPE_FLOAT);
  m_uiPayload = FloatBits(a_fValue);
  return bChanged;
}

TBOOL PPropertyValue::SetBoolean(TBOOL a_bValue)
{
  const TBOOL bChanged = SetType(&TYPE_BOOL);
  m_uiPayload = a_bValue ? 1 : 0;
  return bChanged;
}

void PPropertyValue::SetTPString8(const TPString8& a_rString)
{
  // The string may be this value's own.
  TPString8 oString(a_rString);
  SetType(&TYPE_TPSTRING8);
  PString() = oString;
}

// Keeps only the pointer; the text must stay valid as long as this value or a copy of it refers to
// it.
void PPropertyValue::SetString(const TWCHAR* a_wszString)
{
  SetType(&TYPE_STRING16);
  m_uiPayload = reinterpret_cast<uintptr_t>(a_wszString);
}

// Takes over a text that TFree can release. A different owned text held before is freed by
// SetType.
void PPropertyValue::SetOwnedString(TWCHAR* a_wszString)
{
  // Taking the held text again must not free it.
  if (m_pType == &TYPE_STRING16A && reinterpret_cast<TWCHAR*>(m_uiPayload) == a_wszString) return;
  SetType(&TYPE_STRING16A);
  m_uiPayload = reinterpret_cast<uintptr_t>(a_wszString);
}

// Stores the ID alone. The text is looked up at each GetString call, so it follows whatever the
// locale holds at that time.
void PPropertyValue::SetLocaleID(TINT32 a_iID)
{
  SetType(&TYPE_LOCALEID);
  m_uiPayload = TUINT32(a_iID);
}

void PPropertyValue::SetProperties(PProperties* a_pProperties)
{
  // The new reference comes before the old one is dropped. Setting the same tree again at count 1
  // then goes to 2 and back to 1, instead of reaching 0 and deleting the tree about to be stored.
  AddRef(a_pProperties);
  // A false result means the value already held a tree, which SetType left alone, so it is dropped
  // here.
  if (!SetType(TYPE_PROPS())) DropTree(GetProperties());
  m_uiPayload = reinterpret_cast<uintptr_t>(a_pProperties);
}

PProperties::PPropertyName* PPropertyValue::SetPropertyName(const PProperties::PPropertyName& a_rName)
{
  // Copied before the old name is deleted, since a_rName may be that very name. The returned
  // pointer belongs to the value and dies with its next change.
  PProperties::PPropertyName* pName = new PProperties::PPropertyName(a_rName);
  if (!SetType(&TYPE_PROPNAME)) delete GetPropertyName();
  m_uiPayload = reinterpret_cast<uintptr_t>(pName);
  return pName;
}

void PPropertyValue::SetArray(PProperties::PPropertyValueArray* a_pArray)
{
  // Same order as in SetProperties; it also keeps alive a new array that only the old one was
  // holding.
  AddRef(a_pArray);
  if (!SetType(&TYPE_PROPARRAY)) DropArray(GetArray());
  m_uiPayload = reinterpret_cast<uintptr_t>(a_pArray);
}

void PPropertyValue::SetObject(TObject* a_pObject)
{
  // Trees go through SetProperties so that they are counted; the managed branch below would not
  // recognise them by their tag.
  if (a_pObject && a_pObject->GetClass() == TYPE_PROPS())
  {
    SetProperties(static_cast<PProperties*>(a_pObject));
    return;
  }
  // A null object leaves a typed value with a zero payload, unlike the constructor, which gives a
  // null value. ToString shows it as "(TNULL)0".
  TClass* pType = a_pObject ? a_pObject->GetClass() : &TObject::ms_oClass;
  const TBOOL bManaged = IsManaged(pType);
  if (bManaged) AddRef(reinterpret_cast<TRefCounted*>(a_pObject));
  // With the class unchanged, SetType has kept the old managed object, so its reference is dropped
  // here. Plain objects are never counted.
  if (!SetType(pType) && bManaged) DropManaged(reinterpret_cast<TRefCounted*>(m_uiPayload));
  m_uiPayload = reinterpret_cast<uintptr_t>(a_pObject);
}

void PPropertyValue::SetVector2(const TVector2& a_rVector)
{
  // A new array replaces the old one instead of being written into it, so other values sharing the
  // old array keep their numbers.
  PProperties::PPropertyValueArray* pArray = new PProperties::PPropertyValueArray(2);
  pArray->PushBack(PPropertyValue(a_rVector.x));
  pArray->PushBack(PPropertyValue(a_rVector.y));
  SetArray(pArray);
}

void PPropertyValue::SetVector3(const TVector3& a_rVector)
{
  PProperties::PPropertyValueArray* pArray = new PProperties::PPropertyValueArray(3);
  pArray->PushBack(PPropertyValue(a_rVector.x));
  pArray->PushBack(PPropertyValue(a_rVector.y));
  pArray->PushBack(PPropertyValue(a_rVector.z));
  SetArray(pArray);
}

void PPropertyValue::SetVector4(const TVector4& a_rVector)
{
  PProperties::PPropertyValueArray* pArray = new PProperties::PPropertyValueArray(4);
  pArray->PushBack(PPropertyValue(a_rVector.x));
  pArray->PushBack(PPropertyValue(a_rVector.y));
  pArray->PushBack(PPropertyValue(a_rVector.z));
  pArray->PushBack(PPropertyValue(a_rVector.w));
  SetArray(pArray);
}

// Takes no reference and makes no copy. For a counted or owned kind the caller hands over what the
// payload refers to, since the destructor will release it.
void PPropertyValue::SetTypeAndPayload(TClass* a_pType, uintptr_t a_uiPayload)
{
  SetType(a_pType);
  m_uiPayload = a_uiPayload;
}

// Readers

const char* PPropertyValue::GetTypeName(const TClass* a_pType)
{
  return a_pType ? a_pType->GetName() : "TNULL";
}

TFLOAT PPropertyValue::Float() const
{
  const TUINT32 uiBits = Word();
  TFLOAT fValue;
  memcpy(&fValue, &uiBits, sizeof(fValue));
  return fValue;
}

// Numbers and booleans are never empty, not even 0 or false, and a null value always is. A tree
// counts as empty only when its pointer is null; its entries are not looked at.
TBOOL PPropertyValue::IsEmpty() const
{
  if (m_pType == &TYPE_TPSTRING8) return PString().IsEmpty();
  if (m_pType == &TYPE_STRING16 || m_pType == &TYPE_STRING16A || m_pType == &TYPE_LOCALEID)
  {
    const TWCHAR* wszText = GetString();
    return !wszText || wszText[0] == 0;
  }
  if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32 || m_pType == &TYPE_FLOAT || m_pType == &TYPE_BOOL) return TFALSE;
  if (m_pType == &TYPE_PROPNAME) return !GetPropertyName() || GetPropertyName()->GetName().IsEmpty();
  if (m_pType == &TYPE_PROPARRAY) return !GetArray() || GetArray()->GetSize() == 0;
  if (!m_pType) return TTRUE;
  return m_uiPayload == 0;
}

// Texts are not interpreted: a string "true" gives false. A float is true unless it equals zero,
// so NaN is true and -0.0 is false.
TBOOL PPropertyValue::GetBoolean() const
{
  if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32) return Word() != 0;
  if (m_pType == &TYPE_FLOAT) return Float() != 0.0f;
  if (m_pType == &TYPE_BOOL) return Byte();
  return TFALSE;
}

TINT32 PPropertyValue::GetInteger() const
{
  if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32) return TINT32(Word());
  if (m_pType == &TYPE_FLOAT) return FloatToInt(Float());
  if (m_pType == &TYPE_BOOL) return Byte() ? 1 : 0;
  return 0;
}

// Booleans give 0 here although GetInteger gives 1 for true; CanConvertTo likewise refuses a
// boolean as UINT32.
TUINT32 PPropertyValue::GetUINT32() const
{
  if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32) return Word();
  if (m_pType == &TYPE_FLOAT) return FloatToUInt(Float());
  return 0;
}

TFLOAT PPropertyValue::GetFloat() const
{
  // The signed cast matters: the word 0xFFFFFFFF is -1.0 as an INT but about 4.29e9 as a UINT32.
  if (m_pType == &TYPE_INT) return TFLOAT(TINT32(Word()));
  if (m_pType == &TYPE_UINT32) return TFLOAT(Word());
  if (m_pType == &TYPE_FLOAT) return Float();
  if (m_pType == &TYPE_BOOL) return Byte() ? 1.0f : 0.0f;
  return 0.0f;
}

// The pointer belongs to this value, to whoever lent the text or to the locale, so callers must
// not free it. TPString8 values give null here, as does a locale ID when there is no locale.
const TWCHAR* PPropertyValue::GetString() const
{
  if (m_pType == &TYPE_STRING16 || m_pType == &TYPE_STRING16A) return reinterpret_cast<const TWCHAR*>(m_uiPayload);
  if (m_pType == &TYPE_LOCALEID)
  {
    T2Locale* pLocale = T2Locale::GetSingleton();
    return pLocale ? pLocale->FindString(TINT32(Word())) : TNULL;
  }
  return TNULL;
}

TBOOL PPropertyValue::EqualsString(const TWCHAR* a_wszText) const
{
  const TWCHAR* wszOwn = GetString();
  if (!wszOwn || !a_wszText) return TFALSE;
  // Stops at the first difference or at the end of the own text, and the final test then decides:
  // "ab" against "abc" stops at the terminator and 'c', which differ. A null on either side equals
  // nothing.
  while (*wszOwn && *wszOwn == *a_wszText)
  {
    wszOwn++;
    a_wszText++;
  }
  return *wszOwn == *a_wszText;
}

const TPString8& PPropertyValue::GetTPString8() const
{
  return m_pType == &TYPE_TPSTRING8 ? PString() : s_oEmptyString;
}

// Lends the pointer without adding a reference; a caller that keeps the tree needs one of its own.
PProperties* PPropertyValue::GetProperties() const
{
  return m_pType == TYPE_PROPS() ? reinterpret_cast<PProperties*>(m_uiPayload) : TNULL;
}

// The answer depends on the content as well as the type, so it holds only until the value changes.
// A null target type accepts everything.
TBOOL PPropertyValue::CanConvertTo(const TClass* a_pType) const
{
  if (!a_pType) return TTRUE;
  if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32)
  {
    if (a_pType == &TYPE_INT || a_pType == &TYPE_UINT32) return TTRUE;
    // Compared exactly: 99999999 converts although its nearest float is 1e8.
    return a_pType == &TYPE_FLOAT && double(TINT32(Word())) < 100000000.0;
  }
  if (m_pType == &TYPE_FLOAT)
  {
    if (a_pType == &TYPE_FLOAT) return TTRUE;
    const TFLOAT fValue = Float();
    // Only whole floats convert to an integer: 2.0 does, 2.5 does not, and neither does NaN, which
    // is unequal to itself. No float converts to UINT32.
    return a_pType == &TYPE_INT && fValue == std::trunc(fValue);
  }
  if (m_pType == &TYPE_BOOL) return a_pType == &TYPE_BOOL || a_pType == &TYPE_INT || a_pType == &TYPE_FLOAT;
  if (m_pType == &TYPE_TPSTRING8) return a_pType == &TYPE_TPSTRING8;
  if (m_pType == &TYPE_STRING16) return a_pType == &TYPE_STRING16 || a_pType == &TYPE_STRING16A || a_pType == &TYPE_LOCALEID;
  if (a_pType == m_pType) return TTRUE;
  if (m_pType && m_pType->IsA(a_pType)) return TTRUE;
  // For the kinds not decided above, a zero payload converts to anything. This is how a null value
  // passes every Get overload and yields 0, null or an empty string.
  return m_uiPayload == 0;
}

// On false the output keeps what the caller put there, as in the other Get overloads. Narrowing
// keeps the low 8 bits: 300 arrives as 44.
TBOOL PPropertyValue::Get(signed char& a_rOut) const
{
  if (!CanConvertTo(&TYPE_INT)) return TFALSE;
  a_rOut = static_cast<signed char>(GetInteger());
  return TTRUE;
}

TBOOL PPropertyValue::Get(unsigned char& a_rOut) const
{
  if (!CanConvertTo(&TYPE_UINT32)) return TFALSE;
  // Floats and booleans are turned away by the check, so GetInteger only passes the stored word
  // through; 300 arrives as 44 here too.
  a_rOut = static_cast<unsigned char>(GetInteger());
  return TTRUE;
}

TBOOL PPropertyValue::Get(int& a_rOut) const
{
  if (!CanConvertTo(&TYPE_INT)) return TFALSE;
  a_rOut = GetInteger();
  return TTRUE;
}

TBOOL PPropertyValue::Get(unsigned int& a_rOut) const
{
  if (!CanConvertTo(&TYPE_UINT32)) return TFALSE;
  a_rOut = GetUINT32();
  return TTRUE;
}

TBOOL PPropertyValue::Get(float& a_rOut) const
{
  if (!CanConvertTo(&TYPE_FLOAT)) return TFALSE;
  a_rOut = GetFloat();
  return TTRUE;
}

TBOOL PPropertyValue::Get(bool& a_rOut) const
{
  if (!CanConvertTo(&TYPE_BOOL)) return TFALSE;
  a_rOut = GetBoolean();
  return TTRUE;
}

TBOOL PPropertyValue::Get(const TWCHAR*& a_rOut) const
{
  if (!CanConvertTo(&TYPE_STRING16)) return TFALSE;
  a_rOut = GetString();
  return TTRUE;
}

TBOOL PPropertyValue::Get(TPString8& a_rOut) const
{
  if (!CanConvertTo(&TYPE_TPSTRING8)) return TFALSE;
  a_rOut = GetTPString8();
  return TTRUE;
}

// Only a non-null array can give a vector; whether its elements fit is decided by the array.
TBOOL PPropertyValue::GetVector2(TVector2& a_rOut) const
{
  return m_pType == &TYPE_PROPARRAY && GetArray() && GetArray()->GetVector2(a_rOut);
}

TBOOL PPropertyValue::GetVector3(TVector3& a_rOut) const
{
  return m_pType == &TYPE_PROPARRAY && GetArray() && GetArray()->GetVector3(a_rOut);
}

TBOOL PPropertyValue::GetVector4(TVector4& a_rOut) const
{
  return m_pType == &TYPE_PROPARRAY && GetArray() && GetArray()->GetVector4(a_rOut);
}

TBOOL PPropertyValue::GetVector4Strict(TVector4& a_rOut) const
{
  return m_pType == &TYPE_PROPARRAY && GetArray() && GetArray()->GetVector4Strict(a_rOut);
}

void PPropertyValue::ToString(TString8& a_rOut) const
{
  // Texts and numbers appear as their content, floats with six decimals (0.5 gives "0.500000").
  // Trees, names and objects appear as a label with the address in hex, which suits messages but
  // cannot be read back.
  if (m_pType == &TYPE_TPSTRING8)
    a_rOut = PString().GetString8();
  else if (m_pType == &TYPE_STRING16 || m_pType == &TYPE_STRING16A || m_pType == &TYPE_LOCALEID)
    a_rOut = GetString() ? GetString() : u"";
  else if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32)
    a_rOut.Format("%i", TINT32(Word()));
  else if (m_pType == &TYPE_FLOAT)
    a_rOut.Format("%f", double(Float()));
  else if (m_pType == &TYPE_BOOL)
    a_rOut = Byte() ? "true" : "false";
  else if (m_pType == TYPE_PROPS())
    a_rOut.Format("(Properties)%llx", static_cast<unsigned long long>(m_uiPayload));
  else if (m_pType == &TYPE_PROPNAME)
    a_rOut.Format("(PropName)%llx", static_cast<unsigned long long>(m_uiPayload));
  else if (m_pType == &TYPE_PROPARRAY)
    a_rOut.Format("(PropArray size %i)", GetArray() ? GetArray()->GetSize() : 0);
  else if (!m_pType)
    a_rOut = "null";
  else
    a_rOut.Format("(%s)%llx", m_uiPayload ? m_pType->GetName() : "TNULL", static_cast<unsigned long long>(m_uiPayload));
}

TString8 PPropertyValue::ToString() const
{
  TString8 oText;
  ToString(oText);
  return oText;
}

// Comparisons

TBOOL PPropertyValue::operator==(const PPropertyValue& a_rOther) const
{
  // When the right value does not convert, the two can still be equal as objects, by address.
  if (!a_rOther.CanConvertTo(m_pType))
    return IsObjectType(m_pType) && IsObjectType(a_rOther.m_pType) && m_uiPayload == a_rOther.m_uiPayload;

  if (!m_pType) return TTRUE;
  if (m_pType == &TYPE_TPSTRING8) return PString() == a_rOther.PString();
  if (m_pType == &TYPE_STRING16 || m_pType == &TYPE_STRING16A || m_pType == &TYPE_LOCALEID)
    return CompareText(GetString(), a_rOther.GetString()) == 0;
  if (m_pType == &TYPE_INT || m_pType == &TYPE_UINT32) return Word() == a_rOther.Word();
  if (m_pType == &TYPE_FLOAT) return Float() == a_rOther.Float();
  if (m_pType == &TYPE_BOOL) return Byte() == a_rOther.Byte();
  // Two trees are equal only when they are the same tree; the contents are not compared.
  if (m_pType == TYPE_PROPS()) return m_uiPayload == a_rOther.m_uiPayload;
  if (m_pType == &TYPE_PROPNAME)
  {
    const PProperties::PPropertyName* pA = GetPropertyName();
    const PProperties::PPropertyName* pB = a_rOther.GetPropertyName();
    // With a null on either side, equal means both are null; otherwise the names are compared by
    // content.
    if (!pA || !pB) return pA == pB;
    return *pA == *pB;
  }
  return m_uiPayload == a_rOther.m_uiPayload;
}

TBOOL PPropertyValue::operator<(const PPropertyValue& a_rOther) const
{
  // Values that do not convert and are not both objects are unordered: neither "<" nor "<=" holds,
  // in either direction of the failed conversion.
  if (!a_rOther.CanConvertTo(m_pType))
    return IsObjectType(m_pType) && IsObjectType(a_rOther.m_pType) && m_uiPayload < a_rOther.m_uiPayload;

  if (!m_pType) return TTRUE;
  if (m_pType == &TYPE_TPSTRING8) return PString().GetString() < a_rOther.PString().GetString();
  if (m_pType == &TYPE_STRING16 || m_pType == &TYPE_STRING16A || m_pType == &TYPE_LOCALEID)
    return CompareText(GetString(), a_rOther.GetString()) < 0;
  // The right side is read in the left side's type, so the order of operands matters: float 2.5 <
  // integer 3 holds, but integer 2 < float 2.5 does not, because 2.5 does not convert to an
  // integer.
  if (m_pType == &TYPE_INT) return TINT32(Word()) < a_rOther.GetInteger();
  if (m_pType == &TYPE_UINT32) return Word() < a_rOther.GetUINT32();
  if (m_pType == &TYPE_FLOAT) return Float() < a_rOther.GetFloat();
  if (m_pType == &TYPE_BOOL) return Byte() < a_rOther.GetBoolean();
  if (m_pType == &TYPE_PROPNAME)
  {
    const PProperties::PPropertyName* pA = GetPropertyName();
    const PProperties::PPropertyName* pB = a_rOther.GetPropertyName();
    if (!pA || !pB) return pA < pB;
    return pA->GetName().GetString() < pB->GetName().GetString();
  }
  return m_uiPayload < a_rOther.m_uiPayload;
}

// Follows operator< case by case. It cannot be replaced by negating a reversed "<", which would
// turn values that do not convert into "true".
TBOOL PPropertyValue::operator<=(const PPropertyValue& a_rOther) const
{
  if (!a_rOther.CanConvertTo(m_pType))
    return IsObjectType(m_pType) && IsObjectType(a_rOther.m_pType) && m_uiPayload <= a_rOther.m_uiPayload;

  if (!m_pType) return TTRUE;
  if (m_pType == &TYPE_TPSTRING8) return PString().GetString() <= a_rOther.PString().GetString();
  if (m_pType == &TYPE_STRING16 || m_pType == &TYPE_STRING16A || m_pType == &TYPE_LOCALEID)
    return CompareText(GetString(), a_rOther.GetString()) < 1;
  if (m_pType == &TYPE_INT) return TINT32(Word()) <= a_rOther.GetInteger();
  if (m_pType == &TYPE_UINT32) return Word() <= a_rOther.GetUINT32();
  if (m_pType == &TYPE_FLOAT) return Float() <= a_rOther.GetFloat();
  if (m_pType == &TYPE_BOOL) return Byte() <= a_rOther.GetBoolean();
  if (m_pType == &TYPE_PROPNAME)
  {
    const PProperties::PPropertyName* pA = GetPropertyName();
    const PProperties::PPropertyName* pB = a_rOther.GetPropertyName();
    if (!pA || !pB) return pA <= pB;
    return pA->GetName().GetString() <= pB->GetName().GetString();
  }
  return m_uiPayload <= a_rOther.m_uiPayload;
}

// The comparisons with plain C++ values demand the exact kind and convert nothing: a value holding
// UINT32 5 or float 5.0 is not equal to the int 5.
TBOOL PPropertyValue::operator==(int a_iValue) const
{
  return m_pType == &TYPE_INT && TINT32(Word()) == a_iValue;
}

TBOOL PPropertyValue::operator==(unsigned int a_uiValue) const
{
  return m_pType == &TYPE_UINT32 && Word() == a_uiValue;
}

TBOOL PPropertyValue::operator==(signed char a_iValue) const
{
  return m_pType == &TYPE_INT && TINT32(Word()) == TINT32(a_iValue);
}

TBOOL PPropertyValue::operator==(unsigned char a_uiValue) const
{
  return m_pType == &TYPE_UINT32 && Word() == TUINT32(a_uiValue);
}

TBOOL PPropertyValue::operator==(float a_fValue) const
{
  // Exact float comparison: NaN equals nothing, and 0.0 equals -0.0.
  return m_pType == &TYPE_FLOAT && Float() == a_fValue;
}

TBOOL PPropertyValue::operator==(bool a_bValue) const
{
  return m_pType == &TYPE_BOOL && Byte() == a_bValue;
}

TBOOL PPropertyValue::operator==(const TWCHAR* a_wszString) const
{
  if (m_pType != &TYPE_STRING16 && m_pType != &TYPE_STRING16A && m_pType != &TYPE_LOCALEID) return TFALSE;
  const TWCHAR* wszText = GetString();
  // A null on either side gives false, whereas two values that both hold null texts compare equal
  // through CompareText.
  return wszText && a_wszString && T2String16::Compare(wszText, a_wszString) == 0;
}

TBOOL PPropertyValue::operator==(const PProperties::PPropertyName& a_rName) const
{
  return m_pType == &TYPE_PROPNAME && GetPropertyName() && *GetPropertyName() == a_rName;
}

TBOOL PPropertyValue::operator==(const PProperties* a_pProperties) const
{
  // Compares identity, not contents. A null pointer matches a value of tree type holding no tree,
  // but not a null value.
  return m_pType == TYPE_PROPS() && GetProperties() == a_pProperties;
}

TBOOL PPropertyValue::operator==(const PProperties::PPropertyValueArray* a_pArray) const
{
  return m_pType == &TYPE_PROPARRAY && GetArray() == a_pArray;
}

TBOOL PPropertyValue::operator==(const TPString8& a_rString) const
{
  return m_pType == &TYPE_TPSTRING8 && PString() == a_rString;
}

TBOOL PPropertyValue::operator==(const char* a_szString) const
{
  // A null text equals nothing, so it is tested before Compare sees it.
  return m_pType == &TYPE_TPSTRING8 && a_szString && PString().GetString8().Compare(a_szString) == 0;
}

TBOOL PPropertyValue::operator==(const TObject* a_pObject) const
{
  // Class and address must both match. A null pointer never matches, not even a value whose object
  // is null.
  return a_pObject && m_pType == a_pObject->GetClass() && reinterpret_cast<const TObject*>(m_uiPayload) == a_pObject;
}
