// The definition-file block "texturesections": entries of ten positional fields (name, texture, x, y, width, height, rotation, reserved, flip x, flip y) ended by ';'; a redefined name updates the existing section in place.
#pragma once

#include "Plugins/PPropertyParser/PPropertyBlock.h"

namespace Vorlen {

class TGUITextureSectionBlock : public PPropertyBlock
{
  TDECLARE_CLASS(TGUITextureSectionBlock, PPropertyBlock)

public:
  TGUITextureSectionBlock();

  // False when the body cannot be consumed; the reader then meets what is
  // left of it.
  TBOOL Read(PPropertyReader* a_pReader) override;
  TBOOL Write(PPropertyWriter* a_pWriter) override;
};

}  // namespace Vorlen
