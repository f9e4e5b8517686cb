// A menu dialog whose bucket sets the items out on a disc (a disc layout):
// an item is picked by pointing a stick in its direction, and the direction
// keys do nothing. It is placed by its centre, and a preview of the
// highlighted item's menu is centred near that item.
#pragma once

#include "Plugins/PGUI/PGUIMenuDialog.h"

class PGUIDiscLayout;

class PGUIDiscMenuDialog : public PGUIMenuDialog
{
  TDECLARE_CLASS(PGUIDiscMenuDialog, PGUIMenuDialog)

public:
  // The stick doodads: the left stick, the pad's virtual stick and the
  // keyboard's virtual stick.
  static constexpr Vorlen::TINT32 DOODAD_STICK_LEFT = 0x10019;
  static constexpr Vorlen::TINT32 DOODAD_VIRTUAL_DPAD = 0x1001B;
  static constexpr Vorlen::TINT32 DOODAD_KEYBOARD_STICK = 0x20001;
  // Stick lengths below these change nothing.
  static constexpr Vorlen::TFLOAT DEAD_ZONE_FIRST = 0.75f;
  static constexpr Vorlen::TFLOAT DEAD_ZONE_HIGHLIGHTED = 0.5f;

  PGUIDiscMenuDialog() = default;
  PGUIDiscMenuDialog(const PGUIDiscMenuDialog& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIDiscMenuDialog(*this); }
  // Direction presses are taken and do nothing.
  Vorlen::TBOOL OnButtonDown(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  Vorlen::TBOOL OnButtonUp(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  // Highlights the selectable entry whose slot the stick points into;
  // without a disc layout in the bucket the stick is left to the widget.
  Vorlen::TBOOL OnAxisMoved(const InputEvent* a_pEvent, Vorlen::TUINT32 a_uiActions) override;
  void Place(Vorlen::TINT32& a_rX, Vorlen::TINT32& a_rY) override;
  // Restyled, measured and arranged in place.
  void UpdateHighlight() override;

  // The slot the direction (x, y) points into, or -1; public for tests.
  static Vorlen::TINT32 GetSlotAt(const PGUIDiscLayout& a_rDisc, Vorlen::TINT32 a_iNumChildren, Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY);

private:
  PGUIDiscLayout* GetDiscLayout() const;

  static PGUIClassRecord ms_oRecord;
};
