// Plays one full-screen movie through the movie player, then hands over to
// the state that follows it, which replaces it on the stack (without one
// the state is popped). OK, Cancel, Start or a left click skip it through a
// 0.5 s fade to black; every end fades back in from black over 0.75 s.
#pragma once

#include "GameInterface/Stack/AGameState.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TPString8.h"

class AMovieState : public AGameState
{
  TDECLARE_CLASS(AMovieState, AGameState)

public:
  static constexpr Vorlen::TFLOAT SKIP_FADE_TIME = 0.5f;
  static constexpr Vorlen::TFLOAT END_FADE_TIME = 0.75f;

  // a_iReplace: the end replaces this state (callers that set it give a
  // next state, and the end replaces exactly when there is one); a_iLoop:
  // the movie loops until it is skipped.
  AMovieState(const char* a_szMovieName, Vorlen::TINT32 a_iReplace, AGameState* a_pNextState, Vorlen::TINT32 a_iLoop);
  // A next state never handed on is deleted.
  ~AMovieState() override;

  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent) override;
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop) override;
  // Ends the state once the player no longer plays.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  void OnInsertion() override;
  void OnRemoval() override;

  // "Attract" in the language's own version, other names unchanged.
  static const char* LocalisedName(const char* a_szName, Vorlen::TINT32 a_iLanguage);

  const char* GetMovieName() const { return m_oMovieName.GetString(); }
  AGameState* GetNextState() const { return m_pNextState; }
  Vorlen::TBOOL IsSkipPending() const { return m_oFadeListener.IsLinked(); }

private:
  // The skip: a fade to black, and the end once it is over.
  void Skip();
  Vorlen::TBOOL Finish();
  static Vorlen::TBOOL IsFading();
  static Vorlen::TBOOL OnMovieEnd(void* a_pCaller, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL OnSkipFadeOver(void* a_pCaller, void* a_pOwner, void* a_pData);

  Vorlen::TPString8 m_oMovieName;
  AGameState* m_pNextState;
  Vorlen::TINT32 m_iLoop;
  Vorlen::TGenericListener m_oMovieEndListener;
  Vorlen::TGenericListener m_oFadeListener;
  Vorlen::TBOOL m_bFinished;
};
