// What the targets of the game's readers share: a Direct3D render interface
// with a windowed display (SDL's dummy driver) and the factories the game's
// assets use, made once after fuzz::Setup; its memory block is watched by
// the leak check.
#pragma once

#include "Platform/DX8/TRenderD3DInterface.h"

namespace fuzz {

Vorlen::TRenderD3DInterface* GameRenderer();

}  // namespace fuzz
