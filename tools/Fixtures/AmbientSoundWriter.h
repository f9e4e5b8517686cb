// Writes an ambient-sound file: the symbols "numsounds" (a 32-bit count)
// and "sounds" (32-byte records: position x, y, z, w, sound id, volume,
// phase flags, cue).
//
//   fixtures::WriteAmbientSoundFile("Data/sound/ambient_farm.kvz", {{{10, 0, 5}, 301, 0.8f, 0x10}});
//
// Damaged data: oDeclaredCount puts another count into "numsounds".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct AmbientSoundDesc
{
  float afPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  int32_t iSoundId = 0;
  float fVolume = 1.0f;
  int32_t iFlags = 0x1F;
  int32_t iCue = -1;
};

std::vector<uint8_t> WriteAmbientSounds(const std::vector<AmbientSoundDesc>& a_rSounds, std::optional<int32_t> a_oDeclaredCount = {});
void WriteAmbientSoundFile(const std::string& a_rPath, const std::vector<AmbientSoundDesc>& a_rSounds,
                           std::optional<int32_t> a_oDeclaredCount = {});

}  // namespace fixtures
