// Writes the characters' schedule data into a resource file: the symbols
// "<prefix>_NPCSchedules" (schedule array and count), "<prefix>_NPCActivities"
// (activity array) and "<prefix>_StringMappingTables" (unit, location and
// state-machine name tables), with 16-byte schedule and 12-byte activity
// records.
//
//   fixtures::ScheduleData oData;
//   oData.oUnitNames = {"bessie"};
//   oData.oFSMNames = {"graze"};
//   oData.oActivities.push_back({-1, 0, 1, 7, 0x1, 0});   // location, FSM, phase, day, acts, flags
//   oData.oSchedules.push_back({0, {0}});                // unit name, activity indices
//   fixtures::WriteScheduleFile("Data/assets/lib_startup.kvz", oData);
//
// Damaged data: indices are written as given, oDeclaredCount puts another
// count into a record, and oFlagsAt aims a schedule's flags elsewhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

class KVZWriter;

struct ScheduleActivity
{
  int32_t iLocation = -1;
  int32_t iFSM = 0;
  uint8_t uiPhase = 0;
  uint8_t uiDay = 7;
  uint8_t uiActMask = 0xFF;
  uint8_t uiDefaultFlags = 0;
};

// The sections of the file, for aiming pointers.
enum class ScheduleSection
{
  Schedules,
  Entries,
  Activities,
  Tables,
  Texts,
};

struct ScheduleRecord
{
  int32_t iUnitName = 0;
  std::vector<int32_t> oActivities;
  std::optional<int32_t> oDeclaredCount;
  // The flags pointer aims at this byte of a section in place of the
  // schedule's own flags.
  std::optional<std::pair<ScheduleSection, uint32_t>> oFlagsAt;
};

struct ScheduleData
{
  std::vector<ScheduleRecord> oSchedules;
  std::vector<ScheduleActivity> oActivities;
  std::vector<std::string> oUnitNames, oLocationNames, oFSMNames;
  std::optional<int32_t> oDeclaredCount;
  // Symbols left out.
  bool bNoSchedules = false, bNoActivities = false, bNoStrings = false;
};

std::vector<uint8_t> ScheduleFile(const ScheduleData& a_rData, const std::string& a_rPrefix = "npcschedules");
// The same sections and symbols added to a file that holds other symbols too
// (the start-up asset file).
void AddSchedules(KVZWriter& a_rWriter, const ScheduleData& a_rData, const std::string& a_rPrefix = "npcschedules");
void WriteScheduleFile(const std::string& a_rPath, const ScheduleData& a_rData, const std::string& a_rPrefix = "npcschedules");

}  // namespace fixtures
