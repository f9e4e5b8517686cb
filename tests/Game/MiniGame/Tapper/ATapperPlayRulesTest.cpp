// The tapper's bartender, customers, dancer and floating points on the
// demo tuning: a lane change waiting out the cooldown in the queue, the
// overfilled and the early throw, the stick's one lane per push; the start
// goals tried in order (and the search's bound), customers pushed out by
// their first mug, reaching the bar, held up behind a pushed one, dodging
// him, an empty taken from the hand, the kinds' weights, no spawns under
// the dancer; his warning and climb, his jumps, the music's fade; the
// points texts.
#include <algorithm>

#include "Game/MiniGame/Tapper/TapperTestScene.h"
#include "MiniGame/Tapper/ATapperCommandHandler.h"

using namespace Vorlen;
using tappertest::LanePoint;

namespace {

// Fixture that is also the command handler the queue replays into: Drain calls HandleCommand on
// this object, which passes the command to ATapperRules with m_oGame. A stored command thus takes
// the same route as a fresh one. The tests share the game, the level file and the recording scene
// of the base class.
class ATapperPlayTest : public tappertest::ATapperRulesTest, public ATapperCommandHandler
{
protected:
  TBOOL HandleCommand(AInputCommand a_eCommand, TINT32 a_iEventType, TBOOL& a_rbDrain) override
  {
    return ATapperRules::HandleCommand(m_oGame, a_eCommand, a_iEventType, a_rbDrain);
  }
  // Issues a fresh command the way a frame would. Older queued commands are drained first so that
  // they keep their turn, then the new one goes in with bDrain false. That flag tells the queue to
  // store the command if it cannot be carried out; with true it would count as a replay and not be
  // stored again.
  TBOOL Send(AInputCommand a_eCommand, TINT32 a_iEventType)
  {
    m_oGame.m_oQueue.Drain(*this);
    TBOOL bDrain = TFALSE;
    return HandleCommand(a_eCommand, a_iEventType, bDrain);
  }
  // Frames with the queue drained first, as the state's frame does.
  void PlayFrames(int a_iCount)
  {
    for (int i = 0; i < a_iCount; i++)
    {
      m_oGame.m_oQueue.Drain(*this);
      Frames(1);
    }
  }
  void StartFourLanes()
  {
    m_oFile.aLevels[0].aiInts[2] = 4;
    Start();
    // Customers who came in with Start would disturb the distances the tests set up, so the lanes
    // are emptied and each test places its own with Put.
    ATapperRules::RemoveAllCustomers(m_oGame);
  }
  // A customer of the pool put into a lane as he stands, nobody else to come.
  int Put(int a_iCustomer, int a_iLane, float a_fX, int a_iState)
  {
    m_oGame.m_iSpawned = 1000;
    TapperCustomer& rCustomer = m_oGame.m_aCustomers[a_iCustomer];
    rCustomer = TapperCustomer();
    // The pool is laid out in blocks of PER_KIND slots, one block per kind, so the slot number
    // decides the kind and the two must agree.
    rCustomer.m_iKind = a_iCustomer / ATapperGame::PER_KIND;
    rCustomer.m_bActive = TTRUE;
    rCustomer.m_iLane = a_iLane;
    rCustomer.m_vPosition = rCustomer.m_vPrevious = rCustomer.m_vDodgeOrigin = LanePoint(a_fX, a_iLane);
    rCustomer.m_iState = a_iState;
    rCustomer.m_fPushSpeed = m_oGame.GetFloat(33);
    // Writing the slot directly bypasses SpawnCustomer, so both counts are kept in step by hand.
    // Lanes count from 1 and the array from 0: lane 1 is entry 0. The slot must be free
    // beforehand, since putting a customer into an occupied one would count him twice.
    m_oGame.m_iActive++;
    m_oGame.m_aiLaneActive[a_iLane - 1]++;
    return a_iCustomer;
  }
  // A mug in the customer's hand, full or emptied.
  int GiveMug(int a_iCustomer, bool a_bEmpty)
  {
    // Needs a customer already placed by Put, because lane and position are read from him. The mug
    // is taken through SlideMug and then turned into a held one. The link runs both ways,
    // m_iHolder on the mug and m_iMug on the customer, and both ends have to be set.
    const int m = SlideMug(m_oGame.m_aCustomers[a_iCustomer].m_iLane, 0.0f);
    TapperMug& rMug = m_oGame.m_aMugs[m];
    rMug.m_iState = TapperMug::IN_HAND;
    rMug.m_vVelocity = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
    rMug.m_iHolder = a_iCustomer;
    rMug.m_bFullShown = !a_bEmpty;
    rMug.m_bEmptyShown = a_bEmpty;
    rMug.m_vPosition = rMug.m_vPrevious = m_oGame.m_aCustomers[a_iCustomer].m_vPosition;
    m_oGame.m_aCustomers[a_iCustomer].m_iMug = m;
    return m;
  }
  // Searches the scene's log for an entry of the form actor:index:animation. A match anywhere in
  // the log counts, so this tells that the animation was started at some time, not that it is
  // playing now.
  bool Saw(int a_iCustomer, const std::string& a_rAnimation) const
  {
    const std::string oEntry = std::to_string(ATapperWorld::ACTOR_CUSTOMER) + ":" + std::to_string(a_iCustomer) + ":" + a_rAnimation;
    return std::find(m_oScene.m_aAnimations.begin(), m_oScene.m_aAnimations.end(), oEntry) != m_oScene.m_aAnimations.end();
  }
  // Puts the bartender at the tap of his current lane without the run there. The lane is counted
  // from 1, the tap array from 0.
  void ToTap() { m_oGame.m_oBartender.m_vPosition = m_oGame.m_oLanes.m_avTap[m_oGame.m_oBartender.m_iLane - 1]; }
  // Gives the lowest slot holding a full sliding mug, or -1 when there is none. Held mugs and
  // empties on their way back do not count.
  int SlidingMug() const
  {
    for (int m = 0; m < ATapperGame::NUM_MUGS; m++)
      if (m_oGame.m_aMugs[m].m_iState == TapperMug::SLIDING_FULL) return m;
    return -1;
  }
};

}  // namespace

