// Golf's data file "golfdata.kvz": the courses "MiniGameLevel1" to
// "MiniGameLevel8" (one per mini-game level) and "HoleData", eighteen
// address fields, entry n - 1 leading to hole n's bounce values. The
// course and the records of the holes it plays are copied out; a course
// whose hole count, hole numbers, hole entries or time limits (a number of
// seconds from 0 to ten hours: the score converts what is left) do not
// hold is refused with a log line, and the game then does not start.
#pragma once

#include "Core/Types.h"
#include "MiniGame/Golf/AGolfGame.h"

class AGolfData
{
public:
  static constexpr const char* FILE_NAME = "Data\\MinigameData\\Golf\\golfdata.kvz";
  static constexpr Vorlen::TINT32 NUM_LEVELS = 8;

  // The course of a_riLevel (level 0 when its symbol is missing or the
  // level lies outside 0-7: a_riLevel is then set to 0) into the game's
  // record; false, with a log line, when the file or the course is refused.
  static Vorlen::TBOOL Load(AGolfGame& a_rGame, Vorlen::TINT32& a_riLevel, const char* a_szFileName = FILE_NAME);
  // The symbol of a level ("MiniGameLevel1" for level 0).
  static const char* GetLevelSymbol(Vorlen::TINT32 a_iLevel);
};
