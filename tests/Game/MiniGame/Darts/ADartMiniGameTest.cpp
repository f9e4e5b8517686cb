// The darts state in the screens' world: without its data file, or with a
// file that lacks the records, it does not start (an error names the file)
// and frames and removal pass; with the file the player throws first and
// the game over shows the result screen once, one entry per round played
// (its label the round text with the round's number); the play facts
// follow the throws; its look, near plane and field of view go with it,
// and the phase of day it was inserted in comes back at its removal.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Fixtures/JWFWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/ParticleWriter.h"
#include "FX/AGameTimeFXManager.h"
#include "Game/MiniGame/PlayFactsSupport.h"
#include "GameInterface/Party/AAnticGameOverState.h"
#include "Helpers/AGameTimeManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Math/TMath.h"
#include "MiniGame/Darts/ADartMiniGame.h"
#include "Render/ARenderer.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;

namespace {

void WriteDartsFile(const std::vector<uint8_t>& a_rBytes)
{
  for (const char* szFolder : {"Data", "Data/MiniGameData", "Data/MiniGameData/Darts"}) testsupport::TTempFolder::MakeFolder(szFolder);
  testsupport::TTempFolder::WriteFile("Data/MiniGameData/Darts/dartsdata.kvz", std::string(a_rBytes.begin(), a_rBytes.end()));
}

class ADartMiniGameTest : public partyscreens::PartyScreenTest
{
protected:
  ADartMiniGameTest()
  {
    ReplaceGames({{"ADartMiniGame", "ADartMiniGame", 0, 1, 1, 1}});
    Games()->SetCurrentMiniGameID(0);
    Games()->SetLevelIndex(0);
    MiniGamePlayers().AddHumanPlayer(nullptr, -1);
  }
  ADartMiniGame* Insert()
  {
    ADartMiniGame* pGame = new ADartMiniGame;
    m_oWorld.m_pStates->PushState(pGame);
    return pGame;
  }

  testsupport::TLogRecord m_oLog;
};

// An element's box on the screen.
struct ScreenBox
{
  float fLeft, fTop, fRight, fBottom;
  bool Meets(const ScreenBox& a_rOther) const
  {
    return fLeft < a_rOther.fRight && a_rOther.fLeft < fRight && fTop < a_rOther.fBottom && a_rOther.fTop < fBottom;
  }
};

ScreenBox ScreenBoxOf(const T2GUIElement& a_rElement)
{
  T2GUITransform oScreen;
  a_rElement.GetScreenTransform(oScreen);
  float fWidth = 0.0f, fHeight = 0.0f;
  a_rElement.GetDimensions(fWidth, fHeight);
  const float fHalfW = 0.5f * fWidth * std::fabs(oScreen.GetScaleX()), fHalfH = 0.5f * fHeight * std::fabs(oScreen.GetScaleY());
  const TVector2& rCentre = oScreen.GetTranslation();
  return {rCentre.x - fHalfW, rCentre.y - fHalfH, rCentre.x + fHalfW, rCentre.y + fHalfH};
}

}  // namespace

TEST_F(ADartMiniGameTest, WithoutItsDataTheGameDoesNotStart)
{
  fixtures::DartsData oOtherSymbol = fixtures::DemoDartsData();
  oOtherSymbol.sSymbol = "dartsdatb";
  fixtures::DartsData oShort = fixtures::DemoDartsData();
  oShort.aRounds.resize(2);
  const std::vector<std::vector<uint8_t>> aFiles = {{}, fixtures::WriteDartsData(oOtherSymbol), fixtures::WriteDartsData(oShort)};
  for (size_t i = 0; i < aFiles.size(); i++)
  {
    SCOPED_TRACE(i);
    // No file: not the one a test before left in the program's folder.
    if (i == 0) std::remove("Data/MiniGameData/Darts/dartsdata.kvz");
    if (i > 0) WriteDartsFile(aFiles[i]);
    ADartMiniGame* pGame = Insert();
    EXPECT_TRUE(pGame->IsDataMissing());
    EXPECT_TRUE(m_oLog.Saw("darts does not start"));
    for (int f = 0; f < 30; f++) PartyFrame();
    EXPECT_EQ(pGame->GetGame().m_aPlayers[0].m_iThrown, 0);
    EXPECT_FALSE(pGame->AreResultsPushed());
    m_oWorld.m_pStates->PopState(pGame);
  }
}

