// The widget's class record and descriptors, its reading from and writing to
// definition blocks, and the values of its style's parameters.
#include <cstring>
#include <new>
#include <type_traits>

#include "Core/TMemory.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUILayoutManager.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyle.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUITextureSection.h"
#include "TGUI/TGUIWidget.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

// Describes a widget to the property system and moves its settings between memory and definition
// blocks. InitialiseClass fills the shared names, then the descriptor arrays and the class record,
// and registers the record last; DeinitialiseClass takes them down again. A block is read by
// InstallProperties, which sets the style first because the style decides how many parameter
// values exist, then reads those values, the children and the layout. Serialise writes the same
// entries back and leaves out what is at its default or decided by layout. Style changes go
// through SetStyle, which keeps the value and component arrays in step with the style's shape.
TGUIDeserialisable::t_SpecArray* TGUIWidget::ms_pPropertySpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIWidget::ms_pSortedPropertySpecs = TNULL;
TGUIWidgetClassInfo* TGUIWidget::ms_pClassInfo = TNULL;

namespace {

// The pooled names the widget reads and writes.
struct WidgetPropertyNames
{
  TPString8 oWidget, oName, oStyle, oType, oLayout, oWidth, oHeight, oXPos, oYPos, oAnimSync, oAlpha;
  TPString8 aDirections[TGUIWidget::NUM_DIRECTIONS];
};

// Built on first use, so it does not depend on the order in which static objects are constructed,
// and not deleted here. The names are empty until InitialiseClass fills them, so code that
// compares or looks up names must run after it.
WidgetPropertyNames& WidgetNames()
{
  static WidgetPropertyNames* s_pNames = new WidgetPropertyNames;
  return *s_pNames;
}

// The descriptors in AddClassSpecs pass these lists with literal counts, 3 for the size modes and
// 2 for the place modes. A name added or removed here needs the count changed there too.
const char* const s_aWidgetSizeModes[] = {"fixed", "preferred", "free"};
const char* const s_aWidgetPlaceModes[] = {"fixed", "managed"};

}  // namespace

// One setter serves several fields, with the member chosen by the template argument, so each
// instance fits the plain function pointer a descriptor takes. The object must be a TGUIWidget, as
// the cast is not checked at run time.
template <class TField, TField TGUIWidget::*FIELD>
TBOOL TGUIWidget::SetFieldOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  TGUIWidget* pWidget = static_cast<TGUIWidget*>(a_pObject);
  // Decided at compile time: TFLOAT fields read the value as a float, and the others read an
  // integer and cast it to the field's type. A TINT16 field such as m_iX therefore holds -32768 to
  // 32767.
  if constexpr (std::is_same_v<TField, TFLOAT>)
    pWidget->*FIELD = a_rValue.GetFloat();
  else
    pWidget->*FIELD = TField(a_rValue.GetInteger());
  return TTRUE;
}

// The counterpart of SetFieldOf. Integer fields are widened to TINT32 whatever their own size,
// which matches the TYPE_INT given in their descriptors.
template <class TField, TField TGUIWidget::*FIELD>
PPropertyValue& TGUIWidget::GetFieldOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  const TGUIWidget* pWidget = static_cast<TGUIWidget*>(a_pObject);
  if constexpr (std::is_same_v<TField, TFLOAT>)
    a_rOut.SetFloat(pWidget->*FIELD);
  else
    a_rOut.SetInteger(TINT32(pWidget->*FIELD));
  return a_rOut;
}

TBOOL TGUIWidget::SetNameOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<TGUIWidget*>(a_pObject)->m_oName = a_rValue.GetTPString8();
  return TTRUE;
}

PPropertyValue& TGUIWidget::GetNameOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  a_rOut.SetTPString8(static_cast<TGUIWidget*>(a_pObject)->m_oName);
  return a_rOut;
}

// Width and height have their own setters because a new size must pass through StoreWidth or
// StoreHeight, as it does in InstallProperties. Reading needs no such step, so the descriptors use
// the plain GetFieldOf for both.
TBOOL TGUIWidget::SetWidthOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<TGUIWidget*>(a_pObject)->StoreWidth(a_rValue.GetInteger());
  return TTRUE;
}

TBOOL TGUIWidget::SetHeightOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<TGUIWidget*>(a_pObject)->StoreHeight(a_rValue.GetInteger());
  return TTRUE;
}

