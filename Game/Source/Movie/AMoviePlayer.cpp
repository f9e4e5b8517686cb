/*
 * Keeps the created flag: false from construction, true once this OnCreate has run, false again
 * after this OnDestroy.
 */
#include "Movie/AMoviePlayer.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AMoviePlayer, TTask, 0, 1)

AMoviePlayer::AMoviePlayer() : m_oEmitter(this), m_bCreated(TFALSE), m_bSettingC(TTRUE), m_bSettingA(TFALSE), m_bSettingB(TTRUE) {}

AMoviePlayer::~AMoviePlayer() = default;

TBOOL AMoviePlayer::OnCreate()
{
  m_bCreated = TTRUE;
  return TTRUE;
}

void AMoviePlayer::OnDestroy()
{
  m_bCreated = TFALSE;
}
