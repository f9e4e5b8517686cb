/*
 * Steers the focus inside a window and moves that setup to and from property blocks. Reading
 * resolves widget names to pointers with FindChild, and writing turns the pointers back into
 * names. Lookups and edits of the focus map go through FindLink, a binary search, so insertions
 * and removals must leave the map sorted. The stored pointers own nothing, which is why
 * OnWidgetDetaching has ForgetWidget clear them before a widget leaves. InitialiseClass has to run
 * first, because reading and writing use the property names it sets up.
 */
#include "TGUI/TGUIWindow.h"

#include <cstdint>
#include <initializer_list>

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIWidgetClassInfo.h"

namespace Vorlen {

TDEFINE_CLASS_NOCREATE(TGUIWindow)
TDEFINE_CLASS_RECORD(TGUIWindow, TGUIWidget, 0, 1)

TGUIDeserialisable::t_SpecArray* TGUIWindow::ms_pWindowSpecs = TNULL;
TGUIDeserialisable::t_SpecArray* TGUIWindow::ms_pSortedWindowSpecs = TNULL;
TGUIWidgetClassInfo* TGUIWindow::ms_pWindowClassInfo = TNULL;
TPString8 TGUIWindow::ms_oFocusMap;
TPString8 TGUIWindow::ms_oDefaultFocus;
TPString8 TGUIWindow::ms_oStateSlaves;

void TGUIWindow::InitialiseClass()
{
  // The base class must be ready first: its property specs and state variables are taken over
  // below.
  TClass::TryInitialize(&TGetClass(TGUIWidget));
  // The names are set before the spec is built, since the spec is constructed from
  // ms_oDefaultFocus.
  ms_oFocusMap = TPString8("focusmap");
  ms_oDefaultFocus = TPString8("default_focus");
  ms_oStateSlaves = TPString8("stateslaves");
  const TGUIWidgetClassInfo* pBase = TGUIWidget::GetClassInfo();
  CreatePropertySpecArrays(ms_pWindowSpecs, ms_pSortedWindowSpecs, pBase ? pBase->GetPropertySpecs() : TNULL);
  AddPropertySpec(ms_pWindowSpecs, ms_pSortedWindowSpecs,
                  new TGUIPropertySpecSimple(ms_oDefaultFocus, &SetDefaultFocusOf, &GetDefaultFocusOf, &PPropertyValue::TYPE_TPSTRING8,
                                             TPString8("TGUIWindow"), 0, &ms_oClass, 0));
  ms_pWindowClassInfo = new (std::nothrow) TGUIWidgetClassInfo;
  // Without memory for the class info, the window class stays unregistered and GetWindowClassInfo
  // returns null; the spec arrays exist all the same.
  if (!ms_pWindowClassInfo) return;
  ms_pWindowClassInfo->SetTypeName(TPString8("TGUIWindow"));
  ms_pWindowClassInfo->SetDisplayName(TPString8("Window"));
  ms_pWindowClassInfo->AddComponentSlot(TPString8("background"));
  ms_pWindowClassInfo->AddComponentSlot(TPString8("border"));
  if (pBase) ms_pWindowClassInfo->AddStateVars(pBase->GetStateVars());
  ms_pWindowClassInfo->SetPropertySpecs(ms_pWindowSpecs, ms_pSortedWindowSpecs);
  ms_pWindowClassInfo->SetConcrete(TFALSE);
  TGUIManager::RegisterWidgetClass(ms_pWindowClassInfo);
}

void TGUIWindow::DeinitialiseClass()
{
  // The class info was given the spec arrays, so it is cleared and deleted before they are
  // destroyed.
  if (ms_pWindowClassInfo) ms_pWindowClassInfo->Clear();
  delete ms_pWindowClassInfo;
  ms_pWindowClassInfo = TNULL;
  DestroyPropertySpecArrays(ms_pWindowSpecs, ms_pSortedWindowSpecs);
  ms_oFocusMap = TPString8();
  ms_oDefaultFocus = TPString8();
  ms_oStateSlaves = TPString8();
}

TBOOL TGUIWindow::SetDefaultFocusOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue)
{
  TGUIWindow* pWindow = static_cast<TGUIWindow*>(a_pObject);
  // The name is resolved at once, so the child must already exist. An unknown name clears the
  // default focus and still returns true; the remembered focus is left alone.
  pWindow->m_pDefaultFocus = pWindow->FindChild(a_rValue.GetTPString8());
  return TTRUE;
}

