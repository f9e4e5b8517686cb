/*
 * Lays schedule data out over six sections of a resource file, with pointers linking them.
 * AddSchedules does the work on a writer it is given; ScheduleFile supplies a fresh writer, and
 * WriteScheduleFile puts the result on disk. Schedule records point at index and flag runs in the
 * entries section, while the main section gathers the addresses and counts that the three symbols
 * expose. Offsets are taken from a section's size just before data is appended, so the order of
 * the writes matters.
 */
#include "Fixtures/ScheduleWriter.h"

#include "Fixtures/KVZWriter.h"

namespace fixtures {

namespace {

// An array of pointers to the texts, the texts in a_rTexts.
void PutNameTable(KVZWriter::Section& a_rTable, KVZWriter::Section& a_rTexts, const std::vector<std::string>& a_rNames)
{
  // Each text is stored before the pointer to it, and a zero word ends the table. An empty list
  // therefore still yields one word.
  for (const std::string& rName : a_rNames) a_rTable.PutPointer(a_rTexts, a_rTexts.PutString(rName));
  a_rTable.Put<uint32_t>(0);
}

}  // namespace

std::vector<uint8_t> ScheduleFile(const ScheduleData& a_rData, const std::string& a_rPrefix)
{
  KVZWriter oWriter;
  AddSchedules(oWriter, a_rData, a_rPrefix);
  return oWriter.Write(false);
}

void AddSchedules(KVZWriter& a_rWriter, const ScheduleData& a_rData, const std::string& a_rPrefix)
{
  auto& rMain = a_rWriter.AddSection();
  auto& rSchedules = a_rWriter.AddSection();
  auto& rEntries = a_rWriter.AddSection();
  auto& rActivities = a_rWriter.AddSection();
  auto& rTables = a_rWriter.AddSection();
  auto& rTexts = a_rWriter.AddSection();
  auto Section = [&](ScheduleSection a_eSection) -> KVZWriter::Section& {
    switch (a_eSection)
    {
      case ScheduleSection::Schedules: return rSchedules;
      case ScheduleSection::Entries: return rEntries;
      case ScheduleSection::Activities: return rActivities;
      case ScheduleSection::Tables: return rTables;
      case ScheduleSection::Texts: break;
    }
    return rTexts;
  };

  for (const ScheduleRecord& rSchedule : a_rData.oSchedules)
  {
    // A declared count changes only the number in the record; the indices and flags written still
    // follow oActivities.
    const int32_t iCount = rSchedule.oDeclaredCount.value_or(int32_t(rSchedule.oActivities.size()));
    // The flag bytes of the previous schedule can leave the section unaligned: three activities
    // take 12 + 3 = 15 bytes, so the next indices start at 16.
    rEntries.Align(4);
    const uint32_t uiIndices = rEntries.Size();
    for (int32_t iActivity : rSchedule.oActivities) rEntries.Put<int32_t>(iActivity);
    const uint32_t uiFlags = rEntries.Size();
    for (size_t i = 0; i < rSchedule.oActivities.size(); i++) rEntries.Put<uint8_t>(0xEE);
    rSchedules.Put<int32_t>(rSchedule.iUnitName);
    rSchedules.PutPointer(rEntries, uiIndices);
    // The schedule's own flag bytes are in the entries section even when the pointer is aimed
    // elsewhere.
    if (rSchedule.oFlagsAt)
      rSchedules.PutPointer(Section(rSchedule.oFlagsAt->first), rSchedule.oFlagsAt->second);
    else
      rSchedules.PutPointer(rEntries, uiFlags);
    rSchedules.Put<int32_t>(iCount);
  }
  for (const ScheduleActivity& rActivity : a_rData.oActivities)
  {
    rActivities.Put<int32_t>(rActivity.iLocation);
    rActivities.Put<int32_t>(rActivity.iFSM);
    rActivities.Put<uint8_t>(rActivity.uiPhase);
    rActivities.Put<uint8_t>(rActivity.uiDay);
    rActivities.Put<uint8_t>(rActivity.uiActMask);
    rActivities.Put<uint8_t>(rActivity.uiDefaultFlags);
  }

  // NPCSchedules at 0, NPCActivities at 8, StringMappingTables at 12.
  rMain.PutPointer(rSchedules, 0);
  rMain.Put<int32_t>(a_rData.oDeclaredCount.value_or(int32_t(a_rData.oSchedules.size())));
  rMain.PutPointer(rActivities, 0);
  const uint32_t uiUnitTable = 0;
  // Each table's offset is read before its names go in. With one unit name and no locations, the
  // unit table takes 8 bytes, the location table starts at 8 and the state-machine table at 12.
  PutNameTable(rTables, rTexts, a_rData.oUnitNames);
  const uint32_t uiLocationTable = rTables.Size();
  PutNameTable(rTables, rTexts, a_rData.oLocationNames);
  const uint32_t uiFSMTable = rTables.Size();
  PutNameTable(rTables, rTexts, a_rData.oFSMNames);
  rMain.PutPointer(rTables, uiUnitTable);
  rMain.Put<uint32_t>(0);
  rMain.PutPointer(rTables, uiLocationTable);
  rMain.Put<uint32_t>(0);
  rMain.PutPointer(rTables, uiFSMTable);
  // Sections may not be empty.
  for (auto* pSection : {&rSchedules, &rEntries, &rActivities, &rTables, &rTexts})
    if (pSection->Size() == 0) pSection->Put<uint32_t>(0);

  // Leaving out a symbol drops only its name from the file; the data behind it is still written.
  if (!a_rData.bNoSchedules) a_rWriter.AddSymbol(a_rPrefix + "_NPCSchedules", rMain, 0);
  if (!a_rData.bNoActivities) a_rWriter.AddSymbol(a_rPrefix + "_NPCActivities", rMain, 8);
  if (!a_rData.bNoStrings) a_rWriter.AddSymbol(a_rPrefix + "_StringMappingTables", rMain, 12);
}

void WriteScheduleFile(const std::string& a_rPath, const ScheduleData& a_rData, const std::string& a_rPrefix)
{
  WriteBytes(a_rPath, ScheduleFile(a_rData, a_rPrefix));
}

}  // namespace fixtures
