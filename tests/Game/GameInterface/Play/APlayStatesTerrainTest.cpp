// The play and map states over the small streaming terrain: the map waits
// at least a second with the load screen while the terrain streams, and
// the play state tells the time-of-day effects when the player starts in a
// barn's section.
#include "ALoadScreen.h"
#include "FX/AGameTimeFXManager.h"
#include "Fixtures/GUIDemoData.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Game/Terrain/TerrainTestSupport.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/AMapState.h"
#include "GameInterface/Play/ASimState.h"

using namespace terraintest;

namespace {

class PlayStatesTerrain : public TerrainTest
{
protected:
  void Step(float a_fDeltaTime)
  {
    m_pStates->OnUpdate(a_fDeltaTime);
    AGameState::DeleteDyingStates();
  }
};

}  // namespace

TEST_F(PlayStatesTerrain, TheMapWaitsAtLeastASecondWithTheLoadScreenWhileTheTerrainStreams)
{
  // The GUI's sections, which the map's pictures take.
  fixtures::WriteDemoGUIFiles(".");
  ASSERT_TRUE(T2GUITextureSectionManager::Open("data/gui/texsec.kvz", nullptr));
  WriteSmall();
  s_iSection = 0;
  Load(0);
  ASSERT_TRUE(Settle());
  // A level still to come: the terrain is not loaded.
  Section(1)->SetLODQueued(ATerrainLODType_High, TTRUE);
  ASSERT_FALSE(m_pTerrain->IsLoaded());
  AMapState* pMap = new AMapState;
  m_pStates->PushState(pMap);
  Step(0.1f);
  EXPECT_EQ(pMap->GetState(), AMapState::MAPSTATE_WAIT_TERRAIN);
  EXPECT_TRUE(g_oLoadScreen.IsLoadingScreen());
  ASSERT_TRUE(Settle());
  // Loaded after 0.1 s: the load screen stays until more than a second.
  for (int i = 0; i < 9; i++) Step(0.1f);
  EXPECT_EQ(pMap->GetState(), AMapState::MAPSTATE_WAIT_TERRAIN);
  EXPECT_TRUE(g_oLoadScreen.IsLoadingScreen());
  Step(0.15f);
  EXPECT_NE(pMap->GetState(), AMapState::MAPSTATE_WAIT_TERRAIN);
  EXPECT_FALSE(g_oLoadScreen.IsLoadingScreen());
  Step(0.1f);
  EXPECT_EQ(pMap->GetState(), AMapState::MAPSTATE_SHOWN);
  pMap->Remove();
  Step(0.0f);
  T2GUITextureSectionManager::Close();
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(PlayStatesTerrain, StartingInABarnsSectionSetsTheEffectsBarnFlag)
{
  AGameTimeFXManager oEffects;
  struct Case
  {
    const char* szSection;
    bool bBarn;
  };
  for (const Case& rCase : {Case{"BarnNorth", true}, Case{"barn", true}, Case{"Barnyard", true}, Case{"Hilltop", false}, Case{"Bar", false}})
  {
    fixtures::Terrain oTerrain = fixtures::SmallTerrainDescription();
    oTerrain.oSections[0].oName = rCase.szSection;
    Write(oTerrain);
    s_iSection = 0;
    Load(0);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m_pTerrain->GetSectionID(), 0);
    oEffects.SetInBarn(TFALSE);
    ASimState* pSim = new ASimState;
    m_pStates->PushState(pSim);
    EXPECT_EQ(oEffects.IsInBarn(), rCase.bBarn) << rCase.szSection;
    pSim->Remove();
    Step(0.0f);
    DestroyTerrain();
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
