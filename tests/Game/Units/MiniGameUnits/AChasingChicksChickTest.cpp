// The chick on a small network with a game record standing in for the
// game: scoring in the pen (once, straight on for a computer's throw, a
// pause for the human's camera), the mini-map, frozen phases, fleeing and
// the hop back in from a "jump_start" goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/Units/MiniGameUnits/ChasingChicksTestSupport.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/Projectiles/AChasingChicksThrowProjectile.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"

using namespace Vorlen;
using Chick = AChasingChicksChick;

namespace {

// Builds the yard the chick tests play in and drives single chicks through their states by hand.
// SetUp fills the game record and the network, SpawnChick ties a new chick to both, and
// ThrownChickAt brings one into flight. The tests then call Update with small time steps and read
// the outcome from two places: the chick itself, and the scores, icons and camera values in
// m_oGame. No time passes between those calls, so the size and number of the steps decide what a
// test sees.
class AChasingChicksChickTest : public yardtest::YardUnitsTest
{
protected:
  AChasingChicksChickTest() : YardUnitsTest({"chickthrow", "chickpickup", "chickpocket"}) {}

  // The base runs first, as the network and the units are made on top of it. Both player units
  // stand far off the row, because a player near a wandering chick sets it fleeing; a test that
  // wants this moves one up itself.
  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    fixtures::Network oNetwork = navtest::Row(3);
    // The goal sits at x 10, z 2 and faces along -z. The landing test finds this facing again in
    // the hop, whose velocity along z is -4.
    fixtures::NetworkGoal oJump = fixtures::NetworkGoal::At(10.0f, 2.0f, 2, "jump_start");
    oJump.afFacing[0] = 0.0f;
    oJump.afFacing[2] = -1.0f;
    oNetwork.oGoals.push_back(oJump);
    m_pNetwork = Load("yard", oNetwork);
    m_oGame.vPenCentre = TVector4(6.0f, 0.0f, 2.0f, 1.0f);
    m_oGame.iPlayerCount = 2;
    // Kinds 0 and 2 share the value 3 and kind 1 is worth 5, so one chick of value 3 has to raise
    // two kind counters and leave the third alone.
    m_oGame.aiKindValue[0] = 3;
    m_oGame.aiKindValue[2] = 3;
    m_oGame.aiKindValue[1] = 5;
    m_oGame.pRespawnPoints = m_aRespawn;
    m_oGame.iRespawnPointCount = 1;
    m_oGame.aPlayers[0].pUnit = SpawnUnit(TVector4(40.0f, 0.0f, 40.0f, 1.0f));
    m_oGame.aPlayers[1].pUnit = SpawnUnit(TVector4(-40.0f, 0.0f, 40.0f, 1.0f));
  }

  Chick* SpawnChick(const TVector4& a_rAt)
  {
    // The type is made once and kept, since a test may spawn more than one chick.
    if (!m_pType) m_pType = m_pUnits->MakeType(unittest::TypeBlock("chasingchicks_chick", "AInteriorSteer", "AChasingChicksChick"));
    AUnit* pUnit = m_pUnits->Spawn(m_pType, a_rAt);
    EXPECT_TRUE(pUnit && pUnit->IsA(&TGetClass(AChasingChicksChick)));
    Chick* pChick = static_cast<Chick*>(pUnit);
    pChick->SetGameRecord(&m_oGame);
    pChick->SetNetwork(m_pNetwork);
    // The steer holds a network of its own besides the chick's, so both are set, and before the
    // state that lets the chick wander.
    static_cast<AInteriorSteer*>(pChick->GetSteer())->SetNetwork(m_pNetwork);
    pChick->SetState(Chick::STATE_WANDER);
    return pChick;
  }
  // Thrown by the slot and flying at the place.
  Chick* ThrownChickAt(const TVector4& a_rAt, int a_iSlot, int a_iValue)
  {
    // PickUp leaves the chick on a stationary steer, so the throw steer must go in after it, and
    // the position after that, because it is set on the steer in place at the time. Value and
    // place are ready before STATE_THROWN, so the very first Update can score.
    Chick* pChick = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
    pChick->PickUp(a_iSlot);
    pChick->SetSteerType(&TGetClass(AThrowItemSteer));  // as the throw projectile does
    pChick->GetSteer()->SetPosition(a_rAt);
    pChick->SetValue(a_iValue);
    pChick->SetState(Chick::STATE_THROWN);
    return pChick;
  }