// Needs the names filled, the two arrays created and ms_pClassInfo allocated, all of which
// InitialiseClass does beforehand. The ordinal rises by one per descriptor: the ten widget fields
// take 0 to 9 and the five state variables 10 to 14.
void TGUIWidget::AddClassSpecs()
{
  TClass* pOwner = &ms_oClass;
  const TPString8 oLayout("Layout");
  const TPString8 oAppearance("Appearance");
  TINT32 iOrdinal = 0;
  // Both arrays receive the same descriptor pointer, so the plain and the sorted array must be
  // filled and destroyed together.
  auto Add = [&](TGUIPropertySpec* a_pSpec) { AddPropertySpec(ms_pPropertySpecs, ms_pSortedPropertySpecs, a_pSpec); };
  Add(new TGUIPropertySpecSimple(WidgetNames().oName, &SetNameOf, &GetNameOf, &PPropertyValue::TYPE_TPSTRING8, TPString8("Design"), 0, pOwner,
                                 iOrdinal++));
  Add(new TGUIPropertySpecSimple(TPString8("sizemode_horiz"), &SetFieldOf<TUINT32, &TGUIWidget::m_uiSizeModeX>,
                                 &GetFieldOf<TUINT32, &TGUIWidget::m_uiSizeModeX>, &PPropertyValue::TYPE_INT, oLayout, 1, pOwner, iOrdinal++,
                                 3, s_aWidgetSizeModes));
  Add(new TGUIPropertySpecSimple(TPString8("sizemode_vert"), &SetFieldOf<TUINT32, &TGUIWidget::m_uiSizeModeY>,
                                 &GetFieldOf<TUINT32, &TGUIWidget::m_uiSizeModeY>, &PPropertyValue::TYPE_INT, oLayout, 1, pOwner, iOrdinal++,
                                 3, s_aWidgetSizeModes));
  Add(new TGUIPropertySpecSimple(TPString8("placemode"), &SetFieldOf<TUINT32, &TGUIWidget::m_uiPlaceMode>,
                                 &GetFieldOf<TUINT32, &TGUIWidget::m_uiPlaceMode>, &PPropertyValue::TYPE_INT, oLayout, 1, pOwner, iOrdinal++,
                                 2, s_aWidgetPlaceModes));
  Add(new TGUIPropertySpecSimple(WidgetNames().oXPos, &SetFieldOf<TINT16, &TGUIWidget::m_iX>, &GetFieldOf<TINT16, &TGUIWidget::m_iX>,
                                 &PPropertyValue::TYPE_INT, oLayout, 0, pOwner, iOrdinal++));
  Add(new TGUIPropertySpecSimple(WidgetNames().oYPos, &SetFieldOf<TINT16, &TGUIWidget::m_iY>, &GetFieldOf<TINT16, &TGUIWidget::m_iY>,
                                 &PPropertyValue::TYPE_INT, oLayout, 0, pOwner, iOrdinal++));
  Add(new TGUIPropertySpecSimple(WidgetNames().oWidth, &SetWidthOf, &GetFieldOf<TINT16, &TGUIWidget::m_iWidth>, &PPropertyValue::TYPE_INT, oLayout,
                                 0, pOwner, iOrdinal++));
  Add(new TGUIPropertySpecSimple(WidgetNames().oHeight, &SetHeightOf, &GetFieldOf<TINT16, &TGUIWidget::m_iHeight>, &PPropertyValue::TYPE_INT,
                                 oLayout, 0, pOwner, iOrdinal++));
  Add(new TGUIPropertySpecSimple(WidgetNames().oAnimSync, &SetFieldOf<TFLOAT, &TGUIWidget::m_fAnimSync>,
                                 &GetFieldOf<TFLOAT, &TGUIWidget::m_fAnimSync>, &PPropertyValue::TYPE_FLOAT, oAppearance, 0, pOwner, iOrdinal++));
  Add(new TGUIPropertySpecSimple(WidgetNames().oAlpha, &SetFieldOf<TFLOAT, &TGUIWidget::m_fAlpha>, &GetFieldOf<TFLOAT, &TGUIWidget::m_fAlpha>,
                                 &PPropertyValue::TYPE_FLOAT, oAppearance, 0, pOwner, iOrdinal++));
  const struct
  {
    const char* szName;
    TUINT32 uiBit;
  } aStateVars[] = {{"Enabled", STATE_ENABLED}, {"Visible", STATE_VISIBLE}, {"Focused", STATE_FOCUSED}, {"Rollover", STATE_ROLLOVER},
                    {"Selected", STATE_SELECTED}};
  // Each state variable is entered twice with the same bit. The class record's entry drives
  // InstallStateVariables and SerialiseStateVariables, while the descriptor reaches the bit
  // through SetStateVariable and GetStateVariable.
  for (const auto& rVar : aStateVars)
  {
    TGUIStateVarInfo oVar;
    oVar.oName = TPString8(rVar.szName);
    oVar.uiBit = rVar.uiBit;
    ms_pClassInfo->AddStateVar(oVar);
    Add(new TGUIStateVarSpec(oVar.oName, TPString8("State"), pOwner, iOrdinal++, &SetStateVariable, &GetStateVariable, rVar.uiBit));
  }
}

