// One set of named social flags read from a resource file: up to 32 flags
// (flag i is bit i) in up to 6 mutually exclusive groups, and named masks of
// several flags. Arrays of strings in the file's "Main" block are the groups,
// in file order; blocks named "maskgroup" (a "name" and its "flags") are the
// masks, read after all groups whatever their place.
#pragma once

#include "Vorlen/T2Map.h"
#include "Vorlen/TPString8.h"

class PBPropertyValueArray;
class PBProperties;

class AUnitFlagSet
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_FLAGS = 32;
  static constexpr Vorlen::TINT32 MAX_NUM_GROUPS = 6;

  struct Group
  {
    Vorlen::TINT32 m_iFirst = 0;
    // One past the last flag.
    Vorlen::TINT32 m_iEnd = 0;
    Vorlen::TUINT32 m_uiMask = 0;
  };

  typedef Vorlen::T2Map<Vorlen::TPString8, Vorlen::TUINT32, Vorlen::TPString8::Comparator> t_MaskGroups;

  AUnitFlagSet();
  virtual ~AUnitFlagSet() = default;

  AUnitFlagSet(const AUnitFlagSet&) = delete;
  AUnitFlagSet& operator=(const AUnitFlagSet&) = delete;

  // False when the file does not load (the set stays as it was). Flags past
  // 32 and groups past 6 are left out with a warning; so is a mask group
  // that names a flag the set lacks.
  Vorlen::TBOOL Load(const char* a_szFileName);
  // The first flag of the name, or -1.
  Vorlen::TINT32 GetFlagIndex(const Vorlen::TPString8& a_rName) const;
  // False without a mask group of that name.
  Vorlen::TBOOL GetMaskGroup(Vorlen::TUINT32& a_ruiMask, const Vorlen::TPString8& a_rName) const;
  // False when another flag of the index's group is set in the word; true
  // for an index in no group.
  Vorlen::TBOOL CanSetFlag(Vorlen::TUINT32 a_uiFlags, Vorlen::TINT32 a_iIndex) const;
  // ORs the mask of the index's group into the word.
  void AddGroupMask(Vorlen::TUINT32& a_ruiFlags, Vorlen::TINT32 a_iIndex) const;

  // One group of the array's strings (nothing for an empty array).
  void AddGroup(const PBPropertyValueArray* a_pArray);
  // One named mask from a "maskgroup" block.
  void AddMaskGroup(const PBProperties* a_pBlock);

  Vorlen::TINT32 GetNumFlags() const { return m_iNumFlags; }
  const Vorlen::TPString8& GetFlagName(Vorlen::TINT32 a_iIndex) const { return m_aFlagNames[a_iIndex & (MAX_NUM_FLAGS - 1)]; }
  Vorlen::TINT32 GetNumGroups() const { return m_iNumGroups; }
  const Group& GetGroup(Vorlen::TINT32 a_iIndex) const { return m_aGroups[a_iIndex < 0 ? 0 : a_iIndex % MAX_NUM_GROUPS]; }
  Vorlen::TUINT32 GetNumMaskGroups() const { return m_oMaskGroups.GetNumElements(); }

private:
  // The first group holding the index, or null.
  const Group* FindGroup(Vorlen::TINT32 a_iIndex) const;

  Vorlen::TINT32 m_iNumFlags;
  Vorlen::TPString8 m_aFlagNames[MAX_NUM_FLAGS];
  Vorlen::TINT32 m_iNumGroups;
  Group m_aGroups[MAX_NUM_GROUPS];
  t_MaskGroups m_oMaskGroups;
};
