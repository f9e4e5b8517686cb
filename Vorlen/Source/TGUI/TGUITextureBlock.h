// The definition-file block "textures": a property list, read and discarded: textures come into being when sections, animations and glyphs name them.
#pragma once

#include "Plugins/PPropertyParser/PPropertyBlock.h"

namespace Vorlen {

class TGUITextureBlock : public PPropertyBlock
{
  TDECLARE_CLASS(TGUITextureBlock, PPropertyBlock)

public:
  TGUITextureBlock();

  // False when the body cannot be consumed; the reader then meets what is
  // left of it.
  TBOOL Read(PPropertyReader* a_pReader) override;
  TBOOL Write(PPropertyWriter* a_pWriter) override;
};

}  // namespace Vorlen