// The names come first because the descriptors are built from them, and the class record comes
// before AddClassSpecs because the state variables are added to it. Registration is last, so the
// manager receives a record that is already complete.
void TGUIWidget::InitialiseClass()
{
  WidgetPropertyNames& rNames = WidgetNames();
  rNames.oWidget = TPString8("widget");
  rNames.oName = TPString8("name");
  rNames.oStyle = TPString8("style");
  rNames.oType = TPString8("type");
  rNames.oLayout = TPString8("layout");
  rNames.oWidth = TPString8("width");
  rNames.oHeight = TPString8("height");
  rNames.oXPos = TPString8("xpos");
  rNames.oYPos = TPString8("ypos");
  rNames.oAnimSync = TPString8("animsync");
  rNames.oAlpha = TPString8("alpha");
  const char* aDirections[NUM_DIRECTIONS] = {"North", "East", "South", "West", "Previous", "Next"};
  for (TINT32 i = 0; i < NUM_DIRECTIONS; i++) rNames.aDirections[i] = TPString8(aDirections[i]);
  ms_pClassInfo = new (std::nothrow) TGUIWidgetClassInfo;
  // Without a class record nothing further is set up: the descriptor arrays are not created and no
  // class is registered.
  if (!ms_pClassInfo) return;
  CreatePropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs, TNULL);
  AddClassSpecs();
  ms_pClassInfo->SetTypeName(TPString8("TGUIWidget"));
  ms_pClassInfo->SetDisplayName(TPString8("Widget"));
  ms_pClassInfo->SetPropertySpecs(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  ms_pClassInfo->SetConcrete(TFALSE);
  TGUIManager::RegisterWidgetClass(ms_pClassInfo);
}

void TGUIWidget::DeinitialiseClass()
{
  // The record was given the descriptor arrays, so it is cleared before they are destroyed. The
  // test covers an InitialiseClass that stopped early for want of memory.
  if (ms_pClassInfo) ms_pClassInfo->Clear();
  DestroyPropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  // Everything allocated in the arena is gone by now.
  TGUIMemory::GetArena().Release();
  delete ms_pClassInfo;
  ms_pClassInfo = TNULL;
  WidgetPropertyNames& rNames = WidgetNames();
  // The record of names is emptied rather than deleted, since WidgetNames keeps returning the same
  // object and a later InitialiseClass fills it again.
  rNames = WidgetPropertyNames();
}

// An index outside the range gives a reference to a static empty name, so the result stays valid
// for the caller. That includes NUM_DIRECTIONS, which FindDirection returns when no name matches.
const TPString8& TGUIWidget::GetDirectionName(TINT32 a_iDirection)
{
  static const TPString8 s_oNone;
  return a_iDirection >= 0 && a_iDirection < NUM_DIRECTIONS ? WidgetNames().aDirections[a_iDirection] : s_oNone;
}

TINT32 TGUIWidget::FindDirection(const TPString8& a_rName)
{
  for (TINT32 i = 0; i < NUM_DIRECTIONS; i++)
    if (WidgetNames().aDirections[i] == a_rName) return i;
  return NUM_DIRECTIONS;
}

// Property descriptors with the style's parameters

TINT32 TGUIWidget::GetNumPropertySpecs() const
{
  // This count must agree with GetPropertySpec, which places the style's parameters straight after
  // the class descriptors. It changes with the style, so an index kept across SetStyle may mean
  // something else.
  return TGUIDeserialisable::GetNumPropertySpecs() + (m_pStyle ? m_pStyle->GetNumParameters() : 0);
}

// Indices below the class count belong to the class, and the rest are shifted down to become
// parameter indices. With 15 class descriptors, index 17 asks the style for parameter 2. Without a
// style, such an index gives TNULL.
TGUIPropertySpec* TGUIWidget::GetPropertySpec(TINT32 a_iIndex) const
{
  const TINT32 iClassCount = TGUIDeserialisable::GetNumPropertySpecs();
  if (a_iIndex < iClassCount) return TGUIDeserialisable::GetPropertySpec(a_iIndex);
  const TGUIStyleParameterInfo* pInfo = m_pStyle ? m_pStyle->GetParameter(a_iIndex - iClassCount) : TNULL;
  return pInfo ? pInfo->GetSpec() : TNULL;
}

// Class descriptors are searched first, so a style parameter sharing a name with one of them is
// not reached by name, though GetPropertySpec can still return it by index.
TGUIPropertySpec* TGUIWidget::FindPropertySpec(const TPString8& a_rName) const
{
  if (TGUIPropertySpec* pSpec = TGUIDeserialisable::FindPropertySpec(a_rName)) return pSpec;
  const TGUIStyleParameterInfo* pInfo = m_pStyle ? m_pStyle->GetParameter(a_rName) : TNULL;
  return pInfo ? pInfo->GetSpec() : TNULL;
}

TBOOL TGUIWidget::IsPropertySpecApplicable(const TGUIPropertySpec* a_pSpec) const
{
  if (!a_pSpec) return TFALSE;
  const TClass* pOwner = a_pSpec->GetOwnerClass();
  // A descriptor fits when its owner is this widget's class or one of its bases. Those owned by
  // TGUIStyle or a class derived from it are accepted as well, without checking that they belong
  // to the current style.
  return (pOwner && GetClass()->IsA(pOwner)) || (pOwner && pOwner->IsA(&TGetClass(TGUIStyle)));
}

// Reading

