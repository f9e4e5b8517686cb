// A button that announces each activation. Style elements: "background",
// "foreground", "effect", all over the whole button.
#pragma once

#include "Plugins/PGUI/PGUIButton.h"

class PGUIPushButton : public PGUIButton
{
  TDECLARE_CLASS(PGUIPushButton, PGUIButton)

public:
  PGUIPushButton() = default;
  PGUIPushButton(const PGUIPushButton& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIPushButton(*this); }
  void Layout() override;
  // The background and foreground must fit the room; one that does not
  // leaves the size invalid and takes no part.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;
  void OnActivate() override { ThrowActivate(); }

private:
  static PGUIClassRecord ms_oRecord;
};
