// A button that keeps an on or off state.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIButton.h"

class PGUIToggleButton : public PGUIButton
{
  TDECLARE_CLASS(PGUIToggleButton, PGUIButton)

public:
  PGUIToggleButton() = default;
  PGUIToggleButton(const PGUIToggleButton& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIToggleButton(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
