// The plug-in's dialog window.
// Least version: only what its callers need so far.
#pragma once

#include "TGUI/TGUIWindow.h"

class PGUIDialog : public Vorlen::TGUIWindow
{
  TDECLARE_CLASS(PGUIDialog, Vorlen::TGUIWindow)

public:
  PGUIDialog() = default;
  PGUIDialog(const PGUIDialog& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIDialog(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
  // Arranges the children.
  void Layout() override
  {
    LayoutChildren();
    SetLayoutValid(TTRUE);
  }
};