TBOOL TGUIWidget::InstallProperties(const PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  const WidgetPropertyNames& rNames = WidgetNames();
  // Where an entry yields no value the field keeps what it had. These fields are written at once,
  // so a later failure returns TFALSE without restoring them.
  if (const PPropertyValue* pValue = GetOptionalProperty(a_pProperties, rNames.oWidth, &PPropertyValue::TYPE_INT)) StoreWidth(pValue->GetInteger());
  if (const PPropertyValue* pValue = GetOptionalProperty(a_pProperties, rNames.oHeight, &PPropertyValue::TYPE_INT)) StoreHeight(pValue->GetInteger());
  if (const PPropertyValue* pValue = GetOptionalProperty(a_pProperties, rNames.oXPos, &PPropertyValue::TYPE_INT)) m_iX = TINT16(pValue->GetInteger());
  if (const PPropertyValue* pValue = GetOptionalProperty(a_pProperties, rNames.oYPos, &PPropertyValue::TYPE_INT)) m_iY = TINT16(pValue->GetInteger());
  if (const PPropertyValue* pValue = GetOptionalProperty(a_pProperties, rNames.oAnimSync, &PPropertyValue::TYPE_FLOAT))
    m_fAnimSync = pValue->GetFloat();
  if (const PPropertyValue* pValue = GetOptionalProperty(a_pProperties, rNames.oAlpha, &PPropertyValue::TYPE_FLOAT)) m_fAlpha = pValue->GetFloat();
  // Style and name are held in locals until both have been checked and the base class has read its
  // part. A block without a style entry, or with a name the manager does not find, ends in
  // SetStyle(TNULL), which drops the current style.
  TGUIStyle* pStyle = TNULL;
  if (const PPropertyValue* pValue = a_pProperties->FindProperty(rNames.oStyle))
  {
    if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'style' property"));
      return TFALSE;
    }
    if (TGUIManager* pManager = TGUIManager::GetSingleton()) pStyle = pManager->FindStyle(pValue->GetTPString8());
  }
  TPString8 oName;
  if (const PPropertyValue* pValue = a_pProperties->FindProperty(rNames.oName))
  {
    if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'name' property"));
      return TFALSE;
    }
    oName = pValue->GetTPString8();
  }
  if (!TGUIDeserialisable::InstallProperties(a_pProperties)) return TFALSE;
  SetStyle(pStyle);
  m_oName = oName;
  // Must follow SetStyle, which sizes the value array and sets the count this step loops over.
  if (!InstallStyleParameters(a_pProperties)) return TFALSE;
  if (!InstallChildren(a_pProperties)) return TFALSE;
  // The old layout is dropped first, so a block without a layout entry leaves the widget with
  // none.
  SetLayout(TNULL);
  if (const PPropertyValue* pValue = a_pProperties->FindProperty(rNames.oLayout))
  {
    if (!pValue->IsType(PPropertyValue::TYPE_PROPS()) || !pValue->GetProperties())
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'layout' property"));
      return TFALSE;
    }
    TGUIDeserialisable* pObject = Deserialise(pValue->GetProperties());
    if (!pObject) return TFALSE;
    // A type that is no layout manager is refused rather than taken for one.
    if (!pObject->IsA(&TGetClass(TGUILayoutManager)))
    {
      pObject->Delete();
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'layout' property"));
      return TFALSE;
    }
    SetLayout(static_cast<TGUILayoutManager*>(pObject));
    m_pLayout->InstallProperties(pValue->GetProperties());
  }
  return TTRUE;
}

// The style must be set and the index within its parameters, as InstallStyleParameters ensures.
// Two conversions are tried first, a name into a texture section and 8-bit text into 16-bit text;
// otherwise the value must already have the declared type. A parameter with no declared type ends
// in the error.
TBOOL TGUIWidget::ReadStyleParameter(TINT32 a_iIndex, const PPropertyValue& a_rValue)
{
  const TGUIStyleParameterInfo* pInfo = m_pStyle->GetParameter(a_iIndex);
  const TClass* pType = pInfo->GetType();
  if (pType == &TGetClass(TGUITextureSection) && a_rValue.IsType(&PPropertyValue::TYPE_TPSTRING8))
  {
    TGUIManager* pManager = TGUIManager::GetSingleton();
    TGUITextureSection* pSection = pManager ? pManager->FindTextureSection(a_rValue.GetTPString8()) : TNULL;
    if (!pSection)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Cannot find texture section ") + a_rValue.GetTPString8().GetString() +
                                      " for style parameter '" + pInfo->GetName().GetString() + "'");
      return TFALSE;
    }
    m_pParameterValues[a_iIndex].SetObject(pSection);
    return TTRUE;
  }
  if (pType == &PPropertyValue::TYPE_STRING16 && a_rValue.IsType(&PPropertyValue::TYPE_TPSTRING8))
  {
    const char* szText = a_rValue.GetTPString8().GetString();
    const size_t uiLength = std::strlen(szText);
    // Two bytes per character plus two for the terminator: a text of three characters takes 8
    // bytes. The buffer is handed to the value by SetOwnedString and is not freed here.
    TWCHAR* pText = static_cast<TWCHAR*>(TMalloc(TUINT32(uiLength * 2 + 2)));
    if (!pText) return TFALSE;
    // The cast to unsigned char stops a byte above 127 from being sign extended: 0xE9 becomes
    // 0x00E9 and not 0xFFE9.
    for (size_t i = 0; i < uiLength; i++) pText[i] = TWCHAR(static_cast<unsigned char>(szText[i]));
    pText[uiLength] = 0;
    m_pParameterValues[a_iIndex].SetOwnedString(pText);
    return TTRUE;
  }
  if (pType && a_rValue.IsType(pType))
  {
    m_pParameterValues[a_iIndex] = a_rValue;
    return TTRUE;
  }
  TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of style parameter '") + pInfo->GetName().GetString() + "'");
  return TFALSE;
}

