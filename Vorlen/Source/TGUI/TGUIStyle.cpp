/*
 * Builds, copies, measures, draws and hit-tests the look of a widget class. Initialise sizes the
 * slot array from the class, AddComponent fills the slots' state entries, and Render and HitTest
 * then pick one entry per slot for the current state, while size and resource queries walk every
 * entry. Calls by slot name are turned into an index by the widget class and go on to the indexed
 * overload. Adding a parameter or setting an override ends in RefreshWidgets, which carries the
 * change to widgets already in use. The property specs and their names are static, so
 * InitialiseClass must come before any property access.
 */
#include "TGUI/TGUIStyle.h"

#include <initializer_list>
#include <new>


#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIComponentData.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIStyleParameterInfo.h"
#include "TGUI/TGUIWidget.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

TDEFINE_CLASS_CREATE(TGUIStyle)
TDEFINE_CLASS_RECORD(TGUIStyle, TGUIDeserialisable, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIStyle::ms_pPropertySpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIStyle::ms_pSortedPropertySpecs = TNULL;
TPString8 TGUIStyle::ms_oWidget;
TPString8 TGUIStyle::ms_oName;
TPString8 TGUIStyle::ms_oParam;
TPString8 TGUIStyle::ms_oType;
TPString8 TGUIStyle::ms_oWidgetProp;
TPString8 TGUIStyle::ms_oComponent;
TPString8 TGUIStyle::ms_oState;
TPString8 TGUIStyle::ms_aMarginNames[4];

// The names are filled first because the specs are built from them. Each spec goes into both the
// plain and the sorted array through AddPropertySpec.
void TGUIStyle::InitialiseClass()
{
  ms_oWidget = TPString8("widget");
  ms_oName = TPString8("name");
  ms_oParam = TPString8("param");
  ms_oType = TPString8("type");
  ms_oWidgetProp = TPString8("widgetprop");
  ms_oComponent = TPString8("component");
  ms_oState = TPString8("state");
  const char* aMargins[] = {"marginleft", "marginright", "margintop", "marginbottom"};
  for (TINT32 i = 0; i < 4; i++) ms_aMarginNames[i] = TPString8(aMargins[i]);
  CreatePropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs, TNULL);
  const TPString8 oCategory("TGUIStyle");
  AddPropertySpec(ms_pPropertySpecs, ms_pSortedPropertySpecs,
                  new TGUIPropertySpecSimple(ms_oName, &SetNameOf, &GetNameOf, &PPropertyValue::TYPE_TPSTRING8, oCategory, 0, &ms_oClass, 0));
  // The rows must stay in the order of ms_aMarginNames (left, right, top, bottom), since the loop
  // below pairs name i with accessor pair i. A swapped row would make one margin's name write
  // another's field.
  const struct
  {
    TGUIPropertySpecSimple::t_SetFunc fSet;
    TGUIPropertySpecSimple::t_GetFunc fGet;
  } aAccess[] = {{&SetMarginOf<&TGUIStyle::m_iMarginLeft>, &GetMarginOf<&TGUIStyle::m_iMarginLeft>},
                 {&SetMarginOf<&TGUIStyle::m_iMarginRight>, &GetMarginOf<&TGUIStyle::m_iMarginRight>},
                 {&SetMarginOf<&TGUIStyle::m_iMarginTop>, &GetMarginOf<&TGUIStyle::m_iMarginTop>},
                 {&SetMarginOf<&TGUIStyle::m_iMarginBottom>, &GetMarginOf<&TGUIStyle::m_iMarginBottom>}};
  for (TINT32 i = 0; i < 4; i++)
    AddPropertySpec(ms_pPropertySpecs, ms_pSortedPropertySpecs,
                    new TGUIPropertySpecSimple(ms_aMarginNames[i], aAccess[i].fSet, aAccess[i].fGet, &PPropertyValue::TYPE_INT, oCategory, 1,
                                               &ms_oClass, i + 1));
}

