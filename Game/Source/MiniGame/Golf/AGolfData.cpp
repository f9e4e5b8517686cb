/*
 * Reads one golf course and the holes it plays into the game's record. Load finds the course,
 * falling back to level 0, and checks a local copy of it before any hole number is used as an
 * index. The record's course and holes are written only after every check has passed, so a refusal
 * leaves them as they were, with m_bCourseLoaded false.
 */
#include "MiniGame/Golf/AGolfData.h"

#include <string.h>

#include "Core/TPtr32.h"
#include "MiniGame/AMiniGameDataFile.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr const char* kGolfLevelSymbols[AGolfData::NUM_LEVELS] = {"MiniGameLevel1", "MiniGameLevel2", "MiniGameLevel3", "MiniGameLevel4",
                                                                 "MiniGameLevel5", "MiniGameLevel6", "MiniGameLevel7", "MiniGameLevel8"};

const AGolfCourseData* FindGolfCourse(const AMiniGameDataFile& a_rFile, TINT32& a_riLevel)
{
  // The level is changed in the caller's variable, so Load's log lines name the course really
  // used: level 9 becomes 0 here, and level 5 becomes 0 below when its symbol is missing.
  if (a_riLevel < 0 || a_riLevel >= AGolfData::NUM_LEVELS) a_riLevel = 0;
  const AGolfCourseData* pCourse = a_rFile.GetRecords<AGolfCourseData>(kGolfLevelSymbols[a_riLevel], 1, TTRUE);
  if (pCourse || a_riLevel == 0) return pCourse;
  a_riLevel = 0;
  return a_rFile.GetRecords<AGolfCourseData>(kGolfLevelSymbols[0], 1, TTRUE);
}

// ReadGolfHoles relies on these bounds: a hole number of 0 would index entry -1. Slots past the
// hole count are not looked at.
TBOOL IsGolfCourseSound(const AGolfCourseData& a_rCourse)
{
  if (a_rCourse.m_iNumHoles < 1 || a_rCourse.m_iNumHoles > AGolfGame::MAX_HOLES) return TFALSE;
  for (TINT32 i = 0; i < a_rCourse.m_iNumHoles; i++)
    if (a_rCourse.m_aiHoles[i] < 1 || a_rCourse.m_aiHoles[i] > AGolfGame::MAX_HOLES) return TFALSE;
  return TTRUE;
}

// The records of the holes the course plays; false when one lies outside.
TBOOL ReadGolfHoles(const AMiniGameDataFile& a_rFile, const AGolfCourseData& a_rCourse, AGolfHoleData* a_pHoles)
{
  const TPtr32<const AGolfHoleData>* pTable = a_rFile.GetRecords<TPtr32<const AGolfHoleData>>("HoleData", AGolfGame::MAX_HOLES);
  if (!pTable) return TFALSE;
  for (TINT32 i = 0; i < a_rCourse.m_iNumHoles; i++)
  {
    const TINT32 iHole = a_rCourse.m_aiHoles[i];
    const AGolfHoleData* pHole = a_rFile.Follow(pTable[iHole - 1], 1, "HoleData");
    if (!pHole) return TFALSE;
    // Holes are stored by hole number, not by course position, so a hole listed twice fills the
    // same slot twice.
    a_pHoles[iHole - 1] = *pHole;
  }
  return TTRUE;
}

}  // namespace

const char* AGolfData::GetLevelSymbol(TINT32 a_iLevel)
{
  return kGolfLevelSymbols[a_iLevel >= 0 && a_iLevel < NUM_LEVELS ? a_iLevel : 0];
}

TBOOL AGolfData::Load(AGolfGame& a_rGame, TINT32& a_riLevel, const char* a_szFileName)
{
  a_rGame.m_bCourseLoaded = TFALSE;
  AMiniGameDataFile oFile("AGolfMinigameState");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  const AGolfCourseData* pCourse = FindGolfCourse(oFile, a_riLevel);
  if (!pCourse)
  {
    TUtil::Log(TUtil::LogType_Error, "AGolfMinigameState: the data file has no course \"%s\"\n", kGolfLevelSymbols[0]);
    return TFALSE;
  }
  AGolfCourseData oCourse;
  memcpy(&oCourse, pCourse, sizeof(oCourse));
  if (!IsGolfCourseSound(oCourse))
  {
    TUtil::Log(TUtil::LogType_Error, "AGolfMinigameState: course \"%s\" refused: %d holes or a hole number outside 1-18\n",
               kGolfLevelSymbols[a_riLevel], int(oCourse.m_iNumHoles));
    return TFALSE;
  }
  for (TINT32 i = 0; i < oCourse.m_iNumHoles; i++)
    if (!oFile.Accepts(oCourse.m_afTimeLimits[i], 0.0f, AMiniGameDataFile::MAX_SECONDS, "time limit", i)) return TFALSE;
  // Holes the course does not play stay zero, which GetTeeBall reads as "use the defaults".
  AGolfHoleData aHoles[AGolfGame::MAX_HOLES] = {};
  if (!ReadGolfHoles(oFile, oCourse, aHoles))
  {
    TUtil::Log(TUtil::LogType_Error, "AGolfMinigameState: course \"%s\" refused: its hole records lie outside the file\n",
               kGolfLevelSymbols[a_riLevel]);
    return TFALSE;
  }
  a_rGame.m_oCourse = oCourse;
  memcpy(a_rGame.m_aHoles, aHoles, sizeof(aHoles));
  a_rGame.m_bCourseLoaded = TTRUE;
  return TTRUE;
}
