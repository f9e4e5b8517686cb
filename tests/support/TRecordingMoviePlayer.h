// A movie player that shows nothing: it records the movies asked for and
// plays for as long as the test says. For its life it is the player.
#pragma once

#include <string>
#include <vector>

#include "Movie/AMoviePlayer.h"

namespace testsupport {

class TRecordingMoviePlayer : public AMoviePlayer
{
public:
  struct Played
  {
    std::string m_oName;
    Vorlen::TINT32 m_iFlags;
  };

  // Whether PlayMovie starts the movie.
  bool m_bStarts = true;
  bool m_bPlaying = false;
  int m_iStops = 0;
  std::vector<Played> m_aPlayed;

  Vorlen::TBOOL PlayMovie(const char* a_szFileName, Vorlen::TINT32 a_iFlags) override
  {
    m_aPlayed.push_back({a_szFileName ? a_szFileName : "", a_iFlags});
    m_bPlaying = m_bStarts;
    return m_bStarts;
  }
  void StopMovie() override
  {
    m_iStops++;
    m_bPlaying = false;
  }
  void SetPausedFlag(Vorlen::TBOOL) override {}
  Vorlen::TBOOL IsMoviePlaying() override { return m_bPlaying; }
  Vorlen::TBOOL GetPausedFlag() override { return TFALSE; }
  void Render(Vorlen::TFLOAT) override {}
  // The last movie asked for, or "".
  std::string Last() const { return m_aPlayed.empty() ? std::string() : m_aPlayed.back().m_oName; }
};

}  // namespace testsupport
