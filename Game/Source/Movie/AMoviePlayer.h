// The base of the movie players: a singleton task that shows full-screen
// movies. The renderer draws the playing movie with Render in place of the
// world; the movie state starts and stops it and polls IsMoviePlaying.
#pragma once

#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AMoviePlayer : public Vorlen::TTask, public Vorlen::TSingleton<AMoviePlayer>
{
  TDECLARE_CLASS(AMoviePlayer, Vorlen::TTask)

public:
  AMoviePlayer();
  ~AMoviePlayer() override;

  Vorlen::TBOOL OnCreate() override;
  void OnDestroy() override;

  // Opens "Data/Movies/<name>.bik" and shows its first frame; false when it
  // cannot be shown. The flags are not used (movies do not loop).
  virtual Vorlen::TBOOL PlayMovie(const char* a_szFileName, Vorlen::TINT32 a_iFlags) = 0;
  virtual void StopMovie() = 0;
  virtual void SetPausedFlag(Vorlen::TBOOL a_bPaused) = 0;
  virtual void SetSettingA(Vorlen::TBOOL a_bValue) { m_bSettingA = a_bValue; }
  virtual Vorlen::TBOOL IsMoviePlaying() = 0;
  virtual Vorlen::TBOOL GetPausedFlag() = 0;
  virtual Vorlen::TBOOL GetSettingC() { return m_bSettingC; }
  virtual void SetSettingB(Vorlen::TBOOL a_bValue) { m_bSettingB = a_bValue; }
  virtual void SetSettingC(Vorlen::TBOOL a_bValue) { m_bSettingC = a_bValue; }
  // Draws the current frame of the movie.
  virtual void Render(Vorlen::TFLOAT a_fDeltaTime) = 0;
  virtual void ReservedA(void*) {}
  virtual void ReservedB(void*) {}

  // Listeners such as the movie state connect here; the player throws nothing.
  Vorlen::TGenericEmitter& GetEmitter() { return m_oEmitter; }
  Vorlen::TBOOL IsPlayerCreated() const { return m_bCreated; }
  Vorlen::TBOOL GetSettingA() const { return m_bSettingA; }
  Vorlen::TBOOL GetSettingB() const { return m_bSettingB; }

protected:
  Vorlen::TGenericEmitter m_oEmitter;
  Vorlen::TBOOL m_bCreated;
  Vorlen::TBOOL m_bSettingC;
  Vorlen::TBOOL m_bSettingA;
  Vorlen::TBOOL m_bSettingB;
};
