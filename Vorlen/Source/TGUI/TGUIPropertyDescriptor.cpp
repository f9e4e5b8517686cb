/*
 * Describes named, typed properties of GUI classes and moves their values into and out of objects
 * through callbacks. The base part holds the name, type, category, owner and ordinal, plus a kind
 * that is plain, style reference or enumeration; an enumeration owns an array of value names. The
 * subclasses add the callbacks, and the state variable and style parameter kinds also store a
 * datum. Copying gives each descriptor its own name array, so CopyKind and ReleaseValueNames must
 * be paired whenever a descriptor is overwritten.
 */
#include "TGUI/TGUIPropertyDescriptor.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/T2String8.h"

namespace Vorlen {

// Only the name is known here: type and owner stay null and the installable value is 0, so code
// that reads them must expect a descriptor without a type.
TGUIPropertyDescriptor::TGUIPropertyDescriptor(const TPString8& a_rName)
    : m_pType(TNULL), m_oName(a_rName), m_uiInstallable(0), m_pOwner(TNULL), m_iOrdinal(0), m_eKind(Kind_Plain), m_pValueNames(TNULL)
{
  m_oKindData.pWidgetClass = TNULL;
}

// The base for the two constructors below, which delegate here and then change the kind. It ends
// as a plain descriptor without value names.
TGUIPropertyDescriptor::TGUIPropertyDescriptor(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable,
                                   TClass* a_pOwner, TINT32 a_iOrdinal)
    : m_pType(a_pType),
      m_oName(a_rName),
      m_oCategory(a_rCategory),
      m_uiInstallable(a_uiInstallable),
      m_pOwner(a_pOwner),
      m_iOrdinal(a_iOrdinal),
      m_eKind(Kind_Plain),
      m_pValueNames(TNULL)
{
  m_oKindData.pWidgetClass = TNULL;
}

// The delegated constructor has already set Kind_Plain, so the kind and the widget class are
// overwritten in the body, after it has run.
TGUIPropertyDescriptor::TGUIPropertyDescriptor(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable,
                                   TClass* a_pOwner, TINT32 a_iOrdinal, TClass* a_pWidgetClass)
    : TGUIPropertyDescriptor(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal)
{
  m_eKind = Kind_StyleReference;
  m_oKindData.pWidgetClass = a_pWidgetClass;
}

// Fills the name array from a_ppValueNames, which must hold at least a_iCount entries; the
// position in that array becomes the value's index.
TGUIPropertyDescriptor::TGUIPropertyDescriptor(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable,
                                   TClass* a_pOwner, TINT32 a_iOrdinal, TINT32 a_iCount, const char* const* a_ppValueNames)
    : TGUIPropertyDescriptor(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal)
{
  m_eKind = Kind_Enumeration;
  // A count of 0 or less, or a null array, gives an enumeration with no names: a_iCount = -1 is
  // stored as 0 and m_pValueNames stays null. The kind remains Kind_Enumeration all the same.
  m_oKindData.iCount = a_iCount > 0 && a_ppValueNames ? a_iCount : 0;
  if (m_oKindData.iCount == 0) return;
  m_pValueNames = new TPString8[m_oKindData.iCount];
  if (!m_pValueNames)
  {
    m_oKindData.iCount = 0;
    return;
  }
  for (TINT32 i = 0; i < m_oKindData.iCount; i++) m_pValueNames[i] = a_ppValueNames[i];
}

// The kind members start in the plain, empty state and CopyKind then fills them, so the new object
// never shares the other's name array.
TGUIPropertyDescriptor::TGUIPropertyDescriptor(const TGUIPropertyDescriptor& a_rOther)
    : m_pType(a_rOther.m_pType),
      m_oName(a_rOther.m_oName),
      m_oCategory(a_rOther.m_oCategory),
      m_uiInstallable(a_rOther.m_uiInstallable),
      m_pOwner(a_rOther.m_pOwner),
      m_iOrdinal(a_rOther.m_iOrdinal),
      m_eKind(Kind_Plain),
      m_pValueNames(TNULL)
{
  m_oKindData.pWidgetClass = TNULL;
  CopyKind(a_rOther);
}

TGUIPropertyDescriptor& TGUIPropertyDescriptor::operator=(const TGUIPropertyDescriptor& a_rOther)
{
  // Without this test a self-assignment would delete the value names in the next step and then
  // have none left to copy.
  if (&a_rOther == this) return *this;
  // Has to come before CopyKind, which sets m_pValueNames to null without deleting what it pointed
  // to.
  ReleaseValueNames();
  m_pType = a_rOther.m_pType;
  m_oName = a_rOther.m_oName;
  m_oCategory = a_rOther.m_oCategory;
  m_uiInstallable = a_rOther.m_uiInstallable;
  m_pOwner = a_rOther.m_pOwner;
  m_iOrdinal = a_rOther.m_iOrdinal;
  CopyKind(a_rOther);
  return *this;
}

TGUIPropertyDescriptor::~TGUIPropertyDescriptor()
{
  ReleaseValueNames();
}

// Overwrites the kind, its data and the name array. The caller must have released any old names
// first; the copy constructor has none, and the assignment calls ReleaseValueNames.
void TGUIPropertyDescriptor::CopyKind(const TGUIPropertyDescriptor& a_rOther)
{
  m_eKind = a_rOther.m_eKind;
  m_oKindData = a_rOther.m_oKindData;
  // The pointer is never taken over from the other descriptor, since both destructors would then
  // delete the same array.
  m_pValueNames = TNULL;
  // Plain descriptors, style references and empty enumerations are complete at this point, because
  // only value names need an array of their own.
  if (m_eKind != Kind_Enumeration || m_oKindData.iCount <= 0 || !a_rOther.m_pValueNames) return;
  m_pValueNames = new TPString8[m_oKindData.iCount];
  if (!m_pValueNames)
  {
    m_oKindData.iCount = 0;
    return;
  }
  for (TINT32 i = 0; i < m_oKindData.iCount; i++) m_pValueNames[i] = a_rOther.m_pValueNames[i];
}

// Works without names too, as deleting null does nothing. Resetting the pointer makes a second
// call harmless.
void TGUIPropertyDescriptor::ReleaseValueNames()
{
  delete[] m_pValueNames;
  m_pValueNames = TNULL;
}

// A linear search from index 0, so of two equal names the lower index wins. With the names "left"
// and "right", "right" gives 1 and an unknown name gives -1.
TINT32 TGUIPropertyDescriptor::FindValueIndex(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < GetNumValueNames(); i++)
    if (m_pValueNames[i] == a_rName) return i;
  return -1;
}

