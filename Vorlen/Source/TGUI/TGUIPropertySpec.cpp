/*
 * Implements property descriptors that hold metadata and reach the actual values only through
 * callbacks. TGUIPropertySpec manages the shared data and a tagged union: m_eKind decides whether
 * the union holds a value count or a widget class, and only an enumeration owns a name array. The
 * subclasses forward SetValue, GetValue and CheckValue to function pointers, with or without a
 * stored datum, and have defined results where a pointer is null. Copies are deep for the name
 * array, and Clone makes them through a base pointer.
 */
#include "TGUI/TGUIPropertySpec.h"

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/T2String8.h"

namespace Vorlen {

TGUIPropertySpec::TGUIPropertySpec(const TPString8& a_rName)
    : m_pType(TNULL), m_oName(a_rName), m_uiInstallable(0), m_pOwner(TNULL), m_iOrdinal(0), m_eKind(Kind_Plain), m_pValueNames(TNULL)
{
  // In a plain descriptor neither union member is read: GetNumValueNames and GetWidgetClass test
  // the kind first and give 0 and null.
  m_oKindData.pWidgetClass = TNULL;
}

// Sets up all common data as a plain descriptor; the style reference and enumeration constructors
// delegate to it and then set their kind.
TGUIPropertySpec::TGUIPropertySpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable,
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

TGUIPropertySpec::TGUIPropertySpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable,
                                   TClass* a_pOwner, TINT32 a_iOrdinal, TClass* a_pWidgetClass)
    : TGUIPropertySpec(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal)
{
  // Kind and union member change together, since GetWidgetClass reads pWidgetClass only under this
  // kind.
  m_eKind = Kind_StyleReference;
  m_oKindData.pWidgetClass = a_pWidgetClass;
}

TGUIPropertySpec::TGUIPropertySpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable,
                                   TClass* a_pOwner, TINT32 a_iOrdinal, TINT32 a_iCount, const char* const* a_ppValueNames)
    : TGUIPropertySpec(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal)
{
  m_eKind = Kind_Enumeration;
  // Count and array must both be usable, otherwise the count is 0. Such a descriptor still reports
  // Kind_Enumeration from GetKind, but IsEnumeration is false for it.
  m_oKindData.iCount = a_iCount > 0 && a_ppValueNames ? a_iCount : 0;
  if (m_oKindData.iCount == 0) return;
  // The nothrow form returns null when memory is short, which makes the test below meaningful; the
  // plain form would throw instead.
  m_pValueNames = new (std::nothrow) TPString8[m_oKindData.iCount];
  if (!m_pValueNames)
  {
    // Keeps the count in step with the missing array. FindValueIndex and GetValueName go by the
    // count alone and would otherwise read through a null pointer.
    m_oKindData.iCount = 0;
    return;
  }
  // Each entry is turned into a TPString8, so the pointer array itself is not kept. No entry is
  // tested for null here.
  for (TINT32 i = 0; i < m_oKindData.iCount; i++) m_pValueNames[i] = a_ppValueNames[i];
}

// Begins without names and lets CopyKind allocate a separate array, because each descriptor
// deletes its own in the destructor.
TGUIPropertySpec::TGUIPropertySpec(const TGUIPropertySpec& a_rOther)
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

TGUIPropertySpec& TGUIPropertySpec::operator=(const TGUIPropertySpec& a_rOther)
{
  // Assigning a descriptor to itself must stop here: the release below would destroy the very
  // names that are to be copied.
  if (&a_rOther == this) return *this;
  // The old array goes first, as CopyKind drops the pointer without freeing it.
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

TGUIPropertySpec::~TGUIPropertySpec()
{
  ReleaseValueNames();
}

// Expects that this descriptor owns no names any more. Afterwards it matches the other in kind and
// data, unless the allocation fails, which leaves an enumeration with no names.
void TGUIPropertySpec::CopyKind(const TGUIPropertySpec& a_rOther)
{
  m_eKind = a_rOther.m_eKind;
  // Copies the union as a whole, which is right for either member, as the kind was copied with it.
  m_oKindData = a_rOther.m_oKindData;
  m_pValueNames = TNULL;
  if (m_eKind != Kind_Enumeration || m_oKindData.iCount <= 0 || !a_rOther.m_pValueNames) return;
  m_pValueNames = new (std::nothrow) TPString8[m_oKindData.iCount];
  if (!m_pValueNames)
  {
    // The count came from the other descriptor, so it has to be taken back when no array backs it.
    m_oKindData.iCount = 0;
    return;
  }
  for (TINT32 i = 0; i < m_oKindData.iCount; i++) m_pValueNames[i] = a_rOther.m_pValueNames[i];
}

// Leaves m_oKindData.iCount as it was. The assignment calls CopyKind afterwards to set a matching
// count, and the destructor needs none.
void TGUIPropertySpec::ReleaseValueNames()
{
  delete[] m_pValueNames;
  m_pValueNames = TNULL;
}

// For a plain descriptor or a style reference GetNumValueNames is 0, so the loop does not run and
// the result is -1.
TINT32 TGUIPropertySpec::FindValueIndex(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < GetNumValueNames(); i++)
    if (m_pValueNames[i] == a_rName) return i;
  return -1;
}

