// The play facts a mini-game gives, as one line ("score 30, darts_thrown 2")
// that a test compares whole.
#pragma once

#include <string>

#include "MiniGame/AMiniGameCallbacks.h"

namespace minigametest {

inline std::string PlayFactsText(AMiniGameCallbacks& a_rGame)
{
  AMiniGameCallbacks::PlayFacts oFacts;
  a_rGame.GetPlayFacts(oFacts);
  std::string oText;
  for (Vorlen::TINT32 i = 0; i < oFacts.m_iNumFacts; i++)
    oText += (i > 0 ? ", " : "") + std::string(oFacts.m_aFacts[i].szName) + " " + std::to_string(oFacts.m_aFacts[i].iValue);
  return oText;
}

}  // namespace minigametest
