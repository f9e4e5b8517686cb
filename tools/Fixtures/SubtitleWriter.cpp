#include "Fixtures/SubtitleWriter.h"

namespace fixtures {

void SubtitleWriter::Build(KVZWriter& a_rWriter) const
{
  auto& rRecords = a_rWriter.AddSection();
  auto& rTexts = a_rWriter.AddSection();
  rRecords.Put<uint32_t>(1);
  a_rWriter.AddSymbol("SubtitleVersion", rRecords, 0);
  for (const Recording& rRecording : m_oRecordings)
  {
    const uint32_t uiAt = rRecords.Put<int32_t>(rRecording.bUseStoredCount ? rRecording.iStoredCount : int32_t(rRecording.oLines.size()));
    for (const Line& rLine : rRecording.oLines)
    {
      rRecords.Put<int32_t>(rLine.iStart);
      rRecords.Put<int32_t>(rLine.iEnd);
      rTexts.Align(2);
      const uint32_t uiText = rTexts.PutBytes(rLine.oText.c_str(), (rLine.oText.size() + 1) * sizeof(char16_t));
      rRecords.PutPointer(rTexts, uiText);
    }
    a_rWriter.AddSymbol(rRecording.oName, rRecords, uiAt);
  }
}

std::vector<uint8_t> SubtitleWriter::Write() const
{
  KVZWriter oWriter;
  Build(oWriter);
  return oWriter.Write();
}

void SubtitleWriter::WriteFile(const std::string& a_rPath) const
{
  KVZWriter oWriter;
  Build(oWriter);
  oWriter.WriteFile(a_rPath);
}

}  // namespace fixtures
