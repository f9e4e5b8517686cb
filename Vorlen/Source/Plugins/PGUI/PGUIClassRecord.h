// What a widget or layout class of the plug-in registers: its property lists
// (a copy of its parent's followed by its own, in declaration order and in
// name order), and a widget descriptor (the parent's style elements and state
// variables followed by the class's own) or a layout class record, both kept
// by the GUI manager. Each class holds one as a static, filled by its class
// initialisation and emptied by its class deinitialisation.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIDeserialisable.h"
#include "TGUI/TGUIPropertySpec.h"

namespace Vorlen {
class TGUILayoutClassInfo;
class TGUIWidgetClassInfo;
}  // namespace Vorlen

class PGUIClassRecord
{
public:
  typedef Vorlen::TGUIDeserialisable::t_SpecArray t_SpecArray;
  typedef Vorlen::TGUIPropertySpecSimple::t_SetFunc t_SetFunc;
  typedef Vorlen::TGUIPropertySpecSimple::t_GetFunc t_GetFunc;

  // The lists start as copies of the parent's; the class's own properties go
  // under the category named after the class.
  void BeginLists(Vorlen::TClass* a_pOwner, const t_SpecArray* a_pParentSpecs);
  // BeginLists, then a descriptor holding the parent descriptor's elements and
  // state variables.
  void BeginWidget(Vorlen::TClass* a_pOwner, const char* a_szDisplayName, Vorlen::TGUIWidgetClassInfo* a_pParentInfo);
  void AddProperty(const char* a_szName, Vorlen::TClass* a_pType, t_SetFunc a_fSet, t_GetFunc a_fGet);
  void AddEnumProperty(const char* a_szName, t_SetFunc a_fSet, t_GetFunc a_fGet, Vorlen::TINT32 a_iCount, const char* const* a_ppNames);
  // A reference to a style for widgets of a_pWidgetClass, read and written by
  // the style's name (a pooled string).
  void AddStyleProperty(const char* a_szName, Vorlen::TClass* a_pWidgetClass, t_SetFunc a_fSet, t_GetFunc a_fGet);
  // A bool of the group "State" standing for one bit of the state word.
  void AddStateVar(const char* a_szName, Vorlen::TUINT32 a_uiBit);
  void AddElement(const char* a_szName);
  void AddElements(std::initializer_list<const char*> a_oNames)
  {
    for (const char* szName : a_oNames) AddElement(szName);
  }
  void RegisterWidget(Vorlen::TBOOL a_bConcrete);
  void RegisterLayout(const char* a_szDisplayName);
  // Unregisters and frees everything.
  void Destroy();

  t_SpecArray* GetSpecs() const { return m_pSpecs; }
  t_SpecArray* GetSortedSpecs() const { return m_pSorted; }
  Vorlen::TGUIWidgetClassInfo* GetWidgetInfo() const { return m_pWidgetInfo; }
  Vorlen::TGUILayoutClassInfo* GetLayoutInfo() const { return m_pLayoutInfo; }

private:
  t_SpecArray* m_pSpecs;
  t_SpecArray* m_pSorted;
  Vorlen::TGUIWidgetClassInfo* m_pWidgetInfo;
  Vorlen::TGUILayoutClassInfo* m_pLayoutInfo;
  Vorlen::TClass* m_pOwner;
  Vorlen::TINT32 m_iOrdinal;
};

// Property descriptor callbacks that store a field as read (floats, bools and integers
// of any width) and read it back.
template <class TCLASS, class TFIELD, TFIELD TCLASS::*FIELD>
Vorlen::TBOOL PGUISetField(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  TCLASS* pObject = static_cast<TCLASS*>(a_pObject);
  if constexpr (std::is_same_v<TFIELD, Vorlen::TFLOAT>)
    pObject->*FIELD = a_rValue.GetFloat();
  else if constexpr (std::is_same_v<TFIELD, Vorlen::TBOOL>)
    pObject->*FIELD = a_rValue.GetBoolean();
  else
    pObject->*FIELD = TFIELD(a_rValue.GetInteger());
  return TTRUE;
}

template <class TCLASS, class TFIELD, TFIELD TCLASS::*FIELD>
PPropertyValue& PGUIGetField(Vorlen::TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  const TCLASS* pObject = static_cast<const TCLASS*>(a_pObject);
  if constexpr (std::is_same_v<TFIELD, Vorlen::TFLOAT>)
    a_rOut.SetFloat(pObject->*FIELD);
  else if constexpr (std::is_same_v<TFIELD, Vorlen::TBOOL>)
    a_rOut.SetBoolean(pObject->*FIELD);
  else
    a_rOut.SetInteger(Vorlen::TINT32(pObject->*FIELD));
  return a_rOut;
}

#define PGUI_FIELD_ACCESSORS(CLASS, FIELD) \
  &PGUISetField<CLASS, decltype(CLASS::FIELD), &CLASS::FIELD>, &PGUIGetField<CLASS, decltype(CLASS::FIELD), &CLASS::FIELD>
