// Golf in a world with units, models and a renderer: the power pointers'
// viewport over the display; its insertion makes every player's gopher
// with its shadow switched off; open play hands the ball's settings to the
// ball's steer; a hole change and the removal take the level with them and
// keep golf's own props.
#include <string>
#include <vector>

#include "FX/AParticleLibrary.h"
#include "Fixtures/GolfDataWriter.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Helpers/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "Units/AUnitManager.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TRecordingEffects.h"
#include "support/TTempFolder.h"

using namespace unitmodels;

namespace {

class AGolfUnitsTest : public UnitModelTest
{
protected:
  void SetUp() override
  {
    UnitModelTest::SetUp();
    // Shadows are effects of this type.
    m_pLibrary = std::make_unique<AParticleLibrary>("golf");
    m_pLibrary->AddEffectType("shadow", TNULL);
    ASSERT_NE(MakeUnitType("golfgopher", "AGolfGopherUnit", m_aGopherModels), nullptr);
    ASSERT_NE(MakeUnitType("golfball", "AUnitGolfProjectile", {"hat"}, {{"ASteerTraits", PropertyBlock().Add("Radius", PropertyValue::Float(0.05f))}}),
              nullptr);
  }
  void TearDown() override
  {
    // Made in the fixture's memory: it goes first.
    m_pShadows->Reset();
    m_pLibrary.reset();
    UnitModelTest::TearDown();
  }

  std::unique_ptr<AParticleLibrary> m_pLibrary;
  std::vector<std::string> m_aGopherModels = {"cowtype"};
};

// A gopher type that names no model: its units have no body.
class AGolfBodilessGopherTest : public AGolfUnitsTest
{
protected:
  AGolfBodilessGopherTest() { m_aGopherModels.clear(); }
};

// Open play with the ball out of the gopher's reach and "Up" held: the
// gopher's steer turns with the game's frames (the units' update).
struct GolfOpenPlay
{
  explicit GolfOpenPlay(AGolfMinigameState& a_rGame) : rGame(a_rGame)
  {
    rGame.OnInsertion();
    pGopher = rGame.GetPlayerScene(0).m_pGopher;
    AUnit* pBall = rGame.GetPlayerScene(0).m_pBall;
    if (!pGopher || !pBall || !pGopher->SetSteerType(&TGetClass(AGopherMoundSteer)) || !pBall->SetSteerType(&TGetClass(ABallSteer))) return;
    rGame.StartPlay();
    // A stroke course's hole, no stroke played yet.
    rGame.GetGame().m_oCourse.m_bStrokeCourse = TTRUE;
    rGame.GetGame().m_iPhase = AGolfGame::PHASE_PLAY;
    pGopher->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 0.0f, 1.0f));
    pBall->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 8.0f, 1.0f));
    bReady = true;
  }
  void Frame()
  {
    rGame.GetGame().m_aPlayers[0].m_fDigitalY = 1.0f;
    rGame.UpdatePlay(1.0f / 30.0f);
    if (pGopher->GetSteer()) pGopher->GetSteer()->OnUpdate(1.0f / 30.0f);
  }
  TVector4 GopherPosition() const
  {
    TVector4 v;
    pGopher->GetSteer()->GetPosition(v);
    return v;
  }

  AGolfMinigameState& rGame;
  AUnit* pGopher = nullptr;
  bool bReady = false;
};

}  // namespace

TEST_F(AGolfUnitsTest, TheGopherMovesWithItsBody)
{
  testsupport::TAssertCounter oHudAsserts;
  AGolfMinigameState oGame;
  GolfOpenPlay oPlay(oGame);
  ASSERT_TRUE(oPlay.bReady);
  for (int f = 0; f < 30; f++) oPlay.Frame();
  const TVector4 vMoved = oPlay.GopherPosition();
  EXPECT_GT(vMoved.x * vMoved.x + vMoved.z * vMoved.z, 0.25f) << "a second of the stick";
  EXPECT_EQ(oGame.GetGame().m_aPlayers[0].m_iBallState, AGolfPlayer::BALL_LOOSE) << "its hole goes on";
  oGame.OnRemoval();
}

