// Golf in a world with units, models and a renderer: the power pointers'
// quads on the recording device; its insertion makes every player's gopher
// with its shadow switched off; open play hands the ball's settings to the
// ball's steer; a hole change and the removal take the level with them and
// keep golf's own props; each hole has its look, and the removal gives back
// the time of day's.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Assets/AMaterialLibraryManager.h"
#include "D3D8/D3D8Layer.h"
#include "FX/AParticleLibrary.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/GolfDataWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/ASwirlTrackHudAniEffect.h"
#include "FX/AGameTimeFXManager.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "MiniGame/Golf/AGolfMinigameState.h"
#include "Platform/DX8/ASysShaderHAL.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TRenderInterface.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "Units/Core/AUnitManager.h"
#include "support/TAssertCounter.h"
#include "support/TLogRecord.h"
#include "support/TRecordingEffects.h"
#include "support/TSysDrawing.h"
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

  // A course of holes 1 and 10 (with bucks to collect when asked), and
  // golf's prop types.
  void WriteCourse(bool a_bBucks = false)
  {
    fixtures::GolfData oGolf;
    oGolf.aCourses.push_back({0, {1, 10}, {60.0f, 60.0f}, true, a_bBucks, std::nullopt});
    for (const char* szFolder : {"Data", "Data/MinigameData", "Data/MinigameData/Golf"}) testsupport::TTempFolder::MakeFolder(szFolder);
    const std::vector<uint8_t> oBytes = fixtures::WriteGolfData(oGolf);
    testsupport::TTempFolder::WriteFile("Data/MinigameData/Golf/golfdata.kvz", std::string(oBytes.begin(), oBytes.end()));
    const PropertyBlock oCow = PropertyBlock().Add("Model", PropertyValue::String("cow"));
    for (const char* szType : {"golf_tee", "golf_flag", "sock_flag", "barnbuck"}) ASSERT_NE(MakeType(szType, oCow), nullptr);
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

// With the Sys family on the recording device and a Direct3D context whose
// camera looks down on the course: the power pointers drawn as the overlay
// pass draws them.
class AGolfPowerPointersTest : public AGolfUnitsTest
{
protected:
  void SetUp() override
  {
    AGolfUnitsTest::SetUp();
    testsupport::EnsureSysVertexFactory(Renderer());
    m_pSysShader = new ASysShaderHAL;
    m_pSysShader->Create();
    m_pD3DContext = testsupport::MakeCurrentDrawingContext(Renderer(), m_pPreviousContext);
    // Ten metres above the gopher's place, looking down (the world's up is -y).
    TMatrix44 oCamera = TMatrix44::IDENTITY;
    oCamera.SetTranslation(TVector4(2.0f, -10.0f, 3.0f, 1.0f));
    oCamera.LookAtDirection(TVector4(0.0f, 1.0f, 0.0f, 0.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f));
    TMatrix44 oView;
    oView.Invert(oCamera);
    m_pD3DContext->SetWorldViewMatrix(oView);
    m_pD3DContext->SetModelViewMatrix(oView);
    m_pD3DContext->Update();
    ASSERT_TRUE(Renderer()->BeginScene());
  }
  void TearDown() override
  {
    if (Renderer()->IsInScene()) Renderer()->EndScene();
    Renderer()->SetCurrentRenderContext(m_pPreviousContext);
    delete m_pD3DContext;
    m_pSysShader->Invalidate();
    m_pSysShader->OnDestroy();
    m_pSysShader->Delete();
    AGolfUnitsTest::TearDown();
  }

  // The state's quads drawn with the context's view; the draws recorded.
  const D3D8Layer::DrawList& Draw(AGolfMinigameState& a_rGame)
  {
    TRenderD3DInterface::FlushShaders();
    D3D8Layer::ClearDraws(Renderer()->GetDirect3DDevice());
    Renderer()->GetTransforms().Push();
    Renderer()->GetTransforms().Top() = m_pD3DContext->GetWorldViewMatrix();
    a_rGame.DrawPowerPointers();
    Renderer()->GetTransforms().Pop();
    TRenderD3DInterface::FlushShaders();
    return D3D8Layer::GetDraws(Renderer()->GetDirect3DDevice());
  }

  ASysShaderHAL* m_pSysShader = nullptr;
  TRenderContextD3D* m_pD3DContext = nullptr;
  TRenderContext* m_pPreviousContext = nullptr;
};

// A vertex of a drawn quad (the Sys family's).
struct SysQuadVertex
{
  float x, y, z;
  uint32_t uiColour;
  float u, v;
};

std::vector<SysQuadVertex> QuadVertices(const D3D8DrawRecord& a_rDraw)
{
  const auto& rData = a_rDraw.aStreams[0].oData;
  std::vector<SysQuadVertex> aVertices(rData.size() / sizeof(SysQuadVertex));
  if (!aVertices.empty()) memcpy(aVertices.data(), rData.data(), aVertices.size() * sizeof(SysQuadVertex));
  return aVertices;
}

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

// A camera whose screen ray for the pick-up counter starts 20 m off.
class CounterRay : public interactiontest::ViewCameras
{
public:
  TBOOL GetScreenRay(const TVector2&, TVector4& a_rOrigin, TVector4& a_rDirection) const override
  {
    a_rOrigin.Set(0.0f, -2.0f, -20.0f, 1.0f);
    a_rDirection.Set(0.0f, 0.0f, 1.0f, 0.0f);
    return TTRUE;
  }
};

// A buck the gopher stands on is taken once: it flies to the counter (a
// flight and an arrival effect) and, still shown on its way, is not taken
// again while the gopher stays on it. A second buck is taken when the gopher
// reaches it.
TEST_F(AGolfUnitsTest, ABuckIsTakenOnceWhileItFliesToTheCounter)
{
  testsupport::TAssertCounter oHudAsserts;
  WriteCourse(true);
  AGolfMinigameState oGame;
  GolfOpenPlay oPlay(oGame);
  ASSERT_TRUE(oPlay.bReady);
  ASSERT_TRUE(oGame.GetCourse().m_bBucks);
  oGame.AddBuck(TVector4(0.3f, -0.5f, 0.0f, 1.0f));
  oGame.AddBuck(TVector4(0.0f, -0.5f, 4.0f, 1.0f));
  const TINT32 iBefore = m_pEffects->GetNumEffects();
  for (int f = 0; f < 5; f++) oGame.UpdatePlay(1.0f / 30.0f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), iBefore + 2) << "one flight to the counter";
  oPlay.pGopher->GetSteer()->SetPosition(TVector4(0.0f, 0.0f, 3.6f, 1.0f));
  for (int f = 0; f < 5; f++) oGame.UpdatePlay(1.0f / 30.0f);
  EXPECT_EQ(m_pEffects->GetNumEffects(), iBefore + 4) << "the second buck's";
  // The game's frames leave a taken buck to its flight towards a counter
  // 20 m off: in a second it is metres on its way, not put back on its spot.
  ASSERT_TRUE(m_pEffects->GetEffect(iBefore)->IsA(&TGetClass(ASwirlTrackHudAniEffect)));
  AAnimatableObject* pBuck = static_cast<ASwirlTrackHudAniEffect*>(m_pEffects->GetEffect(iBefore))->GetObject();
  ASSERT_NE(pBuck, nullptr);
  CounterRay oCameras;
  // Its hole loaded and going on.
  oGame.GetGame().m_bStarted = TTRUE;
  for (int f = 0; f < 30; f++)
  {
    oGame.OnUpdate(1.0f / 30.0f);
    m_pEffects->Update(1.0f / 30.0f);
  }
  TVector4 vBuck;
  pBuck->GetModelInstance()->GetPosition(vBuck);
  EXPECT_GT(TVector4::Distance(vBuck, TVector4(0.3f, -0.5f, 0.0f, 1.0f)), 1.0f);
  oGame.OnRemoval();
}

