// The definition-file block "dialog": the property list of one top-level widget, a dialog template.
#pragma once

#include "Plugins/PPropertyParser/PPropertyBlock.h"

namespace Vorlen {

class TGUIDialogBlock : public PPropertyBlock
{
  TDECLARE_CLASS(TGUIDialogBlock, PPropertyBlock)

public:
  TGUIDialogBlock();

  // False when the body cannot be consumed; the reader then meets what is
  // left of it.
  TBOOL Read(PPropertyReader* a_pReader) override;
  TBOOL Write(PPropertyWriter* a_pWriter) override;
};

}  // namespace Vorlen
