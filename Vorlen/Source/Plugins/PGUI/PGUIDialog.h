// The plug-in's dialog window: a window that draws a background and a
// border from its style over its whole rectangle, measures itself to at
// least what its border needs, and keeps a primary pointer press made on
// it (and the matching release) from reaching the widgets behind it.
#pragma once

#include "Plugins/PGUI/PGUIClassRecord.h"
#include "TGUI/TGUIWindow.h"

class PGUIDialog : public Vorlen::TGUIWindow
{
  TDECLARE_CLASS(PGUIDialog, Vorlen::TGUIWindow)

public:
  PGUIDialog() = default;
  // A copy starts with no captured press.
  PGUIDialog(const PGUIDialog& a_rOther) : Vorlen::TGUIWindow(a_rOther) {}
  ~PGUIDialog() override = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIDialog(*this); }
  Vorlen::TBOOL IsContainer() const override { return TTRUE; }
  // A primary press is taken here; so is its release.
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonUp(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // The children, then background and border over the whole dialog.
  void Layout() override;
  // The children's size, but never less than the border needs in the room.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;

  Vorlen::TBOOL IsPressCaptured() const { return m_bPressCaptured; }

  static Vorlen::TGUIWidgetClassInfo* GetDialogClassInfo() { return ms_oRecord.GetWidgetInfo(); }

private:
  static PGUIClassRecord ms_oRecord;

  Vorlen::TBOOL m_bPressCaptured = TFALSE;
};
