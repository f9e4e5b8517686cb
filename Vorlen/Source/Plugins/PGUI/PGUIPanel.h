// The plain container widget: a rectangle with an optional background (its
// style's "background" element) whose children are placed by its layout
// manager, or stay where their properties put them. It measures to what its
// children need through the layout manager, but never less than its
// background needs.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWidget.h"

class PGUIPanel : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIPanel, Vorlen::TGUIWidget)

public:
  PGUIPanel() = default;
  PGUIPanel(const PGUIPanel& a_rOther) = default;
  ~PGUIPanel() override = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIPanel(*this); }
  Vorlen::TBOOL IsContainer() const override { return TTRUE; }
  // The children, then the background over the whole panel.
  void Layout() override;
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  static Vorlen::TGUIWidgetClassInfo* GetPanelClassInfo() { return ms_oRecord.GetWidgetInfo(); }

private:
  static PGUIClassRecord ms_oRecord;
};
