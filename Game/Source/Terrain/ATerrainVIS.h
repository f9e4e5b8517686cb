// The records of a level's terrain file, read in place (pointers are 32-bit
// fields the file's relocation made absolute): the terrain visibility
// record "terrainvis" (68 bytes) with its sections, and the load-order lists
// "orderdvis" (one 8-byte list of 4-byte entries per section). Several
// fields are slots the terrain fills at run time.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"

namespace Vorlen {
class TKVZ;
class TKeyframeLibrary;
}  // namespace Vorlen

class AMaterialLibrary;
class ATerrainLocatorList;
class ATerrainLODBlock;
class ATerrainSection;

// One list per section, indexed by section: the levels of detail to load,
// in order, while that section is current.
struct ATerrainOrderedVIS
{
  struct Entry
  {
    Vorlen::TUINT16 m_uiSection;
    // 0 high, 1 low.
    Vorlen::TUINT8 m_uiLODType;
    Vorlen::TUINT8 m_uiPadding;
  };

  Vorlen::TINT32 m_iNumEntries;
  Vorlen::TPtr32<const Entry> m_pEntries;
};

class ATerrainVIS
{
public:
  // The most sections whose collision one load takes at once, and models of
  // one level (the terrain's job pools).
  static constexpr Vorlen::TINT32 MAX_PRELOADED_COLLISIONS = 64;
  static constexpr Vorlen::TINT32 MAX_MODELS_PER_LOD = 128;
  // The most memory the blocks of one terrain take together (the
  // persistent block and every high and low block).
  static constexpr Vorlen::TUINT32 MAX_BLOCK_MEMORY = 64 * 1024 * 1024;
  // The most sections: the load order names a section in 16 bits (and the
  // check of every section's visibility list costs their count squared).
  static constexpr Vorlen::TINT32 MAX_SECTIONS = 65536;

  // Read in place only.
  ATerrainVIS() = delete;
  ATerrainVIS(const ATerrainVIS&) = delete;
  ATerrainVIS& operator=(const ATerrainVIS&) = delete;

  // Checks every count, pointer and index of the record, its sections and
  // the ordered lists against the file, that the blocks can hold what any
  // section shows, and that the blocks with a persistent block of
  // a_uiPersistentSize fit MAX_BLOCK_MEMORY; null when the terrain can be
  // used, else what is wrong. a_bCollisionStreamed: whether collision loads
  // with high levels. The record itself must be known to lie in the file.
  const char* Check(const Vorlen::TKVZ& a_rFile, const ATerrainOrderedVIS* a_pOrderedVIS, Vorlen::TBOOL a_bCollisionStreamed,
                    Vorlen::TUINT32 a_uiPersistentSize) const;
  // Clears the run-time slots of the record and its sections.
  void ClearRunTimeData();

  Vorlen::TINT32 GetNumSections() const { return m_iNumSections; }
  ATerrainSection* GetSection(Vorlen::TINT32 a_iIndex) const;
  const char* GetMatlibName() const { return m_szMatlibName.Get(); }
  const char* GetLocatorFileName() const { return m_szLocatorFile.Get(); }

  Vorlen::TUINT32 m_uiReserved;
  Vorlen::TPtr32<const char> m_szMatlibName;
  Vorlen::TPtr32<const char> m_szLocatorFile;
  Vorlen::TPtr32<Vorlen::TKeyframeLibrary> m_pKeyLibrary;
  Vorlen::TPtr32<AMaterialLibrary> m_pMatlib;
  Vorlen::TPtr32<Vorlen::TKVZ> m_pMatlibFile;
  Vorlen::TPtr32<ATerrainLocatorList> m_pLocatorList;
  Vorlen::TINT32 m_iNumSections;
  Vorlen::TPtr32<ATerrainSection> m_pSections;
  Vorlen::TUINT32 m_uiHighBlockSize;
  Vorlen::TINT32 m_iNumHighBlocks;
  Vorlen::TPtr32<Vorlen::TPtr32<ATerrainLODBlock>> m_ppHighBlocks;
  Vorlen::TUINT32 m_uiLowBlockSize;
  Vorlen::TINT32 m_iNumLowBlocks;
  Vorlen::TPtr32<Vorlen::TPtr32<ATerrainLODBlock>> m_ppLowBlocks;
  Vorlen::TUINT32 m_uiPersistentBlockSize;
  Vorlen::TPtr32<ATerrainLODBlock> m_pPersistentBlock;
};

static_assert(sizeof(ATerrainOrderedVIS::Entry) == 4 && sizeof(ATerrainOrderedVIS) == 8);
static_assert(sizeof(ATerrainVIS) == 68 && offsetof(ATerrainVIS, m_pLocatorList) == 24 && offsetof(ATerrainVIS, m_iNumSections) == 28 &&
              offsetof(ATerrainVIS, m_uiHighBlockSize) == 36 && offsetof(ATerrainVIS, m_ppHighBlocks) == 44 &&
              offsetof(ATerrainVIS, m_uiLowBlockSize) == 48 && offsetof(ATerrainVIS, m_ppLowBlocks) == 56 &&
              offsetof(ATerrainVIS, m_uiPersistentBlockSize) == 60 && offsetof(ATerrainVIS, m_pPersistentBlock) == 64);
