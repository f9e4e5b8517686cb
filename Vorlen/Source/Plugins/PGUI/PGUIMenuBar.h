// A panel that shows one menu's entries as a bar.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIPanel.h"

class PGUIMenuBar : public PGUIPanel
{
  TDECLARE_CLASS(PGUIMenuBar, PGUIPanel)

public:
  PGUIMenuBar() = default;
  PGUIMenuBar(const PGUIMenuBar& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIMenuBar(*this); }
};
