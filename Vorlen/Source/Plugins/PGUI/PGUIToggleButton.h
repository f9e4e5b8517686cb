// A button that flips its Toggled state at each activation and announces it.
// Style elements: "background" over the whole button, "iconleft" and
// "iconright" at its ends (as wide as they need) and "foreground" between.
#pragma once

#include "Plugins/PGUI/PGUIButton.h"

class PGUIToggleButton : public PGUIButton
{
  TDECLARE_CLASS(PGUIToggleButton, PGUIButton)

public:
  static constexpr Vorlen::TUINT32 STATE_TOGGLED = 0x40;

  PGUIToggleButton() = default;
  PGUIToggleButton(const PGUIToggleButton& a_rOther) = default;

  t_SpecArray* GetPropertySpecs() const override { return ms_oRecord.GetSpecs(); }
  t_SpecArray* GetSortedPropertySpecs() const override { return ms_oRecord.GetSortedSpecs(); }
  Vorlen::TGUIWidgetClassInfo* GetWidgetClassInfo() const override { return ms_oRecord.GetWidgetInfo(); }
  Vorlen::TGUIWidget* Clone() const override { return new PGUIToggleButton(*this); }
  void Layout() override;
  // From the elements' minimum sizes; the room plays no part.
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override;
  void OnActivate() override;

  Vorlen::TBOOL IsToggled() const { return (GetFlags() & STATE_TOGGLED) != 0; }

private:
  static Vorlen::TBOOL SetTestOf(Vorlen::TGUIDeserialisable* a_pObject, const PPropertyValue& a_rValue);
  static PPropertyValue& GetTestOf(Vorlen::TGUIDeserialisable* a_pObject, PPropertyValue& a_rOut);

  static PGUIClassRecord ms_oRecord;
};