const TPString8& TGUIPropertySpec::GetValueName(TINT32 a_iIndex) const
{
  static const TPString8 s_oNone;
  TASSERT(a_iIndex >= 0 && a_iIndex < GetNumValueNames());
  // An enumeration without names, like the other kinds, has a count of 0, so every index ends here
  // and gives the empty name.
  if (a_iIndex < 0 || a_iIndex >= GetNumValueNames()) return s_oNone;
  return m_pValueNames[a_iIndex];
}

TINT32 TGUIPropertySpec::CompareNames(const TPString8& a_rA, const TPString8& a_rB)
{
  return T2String8::Compare(a_rA.GetString(), a_rB.GetString());
}

// Plain callbacks

TGUIPropertySpecSimple::TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet)
    : TGUIPropertySpec(a_rName), m_fSet(a_fSet), m_fGet(a_fGet), m_fCheck(TNULL)
{
}

// m_fCheck starts null, and no method of this class sets it other than by copying.
TGUIPropertySpecSimple::TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType,
                                               const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal)
    : TGUIPropertySpec(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal), m_fSet(a_fSet), m_fGet(a_fGet), m_fCheck(TNULL)
{
}

// Differs from the constructor above only in the base part, which becomes a style reference to
// a_pWidgetClass.
TGUIPropertySpecSimple::TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType,
                                               const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal,
                                               TClass* a_pWidgetClass)
    : TGUIPropertySpec(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal, a_pWidgetClass),
      m_fSet(a_fSet),
      m_fGet(a_fGet),
      m_fCheck(TNULL)
{
}

// Differs only in the base part, which becomes an enumeration and copies the value names.
TGUIPropertySpecSimple::TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType,
                                               const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal,
                                               TINT32 a_iCount, const char* const* a_ppValueNames)
    : TGUIPropertySpec(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal, a_iCount, a_ppValueNames),
      m_fSet(a_fSet),
      m_fGet(a_fGet),
      m_fCheck(TNULL)
{
}

// The defaulted copy constructor runs the base's deep copy and then copies the three callbacks.
// The new object belongs to the caller.
TGUIPropertySpec* TGUIPropertySpecSimple::Clone() const
{
  return new TGUIPropertySpecSimple(*this);
}

// A property without a set callback can't be written: the result is TFALSE and the object is not
// touched.
TBOOL TGUIPropertySpecSimple::SetValue(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue) const
{
  return m_fSet ? m_fSet(a_pObject, a_rValue) : TFALSE;
}

// The returned reference is a_rOut itself when there is no get callback; its content is then
// unchanged.
PPropertyValue& TGUIPropertySpecSimple::GetValue(PPropertyValue& a_rOut, TGUIDeserialisable* a_pObject) const
{
  return m_fGet ? m_fGet(a_pObject, a_rOut) : a_rOut;
}

// No callback means that every value passes, for any object.
TBOOL TGUIPropertySpecSimple::CheckValue(TGUIDeserialisable* a_pObject, TINT32 a_iValue) const
{
  return m_fCheck ? m_fCheck(a_pObject, a_iValue) : TTRUE;
}

// State variables and style parameters

TGUIStateVarSpec::TGUIStateVarSpec(const TPString8& a_rName, const TPString8& a_rCategory, TClass* a_pOwner, TINT32 a_iOrdinal,
                                   t_SetFunc a_fSet, t_GetFunc a_fGet, TUINT32 a_uiBit)
    : TGUIPropertySpecWithDatum(a_rName, &PPropertyValue::TYPE_BOOL, a_rCategory, 1, a_pOwner, a_iOrdinal, a_fSet, a_fGet, a_uiBit)
{
}

// The base assignment guards against self-assignment on its own; the two steps after it merely
// copy members onto themselves in that case.
TGUIStateVarSpec& TGUIStateVarSpec::operator=(const TGUIStateVarSpec& a_rOther)
{
  TGUIPropertySpec::operator=(a_rOther);
  AssignCallbacks(a_rOther);
  // AssignCallbacks leaves the datum alone, so the bit has to be copied separately for the
  // callbacks to act on the right flag.
  m_Datum = a_rOther.m_Datum;
  return *this;
}

// Keeps the bit as well as the callbacks, since the copy constructor copies the datum.
TGUIPropertySpec* TGUIStateVarSpec::Clone() const
{
  return new TGUIStateVarSpec(*this);
}

TGUIStyleParameterSpec::TGUIStyleParameterSpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory,
                                               TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal, t_SetFunc a_fSet,
                                               t_GetFunc a_fGet, const TGUIStyleParameterInfo* a_pInfo)
    : TGUIPropertySpecWithDatum(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal, a_fSet, a_fGet, a_pInfo)
{
}

// After this the callbacks are the other's, yet they still receive this descriptor's own info.
TGUIStyleParameterSpec& TGUIStyleParameterSpec::operator=(const TGUIStyleParameterSpec& a_rOther)
{
  TGUIPropertySpec::operator=(a_rOther);
  AssignCallbacks(a_rOther);
  return *this;
}

// In contrast to the assignment, a clone takes over the info pointer, so original and clone refer
// to the same info.
TGUIPropertySpec* TGUIStyleParameterSpec::Clone() const
{
  return new TGUIStyleParameterSpec(*this);
}

}  // namespace Vorlen
