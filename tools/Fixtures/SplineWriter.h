// Writes splines into resource files: a symbol holding the segment count and
// a pointer to the 80-byte segments (start, start tangent, end, end tangent
// as four floats each, the length, 12 unused bytes).
//
//   fixtures::KVZWriter oWriter;
//   fixtures::AddSpline(oWriter, "path", {fixtures::SplineSegmentDesc::Line({0, 0, 0}, {0, 0, 10})});
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

struct SplineSegmentDesc
{
  std::array<float, 3> aStart{};
  std::array<float, 3> aStartTangent{};
  std::array<float, 3> aEnd{};
  std::array<float, 3> aEndTangent{};
  float fLength = 0.0f;

  // A straight segment: both tangents the chord, the chord's length.
  static SplineSegmentDesc Line(const std::array<float, 3>& a_rStart, const std::array<float, 3>& a_rEnd);
};

// a_oStoredCount is written in place of the segments' count.
void AddSpline(KVZWriter& a_rWriter, const std::string& a_rSymbol, const std::vector<SplineSegmentDesc>& a_rSegments,
               std::optional<int32_t> a_oStoredCount = std::nullopt);

}  // namespace fixtures