PPropertyValue& TGUIWindow::GetDefaultFocusOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut)
{
  const TGUIWindow* pWindow = static_cast<TGUIWindow*>(a_pObject);
  a_rOut.SetTPString8(pWindow->m_pDefaultFocus ? pWindow->m_pDefaultFocus->GetName() : TPString8());
  return a_rOut;
}

namespace {

// Links are ordered by source address, then direction.
TINT32 WindowLinkCompare(const TGUIWidget* a_pSource, TINT32 a_iDirection, const TGUIWindow::Neighbour& a_rLink)
{
  // Addresses are compared as integers because the language does not define an order for pointers
  // to unrelated objects. The sign tells the search where the pair lies: negative means before the
  // link, positive after it.
  const uintptr_t uiA = reinterpret_cast<uintptr_t>(a_pSource);
  const uintptr_t uiB = reinterpret_cast<uintptr_t>(a_rLink.pSource);
  if (uiA != uiB) return uiA < uiB ? -1 : 1;
  return a_iDirection < a_rLink.iDirection ? -1 : (a_iDirection > a_rLink.iDirection ? 1 : 0);
}

void WindowRemoveLink(TArray<TGUIWindow::Neighbour>& a_rMap, TINT32 a_iIndex)
{
  // Closing the gap by shifting, rather than moving the last link into it, keeps the map sorted
  // for FindLink.
  for (TINT32 i = a_iIndex; i + 1 < a_rMap.Size(); i++) a_rMap[i] = a_rMap[i + 1];
  a_rMap.Pop();
}

}  // namespace

// On a miss, the result is the index at which inserting keeps the order. With three links and a
// pair that belongs between the second and third, the search tries 1, sets iLow to 2, tries 2,
// sets iHigh to 1 and returns 2. An empty map gives 0.
TINT32 TGUIWindow::FindLink(const TGUIWidget* a_pSource, TINT32 a_iDirection, TBOOL& a_rFound) const
{
  TINT32 iLow = 0;
  TINT32 iHigh = m_aFocusMap.Size() - 1;
  a_rFound = TFALSE;
  while (iLow <= iHigh)
  {
    const TINT32 iMiddle = (iLow + iHigh) / 2;
    const TINT32 iOrder = WindowLinkCompare(a_pSource, a_iDirection, m_aFocusMap[iMiddle]);
    if (iOrder < 0)
      iHigh = iMiddle - 1;
    else if (iOrder > 0)
      iLow = iMiddle + 1;
    else
    {
      // The search may land anywhere in a run of equal pairs, so it steps back to the first, the
      // one that counts.
      TINT32 iFirst = iMiddle;
      while (iFirst > 0 && WindowLinkCompare(a_pSource, a_iDirection, m_aFocusMap[iFirst - 1]) == 0) iFirst--;
      a_rFound = TTRUE;
      return iFirst;
    }
  }
  return iLow;
}

void TGUIWindow::SetNeighbour(TGUIWidget* a_pSource, TINT32 a_iDirection, TGUIWidget* a_pTarget)
{
  TBOOL bFound = TFALSE;
  TINT32 iAt = FindLink(a_pSource, a_iDirection, bFound);
  if (bFound)
  {
    // Just the first link of the pair is changed. After a removal, a further link of the same
    // pair, as ReadFocusMap can store, becomes the one that GetNeighbour returns.
    if (a_pTarget)
      m_aFocusMap[iAt].pTarget = a_pTarget;
    else
      WindowRemoveLink(m_aFocusMap, iAt);
    return;
  }
  if (!a_pTarget) return;
  m_aFocusMap.Insert(TArray<Neighbour>::Iterator(&m_aFocusMap, iAt), Neighbour{a_pSource, a_iDirection, a_pTarget});
}

TGUIWidget* TGUIWindow::GetNeighbour(const TGUIWidget* a_pSource, TINT32 a_iDirection) const
{
  TBOOL bFound = TFALSE;
  const TINT32 iAt = FindLink(a_pSource, a_iDirection, bFound);
  return bFound ? m_aFocusMap[iAt].pTarget : TNULL;
}

// Widgets that cannot take the focus are passed over, but the chain continues through their own
// links. The start itself is never returned. The step limit is needed for loops that miss the
// start: with A to B, B to C and C to B, the walk from A never meets A again.
TGUIWidget* TGUIWindow::FindFocusableNeighbour(TGUIWidget* a_pStart, TINT32 a_iDirection) const
{
  TGUIWidget* pWidget = a_pStart;
  for (TINT32 i = 0; i < MAX_NEIGHBOUR_STEPS; i++)
  {
    pWidget = GetNeighbour(pWidget, a_iDirection);
    if (!pWidget || pWidget == a_pStart) return TNULL;
    if (pWidget->CanFocus() && pWidget->IsEnabledAndVisible()) return pWidget;
  }
  return TNULL;
}