// Undoes InitialiseClass in reverse: the specs go before the names they were built from.
void TGUIStyle::DeinitialiseClass()
{
  DestroyPropertySpecArrays(ms_pPropertySpecs, ms_pSortedPropertySpecs);
  for (TPString8* pName : {&ms_oWidget, &ms_oName, &ms_oParam, &ms_oType, &ms_oWidgetProp, &ms_oComponent, &ms_oState}) *pName = TPString8();
  for (TPString8& rName : ms_aMarginNames) rName = TPString8();
}

// Entries and slots

TGUIStyle::StateEntry::StateEntry(const StateEntry& a_rOther) : TNodeList<StateEntry>::TNode(), m_oCondition(a_rOther.m_oCondition)
{
  // The order of the components is kept, as it is the drawing order. A component whose Clone gives
  // null is left out, so the copy can hold fewer than the source. The node base is built afresh,
  // which leaves the copy outside the source's list.
  for (const TGUIComponent* pComponent = a_rOther.m_oComponents.Begin(); pComponent != a_rOther.m_oComponents.End(); pComponent = pComponent->Next())
    if (TGUIComponent* pCopy = pComponent->Clone()) m_oComponents.InsertTail(pCopy);
}

TGUIStyle::SlotStyle::SlotStyle(const SlotStyle& a_rOther)
    : m_iMarginLeft(a_rOther.m_iMarginLeft), m_iMarginRight(a_rOther.m_iMarginRight), m_iMarginTop(a_rOther.m_iMarginTop),
      m_iMarginBottom(a_rOther.m_iMarginBottom)
{
  // Appending in source order keeps the priority of the entries, because FindEntry takes the first
  // match.
  for (const StateEntry* pEntry = a_rOther.m_oEntries.Begin(); pEntry != a_rOther.m_oEntries.End(); pEntry = pEntry->Next())
    m_oEntries.InsertTail(new StateEntry(*pEntry));
}

// Compares conditions for equality and does not test them against a state. A new entry goes to the
// end, so it has the lowest priority: any earlier entry that matches the same state hides it.
TGUIStyle::StateEntry* TGUIStyle::SlotStyle::GetEntry(const TGUIStateCondition& a_rCondition)
{
  for (StateEntry* pEntry = m_oEntries.Begin(); pEntry != m_oEntries.End(); pEntry = pEntry->Next())
    if (pEntry->GetCondition() == a_rCondition) return pEntry;
  StateEntry* pEntry = new StateEntry(a_rCondition);
  m_oEntries.InsertTail(pEntry);
  return pEntry;
}

TGUIStyle::StateEntry* TGUIStyle::SlotStyle::FindEntry(TUINT32 a_uiState) const
{
  for (StateEntry* pEntry = m_oEntries.Begin(); pEntry != m_oEntries.End(); pEntry = pEntry->Next())
    if (pEntry->GetCondition().Matches(a_uiState)) return pEntry;
  return TNULL;
}

// With margins left 4, right 6, top 2 and bottom 3, the rectangle (10, 20, 100, 50) becomes (14,
// 22, 90, 45). Nothing here clamps the result, so margins wider than the rectangle take the size
// below zero.
TGUIRect TGUIStyle::SlotStyle::Inner(const TGUIRect& a_rRect) const
{
  return TGUIRect(a_rRect.x + m_iMarginLeft, a_rRect.y + m_iMarginTop, a_rRect.width - m_iMarginLeft - m_iMarginRight,
                  a_rRect.height - m_iMarginTop - m_iMarginBottom);
}

// The style

TGUIStyle::TGUIStyle()
    : m_pSlots(TNULL), m_iNumSlots(0), m_pWidgetClass(TNULL), m_uiNumParameters(0), m_pParameters(TNULL), m_iMarginTop(0), m_iMarginBottom(0),
      m_iMarginLeft(0), m_iMarginRight(0)
{
}

