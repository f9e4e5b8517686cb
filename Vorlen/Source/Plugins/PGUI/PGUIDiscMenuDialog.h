// A menu dialog laid out round a disc.
// Least version: only what its callers need so far.
#pragma once

#include "Plugins/PGUI/PGUIMenuDialog.h"

class PGUIDiscMenuDialog : public PGUIMenuDialog
{
  TDECLARE_CLASS(PGUIDiscMenuDialog, PGUIMenuDialog)

public:
  PGUIDiscMenuDialog() = default;
  PGUIDiscMenuDialog(const PGUIDiscMenuDialog& a_rOther) = default;
  Vorlen::TGUIWidget* Clone() const override { return new PGUIDiscMenuDialog(*this); }
  void UpdateSize(Vorlen::TINT32 a_iMaxWidth, Vorlen::TINT32 a_iMaxHeight) override { ComputeSize(a_iMaxWidth, a_iMaxHeight); }
};
