/*
 * Reads the tuning file into fixed tables of levels and formations plus two arrays of numbers.
 * Load empties the tables and sets the defaults, then cuts each count twice, to the table's size
 * or zero and to the bytes the symbol holds, before records are copied out. AddLevel gives every
 * level its own heap array of spawn entries, which DropUnknownSpawns then filters in place and
 * Clear frees. The file's buffer is thus not needed once Load returns.
 */
#include "MiniGame/WhackARacc/AWhackARaccData.h"

#include <stdio.h>
#include <string.h>

#include "MiniGame/AMiniGameDataFile.h"
#include "Core/TMemory.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

// The most records of a_uiSize bytes after a_uiOffset that the symbol's
// section holds, at most a_iWanted.
TINT32 WhackFittingCount(const AMiniGameDataFile& a_rFile, const TUINT8* a_pStart, TUINT32 a_uiOffset, TUINT32 a_uiSize, TINT32 a_iWanted)
{
  TINT32 iLow = 0, iHigh = a_iWanted;
  while (iLow < iHigh)
  {
    // Rounding up is what ends the search: with iLow 3 and iHigh 4 it tries 4, whereas rounding
    // down would try 3 and, when that fits, repeat for ever. A result of 0 means not even one
    // record fits.
    const TINT32 iMid = iLow + (iHigh - iLow + 1) / 2;
    if (a_rFile.Holds(a_pStart, TUINT64(a_uiOffset) + TUINT64(iMid) * a_uiSize))
      iLow = iMid;
    else
      iHigh = iMid - 1;
  }
  return iLow;
}

TINT32 WhackCutToSymbol(const AMiniGameDataFile& a_rFile, const TUINT8* a_pStart, TUINT32 a_uiOffset, TUINT32 a_uiSize, TINT32 a_iWanted,
                        const char* a_szWhat)
{
  const TINT32 iFits = WhackFittingCount(a_rFile, a_pStart, a_uiOffset, a_uiSize, a_iWanted);
  return iFits == a_iWanted ? a_iWanted : a_rFile.ClampCount(a_iWanted, iFits, a_szWhat);
}

// A spawn code the game decodes: a count of pop-ups, a character, or a
// formation of the table.
TBOOL WhackIsSpawnCode(TINT32 a_iCode)
{
  // Ulric's code, -100, equals -MAX_FORMATIONS and so passes the first comparison; -101 is
  // refused, -200 accepted. The test uses the table's capacity, not the number of formations
  // loaded.
  return a_iCode >= -AWhackARaccData::MAX_FORMATIONS || a_iCode == AWhackARaccData::CODE_EGG || a_iCode == AWhackARaccData::CODE_COYOTE ||
         a_iCode == AWhackARaccData::CODE_ORMOND;
}

// Points of the four kinds and Ulric's value, then the lives.
constexpr AMiniGameDataFile::IntRange kWhackIntRanges[AWhackARaccData::NUM_INTS] = {
    {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS}, {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS},
    {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS}, {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS},
    {-AMiniGameDataFile::MAX_POINTS, AMiniGameDataFile::MAX_POINTS}, {1, AMiniGameDataFile::MAX_LIVES}};

}  // namespace

void AWhackARaccData::SetDefaults()
{
  const TINT32 aiInts[NUM_INTS] = {1, 1, 1, 1, 1, 3};
  const TFLOAT afFloats[NUM_FLOATS] = {1.0f, 1.0f, 1.0f, 0.1f, 0.5f, 2.0f, 0.0f, 0.0f};
  memcpy(m_aiInts, aiInts, sizeof(m_aiInts));
  memcpy(m_afFloats, afFloats, sizeof(m_afFloats));
}

void AWhackARaccData::Clear()
{
  for (TINT32 i = 0; i < m_iNumLevels; i++)
  {
    TFree(m_aLevels[i].m_pEntries);
    // Resetting the slot also nulls its pointer, so the freed array cannot be reached through it
    // again.
    m_aLevels[i] = Level();
  }
  m_iNumLevels = 0;
  m_iNumFormations = 0;
}

AWhackARaccData::Level& AWhackARaccData::GetLevel(TINT32 a_iLevel)
{
  if (a_iLevel >= 0 && a_iLevel < m_iNumLevels) return m_aLevels[a_iLevel];
  // The reference is writable, so the shared empty level is reset on each such call to undo what
  // an earlier caller may have stored in it.
  m_oEmpty = Level();
  return m_oEmpty;
}

const AWhackARaccData::Formation* AWhackARaccData::GetFormation(TINT32 a_iFormation) const
{
  return a_iFormation >= 0 && a_iFormation < m_iNumFormations ? &m_aFormations[a_iFormation] : TNULL;
}

TBOOL AWhackARaccData::AddLevel(const Level& a_rHeader, const void* a_pEntries, TINT32 a_iCount)
{
  if (m_iNumLevels >= MAX_LEVELS || a_iCount < 0) return TFALSE;
  Level& rLevel = m_aLevels[m_iNumLevels++];
  // This also copies the header's own count and pointer, so both must be replaced afterwards, or
  // the level would share the header's array and Clear would free it.
  rLevel = a_rHeader;
  rLevel.m_iNumEntries = a_iCount;
  rLevel.m_pEntries = static_cast<SpawnEntry*>(TMalloc(sizeof(SpawnEntry) * TUINT32(a_iCount ? a_iCount : 1)));
  if (a_iCount) memcpy(rLevel.m_pEntries, a_pEntries, sizeof(SpawnEntry) * TUINT32(a_iCount));
  return TTRUE;
}