// Slots, parameters and overrides are duplicated, while the widget class pointer is shared with
// the source. The parameter count and array must start as 0 and null, because SetNumParameters
// compares with the old count and frees the old array.
TGUIStyle::TGUIStyle(const TGUIStyle& a_rOther)
    : TGUIDeserialisable(), TNodeList<TGUIStyle>::TNode(), m_pSlots(TNULL), m_iNumSlots(0), m_pWidgetClass(a_rOther.m_pWidgetClass),
      m_oName(a_rOther.m_oName), m_uiNumParameters(0), m_pParameters(TNULL), m_iMarginTop(a_rOther.m_iMarginTop),
      m_iMarginBottom(a_rOther.m_iMarginBottom), m_iMarginLeft(a_rOther.m_iMarginLeft), m_iMarginRight(a_rOther.m_iMarginRight)
{
  if (a_rOther.m_iNumSlots > 0)
  {
    // Raw storage lets each slot be copy-constructed in place; SlotStyle has no assignment, so
    // default-built elements could not be filled afterwards.
    m_pSlots = static_cast<SlotStyle*>(::operator new(sizeof(SlotStyle) * size_t(a_rOther.m_iNumSlots)));
    for (TINT32 i = 0; i < a_rOther.m_iNumSlots; i++) new (m_pSlots + i) SlotStyle(a_rOther.m_pSlots[i]);
    m_iNumSlots = a_rOther.m_iNumSlots;
  }
  if (SetNumParameters(a_rOther.m_uiNumParameters))
    for (TINT32 i = 0; i < m_uiNumParameters; i++) m_pParameters[i] = a_rOther.m_pParameters[i];
  for (const WidgetProperty* pProperty = a_rOther.m_oWidgetProperties.Begin(); pProperty != a_rOther.m_oWidgetProperties.End();
       pProperty = pProperty->Next())
    m_oWidgetProperties.InsertTail(new WidgetProperty(pProperty->GetName(), pProperty->GetValue()));
}

TGUIStyle::~TGUIStyle()
{
  // The slots were placed into raw storage, so each destructor is called by hand before the block
  // is released. The parameters come from an array new and need the matching delete. A style
  // without slots or parameters passes null to both, which does nothing.
  for (TINT32 i = 0; i < m_iNumSlots; i++) m_pSlots[i].~SlotStyle();
  ::operator delete(m_pSlots);
  delete[] m_pParameters;
}

TGUIStyle* TGUIStyle::Clone() const
{
  return new TGUIStyle(*this);
}

// One body serves all four margins: SetMarginOf binds the member pointer as a template argument,
// which gives each spec a plain function of the type it expects. The cast relies on these specs
// being registered for this class alone.
TBOOL TGUIStyle::SetMargin(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue, TINT16 TGUIStyle::*a_pMargin)
{
  static_cast<TGUIStyle*>(a_pObject)->*a_pMargin = TINT16(a_rValue.GetInteger());
  return TTRUE;
}

PPropertyValue& TGUIStyle::GetMargin(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut, TINT16 TGUIStyle::*a_pMargin)
{
  a_rOut.SetInteger(static_cast<TGUIStyle*>(a_pObject)->*a_pMargin);
  return a_rOut;
}

TBOOL TGUIStyle::SetNameOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  static_cast<TGUIStyle*>(a_pObject)->m_oName = a_rValue.GetTPString8();
  return TTRUE;
}

PPropertyValue& TGUIStyle::GetNameOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  a_rOut.SetTPString8(static_cast<TGUIStyle*>(a_pObject)->m_oName);
  return a_rOut;
}

// Call this on a style that has no slots yet. Slot i of the array stands for component slot i of
// the widget class, so an index from FindComponentSlot can be used here directly. Without a class,
// or with a class that has no component slots, the array stays null and the count 0, and the loops
// over slots do nothing.
void TGUIStyle::Initialise(TGUIWidgetClassInfo* a_pWidgetClass, const TPString8& a_rName)
{
  m_pWidgetClass = a_pWidgetClass;
  m_oName = a_rName;
  TASSERT(m_pSlots == TNULL);
  if (m_pSlots || !a_pWidgetClass) return;
  const TINT32 iCount = a_pWidgetClass->GetNumComponentSlots();
  if (iCount <= 0) return;
  m_pSlots = static_cast<SlotStyle*>(::operator new(sizeof(SlotStyle) * size_t(iCount)));
  for (TINT32 i = 0; i < iCount; i++) new (m_pSlots + i) SlotStyle();
  m_iNumSlots = iCount;
}

