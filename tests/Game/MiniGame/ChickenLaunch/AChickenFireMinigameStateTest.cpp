// Chicken launch's life in the screens' world: its insertion starts a turn
// waiting for the countdown with the tuning's defaults; a bash left alone
// fails short and, back from the failure sequence, the turn starts again;
// a failed bash plays its row's failure sequence with its camera aiming at
// its target, and the turn after it has its music, HUD, look and ambient
// sounds back;
// the results screen closing starts the next player's turn; the dial's
// texts and its going at the throw; the insertion loads the range when it
// is not loaded (a restart follows a removal); and the removal sets the
// wind, the trees' distances and collision back, the field of view to 60
// degrees and ends every effect.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <string>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Cameras/ASSeqCameraHelper.h"
#include "FX/AGameTimeFXManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "GameInterface/Party/AAnticScoreState.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Helpers/ATreeManager.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "Services/AStateStackService.h"
#include "Sound/AAmbientSoundManager.h"
#include "Sound/AMusicManager.h"
#include "Units/Core/AWindmillHelper.h"
#include "support/TLogRecord.h"
#include "support/TRecordingEffects.h"

using namespace Vorlen;

namespace {

class AChickenFireStateTest : public partyscreens::PartyScreenTest
{
protected:
  AChickenFireStateTest()
  {
    ReplaceGames({{"AChickenFireMinigameState", "AChickenFireMinigameState", 0, 1, 1, 4}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  AChickenFireMinigameState* Insert()
  {
    AChickenFireMinigameState* pGame = new AChickenFireMinigameState;
    m_oWorld.m_pStates->PushState(pGame);
    Frame();
    return pGame;
  }
  static bool HasResults(AChickenFireMinigameState* a_pGame) { return a_pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }

  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(AChickenFireStateTest, TwoPlayersTakeTurnsWhenTheResultsClose)
{
  MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  AChickenFireMinigameState* pGame = Insert();
  AChickenFireGame& rGame = pGame->GetGame();
  ASSERT_EQ(rGame.m_iPlayerCount, 2);
  EXPECT_FLOAT_EQ(rGame.m_oTuning.m_fOverPowerBash, 0.85f);
  ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AChickenFireGame::PHASE_READY; }, 600), 0);
  EXPECT_EQ(rGame.m_iCurrentPlayer, 0);
  // Player 1's flight ends out of the lane: the results as the child.
  rGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
  rGame.m_vDirection = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  rGame.m_vChicken = TVector4(50.0f, -10.0f, 0.0f, 1.0f);
  rGame.m_fPower = 1.0f;
  rGame.m_iRingPoints = 10;
  rGame.m_iBonus = 10;
  ASSERT_GE(FramesUntil([&] { return HasResults(pGame); }, 400), 0);
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: AChickenFireMinigameState"));
  EXPECT_EQ(pGame->GetResultTable().GetPlayer(0).m_iTotal, 10);
  // The card closes: the results state goes and player 2's turn starts.
  ASSERT_GE(CloseResults(pGame, &TGetClass(AAnticScoreState)), 0);
  PartyFrame();
  EXPECT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_AWAIT_COUNTDOWN);
  EXPECT_EQ(rGame.m_iCurrentPlayer, 1);
  EXPECT_EQ(rGame.m_aiPoints[0], 10) << "no target score (-1), the bonus and 1";
}

// An over- or under-powered bash plays its own failure sequence at once,
// through its camera, which aims at its target bone, without the opaque
// overlay; the sequence over, the turn starts again with the music on.
TEST_F(AChickenFireStateTest, AFailedBashPlaysItsFailureSequenceThroughItsCamera)
{
  ACameraManager oCameras;
  AMusicManager oMusic;
  auto* pSequenceCamera = static_cast<ASSeqCameraHelper*>(oCameras.GetCameraHelper(ACameraManager::CAMERAHELPER_SSEQ));
  const struct
  {
    int iPhase;
    const char* szSequence;
    const char* szCamera;
  } aCases[] = {{AChickenFireGame::PHASE_OVER_POWER_FAIL, "cfp_overpwr_failcase", "cfpcamoverpwr"},
                {AChickenFireGame::PHASE_UNDER_POWER_FAIL, "cfp_underpwr_failcase", "cfpcamundrpwr"}};
  // The game's state stack answers for the service, as in the game.
  AStateStackService* pBefore = &AStateStackService::Get();
  AStateStackService::Set(m_oWorld.m_pStates);
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szSequence);
    AChickenFireMinigameState* pGame = Insert();
    AChickenFireGame& rGame = pGame->GetGame();
    ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AChickenFireGame::PHASE_READY; }, 600), 0);
    // The sequence's camera is current once its state binds it.
    oCameras.SetCameraHelper(pSequenceCamera);
    ASSERT_FALSE(pSequenceCamera->IsLookAtMode());
    rGame.m_iPhase = rCase.iPhase;
    Frame();
    EXPECT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_FAIL_SEQUENCE);
    EXPECT_EQ(oCameras.GetCurrentCameraHelper(), pSequenceCamera);
    EXPECT_TRUE(pSequenceCamera->IsLookAtMode());
    AGameState* pState = m_oWorld.m_pStates->FindStateOnStack("ASSeqState");
    ASSERT_NE(pState, nullptr);
    const ASSeqState* pSequence = static_cast<const ASSeqState*>(pState);
    EXPECT_STREQ(pSequence->GetSequenceName().GetString(), rCase.szSequence);
    EXPECT_STREQ(pSequence->GetCameraName().GetString(), rCase.szCamera);
    EXPECT_TRUE(pSequence->IsStartAtOnce());
    EXPECT_FALSE(pSequence->IsOpaqueOverlay());
    // The sequence goes (the music with it): the turn again, music on.
    oMusic.SetEnabled(TFALSE, TTRUE);
    m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
    EXPECT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_AWAIT_COUNTDOWN);
    EXPECT_TRUE(oMusic.IsEnabled());
    while (m_oWorld.m_pStates->GetNumStates() > 1) m_oWorld.m_pStates->PopCurrentGameState();
    Frame();
  }
  AStateStackService::Set(pBefore);
}

