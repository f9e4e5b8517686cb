// A property descriptor: one named, typed property that a class of the
// data-driven GUI exposes. It holds no value; it knows the value's type and
// moves values into and out of objects through callbacks. Three concrete
// kinds differ only in how they call their callbacks.
#pragma once

#include <cstdint>

#include "Vorlen/TPString8.h"

class PPropertyValue;

namespace Vorlen {

class TClass;
class TGUIDeserialisable;
class TGUIStyleParameterInfo;

class TGUIPropertySpec
{
public:
  enum Kind : TINT32
  {
    Kind_Plain,
    Kind_Enumeration,
    Kind_StyleReference,
  };

  explicit TGUIPropertySpec(const TPString8& a_rName);
  TGUIPropertySpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner,
                   TINT32 a_iOrdinal);
  // A style reference: the value names a style made for a_pWidgetClass.
  TGUIPropertySpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner,
                   TINT32 a_iOrdinal, TClass* a_pWidgetClass);
  // An enumeration of a_iCount value names (indices 0, 1, ...).
  TGUIPropertySpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner,
                   TINT32 a_iOrdinal, TINT32 a_iCount, const char* const* a_ppValueNames);
  TGUIPropertySpec(const TGUIPropertySpec& a_rOther);
  TGUIPropertySpec& operator=(const TGUIPropertySpec& a_rOther);
  virtual ~TGUIPropertySpec();

  virtual TGUIPropertySpec* Clone() const = 0;
  virtual TBOOL SetValue(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue) const = 0;
  virtual PPropertyValue& GetValue(PPropertyValue& a_rOut, TGUIDeserialisable* a_pObject) const = 0;
  virtual TBOOL CheckValue(TGUIDeserialisable* a_pObject, TINT32 a_iValue) const = 0;

  const TPString8& GetName() const { return m_oName; }
  void SetName(const TPString8& a_rName) { m_oName = a_rName; }
  TClass* GetType() const { return m_pType; }
  void SetType(TClass* a_pType) { m_pType = a_pType; }
  const TPString8& GetCategory() const { return m_oCategory; }
  TBOOL IsInstallable() const { return m_uiInstallable == 1; }
  TUINT8 GetInstallable() const { return m_uiInstallable; }
  TClass* GetOwnerClass() const { return m_pOwner; }
  TINT32 GetOrdinal() const { return m_iOrdinal; }
  Kind GetKind() const { return m_eKind; }

  // An enumeration kind with at least one value name.
  TBOOL IsEnumeration() const { return m_eKind == Kind_Enumeration && m_oKindData.iCount > 0 && m_pValueNames; }
  TINT32 GetNumValueNames() const { return m_eKind == Kind_Enumeration ? m_oKindData.iCount : 0; }
  // The first index of an equal value name; -1 when none.
  TINT32 FindValueIndex(const TPString8& a_rName) const;
  // The index must lie within the names.
  const TPString8& GetValueName(TINT32 a_iIndex) const;
  // The widget class of a style reference; null for the other kinds.
  TClass* GetWidgetClass() const { return m_eKind == Kind_StyleReference ? m_oKindData.pWidgetClass : TNULL; }

  // Byte-wise order of the names: negative, 0 or positive.
  static TINT32 CompareNames(const TPString8& a_rA, const TPString8& a_rB);

private:
  void CopyKind(const TGUIPropertySpec& a_rOther);
  void ReleaseValueNames();

  TClass* m_pType;
  TPString8 m_oName;
  TPString8 m_oCategory;
  TUINT8 m_uiInstallable;
  TClass* m_pOwner;
  TINT32 m_iOrdinal;
  Kind m_eKind;
  union
  {
    TINT32 iCount;
    TClass* pWidgetClass;
  } m_oKindData;
  TPString8* m_pValueNames;
};

// Plain callbacks taking the object.
class TGUIPropertySpecSimple : public TGUIPropertySpec
{
public:
  typedef TBOOL (*t_SetFunc)(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  typedef PPropertyValue& (*t_GetFunc)(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);
  typedef TBOOL (*t_CheckFunc)(TGUIDeserialisable* a_pObject, TINT32 a_iValue);

  TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet);
  TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType, const TPString8& a_rCategory,
                         TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal);
  TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType, const TPString8& a_rCategory,
                         TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal, TClass* a_pWidgetClass);
  TGUIPropertySpecSimple(const TPString8& a_rName, t_SetFunc a_fSet, t_GetFunc a_fGet, TClass* a_pType, const TPString8& a_rCategory,
                         TUINT8 a_uiInstallable, TClass* a_pOwner, TINT32 a_iOrdinal, TINT32 a_iCount, const char* const* a_ppValueNames);
  TGUIPropertySpecSimple(const TGUIPropertySpecSimple& a_rOther) = default;
  TGUIPropertySpecSimple& operator=(const TGUIPropertySpecSimple& a_rOther) = default;

  TGUIPropertySpec* Clone() const override;
  TBOOL SetValue(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue) const override;
  PPropertyValue& GetValue(PPropertyValue& a_rOut, TGUIDeserialisable* a_pObject) const override;
  TBOOL CheckValue(TGUIDeserialisable* a_pObject, TINT32 a_iValue) const override;