TEST_F(ADartMiniGameTest, PlaysToTheResultScreen)
{
  m_oLocale.SetString(ADartsRules::TEXT_ROUND, u"Round %1");
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  ADartMiniGame* pGame = Insert();
  ASSERT_FALSE(pGame->IsDataMissing());
  ADartsGame& rGame = pGame->GetGame();
  EXPECT_EQ(rGame.m_iCurrentPlayer, 0);
  EXPECT_TRUE(rGame.m_bCogsTurn);
  // No arm plays in this world: the dart leaves the hand as the throw
  // starts. The player's first dart, then the barman's turn.
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_aPlayers[0].m_iThrown == 1; }, 3000), 0);
  EXPECT_EQ(rGame.m_iCurrentPlayer, 1);
  // The game over: the results are pushed once, one entry per round played.
  rGame.m_bGameOver = TTRUE;
  ASSERT_GE(PartyFramesUntil([&] { return pGame->FindChildState(&TGetClass(AAnticGameOverState)) != nullptr; }, 60), 0);
  EXPECT_TRUE(pGame->AreResultsPushed());
  EXPECT_FALSE(pGame->GetHudLayer().IsVisible()) << "the panels go with the game under the result screen";
  EXPECT_TRUE(m_oLog.Saw("[minigame] result: "));
  EXPECT_EQ(pGame->GetResultTable().GetPlayer(0).GetNumLines(), 1);
  EXPECT_EQ(std::u16string(pGame->GetResultTable().GetPlayer(0).m_aLines[0].m_wszLabel), u"Round 1") << "the round's number in the text's tag";
  m_oWorld.m_pStates->PopState(pGame);
}

// A game's results enter high-score table 41 once, and only on level 0.
TEST_F(ADartMiniGameTest, OnlyLevelZeroEntersItsHighScoreOnce)
{
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  for (const TINT32 iLevel : {0, 1})
  {
    SCOPED_TRACE(iLevel);
    Games()->SetLevelIndex(iLevel);
    ADartMiniGame* pGame = Insert();
    ASSERT_GE(PartyFramesUntil([&] { return pGame->GetGame().m_aPlayers[0].m_iThrown == 1; }, 3000), 0);
    AHighScoreManager::ms_iLastRecord = -1;
    pGame->GetGame().m_bGameOver = TTRUE;
    ASSERT_GE(PartyFramesUntil([&] { return pGame->AreResultsPushed(); }, 60), 0);
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, iLevel == 0 ? 41 : -1);
    AHighScoreManager::ms_iLastRecord = -1;
    pGame->GetResults();
    EXPECT_EQ(AHighScoreManager::ms_iLastRecord, -1) << "a second look at the results enters nothing";
    m_oWorld.m_pStates->PopState(pGame);
  }
}