// Whatever the last turn left, a turn starts with the chicken's animations
// stopped and its prompt up, the range's look, the game's HUD mask, the
// ambient sounds going and the music on.
TEST_F(AChickenFireStateTest, ATurnStartPutsTheRangeBack)
{
  AGameTimeFXManager oLooks;
  fixtures::WriteBytes("chicken_looks.kvz", fixtures::WriteGameTimeFX({std::vector<fixtures::GameTimeLookDesc>(5)}, {{"OrmondRange", fixtures::GameTimeLookDesc{}}}));
  ASSERT_TRUE(oLooks.Load("chicken_looks.kvz"));
  AMusicManager oMusic;
  AAmbientSoundManager oAmbient;
  AChickenFireMinigameState* pGame = Insert();
  EXPECT_TRUE(oLooks.HasOverrideFX());
  oLooks.ClearOverrideFX();
  oMusic.SetEnabled(TFALSE, TTRUE);
  oAmbient.SetPaused(TTRUE);
  pGame->GetHUDParams().SetFlags(0);
  pGame->GetGauge().SetCaption(u"Too strong");
  pGame->StartTurn(TFALSE);
  EXPECT_TRUE(oLooks.HasOverrideFX());
  EXPECT_TRUE(oMusic.IsEnabled());
  EXPECT_FALSE(oAmbient.IsPaused());
  EXPECT_EQ(pGame->GetHUDParams().GetFlags(), AMiniGameState::HUD_FLAGS);
  ASSERT_NE(pGame->GetGauge().GetCaption().GetText(), nullptr);
  EXPECT_NE(std::u16string(pGame->GetGauge().GetCaption().GetText()), u"Too strong") << "the prompt";
}