TBOOL TGUIStyle::IsForWidgetClass(const TPString8& a_rTypeName) const
{
  return m_pWidgetClass && m_pWidgetClass->GetTypeName() == a_rTypeName;
}

TGUIStyle::SlotStyle* TGUIStyle::GetSlotStyle(TINT32 a_iSlot) const
{
  // The by-name overloads pass -1 when the style has no widget class; the range check turns that
  // into null, so they need no test of their own.
  return a_iSlot >= 0 && a_iSlot < m_iNumSlots ? &m_pSlots[a_iSlot] : TNULL;
}

// Components and states

TGUIComponent* TGUIStyle::CreateComponent(const TPString8& a_rClassName)
{
  // The search is given the component base class, and the static_cast below depends on the class
  // found deriving from it.
  TClass* pClass = TClass::Find(a_rClassName.GetString(), &TGetClass(TGUIComponent));
  // The abstract base makes nothing.
  if (!pClass || pClass == &TGetClass(TGUIComponent)) return TNULL;
  TObject* pObject = pClass->CreateObject();
  return pObject ? static_cast<TGUIComponent*>(pObject) : TNULL;
}

TGUIComponent* TGUIStyle::AddComponent(TINT32 a_iSlot, const TPString8& a_rClassName, const TGUIStateCondition& a_rCondition)
{
  SlotStyle* pSlot = GetSlotStyle(a_iSlot);
  TASSERT(pSlot != TNULL);
  if (!pSlot) return TNULL;
  // The component is made before the state entry is looked up. In the other order, an unknown
  // class name would leave an empty entry behind, which could match a state and hide later
  // entries.
  TGUIComponent* pComponent = CreateComponent(a_rClassName);
  if (!pComponent) return TNULL;
  StateEntry* pEntry = pSlot->GetEntry(a_rCondition);
  if (!pEntry)
  {
    delete pComponent;
    return TNULL;
  }
  // The style's list keeps the component; the caller gets the pointer only to set it up. Being
  // last in the list, it is drawn after the entry's earlier components.
  pEntry->GetComponents().InsertTail(pComponent);
  return pComponent;
}

TGUIComponent* TGUIStyle::AddComponent(const TPString8& a_rSlotName, const TPString8& a_rClassName, const TGUIStateCondition& a_rCondition)
{
  return AddComponent(m_pWidgetClass ? m_pWidgetClass->FindComponentSlot(a_rSlotName) : -1, a_rClassName, a_rCondition);
}

TGUIStyle::StateEntry* TGUIStyle::FindStateEntry(TINT32 a_iSlot, TUINT32 a_uiState) const
{
  const SlotStyle* pSlot = GetSlotStyle(a_iSlot);
  return pSlot ? pSlot->FindEntry(a_uiState) : TNULL;
}

TGUIStyle::StateEntry* TGUIStyle::FindStateEntry(const TPString8& a_rSlotName, TUINT32 a_uiState) const
{
  return FindStateEntry(m_pWidgetClass ? m_pWidgetClass->FindComponentSlot(a_rSlotName) : -1, a_uiState);
}

TBOOL TGUIStyle::GetSlotSize(TINT32 a_iSlot, const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight) const
{
  // Passes -1 for both limits and drops the answer on whether the content fits.
  TBOOL bFits = TTRUE;
  GetSlotSize(a_iSlot, a_pParameters, a_rWidth, a_rHeight, -1, -1, bFits);
  return TTRUE;
}

