/*
 * Lays out golf courses and the hole table as KVZ sections with symbols. AddGolfData appends to a
 * writer the caller owns, while WriteGolfData wraps it to return a whole file's bytes.
 */
#include "Fixtures/GolfDataWriter.h"

#include <string>

namespace fixtures {

namespace {

void AddGolfCourse(KVZWriter& a_rWriter, const GolfCourse& a_rCourse)
{
  // Each course in its own section, so that a symbol ends where its section does.
  KVZWriter::Section& rCourse = a_rWriter.AddSection();
  // Both arrays have 18 slots: short lists are filled up with zeros and longer ones cut. The count
  // below still takes the full list size, so 20 holes give 18 numbers and a count of 20.
  for (size_t i = 0; i < 18; i++) rCourse.Put<int32_t>(i < a_rCourse.aHoles.size() ? a_rCourse.aHoles[i] : 0);
  for (size_t i = 0; i < 18; i++) rCourse.Put<float>(i < a_rCourse.aTimeLimits.size() ? a_rCourse.aTimeLimits[i] : 0.0f);
  rCourse.Put<int32_t>(a_rCourse.oDeclaredCount ? *a_rCourse.oDeclaredCount : int32_t(a_rCourse.aHoles.size()));
  rCourse.Put<uint8_t>(a_rCourse.bStrokes ? 1 : 0);
  rCourse.Put<uint8_t>(a_rCourse.bBucks ? 1 : 0);
  rCourse.Put<uint16_t>(0);
  a_rWriter.AddSymbol("MiniGameLevel" + std::to_string(a_rCourse.iLevel + 1), rCourse, 0);
}

}  // namespace

void AddGolfData(KVZWriter& a_rWriter, const GolfData& a_rData)
{
  for (const GolfCourse& rCourse : a_rData.aCourses) AddGolfCourse(a_rWriter, rCourse);
  if (!a_rData.bHoleTable) return;
  KVZWriter::Section& rTable = a_rWriter.AddSection();
  KVZWriter::Section& rHoles = a_rWriter.AddSection();
  for (const std::array<float, 4>& rHole : a_rData.aHoles)
    for (float fValue : rHole) rHoles.Put<float>(fValue);
  for (int i = 0; i < a_rData.iTableEntries; i++)
  {
    bool bBad = false;
    for (const std::pair<int, uint32_t>& rBad : a_rData.aBadEntries)
      if (rBad.first == i)
      {
        // List an index once only: each match puts another word, which would shift the later
        // entries.
        rTable.Put<uint32_t>(rBad.second);
        bBad = true;
      }
    // A hole is four floats, 16 bytes, so entry 3 points at offset 48. The section holds 18 holes,
    // 288 bytes.
    if (!bBad) rTable.PutPointer(rHoles, uint32_t(i * 16));
  }
  a_rWriter.AddSymbol("HoleData", rTable, 0);
}

std::vector<uint8_t> WriteGolfData(const GolfData& a_rData)
{
  KVZWriter oWriter;
  AddGolfData(oWriter, a_rData);
  return oWriter.Write();
}

}  // namespace fixtures
