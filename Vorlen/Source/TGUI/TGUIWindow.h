// The abstract base of the dialog-like widgets: its class has the component
// slots "background" and "border", and a window keeps a default focus
// among its descendants and the widget that last had the focus in it.
// Focus maps and state slaves are not built yet.
#pragma once

#include "TGUI/TGUIWidget.h"

namespace Vorlen {

class TGUIWindow : public TGUIWidget
{
  TDECLARE_CLASS(TGUIWindow, TGUIWidget)

public:
  TGUIWindow() : m_pDefaultFocus(TNULL), m_pRememberedFocus(TNULL) {}

  TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_pWindowClassInfo; }
  t_SpecArray* GetPropertySpecs() const override { return ms_pWindowSpecs; }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_pSortedWindowSpecs; }

  TGUIWidget* GetDefaultFocus() const { return m_pDefaultFocus; }
  void SetDefaultFocus(TGUIWidget* a_pWidget) { m_pDefaultFocus = a_pWidget; }
  TGUIWidget* GetRememberedFocus() const { return m_pRememberedFocus; }
  void SetRememberedFocus(TGUIWidget* a_pWidget) { m_pRememberedFocus = a_pWidget; }

  static TGUIWidgetClassInfo* GetWindowClassInfo() { return ms_pWindowClassInfo; }

private:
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
};

}  // namespace Vorlen