// A gopher that cannot move never reaches its ball: its hole ends, and with
// the last try gone the course is over.
TEST_F(AGolfBodilessGopherTest, AGopherWithoutABodyEndsItsHoleAndTheCourse)
{
  testsupport::TAssertCounter oHudAsserts;
  testsupport::TLogRecord oLog;
  AGolfMinigameState oGame;
  GolfOpenPlay oPlay(oGame);
  ASSERT_TRUE(oPlay.bReady);
  AGolfGame& rGame = oGame.GetGame();
  rGame.m_iTries = 1;
  oPlay.Frame();
  EXPECT_EQ(rGame.m_aPlayers[0].m_iBallState, AGolfPlayer::BALL_FINISHED);
  EXPECT_TRUE(oLog.Saw("[golf] the gopher of player 0 cannot move: his hole ends"));
  for (int f = 0; f < 4 * 30 && rGame.m_iPhase == AGolfGame::PHASE_PLAY; f++) oPlay.Frame();
  EXPECT_EQ(rGame.m_iPhase, AGolfGame::PHASE_ENDED);
  oGame.OnRemoval();
}

TEST_F(AGolfUnitsTest, PowerPointersDrawInAViewportOverTheDisplay)
{
  AGolfMinigameState oGame;
  const TViewport* pOverlay = oGame.GetOverlayViewport();
  ASSERT_NE(pOverlay, nullptr);
  TRenderInterface::DISPLAYPARAMS* pDisplay = TRenderInterface::GetSingleton()->GetCurrentDisplayParams();
  EXPECT_EQ(pOverlay->GetWidth(), pDisplay ? float(pDisplay->uiWidth) : 640.0f);
  EXPECT_EQ(pOverlay->GetHeight(), pDisplay ? float(pDisplay->uiHeight) : 480.0f);
  EXPECT_EQ(pOverlay->GetMinZ(), 0.2f);
  EXPECT_EQ(pOverlay->GetMaxZ(), 1.0f);
  EXPECT_TRUE(pOverlay->IsDepthClearAllowed());
  EXPECT_FALSE(pOverlay->IsBackgroundClearAllowed());
}

TEST_F(AGolfUnitsTest, TheGopherHasItsShadowSwitchedOff)
{
  // This world has no HUD sections: the timers' asserts are its own.
  testsupport::TAssertCounter oHudAsserts;
  AGolfMinigameState oGame;
  oGame.OnInsertion();
  AUnit* pGopher = oGame.GetPlayerScene(0).m_pGopher;
  ASSERT_NE(pGopher, nullptr);
  AShadowManager::Entry* pShadow = m_pShadows->FindEntry(pGopher);
  ASSERT_NE(pShadow, nullptr) << "made at insertion";
  EXPECT_EQ(pShadow->m_pEffect, nullptr) << "and switched off";
  EXPECT_EQ(pShadow->m_vSize.x, 1.25f);
  oGame.OnRemoval();
}

TEST_F(AGolfUnitsTest, OpenPlayTunesTheBallsSteer)
{
  testsupport::TAssertCounter oHudAsserts;
  AGolfMinigameState oGame;
  oGame.OnInsertion();
  AUnit* pBall = oGame.GetPlayerScene(0).m_pBall;
  ASSERT_NE(pBall, nullptr);
  ASSERT_TRUE(pBall->SetSteerType(&TGetClass(ABallSteer)));
  oGame.StartPlay();
  ABallSteer* pSteer = static_cast<ABallSteer*>(pBall->GetSteer());
  EXPECT_FLOAT_EQ(pSteer->GetRestitution(), 0.7f);
  EXPECT_FLOAT_EQ(pSteer->GetRollThreshold(), 0.2f);
  EXPECT_FLOAT_EQ(pSteer->GetRollingFriction(), 0.3f);
  EXPECT_FLOAT_EQ(pSteer->GetImpactFriction(), 0.0f);
  EXPECT_FLOAT_EQ(pSteer->GetGravity(), 9.8f);
  oGame.OnRemoval();
}

