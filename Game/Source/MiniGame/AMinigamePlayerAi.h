// The base of the mini-games' computer players: the controlled players are
// a run of slots (the first's end index and the count). The base state
// resets it on insertion and updates it every unpaused game frame, before
// the game's own update; a game's computer player replaces the slots.
#pragma once

#include "Vorlen/TObject.h"

class AMinigamePlayerAi : public Vorlen::TObject
{
  TDECLARE_CLASS(AMinigamePlayerAi, Vorlen::TObject)

public:
  AMinigamePlayerAi() = default;
  ~AMinigamePlayerAi() override = default;

  virtual void Reset() {}
  virtual void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // Controls the players first to first + count - 1.
  virtual void Init(Vorlen::TINT32 a_iFirstPlayer, Vorlen::TINT32 a_iCount)
  {
    m_iEndIndex = a_iFirstPlayer + a_iCount;
    m_iCount = a_iCount;
  }

  Vorlen::TINT32 GetEndIndex() const { return m_iEndIndex; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  Vorlen::TINT32 GetFirstPlayer() const { return m_iEndIndex - m_iCount; }

private:
  Vorlen::TINT32 m_iEndIndex = 0;
  Vorlen::TINT32 m_iCount = 0;
};
