// The game-state, game-time, gender, mini-game and replay activities and
// requirements.
#include <memory>
#include <vector>

#include "Game/Units/InteractionKindsSupport.h"
#include "Game/Units/InteractionServicesSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "MiniGame/AReplayManager.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Requirements/AGameTimeRequirement.h"
#include "support/TGameClock.h"

using namespace Vorlen;
using namespace interactiontest;

namespace {

// Checks requirements and activities that depend on the game's wider state: clock, phase of day,
// current state, player gender, replays and high scores. The fixture owns a time manager, and At
// puts its clock straight to a chosen moment, so no test has to let time run. Requirements are
// loaded and asked through Passes, for a verdict or for a weight, while waiting activities are
// played frame by frame and followed through their events.
class AGameStateActivitiesTest : public KindsTest
{
protected:
  void SetUp() override
  {
    KindsTest::SetUp();
    m_pTime = std::make_unique<AGameTimeManager>();
  }
  void TearDown() override
  {
    // The time manager goes before the base teardown, in the reverse order of SetUp.
    m_pTime.reset();
    KindsTest::TearDown();
  }
  // The player type is there for the gender requirement, which weighs 0 with the cow alone and 1
  // once a player takes part.
  Entries ExtraUnitTypes() const override { return {{"player", unitstest::TypeNode("player", "AUnitPlayer", "ATestHashSteer")}}; }
  // Sets phase and total time independently of each other: the phase is not worked out from the
  // time, so a caller must pass a pair that fits its case.
  void At(float a_fTotalTime, int a_iPhase = 1)
  {
    testsupport::TGameClock oClock = testsupport::TGameClock::Of(*m_pTime);
    oClock.AtPhase(a_iPhase);
    oClock.m_fTotalTime = a_fTotalTime;
    oClock.Apply(*m_pTime);
  }
  // A plain block builder, used for the gamestate, gender, replay and minigameresult keys as well
  // as for the time ones.
  static PropertyNode Time(Entries a_aKeys) { return PropertyNode::Block(a_aKeys); }

