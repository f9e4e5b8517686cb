// Whack-a-raccoon's tuning file "whackarac.kvz": "LevelCount" levels, each
// "Level%i" (a 32-byte header: target score, time limit, maximum up time;
// then its 20-byte spawn entries) with "LevelFormCount%i" entries;
// "NumFormations" 40-byte formations in "Formations"; six "Ints" and eight
// "Floats". Counts are kept within the tables (10 levels, 100 formations,
// 9 holes) and within the bytes their symbol holds, with a warning; a spawn
// entry whose code the game cannot decode is dropped, and an Int or Float
// outside what the game's sums hold keeps its default, both warned; Ints
// and Floats missing keep their defaults (Floats[6] and [7]: 0).
#pragma once

#include "Core/Types.h"

class AMiniGameDataFile;

class AWhackARaccData
{
public:
  static constexpr const char* FILE_NAME = "Data\\MinigameData\\WhackARac\\whackarac.kvz";
  static constexpr Vorlen::TINT32 MAX_LEVELS = 10;
  static constexpr Vorlen::TINT32 MAX_FORMATIONS = 100;
  static constexpr Vorlen::TINT32 NUM_HOLES = 9;
  static constexpr Vorlen::TINT32 NUM_INTS = 6;
  static constexpr Vorlen::TINT32 NUM_FLOATS = 8;

  // Spawn codes of the four characters.
  static constexpr Vorlen::TINT32 CODE_ULRIC = -100;
  static constexpr Vorlen::TINT32 CODE_EGG = -200;
  static constexpr Vorlen::TINT32 CODE_COYOTE = -300;
  static constexpr Vorlen::TINT32 CODE_ORMOND = -400;

  struct SpawnEntry
  {
    Vorlen::TFLOAT m_fTime;
    Vorlen::TINT32 m_iCode;
    Vorlen::TFLOAT m_fUpTime;
    Vorlen::TINT32 m_iSpawned;
    Vorlen::TINT32 m_iKind;
  };
  static_assert(sizeof(SpawnEntry) == 20);

  struct Level
  {
    Vorlen::TINT32 m_iNumEntries;
    Vorlen::TINT32 m_iTargetScore;
    Vorlen::TFLOAT m_fTimeLimit;
    Vorlen::TFLOAT m_fMaxUpTime;
    Vorlen::TUINT8 m_auiUnused[16];
    SpawnEntry* m_pEntries;  // the level's own copy, from the engine heap
  };
  static constexpr Vorlen::TUINT32 LEVEL_HEADER_SIZE = 32;

  struct Formation
  {
    Vorlen::TINT32 m_aiHoles[NUM_HOLES];
    Vorlen::TINT32 m_iCount;
  };
  static_assert(sizeof(Formation) == 40);

  AWhackARaccData() { SetDefaults(); }
  ~AWhackARaccData() { Clear(); }
  AWhackARaccData(const AWhackARaccData&) = delete;
  AWhackARaccData& operator=(const AWhackARaccData&) = delete;

  // The defaults, then the file; false when it does not load.
  Vorlen::TBOOL Load(const char* a_szFileName = FILE_NAME);
  // The levels' entry arrays freed; no levels, no formations.
  void Clear();
  void SetDefaults();

  Vorlen::TINT32 GetNumLevels() const { return m_iNumLevels; }
  // An empty level outside them.
  Level& GetLevel(Vorlen::TINT32 a_iLevel);
  Vorlen::TINT32 GetNumFormations() const { return m_iNumFormations; }
  // Null outside them.
  const Formation* GetFormation(Vorlen::TINT32 a_iFormation) const;
  // Test support: a level built from entries (copied).
  // The entries are copied byte for byte: they may sit unaligned in the file.
  Vorlen::TBOOL AddLevel(const Level& a_rHeader, const void* a_pEntries, Vorlen::TINT32 a_iCount);
  Vorlen::TBOOL AddFormation(const Formation& a_rFormation);

  Vorlen::TINT32 m_aiInts[NUM_INTS];
  Vorlen::TFLOAT m_afFloats[NUM_FLOATS];

private:
  // Spawn entries whose code is no count, character or formation of the
  // table are refused (a warning naming the symbol's entry).
  static void DropUnknownSpawns(const AMiniGameDataFile& a_rFile, Level& a_rLevel, const char* a_szSymbol);

  Level m_aLevels[MAX_LEVELS] = {};
  Formation m_aFormations[MAX_FORMATIONS] = {};
  Vorlen::TINT32 m_iNumLevels = 0;
  Vorlen::TINT32 m_iNumFormations = 0;
  Level m_oEmpty = {};
};
