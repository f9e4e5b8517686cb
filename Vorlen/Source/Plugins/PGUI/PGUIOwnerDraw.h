// A panel whose layout and measuring belong to a handler of the program.
// The panel still draws its style and tells its render listeners.
#pragma once

#include <cstdint>

#include "Plugins/PGUI/PGUIOwnerDrawHandler.h"
#include "Plugins/PGUI/PGUIPanel.h"

class PGUIOwnerDraw : public PGUIPanel
{
  TDECLARE_CLASS(PGUIOwnerDraw, PGUIPanel)

public:
  PGUIOwnerDraw() : m_pHandler(TNULL) {}
  // A copy has no handler.
  PGUIOwnerDraw(const PGUIOwnerDraw& a_rOther) : PGUIPanel(a_rOther), m_pHandler(TNULL) {}
  ~PGUIOwnerDraw() override = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIOwnerDraw(*this); }
  // The handler's Layout; the children and the background are not touched.
  void Layout() override;
  // The handler's CalculateSize when a size mode is not fixed.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;
  // The handler's Invoke; nothing without a handler.
  virtual void InvokeOwner(uintptr_t a_uiValue);

  // The previous handler. Not owned.
  PGUIOwnerDrawHandler* SetHandler(PGUIOwnerDrawHandler* a_pHandler);
  PGUIOwnerDrawHandler* GetHandler() const { return m_pHandler; }

private:
  static PGUIClassRecord ms_oRecord;

  PGUIOwnerDrawHandler* m_pHandler;
};
