// The definition-file block "style": the property list of one style.
#pragma once

#include "Plugins/PPropertyParser/PPropertyBlock.h"

namespace Vorlen {

class TGUIStyleBlock : public PPropertyBlock
{
  TDECLARE_CLASS(TGUIStyleBlock, PPropertyBlock)

public:
  TGUIStyleBlock();

  // False when the body cannot be consumed; the reader then meets what is
  // left of it.
  TBOOL Read(PPropertyReader* a_pReader) override;
  TBOOL Write(PPropertyWriter* a_pWriter) override;
};

}  // namespace Vorlen