// The portrait and the feathers show on the game's HUD layer when the
// countdown is over; the feathers show the turn's one boost and go out when
// it is used; a stall shows the boost prompt in the centre, and only in the
// frames that show it.
TEST_F(AChickenFireStateTest, PortraitFeathersAndMessageFollowTheTurn)
{
  AChickenFireMinigameState* pGame = Insert();
  AChickenFireGame& rGame = pGame->GetGame();
  EXPECT_EQ(pGame->GetFeathers().GetParent(), &pGame->GetHudLayer());
  EXPECT_EQ(pGame->GetPortrait().GetParent(), &pGame->GetHudLayer());
  ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AChickenFireGame::PHASE_READY; }, 600), 0);
  EXPECT_TRUE(pGame->GetFeathers().IsVisible());
  EXPECT_TRUE(pGame->GetPortrait().IsVisible());
  EXPECT_EQ(pGame->GetFeathers().GetNumLit(), 1);

  // Stalling in flight with the boost in hand: its prompt shows.
  rGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
  rGame.m_vDirection = TVector4(0.0f, 0.0f, -1.0f, 0.0f);
  rGame.m_vChicken = TVector4(0.0f, -10.0f, 0.0f, 1.0f);
  rGame.m_vTarget = TVector4(0.0f, -10.0f, -500.0f, 1.0f);
  rGame.m_fPower = 0.15f;
  Frame();
  ASSERT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_FLYING);
  EXPECT_TRUE(pGame->GetMessageBox().IsVisible());
  // The boost used: the feather goes out; flying on, the message goes.
  rGame.GetInput().m_bPressed = TTRUE;
  rGame.m_fPower = 1.0f;
  Frame();
  EXPECT_EQ(rGame.m_iBoostsLeft, 0);
  EXPECT_EQ(pGame->GetFeathers().GetNumLit(), 0);
  EXPECT_FALSE(pGame->GetMessageBox().IsVisible());
}

// The bash's countdown pops above the dial (its own copy of the number,
// formatted by the frame that counts) and the power label sits below it;
// the dial goes at the throw and stays gone in flight, though the game's
// HUD mask would show it; no clock stands over the portrait; the dial has
// the tuning's power marks.
TEST_F(AChickenFireStateTest, TheDialCountsAboveLabelsBelowAndGoesAtTheThrow)
{
  AChickenFireMinigameState* pGame = Insert();
  AChickenFireGame& rGame = pGame->GetGame();
  EXPECT_TRUE(pGame->GetTimeLeftHud().IsHidden());
  ACFPBashHudElement& rGauge = pGame->GetGauge();
  // The dial's marks are the tuning's.
  EXPECT_FLOAT_EQ(rGauge.m_fMinBash, rGame.m_oTuning.m_fMinBash);
  EXPECT_FLOAT_EQ(rGauge.m_fUnderPowerMark, rGame.m_oTuning.m_fUnderPowerBash);
  EXPECT_FLOAT_EQ(rGauge.m_fOverPowerMark, rGame.m_oTuning.m_fOverPowerBash);
  EXPECT_FLOAT_EQ(rGauge.m_fIdealMark, rGame.m_oTuning.m_fIdealPowerBash);
  ASSERT_GE(FramesUntil([&] { return rGame.m_iPhase == AChickenFireGame::PHASE_READY; }, 600), 0);
  EXPECT_TRUE(rGauge.GetDial().IsVisible());
  rGame.GetInput().m_bPressed = TTRUE;
  Frame();
  ASSERT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_BASHING);
  const AGUI2TextBox& rPopup = rGauge.GetPopup();
  ASSERT_NE(rPopup.GetText(), nullptr);
  EXPECT_EQ(std::u16string(rPopup.GetText()), u"5");
  EXPECT_EQ(rPopup.GetPivot(), T2GUIATTACHMENT_BOTTOMCENTER) << "above the dial";
  ASSERT_GE(FramesUntil([&] { return rGame.m_fTimer < 3.5f; }, 120), 0);
  ASSERT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_BASHING);
  EXPECT_EQ(std::u16string(rPopup.GetText()), u"4");
  ASSERT_GE(FramesUntil([&] { return rGauge.GetCaption().IsVisible(); }, 30), 0);
  EXPECT_NE(std::u16string(rGauge.GetCaption().GetText()), u"4") << "the power label, not the count";

  // Released: the dial goes and the HUD manager does not bring it back.
  rGame.m_iPhase = AChickenFireGame::PHASE_AWAIT_RELEASE;
  rGame.m_bReleased = TTRUE;
  Frame();
  Frame();
  EXPECT_FALSE(rGauge.GetDial().IsVisible());
  EXPECT_FALSE(rGauge.IsShown());
}