TBOOL TGUIStyle::GetSlotSize(TINT32 a_iSlot, const PPropertyValue* a_pParameters, TINT32& a_rWidth, TINT32& a_rHeight, TINT16 a_iWidthLimit,
                             TINT16 a_iHeightLimit, TBOOL& a_rFits) const
{
  // The outputs are set before the slot is looked up, so an index without a slot reports 0 by 0
  // and fitting.
  a_rWidth = a_rHeight = 0;
  a_rFits = TTRUE;
  const SlotStyle* pSlot = GetSlotStyle(a_iSlot);
  if (!pSlot) return TTRUE;
  // Takes in the entries of all states, not just the current one, so the size does not change with
  // the widget's state. Width and height are maximised separately: components of 30x10 and 20x25
  // give 30x25, and margins of 4+6 and 2+3 make that 40x30.
  for (const StateEntry* pEntry = pSlot->GetEntries().Begin(); pEntry != pSlot->GetEntries().End(); pEntry = pEntry->Next())
    for (const TGUIComponent* pComponent = pEntry->GetComponents().Begin(); pComponent != pEntry->GetComponents().End();
         pComponent = pComponent->Next())
    {
      TINT32 iWidth = 0, iHeight = 0;
      // One component that does not fit marks the whole slot as not fitting, yet its size still
      // counts towards the maximum.
      if (!pComponent->GetSize(a_pParameters, iWidth, iHeight, a_iWidthLimit, a_iHeightLimit)) a_rFits = TFALSE;
      if (iWidth > a_rWidth) a_rWidth = iWidth;
      if (iHeight > a_rHeight) a_rHeight = iHeight;
    }
  a_rWidth += pSlot->GetMarginLeft() + pSlot->GetMarginRight();
  a_rHeight += pSlot->GetMarginTop() + pSlot->GetMarginBottom();
  return TTRUE;
}

void TGUIStyle::Render(TGUIDisplayContext& a_rContext, TGUIWidget*, TUINT32 a_uiState, const PPropertyValue* a_pParameters,
                       TGUIComponentData* a_pData) const
{
  // The caller's array must hold at least m_iNumSlots records, since record i is read for slot i.
  // Without an array nothing is drawn.
  if (!a_pData) return;
  for (TINT32 i = 0; i < m_iNumSlots; i++)
  {
    // Only the first matching entry is drawn; a slot with no match for this state is skipped.
    // Slots are drawn in index order, so a later one lands on top where they overlap.
    const StateEntry* pEntry = m_pSlots[i].FindEntry(a_uiState);
    if (!pEntry) continue;
    const TGUIRect oInner = m_pSlots[i].Inner(a_pData[i].GetRect());
    for (const TGUIComponent* pComponent = pEntry->GetComponents().Begin(); pComponent != pEntry->GetComponents().End();
         pComponent = pComponent->Next())
      pComponent->Draw(a_rContext, a_pParameters, oInner, a_pData[i]);
  }
}

TBOOL TGUIStyle::HitTest(TGUIWidget*, TINT32 a_iX, TINT32 a_iY, TUINT32 a_uiState, const PPropertyValue*, const TGUIComponentData* a_pData) const
{
  if (!a_pData) return TFALSE;
  for (TINT32 i = 0; i < m_iNumSlots; i++)
  {
    // A slot with no entry for the state cannot be hit. An entry without components still counts,
    // because only the slot's inner rectangle is tested.
    if (!m_pSlots[i].FindEntry(a_uiState)) continue;
    const TGUIRect oInner = m_pSlots[i].Inner(a_pData[i].GetRect());
    // The right and bottom edges are outside: x 14 with width 90 accepts 14 to 103. A width or
    // height of zero or less accepts no point.
    if (a_iX >= oInner.x && a_iY >= oInner.y && a_iX < oInner.x + oInner.width && a_iY < oInner.y + oInner.height) return TTRUE;
  }
  return TFALSE;
}

TBOOL TGUIStyle::UsesTextureSection(const TGUITextureSection* a_pSection) const
{
  // Searches the entries of every state, so a section used only in a state that is not showing now
  // still counts as used.
  for (TINT32 i = 0; i < m_iNumSlots; i++)
    for (const StateEntry* pEntry = m_pSlots[i].GetEntries().Begin(); pEntry != m_pSlots[i].GetEntries().End(); pEntry = pEntry->Next())
      for (const TGUIComponent* pComponent = pEntry->GetComponents().Begin(); pComponent != pEntry->GetComponents().End();
           pComponent = pComponent->Next())
        if (pComponent->UsesTextureSection(a_pSection)) return TTRUE;
  return TFALSE;
}

