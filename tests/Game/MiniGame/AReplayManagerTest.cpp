// The replay manager: its table's nodes, a replay started from a marker (the
// level choice for several open levels, the game at once for one), the
// markers' spin, an open replay's marker (drawn, kept through hides, reached),
// its saved record with the damaged ones it refuses, and the replays' face it
// answers for while it lives.
#include "Game/GameInterface/PartyScreenSupport.h"

#include <cmath>

#include "GameInterface/Stack/AHackedQuickSave.h"
#include "MiniGame/AReplayManager.h"
#include "Services/AReplayService.h"
#include "Services/AStateStackService.h"
#include "support/TLogRecord.h"

using namespace Vorlen;

namespace {

// Fixture for the replay tests. The manager is a member, so it is built before the constructor
// body fills the game list and registers the state stack. Most tests open levels on the cow
// tipping node, ask the manager for a replay and then read the outcome from the mini game manager,
// the loader or the state stack.
class AReplayManagerTest : public partyscreens::PartyScreenTest
{
protected:
  AReplayManagerTest()
  {
    // Cow tipping stands second, so its index is 1 and can't be mistaken for a default of 0; the
    // tests below check for that 1.
    ReplaceGames({{"ADartsMiniGameState", "ADartsMiniGameState", 0, 1, 1, 4},
                  {"ACowTippingMiniGameState", "ACowTippingMiniGameState", 2, 3, 1, 1}});
    AStateStackService::Set(m_oWorld.m_pStates);
  }
  void TearDown() override
  {
    AGameLoader::ResetRequests();
    // The stack is withdrawn before the base class tears down, so the service does not point at it
    // while that happens.
    AStateStackService::Set(nullptr);
    partyscreens::PartyScreenTest::TearDown();
  }
  // Needs the name to be in the table, since FindReplay gives null for an unknown one.
  AReplayableGame& CowTipping() { return *m_oReplays.FindReplay(TPString8("cowtipping_replay")); }
  // The game asked for starts once the screen is black: the controller
  // fades the play state out and asks the loader for the game's
  // transition, which lets the black start go.
  void StartRequestedGame()
  {
    if (m_oWorld.m_pStates->GetNumStates() < 2) m_oWorld.m_pStates->PushState(new AGameState);
    EXPECT_TRUE(AMiniGameManager::IsBlackStart());
    // One update as long as the whole fade completes it, yet the screen must stay black until the
    // frames run below bring the transition.
    Games()->OnUpdate(AMiniGameManager::REQUEST_FADE_TIME);
    EXPECT_TRUE(AMiniGameManager::IsBlackStart()) << "black until the transition";
    EXPECT_GE(PartyFramesUntil([] { return !AMiniGameManager::IsBlackStart(); }), 0);
  }

  AReplayManager m_oReplays;
  testsupport::TLogRecord m_oLog;
};

}  // namespace

TEST_F(AReplayManagerTest, TheTableGivesLinkedNodesFoundByName)
{
  int iNodes = 0;
  // The walk must meet each row once: a link missing in the middle would give too few nodes.
  for (AReplayableGame* pGame = m_oReplays.GetFirstReplay(); pGame; pGame = pGame->GetNext()) iNodes++;
  EXPECT_EQ(iNodes, AReplayManager::NUM_ROWS);
  EXPECT_EQ(CowTipping().GetMiniGameName(), TPString8("ACowTippingMiniGameState"));
  EXPECT_EQ(m_oReplays.FindReplay(TPString8("no_such_replay")), nullptr);
  EXPECT_FALSE(m_oReplays.IsReplayAvailable(TPString8("cowtipping_replay"), TTRUE)) << "no level open yet";
  CowTipping().SetLevelFlag(1, 1);
  EXPECT_TRUE(m_oReplays.IsReplayAvailable(TPString8("cowtipping_replay"), TTRUE));
  // The second argument decides whether the status counts. With TTRUE a replay that is gone is
  // refused although its level is open; with TFALSE the open level is enough.
  CowTipping().SetStatus(AReplayableGame::STATUS_GONE);
  EXPECT_FALSE(m_oReplays.IsReplayAvailable(TPString8("cowtipping_replay"), TTRUE));
  EXPECT_TRUE(m_oReplays.IsReplayAvailable(TPString8("cowtipping_replay"), TFALSE));
  // Both parts of a node's state were set above, so the reset has to clear the level flag and the
  // status alike.
  m_oReplays.ResetReplays();
  EXPECT_EQ(CowTipping().GetNumAvailableLevels(), 0);
  EXPECT_EQ(CowTipping().GetStatus(), 0);
}