TGUIWidget* TGUIWindow::GetInitialFocus()
{
  // A remembered widget may have been disabled or hidden since it had the focus, so it is tested
  // again here.
  if (m_pRememberedFocus && m_pRememberedFocus->CanFocus() && m_pRememberedFocus->IsEnabledAndVisible()) return m_pRememberedFocus;
  if (!m_pDefaultFocus) return this;
  if (m_pDefaultFocus->CanFocus() && m_pDefaultFocus->IsEnabledAndVisible()) return m_pDefaultFocus;
  // The default focus cannot take the focus now, so it serves as the starting point of the search.
  // The order of the list decides: a hit to the south wins over one in the other directions.
  for (TINT32 iDirection : {DIRECTION_SOUTH, DIRECTION_NORTH, DIRECTION_EAST, DIRECTION_WEST})
    if (TGUIWidget* pFound = FindFocusableNeighbour(m_pDefaultFocus, iDirection)) return pFound;
  return this;
}

namespace {

TBOOL WindowIsWithin(const TGUIWidget* a_pWidget, const TGUIWidget* a_pTop)
{
  return a_pWidget && (a_pWidget == a_pTop || a_pTop->Contains(a_pWidget));
}

}  // namespace

void TGUIWindow::ForgetWidget(const TGUIWidget* a_pWidget)
{
  if (!a_pWidget) return;
  if (WindowIsWithin(m_pRememberedFocus, a_pWidget)) m_pRememberedFocus = TNULL;
  if (WindowIsWithin(m_pDefaultFocus, a_pWidget)) m_pDefaultFocus = TNULL;
  // Running backwards keeps the index valid: a removal shifts down only links that have already
  // been checked.
  for (TINT32 i = m_aFocusMap.Size() - 1; i >= 0; i--)
    if (WindowIsWithin(m_aFocusMap[i].pSource, a_pWidget) || WindowIsWithin(m_aFocusMap[i].pTarget, a_pWidget)) WindowRemoveLink(m_aFocusMap, i);
  // The state slaves of the window's other widgets.
  ForEachWidget([](TGUIWidget* a_pVisited, void* a_pLeaving) { a_pVisited->DropStateSlavesWithin(static_cast<const TGUIWidget*>(a_pLeaving)); },
                TNULL, [](TGUIWidget* a_pVisited, void* a_pLeaving) { return TBOOL(a_pVisited != a_pLeaving); },
                const_cast<TGUIWidget*>(a_pWidget));
}

TGUIWidget* TGUIWindow::OnWidgetDetaching(TGUIWidget* a_pWidget)
{
  // This comes before the base class acts, while the leaving widget can still be asked through
  // Contains which widgets lie below it.
  ForgetWidget(a_pWidget);
  return TGUIWidget::OnWidgetDetaching(a_pWidget);
}

void TGUIWindow::OnFocusLost(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus)
{
  // If the window remembered itself, GetInitialFocus would return it ahead of the default focus,
  // because a window with a default focus passes CanFocus.
  m_pRememberedFocus = a_pOldFocus == this ? TNULL : a_pOldFocus;
  TGUIWidget::OnFocusLost(a_pNewFocus, a_pOldFocus);
}

void TGUIWindow::OnParentChanged(TGUIWidget* a_pNewParent)
{
  // A null parent leaves the remembered focus as it was.
  if (a_pNewParent) m_pRememberedFocus = m_pDefaultFocus;
  TGUIWidget::OnParentChanged(a_pNewParent);
}

TBOOL TGUIWindow::InstallProperties(const PProperties* a_pProperties)
{
  // The base call comes first because it creates the children that FindChild looks up below.
  if (!TGUIWidget::InstallProperties(a_pProperties)) return TFALSE;
  if (const PPropertyValue* pFocus = a_pProperties->FindProperty(ms_oDefaultFocus))
  {
    if (!pFocus->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      TGUIManager::ReportRuntimeError(TString8("Incorrect type for property 'default_focus'"));
      return TFALSE;
    }
    // A name that matches no child gives a null default focus without an error. If the property is
    // absent, the current default focus stays.
    m_pDefaultFocus = FindChild(pFocus->GetTPString8());
  }
  ReadFocusMap(a_pProperties);
  ReadStateSlaves(a_pProperties);
  return TTRUE;
}