// Each gopher state's quads on the recording device: none while the gopher
// roams, the pointer before a holding gopher, and while it winds up the
// ring of 36 chunks half filled after half a second. The textures come
// from the course's pack, loaded after the insertion as the game loads it.
TEST_F(AGolfPowerPointersTest, TheQuadsFollowTheGophersStateWithTheCoursesTextures)
{
  testsupport::TAssertCounter oHudAsserts;
  testsupport::TLogRecord oLog;
  AGolfMinigameState oGame;
  oGame.OnInsertion();
  AUnit* pGopher = oGame.GetPlayerScene(0).m_pGopher;
  ASSERT_NE(pGopher, nullptr);
  ASSERT_TRUE(pGopher->SetSteerType(&TGetClass(AGopherMoundSteer)));
  pGopher->GetSteer()->SetPosition(TVector4(2.0f, 0.0f, 3.0f, 1.0f));
  pGopher->GetSteer()->SetDirection(TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  std::filesystem::create_directories("data/matlibs");
  fixtures::WriteMaterialLibrary("data/matlibs/golf_fx.mlq",
                                 {fixtures::LibraryTexture{"particles\\gopher_power_pointer.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A8R8G8B8)},
                                  fixtures::LibraryTexture{"particles\\gopher_power_chunk.tga", fixtures::MakeDDS(4, 4, fixtures::DDSFormat::A8R8G8B8)}});
  m_pMatLibs->LoadLibrary(TPString8("golf_fx"), TNULL, TFALSE);

  AGolfPlayer& rPlayer = oGame.GetGame().m_aPlayers[0];
  const struct
  {
    TINT32 iState;
    size_t uiDraws;
  } aCases[] = {{AGolfPlayer::GOPHER_ROAMING, 0}, {AGolfPlayer::GOPHER_HOLDING, 1}, {AGolfPlayer::GOPHER_WINDING_UP, 37}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iState);
    rPlayer.m_iGopherState = rCase.iState;
    rPlayer.m_fWindUpTime = 0.5f;
    const D3D8Layer::DrawList& rDraws = Draw(oGame);
    ASSERT_EQ(rDraws.size(), rCase.uiDraws);
    std::vector<SysQuadVertex> aPointer, aChunks;
    for (const D3D8DrawRecord& rDraw : rDraws)
    {
      EXPECT_EQ(rDraw.ePrimitiveType, D3DPT_TRIANGLESTRIP);
      EXPECT_NE(rDraw.apTextures[0], nullptr) << "the pack's texture";
      const std::vector<SysQuadVertex> aQuad = QuadVertices(rDraw);
      ASSERT_EQ(aQuad.size(), 4u);
      // The pointer's quad is half a chunk's (its first chunk has its colour).
      const bool bPointer = std::hypot(aQuad[0].x - aQuad[3].x, aQuad[0].z - aQuad[3].z) < 2.0f;
      std::vector<SysQuadVertex>& rInto = bPointer ? aPointer : aChunks;
      rInto.insert(rInto.end(), aQuad.begin(), aQuad.end());
    }
    if (rCase.uiDraws == 0) continue;
    // The pointer: half-size 0.5, a metre ahead of the gopher, 0.3 higher.
    ASSERT_EQ(aPointer.size(), 4u);
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    for (const SysQuadVertex& rVertex : aPointer)
    {
      fX += rVertex.x / 4.0f;
      fY += rVertex.y / 4.0f;
      fZ += rVertex.z / 4.0f;
    }
    EXPECT_NEAR(fX, 3.0f, 1e-4f);
    EXPECT_NEAR(fY, -0.3f, 1e-4f);
    EXPECT_NEAR(fZ, 3.0f, 1e-4f);
    EXPECT_NEAR(std::hypot(aPointer[0].x - fX, aPointer[0].z - fZ), 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(aPointer[0].u, 0.0f);
    EXPECT_EQ(aPointer[3].v, 1.0f);
    if (rCase.iState != AGolfPlayer::GOPHER_WINDING_UP) continue;
    // The ring: 18 chunks lit (18 - 18 cos(pi / 2)), half-size 1 around the
    // gopher; the green falls around the ring.
    ASSERT_EQ(aChunks.size(), 36u * 4u);
    int iLit = 0;
    for (size_t c = 0; c < 36; c++)
    {
      const SysQuadVertex& rCorner = aChunks[c * 4];
      if ((rCorner.uiColour >> 24) == 0xFF) iLit++;
      EXPECT_NEAR(std::hypot(rCorner.x - 2.0f, rCorner.z - 3.0f), std::sqrt(2.0f), 1e-4f) << c;
      EXPECT_NEAR(rCorner.y, -0.3f, 1e-4f);
    }
    EXPECT_EQ(iLit, 18);
  }
  EXPECT_FALSE(oLog.Saw("missing texture 'particles\\gopher_power_pointer.tga'"));
  EXPECT_FALSE(oLog.Saw("missing texture 'particles\\gopher_power_chunk.tga'"));
  oGame.OnRemoval();
  m_pMatLibs->UnloadLibrary(TPString8("golf_fx"), TFALSE);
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
  WriteCourse();
  const PropertyBlock oCow = PropertyBlock().Add("Model", PropertyValue::String("cow"));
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

TEST_F(AGolfUnitsTest, EachHoleHasItsLookAndTheRemovalGivesBackTheTimeOfDays)
{
  testsupport::TAssertCounter oHudAsserts;
  testsupport::TRecordingEffects oEffects;
  WriteCourse();
  fixtures::GameTimeLookDesc oHole1, oHole10;
  oHole1.fFogStart = 1.0f;
  oHole10.fFogStart = 10.0f;
  const std::vector<uint8_t> oLookBytes = fixtures::WriteGameTimeFX({std::vector<fixtures::GameTimeLookDesc>(5)}, {{"Golf1", oHole1}, {"Golf10", oHole10}});
  testsupport::TTempFolder::WriteFile("golf_looks.kvz", std::string(oLookBytes.begin(), oLookBytes.end()));
  AGameTimeFXManager oLooks;
  ASSERT_TRUE(oLooks.Load("golf_looks.kvz"));

  AGolfMinigameState oGame;
  oGame.OnInsertion();
  ASSERT_TRUE(oGame.IsCourseLoaded());
  oGame.OnUpdate(1.0f / 30.0f);
  ASSERT_TRUE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 1.0f);
  oGame.LoadHole();
  EXPECT_FLOAT_EQ(oLooks.GetOverrideFX().fFogStart, 10.0f);
  oGame.OnRemoval();
  EXPECT_FALSE(oLooks.HasOverrideFX());
}
