// Gate crash's data file "muddata.kvz": "AIData" (one address per computer
// player, in slot order, of its four tuning values), "Scores" (points per
// jump over the gate, per kick, per knock-out, per life left) and "Lives"
// (the starting lives of slots 0 to 3). A file that does not load leaves
// the defaults: 3 lives and every score 10; an "AIData" entry outside the
// file leaves that computer player's defaults, and a score or a life count
// outside what the result card holds its default (warned).
#pragma once

#include "Core/Types.h"
#include "MiniGame/GateCrash/AGateCrashGame.h"

class AGateCrashData
{
public:
  static constexpr const char* FILE_NAME = "Data\\MinigameData\\MudJumpers\\muddata.kvz";
  static constexpr Vorlen::TINT32 NUM_TUNING_VALUES = 4;

  // Reads the tuning of a_iNumComputers computer players; false when the
  // file does not load (the defaults stay).
  Vorlen::TBOOL Load(Vorlen::TINT32 a_iNumComputers, const char* a_szFileName = FILE_NAME);

  Vorlen::TINT32 m_aiScores[4] = {AGateCrashGame::DEFAULT_SCORE, AGateCrashGame::DEFAULT_SCORE, AGateCrashGame::DEFAULT_SCORE,
                                  AGateCrashGame::DEFAULT_SCORE};
  Vorlen::TINT32 m_aiLives[AGateCrashGame::NUM_PLAYERS] = {AGateCrashGame::DEFAULT_LIVES, AGateCrashGame::DEFAULT_LIVES,
                                                           AGateCrashGame::DEFAULT_LIVES, AGateCrashGame::DEFAULT_LIVES};
  // Per computer player: whether its entry was read, and its values.
  Vorlen::TBOOL m_abTuningRead[AGateCrashGame::NUM_PLAYERS] = {};
  Vorlen::TFLOAT m_aafTuning[AGateCrashGame::NUM_PLAYERS][NUM_TUNING_VALUES] = {};
};