TBOOL TGUIWidget::InstallStyleParameters(const PProperties* a_pProperties)
{
  // Having no style counts as success, since there are then no parameters to read. A parameter
  // missing from the block is also no error and keeps its current value.
  if (!m_pStyle || !a_pProperties) return TTRUE;
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
  {
    const PPropertyValue* pValue = a_pProperties->FindProperty(m_pStyle->GetParameter(i)->GetName());
    if (pValue && !ReadStyleParameter(i, *pValue)) return TFALSE;
  }
  return TTRUE;
}

TBOOL TGUIWidget::InstallChildren(const PProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  const WidgetPropertyNames& rNames = WidgetNames();
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // The block is walked entry by entry rather than searched by name, because it may hold several
  // 'widget' entries, one for each child. Children are appended in block order, and those added
  // before a failure stay.
  for (PProperties::Iterator it = a_pProperties->Begin(); it != a_pProperties->End(); ++it)
  {
    if (it->GetName().GetName() != rNames.oWidget) continue;
    const PPropertyValue* pValue = it->GetValue();
    PProperties* pBlock = pValue->IsType(PPropertyValue::TYPE_PROPS()) ? pValue->GetProperties() : TNULL;
    if (!pBlock)
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'widget' property"));
      return TFALSE;
    }
    // A child may leave out its style, but one that names a style the manager cannot find stops
    // the reading. This is stricter than InstallProperties, which carries on with no style.
    if (const PPropertyValue* pStyleName = pBlock->FindProperty(rNames.oStyle))
    {
      TGUIStyle* pStyle = pManager && pStyleName->IsType(&PPropertyValue::TYPE_TPSTRING8) ? pManager->FindStyle(pStyleName->GetTPString8()) : TNULL;
      if (!pStyle)
      {
        TString8 oName;
        pStyleName->ToString(oName);
        TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Unknown widget style '") + oName.GetString() + "'");
        return TFALSE;
      }
      // The style's widget class replaces the type written in the block. The entry is changed in
      // place before Deserialise receives the block, and a block without a type entry is left as
      // it is.
      if (PPropertyValue* pType = pBlock->FindProperty(rNames.oType))
        if (pStyle->GetWidgetClass()) *pType = PPropertyValue(pStyle->GetWidgetClass()->GetTypeName());
    }
    TGUIDeserialisable* pObject = Deserialise(pBlock);
    if (!pObject) return TFALSE;
    // A type that is no widget is refused rather than taken for one.
    if (!pObject->IsA(&TGetClass(TGUIWidget)))
    {
      pObject->Delete();
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of 'widget' property"));
      return TFALSE;
    }
    TGUIWidget* pChild = static_cast<TGUIWidget*>(pObject);
    // The child reads its own block in the same way, children included, so the whole tree is built
    // by recursion.
    pChild->InstallProperties(pBlock);
    AppendChild(pChild);
    pChild->SetFlags(STATE_FOCUSED, 0);
  }
  return TTRUE;
}

TBOOL TGUIWidget::InstallStateVariables(const PProperties* a_pProperties)
{
  // Reading starts from enabled and visible with all other bits clear, so a block need only list
  // what differs. With Visible false and Selected true, the result is STATE_ENABLED and
  // STATE_SELECTED.
  m_uiState = STATE_ENABLED | STATE_VISIBLE;
  const TGUIWidgetClassInfo* pClass = GetWidgetClassInfo();
  if (!pClass || !a_pProperties) return TTRUE;
  for (TINT32 i = 0; i < pClass->GetNumStateVars(); i++)
  {
    const TGUIStateVarInfo& rVar = pClass->GetStateVar(i);
    const PPropertyValue* pValue = a_pProperties->FindProperty(rVar.oName);
    if (!pValue) continue;
    if (!pValue->IsType(&PPropertyValue::TYPE_BOOL))
    {
      TGUIManager::ReportRuntimeError(TString8("TGUIWidget: Incorrect type of state variable '") + rVar.oName.GetString() + "'");
      return TFALSE;
    }
    if (pValue->GetBoolean())
      m_uiState |= rVar.uiBit;
    else
      m_uiState &= ~rVar.uiBit;
  }
  return TTRUE;
}

// Writing