// The bartender

TEST_F(ATapperPlayTest, ALaneChangeInTheCooldownHappensFromTheQueueWhenItEnds)
{
  StartFourLanes();
  EXPECT_TRUE(Send(AInputCommand_ForwardWithUp, 0));
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 3);
  Send(AInputCommand_ForwardWithUp, 1);
  ToTap();
  // The call returns true although the lane does not change: a command put into the queue counts
  // as handled. Whether it was carried out shows in the lane and the queue's count.
  EXPECT_TRUE(Send(AInputCommand_ForwardWithUp, 0));
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 3) << "float[41] = 0.25 s of cooldown";
  EXPECT_EQ(m_oGame.m_oQueue.GetCount(), 1);
  PlayFrames(3);
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 3);
  // The 0.25 s run out somewhere between the third and the ninth frame. The drain before each
  // frame tries the stored press again until it succeeds, and then it leaves the queue.
  PlayFrames(6);
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 4);
  EXPECT_TRUE(m_oGame.m_oQueue.IsEmpty());
}

TEST_F(ATapperPlayTest, ShootHeldPastTheTopThrowsByItselfAndTheReleaseDoesNothing)
{
  StartFourLanes();
  EXPECT_TRUE(Send(AInputCommand_Shoot, 0));
  EXPECT_EQ(m_oGame.m_oBartender.m_iAction, 1);
  EXPECT_EQ(m_oScene.m_aCues.back(), ATapperGame::CUE_FILL);
  // (t - 0.2) x float[35] reaches 1 after 0.87 s.
  PlayFrames(24);
  EXPECT_EQ(m_oGame.m_oBartender.m_iAction, 1);
  // The automatic throw at 0.87 s has to fall after frame 24 and no later than frame 30, which
  // holds for frames of about 0.03 s. A different frame length in the fixture would break these
  // counts.
  PlayFrames(6);
  const int m = SlidingMug();
  ASSERT_GE(m, 0) << "thrown by itself";
  EXPECT_EQ(m_oGame.m_aMugs[m].m_iPoints, 50) << "int[4]: the best quality";
  EXPECT_TRUE(m_oGame.m_oBartender.m_bOverfill);
  // The mug has already left, so this release merely clears m_bOverfill. It is neither taken as a
  // second throw nor stored in the queue, where it would come back later.
  EXPECT_TRUE(Send(AInputCommand_Shoot, 1));
  EXPECT_FALSE(m_oGame.m_oBartender.m_bOverfill);
  EXPECT_TRUE(m_oGame.m_oQueue.IsEmpty());
  EXPECT_EQ(m_oGame.m_iNumInPlay, 1) << "no second mug";
}

