// The base of the mini-game states.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "MiniGame/AMiniGameResult.h"

class AMiniGameState : public AGameState
{
  TDECLARE_CLASS(AMiniGameState, AGameState)

public:
  // A mini-game's result.
  typedef AMiniGameResult S1;

  AMiniGameState() = default;
  ~AMiniGameState() override = default;

  // Whether the game runs its play; kept only.
  void SetActive(Vorlen::TBOOL a_bActive) { m_bActive = a_bActive; }
  Vorlen::TBOOL IsActive() const { return m_bActive; }
  // The hooks the party result screens call; nothing yet.
  virtual void OnPreStart() {}
  virtual void Pause() {}
  virtual void PlayWinSequence() {}
  virtual void PlayLoseSequence() {}
  virtual void OnResultsShown() {}

private:
  Vorlen::TBOOL m_bActive = TTRUE;
};
