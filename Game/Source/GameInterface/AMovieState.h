// Plays a full-screen movie ("Data/Movies/<name>.bik"), then hands over to
// the state that follows it, which replaces it on the stack (without one the
// state is popped). Movies are not played yet: the state ends at its first
// update, and logs a movie that is missing.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AGameState.h"
#include "Vorlen/TString8.h"

class AMovieState : public AGameState
{
  TDECLARE_CLASS(AMovieState, AGameState)

public:
  AMovieState(const char* a_szMovieName, Vorlen::TINT32 a_iFlags, AGameState* a_pNextState, Vorlen::TINT32 a_iOptions);
  ~AMovieState() override;

  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  const char* GetMovieName() const { return m_oMovieName.GetString(); }
  AGameState* GetNextState() const { return m_pNextState; }

private:
  Vorlen::TString8 m_oMovieName;
  AGameState* m_pNextState;
};
