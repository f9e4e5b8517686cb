// The registered scripted sequences: 29 rows, each a file base name (what
// activities match), the sequence's own name, its camera model, whether it
// may be skipped, its state option (1: a mini-game's intro), the time of
// day and weather it plays in, the gates it opens or closes, whether it
// shows the title card, and what the game loader needs to load its scene
// (terrain, instance set). The row index is the loader's sequence number.
#pragma once

#include "Core/Types.h"

struct ASSeqRegistryEntry
{
  // The debug menu's name.
  const Vorlen::TWCHAR* m_wszDisplayName;
  const char* m_szFileBase;
  const char* m_szSequence;
  const char* m_szCamera;
  Vorlen::TINT32 m_iSkippable;
  Vorlen::TINT32 m_iTerrain;
  Vorlen::TINT32 m_iOption;
  // Time-of-day phase (-1 none) and weather row of its settings.
  Vorlen::TINT32 m_iPhase;
  Vorlen::TINT32 m_iWeather;
  // Gate type (-1 none), open (1) or close them, restore them afterwards.
  Vorlen::TINT32 m_iGateType;
  Vorlen::TUINT8 m_uiOpenGates;
  Vorlen::TUINT8 m_uiRestoreGates;
  Vorlen::TINT32 m_iInstanceSet;
  Vorlen::TUINT8 m_uiTitleCard;
};

class ASSeqRegistry
{
public:
  static constexpr Vorlen::TINT32 NUM_ROWS = 29;

  // The last row whose file base name matches (case-insensitive); -1 none.
  static Vorlen::TINT32 FindRow(const char* a_szFileBase);
  // Null outside the table.
  static const ASSeqRegistryEntry* GetRow(Vorlen::TINT32 a_iRow) { return a_iRow >= 0 && a_iRow < NUM_ROWS ? &ms_aRows[a_iRow] : nullptr; }

  static const ASSeqRegistryEntry ms_aRows[NUM_ROWS];
};
