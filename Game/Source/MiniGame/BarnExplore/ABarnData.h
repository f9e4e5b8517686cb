// The barn's locator maps ("barndata" in the barn's asset library): which
// activity a character placed at an item model's locator takes up
// ("NumFSMMap", "FSMMap", 24-byte entries) and which network area it walks
// in ("NumAreaMap", "AreaMap", 12-byte entries). Every count, entry and
// name is checked against the file before it is used: an entry that lies
// outside the file, or names text outside it, is dropped with a log line.
#pragma once

#include <cstddef>

#include "Core/TPtr32.h"
#include "Core/Types.h"

namespace Vorlen {
class TKVZ;
}

class ABarnData
{
public:
  static constexpr Vorlen::TINT32 MAX_FSM_ENTRIES = 256;
  static constexpr Vorlen::TINT32 MAX_AREA_ENTRIES = 256;

  enum Flag : Vorlen::TUINT32
  {
    FLAG_MILKSHAKE = 0x001,
    FLAG_EVERY_FLOOR = 0x002,
    FLAG_BLOB_SHADOW = 0x004,
    FLAG_NOT_BAND_NIGHT = 0x008,
    FLAG_BAND_NIGHT_ONLY = 0x010,
    FLAG_FIDDLE = 0x020,
    FLAG_DRUMS = 0x040,
    FLAG_BASS = 0x080,
    FLAG_SKIN_VARIANT = 0x100,
    FLAG_HEN_CARDS = 0x200,
  };

  struct FsmMapRecord
  {
    Vorlen::TPtr32<const char> m_pszModel;
    Vorlen::TPtr32<const char> m_pszLocator;
    Vorlen::TPtr32<const char> m_pszGroup;
    Vorlen::TUINT32 m_uiFlags;
    Vorlen::TINT32 m_iFirstTier;
    Vorlen::TINT32 m_iLastTier;
  };
  struct AreaMapRecord
  {
    Vorlen::TPtr32<const char> m_pszModel;
    Vorlen::TPtr32<const char> m_pszLocator;
    Vorlen::TPtr32<const char> m_pszArea;
  };

  // An entry as the barn uses it; null texts where the file has none.
  struct FsmEntry
  {
    const char* m_szModel;
    const char* m_szLocator;
    const char* m_szGroup;
    Vorlen::TUINT32 m_uiFlags;
    Vorlen::TINT32 m_iFirstTier;
    Vorlen::TINT32 m_iLastTier;
  };
  struct AreaEntry
  {
    const char* m_szModel;
    const char* m_szLocator;
    const char* m_szArea;
  };

  // Empties the maps, then reads the symbols "<prefix>_NumFSMMap" and so
  // on. False (with a log line) when a map is missing or its records do
  // not lie in the file; the entries that passed are kept.
  Vorlen::TBOOL Read(const Vorlen::TKVZ& a_rFile, const char* a_szPrefix);
  void Clear();

  Vorlen::TINT32 GetNumFsmEntries() const { return m_iNumFsm; }
  Vorlen::TINT32 GetNumAreaEntries() const { return m_iNumArea; }
  const FsmEntry& GetFsmEntry(Vorlen::TINT32 a_iIndex) const { return m_aFsm[a_iIndex]; }
  const AreaEntry& GetAreaEntry(Vorlen::TINT32 a_iIndex) const { return m_aArea[a_iIndex]; }

  // The first entry whose model is null or the model's type name and whose
  // locator is the locator (both without case); null when none.
  const FsmEntry* FindFsmMapEntry(const char* a_szModel, const char* a_szLocator) const;
  // The area of the first entry whose model and locator both match (without
  // case); null when none or the entry has no area.
  const char* FindAreaMapEntry(const char* a_szModel, const char* a_szLocator) const;

private:
  Vorlen::TBOOL ReadFsmMap(const Vorlen::TKVZ& a_rFile, const char* a_szPrefix);
  Vorlen::TBOOL ReadAreaMap(const Vorlen::TKVZ& a_rFile, const char* a_szPrefix);

  Vorlen::TINT32 m_iNumFsm = 0;
  FsmEntry m_aFsm[MAX_FSM_ENTRIES];
  Vorlen::TINT32 m_iNumArea = 0;
  AreaEntry m_aArea[MAX_AREA_ENTRIES];
};

static_assert(sizeof(ABarnData::FsmMapRecord) == 24);
static_assert(sizeof(ABarnData::AreaMapRecord) == 12);
static_assert(offsetof(ABarnData::FsmMapRecord, m_uiFlags) == 12 && offsetof(ABarnData::FsmMapRecord, m_iLastTier) == 20);
