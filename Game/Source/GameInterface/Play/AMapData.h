// The world map's data file "Data\MinigameData\Map\mapdata.kvz": its symbol
// "Main" is a count and that many 16-byte entries (x, y, id, flag). An id
// below 100 is an icon index (u = x / 512, v = y / 256; flag 0 the whole
// map's layer, else the zoomed one); 100 to 153 a place-name label (flag 0
// the whole map centred, 1 the whole map highlighted, else the zoomed map
// centred). Reading keeps only entries the map can show: the count is
// clamped to the records the file holds, unknown icon and label ids are
// skipped with a log line.
#pragma once

#include "Vorlen/TArray.h"

namespace Vorlen {
class TKVZ;
}

class AMapData
{
public:
  struct Entry
  {
    Vorlen::TINT32 m_iX;
    Vorlen::TINT32 m_iY;
    Vorlen::TINT32 m_iId;
    Vorlen::TINT32 m_iFlag;
  };
  static_assert(sizeof(Entry) == 16);

  static constexpr const char* FILE_NAME = "Data\\MinigameData\\Map\\mapdata.kvz";
  static constexpr Vorlen::TINT32 NUM_ICON_IDS = 17;
  static constexpr Vorlen::TINT32 FIRST_LABEL_ID = 100;
  static constexpr Vorlen::TINT32 LAST_LABEL_ID = 153;
  // The label id that shows the player's own name.
  static constexpr Vorlen::TINT32 PLAYER_NAME_LABEL_ID = 153;
  // The locale string of a label id; -1 for the player's name.
  static constexpr Vorlen::TINT32 PLAYER_NAME_STRING = -1;

  static Vorlen::TBOOL IsIcon(const Entry& a_rEntry) { return a_rEntry.m_iId < FIRST_LABEL_ID; }
  static Vorlen::TFLOAT GetU(const Entry& a_rEntry) { return Vorlen::TFLOAT(a_rEntry.m_iX) / 512.0f; }
  static Vorlen::TFLOAT GetV(const Entry& a_rEntry) { return Vorlen::TFLOAT(a_rEntry.m_iY) / 256.0f; }
  // The locale string id of a label id from 100 to 153.
  static Vorlen::TINT32 GetLabelString(Vorlen::TINT32 a_iLabelId);

  // The file's entries (closed again at once); false, with no entries,
  // when the file or its symbol is missing.
  Vorlen::TBOOL Load(const char* a_szFileName);
  // The entries of a loaded file.
  Vorlen::TBOOL Read(const Vorlen::TKVZ& a_rFile);
  Vorlen::TINT32 GetNumEntries() const { return m_aEntries.Size(); }
  const Entry& GetEntry(Vorlen::TINT32 a_iIndex) const { return m_aEntries[a_iIndex]; }

private:
  Vorlen::TArray<Entry> m_aEntries;
};