TEST_F(AReplayManagerTest, TwoOpenLevelsPushTheLevelChoiceOneStartsTheGameAtOnce)
{
  EXPECT_FALSE(m_oReplays.StartReplay(&CowTipping())) << "no level open";
  CowTipping().SetLevelFlag(0, 1);
  // Levels 0 and 2 leave a gap. Once level 0 is closed below, the one open level is index 2, which
  // tells the level's own index apart from its place among the open ones.
  CowTipping().SetLevelFlag(2, 1);
  EXPECT_TRUE(m_oReplays.StartReplay(&CowTipping()));
  EXPECT_NE(m_oWorld.m_pStates->FindStateOnStack("AReplayVariantSelectState"), nullptr);
  EXPECT_EQ(CowTipping().GetMiniGameIndex(), 1) << "the registered game's index, for the level names";
  EXPECT_FALSE(Games()->IsStartRequested());
  // The level choice must be off the stack and deleted, or the search after the second start would
  // still find the one pushed here.
  m_oWorld.m_pStates->ResetStack();
  AGameState::DeleteDyingStates();

  CowTipping().SetLevelFlag(0, 0);
  EXPECT_TRUE(m_oReplays.StartReplay(&CowTipping()));
  EXPECT_EQ(m_oWorld.m_pStates->FindStateOnStack("AReplayVariantSelectState"), nullptr);
  EXPECT_EQ(Games()->GetRequestedMiniGame(), TPString8("ACowTippingMiniGameState"));
  EXPECT_EQ(Games()->GetLevelIndex(), 2) << "asked for as level 3, kept from 0";
  EXPECT_TRUE(Games()->IsStartRequested());
  EXPECT_EQ(m_oReplays.GetCurrentReplay(), &CowTipping());
  // Carries the request through to its end, so that the black start is let go before the test is
  // over.
  StartRequestedGame();
}

TEST_F(AReplayManagerTest, TheRequestedReplayStartsAtItsLevelFromZeroOnceTheScreenIsBlack)
{
  CowTipping().SetLevelFlag(0, 1);
  EXPECT_TRUE(m_oReplays.StartReplay(&CowTipping()));
  EXPECT_EQ(Games()->GetLevelIndex(), 0) << "open level 1 is level index 0";
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), -1) << "not before the fade";
  // Half the fade is not enough: the loader has no game yet and the request is still held.
  Games()->OnUpdate(AMiniGameManager::REQUEST_FADE_TIME / 2.0f);
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), -1);
  EXPECT_TRUE(Games()->GetRequestedMiniGame() == TPString8("ACowTippingMiniGameState"));
  StartRequestedGame();
  EXPECT_EQ(AGameLoader::GetNextMiniGame(), 1) << "the loader takes cow tipping over";
  EXPECT_EQ(Games()->GetLevelIndex(), 0);
  EXPECT_EQ(Games()->GetMiniGameVariant(), 0);
  EXPECT_TRUE(Games()->GetRequestedMiniGame().IsEmpty()) << "the player's control and the HUD are back";
  EXPECT_FALSE(AGameMode::IsMiniGameRequested());
}

TEST_F(AReplayManagerTest, HalfASecondOfSpinTurnsAShownMarkerAQuarterTurn)
{
  m_oReplays.CreateMainGameReplayMarkers(2, 0);
  ASSERT_TRUE(CowTipping().IsMarkerShown());
  AReplayableGame* pBarn = m_oReplays.FindReplay(TPString8("barnexplore_replay"));
  EXPECT_FALSE(pBarn->IsMarkerShown()) << "not in the main game";
  // The marker turns by pi radians a second, so 0.5 seconds give about 1.571. The barn's marker is
  // not shown and keeps its angle of 0.
  m_oReplays.SpinReplayMarkers(0.5f);
  EXPECT_FLOAT_EQ(CowTipping().GetMarkerAngle(), 3.1415927f * 0.5f);
  EXPECT_EQ(pBarn->GetMarkerAngle(), 0.0f);
  m_oReplays.HideReplayMarkers();
  // If hidden markers went on turning, this second half second would bring the angle to pi.
  m_oReplays.SpinReplayMarkers(0.5f);
  EXPECT_FLOAT_EQ(CowTipping().GetMarkerAngle(), 3.1415927f * 0.5f) << "hidden markers stand still";
  m_oReplays.OnDayPhaseChanged(2);
  EXPECT_TRUE(CowTipping().IsMarkerShown()) << "back with the new phase";
  m_oReplays.CreateMainGameReplayMarkers(3, 20);
  EXPECT_FALSE(CowTipping().IsMarkerShown()) << "none in the story's window";
}

