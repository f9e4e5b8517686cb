// The end of every party mini-game: the game fades to black and falls
// silent, a wooden background shows, and the result screens (score card,
// high-score chart, trophy screen) run as this screen's children. When they
// are gone the mini-game restarts, or its own state takes over again.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "MiniGame/AMiniGameResult.h"
#include "Vorlen/TGenericListener.h"

class AMiniGameCallbacks;

class AAnticGameOverState : public AGameState
{
  TDECLARE_CLASS(AAnticGameOverState, AGameState)

public:
  enum PHASE : Vorlen::TINT32
  {
    PHASE_FADING_OUT = 0,
    PHASE_FADED = 1,
    PHASE_CREATE_RESULTS = 2,
    PHASE_RESULTS = 3,
  };
  static constexpr Vorlen::TINT32 MUSIC_WON = 2;
  static constexpr Vorlen::TINT32 MUSIC_LOST = 3;
  static constexpr Vorlen::TINT32 MUSIC_AFTER = 21;

  // The results are the mini-game's, read only.
  AAnticGameOverState(AMiniGameResult* a_pResults, Vorlen::TBOOL a_bRemoveOnly);
  ~AAnticGameOverState() override;

  // Swallows "Start" so that no pause menu opens over the results.
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  static Vorlen::TBOOL OnFadeOutFinished(void* a_pCaller, void* a_pOwner, void* a_pData);

  PHASE GetPhase() const { return PHASE(m_ePhase); }
  AGameState* GetMiniGameState() const { return m_pMiniGameState; }
  Vorlen::TFLOAT GetVolume() const { return m_fVolume; }

private:
  void SetUpFinishedGame();
  Vorlen::TBOOL CreateResultScreen(Vorlen::TFLOAT a_fDeltaTime);
  void FinishResults();
  AMiniGameCallbacks* GetOwnerMiniGame() const;
  // The game its end returns to: its owner's, or, pushed over the stack,
  // the finished game found there.
  AMiniGameCallbacks* GetReturningMiniGame() const;

  Vorlen::TINT32 m_ePhase;
  AMiniGameResult* m_pResults;
  AGameState* m_pMiniGameState;
  Vorlen::TBOOL m_bRemoveOnly;
  Vorlen::TGenericListener m_oFadeListener;
  Vorlen::TFLOAT m_fVolume;
};
