// Writes the music streams' description file
// ("data/sound/multiplexstreams.kvz"): a "MultiplexStream" block in "Main"
// for each stream, with the keys a stream has.
//
//   fixtures::MultiplexStreamDesc oDay;
//   oDay.oName = "PZ_DAY";
//   oDay.oFSB = "Data/Sound/FSB/music_day.fsb";
//   oDay.aCategories = {"Music", "Music", "Ingame", "Ingame"};
//   auto aBytes = fixtures::WriteMultiplexStreams({oDay});
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"

namespace fixtures {

struct MultiplexStreamDesc
{
  std::string oName;
  std::string oFSB;
  std::vector<std::string> aCategories;
  std::vector<int32_t> aPans;          // none: no "ChannelPan"
  std::vector<float> aMaxVolumes;      // none: no "ChannelMaxVolumes"
  std::optional<bool> oLoop;
  std::optional<int32_t> oBufferSize;
};

PropertyNode MultiplexStreamBlock(const MultiplexStreamDesc& a_rStream);
// a_rOthers: further properties of "Main", after the streams.
std::vector<uint8_t> WriteMultiplexStreams(const std::vector<MultiplexStreamDesc>& a_rStreams,
                                           const std::vector<std::pair<std::string, PropertyNode>>& a_rOthers = {});

}  // namespace fixtures