TEST_F(ATapperPlayTest, AFillReleasedWithinFifthOfASecondThrowsAtTheLeastSpeed)
{
  StartFourLanes();
  Send(AInputCommand_Shoot, 0);
  PlayFrames(3);
  Send(AInputCommand_Shoot, 1);
  // The release switches the action at once, but the mug is looked for after one more frame, when
  // it is sliding.
  EXPECT_EQ(m_oGame.m_oBartender.m_iAction, 3);
  PlayFrames(1);
  const int m = SlidingMug();
  ASSERT_GE(m, 0);
  EXPECT_FLOAT_EQ(m_oGame.m_aMugs[m].m_vVelocity.Magnitude(), 3.0f);
  EXPECT_EQ(m_oGame.m_aMugs[m].m_iPoints, 10);
  // The speed over the time at the tap, clamped to float[33]..float[34].
  const float afCases[][2] = {{0.0f, 3.0f}, {0.2f, 3.0f}, {0.5f, 5.7f}, {2.0f, 9.0f}};
  // The fill is (t - 0.2) x 1.5, held to 0..1, and the speed runs from 3 to 9 with it. At 0.5 s
  // the fill is 0.45, giving 3 + 0.45 x 6 = 5.7. At 2.0 s it would be 2.7, is held to 1 and gives
  // 9.
  for (const auto& rCase : afCases) EXPECT_NEAR(ATapperRules::GetThrowSpeed(m_oGame, rCase[0]), rCase[1], 1e-5f) << rCase[0];
}

TEST_F(ATapperPlayTest, TheStickChangesLaneOncePerPush)
{
  StartFourLanes();
  TBOOL bDrain = TFALSE;
  EXPECT_TRUE(ATapperRules::HandleStick(m_oGame, 0.0f, -1.0f, 0, bDrain));
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 3);
  ToTap();
  // With the cooldown gone and the bartender at his tap, the held stick is the one thing left that
  // can stop the change. The held push is not queued either, or he would change lane later by
  // himself.
  m_oGame.m_oBartender.m_fCooldown = 0.0f;
  ATapperRules::HandleStick(m_oGame, 0.0f, -0.9f, 0, bDrain);
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 3) << "still held";
  EXPECT_TRUE(m_oGame.m_oQueue.IsEmpty());
  // The stick has to come back to rest before another push counts.
  ATapperRules::HandleStick(m_oGame, 0.0f, 0.0f, 0, bDrain);
  ATapperRules::HandleStick(m_oGame, 0.0f, -1.0f, 0, bDrain);
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 4);
  // Past the outer tap he stays.
  ToTap();
  m_oGame.m_oBartender.m_fCooldown = 0.0f;
  ATapperRules::HandleStick(m_oGame, 0.0f, 0.0f, 0, bDrain);
  ATapperRules::HandleStick(m_oGame, 0.0f, -1.0f, 0, bDrain);
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 4);
  // On his way to the tap a stick at rest gives the idle look-at back (the
  // command zeroed it); at the tap it does not.
  TapperBartender& rBartender = m_oGame.m_oBartender;
  rBartender.m_vPosition = LanePoint(0.5f, 4);
  rBartender.m_fLookAtBefore = 5.0f;
  rBartender.m_fLookAtTimer = 0.0f;
  ATapperRules::HandleStick(m_oGame, 0.0f, 0.0f, 0, bDrain);
  EXPECT_FLOAT_EQ(rBartender.m_fLookAtTimer, 5.0f);
  ToTap();
  rBartender.m_fLookAtTimer = 0.0f;
  ATapperRules::HandleStick(m_oGame, 0.0f, 0.0f, 0, bDrain);
  EXPECT_FLOAT_EQ(rBartender.m_fLookAtTimer, 0.0f);
}

TEST_F(ATapperPlayTest, ALevelOfThreeLanesShowsItsTablesAndKeepsTheBartenderAtTapsOneToThree)
{
  m_oFile.aLevels[0].aiInts[2] = 3;
  Start();
  EXPECT_EQ(m_oScene.m_iTables, 3);
  // "tp_table3_add", "tp_table4_add", "tp_table3_sub", "tp_table4_sub".
  const bool aabExpected[4][4] = {{false, false, true, true}, {false, false, true, true}, {true, false, false, true}, {true, true, false, false}};
  for (int iLanes = 1; iLanes <= 4; iLanes++)
  {
    TBOOL abShown[4];
    // The four flags form two pairs, entries 0 and 2 for table 3, entries 1 and 3 for table 4. In
    // each pair exactly one is shown: "add" when the level has that lane, "sub" when it does not.
    // Three lanes thus show table3_add and table4_sub. A lane count of 5 is refused with false.
    ASSERT_TRUE(ATapperRules::GetTablesShown(iLanes, abShown));
    for (int t = 0; t < 4; t++) EXPECT_EQ(bool(abShown[t]), aabExpected[iLanes - 1][t]) << iLanes << " lanes, table " << t;
  }
  TBOOL abShown[4];
  EXPECT_FALSE(ATapperRules::GetTablesShown(5, abShown));
  // More presses than there are lanes left, so the later ones meet the outer tap. Position and
  // cooldown are reset after each press, otherwise the limit would not be what stops him. The loop
  // below does the same towards lane 1.
  for (int i = 0; i < 3; i++)
  {
    Send(AInputCommand_ForwardWithUp, 0);
    Send(AInputCommand_ForwardWithUp, 1);
    ToTap();
    m_oGame.m_oBartender.m_fCooldown = 0.0f;
  }
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 3);
  for (int i = 0; i < 4; i++)
  {
    Send(AInputCommand_BackwardWithUp, 0);
    Send(AInputCommand_BackwardWithUp, 1);
    ToTap();
    m_oGame.m_oBartender.m_fCooldown = 0.0f;
  }
  EXPECT_EQ(m_oGame.m_oBartender.m_iLane, 1);
}

