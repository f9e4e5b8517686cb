// The definition-file block "font": the property list of one font.
#pragma once

#include "Plugins/PPropertyParser/PPropertyBlock.h"

namespace Vorlen {

class TGUIFontBlock : public PPropertyBlock
{
  TDECLARE_CLASS(TGUIFontBlock, PPropertyBlock)

public:
  TGUIFontBlock();

  // False when the body cannot be consumed; the reader then meets what is
  // left of it.
  TBOOL Read(PPropertyReader* a_pReader) override;
  TBOOL Write(PPropertyWriter* a_pWriter) override;
};

}  // namespace Vorlen
