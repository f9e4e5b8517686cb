/*
 * Parses the property list only to move the reader past it and frees the result at once; writing
 * emits nothing and reports success.
 */
#include "TGUI/TGUITextureBlock.h"

#include "Plugins/PPropertyParser/PPropertyReader.h"

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TGUITextureBlock, PPropertyBlock, 0, 1)

TGUITextureBlock::TGUITextureBlock() : PPropertyBlock(TPString8("textures"), 1) {}

TBOOL TGUITextureBlock::Read(PPropertyReader* a_pReader)
{
  delete a_pReader->ParseProperties();
  return TTRUE;
}

TBOOL TGUITextureBlock::Write(PPropertyWriter*)
{
  return TTRUE;
}

}  // namespace Vorlen