// Customers

TEST_F(ATapperPlayTest, ASpawnTriesTheLanesStartGoalsInOrderAndGivesUpAfterSixteenAlternatives)
{
  m_oFile.aLevels[0].aiInts[1] = 4;  // room for more in a lane
  m_oFile.aLevels[0].aiInts[6] = 10;
  Start();
  m_oScene.m_iRandom = 1;  // lane 2
  const int iFirst = ATapperRules::SpawnCustomer(m_oGame, 0, TFALSE);
  ASSERT_GE(iFirst, 0);
  m_oGame.m_aCustomers[iFirst].m_vPosition = LanePoint(9.8f, 2);
  m_oScene.m_oGoals["start2p1"] = LanePoint(10.1f, 2);
  m_oScene.m_oGoals["start2p2"] = LanePoint(11.0f, 2);
  m_oScene.m_aGoalsTried.clear();
  const int iSecond = ATapperRules::SpawnCustomer(m_oGame, 0, TFALSE);
  ASSERT_GE(iSecond, 0);
  // The first customer stands at 9.8. "start2p1" at 10.1 is 0.3 from him and too close, while
  // "start2p2" at 11.0 is 1.2 away and free. The search stops at the first free goal.
  EXPECT_EQ(m_oScene.m_aGoalsTried, (std::vector<std::string>{"start2", "start2p1", "start2p2"}));
  EXPECT_FLOAT_EQ(m_oGame.m_aCustomers[iSecond].m_vPosition.x, 11.0f);
  // Every goal taken: the customer is not spawned.
  m_oGame.m_aCustomers[iSecond].m_vPosition = LanePoint(10.9f, 2);
  m_oScene.m_oGoals["start2p2"] = LanePoint(10.0f, 2);
  m_oScene.m_aGoalsTried.clear();
  const int iSpawned = m_oGame.m_iSpawned;
  EXPECT_EQ(ATapperRules::SpawnCustomer(m_oGame, 0, TFALSE), -1);
  // "start2" and sixteen alternatives make 17. The search runs to its bound although this test
  // places just two alternatives, and a failed spawn leaves m_iSpawned alone, so the customer is
  // not used up.
  EXPECT_EQ(m_oScene.m_aGoalsTried.size(), 17u);
  EXPECT_EQ(m_oGame.m_iSpawned, iSpawned);
}

TEST_F(ATapperPlayTest, WithNoMugsToThrowBackTheFirstMugPushesACustomerOut)
{
  for (int iThrowBacks : {0, 1})
  {
    m_oFile.aLevels[0].aiInts[7] = iThrowBacks;
    Start();
    const int c = ActiveCustomer();
    TapperCustomer& rCustomer = m_oGame.m_aCustomers[c];
    rCustomer.m_vPosition = rCustomer.m_vPrevious = LanePoint(6.0f, rCustomer.m_iLane);
    SlideMug(rCustomer.m_iLane, 9.0f);
    TBOOL bThrownBack = TFALSE;
    // Ends when the customer has left or an empty slides back, whichever comes first; 200 frames
    // are a bound in case neither happens. Leaving at the first empty means that the customer with
    // one throw-back has not gone yet, hence the 0 expected for m_iGone.
    for (int i = 0; i < 200 && rCustomer.m_bActive; i++)
    {
      Frames(1);
      for (const TapperMug& rMug : m_oGame.m_aMugs) bThrownBack |= rMug.m_iState == TapperMug::SLIDING_EMPTY;
      if (bThrownBack) break;
    }
    EXPECT_EQ(bThrownBack, iThrowBacks == 1);
    EXPECT_EQ(m_oGame.m_iGone, iThrowBacks == 0 ? 1 : 0) << "out of the door, served";
  }
}

