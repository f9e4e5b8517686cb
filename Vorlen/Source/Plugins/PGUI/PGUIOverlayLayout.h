// Lays the children of a widget over one another.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUILayoutManager.h"

class PGUIOverlayLayout : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(PGUIOverlayLayout, Vorlen::TGUILayoutManager)

public:
  PGUIOverlayLayout() = default;
  Vorlen::TGUILayoutManager* Clone() const override { return new PGUIOverlayLayout; }
  void ArrangeChildren(Vorlen::TGUIWidget*) override {}
  void MeasureChildren(Vorlen::TGUIWidget*, Vorlen::TINT32&, Vorlen::TINT32&) override {}
};
