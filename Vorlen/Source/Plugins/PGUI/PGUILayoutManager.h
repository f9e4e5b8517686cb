// The base of the plug-in's layout managers.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUILayoutManager.h"

class PGUILayoutManager : public Vorlen::TGUILayoutManager
{
  TDECLARE_CLASS(PGUILayoutManager, Vorlen::TGUILayoutManager)

public:
  PGUILayoutManager() = default;
  Vorlen::TGUILayoutManager* Clone() const override { return TNULL; }
  void ArrangeChildren(Vorlen::TGUIWidget*) override {}
  void MeasureChildren(Vorlen::TGUIWidget*, Vorlen::TINT32&, Vorlen::TINT32&) override {}
};