TEST_F(ATapperPlayTest, ACustomerNearTheBarEndsTheTurnAtOnce)
{
  Start();
  const int c = ActiveCustomer();
  TapperCustomer& rCustomer = m_oGame.m_aCustomers[c];
  rCustomer.m_iState = TapperCustomer::WALKING;
  rCustomer.m_vPosition = LanePoint(2.15f, rCustomer.m_iLane);  // 0.65 from "dest"
  // Set directly in the scene's table of playing animations, so that the rules find him in his
  // walking loop without a Play call.
  m_oScene.m_oPlaying[{ATapperWorld::ACTOR_CUSTOMER, c}] = "walk_lp";
  Frames(1);
  EXPECT_EQ(rCustomer.m_iState, TapperCustomer::AT_BAR);
  EXPECT_EQ(m_oGame.m_iCurtainMode, 2);
  // Reaching the bar does not cost a single life: the count drops to 0 in the same frame, whatever
  // was left.
  EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iLives, 0) << "with lives left";
}

TEST_F(ATapperPlayTest, APushedCustomerBlockedBehindSlidesOnAndSplashesAsHeDrinks)
{
  for (bool bBlocked : {false, true})
  {
    SCOPED_TRACE(bBlocked);
    StartFourLanes();
    m_oScene.m_aEffects.clear();
    const int a = Put(0, 1, 5.0f, TapperCustomer::PUSHED);
    GiveMug(a, false);
    // A larger x is nearer the door and therefore behind him. At 6.0 this one stands 1.0 away,
    // inside the 1.1 that keeps the push going.
    if (bBlocked) Put(1, 1, 6.0f, TapperCustomer::WAITING);
    Frames(1);
    // Without "slideback" playing he is done being pushed, unless someone
    // stands within 1.1 behind him.
    EXPECT_EQ(m_oGame.m_aCustomers[a].m_iState, bBlocked ? TapperCustomer::PUSHED : TapperCustomer::THROWING);
    // When blocked, the slide is started anew, since it was not playing. When free, he goes
    // straight on to throwing and the animation does not appear.
    EXPECT_EQ(Saw(a, "slideback"), bBlocked);
    EXPECT_NE(std::count(m_oScene.m_aEffects.begin(), m_oScene.m_aEffects.end(), int(ATapperWorld::EFFECT_DRINK)), 0);
  }
}

TEST_F(ATapperPlayTest, TheCustomerAPushedOneSlidesIntoDodgesUntilHeHasPassed)
{
  StartFourLanes();
  // Animations named in m_oHeld keep playing over the frames. Without this the slide would be over
  // in the first frame and the push would end before anyone had to dodge.
  m_oScene.m_oHeld.insert("slideback");
  const int a = Put(0, 1, 5.0f, TapperCustomer::PUSHED);
  m_oScene.Play(ATapperWorld::ACTOR_CUSTOMER, a, "slideback");
  const int b = Put(1, 1, 5.6f, TapperCustomer::WAITING);
  Frames(1);
  TapperCustomer& rDodger = m_oGame.m_aCustomers[b];
  EXPECT_EQ(rDodger.m_iState, TapperCustomer::DODGE_START);
  EXPECT_EQ(rDodger.m_iPreviousState, TapperCustomer::WAITING);
  EXPECT_TRUE(Saw(b, "dodge_start"));
  EXPECT_EQ(m_oGame.m_aCustomers[a].m_iState, TapperCustomer::PUSHED) << "the pushed one does not dodge";
  // Still in his way: the dodge goes on.
  Frames(3);
  EXPECT_EQ(rDodger.m_iState, TapperCustomer::DODGE_START);
  EXPECT_FALSE(Saw(b, "dodge_end"));
  // Past him: back to walking (he was waiting, with nothing in his hand).
  m_oGame.m_aCustomers[a].m_vPosition = LanePoint(9.0f, 1);
  m_oScene.m_oHeld.clear();
  Frames(1);
  EXPECT_TRUE(Saw(b, "dodge_end"));
  // The state remembered at the start of the dodge was WAITING, yet he comes out WALKING. The
  // pushed customer at 9.0 is now well beyond his 5.6.
  EXPECT_EQ(rDodger.m_iState, TapperCustomer::WALKING);
}

