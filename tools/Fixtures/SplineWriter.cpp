#include "Fixtures/SplineWriter.h"

#include <cmath>

namespace fixtures {

SplineSegmentDesc SplineSegmentDesc::Line(const std::array<float, 3>& a_rStart, const std::array<float, 3>& a_rEnd)
{
  SplineSegmentDesc oSegment;
  oSegment.aStart = a_rStart;
  oSegment.aEnd = a_rEnd;
  for (int i = 0; i < 3; i++) oSegment.aStartTangent[size_t(i)] = a_rEnd[size_t(i)] - a_rStart[size_t(i)];
  oSegment.aEndTangent = oSegment.aStartTangent;
  const std::array<float, 3>& d = oSegment.aStartTangent;
  oSegment.fLength = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  return oSegment;
}

void AddSpline(KVZWriter& a_rWriter, const std::string& a_rSymbol, const std::vector<SplineSegmentDesc>& a_rSegments, std::optional<int32_t> a_oStoredCount)
{
  KVZWriter::Section& rSymbol = a_rWriter.AddSection();
  KVZWriter::Section& rSegments = a_rWriter.AddSection();
  for (const SplineSegmentDesc& rSegment : a_rSegments)
  {
    for (const std::array<float, 3>* pVector : {&rSegment.aStart, &rSegment.aStartTangent, &rSegment.aEnd, &rSegment.aEndTangent})
    {
      for (float fValue : *pVector) rSegments.Put<float>(fValue);
      rSegments.Put<float>(pVector == &rSegment.aStart || pVector == &rSegment.aEnd ? 1.0f : 0.0f);
    }
    rSegments.Put<float>(rSegment.fLength);
    rSegments.PutZeros(12);
  }
  rSymbol.Put<int32_t>(a_oStoredCount ? *a_oStoredCount : int32_t(a_rSegments.size()));
  rSymbol.PutPointer(rSegments, 0);
  a_rWriter.AddSymbol(a_rSymbol, rSymbol, 0);
}

}  // namespace fixtures
