// The bee swarm: detection sends a near player to the attack and a far one
// to the alarm; a pollen parameter of -1 never pollinates; an alert swarm
// laps in 20 s; dispersing ends no earlier than its time and only while
// "disperse_lp" plays; an attack on a player off the network returns with
// cue 291 and "swarm_lp"; an attack outside the honey game asks nothing.
#include <algorithm>
#include <cmath>

#include "Game/Units/InteractionServicesSupport.h"
#include "Game/Units/UnitModelsTestSupport.h"
#include "Units/MiniGameUnits/ABeeSwarm.h"

using namespace unitmodels;

namespace {

TEST(ABeeSwarmRules, ANearPlayerIsAttackedAFarOneRaisesTheAlarm)
{
  const struct
  {
    const char* szCase;
    bool bAlert;
    TVector4 vSwarm, vPlayer;
    ABeeSwarm::STATE eState;
  } aCases[] = {
      {"within 5 in x and z", false, TVector4(100, 0, 100, 1), TVector4(103, -40, 104, 1), ABeeSwarm::STATE_ATTACK},
      {"just beyond 5", false, TVector4(100, 0, 100, 1), TVector4(103, 0, 104.1f, 1), ABeeSwarm::STATE_ALARM},
      {"swarm at the origin, player far", false, TVector4(0, 0, 0, 1), TVector4(30, 0, 0, 1), ABeeSwarm::STATE_ALARM},
      {"alert: always attacks", true, TVector4(0, 0, 0, 1), TVector4(30, 0, 0, 1), ABeeSwarm::STATE_ATTACK},
  };
  for (const auto& rCase : aCases)
    EXPECT_EQ(ABeeSwarm::ChooseOnDetection(rCase.bAlert, rCase.vSwarm, rCase.vPlayer), rCase.eState) << rCase.szCase;
}

class ABeeSwarmTest : public UnitModelTest
{
protected:
  ABeeSwarm* Swarm()
  {
    AUnitType* pType = MakeUnitType("beeswarm", "ABeeSwarm", {"cowtype"});
    auto* pSwarm = pType ? static_cast<ABeeSwarm*>(Spawn(pType)) : nullptr;
    if (pSwarm) pSwarm->Initialise(nullptr, nullptr, 3, 4);
    return pSwarm;
  }
  interactiontest::SoundRequests m_oSound;
};

TEST_F(ABeeSwarmTest, AlertLapsInTwentySecondsAndNoPollenPointNeverStops)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  EXPECT_EQ(pSwarm->GetPollenParam(), -1.0f);
  pSwarm->SetState(ABeeSwarm::STATE_PATROL);
  for (int i = 0; i < 450; i++)
  {
    pSwarm->UpdateMovement(0.1f);
    ASSERT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_PATROL) << "frame " << i;
  }
  const float fParam = pSwarm->GetPathParam();
  EXPECT_LT(std::min(fParam, 1.0f - fParam), 1e-3f) << "45 s: one lap";

  pSwarm->SetAlert(TTRUE);
  const float fStart = pSwarm->GetPathParam();
  for (int i = 0; i < 100; i++) pSwarm->UpdateMovement(0.1f);
  EXPECT_NEAR(std::fmod(pSwarm->GetPathParam() - fStart + 1.0f, 1.0f), 0.5f, 1e-3f) << "alert: half a lap in 10 s";
}

TEST_F(ABeeSwarmTest, DisperseEndsNoEarlierThanItsTimeAndOnlyWhileItsLoopPlays)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  pSwarm->SetState(ABeeSwarm::STATE_DISPERSE);
  EXPECT_EQ(pSwarm->GetLoopCue(), ABeeSwarm::CUE_AGITATED);
  pSwarm->UpdateMovement(0.1f);
  EXPECT_EQ(pSwarm->GetFlags() & AUnit::STATE_MINIGAME_MARK, 0u) << "no lock-on while dispersing";
  // Neither "disperse_lp" nor "swarm_lp" plays in the test's set: it waits.
  for (int i = 0; i < 60; i++) pSwarm->UpdateMovement(0.1f);
  EXPECT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_DISPERSE);
  EXPECT_GT(pSwarm->GetStateTime(), 4.0f);
}

TEST_F(ABeeSwarmTest, AttackingAPlayerOffTheNetworkReturnsCalmlyWithTheAgitatedCue)
{
  ABeeSwarm* pSwarm = Swarm();
  ASSERT_NE(pSwarm, nullptr);
  m_oSound.m_aLines.clear();
  pSwarm->SetState(ABeeSwarm::STATE_ATTACK);
  EXPECT_EQ(pSwarm->GetState(), ABeeSwarm::STATE_RETURN);
  EXPECT_EQ(pSwarm->GetLoopCue(), ABeeSwarm::CUE_AGITATED);
  EXPECT_STREQ(pSwarm->GetAnimation().GetCString(), "swarm_lp");
  // Outside the honey game the attack step asks nothing and keeps going.
  pSwarm->SetState(ABeeSwarm::STATE_WAIT);
  pSwarm->UpdateMovement(1.1f);
  EXPECT_NE(pSwarm->GetState(), ABeeSwarm::STATE_STING);
}

}  // namespace
