// A recording game-loader face for the tests whose world has no terrain
// files: the scripted sequences and the terrains a game asks for are kept
// (nothing loads), and the levels it destroys counted. Set while it lives;
// the face in place before comes back at its end.
#pragma once

#include <vector>

#include "Services/AGameLoaderService.h"

namespace testsupport {

class TRecordingGameLoader : public AGameLoaderService
{
public:
  TRecordingGameLoader() : m_pPrevious(AGameLoaderService::GetLive()) { Set(this); }
  ~TRecordingGameLoader() override { Set(m_pPrevious); }
  TRecordingGameLoader(const TRecordingGameLoader&) = delete;
  TRecordingGameLoader& operator=(const TRecordingGameLoader&) = delete;

  void SetPlayerStartGoal(const char*) override {}
  void RequestScriptedSequence(Vorlen::TINT32 a_iRow) override { m_aRows.push_back(a_iRow); }
  void SetTerrain(Vorlen::TINT32 a_iTerrain, Vorlen::TBOOL, Vorlen::TBOOL, Vorlen::TINT32, Vorlen::TINT32, Vorlen::TINT32, Vorlen::TINT32) override
  {
    m_aTerrains.push_back(a_iTerrain);
  }
  void DestroyLevel() override { m_iLevelsDestroyed++; }

  std::vector<int> m_aRows;
  std::vector<int> m_aTerrains;
  int m_iLevelsDestroyed = 0;

private:
  AGameLoaderService* m_pPrevious;
};

}  // namespace testsupport
