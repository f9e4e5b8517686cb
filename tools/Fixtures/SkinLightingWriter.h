// Writes skin-lighting files ("Data\MiscTextures\SkinLighting.kvz"): the
// symbol "skinlight" (a light count and a pointer to the lights), each light
// 40 bytes: four texture-name pointers, four zero texture fields, a
// material count and a pointer to the material-name pointers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct SkinLight
{
  std::optional<std::string> aoTextures[4];
  std::vector<std::string> oMaterials;
};

void AddSkinLighting(KVZWriter& a_rWriter, const std::vector<SkinLight>& a_rLights);
std::vector<uint8_t> WriteSkinLighting(const std::vector<SkinLight>& a_rLights);

}  // namespace fixtures
