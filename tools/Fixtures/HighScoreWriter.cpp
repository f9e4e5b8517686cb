/*
 * Spreads the entries of a high-score file over parallel sections, one for each table, so that the
 * n-th record of one table belongs with the n-th of the others. A single pass over the entries
 * fills the sections together; symbols added afterwards give the tables their names.
 */
#include "Fixtures/HighScoreWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> HighScoreFileBytes(const HighScoreFile& a_rFile)
{
  KVZWriter oWriter;
  auto& rCount = oWriter.AddSection();
  rCount.Put<int32_t>(a_rFile.oDeclaredCount ? *a_rFile.oDeclaredCount : int32_t(a_rFile.oEntries.size()));
  oWriter.AddSymbol("NumberOfRecords", rCount, 0);
  auto& rData = oWriter.AddSection();
  auto& rGrades = oWriter.AddSection();
  auto& rNames = oWriter.AddSection();
  auto& rFlags = oWriter.AddSection();
  for (const HighScoreEntry& rEntry : a_rFile.oEntries)
  {
    // An entry takes 48 bytes here: two integers, then five pairs of 4 + 4 bytes.
    rData.Put<int32_t>(rEntry.iRecord);
    rData.Put<int32_t>(rEntry.iScoreOrder);
    for (const auto& rPlace : rEntry.aPlaces)
    {
      rData.Put<int32_t>(rPlace.first);
      rData.Put<float>(rPlace.second);
    }
    for (float fGrade : rEntry.afGrades) rGrades.Put<float>(fGrade);
    rNames.Put<int32_t>(rEntry.iNameId);
    rNames.Put<int32_t>(rEntry.iSubNameId);
    rFlags.Put<int32_t>(rEntry.iFlags);
  }
  // Leaving a symbol out drops only the name: the section and its bytes are still written.
  if (a_rFile.bGameData) oWriter.AddSymbol("GameData", rData, 0);
  if (a_rFile.bGrades) oWriter.AddSymbol("Grades", rGrades, 0);
  if (a_rFile.bNames) oWriter.AddSymbol("GameName", rNames, 0);
  if (a_rFile.bFlags) oWriter.AddSymbol("GameFlags", rFlags, 0);
  return oWriter.Write(false);
}

}  // namespace fixtures