TBOOL TGUIWidget::Serialise(PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  const WidgetPropertyNames& rNames = WidgetNames();
  TGUIDeserialisable::Serialise(a_pProperties);
  a_pProperties->SetProperty(rNames.oName, PPropertyValue(m_oName));
  // A size is written only when the widget fixes it itself; in the other size modes the entry is
  // left out.
  if (m_uiSizeModeX == SIZE_FIXED) a_pProperties->SetProperty(rNames.oWidth, PPropertyValue(int(m_iWidth)));
  if (m_uiSizeModeY == SIZE_FIXED) a_pProperties->SetProperty(rNames.oHeight, PPropertyValue(int(m_iHeight)));
  // The position is written when the widget is placed by hand, and also when no layout could place
  // it: at the root, or under a parent without a layout.
  if (m_uiPlaceMode == PLACE_FIXED || !m_pParent || !m_pParent->m_pLayout)
  {
    a_pProperties->SetProperty(rNames.oXPos, PPropertyValue(int(m_iX)));
    a_pProperties->SetProperty(rNames.oYPos, PPropertyValue(int(m_iY)));
  }
  // Only values other than 0 for the animation sync and 1 for alpha are written, which keeps
  // blocks short. The comparisons are exact, so any other value, however close, is stored.
  if (m_fAnimSync != 0.0f) a_pProperties->SetProperty(rNames.oAnimSync, PPropertyValue(m_fAnimSync));
  if (m_fAlpha != 1.0f) a_pProperties->SetProperty(rNames.oAlpha, PPropertyValue(m_fAlpha));
  if (m_pStyle) a_pProperties->SetProperty(rNames.oStyle, PPropertyValue(m_pStyle->GetName()));
  if (m_pLayout)
  {
    PProperties* pLayout = new PProperties(a_pProperties);
    if (pLayout)
    {
      m_pLayout->Serialise(pLayout);
      a_pProperties->SetProperty(rNames.oLayout, PPropertyValue(pLayout));
    }
  }
  return SerialiseStyleParameters(a_pProperties) && SerialiseChildren(a_pProperties);
}

TBOOL TGUIWidget::SerialiseStyleParameters(PProperties* a_pProperties)
{
  if (!m_pStyle || !a_pProperties) return TTRUE;
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
  {
    const PPropertyValue& rValue = m_pParameterValues[i];
    // Unset values are left out, and InstallStyleParameters passes over the missing names when the
    // block is read.
    if (rValue.IsEmpty()) continue;
    const TPString8& rName = m_pStyle->GetParameter(i)->GetName();
    // A texture section is written as its name, not as a pointer, which is the form
    // ReadStyleParameter looks up through the manager.
    if (rValue.GetType() && rValue.GetType()->IsA(&TGetClass(TGUITextureSection)))
      a_pProperties->AddProperty(rName, PPropertyValue(static_cast<TGUITextureSection*>(rValue.GetPointer())->GetName()));
    else
      a_pProperties->AddProperty(rName, rValue);
  }
  return TTRUE;
}

TBOOL TGUIWidget::SerialiseChildren(PProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next())
  {
    PProperties* pBlock = new PProperties(a_pProperties);
    if (!pBlock) return TFALSE;
    // Every child goes under the same name, so entries are added one after another in child order,
    // as InstallChildren expects.
    a_pProperties->AddProperty(WidgetNames().oWidget, PPropertyValue(pBlock));
    pChild->Serialise(pBlock);
  }
  return TTRUE;
}

TBOOL TGUIWidget::SerialiseStateVariables(PProperties* a_pProperties)
{
  const TGUIWidgetClassInfo* pClass = GetWidgetClassInfo();
  if (!pClass || !a_pProperties) return TTRUE;
  // Every state variable of the class is written, set or not, unlike the optional entries in
  // Serialise.
  for (TINT32 i = 0; i < pClass->GetNumStateVars(); i++)
    a_pProperties->AddProperty(pClass->GetStateVar(i).oName, PPropertyValue(bool((m_uiState & pClass->GetStateVar(i).uiBit) != 0)));
  return TTRUE;
}

// Style and parameter values

void TGUIWidget::FreeStyleParameters()
{
  // The values were built by placement new in memory from TGUIMemory, so each destructor is called
  // by hand before the memory goes back. Clearing the pointer and the count afterwards makes a
  // repeated call find no values to destroy.
  for (TINT32 i = 0; i < m_uiNumParameters; i++) m_pParameterValues[i].~PPropertyValue();
  TGUIMemory::Free(m_pParameterValues);
  m_pParameterValues = TNULL;
  m_uiNumParameters = 0;
}

void TGUIWidget::FreeComponentData()
{
  for (TINT32 i = 0; i < m_uiNumComponentData; i++) m_pComponentData[i].~TGUIComponentData();
  TGUIMemory::Free(m_pComponentData);
  m_pComponentData = TNULL;
  m_uiNumComponentData = 0;
}