TEST_F(ATapperPlayTest, ACustomerStartingADodgeHoldsNobodyUp)
{
  for (int iAhead : {int(TapperCustomer::WAITING), int(TapperCustomer::DODGE_START)})
  {
    SCOPED_TRACE(iAhead);
    StartFourLanes();
    m_oScene.m_oHeld.insert("slideback");
    Put(0, 1, 3.0f, iAhead);
    // He walks towards the bar 1.4 behind the first customer, near enough to be stopped by one who
    // waits. Someone starting a dodge is passed over, so in that run he walks on.
    const int c = Put(1, 1, 4.4f, TapperCustomer::WALKING);
    m_oScene.m_oPlaying[{ATapperWorld::ACTOR_CUSTOMER, c}] = "walk_lp";
    // Pushed back into the first, who keeps dodging.
    Put(2, 1, 2.5f, TapperCustomer::PUSHED);
    m_oScene.Play(ATapperWorld::ACTOR_CUSTOMER, 2, "slideback");
    Frames(1);
    EXPECT_EQ(m_oGame.m_aCustomers[c].m_iState, iAhead == TapperCustomer::WAITING ? TapperCustomer::WAITING : TapperCustomer::WALKING);
    m_oScene.m_oHeld.clear();
  }
}

// Lane 1 runs from the door at x = 10 to the bar at x = 1: its start
// mirrored beyond the door lies at x = 19, and "ahead" is farther from it.
TEST_F(ATapperPlayTest, TheCustomerAheadIsMeasuredFromTheLanesStartMirroredBeyondTheDoor)
{
  // One customer beside the walker, who stands at x = 5.0 and so 14 from the mirrored start.
  // fAside shifts the other along z, while m_iLane stays 1.
  struct Case
  {
    const char* szWhat;
    float fX, fAside;
    int iState;
    bool bAhead;
  };
  const Case aCases[] = {
      {"straight ahead", 4.5f, 0.0f, TapperCustomer::WAITING, true},
      {"straight behind", 5.5f, 0.0f, TapperCustomer::WAITING, false},
      // sqrt(13.9^2 + 2^2) exceeds 14 by 0.04.
      {"beside him, a little behind", 5.1f, 2.0f, TapperCustomer::WAITING, true},
      // sqrt(14.5^2 + 6^2) exceeds 14 by 1.7.
      {"nearer the bar but far aside", 4.5f, 6.0f, TapperCustomer::WAITING, false},
      {"starting a dodge", 4.5f, 0.0f, TapperCustomer::DODGE_START, false},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szWhat);
    StartFourLanes();
    const int c = Put(0, 1, 5.0f, TapperCustomer::WALKING);
    Put(1, 1, rCase.fX, rCase.iState);
    m_oGame.m_aCustomers[1].m_vPosition.z += rCase.fAside;
    // The last argument is the reach: the other's distance must exceed 14 by more than 0 and by no
    // more than about 1. At 4.5 it is 14.5, so he is ahead; at 5.5 it is 13.5, so he is behind.
    // The result is a pool slot, or -1 for nobody.
    EXPECT_EQ(ATapperRules::FindCustomerAhead(m_oGame, c, 1.0f), rCase.bAhead ? 1 : -1);
  }
  // The least of two ahead; none for one well into his own dodge.
  StartFourLanes();
  const int c = Put(0, 1, 5.0f, TapperCustomer::WALKING);
  Put(1, 1, 4.2f, TapperCustomer::WAITING);
  Put(2, 1, 4.6f, TapperCustomer::WAITING);
  // From x = 19 the two are 14.8 and 14.4 away, which is 0.8 and 0.4 beyond the walker. The
  // smaller lead wins, so slot 2 is found although slot 1 comes first in the pool.
  EXPECT_EQ(ATapperRules::FindCustomerAhead(m_oGame, c, 1.0f), 2);
  m_oGame.m_aCustomers[c].m_iState = TapperCustomer::DODGING;
  EXPECT_EQ(ATapperRules::FindCustomerAhead(m_oGame, c, 1.0f), -1);
}

TEST_F(ATapperPlayTest, TheBartenderTakesAnEmptyFromTheHandPastHalfTheThrowback)
{
  for (int iLane : {2, 1})
  {
    SCOPED_TRACE(iLane);
    StartFourLanes();
    m_oScene.m_oHeld.insert("throwback");
    const int c = Put(0, iLane, 6.0f, TapperCustomer::THROWING);
    m_oGame.m_aCustomers[c].m_bThrowQueued = TTRUE;
    m_oScene.Play(ATapperWorld::ACTOR_CUSTOMER, c, "throwback");
    const int m = GiveMug(c, true);
    // The bartender has run out to him in lane 2.
    TapperBartender& rBartender = m_oGame.m_oBartender;
    rBartender.m_vPosition = rBartender.m_vPrevious = LanePoint(6.2f, 2);
    const int iServing = m_oGame.GetCurrentPlayer().m_iServingPoints;
    Frames(1);
    // The bartender's position was moved but his lane is still 2. In the second run the customer
    // is in lane 1, so he keeps his mug and no points are given: the catch asks for the same lane.
    const bool bCaught = iLane == rBartender.m_iLane;
    EXPECT_EQ(m_oGame.m_aMugs[m].m_iState, bCaught ? TapperMug::FREE : TapperMug::IN_HAND);
    EXPECT_EQ(m_oGame.GetCurrentPlayer().m_iServingPoints - iServing, bCaught ? m_oGame.GetInt(11) : 0);
    EXPECT_EQ(m_oGame.m_aCustomers[c].m_iState, bCaught ? TapperCustomer::THROWN : TapperCustomer::THROWING);
    m_oScene.m_oHeld.clear();
  }
}

