// Shared by the terrain tests: the engine of the asset tests with the asset
// streamer and its loader thread, the small terrain's files written to the
// test's folder, and the managers the terrain talks to (cameras, game
// states, game time, HUD, scenery). The viewer's section is chosen by the
// test through a callback unless a test asks for the camera's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Fixtures/TerrainWriter.h"
#include "Game/Assets/AssetTestSupport.h"
#include "Terrain/ATerrainInterface.h"

class ACameraManager;
class AGameStateController;
class AGameTimeManager;
class AHudManager;
class AInstanceLightingHelper;
class AInstanceManager;
class ARegrowthManager;
class ATreeManager;

namespace terraintest {

using namespace Vorlen;

class TerrainTest : public assettest::AssetTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes every file of the terrain; returns the files written.
  fixtures::SmallTerrainFiles Write(const fixtures::Terrain& a_rTerrain);
  fixtures::SmallTerrainFiles WriteSmall(const fixtures::SmallTerrainOptions& a_rOptions = fixtures::SmallTerrainOptions());
  // As the game loader makes it (its first two values), with the section
  // callback of the test.
  ATerrainInterface* Create(TINT32 a_iStartSection = 0, TUINT32 a_uiPreloadedCollision = 7340032);
  // Create, then LoadFromFile of the small terrain's path without waiting.
  ATerrainInterface* Load(TINT32 a_iStartSection = 0, TBOOL a_bStreamCollision = TTRUE);
  void DestroyTerrain();

  // One frame: the terrain's update, then the streamer's.
  void Frame();
  // A frame, frames until the terrain is loaded and the streamer idle, and
  // one frame more; false when that takes more than 30 seconds.
  bool Settle();
  // Frames while a_fnWait holds (bounded as Settle).
  bool FramesWhile(const std::function<bool()>& a_fnWait);

  // The callback's section (-1 keeps the current one).
  static TINT32 s_iSection;
  static TINT32 ChosenSection() { return s_iSection; }
  void PlaceCamera(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ);

  ATerrainSection* Section(TINT32 a_iIndex) const { return m_pTerrain->GetSection(a_iIndex); }
  // The number of sections with a level loading.
  int NumLoading() const;

  ATerrainInterface* m_pTerrain = nullptr;
  ACameraManager* m_pCameras = nullptr;
  AGameStateController* m_pStates = nullptr;
  AGameTimeManager* m_pTime = nullptr;
  AHudManager* m_pHud = nullptr;
  ATreeManager* m_pTrees = nullptr;
  ARegrowthManager* m_pRegrowth = nullptr;
  AInstanceManager* m_pInstances = nullptr;
  AInstanceLightingHelper* m_pLighting = nullptr;
};

}  // namespace terraintest
