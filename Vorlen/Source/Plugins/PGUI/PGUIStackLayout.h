// Stacks the children of a widget.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUILayoutManager.h"

class PGUIStackLayout : public PGUILayoutManager
{
  TDECLARE_CLASS(PGUIStackLayout, PGUILayoutManager)

public:
  PGUIStackLayout() = default;
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIStackLayout; }
  void ArrangeChildren(Vorlen::TGUIWidget*) override {}
  void MeasureChildren(Vorlen::TGUIWidget*, Vorlen::TINT32&, Vorlen::TINT32&) override {}
};
