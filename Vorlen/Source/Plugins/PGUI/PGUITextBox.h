// A widget that shows and edits a text.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUITextBox : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUITextBox, Vorlen::TGUIWidget)

public:
  PGUITextBox() = default;
  PGUITextBox(const PGUITextBox& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUITextBox(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
