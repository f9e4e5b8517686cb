// A passive widget that shows a "background" and a "foreground" element (a
// caption, a picture) from its style and style-parameter values. It takes no
// focus and handles no input of its own.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWidget.h"

class PGUILabel : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUILabel, Vorlen::TGUIWidget)

public:
  PGUILabel() = default;
  PGUILabel(const PGUILabel& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUILabel(*this); }
  void Layout() override;
  // The background and foreground must fit the room; one that does not
  // leaves the size invalid and takes no part.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

private:
  static PGUIClassRecord ms_oRecord;
};