TEST_F(ATapperPlayTest, AKindOfWeightZeroIsNeverPicked)
{
  m_oFile.aLevels[0].afFloats[12] = 0.0f;
  m_oFile.aLevels[0].afFloats[13] = 2.0f;
  m_oFile.aLevels[0].afFloats[14] = 0.0f;
  m_oFile.aLevels[0].afFloats[15] = 1.0f;
  Start();
  // The weights shrink with the number already spawned, so whatever Start brought in is wiped to
  // leave the plain 2 and 1.
  for (int k = 0; k < 4; k++) m_oGame.m_aiKindSpawned[k] = 0;
  // Entered 3 then 1: 3 below a third of the weight, 1 above.
  const float afCases[][2] = {{0.0f, 3}, {0.3f, 3}, {0.34f, 1}, {0.999f, 1}};
  for (const auto& rCase : afCases)
  {
    // The random number is scaled by the total weight of 3. 0.3 gives 0.9, inside kind 3's share
    // of 1; 0.34 gives 1.02, just past it and into kind 1's.
    m_oScene.m_fRandom = rCase[0];
    EXPECT_EQ(ATapperRules::PickCustomerKind(m_oGame), int(rCase[1])) << rCase[0];
  }
  // A kind spawned more often weighs less.
  m_oGame.m_aiKindSpawned[1] = 3;
  // With equal counts 0.6 x 3 = 1.8 would pick kind 1. Its three earlier spawns shrink its share
  // enough for the same number to reach kind 3.
  m_oScene.m_fRandom = 0.6f;
  EXPECT_EQ(ATapperRules::PickCustomerKind(m_oGame), 3);
  m_oFile.aLevels[0].afFloats[13] = 0.0f;
  m_oFile.aLevels[0].afFloats[15] = 0.0f;
  Start();
  // With nothing to choose from, the pick falls back to kind 0, so callers get a valid kind even
  // here.
  EXPECT_EQ(ATapperRules::PickCustomerKind(m_oGame), 0) << "all weights 0";
}

TEST_F(ATapperPlayTest, NothingSpawnsWhileTheDancerIsUp)
{
  m_oFile.aLevels[0].aiInts[0] = 0;
  Start();
  m_oGame.m_oDancer.m_iState = 2;
  m_oGame.m_fSpawnTimer = -1.0f;
  ATapperRules::UpdateCustomers(m_oGame, 0.1f);
  EXPECT_EQ(m_oGame.m_iActive, 0);
  // The timer is not set again: the spawn held back by the dancer is put off, not lost, and comes
  // with the next update.
  m_oGame.m_oDancer.m_iState = 0;
  ATapperRules::UpdateCustomers(m_oGame, 0.1f);
  EXPECT_EQ(m_oGame.m_iActive, 1);
  EXPECT_EQ(m_oScene.m_aCues.back(), ATapperGame::CUE_ENTER);
}

// The dancer and the music

TEST_F(ATapperPlayTest, TheDancerIsAnnouncedOnceTheScoreReachesItsThresholdAndClimbsLater)
{
  Start();
  m_oGame.m_fLevelTime = 6.0f;  // past float[49]
  ATapperRules::UpdateDancer(m_oGame, 0.1f);
  EXPECT_FALSE(m_oScene.m_bPicture) << "score below int[13]";
  ATapperRules::AddPoints(m_oGame, m_oGame.GetCurrentPlayer(), 150);
  ATapperRules::UpdateDancer(m_oGame, 0.1f);
  EXPECT_TRUE(m_oScene.m_bPicture);
  EXPECT_EQ(m_oScene.m_aCues.back(), ATapperGame::CUE_DANCER);
  // The warning is measured on m_fLevelTime, not on the time step passed in. Announced at 6.0, he
  // is still waiting at 6.9 and climbs at 7.1, though the steps since add up to just 0.2 s.
  m_oGame.m_fLevelTime = 6.9f;
  ATapperRules::UpdateDancer(m_oGame, 0.1f);
  EXPECT_EQ(m_oGame.m_oDancer.m_iState, 0) << "float[50] = 1 s of warning";
  m_oGame.m_fLevelTime = 7.1f;
  ATapperRules::UpdateDancer(m_oGame, 0.1f);
  EXPECT_EQ(m_oGame.m_oDancer.m_iState, 1);
  EXPECT_FALSE(m_oScene.m_bPicture);
  EXPECT_EQ(m_oGame.m_oDancer.m_iThreshold, 300);
}

