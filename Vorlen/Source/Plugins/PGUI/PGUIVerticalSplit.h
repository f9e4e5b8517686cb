// A panel that divides its height between two children.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIPanel.h"

class PGUIVerticalSplit : public PGUIPanel
{
  TDECLARE_CLASS(PGUIVerticalSplit, PGUIPanel)

public:
  PGUIVerticalSplit() = default;
  PGUIVerticalSplit(const PGUIVerticalSplit& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIVerticalSplit(*this); }
};
