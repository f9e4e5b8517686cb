// A bar that holds a value in a range.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUISliderBar : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUISliderBar, Vorlen::TGUIWidget)

public:
  PGUISliderBar() = default;
  PGUISliderBar(const PGUISliderBar& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUISliderBar(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
