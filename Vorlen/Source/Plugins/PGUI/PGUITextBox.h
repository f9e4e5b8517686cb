// A focusable field that shows a "background", its "foreground" (the text,
// a style-parameter value) and a "cursor" element just after the
// foreground's extent. It edits nothing itself; its InsertMode state only
// lets the style choose another look.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWidget.h"

class PGUITextBox : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUITextBox, Vorlen::TGUIWidget)

public:
  static constexpr Vorlen::TUINT32 STATE_INSERT_MODE = 0x20;

  PGUITextBox() = default;
  PGUITextBox(const PGUITextBox& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUITextBox(*this); }
  Vorlen::TBOOL CanFocus() const override { return TTRUE; }
  // The cursor after the text, kept inside the box (at 0 when wider).
  void Layout() override;
  // As a label's: the cursor is not measured.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

private:
  static PGUIClassRecord ms_oRecord;
};
