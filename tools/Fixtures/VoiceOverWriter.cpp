/*
 * Lays the sets out over three sections, count, records and names, and ties each record to its
 * name by a pointer before two symbols name the count and the records.
 */
#include "Fixtures/VoiceOverWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

std::vector<uint8_t> WriteQuestVOSets(const std::vector<QuestVOSetDesc>& a_rSets, std::optional<int32_t> a_oStoredNumSets)
{
  KVZWriter oWriter;
  KVZWriter::Section& rCount = oWriter.AddSection();
  KVZWriter::Section& rSets = oWriter.AddSection();
  KVZWriter::Section& rNames = oWriter.AddSection();
  rCount.Put<int32_t>(a_oStoredNumSets ? *a_oStoredNumSets : int32_t(a_rSets.size()));
  for (const QuestVOSetDesc& rSet : a_rSets)
  {
    const size_t uiLines = rSet.aLines.size() < 12 ? rSet.aLines.size() : 12;
    rSets.Put<uint8_t>(rSet.uiFlags);
    rSets.Put<uint8_t>(uint8_t(rSet.iStoredCount >= 0 ? rSet.iStoredCount : int(uiLines)));
    rSets.Put<uint16_t>(rSet.uiNext);
    // The loop runs to twelve whatever the set holds, which keeps a record at 36 bytes: 1 + 1 + 2
    // + 24 + 4 + 4.
    for (size_t i = 0; i < 12; i++) rSets.Put<uint16_t>(i < uiLines ? rSet.aLines[i] : 0);
    rSets.Put<float>(rSet.fMinDistance);
    rSets.PutPointer(rNames, rNames.PutString(rSet.oName));
  }
  oWriter.AddSymbol("NumQuestVOSets", rCount, 0);
  oWriter.AddSymbol("QuestVOSets", rSets, 0);
  return oWriter.Write(false);
}

}  // namespace fixtures
