// Places the children of a widget round a disc.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUILayoutManager.h"

class PGUIDiscLayout : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(PGUIDiscLayout, Vorlen::TGUILayoutManager)

public:
  PGUIDiscLayout() = default;
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIDiscLayout; }
  void ArrangeChildren(Vorlen::TGUIWidget*) override {}
  void MeasureChildren(Vorlen::TGUIWidget*, Vorlen::TINT32&, Vorlen::TINT32&) override {}
};