// The panels follow the throws: the side to throw is bright and shows the
// dart's countdown, the other dims once its dart has settled; the prompt
// names each axis's press; a bonus shows its number beside the thrower's
// portrait and fades; the portraits carry the totals. Alphas are kept in
// eight bits.
TEST_F(ADartMiniGameTest, PortraitsAndBonusPopupsFollowTheThrows)
{
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  ADartMiniGame* pGame = Insert();
  ASSERT_FALSE(pGame->IsDataMissing());
  ADartsGame& rGame = pGame->GetGame();
  ASSERT_GE(PartyFramesUntil([&] { return rGame.CurrentDart().m_iState == DART_FIRST_AXIS; }, 3000), 0);
  EXPECT_NEAR(pGame->GetPortrait(0).GetAlpha(), 1.0f, 0.01f);
  EXPECT_NEAR(pGame->GetPortrait(1).GetAlpha(), 0.5f, 0.01f);
  EXPECT_TRUE(pGame->GetPortrait(0).GetFirstHalf().IsVisible());
  EXPECT_FALSE(pGame->GetTimeLeftHud().IsShown()) << "no clock over the player's portrait";
  EXPECT_EQ(pGame->GetPromptText(), ADartMiniGame::TEXT_FIRST_AXIS);
  // The HUD runs under the game's mask: the prompt stays on screen.
  PartyFrame();
  EXPECT_TRUE(pGame->GetPrompt().IsShown());
  EXPECT_TRUE(pGame->GetPrompt().GetLineBox(0).IsVisible());
  EXPECT_FALSE(pGame->GetAimHud().GetTargetLock().IsVisible());
  // Both axes fixed by presses, each after its swing has run a while.
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_fSwing1 > 0.2f; }, 3000), 0);
  rGame.m_bPress1 = TTRUE;
  ASSERT_GE(PartyFramesUntil([&] { return rGame.CurrentDart().m_iState == DART_SECOND_AXIS; }, 3000), 0);
  EXPECT_EQ(pGame->GetPromptText(), ADartMiniGame::TEXT_SECOND_AXIS);
  EXPECT_TRUE(pGame->GetAimHud().GetTargetLock().IsVisible()) << "the marker shows once the first axis is fixed";
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_fSwing2 > 0.2f; }, 3000), 0);
  ASSERT_EQ(rGame.CurrentDart().m_iState, DART_SECOND_AXIS);
  EXPECT_NE(pGame->GetAimHud().GetHorizontalBar().GetColour(), 0xFFFFFFFFu) << "the swing shows the player's tint";
  rGame.m_bPress2 = TTRUE;
  // The second fix turns the lines white again and takes the prompt away.
  ASSERT_GE(PartyFramesUntil([&] { return rGame.CurrentDart().m_iState == DART_THROW; }, 3000), 0);
  EXPECT_EQ(pGame->GetPromptText(), -1);
  EXPECT_EQ(pGame->GetAimHud().GetHorizontalBar().GetColour(), 0xFFFFFFFFu);
  EXPECT_EQ(pGame->GetAimHud().GetVerticalBar().GetColour(), 0xFFFFFFFFu);
  PartyFrame();
  EXPECT_NE(pGame->GetAimHud().GetHorizontalBar().GetColour(), 0xFFFFFFFFu) << "the throw takes the tint again";
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_iCurrentPlayer == 1; }, 3000), 0);
  EXPECT_NEAR(pGame->GetPortrait(0).GetAlpha(), 0.5f, 0.01f);
  EXPECT_NEAR(pGame->GetPortrait(1).GetAlpha(), 1.0f, 0.01f);
  EXPECT_FALSE(pGame->GetPortrait(0).GetFirstHalf().IsVisible());
  EXPECT_EQ(pGame->GetPromptText(), -1) << "the barman throws without one";
  EXPECT_FALSE(pGame->GetPrompt().GetLineBox(0).IsVisible());
  // The barman aims without the lines, his countdown running.
  ASSERT_GE(PartyFramesUntil([&] { return rGame.CurrentDart().m_iState == DART_COMPUTER_AIM; }, 3000), 0);
  const float fFull = pGame->GetPortrait(1).GetFraction();
  PartyFrame();
  ASSERT_EQ(rGame.CurrentDart().m_iState, DART_COMPUTER_AIM);
  EXPECT_FALSE(pGame->GetAimHud().GetHorizontalBar().IsVisible());
  EXPECT_TRUE(pGame->GetPortrait(1).GetFirstHalf().IsVisible());
  EXPECT_NE(pGame->GetPortrait(1).GetFraction(), fFull);

  rGame.m_aPlayers[0].m_fPopupAlpha = 1.0f;
  pGame->OnBonus(0, 12);
  EXPECT_EQ(std::u16string(pGame->GetPopup(0).GetText()), u"12");
  EXPECT_NEAR(pGame->GetPopup(0).GetAlpha(), 1.0f, 0.01f);
  for (int f = 0; f < 30; f++) PartyFrame();
  EXPECT_NEAR(pGame->GetPopup(0).GetAlpha(), 0.7f, 0.02f);
  EXPECT_NEAR(pGame->GetPopup(1).GetAlpha(), 0.0f, 0.01f);
  // Each pop-up stands beside its portrait, clear of the name under it,
  // with two digits as well.
  pGame->OnBonus(1, 11);
  for (int p = 0; p < 2; p++)
  {
    const ScreenBox oPopup = ScreenBoxOf(pGame->GetPopup(p));
    const ScreenBox oName = ScreenBoxOf(pGame->GetPortrait(p).GetNameBox());
    const ScreenBox oPortrait = ScreenBoxOf(pGame->GetPortrait(p));
    EXPECT_GT(oPopup.fRight - oPopup.fLeft, 1.0f) << p;
    EXPECT_FALSE(oPopup.Meets(oName)) << p << ": pop-up " << oPopup.fLeft << ".." << oPopup.fRight << ", name " << oName.fLeft << ".." << oName.fRight;
    EXPECT_TRUE(p == 0 ? oPopup.fLeft >= oPortrait.fRight : oPopup.fRight <= oPortrait.fLeft) << p;
  }

  rGame.m_aPlayers[0].m_iTotal = 35;
  rGame.m_aPlayers[1].m_iTotal = 20;
  pGame->OnScores();
  EXPECT_EQ(pGame->GetPortrait(0).GetScoreTicker().GetValue(), 35);
  EXPECT_EQ(pGame->GetPortrait(1).GetScoreTicker().GetValue(), 20);
  m_oWorld.m_pStates->PopState(pGame);
}

