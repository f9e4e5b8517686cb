// A mini-game as the game's screens name it: its title (a locale text id)
// and the texture section of its icon.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AMiniGame
{
public:
  AMiniGame(Vorlen::TINT32 a_iTitleId, const char* a_szIconName) : m_iTitleId(a_iTitleId), m_szIconName(a_szIconName) {}
  virtual ~AMiniGame() = default;

  Vorlen::TINT32 GetTitleId() const { return m_iTitleId; }
  const char* GetIconName() const { return m_szIconName; }

private:
  Vorlen::TINT32 m_iTitleId;
  const char* m_szIconName;
};