// Expects both arrays to be absent, as it overwrites the pointers without freeing them. Each count
// is set only once its allocation has succeeded, so loops over the count do not touch an array
// that is missing.
void TGUIWidget::AllocateStyleArrays(TGUIStyle* a_pStyle)
{
  const TINT32 iCount = a_pStyle->GetNumParameters();
  if (iCount > 0)
  {
    m_pParameterValues = static_cast<PPropertyValue*>(TGUIMemory::Allocate(TUINT32(sizeof(PPropertyValue) * size_t(iCount))));
    if (m_pParameterValues)
    {
      for (TINT32 i = 0; i < iCount; i++) new (m_pParameterValues + i) PPropertyValue();
      m_uiNumParameters = TUINT8(iCount);
      ResetStyleParameters(0, iCount);
    }
  }
  const TINT32 iSlots = a_pStyle->GetNumSlots();
  if (iSlots > 0)
  {
    m_pComponentData = static_cast<TGUIComponentData*>(TGUIMemory::Allocate(TUINT32(sizeof(TGUIComponentData) * size_t(iSlots))));
    if (m_pComponentData)
    {
      for (TINT32 i = 0; i < iSlots; i++) new (m_pComponentData + i) TGUIComponentData();
      m_uiNumComponentData = TUINT8(iSlots);
    }
  }
}

void TGUIWidget::SetStyle(TGUIStyle* a_pStyle)
{
  // Runs while the old style and its arrays are still in place, before either may be dropped
  // below.
  InvalidateComponentData(TFALSE);
  // A style of another shape would leave arrays of the wrong length: start
  // again as from no style.
  if (m_pStyle && a_pStyle && (!m_pStyle->HasSameParameters(a_pStyle) || m_pStyle->GetNumSlots() != a_pStyle->GetNumSlots()))
  {
    FreeStyleParameters();
    FreeComponentData();
    m_pStyle = TNULL;
  }
  if (!a_pStyle)
  {
    FreeStyleParameters();
    FreeComponentData();
    m_pStyle = TNULL;
    return;
  }
  // True when there was no style or the old one had another shape. Otherwise the arrays already
  // fit and the parameter values carry over to the new style: swapping two styles with the same
  // parameters and slots keeps the widget's text.
  const TBOOL bFresh = m_pStyle == TNULL;
  // The style must be stored before the arrays are allocated, because ResetStyleParameters reads
  // the parameter types from m_pStyle and does nothing without it.
  m_pStyle = a_pStyle;
  if (bFresh) AllocateStyleArrays(a_pStyle);
  a_pStyle->ApplyWidgetProperties(this);
}

void TGUIWidget::SetStyleAndName(TGUIStyle* a_pStyle, const TPString8& a_rName)
{
  SetStyle(a_pStyle);
  m_oName = a_rName;
}

// Sets the values to null but keeps the arrays and their counts. It reaches this widget and its
// direct children, not deeper levels.
void TGUIWidget::ClearStyleParameters()
{
  for (TGUIWidget* pChild = m_oChildren.Begin(); pChild != m_oChildren.End(); pChild = pChild->Next())
    if (pChild->m_pStyle)
      for (TINT32 i = 0; i < pChild->m_uiNumParameters; i++) pChild->m_pParameterValues[i].SetNull();
  for (TINT32 i = 0; i < m_uiNumParameters; i++) m_pParameterValues[i].SetNull();
  InvalidateComponentData(TTRUE);
}

// For a style whose own parameter list has changed while the widget was using it. An equal count
// leaves the values alone and only invalidates the component data.
void TGUIWidget::RefreshStyleParameters()
{
  const TINT32 iCount = m_pStyle ? m_pStyle->GetNumParameters() : 0;
  if (iCount == 0)
    FreeStyleParameters();
  else if (iCount != m_uiNumParameters)
  {
    PPropertyValue* pValues = static_cast<PPropertyValue*>(TGUIMemory::Allocate(TUINT32(sizeof(PPropertyValue) * size_t(iCount))));
    // The old array is still untouched here, so a failed allocation leaves the widget with its
    // previous values and count.
    if (!pValues) return;
    TINT32 iKept = 0;
    for (TINT32 i = 0; i < iCount; i++)
    {
      new (pValues + i) PPropertyValue();
      if (i >= m_uiNumParameters) continue;
      // Ends as the number of indices both arrays share. Growing from 2 to 4 parameters gives 2,
      // so the reset covers 2 and 3; shrinking from 5 to 3 gives 3, and nothing is reset.
      iKept = i + 1;
      const TClass* pType = m_pStyle->GetParameter(i)->GetType();
      // A value moves over only if it can convert to the type now declared at its index; otherwise
      // the fresh default stays.
      if (pType && m_pParameterValues[i].CanConvertTo(pType)) pValues[i] = m_pParameterValues[i];
    }
    FreeStyleParameters();
    m_pParameterValues = pValues;
    m_uiNumParameters = TUINT8(iCount);
    ResetStyleParameters(iKept, iCount);
  }
  InvalidateComponentData(TFALSE);
}

// Gives texture section and text parameters a typed but empty value, and leaves other types as
// they are. The range runs from a_iFrom up to but not including a_iTo, and is cut to the values
// that exist.
void TGUIWidget::ResetStyleParameters(TINT32 a_iFrom, TINT32 a_iTo)
{
  if (!m_pStyle) return;
  for (TINT32 i = a_iFrom < 0 ? 0 : a_iFrom; i < a_iTo && i < m_uiNumParameters; i++)
  {
    const TClass* pType = m_pStyle->GetParameter(i)->GetType();
    if (pType == &TGetClass(TGUITextureSection))
      m_pParameterValues[i].SetTypeAndPayload(&TGetClass(TGUITextureSection), 0);
    else if (pType == &PPropertyValue::TYPE_STRING16)
      m_pParameterValues[i].SetString(TNULL);
  }
}