TBOOL AWhackARaccData::AddFormation(const Formation& a_rFormation)
{
  if (m_iNumFormations >= MAX_FORMATIONS) return TFALSE;
  m_aFormations[m_iNumFormations++] = a_rFormation;
  return TTRUE;
}

TBOOL AWhackARaccData::Load(const char* a_szFileName)
{
  Clear();
  // Done before the file is opened, so a failed load still leaves usable numbers, with no levels
  // or formations.
  SetDefaults();
  AMiniGameDataFile oFile("AWhackARaccMiniGameState");
  if (!oFile.Load(a_szFileName)) return TFALSE;
  TINT32 iLevels = 0;
  oFile.GetInt("LevelCount", iLevels);
  iLevels = oFile.ClampCount(iLevels, MAX_LEVELS, "levels");
  for (TINT32 i = 1; i <= iLevels; i++)
  {
    char acSymbol[32];
    snprintf(acSymbol, sizeof(acSymbol), "Level%d", int(i));
    const TUINT8* pLevel = oFile.GetRecords<TUINT8>(acSymbol, LEVEL_HEADER_SIZE);
    snprintf(acSymbol, sizeof(acSymbol), "LevelFormCount%d", int(i));
    TINT32 iEntries = 0;
    // Stopping, rather than skipping, keeps level i at index i - 1: if the third of five is
    // missing, two levels remain. Formations and numbers are still read.
    if (!pLevel || !oFile.GetInt(acSymbol, iEntries)) break;
    iEntries = WhackCutToSymbol(oFile, pLevel, LEVEL_HEADER_SIZE, sizeof(SpawnEntry), iEntries < 0 ? 0 : iEntries, "spawn entries");
    Level oHeader;
    // The 32 bytes are four 4-byte fields and the 16 unused ones, ending before m_pEntries.
    // AddLevel sets that pointer and replaces the header's count with the one from the
    // LevelFormCount symbol.
    memcpy(&oHeader, pLevel, LEVEL_HEADER_SIZE);
    // The buffer now holds the count's symbol name, so the level's is rebuilt for the warnings.
    snprintf(acSymbol, sizeof(acSymbol), "Level%d", int(i));
    if (AddLevel(oHeader, pLevel + LEVEL_HEADER_SIZE, iEntries)) DropUnknownSpawns(oFile, m_aLevels[m_iNumLevels - 1], acSymbol);
  }
  TINT32 iFormations = 0;
  oFile.GetInt("NumFormations", iFormations);
  iFormations = oFile.ClampCount(iFormations, MAX_FORMATIONS, "formations");
  const TUINT8* pFormations = iFormations > 0 ? oFile.GetRecords<TUINT8>("Formations", 1) : TNULL;
  if (pFormations) iFormations = WhackCutToSymbol(oFile, pFormations, 0, sizeof(Formation), iFormations, "formations");
  for (TINT32 f = 0; pFormations && f < iFormations; f++)
  {
    Formation oFormation;
    memcpy(&oFormation, pFormations + f * sizeof(Formation), sizeof(Formation));
    // Limits the count to the length of m_aiHoles, so that a loop up to m_iCount stays inside the
    // array.
    oFormation.m_iCount = oFile.ClampCount(oFormation.m_iCount, NUM_HOLES, "holes in a formation");
    AddFormation(oFormation);
  }
  oFile.ReadInts("Ints", m_aiInts, NUM_INTS, kWhackIntRanges);
  oFile.ReadFloats("Floats", m_afFloats, NUM_FLOATS, -AMiniGameDataFile::MAX_MAGNITUDE, AMiniGameDataFile::MAX_MAGNITUDE);
  oFile.Close();
  return TTRUE;
}

void AWhackARaccData::DropUnknownSpawns(const AMiniGameDataFile& a_rFile, Level& a_rLevel, const char* a_szSymbol)
{
  TINT32 iKept = 0;
  for (TINT32 i = 0; i < a_rLevel.m_iNumEntries; i++)
  {
    const SpawnEntry& rEntry = a_rLevel.m_pEntries[i];
    if (!WhackIsSpawnCode(rEntry.m_iCode))
    {
      TUtil::Log(TUtil::LogType_Warning, "%s: spawn entry %d of \"%s\" of %s has the code %d, which names no formation: refused\n", a_rFile.GetOwner(),
                 int(i), a_szSymbol, a_rFile.GetFileName(), int(rEntry.m_iCode));
      continue;
    }
    // iKept never passes i, so no unread entry is overwritten and the order is kept: codes 5,
    // -150, -200 become 5, -200 with a count of 2. The array keeps its allocated size.
    a_rLevel.m_pEntries[iKept++] = rEntry;
  }
  a_rLevel.m_iNumEntries = iKept;
}