const TPString8& TGUIPropertyDescriptor::GetValueName(TINT32 a_iIndex) const
{
  // The result is a reference, so an index outside the names needs a string that outlives the
  // call; this static one serves every such case.
  static const TPString8 s_oNone;
  TASSERT(a_iIndex >= 0 && a_iIndex < GetNumValueNames());
  // Tests the asserted condition again, so that a bad index returns the empty name instead of
  // reading outside the array. With three names, 0 to 2 are accepted.
  if (a_iIndex < 0 || a_iIndex >= GetNumValueNames()) return s_oNone;
  return m_pValueNames[a_iIndex];
}

TINT32 TGUIPropertyDescriptor::CompareNames(const TPString8& a_rA, const TPString8& a_rB)
{
  return T2String8::Compare(a_rA.GetString(), a_rB.GetString());
}

// Plain callbacks

TGUIPropertyDescriptorSimple::TGUIPropertyDescriptorSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet)
    : TGUIPropertyDescriptor(a_rName), m_fSet(a_fSet), m_fGet(a_fGet), m_fCheck(TNULL)
{
}

// Leaves the check callback null, as the other constructors of this class do; CheckValue then
// accepts every value.
TGUIPropertyDescriptorSimple::TGUIPropertyDescriptorSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType,
                                               const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal)
    : TGUIPropertyDescriptor(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal), m_fSet(a_fSet), m_fGet(a_fGet), m_fCheck(TNULL)
{
}

