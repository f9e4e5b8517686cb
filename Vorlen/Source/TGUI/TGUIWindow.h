// The abstract base of the dialog-like widgets: its class has the component
// slots "background" and "border". A window keeps a default focus among its
// descendants, the widget that last had the focus in it, and a focus map:
// links (source, direction, target) sorted by source and direction, the
// first link of an equal pair winning. It also reads and writes the state
// slaves declared between its widgets.
#pragma once

#include "TGUI/TGUIWidget.h"
#include "Vorlen/TArray.h"

namespace Vorlen {

class TGUIWindow : public TGUIWidget
{
  TDECLARE_CLASS(TGUIWindow, TGUIWidget)

public:
  static constexpr TINT32 MAX_NEIGHBOUR_STEPS = 32;

  struct Neighbour
  {
    TGUIWidget* pSource;
    TINT32 iDirection;
    TGUIWidget* pTarget;
  };

  TGUIWindow() : m_pDefaultFocus(TNULL), m_pRememberedFocus(TNULL), m_aFocusMap(10, 0) {}
  ~TGUIWindow() override = default;

  // The widget's properties and children, then "default_focus" (false
  // when it is not a pooled string) and "focusmap" (bad links reported
  // and skipped).
  TBOOL InstallProperties(const PProperties* a_pProperties) override;
  TBOOL Serialise(PProperties* a_pProperties) override;
  // True exactly when a default focus is set.
  TBOOL CanFocus() const override { return m_pDefaultFocus != TNULL; }
  // The remembered focus, else the default one, else the first focusable
  // widget south, north, east or west of it, else the window.
  virtual TGUIWidget* GetInitialFocus();

  // A null target removes the first link of the pair.
  void SetNeighbour(TGUIWidget* a_pSource, TINT32 a_iDirection, TGUIWidget* a_pTarget);
  TGUIWidget* GetNeighbour(const TGUIWidget* a_pSource, TINT32 a_iDirection) const;
  // Along the chain of links from the start, at most 32 steps, stopping
  // when it returns to the start: the first focusable, active widget.
  TGUIWidget* FindFocusableNeighbour(TGUIWidget* a_pStart, TINT32 a_iDirection) const;
  TINT32 GetNumNeighbours() const { return m_aFocusMap.Size(); }
  const Neighbour& GetNeighbourLink(TINT32 a_iIndex) const { return m_aFocusMap[a_iIndex]; }
  // Drops every reference into the widget's subtree: the foci, the links
  // and the state slaves of the window's widgets.
  void ForgetWidget(const TGUIWidget* a_pWidget);

  TGUIWidget* OnWidgetDetaching(TGUIWidget* a_pWidget) override;
  // Remembers the old focus (null when it was the window itself).
  void OnFocusLost(TGUIWidget* a_pNewFocus, TGUIWidget* a_pOldFocus) override;
  // A new parent resets the remembered focus to the default one.
  void OnParentChanged(TGUIWidget* a_pNewParent) override;

  TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_pWindowClassInfo; }
  t_SpecArray* GetPropertySpecs() const override { return ms_pWindowSpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedWindowSpecs; }

  TGUIWidget* GetDefaultFocus() const { return m_pDefaultFocus; }
  // The remembered focus too.
  void SetDefaultFocus(TGUIWidget* a_pWidget)
  {
    m_pDefaultFocus = a_pWidget;
    m_pRememberedFocus = a_pWidget;
  }
  TGUIWidget* GetRememberedFocus() const { return m_pRememberedFocus; }
  void SetRememberedFocus(TGUIWidget* a_pWidget) { m_pRememberedFocus = a_pWidget; }

  static TGUIWidgetClassInfo* GetWindowClassInfo() { return ms_pWindowClassInfo; }

protected:
  // The widget part, the default focus and the links by name, and the
  // state slaves of every widget pointed at the copy's namesakes (entries
  // without one are dropped).
  TGUIWindow(const TGUIWindow& a_rOther);

private:
  // The first link of the pair, or where it would go (a_rFound false).
  TINT32 FindLink(const TGUIWidget* a_pSource, TINT32 a_iDirection, TBOOL& a_rFound) const;
  void ReadFocusMap(const PProperties* a_pProperties);
  void WriteFocusMap(PProperties* a_pProperties) const;
  void ReadStateSlaves(const PProperties* a_pProperties);
  void WriteStateSlaves(PProperties* a_pProperties);
  // The window itself when the name is its own, else the descendant.
  TGUIWidget* FindStateWidget(const TPString8& a_rName) const;

  // "default_focus": the descendant of the name, or null.
  static TBOOL SetDefaultFocusOf(TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static PPropertyValue& GetDefaultFocusOf(TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);

  static t_SpecArray* ms_pWindowSpecs;
  static t_SpecArray* ms_pSortedWindowSpecs;
  static TGUIWidgetClassInfo* ms_pWindowClassInfo;
  static TPString8 ms_oFocusMap;
  static TPString8 ms_oDefaultFocus;
  static TPString8 ms_oStateSlaves;

  TGUIWidget* m_pDefaultFocus;
  TGUIWidget* m_pRememberedFocus;
  TArray<Neighbour> m_aFocusMap;
};

}  // namespace Vorlen
