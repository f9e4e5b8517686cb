// A widget that shows a text.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUILabel : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUILabel, Vorlen::TGUIWidget)

public:
  PGUILabel() = default;
  PGUILabel(const PGUILabel& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUILabel(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
