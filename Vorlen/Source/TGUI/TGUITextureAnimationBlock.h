// The definition-file block "textureanimations": entries of twelve positional fields (name, texture, frame duration, the section's fields from x on, and a list of frames of four integers) ended by ';'; a name that exists is refused.
#pragma once

#include "Plugins/PPropertyParser/PPropertyBlock.h"

namespace Vorlen {

class TGUITextureAnimationBlock : public PPropertyBlock
{
  TDECLARE_CLASS(TGUITextureAnimationBlock, PPropertyBlock)

public:
  TGUITextureAnimationBlock();

  // False when the body cannot be consumed; the reader then meets what is
  // left of it.
  TBOOL Read(PPropertyReader* a_pReader) override;
  TBOOL Write(PPropertyWriter* a_pWriter) override;
};

}  // namespace Vorlen
