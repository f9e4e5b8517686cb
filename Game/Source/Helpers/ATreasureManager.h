// The treasure: coins, treasures and leaks hidden in the world, entries of a
// kind at a place, taken by the player.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class ATreasureManager : public Vorlen::TObject, public Vorlen::TSingleton<ATreasureManager>
{
  TDECLARE_CLASS(ATreasureManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_ENTRIES = 64;
  // The kind of the water leaks.
  static constexpr Vorlen::TINT32 KIND_LEAK = 3;

  struct Entry
  {
    Vorlen::TVector4 m_vPosition;
    Vorlen::TINT32 m_iKind;
    Vorlen::TBOOL m_bTaken;
  };

  ATreasureManager() = default;
  ~ATreasureManager() override = default;

  // The number of entries the world may hold (at most MAX_ENTRIES are kept).
  void CreateFreeList(Vorlen::TINT32 a_iNumEntries) { m_iCapacity = a_iNumEntries; }
  Vorlen::TINT32 GetNumEntries() const { return m_iCapacity; }
  // Every unpaused frame.
  void Update(Vorlen::TFLOAT a_fDeltaTime) {}

  // A new entry; null when full.
  Entry* AddTreasure(const Vorlen::TVector4& a_rPosition, Vorlen::TINT32 a_iKind);
  // The nearest untaken entry of the kind within the range of the point
  // whose direction from it (in x and z) has a dot above 0.8 with the
  // unit direction a_rDirection; null when none.
  Entry* FindInFront(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fRange, Vorlen::TINT32 a_iKind);
  void TakeTreasure(Entry* a_pEntry);
  // Every entry of the kind made, taken or not.
  Vorlen::TINT32 GetTotalCreated(Vorlen::TINT32 a_iKind) const
  {
    Vorlen::TINT32 iCount = 0;
    for (Vorlen::TINT32 i = 0; i < m_iNumEntries; i++) iCount += m_aEntries[i].m_iKind == a_iKind;
    return iCount;
  }
  // The untaken entries of the kind.
  Vorlen::TINT32 CountTreasures(Vorlen::TINT32 a_iKind) const;
  // The round of leaks the story is at (1 or 2; 0 before the first).
  Vorlen::TINT32 GetLeakRound() const { return m_iLeakRound; }
  void SetLeakRound(Vorlen::TINT32 a_iRound) { m_iLeakRound = a_iRound; }
  // Its record at the buffer's cursor: nothing yet; true.
  Vorlen::TBOOL Save(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL Load(AHackedQuickSave::Buffer*) { return TTRUE; }
  // Started with the main game, stopped (the treasure removed) when it goes.
  void Activate() { m_bActive = TTRUE; }
  void Deactivate() { m_bActive = TFALSE; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }

private:
  Entry m_aEntries[MAX_ENTRIES];
  Vorlen::TINT32 m_iNumEntries = 0;
  Vorlen::TINT32 m_iCapacity = 0;
  Vorlen::TINT32 m_iLeakRound = 0;
  Vorlen::TBOOL m_bActive = TFALSE;
};
