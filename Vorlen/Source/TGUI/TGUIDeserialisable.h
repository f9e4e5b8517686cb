// The base of every object the data-driven GUI builds from a block of a
// definition file. Each derived class keeps two static arrays of property
// descriptors (declaration order, which owns them, and name order);
// installing a block moves its values into the object through them, and
// serialising writes them back. Deserialise makes an object of the class a
// block's "type" names.
#pragma once

#include "Plugins/PPropertyParser/PProperties.h"
#include "TGUI/TGUIPropertySpec.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIDeserialisable : public TObject
{
  TDECLARE_CLASS(TGUIDeserialisable, TObject)

public:
  typedef TArray<TGUIPropertySpec*> t_SpecArray;

  TGUIDeserialisable() = default;

  virtual TBOOL InstallProperties(const PProperties* a_pProperties);
  virtual TBOOL Serialise(PProperties* a_pProperties);
  virtual TINT32 GetNumPropertySpecs() const;
  // The first descriptor of the name in name order; null when none.
  virtual TGUIPropertySpec* FindPropertySpec(const TPString8& a_rName) const;
  virtual TGUIPropertySpec* GetPropertySpec(TINT32 a_iIndex) const;
  // Whether this object's class is the descriptor's owner class or derives from it.
  virtual TBOOL IsPropertySpecApplicable(const TGUIPropertySpec* a_pSpec) const;
  virtual t_SpecArray* GetPropertySpecs() const = 0;
  virtual t_SpecArray* GetSortedPropertySpecs() const = 0;

  TBOOL SetProperty(const TGUIPropertySpec* a_pSpec, const PPropertyValue& a_rValue);
  TBOOL SetProperty(const TPString8& a_rName, const PPropertyValue& a_rValue);
  TBOOL SetProperty(const PProperties::PPropertyName& a_rName, const PPropertyValue& a_rValue);
  // The output is filled through the descriptor, or emptied when there is none.
  PPropertyValue& GetProperty(const TGUIPropertySpec* a_pSpec, PPropertyValue& a_rOut, TBOOL& a_rFound);
  PPropertyValue& GetProperty(const TPString8& a_rName, PPropertyValue& a_rOut, TBOOL& a_rFound);
  PPropertyValue& GetProperty(const PProperties::PPropertyName& a_rName, PPropertyValue& a_rOut, TBOOL& a_rFound);
  TBOOL CheckProperty(const TPString8& a_rName, TINT32 a_iValue);
  TBOOL CheckProperty(const PProperties::PPropertyName& a_rName, TINT32 a_iValue);

  // The block's value of the name when it converts to the type; null when it
  // is missing (reported by the required form) or does not convert
  // (reported by both).
  const PPropertyValue* GetRequiredProperty(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName,
                                            TClass* a_pType) const;
  const PPropertyValue* GetRequiredProperty(const PProperties* a_pProperties, const TPString8& a_rName, TClass* a_pType) const;
  const PPropertyValue* GetRequiredProperty(const PProperties* a_pProperties, const TPString8& a_rName, const TPString8& a_rSubName,
                                            TClass* a_pType) const;
  const PPropertyValue* GetOptionalProperty(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName,
                                            TClass* a_pType) const;
  const PPropertyValue* GetOptionalProperty(const PProperties* a_pProperties, const TPString8& a_rName, TClass* a_pType) const;
  const PPropertyValue* GetOptionalProperty(const PProperties* a_pProperties, const TPString8& a_rName, const TPString8& a_rSubName,
                                            TClass* a_pType) const;

  // A new object of the class the block's "type" names, nothing installed;
  // null, reported, when there is none.
  static TGUIDeserialisable* Deserialise(const PProperties* a_pProperties);

  // Two new arrays holding clones of the parent's descriptors (none for a null
  // parent array), in the parent's order.
  static void CreatePropertySpecArrays(t_SpecArray*& a_rpSpecs, t_SpecArray*& a_rpSorted, const t_SpecArray* a_pParentSpecs);
  // Appends, and inserts into name order after every equal name.
  static void AddPropertySpec(t_SpecArray* a_pSpecs, t_SpecArray* a_pSorted, TGUIPropertySpec* a_pSpec);
  // Deletes every descriptor and both arrays; the pointers become null.
  static void DestroyPropertySpecArrays(t_SpecArray*& a_rpSpecs, t_SpecArray*& a_rpSorted);
  // The first descriptor of the name in a name-sorted array, or null.
  static TGUIPropertySpec* FindSortedPropertySpec(const t_SpecArray* a_pSorted, const TPString8& a_rName);

  static const TPString8& GetTypePropertyName() { return ms_oTypeName; }

private:
  const PPropertyValue* GetPropertyOfType(const PProperties* a_pProperties, const PProperties::PPropertyName& a_rName, TClass* a_pType,
                                          TBOOL a_bRequired) const;

  static TPString8 ms_oTypeName;
};

}  // namespace Vorlen
