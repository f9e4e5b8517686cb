// The ending of the story: the credits, the closing sequence, a save of the
// completed game, a closing message chosen by the player's achievements,
// then back to the front end. Each step pushes a state and waits until it
// has gone.
#pragma once

#include "GameInterface/Stack/AGameState.h"

class AUnit;

class AEndGameState : public AGameState
{
  TDECLARE_CLASS(AEndGameState, AGameState)

public:
  static constexpr Vorlen::TINT32 TERRAIN_SS10 = 55;
  static constexpr Vorlen::TINT32 TERRAIN_SS11 = 56;

  AEndGameState() = default;
  ~AEndGameState() override = default;

  Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() override { return TFALSE; }
  void OnInsertion() override;
  // The next step of the ending.
  void OnActivate() override;

  Vorlen::TINT32 GetStep() const { return m_iStep; }
  // The closing message's text for the player's achievements.
  static Vorlen::TINT32 GetClosingTextId(Vorlen::TBOOL a_bChampion, Vorlen::TBOOL a_bBarnDetail);
  // The player during the ending: hidden with its attachments, flags 0x08
  // and 0x04 cleared, its animation controllers on.
  static void HidePlayerForTheEnding(AUnit* a_pPlayer);

private:
  void RunStep(Vorlen::TINT32 a_iStep);

  Vorlen::TINT32 m_iStep = 0;
};