// Each entry's name is the source widget, its sub-name the direction and its value the target's
// name. Links are added to those already in the map, which is not cleared.
void TGUIWindow::ReadFocusMap(const PProperties* a_pProperties)
{
  const PPropertyValue* pBlock = GetOptionalProperty(a_pProperties, ms_oFocusMap, PPropertyValue::TYPE_PROPS());
  const PProperties* pMap = pBlock ? pBlock->GetProperties() : TNULL;
  if (!pMap) return;
  const TString8 oWindow = TString8("TGUIWindow '") + GetName().GetString() + "': ";
  for (PProperties::Iterator it = pMap->Begin(); it != pMap->End(); ++it)
  {
    const TPString8& rSource = it->GetName().GetName();
    const TPString8& rDirection = it->GetName().GetSubName();
    TGUIWidget* pSource = FindChild(rSource);
    if (!pSource)
    {
      TGUIManager::ReportRuntimeError(oWindow + "Unknown widget '" + rSource.GetString() + "' found in focusmap!");
      continue;
    }
    // An unknown direction comes back as NUM_DIRECTIONS or more.
    const TINT32 iDirection = FindDirection(rDirection);
    if (iDirection >= NUM_DIRECTIONS)
    {
      TGUIManager::ReportRuntimeError(oWindow + "Child widget '" + rSource.GetString() + "' has illegal neighbour direction '" +
                                      rDirection.GetString() + "' in focusmap!");
      continue;
    }
    const PPropertyValue* pValue = it->GetValue();
    if (!pValue->IsType(&PPropertyValue::TYPE_TPSTRING8))
    {
      TGUIManager::ReportRuntimeError(oWindow + "Child widget '" + rSource.GetString() + "' has illegal neighbour type in focusmap!");
      continue;
    }
    TGUIWidget* pTarget = FindChild(pValue->GetTPString8());
    if (!pTarget)
    {
      TGUIManager::ReportRuntimeError(oWindow + "Child widget '" + rSource.GetString() + "' has unkown neighbour '" +
                                      pValue->GetTPString8().GetString() + "' in direction '" + rDirection.GetString() + "' in focusmap!");
      continue;
    }
    // After any link of the same pair.
    TBOOL bFound = TFALSE;
    // FindLink gives the first link of the pair or the insertion point, and the loop then steps
    // past equal ones. If the block lists B and then C for the same source and direction, they are
    // stored in that order and lookups return B.
    TINT32 iAt = FindLink(pSource, iDirection, bFound);
    while (iAt < m_aFocusMap.Size() && WindowLinkCompare(pSource, iDirection, m_aFocusMap[iAt]) == 0) iAt++;
    m_aFocusMap.Insert(TArray<Neighbour>::Iterator(&m_aFocusMap, iAt), Neighbour{pSource, iDirection, pTarget});
  }
}

TBOOL TGUIWindow::Serialise(PProperties* a_pProperties)
{
  if (!TGUIWidget::Serialise(a_pProperties)) return TFALSE;
  if (m_pDefaultFocus) a_pProperties->SetProperty(ms_oDefaultFocus, PPropertyValue(m_pDefaultFocus->GetName()));
  WriteFocusMap(a_pProperties);
  WriteStateSlaves(a_pProperties);
  return TTRUE;
}

void TGUIWindow::WriteFocusMap(PProperties* a_pProperties) const
{
  PProperties* pMap = new PProperties(a_pProperties);
  if (!pMap) return;
  // The block is attached before it is filled, so a window without links still writes an empty
  // focus map.
  a_pProperties->SetProperty(ms_oFocusMap, PPropertyValue(pMap));
  const TString8 oWindow = TString8("TGUIWindow '") + GetName().GetString() + "': ";
  for (TINT32 i = 0; i < m_aFocusMap.Size(); i++)
  {
    const Neighbour& rLink = m_aFocusMap[i];
    if (rLink.pSource->GetName().IsEmpty())
    {
      TGUIManager::ReportRuntimeError(oWindow + "Source widget has no name!");
      continue;
    }
    if (rLink.pTarget->GetName().IsEmpty())
    {
      TGUIManager::ReportRuntimeError(oWindow + GetDirectionName(rLink.iDirection).GetString() + " neighbour of widget '" +
                                      rLink.pSource->GetName().GetString() + "' does not have a name!");
      continue;
    }
    pMap->SetProperty(rLink.pSource->GetName(), GetDirectionName(rLink.iDirection), PPropertyValue(rLink.pTarget->GetName()));
  }
  // The links were written in address order, which can differ from run to run; sorting the block
  // replaces that order.
  pMap->Sort();
}

}  // namespace Vorlen
