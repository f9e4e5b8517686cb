// A panel that divides its width between two children.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIPanel.h"

class PGUIHorizontalSplit : public PGUIPanel
{
  TDECLARE_CLASS(PGUIHorizontalSplit, PGUIPanel)

public:
  PGUIHorizontalSplit() = default;
  PGUIHorizontalSplit(const PGUIHorizontalSplit& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIHorizontalSplit(*this); }
};