// A new turn starts with no effect of the last one left.
TEST_F(AChickenFireStateTest, ATurnStartEndsEveryEffect)
{
  testsupport::TRecordingEffects oEffects({"dustpuff"});
  AChickenFireMinigameState* pGame = Insert();
  ASSERT_NE(oEffects.CreateEffect(0, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f)), nullptr);
  ASSERT_EQ(oEffects.Live(), 1);
  pGame->StartTurn(TFALSE);
  EXPECT_EQ(oEffects.Live(), 0);
}

// The removal takes the range away: a restart's insertion loads it again,
// the trees' collision made for it, and a range already loaded stays.
TEST_F(AChickenFireStateTest, InsertionLoadsTheRangeUnlessItIsLoaded)
{
  std::unique_ptr<ATreeManager> pOwnTrees;
  if (!ATreeManager::GetSingleton()) pOwnTrees = std::make_unique<ATreeManager>();
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  ASSERT_NE(pTrees, nullptr);
  pTrees->SetCreateCollision(TFALSE);
  AGameLoader::Terrain_Set(AChickenFireMinigameState::TERRAIN, TTRUE, TTRUE, 0, 0, 0, 0);
  ATerrainInterface* pLoaded = AGameLoader::GetTerrain();
  ASSERT_NE(pLoaded, nullptr);
  Insert();
  EXPECT_EQ(AGameLoader::GetTerrain(), pLoaded);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  ASSERT_EQ(AGameLoader::GetCurrentTerrain(), AGameLoader::NO_TERRAIN);

  Insert();
  EXPECT_EQ(AGameLoader::GetCurrentTerrain(), TUINT32(AChickenFireMinigameState::TERRAIN));
  EXPECT_NE(AGameLoader::GetTerrain(), nullptr);
  EXPECT_FALSE(pTrees->GetCreateCollision()) << "set back once the range is loaded";
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
}

TEST_F(AChickenFireStateTest, RemovalSetsTheWindTreesFarPlaneAndFieldOfViewBackAndEndsEveryEffect)
{
  std::unique_ptr<ATreeManager> pOwnTrees;
  if (!ATreeManager::GetSingleton()) pOwnTrees = std::make_unique<ATreeManager>();
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  ASSERT_NE(pTrees, nullptr);
  pTrees->SetCollisionEnabled(TFALSE);
  pTrees->SetDistances(10.0f, 20.0f, 30.0f);
  AWindmillHelper::ms_fWindDirection = 1.25f;
  testsupport::TRecordingEffects oEffects({"dustpuff"});
  ACameraManager oCameras;
  ACamera* pCamera = oCameras.GetCurrentCamera();
  ASSERT_NE(pCamera, nullptr);
  pCamera->SetFOV(1.2f);
  Insert();
  ASSERT_NE(oEffects.CreateEffect(0, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f)), nullptr);
  EXPECT_TRUE(pTrees->IsCollisionEnabled());
  EXPECT_EQ(AWindmillHelper::ms_fWindDirection, 0.0f);
  m_oWorld.m_pStates->PopCurrentGameState();
  Frame();
  EXPECT_FALSE(pTrees->IsCollisionEnabled());
  TFLOAT afDistances[3];
  pTrees->GetDistances(afDistances[0], afDistances[1], afDistances[2]);
  EXPECT_EQ(afDistances[0], 10.0f);
  EXPECT_EQ(afDistances[1], 20.0f);
  EXPECT_EQ(afDistances[2], 30.0f);
  EXPECT_EQ(AWindmillHelper::ms_fWindDirection, 1.25f);
  // No effect outlives the game.
  EXPECT_EQ(oEffects.Live(), 0);
  EXPECT_FLOAT_EQ(pCamera->GetFOV(), AChickenFireMinigameState::START_FOV) << "60 degrees, whatever it was before";
}
