// A mini-game's result as the quests read it: the registered mini-game by
// index (-1 for one known only by name), its name, and whether the player
// lost. The mini-game states hand it on as AMiniGameState::S1.
#pragma once

#include "Core/Types.h"

struct AMiniGameResult
{
  Vorlen::TINT32 m_iMiniGame = -1;
  char m_szName[32] = {};
  Vorlen::TBOOL m_bLost = TFALSE;
};