// Passing a widget class selects the base constructor that makes a style reference.
TGUIPropertyDescriptorSimple::TGUIPropertyDescriptorSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType,
                                               const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal,
                                               TClass* a_pWidgetClass)
    : TGUIPropertyDescriptor(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal, a_pWidgetClass),
      m_fSet(a_fSet),
      m_fGet(a_fGet),
      m_fCheck(TNULL)
{
}

// Passing a count and a name array selects the base constructor that makes an enumeration.
TGUIPropertyDescriptorSimple::TGUIPropertyDescriptorSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType,
                                               const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal,
                                               TINT32 a_iCount, const char* const* a_ppValueNames)
    : TGUIPropertyDescriptor(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal, a_iCount, a_ppValueNames),
      m_fSet(a_fSet),
      m_fGet(a_fGet),
      m_fCheck(TNULL)
{
}

// Copies through the copy constructor, so the clone has its own value names. The caller owns the
// result.
TGUIPropertyDescriptor* TGUIPropertyDescriptorSimple::Clone() const
{
  return new TGUIPropertyDescriptorSimple(*this);
}

// Without a set callback nothing is written and the result is TFALSE; otherwise the callback
// decides.
TBOOL TGUIPropertyDescriptorSimple::SetValue(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue) const
{
  return m_fSet ? m_fSet(a_pObject, a_rValue) : TFALSE;
}

// Without a get callback a_rOut comes back as the caller passed it, so its earlier content must
// not be taken for the property's value.
PPropertyValue& TGUIPropertyDescriptorSimple::GetValue(PPropertyValue& a_rOut, TGUIDeserialisable* a_pObject) const
{
  return m_fGet ? m_fGet(a_pObject, a_rOut) : a_rOut;
}

// A missing check means that there is no restriction, hence TTRUE, whereas a missing set callback
// counts as a failure.
TBOOL TGUIPropertyDescriptorSimple::CheckValue(TGUIDeserialisable* a_pObject, TINT32 a_iValue) const
{
  return m_fCheck ? m_fCheck(a_pObject, a_iValue) : TTRUE;
}

// State variables and style parameters

TGUIStateVarDescriptor::TGUIStateVarDescriptor(const TPString8& a_rName, const TPString8& a_rCategory, TClass* a_pOwner, TINT32 a_iOrdinal,
                                   t_SetFunc a_fSet, t_GetFunc a_fGet, TUINT32 a_uiBit)
    : TGUIPropertyDescriptorWithDatum(a_rName, &PPropertyValue::TYPE_BOOL, a_rCategory, 1, a_pOwner, a_iOrdinal, a_fSet, a_fGet, a_uiBit)
{
}

// Assigns in three steps: the base descriptor with its value names, the callbacks, then the datum,
// so this descriptor stands for the same bit as the other.
TGUIStateVarDescriptor& TGUIStateVarDescriptor::operator=(const TGUIStateVarDescriptor& a_rOther)
{
  TGUIPropertyDescriptor::operator=(a_rOther);
  AssignCallbacks(a_rOther);
  m_Datum = a_rOther.m_Datum;
  return *this;
}

// Creates the concrete class, so a copy made through a base pointer keeps its callbacks and its
// bit.
TGUIPropertyDescriptor* TGUIStateVarDescriptor::Clone() const
{
  return new TGUIStateVarDescriptor(*this);
}

TGUIStyleParameterDescriptor::TGUIStyleParameterDescriptor(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory,
                                               TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal, t_SetFunc a_fSet,
                                               t_GetFunc a_fGet, const TGUIStyleParameterInfo* a_pInfo)
    : TGUIPropertyDescriptorWithDatum(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal, a_fSet, a_fGet, a_pInfo)
{
}

// Does not assign m_Datum, unlike the state variable's assignment above.
TGUIStyleParameterDescriptor& TGUIStyleParameterDescriptor::operator=(const TGUIStyleParameterDescriptor& a_rOther)
{
  TGUIPropertyDescriptor::operator=(a_rOther);
  AssignCallbacks(a_rOther);
  return *this;
}

// Unlike an assignment, this goes through the copy constructor of the concrete class.
TGUIPropertyDescriptor* TGUIStyleParameterDescriptor::Clone() const
{
  return new TGUIStyleParameterDescriptor(*this);
}

}  // namespace Vorlen