// The play facts follow the throws: the player's first dart counts as
// thrown, and each side's score is its total of the round.
TEST_F(ADartMiniGameTest, PlayFactsFollowTheThrows)
{
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  ADartMiniGame* pGame = Insert();
  ASSERT_FALSE(pGame->IsDataMissing());
  ADartsGame& rGame = pGame->GetGame();
  EXPECT_EQ(minigametest::PlayFactsText(*pGame), "score 0, score1 0, darts_thrown 0");
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_aPlayers[0].m_iThrown == 1; }, 3000), 0);
  rGame.m_aPlayers[0].m_iTotal = 25;
  rGame.m_aPlayers[1].m_iTotal = 10;
  EXPECT_EQ(minigametest::PlayFactsText(*pGame), "score 25, score1 10, darts_thrown 1");
  m_oWorld.m_pStates->PopState(pGame);
}

// The hall's look, the near plane and the board camera's field of view hold
// while the game plays and are what they were once it goes.
TEST_F(ADartMiniGameTest, ItsLookNearPlaneAndFieldOfViewGoWithIt)
{
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  AGameTimeFXManager oLooks;
  fixtures::WriteBytes("darts_looks.kvz", fixtures::WriteGameTimeFX({std::vector<fixtures::GameTimeLookDesc>(5)}, {{"DARTS", fixtures::GameTimeLookDesc{}}}));
  ASSERT_TRUE(oLooks.Load("darts_looks.kvz"));
  ARenderer oRenderer;
  oRenderer.SetNear(1.0f);
  ACameraManager oCameras;
  ACamera* pCamera = oCameras.GetCurrentCamera();
  pCamera->SetFOV(1.2f);
  ADartMiniGame* pGame = Insert();
  PartyFrame();
  EXPECT_TRUE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 0.1f);
  EXPECT_FLOAT_EQ(pCamera->GetFOV(), 45.0f * TMath::PI / 180.0f);
  m_oWorld.m_pStates->PopState(pGame);
  PartyFrame();
  EXPECT_FALSE(oLooks.HasOverrideFX());
  EXPECT_FLOAT_EQ(oRenderer.GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(pCamera->GetFOV(), 1.2f);
}

// The phase of day the game was inserted in comes back at once when it goes,
// the clock at that phase's start, whatever the clock did meanwhile.
TEST_F(ADartMiniGameTest, ItsPhaseOfDayIsBackAfterRemoval)
{
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  AGameTimeManager oTime;
  oTime.ChangePhaseOfDay(AGameTimeManager::DAY_PHASE_NIGHT, TTRUE, TFALSE);
  ADartMiniGame* pGame = Insert();
  PartyFrame();
  oTime.ChangePhaseOfDay(2, TTRUE, TFALSE);
  m_oWorld.m_pStates->PopState(pGame);
  PartyFrame();
  EXPECT_EQ(oTime.GetCurrentDayPhase(), AGameTimeManager::DAY_PHASE_NIGHT);
  EXPECT_FLOAT_EQ(oTime.GetDayTime(), AGameTimeManager::GetDayPhaseStartTime(AGameTimeManager::DAY_PHASE_NIGHT));
}

