// A panel of rows of cells.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIPanel.h"

class PGUITableBox : public PGUIPanel
{
  TDECLARE_CLASS(PGUITableBox, PGUIPanel)

public:
  PGUITableBox() = default;
  PGUITableBox(const PGUITableBox& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUITableBox(*this); }
};
