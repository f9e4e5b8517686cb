// Builds subtitle files: one symbol per recording pointing at its line
// count and 12-byte lines (start, end, text pointer), the texts in a second
// section, and a "SubtitleVersion" symbol.
//
//   fixtures::SubtitleWriter oWriter;
//   oWriter.AddRecording("intro", {{0, 1000, u"Hello."}, {1000, 2500, u"Bye."}});
//   oWriter.WriteFile("Data/Subs/ENG/farm.kvz");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Fixtures/KVZWriter.h"

namespace fixtures {

class SubtitleWriter
{
public:
  struct Line
  {
    int32_t iStart;
    int32_t iEnd;
    std::u16string oText;
  };

  struct Recording
  {
    std::string oName;
    std::vector<Line> oLines;
    // Damage: the stored count in place of the lines' own.
    int32_t iStoredCount = -1;
    bool bUseStoredCount = false;
  };

  void AddRecording(const std::string& a_rName, const std::vector<Line>& a_rLines) { m_oRecordings.push_back({a_rName, a_rLines}); }
  // A recording whose line count says a_iCount.
  void AddRecordingWithCount(const std::string& a_rName, const std::vector<Line>& a_rLines, int32_t a_iCount)
  {
    m_oRecordings.push_back({a_rName, a_rLines, a_iCount, true});
  }

  // The whole file.
  std::vector<uint8_t> Write() const;
  void WriteFile(const std::string& a_rPath) const;
  // The writer with the file's sections and symbols, for further damage.
  void Build(KVZWriter& a_rWriter) const;

private:
  std::vector<Recording> m_oRecordings;
};

}  // namespace fixtures