// The counters and the round banner run under the HUD: the counters hang
// 1.7 portraits down at 66 % of the screen's height, the barman's mirrored,
// and fade over half a second as the turn passes; the banner names the
// round, holds and goes.
TEST_F(ADartMiniGameTest, CountersFadeAndTheRoundBannerComesAndGoes)
{
  m_oLocale.SetString(ADartsRules::TEXT_ROUND, u"Round %1");
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  ADartMiniGame* pGame = Insert();
  ASSERT_FALSE(pGame->IsDataMissing());
  ADartsGame& rGame = pGame->GetGame();
  for (TINT32 p = 0; p < 2; p++)
  {
    const Vorlen::T2GUIRectangle& rFrame = pGame->GetCounter(p).GetFrame();
    EXPECT_FLOAT_EQ(rFrame.GetTransform().GetTranslation().y, 1.7f * pGame->GetPortrait(p).GetHeight()) << p;
    EXPECT_NEAR(rFrame.GetTransform().GetScaleY() * rFrame.GetHeight(), 0.66f * pGame->GetHudLayer().GetHeight(), 0.01f) << p;
  }
  // The barman's icons are the player's mirrored.
  EXPECT_EQ(pGame->GetCounter(0).GetIcon(9).GetUV1().x, pGame->GetCounter(1).GetIcon(9).GetUV1().z);
  EXPECT_NE(pGame->GetCounter(0).GetIcon(9).GetUV1().x, pGame->GetCounter(0).GetIcon(9).GetUV1().z);
  ASSERT_GE(PartyFramesUntil([&] { return pGame->GetRoundHud().GetTextBox().IsVisible(); }, 3000), 0);
  EXPECT_EQ(std::u16string(pGame->GetRoundHud().GetText()), u"Round 1");
  ASSERT_GE(PartyFramesUntil([&] { return rGame.m_iCurrentPlayer == 1; }, 3000), 0);
  EXPECT_TRUE(pGame->GetCounter(1).IsFading()) << "the barman's counter brightens over half a second";
  EXPECT_LT(pGame->GetCounter(1).GetCurrentAlpha(), 0.9f);
  for (int f = 0; f < 20; f++) PartyFrame();
  EXPECT_FLOAT_EQ(pGame->GetCounter(1).GetCurrentAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(pGame->GetCounter(0).GetCurrentAlpha(), 0.5f);
  ASSERT_GE(PartyFramesUntil([&] { return pGame->GetRoundHud().IsHidden(); }, 300), 0) << "the banner goes after its hold";
  EXPECT_FALSE(pGame->GetRoundHud().GetTextBox().IsVisible());
  m_oWorld.m_pStates->PopState(pGame);
}

// A press fixes an axis only while the start countdown is off the screen.
TEST_F(ADartMiniGameTest, APressDuringTheStartCountdownIsNotTaken)
{
  WriteDartsFile(fixtures::WriteDartsData(fixtures::DemoDartsData()));
  ADartMiniGame* pGame = Insert();
  ADartsGame& rGame = pGame->GetGame();
  ASSERT_GE(PartyFramesUntil([&] { return rGame.CurrentDart().m_iState == DART_FIRST_AXIS && rGame.m_fSwing1 > 0.2f; }, 3000), 0);
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  TBOOL bStop = TFALSE;
  pGame->GetStartHud().Show();
  EXPECT_FALSE(pGame->ProcessCommand(AInputCommand_Interact, &oPress, bStop));
  EXPECT_FALSE(rGame.m_bPress1);
  pGame->GetStartHud().Hide();
  EXPECT_TRUE(pGame->ProcessCommand(AInputCommand_Interact, &oPress, bStop));
  EXPECT_TRUE(rGame.m_bPress1);
  m_oWorld.m_pStates->PopState(pGame);
}