namespace {

int GolfCountObjects(AAnimatableObjectManager& a_rObjects, const char* a_szType)
{
  AAnimatableObjectType* pType = a_rObjects.FindAnimatableObjectType(TPString8(a_szType));
  int iCount = 0;
  for (auto it = a_rObjects.GetObjects().Begin(); pType && it != a_rObjects.GetObjects().End(); ++it) iCount += it->GetType() == pType;
  return iCount;
}

}  // namespace

TEST_F(AGolfUnitsTest, AHoleChangeAndTheRemovalTakeTheLevelAndKeepGolfsProps)
{
  testsupport::TAssertCounter oHudAsserts;
  testsupport::TRecordingEffects oEffects;
  fixtures::GolfData oGolf;
  oGolf.aCourses.push_back({0, {1, 10}, {60.0f, 60.0f}, true, false, std::nullopt});
  for (const char* szFolder : {"Data", "Data/MinigameData", "Data/MinigameData/Golf"}) testsupport::TTempFolder::MakeFolder(szFolder);
  const std::vector<uint8_t> oBytes = fixtures::WriteGolfData(oGolf);
  testsupport::TTempFolder::WriteFile("Data/MinigameData/Golf/golfdata.kvz", std::string(oBytes.begin(), oBytes.end()));
  const PropertyBlock oCow = PropertyBlock().Add("Model", PropertyValue::String("cow"));
  for (const char* szType : {"golf_tee", "golf_flag", "sock_flag"}) ASSERT_NE(MakeType(szType, oCow), nullptr);
  // What the farm leaves in a level: its waving flags and its gates.
  auto LeaveFarmLevel = [&] {
    AAnimatableObjectType* pFarmFlag = MakeType("sim_golf_flag", oCow);
    ASSERT_NE(pFarmFlag, nullptr);
    MakeObject(pFarmFlag);
    new AGateManager;
  };

  AGolfMinigameState oGame;
  oGame.OnInsertion();
  ASSERT_TRUE(oGame.IsCourseLoaded());
  LeaveFarmLevel();
  oGame.OnUpdate(1.0f / 30.0f);
  for (int iHole : {1, 10})
  {
    SCOPED_TRACE(iHole);
    EXPECT_EQ(GolfCountObjects(*m_pObjects, "sim_golf_flag"), 0);
    EXPECT_EQ(AGateManager::GetSingleton(), nullptr);
    EXPECT_EQ(oEffects.m_iLocatorLists, 1) << "the last hole's effect locators went";
    ASSERT_NE(oGame.GetProp(1), nullptr);
    ASSERT_NE(oGame.GetProp(2), nullptr);
    EXPECT_EQ(GolfCountObjects(*m_pObjects, "golf_flag"), 1);
    EXPECT_EQ(GolfCountObjects(*m_pObjects, "sock_flag"), 1);
    EXPECT_EQ(oGame.GetProp(1)->GetModelInstance()->IsVisible(), iHole < 10);
    EXPECT_EQ(oGame.GetProp(2)->GetModelInstance()->IsVisible(), iHole >= 10);
    if (iHole == 10) break;
    LeaveFarmLevel();
    oGame.LoadHole();
    ASSERT_EQ(oGame.GetCurrentHoleIndex(), 1);
  }
  LeaveFarmLevel();
  oGame.OnRemoval();
  EXPECT_EQ(GolfCountObjects(*m_pObjects, "sim_golf_flag"), 0);
  EXPECT_EQ(AGateManager::GetSingleton(), nullptr);
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), AGameLoader::NO_TERRAIN);
  EXPECT_EQ(oEffects.m_iLocatorLists, 0);
}