  std::unique_ptr<AGameTimeManager> m_pTime;
};

TEST_F(AGameStateActivitiesTest, TheClockIsReadAtFixedPlacesWithTwelveHoursForPm)
{
  const struct
  {
    const char* szText;
    // An am keeps the hour as it is read. A pm or no suffix adds twelve, so 06:00:00 gives 18, and
    // 12 with pm wraps round to 0.
    int iHour;
  } aCases[] = {{"06:30:00am", 6}, {"06:30:00pm", 18}, {"12:00:00am", 12}, {"12:00:00pm", 0}, {"06:00:00", 18}};
  for (const auto& rCase : aCases)
  {
    // The old manager goes first, so that requirement 0 is the one loaded for this case.
    m_pManager.reset();
    Load({{"gametime", Time({{"timeofday", PropertyNode::String(rCase.szText)}})}});
    EXPECT_EQ(static_cast<AGameTimeRequirement*>(m_pManager->GetRequirement(0))->GetHour(), rCase.iHour) << rCase.szText;
  }
}

TEST_F(AGameStateActivitiesTest, LessThanSixPmHoldsBeforeEighteenHundredOfTheDay)
{
  Load({{"gametime", Time({{"name", PropertyNode::String("evening")}, {"compare", PropertyNode::String("lessthan")}, {"timeofday", PropertyNode::String("06:00:00pm")}})},
        {"gametime", Time({{"name", PropertyNode::String("any")}, {"timeofday", PropertyNode::String("06:00:00pm")}})},
        {"gametime", Time({{"name", PropertyNode::String("notequal")}, {"compare", PropertyNode::String("notequal")}, {"timeofday", PropertyNode::String("06:00:00pm")}})},
        {"gametime", Time({{"name", PropertyNode::String("from")}, {"compare", PropertyNode::String("greaterthanequal")}, {"timeofday", PropertyNode::String("06:00:00pm")}})},
        {"gametime", Time({{"name", PropertyNode::String("night")}, {"compare", PropertyNode::String("equal")}, {"phaseofday", PropertyNode::String("night")}, {"timeofday", PropertyNode::String("06:00:00pm")}})}});
  AUnit* pCow = Spawn("cow");
  // 18:00 of the first day is 64800 game seconds: total time 600.
  const struct
  {
    float fTotal;
    int iPhase;
    // The columns follow the order of the loaded requirements. The second has no compare key and
    // always holds. The last names a phase, and the phase decides: at 601 it still holds under
    // "equal", though the time is past 18:00.
    bool abHolds[5];
  } aCases[] = {{599.0f, 2, {true, true, true, false, false}}, {600.0f, 4, {false, true, false, true, true}}, {601.0f, 4, {false, true, true, true, true}}};
  for (const auto& rCase : aCases)
    for (int i = 0; i < 5; i++)
    {
      At(rCase.fTotal, rCase.iPhase);
      EXPECT_EQ(Passes(i, {pCow}), Verdicts{rCase.abHolds[i]}) << rCase.fTotal << " " << i;
    }
}

TEST_F(AGameStateActivitiesTest, WaitingForAPhaseOrForTwoStatesInTurn)
{
  RewardStates oStates;
  AUnit* pCow = Spawn("cow");
  AInteractionSequence* pSequence = Play({{"gametime", Time({{"action", PropertyNode::String("wait")}, {"phase", PropertyNode::String("dusk")}})},
                                          {"gamestate", Time({{"state1", PropertyNode::String("ASimState")}, {"state2", PropertyNode::String("AMapState")}})}},
                                         {pCow});
  ASSERT_NE(pSequence, nullptr);
  ActivityEvents oEvents;
  // Phase 2 is not dusk, so two frames pass with the wait still open. Phase 3 then ends it.
  At(100.0f, 2);
  Frame();
  Frame();
  EXPECT_EQ(oEvents.m_aKinds, std::vector<int>{1});
  At(100.0f, 3);
  // The second state first is no matter; then the first, then the second.
  for (const char* szState : {"AMapState", "AMapState", "ASimState", "AMapState"})
  {
    oStates.m_oCurrent = szState;
    Frame();
  }
  EXPECT_EQ(oEvents.m_aKinds, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(AGameStateActivitiesTest, GenderReplayAndHighScoreWeighTheInteraction)
{
  APlayerProfileManager oProfiles;
  AHighScoreManager oScores;
  AReplayManager oReplays;
  oReplays.SetReplayAvailable(TPString8("cowtipping_replay"));
  AHighScoreRecord* pRecord = oScores.GetRecord(3);
  ASSERT_NE(pRecord, nullptr);
  // Record 3 has 300 as its best score, which is greater than 100 and gives weight 1. Record 4 is
  // left unfilled and equals 0, which gives weight 1 too.
  const int aiScorers[AHighScoreRecord::NUM_ROWS] = {12, -1, 14, -2, 15};
  const float afScores[AHighScoreRecord::NUM_ROWS] = {300.0f, 150.0f, 90.0f, 80.0f, 10.0f};
  for (int i = 0; i < AHighScoreRecord::NUM_ROWS; i++)
  {
    pRecord->m_aiPlayers[i] = aiScorers[i];
    pRecord->m_afScores[i] = afScores[i];
  }
  oProfiles.SetMainGender(1);
  Load({{"gender", Time({{"name", PropertyNode::String("female")}, {"gender", PropertyNode::String("female")}})},
        {"replay", Time({{"name", PropertyNode::String("darts")}, {"minigame", PropertyNode::String("cowtipping_replay")}})},
        {"replay", Time({{"name", PropertyNode::String("golf")}, {"minigame", PropertyNode::String("golf")}})},
        {"replay", Time({{"name", PropertyNode::String("nogolf")}, {"minigame", PropertyNode::String("golf")}, {"invert", PropertyNode::Bool(true)}})},
        {"minigameresult", Time({{"name", PropertyNode::String("best")}, {"gameindex", PropertyNode::Int(3)}, {"compare", PropertyNode::String("greaterthan")}, {"highscoreval", PropertyNode::Float(100.0f)}})},
        {"minigameresult", Time({{"name", PropertyNode::String("none")}, {"gameindex", PropertyNode::Int(4)}, {"compare", PropertyNode::String("equal")}, {"highscoreval", PropertyNode::Float(0.0f)}})},
        {"minigameresult", Time({{"name", PropertyNode::String("record")}, {"minigame", PropertyNode::String("darts")}})}});
  AUnit* pCow = Spawn("cow");
  AUnit* pPlayer = Spawn("player");
  const struct
  {
    int iRequirement;
    std::vector<AUnit*> aUnits;
    // A replay that is not available weighs -1, not 0, and the inverted form of the same
    // requirement weighs 2, which is 1 - (-1).
    float fWeight;
  } aCases[] = {{0, {pCow}, 0.0f}, {0, {pCow, pPlayer}, 1.0f}, {1, {pCow}, 1.0f},  {2, {pCow}, -1.0f},
                {3, {pCow}, 2.0f}, {4, {pCow}, 1.0f},          {5, {pCow}, 1.0f}, {6, {pCow}, 0.0f}};
  for (const auto& rCase : aCases)
  {
    // The start value is none of the expected weights, so a requirement that leaves the weight
    // unwritten fails here.
    float fWeight = -5.0f;
    Passes(rCase.iRequirement, rCase.aUnits, &fWeight);
    EXPECT_FLOAT_EQ(fWeight, rCase.fWeight) << rCase.iRequirement << " " << rCase.aUnits.size();
  }
}

}  // namespace
