// Procedural textures of the demo world: 32-bit DDS images whose pixels come
// from a function of their place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Fixtures/AssetWriter.h"

namespace demoworld {

// A 32-bit DDS of a_uiWidth x a_uiHeight; a_fnPixel gives 0xAARRGGBB. An
// image whose every pixel is opaque is written without alpha (X8R8G8B8).
std::vector<uint8_t> PatternTexture(uint32_t a_uiWidth, uint32_t a_uiHeight, const std::function<uint32_t(uint32_t, uint32_t)>& a_fnPixel);
// One colour (0xAARRGGBB), 4 x 4.
std::vector<uint8_t> FlatTexture(uint32_t a_uiColour);
// Two colours in squares of a_uiSquare pixels.
std::vector<uint8_t> CheckerTexture(uint32_t a_uiSize, uint32_t a_uiSquare, uint32_t a_uiFirst, uint32_t a_uiSecond);
// A colour with a little deterministic grain (ground, grass, wood).
std::vector<uint8_t> GrainTexture(uint32_t a_uiSize, uint32_t a_uiColour, uint32_t a_uiSeed);
// A soft round spot of a colour on transparency.
std::vector<uint8_t> SpotTexture(uint32_t a_uiSize, uint32_t a_uiColour);

// A library of flat textures, one per name, each its own colour.
std::vector<fixtures::LibraryTexture> FlatTextures(const std::vector<std::pair<std::string, uint32_t>>& a_rTextures);

}  // namespace demoworld
