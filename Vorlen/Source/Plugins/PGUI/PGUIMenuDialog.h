// A dialog that shows one menu of a menu tree.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIDialog.h"

class PGUIMenuDialog : public PGUIDialog
{
  TDECLARE_CLASS(PGUIMenuDialog, PGUIDialog)

public:
  PGUIMenuDialog() = default;
  PGUIMenuDialog(const PGUIMenuDialog& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIMenuDialog(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
