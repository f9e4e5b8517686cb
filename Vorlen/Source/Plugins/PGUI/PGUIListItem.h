// One item of a list box.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWidget.h"

class PGUIListItem : public Vorlen::TGUIWidget
{
  TDECLARE_CLASS(PGUIListItem, Vorlen::TGUIWidget)

public:
  PGUIListItem() = default;
  PGUIListItem(const PGUIListItem& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIListItem(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
