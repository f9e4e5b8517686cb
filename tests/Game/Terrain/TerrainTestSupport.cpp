/*
 * Sets up the managers a terrain works with and runs frames until its streaming is done. Create or
 * Load replaces the terrain, and Settle then pumps Frame until the streamer has no active jobs and
 * the terrain reports itself loaded. The section callback reads the static s_iSection, so a test
 * moves the viewer by assigning it between frames.
 */
#include "Game/Terrain/TerrainTestSupport.h"

#include <chrono>
#include <thread>

#include "Assets/AAssetStreamer.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/AHudManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/AInstanceManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "support/TGameServices.h"

namespace terraintest {

TINT32 TerrainTest::s_iSection = -1;

void TerrainTest::SetUp()
{
  AssetTest::SetUp();
  CreateStreamer();
  // The static outlives each test; without this reset a test would start in the section the last
  // one chose.
  s_iSection = -1;
  m_pCameras = new ACameraManager;
  m_pStates = new AGameStateController;
  // The stack's bottom state, as when the controller is created.
  m_pStates->OnCreate();
  m_pTime = new AGameTimeManager;
  m_pHud = new AHudManager;
  m_pTrees = new ATreeManager;
  m_pTrees->Initialise();
  m_pRegrowth = new ARegrowthManager;
  m_pInstances = new AInstanceManager;
  m_pLighting = new AInstanceLightingHelper(16);
  // Away from the terrain: no stall unless a test asks for one.
  PlaceCamera(-1000.0f, 0.0f, -1000.0f);
  testsupport::TGameServices::Set();
}

void TerrainTest::TearDown()
{
  // The terrain goes while the managers still exist; they follow in the reverse order of their
  // creation.
  testsupport::TGameServices::Clear();
  DestroyTerrain();
  delete m_pLighting;
  delete m_pInstances;
  delete m_pRegrowth;
  delete m_pTrees;
  delete m_pHud;
  delete m_pTime;
  m_pStates->ResetStack();
  m_pStates->OnDestroy();
  delete m_pStates;
  delete m_pCameras;
  AssetTest::TearDown();
}

fixtures::SmallTerrainFiles TerrainTest::Write(const fixtures::Terrain& a_rTerrain)
{
  fixtures::SmallTerrainFiles oFiles = fixtures::WriteSmallTerrain(a_rTerrain);
  for (const auto& rFile : oFiles.oFiles) assettest::WriteFile(rFile.first, rFile.second);
  return oFiles;
}

fixtures::SmallTerrainFiles TerrainTest::WriteSmall(const fixtures::SmallTerrainOptions& a_rOptions)
{
  return Write(fixtures::SmallTerrainDescription(a_rOptions));
}

ATerrainInterface* TerrainTest::Create(TINT32 a_iStartSection, TUINT32 a_uiPreloadedCollision)
{
  // One terrain at a time: pointers from an earlier Create or Load, sections included, are dead
  // after this.
  DestroyTerrain();
  m_pTerrain = new ATerrainInterface(4, 5242880, a_uiPreloadedCollision, a_iStartSection);
  m_pTerrain->SetGetCurrentVISGroupCallback(ChosenSection);
  return m_pTerrain;
}

ATerrainInterface* TerrainTest::Load(TINT32 a_iStartSection, TBOOL a_bStreamCollision)
{
  Create(a_iStartSection);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TTRUE, a_bStreamCollision);
  return m_pTerrain;
}

void TerrainTest::DestroyTerrain()
{
  // The null left behind lets Create and TearDown both call this, and tells Frame there is no
  // terrain to update.
  delete m_pTerrain;
  m_pTerrain = nullptr;
}

void TerrainTest::Frame()
{
  if (m_pTerrain) m_pTerrain->Update();
  m_pStreamer->Update();
}

bool TerrainTest::FramesWhile(const std::function<bool()>& a_fnWait)
{
  // Files are read on the loader thread: only time bounds the wait.
  const auto oEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < oEnd)
  {
    // Checked before the frame, so a wait that is already over runs none.
    if (!a_fnWait()) return true;
    Frame();
    std::this_thread::yield();
  }
  // The last frame may have ended the wait just as the time ran out.
  return !a_fnWait();
}

bool TerrainTest::Settle()
{
  // Lets the terrain see a changed s_iSection first. Without this frame the wait could find
  // everything still idle and end at once.
  Frame();
  const bool bSettled = FramesWhile([this]() { return m_pStreamer->HasActiveJobs() || (m_pTerrain && !m_pTerrain->IsLoaded()); });
  // A settled frame: finished jobs back in their pools, a forced section let go.
  Frame();
  return bSettled;
}

void TerrainTest::PlaceCamera(TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ)
{
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  oMatrix.SetTranslation(TVector4(a_fX, a_fY, a_fZ, 1.0f));
  m_pCameras->GetCurrentCamera()->SetMatrix(oMatrix);
}

// Needs a terrain, unlike Frame, which also runs without one.
int TerrainTest::NumLoading() const
{
  int iLoading = 0;
  for (TINT32 i = 0; i < m_pTerrain->GetNumSections(); i++)
    iLoading += Section(i)->IsLODLoading(ATerrainLODType_High) + Section(i)->IsLODLoading(ATerrainLODType_Low);
  return iLoading;
}

}  // namespace terraintest
