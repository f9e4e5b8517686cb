// Places the children of a widget in a grid.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUILayoutManager.h"

class PGUIGridLayout : public PGUILayoutManager
{
  TDECLARE_CLASS(PGUIGridLayout, PGUILayoutManager)

public:
  PGUIGridLayout() = default;
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIGridLayout; }
  void ArrangeChildren(Vorlen::TGUIWidget*) override {}
  void MeasureChildren(Vorlen::TGUIWidget*, Vorlen::TINT32&, Vorlen::TINT32&) override {}
};