TBOOL TGUIStyle::UsesFont(const TGUIFont* a_pFont) const
{
  // As with texture sections, components of all states are asked, not only those being drawn.
  for (TINT32 i = 0; i < m_iNumSlots; i++)
    for (const StateEntry* pEntry = m_pSlots[i].GetEntries().Begin(); pEntry != m_pSlots[i].GetEntries().End(); pEntry = pEntry->Next())
      for (const TGUIComponent* pComponent = pEntry->GetComponents().Begin(); pComponent != pEntry->GetComponents().End();
           pComponent = pComponent->Next())
        if (pComponent->UsesFont(a_pFont)) return TTRUE;
  return TFALSE;
}

// Parameters

TGUIStyleParameterInfo* TGUIStyle::GetParameter(TINT32 a_iIndex) const
{
  // The range is tested again after the assertion, so a bad index yields null even where the
  // assertion does not stop the program.
  TASSERT(a_iIndex >= 0 && a_iIndex < m_uiNumParameters);
  return a_iIndex >= 0 && a_iIndex < m_uiNumParameters ? &m_pParameters[a_iIndex] : TNULL;
}

TGUIStyleParameterInfo* TGUIStyle::GetParameter(const TPString8& a_rName) const
{
  // The result points into the parameter array, which SetNumParameters replaces when the count
  // changes. Don't keep it across a call to AddParameter.
  const TINT32 iIndex = FindParameter(a_rName);
  return iIndex < 0 ? TNULL : &m_pParameters[iIndex];
}

TINT32 TGUIStyle::FindParameter(const TPString8& a_rName) const
{
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
    if (m_pParameters[i].GetName() == a_rName) return i;
  return -1;
}

TINT32 TGUIStyle::AddParameter(const TPString8& a_rName, TClass* a_pType)
{
  // A known name keeps its index and only has its type replaced, so names stay unique when
  // parameters are added this way.
  TINT32 iIndex = FindParameter(a_rName);
  if (iIndex < 0)
  {
    // Growing by one fails at the limit: with 16 parameters the request for 17 is refused, and the
    // style is left as it was.
    if (!SetNumParameters(m_uiNumParameters + 1)) return -1;
    iIndex = m_uiNumParameters - 1;
    m_pParameters[iIndex].SetName(a_rName);
  }
  m_pParameters[iIndex].SetType(a_pType);
  RefreshWidgets();
  return iIndex;
}

TBOOL TGUIStyle::SetNumParameters(TINT32 a_iCount)
{
  if (a_iCount == m_uiNumParameters) return TTRUE;
  // The unsigned comparison also rejects negative counts: -1 becomes 4294967295, far above 16.
  if (TUINT32(a_iCount) > TUINT32(MAX_PARAMETERS)) return TFALSE;
  TGUIStyleParameterInfo* pNew = TNULL;
  if (a_iCount > 0)
  {
    // The new array is filled before the old one is freed, so a failed allocation leaves the style
    // unchanged.
    pNew = new (std::nothrow) TGUIStyleParameterInfo[a_iCount];
    if (!pNew) return TFALSE;
    for (TINT32 i = 0; i < a_iCount; i++)
    {
      // Growing keeps all the old parameters and adds default ones at the end; shrinking drops the
      // tail. The index is set after the copy so that it always equals the position.
      if (i < m_uiNumParameters) pNew[i] = m_pParameters[i];
      pNew[i].SetIndex(i);
    }
  }
  delete[] m_pParameters;
  m_pParameters = pNew;
  m_uiNumParameters = TUINT8(a_iCount);
  return TTRUE;
}

TBOOL TGUIStyle::HasSameParameters(const TGUIStyle* a_pOther) const
{
  // Parameters are compared by position, so the same names in another order do not count as the
  // same.
  if (!a_pOther || a_pOther->m_pWidgetClass != m_pWidgetClass || a_pOther->m_uiNumParameters != m_uiNumParameters) return TFALSE;
  for (TINT32 i = 0; i < m_uiNumParameters; i++)
  {
    const TGUIStyleParameterInfo& rMine = m_pParameters[i];
    const TGUIStyleParameterInfo& rTheirs = a_pOther->m_pParameters[i];
    if (rMine.GetName() != rTheirs.GetName()) return TFALSE;
    // A null type on either side acts as a wildcard; only two known, different types make the
    // lists differ.
    if (rMine.GetType() && rTheirs.GetType() && rMine.GetType() != rTheirs.GetType()) return TFALSE;
  }
  return TTRUE;
}

