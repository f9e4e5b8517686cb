// A button that announces a press.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIButton.h"

class PGUIPushButton : public PGUIButton
{
  TDECLARE_CLASS(PGUIPushButton, PGUIButton)

public:
  PGUIPushButton() = default;
  PGUIPushButton(const PGUIPushButton& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIPushButton(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