void TGUIWidget::GetStyleParameter(PPropertyValue& a_rOut, TINT32 a_iIndex) const
{
  if (a_iIndex < 0 || a_iIndex >= m_uiNumParameters)
  {
    a_rOut.SetNull();
    return;
  }
  a_rOut = m_pParameterValues[a_iIndex];
}

void TGUIWidget::SetStyleParameter(TINT32 a_iIndex, const PPropertyValue& a_rValue)
{
  if (a_iIndex < 0 || a_iIndex >= m_uiNumParameters) return;
  m_pParameterValues[a_iIndex] = a_rValue;
  const TGUIStyleParameterInfo* pInfo = m_pStyle ? m_pStyle->GetParameter(a_iIndex) : TNULL;
  // A parameter without a declared type is stored without invalidating the component data. The
  // text and object setters below invalidate it whatever the declared type.
  if (pInfo && pInfo->GetType()) InvalidateComponentData(TFALSE);
}

void TGUIWidget::SetStyleParameterText(TINT32 a_iIndex, const TWCHAR* a_wszText)
{
  if (a_iIndex < 0 || a_iIndex >= m_uiNumParameters) return;
  m_pParameterValues[a_iIndex].SetString(a_wszText);
  InvalidateComponentData(TFALSE);
}

void TGUIWidget::SetStyleParameterObject(TINT32 a_iIndex, TObject* a_pObject)
{
  if (a_iIndex < 0 || a_iIndex >= m_uiNumParameters) return;
  m_pParameterValues[a_iIndex].SetObject(a_pObject);
  InvalidateComponentData(TFALSE);
}

// Compares pointers, and only for values typed as texture sections, because the payload of other
// types need not be an object. Values of this widget alone are checked, not those of its children.
TBOOL TGUIWidget::UsesStyleObject(const TObject* a_pObject) const
{
  if (!a_pObject) return TFALSE;
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
  {
    const TClass* pType = m_pParameterValues[i].GetType();
    if (pType && pType->IsA(&TGetClass(TGUITextureSection)) && m_pParameterValues[i].GetPointer() == a_pObject) return TTRUE;
  }
  return TFALSE;
}

TBOOL TGUIWidget::SetStateVariable(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TUINT32 a_uiBit)
{
  TGUIWidget* pWidget = static_cast<TGUIWidget*>(a_pObject);
  if (a_rValue.GetBoolean())
    pWidget->m_uiState |= a_uiBit;
  else
    pWidget->m_uiState &= ~a_uiBit;
  return TTRUE;
}

PPropertyValue& TGUIWidget::GetStateVariable(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TUINT32 a_uiBit)
{
  a_rOut.SetBoolean((static_cast<TGUIWidget*>(a_pObject)->m_uiState & a_uiBit) != 0);
  return a_rOut;
}

// Chooses by the type of the incoming value, not by the type the parameter declares. Text, owned
// text, texture sections and empty values are stored; for other types the parameter keeps its
// value and the result is still TTRUE.
TBOOL TGUIWidget::SetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, const TGUIStyleParameterInfo* a_pInfo)
{
  if (!a_pInfo) return TFALSE;
  TGUIWidget* pWidget = static_cast<TGUIWidget*>(a_pObject);
  const TClass* pType = a_rValue.GetType();
  if (a_rValue.IsType(&PPropertyValue::TYPE_STRING16))
    pWidget->SetStyleParameterText(a_pInfo->GetIndex(), a_rValue.GetString());
  else if (a_rValue.IsType(&PPropertyValue::TYPE_STRING16A))
  {
    // An owned text is copied: the value it came in may go first.
    const TINT32 iIndex = a_pInfo->GetIndex();
    // This branch writes the array directly instead of going through a setter, so it makes the
    // range check itself. An index out of range is ignored, as it is in the setters.
    if (iIndex < 0 || iIndex >= pWidget->m_uiNumParameters) return TTRUE;
    pWidget->m_pParameterValues[iIndex] = a_rValue;
    pWidget->InvalidateComponentData(TFALSE);
  }
  else if (pType && pType->IsA(&TGetClass(TGUITextureSection)))
    pWidget->SetStyleParameterObject(a_pInfo->GetIndex(), static_cast<TObject*>(a_rValue.GetPointer()));
  else if (a_rValue.IsEmpty())
    pWidget->SetStyleParameter(a_pInfo->GetIndex(), a_rValue);
  return TTRUE;
}

PPropertyValue& TGUIWidget::GetStyleParameterFromSpec(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, const TGUIStyleParameterInfo* a_pInfo)
{
  // With no parameter info the index becomes -1, which GetStyleParameter answers with a null
  // value.
  static_cast<TGUIWidget*>(a_pObject)->GetStyleParameter(a_rOut, a_pInfo ? a_pInfo->GetIndex() : -1);
  return a_rOut;
}

}  // namespace Vorlen
