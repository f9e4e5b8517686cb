// The base of the plug-in's buttons.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUIButton : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIButton, Vorlen::TGUIWidget)

public:
  PGUIButton() = default;
  PGUIButton(const PGUIButton& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return TNULL; }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
