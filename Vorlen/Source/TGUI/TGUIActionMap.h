// The GUI's map from input doodads to action bits, kept sorted by doodad
// with at most one entry per doodad, and a value per action bit.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"

namespace Vorlen {

class TGUIActionMap : public TObject
{
  TDECLARE_CLASS(TGUIActionMap, TObject)

public:
  static constexpr TINT32 NUM_ACTION_BITS = 32;

  TGUIActionMap();

  // ORs the bits into the doodad's entry, made at its sorted place when new.
  void AddActions(TINT32 a_iDoodad, TUINT32 a_uiBits);
  // 0 when the doodad has no entry.
  TUINT32 GetActions(TINT32 a_iDoodad) const;
  // The value of the highest set bit; 0 for no bits. No value is ever
  // stored, so every value is 0.
  TINT32 GetActionValue(TUINT32 a_uiBits) const;
  // -1 when the doodad has no entry.
  TINT32 FindEntry(TINT32 a_iDoodad) const;
  TINT32 GetNumEntries() const { return m_aEntries.Size(); }

private:
  struct Entry
  {
    TINT32 iDoodad;
    TUINT32 uiBits;
  };

  TArray<Entry> m_aEntries;
  TINT32 m_aiActionValues[NUM_ACTION_BITS];
};

}  // namespace Vorlen