TEST_F(AReplayManagerTest, AnOpenReplaysMarkerStandsAtItsPlaceThroughHidesAndStartsItWhenReached)
{
  m_oReplays.CreateMainGameReplayMarkers(2, 0);
  // A marker can be shown without being drawn: drawing also needs an open level.
  EXPECT_FALSE(AReplayManager::IsMarkerDrawn(CowTipping())) << "no level open";
  ASSERT_TRUE(m_oReplays.SetReplayAvailable(TPString8("cowtipping_replay")));
  EXPECT_TRUE(AReplayManager::IsMarkerDrawn(CowTipping())) << "shown as soon as it opens";
  m_oReplays.HideReplayMarkers();
  EXPECT_TRUE(AReplayManager::IsMarkerDrawn(CowTipping())) << "the farm's hides leave an open replay's marker";
  EXPECT_FALSE(m_oReplays.FindReplay(TPString8("honey_collecting_replay"))->IsMarkerShown());

  // Standing at its place, upright (model z is the world's -y), turning.
  m_oReplays.SpinReplayMarkers(0.5f);
  TMatrix44 oMarker;
  // Row 3 of the matrix is the place; rows 0 and 2 are the directions of the model's x and z axes.
  AReplayManager::GetMarkerMatrix(CowTipping(), oMarker);
  const TVector4& rPlace = CowTipping().GetPosition();
  EXPECT_FLOAT_EQ(oMarker.AsBasisVector4(3).x, rPlace.x);
  EXPECT_FLOAT_EQ(oMarker.AsBasisVector4(3).z, rPlace.z);
  EXPECT_NEAR(oMarker.AsBasisVector4(2).y, -1.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(oMarker.AsBasisVector4(0).y), 0.0f, 1e-5f);
  // The absolute value leaves the direction of the turn open: a quarter turn either way lays the
  // model's x axis along the world's z.
  EXPECT_NEAR(std::fabs(oMarker.AsBasisVector4(0).z), 1.0f, 1e-5f) << "a quarter turn about the vertical";

  // Reached only after the player has been away from it: a player put back
  // at the marker on his return does not start it again.
  const TVector4 vAt(rPlace.x + 1.0f, rPlace.y, rPlace.z, 1.0f);
  // One unit from the marker counts as reached and five units as away; the two points differ only
  // in x.
  const TVector4 vAway(rPlace.x + 5.0f, rPlace.y, rPlace.z, 1.0f);
  EXPECT_EQ(m_oReplays.UpdateReplayReach(vAt), nullptr);
  EXPECT_FALSE(Games()->IsStartRequested());
  // Leaving the marker is what arms it, so the same point that gave null before now starts the
  // replay.
  EXPECT_EQ(m_oReplays.UpdateReplayReach(vAway), nullptr);
  EXPECT_EQ(m_oReplays.UpdateReplayReach(vAt), &CowTipping());
  EXPECT_TRUE(m_oLog.Saw("AReplayManager: the player reached the marker of cowtipping_replay"));
  EXPECT_EQ(Games()->GetRequestedMiniGame(), TPString8("ACowTippingMiniGameState"));
  EXPECT_EQ(Games()->GetLevelIndex(), 0);
  EXPECT_EQ(m_oReplays.UpdateReplayReach(vAt), nullptr) << "once until he leaves";
  StartRequestedGame();

  m_oReplays.DestroyReplayMarkers();
  EXPECT_FALSE(AReplayManager::IsMarkerDrawn(CowTipping()));
  // The player goes away and comes back once more, which would start the replay if the marker
  // still stood. The null that follows is therefore due to the missing marker alone.
  EXPECT_EQ(m_oReplays.UpdateReplayReach(vAway), nullptr);
  EXPECT_EQ(m_oReplays.UpdateReplayReach(vAt), nullptr) << "no marker, no replay";
}