private:
  t_SetFunc m_fSet;
  t_GetFunc m_fGet;
  t_CheckFunc m_fCheck;
};

// Callbacks that also receive a datum of the descriptor: the two kinds below.
template <class TDatum>
class TGUIPropertySpecWithDatum : public TGUIPropertySpec
{
public:
  typedef TBOOL (*t_SetFunc)(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TDatum a_Datum);
  typedef PPropertyValue& (*t_GetFunc)(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TDatum a_Datum);
  typedef TBOOL (*t_CheckFunc)(TGUIDeserialisable* a_pObject, TINT32 a_iValue, TDatum a_Datum);

  TBOOL SetValue(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue) const override
  {
    return m_fSet ? m_fSet(a_pObject, a_rValue, m_Datum) : TFALSE;
  }
  PPropertyValue& GetValue(PPropertyValue& a_rOut, TGUIDeserialisable* a_pObject) const override
  {
    return m_fGet ? m_fGet(a_pObject, a_rOut, m_Datum) : a_rOut;
  }
  TBOOL CheckValue(TGUIDeserialisable* a_pObject, TINT32 a_iValue) const override
  {
    return m_fCheck ? m_fCheck(a_pObject, a_iValue, m_Datum) : TTRUE;
  }

protected:
  TGUIPropertySpecWithDatum(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner,
                            TINT32 a_iOrdinal, t_SetFunc a_fSet, t_GetFunc a_fGet, TDatum a_Datum)
      : TGUIPropertySpec(a_rName, a_pType, a_rCategory, a_uiInstallable, a_pOwner, a_iOrdinal),
        m_fSet(a_fSet),
        m_fGet(a_fGet),
        m_fCheck(TNULL),
        m_Datum(a_Datum)
  {
  }
  TGUIPropertySpecWithDatum(const TGUIPropertySpecWithDatum& a_rOther) = default;
  // The callbacks; the datum stays.
  void AssignCallbacks(const TGUIPropertySpecWithDatum& a_rOther)
  {
    m_fSet = a_rOther.m_fSet;
    m_fGet = a_rOther.m_fGet;
    m_fCheck = a_rOther.m_fCheck;
  }

  t_SetFunc m_fSet;
  t_GetFunc m_fGet;
  t_CheckFunc m_fCheck;
  TDatum m_Datum;
};

// A widget state variable: a bool standing for one bit of the state flags,
// which the callbacks receive.
class TGUIStateVarSpec : public TGUIPropertySpecWithDatum<TUINT32>
{
public:
  // The type is always "PProperties::BOOL" and the descriptor installable.
  TGUIStateVarSpec(const TPString8& a_rName, const TPString8& a_rCategory, TClass* a_pOwner, TINT32 a_iOrdinal, t_SetFunc a_fSet,
                   t_GetFunc a_fGet, TUINT32 a_uiBit);
  TGUIStateVarSpec(const TGUIStateVarSpec& a_rOther) = default;
  TGUIStateVarSpec& operator=(const TGUIStateVarSpec& a_rOther);

  TGUIPropertySpec* Clone() const override;
  TUINT32 GetBit() const { return m_Datum; }
};

// One parameter of a style, offered as a property of the widgets that use
// the style; the callbacks receive the info that owns the descriptor.
class TGUIStyleParameterSpec : public TGUIPropertySpecWithDatum<const TGUIStyleParameterInfo*>
{
public:
  TGUIStyleParameterSpec(const TPString8& a_rName, TClass* a_pType, const TPString8& a_rCategory, TUINT8 a_uiInstallable, TClass* a_pOwner,
                         TINT32 a_iOrdinal, t_SetFunc a_fSet, t_GetFunc a_fGet, const TGUIStyleParameterInfo* a_pInfo);
  TGUIStyleParameterSpec(const TGUIStyleParameterSpec& a_rOther) = default;
  // Copies everything but the info, so that the descriptor keeps its owner.
  TGUIStyleParameterSpec& operator=(const TGUIStyleParameterSpec& a_rOther);

  TGUIPropertySpec* Clone() const override;
  const TGUIStyleParameterInfo* GetInfo() const { return m_Datum; }
};

}  // namespace Vorlen