  AInteriorNetwork* m_pNetwork = nullptr;
  AUnitType* m_pType = nullptr;
  chickstest::FakeChasingChicksGame m_oGame;
  // The one respawn point, at x 10. A chick put back there can be told by its x from one still
  // lying in the pen around x 6.
  TVector4 m_aRespawn[1] = {TVector4(10.0f, 0.0f, 1.0f, 1.0f)};
};

TEST_F(AChasingChicksChickTest, AComputersThrowIntoThePenScoresOnceAndWandersFromARespawnPointInTheSameCall)
{
  // The chick is 0.5 from the pen's centre (6.5 against 6.0 in x), which is near enough to score.
  Chick* pChick = ThrownChickAt(TVector4(6.5f, 0.0f, 2.0f, 1.0f), 1, 3);
  ASSERT_NE(pChick->GetTrail(), nullptr);
  pChick->Update(0.02f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_WANDER);
  EXPECT_EQ(m_oGame.aPlayers[1].iScore, 3);
  // Both kinds worth 3 count the chick, the kind worth 5 does not.
  EXPECT_EQ(m_oGame.aPlayers[1].aiKindCount[0], 1);
  EXPECT_EQ(m_oGame.aPlayers[1].aiKindCount[2], 1);
  EXPECT_EQ(m_oGame.aPlayers[1].aiKindCount[1], 0);
  EXPECT_TRUE(pChick->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  EXPECT_FLOAT_EQ(At(pChick).x, 10.0f);
  EXPECT_EQ(pChick->GetTrail(), nullptr);
  EXPECT_EQ(m_oGame.iCameraResets, 0);
  // Five more updates find the chick wandering, so the score must stay at 3; a second count would
  // make it 6.
  for (int i = 0; i < 5; i++) pChick->Update(0.02f);
  EXPECT_EQ(m_oGame.aPlayers[1].iScore, 3);
}

// A landed chick's trail dies out on its own; the chick's removal before
// then ends it, so that it follows no bone of a gone model.
TEST_F(AChasingChicksChickTest, AStoppedTrailStillDyingOutEndsWithTheChick)
{
  Chick* pChick = ThrownChickAt(TVector4(6.5f, 0.0f, 2.0f, 1.0f), 1, 3);
  ASSERT_NE(pChick->GetTrail(), nullptr);
  pChick->Update(0.02f);
  EXPECT_EQ(pChick->GetTrail(), nullptr);
  // Counted after the landing, when GetTrail is already null but the dying effect is still live.
  // OnDespawn must therefore bring the count down by one, although the chick no longer reports a
  // trail.
  const int iLive = m_pEffects->Live();
  pChick->OnDespawn();
  EXPECT_EQ(m_pEffects->Live(), iLive - 1);
  EXPECT_EQ(m_pEffects->m_iBadEnds, 0);
}

TEST_F(AChasingChicksChickTest, AFlyingChickOutsideThePenKeepsFlyingAndTheHumansCameraRisesWithIt)
{
  // The place is 4 units from the pen's centre in x and one unit up, as up is -y, so this update
  // cannot score.
  Chick* pChick = ThrownChickAt(TVector4(2.0f, -1.0f, 2.0f, 1.0f), 0, 3);
  m_oGame.FollowThrow(pChick);
  // Sideways and vertical speed differ so that the camera distance shows which one it uses: (4 *
  // 0.1 + 1) * 5 = 7, from the y speed of 4. The full speed of 5 would give 7.5.
  pChick->GetSteer()->SetVelocity(TVector4(3.0f, 4.0f, 0.0f, 1.0f));
  pChick->Update(0.02f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_THROWN);
  EXPECT_EQ(m_oGame.aPlayers[0].iScore, 0);
  EXPECT_GT(m_oGame.fCameraAngle, 11.0f);
  EXPECT_FLOAT_EQ(m_oGame.fCameraDistance, (4.0f * 0.1f + 1.0f) * 5.0f);
}

TEST_F(AChasingChicksChickTest, AFlyingChickKeepsItsSquawkUntilItsHandlePlaysAnotherCueThenSquawksAgain)
{
  // Every handle stays in use; the one named plays another cue.
  struct Reused : interactiontest::SoundRequests
  {
    // A handle that is still in use proves nothing here, so the chick can notice the loss of its
    // squawk only through the sound id.
    TBOOL IsCueUsed(TINT32 a_iHandle) const override { return a_iHandle >= 0; }
    // The reused handle reports sound 99 in place of the squawk's 336; other handles answer as
    // recorded.
    TINT32 GetCueSoundId(TINT32 a_iHandle) const override { return a_iHandle == iReused ? 99 : SoundRequests::GetCueSoundId(a_iHandle); }
    TINT32 iReused = -1;
  };
  // The fixture's own recorder goes before the replacement is built, and the counts below are read
  // from oSound's lines.
  m_pSound.reset();
  Reused oSound;
  const auto Squawks = [&oSound] { return std::count(oSound.m_aLines.begin(), oSound.m_aLines.end(), std::string("atunit 336")); };
  Chick* pChick = ThrownChickAt(TVector4(2.0f, -1.0f, 2.0f, 1.0f), 1, 3);
  // The count after the throw is the baseline, so the test doesn't depend on how many squawks
  // picking up and throwing make.
  const auto iThrown = Squawks();
  for (int i = 0; i < 20; i++) pChick->Update(0.1f);
  EXPECT_EQ(Squawks(), iThrown) << "its squawk still plays";
  // The flight's squawk is the last cue handed out.
  oSound.iReused = TINT32(std::count_if(oSound.m_aLines.begin(), oSound.m_aLines.end(), [](const std::string& a_rLine) {
                     return a_rLine.rfind("cue ", 0) == 0 || a_rLine.rfind("at ", 0) == 0 || a_rLine.rfind("atunit ", 0) == 0;
                   })) - 1;
  // 11 steps of 0.1 make 1.1 seconds, just over the second within which the loss must be noticed.
  // Exactly one more squawk is expected, because the new one has a fresh handle that still reports
  // the right sound.
  for (int i = 0; i < 11; i++) pChick->Update(0.1f);
  EXPECT_EQ(Squawks(), iThrown + 1) << "a new squawk within a second";
  EXPECT_EQ(pChick->GetState(), Chick::STATE_THROWN);
}

TEST_F(AChasingChicksChickTest, ACarriedChickIsOffTheMapAndAFreeOneShowsOnlyWhileTheHumansHandsAreFree)
{
  Chick* pChick = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  struct Case
  {
    // The human's states 0 and 5 leave a free chick on the map and state 2 hides it. The carried
    // case must stay last: the same chick goes through the whole table and is never put down
    // again.
    int iHumanState;
    bool bCarried;
    bool bShown;
  } kCases[] = {{0, false, true}, {5, false, true}, {2, false, false}, {0, true, false}};
  for (const Case& c : kCases)
  {
    if (c.bCarried) pChick->PickUp(1);
    m_oGame.aPlayers[0].iState = c.iHumanState;
    pChick->Update(0.01f);
    // Still one icon after each pass, so the chick switches its icon on and off and doesn't add a
    // new one.
    ASSERT_EQ(m_oGame.aIconShown.size(), 1u);
    EXPECT_EQ(m_oGame.aIconShown[0], c.bShown) << c.iHumanState << " " << c.bCarried;
  }
  EXPECT_EQ(pChick->GetState(), Chick::STATE_CARRIED);
  EXPECT_EQ(pChick->GetPlayerSlot(), 1);
  EXPECT_TRUE(pChick->GetSteer()->IsA(&TGetClass(AStationarySteer)));
  EXPECT_EQ(m_oGame.aIconColour[0], Chick::MAP_COLOUR);
}

TEST_F(AChasingChicksChickTest, ANearPlayerAlertsTheChickOnlyOutsideTheFrozenPhases)
{
  Chick* pChick = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  // Player 1 now stands 4 units from the chick, near enough to alert it once play is free.
  m_oGame.aPlayers[1].pUnit->GetSteer()->SetPosition(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  for (int iMode : {1, 2, 3})
  {
    m_oGame.iMode = iMode;
    // Half a second passes in each frozen mode, more than the single 0.2 step that sets the chick
    // fleeing in mode 0, so it is the mode and not a lack of time that holds it back.
    for (int i = 0; i < 5; i++) pChick->Update(0.1f);
    EXPECT_EQ(pChick->GetState(), Chick::STATE_WANDER) << iMode;
  }
  m_oGame.iMode = 0;
  pChick->Update(0.2f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_FLEE);
  EXPECT_EQ(pChick->GetPlayerSlot(), 1);
}

TEST_F(AChasingChicksChickTest, AFleeingChickGivesUpOnlyAfterMoreThanFiveUnitsOfFleeTime)
{
  Chick* pChick = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  AUnit* pChaser = m_oGame.aPlayers[1].pUnit;
  pChaser->GetSteer()->SetPosition(TVector4(4.0f, 0.0f, 2.0f, 1.0f));
  pChick->Update(0.2f);
  ASSERT_EQ(pChick->GetState(), Chick::STATE_FLEE);
  // The chaser leaves at once, yet the chick runs on: only the flee time ends the flight, not the
  // distance.
  pChaser->GetSteer()->SetPosition(TVector4(-40.0f, 0.0f, 40.0f, 1.0f));
  // Each tick (every 0.1 s) adds one frame's time.
  for (int i = 0; i < 48; i++) pChick->Update(0.1001f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_FLEE);
  // 48 steps make 4.8048. The 0.2 step that started the flight is not part of it, or the value
  // would be near 5.0.
  EXPECT_NEAR(pChick->GetFleeTime(), 48 * 0.1001f, 1e-3f);
  // The next steps bring the time to 4.9049, 5.005 and 5.1051, so the limit of 5 is passed within
  // them.
  for (int i = 0; i < 3; i++) pChick->Update(0.1001f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_WANDER);
}

TEST_F(AChasingChicksChickTest, ALandingHopsBackInFromAJumpStartOrRejoinsTheNetworkWhereItIs)
{
  // Half a unit from the jump goal. Setting STATE_LANDED is enough to start the hop: the chick is
  // in STATE_AIRBORNE as soon as the call returns, without an Update.
  Chick* pHopper = ThrownChickAt(TVector4(10.5f, 0.0f, 2.0f, 1.0f), 1, 3);
  pHopper->SetState(Chick::STATE_LANDED);
  EXPECT_EQ(pHopper->GetState(), Chick::STATE_AIRBORNE);
  ASSERT_TRUE(pHopper->GetSteer()->IsA(&TGetClass(AThrowItemSteer)));
  TVector4 vVelocity;
  pHopper->GetSteer()->GetVelocity(vVelocity);
  // 5 upwards, as up is -y, and 4 along the goal's facing.
  EXPECT_FLOAT_EQ(vVelocity.y, -5.0f);
  EXPECT_FLOAT_EQ(vVelocity.z, -4.0f);
  // The hop is nobody's throw, so the thrower's slot is gone and the hop can't score for that
  // player.
  EXPECT_EQ(pHopper->GetPlayerSlot(), -1);

  // Off every area: the nearest area's centre, back on the network.
  Chick* pLander = ThrownChickAt(TVector4(-3.0f, 0.0f, 2.0f, 1.0f), 1, 3);
  pLander->SetState(Chick::STATE_LANDED);
  EXPECT_EQ(pLander->GetState(), Chick::STATE_WANDER);
  ASSERT_TRUE(pLander->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  EXPECT_FLOAT_EQ(At(pLander).x, 2.0f);
  EXPECT_EQ(pLander->GetTrail(), nullptr);
}

}  // namespace

namespace {

// Runs whole throws through the projectile, on top of the chick fixture. Launch sets up what a
// throw needs, and from there the projectile, not the test, changes the chick's steer, value and
// state.
class AChasingChicksThrowTest : public AChasingChicksChickTest
{
protected:
  void SetUp() override
  {
    AChasingChicksChickTest::SetUp();
    // The throw is handed a launcher and a unit but no game record, so the record is put in the
    // global for it.
    g_pChasingChicksGameData = &m_oGame;
  }
  void TearDown() override
  {
    // Cleared before the rest goes, because the record is a member of this fixture and the global
    // would otherwise point at a dead object in the next test.
    g_pChasingChicksGameData = nullptr;
    AChasingChicksChickTest::TearDown();
  }
  // A chick carried by the slot's unit, launched by it from the place.
  Chick* Launch(AChasingChicksThrowProjectile& a_rThrow, AProjectileLauncher& a_rLauncher, AUnit* a_pThrower, const TVector4& a_rAt)
  {
    // The steps follow a fixed order: the chick is carried before it is launched, and launcher and
    // unit are set before OnLaunched uses them.
    Chick* pChick = SpawnChick(a_rAt);
    const int iSlot = m_oGame.FindSlotOfUnit(a_pThrower);
    // A thrower without a slot gets 3 for the pick-up, beyond the two players in play. The check
    // on the next line keeps -1 from being used as an index.
    pChick->PickUp(iSlot < 0 ? 3 : iSlot);
    if (iSlot >= 0) m_oGame.aPlayers[iSlot].pChick = pChick;
    a_rLauncher.SetOwner(a_pThrower);
    a_rThrow.SetLauncher(&a_rLauncher);
    TRef<AUnitProxy> oProxy;
    a_rThrow.SetUnit(pChick->GetProxyRef(oProxy));
    a_rThrow.OnLaunched();
    return pChick;
  }
};

TEST_F(AChasingChicksThrowTest, AThrowTakesTheSpotsValueAndTheHumansHighThrowTurnsTheCamera)
{
  AHotSpotMarker oSpot(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 4, 0.6f);
  m_oGame.aPlayers[0].pHotSpot = &oSpot;
  AChasingChicksThrowProjectile oThrow;
  AProjectileLauncher oLauncher;
  Chick* pChick = Launch(oThrow, oLauncher, m_oGame.aPlayers[0].pUnit, TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  EXPECT_EQ(oThrow.GetThrowerSlot(), 0);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_THROWN);
  EXPECT_EQ(pChick->GetValue(), 4);
  EXPECT_EQ(m_oGame.aPlayers[0].pChick, nullptr);
  EXPECT_EQ(m_oGame.pCameraFollows, pChick);
  EXPECT_EQ(m_oGame.iMode, 1);
  ASSERT_TRUE(pChick->GetSteer()->IsA(&TGetClass(AThrowItemSteer)));
  EXPECT_NE(static_cast<AThrowItemSteer*>(pChick->GetSteer())->GetCollisionMask() & 0x80000u, 0u) << "its rays pass see-through faces";

  // A flat throw (angle 0) and a computer's throw leave camera and phase.
  for (float fAngle : {0.0f, 0.6f})
  {
    m_oGame.iMode = 0;
    m_oGame.pCameraFollows = nullptr;
    AHotSpotMarker oOther(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 2, fAngle);
    // Angle 0 is thrown by the human and 0.6 by the computer, so each pass fails one of the two
    // conditions for the camera: a high angle and the human as thrower.
    const int iSlot = fAngle == 0.0f ? 0 : 1;
    m_oGame.aPlayers[iSlot].pHotSpot = &oOther;
    AChasingChicksThrowProjectile oNext;
    Chick* pNext = Launch(oNext, oLauncher, m_oGame.aPlayers[iSlot].pUnit, TVector4(2.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_EQ(pNext->GetValue(), 2);
    EXPECT_EQ(m_oGame.pCameraFollows, nullptr) << fAngle;
    EXPECT_EQ(m_oGame.iMode, 0) << fAngle;
    // The spot dies at the end of this pass, so the player must not keep pointing at it.
    m_oGame.aPlayers[iSlot].pHotSpot = nullptr;
  }
}

// The human's high throw freezes the players and the camera follows the
// chick; the chick flies on, scores and stays hidden in the pen while the
// camera watches, then play goes on.
TEST_F(AChasingChicksThrowTest, TheHumansHighThrowScoresAndPausesHiddenInThePenWhileTheCameraWatches)
{
  AHotSpotMarker oSpot(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 5, 0.6f);
  m_oGame.aPlayers[0].pHotSpot = &oSpot;
  AChasingChicksThrowProjectile oThrow;
  AProjectileLauncher oLauncher;
  // Launched half a unit from the pen's centre, so the first update scores, with the 5 taken from
  // the spot.
  Chick* pChick = Launch(oThrow, oLauncher, m_oGame.aPlayers[0].pUnit, TVector4(6.0f, 0.0f, 2.5f, 1.0f));
  ASSERT_EQ(m_oGame.iMode, 1);
  ASSERT_EQ(m_oGame.pCameraFollows, pChick);
  pChick->SetStateBit4(TFALSE);  // the game's chicks take the manager's update pass
  m_pUnits->Units().OnUpdate(0.02f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_SCORED);
  EXPECT_EQ(m_oGame.aPlayers[0].iScore, 5);
  EXPECT_FALSE(pChick->IsVisible());
  m_pUnits->Units().OnUpdate(0.5f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_SCORED);
  EXPECT_EQ(m_oGame.iMode, 1);
  // 0.5 and 0.6 make 1.1 seconds in the pen. The pause is still on after the first step and over
  // after the second, with the camera reset once and the mode back at 0.
  m_pUnits->Units().OnUpdate(0.6f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_WANDER);
  EXPECT_EQ(m_oGame.iCameraResets, 1);
  EXPECT_EQ(m_oGame.iMode, 0);
  EXPECT_EQ(m_oGame.aPlayers[0].iScore, 5);
}

TEST_F(AChasingChicksThrowTest, AChickStillFlyingAfterFifteenSecondsLandsWhereItIs)
{
  AChasingChicksThrowProjectile oThrow;
  AProjectileLauncher oLauncher;
  Chick* pChick = Launch(oThrow, oLauncher, m_oGame.aPlayers[1].pUnit, TVector4(2.0f, -3.0f, 2.0f, 1.0f));
  // A slow climb, away from the floor. Only the throw is updated in this test, never the chick
  // directly, so it is the throw's own clock that ends the flight.
  pChick->GetSteer()->SetVelocity(TVector4(0.0f, -1.0f, 0.0f, 1.0f));
  for (int i = 0; i < 14; i++) EXPECT_TRUE(oThrow.Update(1.0f) || pChick->GetState() == Chick::STATE_THROWN);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_THROWN);
  // This step makes 15 seconds and the next 0.1 goes past them, so the test holds whether the
  // limit counts at 15 or just after.
  oThrow.Update(1.0f);
  oThrow.Update(0.1f);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_WANDER) << "landed, back on the network";
  EXPECT_TRUE(pChick->GetSteer()->IsA(&TGetClass(AInteriorSteer)));
  EXPECT_EQ(oThrow.GetUnitPointer(), nullptr);
}

TEST_F(AChasingChicksThrowTest, AThrowByAUnitWithoutASlotStillFliesAndLands)
{
  AUnit* pStranger = SpawnUnit(TVector4(3.0f, 0.0f, 3.0f, 1.0f));
  AChasingChicksThrowProjectile oThrow;
  AProjectileLauncher oLauncher;
  Chick* pChick = Launch(oThrow, oLauncher, pStranger, TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  EXPECT_EQ(oThrow.GetThrowerSlot(), -1);
  EXPECT_EQ(pChick->GetState(), Chick::STATE_THROWN);
  // Letting go of the throw lands the chick as well, which then rejoins the network from where it
  // is.
  oThrow.Release();
  EXPECT_EQ(pChick->GetState(), Chick::STATE_WANDER);
  EXPECT_EQ(m_oGame.aPlayers[0].iScore + m_oGame.aPlayers[1].iScore, 0);
}

}  // namespace