TEST_F(AReplayManagerTest, TheRecordRoundTripsAndADamagedOneIsRefused)
{
  // Flags of 1 and 2, a status of 3 and a negative value differ from what a reset leaves, so a
  // field the record lost would show after loading.
  CowTipping().SetLevelFlag(4, 1);
  CowTipping().SetLevelFlag(5, 2);
  CowTipping().SetStatus(3);
  m_oReplays.SetReplayValues(TPString8("honey_collecting_replay"), 7, -8, 9);
  AHackedQuickSave::Buffer oBuffer(1024);
  EXPECT_TRUE(m_oReplays.Save(&oBuffer));
  // The cursor after saving is the record's length; loading must end at the same place.
  const TUINT32 uiSize = oBuffer.GetCursor();
  m_oReplays.ResetReplays();
  oBuffer.SetCursor(0);
  EXPECT_TRUE(m_oReplays.Load(&oBuffer));
  EXPECT_EQ(oBuffer.GetCursor(), uiSize);
  EXPECT_EQ(CowTipping().GetLevelFlag(4), 1);
  EXPECT_EQ(CowTipping().GetLevelFlag(5), 2);
  EXPECT_EQ(CowTipping().GetStatus(), 3);
  EXPECT_EQ(m_oReplays.GetReplayValue(TPString8("honey_collecting_replay"), 1), -8);

  // One byte too few is enough for Save to report failure.
  AHackedQuickSave::Buffer oSmall(uiSize - 1);
  EXPECT_FALSE(m_oReplays.Save(&oSmall)) << "overrun";
  // Damaged copies: another node count, a level flag of 3, a status of 5, cut short.
  const struct
  {
    TUINT32 uiOffset;
    TUINT8 uiByte;
    // The length handed to the loader: the full record for a changed byte, two bytes less for the
    // one cut short.
    TUINT32 uiSize;
  } aDamage[] = {{4, 2, uiSize}, {12, 3, uiSize}, {8, 5, uiSize}, {0, 0x59, uiSize - 2}};
  for (const auto& rDamage : aDamage)
  {
    SCOPED_TRACE(rDamage.uiOffset);
    // Each case starts from a fresh copy of the good record, so damage does not add up from one
    // case to the next.
    std::vector<TUINT8> aBytes(oBuffer.GetData(), oBuffer.GetData() + uiSize);
    aBytes[rDamage.uiOffset] = rDamage.uiByte;
    AHackedQuickSave::Buffer oDamaged(aBytes.data(), rDamage.uiSize);
    // Cleared so that the message must come from this load and not from the case before.
    m_oLog.Clear();
    EXPECT_FALSE(m_oReplays.Load(&oDamaged));
    EXPECT_TRUE(m_oLog.Saw("AReplayManager: the replay record is damaged"));
    // The flag still holds the 1 from the good load, so a refused record leaves the replays as
    // they were.
    EXPECT_EQ(CowTipping().GetLevelFlag(4), 1) << "nothing changed";
  }
}

TEST(AReplayService, TheManagerAnswersWhileItLivesAndTheSilentServiceAfter)
{
  // The quick save is declared outside the manager's scope, so its buffer can still be used once
  // the manager is gone.
  AHackedQuickSave oQuickSave;
  AHackedQuickSave::Buffer* pWorld = oQuickSave.GetBuffer(AHackedQuickSave::BUFFER_WORLD);
  const TPString8 oHoney("honey_collecting_replay");
  TUINT32 uiSize = 0;
  {
    AReplayManager oReplays;
    ASSERT_TRUE(AReplayService::IsRegistered());
    ASSERT_EQ(&AReplayService::Get(), static_cast<AReplayService*>(&oReplays));
    oReplays.SetReplayAvailable(oHoney);
    // Set through the service and read from the manager further down, which shows that both reach
    // the same replays.
    AReplayService::Get().SetReplayValues(oHoney, 7, -8, 9);
    EXPECT_TRUE(AReplayService::Get().IsReplayAvailable(oHoney, TTRUE));
    // The record goes to the quick save's buffer at its cursor, and back.
    pWorld->SetCursor(4);
    ASSERT_TRUE(AReplayService::Get().Save(oQuickSave, AHackedQuickSave::BUFFER_WORLD));
    // This is the cursor's end position, so it includes the four bytes before the record.
    uiSize = pWorld->GetCursor();
    EXPECT_GT(uiSize, 4u);
    AReplayService::Get().ResetReplays();
    EXPECT_FALSE(AReplayService::Get().IsReplayAvailable(oHoney, TFALSE));
    pWorld->SetCursor(4);
    ASSERT_TRUE(AReplayService::Get().Load(oQuickSave, AHackedQuickSave::BUFFER_WORLD));
    EXPECT_EQ(pWorld->GetCursor(), uiSize);
    EXPECT_TRUE(oReplays.IsReplayAvailable(oHoney, TTRUE));
    EXPECT_EQ(oReplays.GetReplayValue(oHoney, 1), -8);
  }
  // Gone: nothing is open, and no record is written or read.
  EXPECT_FALSE(AReplayService::IsRegistered());
  EXPECT_FALSE(AReplayService::Get().IsReplayAvailable(oHoney, TFALSE));
  pWorld->SetCursor(4);
  EXPECT_FALSE(AReplayService::Get().Save(oQuickSave, AHackedQuickSave::BUFFER_WORLD));
  EXPECT_FALSE(AReplayService::Get().Load(oQuickSave, AHackedQuickSave::BUFFER_WORLD));
  // The silent service refuses both calls without moving the cursor.
  EXPECT_EQ(pWorld->GetCursor(), 4u);
}