// Widget property overrides and widgets

TGUIStyle::WidgetProperty* TGUIStyle::FindWidgetProperty(const TPString8& a_rName) const
{
  for (WidgetProperty* pProperty = m_oWidgetProperties.Begin(); pProperty != m_oWidgetProperties.End(); pProperty = pProperty->Next())
    if (pProperty->GetName() == a_rName) return pProperty;
  return TNULL;
}

void TGUIStyle::SetWidgetProperty(const TPString8& a_rName, const PPropertyValue& a_rValue)
{
  // An existing override is changed in place and keeps its position, so a name has one entry when
  // set through here.
  if (WidgetProperty* pProperty = FindWidgetProperty(a_rName))
    pProperty->SetValue(a_rValue);
  else
    m_oWidgetProperties.InsertTail(new WidgetProperty(a_rName, a_rValue));
  RefreshWidgets();
}

void TGUIStyle::GetWidgetProperty(PPropertyValue& a_rOut, const TPString8& a_rName) const
{
  const WidgetProperty* pProperty = FindWidgetProperty(a_rName);
  if (pProperty)
    a_rOut = pProperty->GetValue();
  else
    a_rOut.SetNull();
}

void TGUIStyle::RemoveWidgetProperty(const TPString8& a_rName)
{
  WidgetProperty* pProperty = FindWidgetProperty(a_rName);
  if (!pProperty) return;
  // The node is unlinked before it is deleted, so the list never points at freed memory. Unlike
  // SetWidgetProperty, this does not refresh the widgets.
  m_oWidgetProperties.Remove(pProperty);
  delete pProperty;
}

void TGUIStyle::ApplyWidgetProperties(TGUIDeserialisable* a_pTarget) const
{
  if (!a_pTarget) return;
  // Overrides are set in list order, which is the order in which their names were first added. The
  // result of SetProperty is not looked at, so one that is refused does not stop the rest.
  for (const WidgetProperty* pProperty = m_oWidgetProperties.Begin(); pProperty != m_oWidgetProperties.End(); pProperty = pProperty->Next())
    a_pTarget->SetProperty(pProperty->GetName(), pProperty->GetValue());
}

TGUIWidget* TGUIStyle::CreateWidget()
{
  TClass* pClass = m_pWidgetClass ? m_pWidgetClass->GetClass() : TNULL;
  TASSERT(pClass && m_pWidgetClass->IsConcrete());
  if (!pClass || !m_pWidgetClass->IsConcrete()) return TNULL;
  TObject* pObject = pClass->CreateObject();
  if (!pObject) return TNULL;
  // The widget class names a general class, so the object's real type is checked before the cast.
  // Anything that is not a widget is deleted and null is returned.
  if (!pObject->IsA(&TGetClass(TGUIWidget)))
  {
    pObject->Delete();
    return TNULL;
  }
  TGUIWidget* pWidget = static_cast<TGUIWidget*>(pObject);
  pWidget->SetStyle(this);
  pWidget->SetName(TPString8());
  return pWidget;
}

void TGUIStyle::RefreshWidgets()
{
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // Without a manager there are no dialogs to search, so styles can be changed before one exists.
  if (!pManager) return;
  TNodeList<TGUIManager::DialogEntry>* pUsers = pManager->FindWidgetsWithStyle(this);
  if (!pUsers) return;
  for (TGUIManager::DialogEntry* pEntry = pUsers->Begin(); pEntry != pUsers->End(); pEntry = pEntry->Next())
  {
    // The widget takes the new parameter list first and the overrides second, so the overrides
    // have the last word.
    pEntry->GetWidget()->RefreshStyleParameters();
    ApplyWidgetProperties(pEntry->GetWidget());
  }
  // The manager hands over the list of users, and it has to be deleted here.
  delete pUsers;
}

}  // namespace Vorlen