TEST_F(ATapperPlayTest, TheDancerJumpsFromTableZeroUpAndFromOthersDown)
{
  // Each case is the table he starts from, the table he lands on and the state of the jump: 5
  // going up, 6 going down.
  const int aiCases[][3] = {{0, 1, 5}, {1, 0, 6}, {3, 2, 6}};
  for (const auto& rCase : aiCases)
  {
    Start();
    TapperDancer& rDancer = m_oGame.m_oDancer;
    rDancer.m_iState = 2;
    rDancer.m_iTable = rCase[0];
    // The other timers are set far off so that the jump timer is the sole one to run out in this
    // update.
    rDancer.m_fStayTimer = rDancer.m_fDance2Timer = rDancer.m_fDance3Timer = 100.0f;
    rDancer.m_fJumpTimer = -1.0f;
    m_oScene.m_oPlaying[{ATapperWorld::ACTOR_DANCER, 0}] = "walk_lp";
    ATapperRules::UpdateDancer(m_oGame, 0.1f);
    EXPECT_EQ(rDancer.m_iTable, rCase[1]) << rCase[0];
    EXPECT_EQ(rDancer.m_iState, rCase[2]) << rCase[0];
    // Neighbouring tables lie 2.0 apart along z, so the jump from 3 to 2 covers -2.0. m_iTable
    // already names the target while he is still in the air.
    EXPECT_FLOAT_EQ(rDancer.m_vJumpEnd.z - rDancer.m_vJumpStart.z, 2.0f * float(rCase[1] - rCase[0]));
  }
}

TEST_F(ATapperPlayTest, TheDancerLayerFadesInAndOutAtOnePerSecond)
{
  Start();
  m_oGame.m_oDancer.m_iState = 2;
  ATapperRules::UpdateMusicMix(m_oGame, 0.25f);
  ATapperRules::UpdateMusicMix(m_oGame, 0.25f);
  EXPECT_FLOAT_EQ(m_oGame.m_afSubVolumes[2], 0.5f);
  EXPECT_FLOAT_EQ(m_oGame.m_afSubVolumes[3], 0.5f);
  EXPECT_FLOAT_EQ(m_oGame.m_afSubVolumes[0], 0.5f);
  for (int i = 0; i < 4; i++) ATapperRules::UpdateMusicMix(m_oGame, 0.25f);
  // Six steps of 0.25 would add up to 1.5; the volume stops at 1. From there 0.75 s of fading out
  // leaves 0.25.
  EXPECT_FLOAT_EQ(m_oGame.m_afSubVolumes[2], 1.0f);
  EXPECT_FLOAT_EQ(m_oGame.m_afSubVolumes[1], 0.0f);
  m_oGame.m_oDancer.m_iState = 7;  // leaving: the layer goes
  ATapperRules::UpdateMusicMix(m_oGame, 0.75f);
  EXPECT_FLOAT_EQ(m_oGame.m_afSubVolumes[2], 0.25f);
}

// Floating points

TEST(ATapperPointsRingTest, TextsAndColoursAndTheRingReusingItsOldestSlot)
{
  TapperPointsRing oRing;
  const int iFirst = oRing.Add(0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(oRing.GetText(iFirst))), u"0");
  EXPECT_EQ(TapperPointsRing::GetColour(0), TapperPointsRing::GAIN_COLOUR);
  // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit an int. It
  // has no positive counterpart, so its text cannot be made by negating it first.
  const int iLoss = oRing.Add(-2147483647 - 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(oRing.GetText(iLoss))), u"-2147483648");
  EXPECT_EQ(TapperPointsRing::GetColour(-5), TapperPointsRing::LOSS_COLOUR);
  // Two texts are in already and these 62 bring the ring to 64, so the next one has to take the
  // oldest slot.
  for (int i = 2; i < 64; i++) oRing.Add(i);
  EXPECT_EQ(oRing.Add(1234), iFirst) << "the 65th text";
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(oRing.GetText(iFirst))), u"1234");
}
