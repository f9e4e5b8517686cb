// A scrolling list of items.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUIListBox : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIListBox, Vorlen::TGUIWidget)

public:
  PGUIListBox() = default;
  PGUIListBox(const PGUIListBox& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIListBox(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
