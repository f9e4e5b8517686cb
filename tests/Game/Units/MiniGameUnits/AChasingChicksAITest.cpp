// The chasing-chicks computer player and its milk on a small network, with
// a game record standing in for the game, run by the unit manager's passes:
// frozen phases, the chicks it may
// chase, a carrier going to a spot (and to another when his leaves play
// or his path cannot reach it), a failed plan, the stuck check, its taunt and the chick its victim
// drops, and the milk's splash knocking players down.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Game/Units/MiniGameUnits/ChasingChicksTestSupport.h"
#include "Helpers/AMilkPowerUpHelper.h"
#include "Units/Player/AControlComponent.h"
#include "Units/Player/AControlComponentManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/MiniGameUnits/AChasingChicksAI.h"
#include "Units/MiniGameUnits/AChasingChicksAISettings.h"
#include "Units/MiniGameUnits/AChasingChicksChick.h"
#include "Units/MiniGameUnits/AHotSpotMarker.h"
#include "Units/Projectiles/AChasingChicksMilkProjectile.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Game/Units/MiniGameUnits/YardUnitsTestSupport.h"

using namespace Vorlen;
using AI = AChasingChicksAI;
using Chick = AChasingChicksChick;

// A steer that stands still while it claims to walk at 2 units/s.
class AChicksStuckSteer : public AStationarySteer
{
  TDECLARE_CLASS(AChicksStuckSteer, AStationarySteer)

public:
  AChicksStuckSteer() { m_iSpeedClass = 1; }
  Vorlen::TFLOAT GetSpeed() override { return 2.0f; }
};
TDEFINE_CLASS(AChicksStuckSteer, AStationarySteer, 0, 1)

// Counts the commands it is handed, by command.
class AChicksRecordingControl : public AControlComponent
{
  TDECLARE_CLASS(AChicksRecordingControl, AControlComponent)

public:
  Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent) override
  {
    m_aCommands.push_back(std::make_pair(int(a_eCommand), a_pEvent ? int(a_pEvent->GetEventType()) : -1));
    return TTRUE;
  }
  std::vector<std::pair<int, int>> m_aCommands;
};
TDEFINE_CLASS(AChicksRecordingControl, AControlComponent, 0, 1)

namespace {

class AChasingChicksAITest : public yardtest::YardUnitsTest
{
protected:
  AChasingChicksAITest() : YardUnitsTest({"chickthrow", "milksplat", "milksplash"}) {}

  void SetUp() override
  {
    yardtest::YardUnitsTest::SetUp();
    m_pNetwork = Load("yard", navtest::Row(4));
    m_oSettings = AChasingChicksAISettings{0, 3.0f, 8.0f, 0, 1.0f, 10.0f, 1.0f, 10.0f, 40.0f, 20.0f, 40.0f, 20.0f, 20.0f, 1.0f, 1};
    m_oGame.pAISettings = &m_oSettings;
    m_oGame.vPenCentre = TVector4(14.0f, 0.0f, 2.0f, 1.0f);
    m_oGame.iPlayerCount = 2;
    m_pHuman = SpawnPlayer("chasingchicks_human", TVector4(40.0f, 0.0f, 40.0f, 1.0f));
    m_oGame.aPlayers[0].pUnit = m_pHuman;
    g_pChasingChicksGameData = &m_oGame;
  }
  void TearDown() override
  {
    g_pChasingChicksGameData = nullptr;
    yardtest::YardUnitsTest::TearDown();
  }

  // Players on an interior steer are kept in the unit hash.
  AUnitPlayer* SpawnPlayer(const char* a_szType, const TVector4& a_rAt)
  {
    AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock(a_szType, "AInteriorSteer", "AUnitPlayer"));
    return static_cast<AUnitPlayer*>(m_pUnits->Spawn(pType, a_rAt));
  }
  // A computer player in slot 1, with a recording control component.
  AI* SpawnAI(const TVector4& a_rAt, const char* a_szSteer = "AStationarySteer")
  {
    AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock(a_szSteer, a_szSteer, "AChasingChicksAI"));
    AUnit* pUnit = m_pUnits->Spawn(pType, a_rAt);
    EXPECT_TRUE(pUnit && pUnit->IsA(&TGetClass(AChasingChicksAI)));
    AI* pAI = static_cast<AI*>(pUnit);
    m_pControl = static_cast<AChicksRecordingControl*>(AControlComponentManager::GetSingleton()->AllocateComponent(&TGetClass(AChicksRecordingControl)));
    pAI->AddComponent(m_pControl);
    m_pControl->SetCodeDriven(TTRUE);
    m_oGame.aPlayers[1].pUnit = pAI;
    pAI->SetGameRecord(&m_oGame, &m_oGame.aPlayers[1]);
    pAI->SetNetwork(m_pNetwork);
    return pAI;
  }
  Chick* SpawnChick(const TVector4& a_rAt)
  {
    if (!m_pChickType) m_pChickType = m_pUnits->MakeType(unittest::TypeBlock("chasingchicks_chick", "AInteriorSteer", "AChasingChicksChick"));
    Chick* pChick = static_cast<Chick*>(m_pUnits->Spawn(m_pChickType, a_rAt));
    pChick->SetGameRecord(&m_oGame);
    pChick->SetNetwork(m_pNetwork);
    return pChick;
  }
  // One frame of the unit manager's passes, as the game runs them.
  void Frame(TFLOAT a_fDeltaTime) { m_pUnits->Units().OnUpdate(a_fDeltaTime); }
  int CountPresses(int a_iCommand) const
  {
    int iCount = 0;
    for (const auto& rCommand : m_pControl->m_aCommands) iCount += rCommand.first == a_iCommand && rCommand.second == 0;
    return iCount;
  }

  AInteriorNetwork* m_pNetwork = nullptr;
  AUnitType* m_pChickType = nullptr;
  AChasingChicksAISettings m_oSettings;
  chickstest::FakeChasingChicksGame m_oGame;
  AUnitPlayer* m_pHuman = nullptr;
  AChicksRecordingControl* m_pControl = nullptr;
};

TEST_F(AChasingChicksAITest, InTheFrozenPhasesItStandsStillAndNeitherMoodNorStateChange)
{
  AI* pAI = SpawnAI(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  SpawnChick(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  pAI->SetPressures(0.0f, 5.0f);  // a trailing pressure would change the mood
  m_pControl->SetAIMoveInput(1.0f, 0.0f);
  for (int iMode : {1, 2, 3})
  {
    m_oGame.iMode = iMode;
    for (int i = 0; i < 10; i++) Frame(0.1f);
    EXPECT_EQ(pAI->GetState(), AI::STATE_IDLE) << iMode;
    EXPECT_EQ(pAI->GetMood(), 0) << iMode;
    EXPECT_FALSE(m_pControl->HasAIMoveInput()) << iMode;
  }
  m_oGame.iMode = 0;
  Frame(0.1f);
  EXPECT_EQ(pAI->GetMood(), 1);
  EXPECT_EQ(pAI->GetState(), AI::STATE_CHASE_CHICK);
}

TEST_F(AChasingChicksAITest, FindChickPassesOverCarriedThrownAndAirborneChicks)
{
  AI* pAI = SpawnAI(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  Chick* pFar = SpawnChick(TVector4(14.0f, 0.0f, 2.0f, 1.0f));
  for (int iState : {Chick::STATE_CARRIED, Chick::STATE_THROWN, Chick::STATE_AIRBORNE})
  {
    Chick* pNear = SpawnChick(TVector4(3.0f, 0.0f, 2.0f, 1.0f));
    if (iState == Chick::STATE_CARRIED)
      pNear->PickUp(0);
    else
      pNear->SetState(iState);
    TFLOAT fRadius = 40.0f;
    for (int i = 0; i < 20; i++) EXPECT_EQ(pAI->FindChick(fRadius), pFar) << iState;
    EXPECT_NEAR(fRadius, 12.0f, 1e-3f);
    m_pUnits->Destroy(pNear);
  }
}

TEST_F(AChasingChicksAITest, AComputerPlayerCarryingAChickGoesToAThrowSpotAtOnce)
{
  AHotSpotMarker oSpot(TVector4(10.0f, 0.0f, 2.0f, 1.0f), 3, 0.5f);
  struct SpotGame : chickstest::FakeChasingChicksGame
  {
    AHotSpotMarker* FindNearestHotSpot(const TVector4&, TFLOAT) override { return pSpot; }
    AHotSpotMarker* pSpot = nullptr;
  };
  AI* pAI = SpawnAI(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  SpotGame oGame;
  oGame.pSpot = &oSpot;
  oGame.pAISettings = &m_oSettings;
  oGame.iPlayerCount = 2;
  oGame.aPlayers[0].pUnit = m_pHuman;
  oGame.aPlayers[1].pUnit = pAI;
  oGame.aPlayers[1].iState = 2;
  oGame.aPlayers[1].pChick = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  pAI->SetGameRecord(&oGame, &oGame.aPlayers[1]);
  m_pControl->SetCodeDriven(TFALSE);  // the computer player makes its control take what it writes
  Frame(0.02f);
  EXPECT_TRUE(m_pControl->IsCodeDriven());
  EXPECT_EQ(pAI->GetState(), AI::STATE_GO_TO_SPOT);
  EXPECT_EQ(pAI->GetThrowSpot(), &oSpot);
  Frame(0.02f);
  EXPECT_GT(m_pControl->GetAIMoveInputX(), 0.0f) << "on its way to the spot";
}

TEST_F(AChasingChicksAITest, ACarrierWhoseSpotLeavesPlayTakesAnotherButNotDuringHisOwnThrow)
{
  AHotSpotMarker oFirst(TVector4(6.0f, 0.0f, 2.0f, 1.0f), 3, 0.5f);
  AHotSpotMarker oSecond(TVector4(12.0f, 0.0f, 2.0f, 1.0f), 3, 0.5f);
  // The nearest spot asked for is the first still in play.
  struct SpotGame : chickstest::FakeChasingChicksGame
  {
    AHotSpotMarker* FindNearestHotSpot(const TVector4&, TFLOAT) override
    {
      for (AHotSpotMarker* pSpot : apSpots)
        if (!pSpot->IsInPool()) return pSpot;
      return nullptr;
    }
    std::vector<AHotSpotMarker*> apSpots;
  };
  SpotGame oGame;
  oGame.apSpots = {&oFirst, &oSecond};
  oGame.pAISettings = &m_oSettings;
  oGame.vPenCentre = m_oGame.vPenCentre;
  oGame.iPlayerCount = 2;
  oGame.aPlayers[0].pUnit = m_pHuman;
  AI* pAI = SpawnAI(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  oGame.aPlayers[1].pUnit = pAI;
  oGame.aPlayers[1].iState = 2;
  oGame.aPlayers[1].pChick = SpawnChick(TVector4(30.0f, 0.0f, 30.0f, 1.0f));
  pAI->SetGameRecord(&oGame, &oGame.aPlayers[1]);
  g_pChasingChicksGameData = &oGame;
  for (int i = 0; i < 3 && pAI->GetState() != AI::STATE_AIM; i++) Frame(0.05f);
  ASSERT_EQ(pAI->GetState(), AI::STATE_AIM) << "standing on the first spot";
  ASSERT_EQ(pAI->GetThrowSpot(), &oFirst);

  // The human throws from it first: it leaves play, and the rival goes on
  // to the spot still in play instead of standing there with his chick.
  oFirst.SetInPool(TTRUE);
  Frame(0.05f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_GO_TO_SPOT);
  EXPECT_EQ(pAI->GetThrowSpot(), &oSecond);
  Frame(0.05f);
  EXPECT_GT(m_pControl->GetAIMoveInputX(), 0.0f) << "on his way to the other spot";

  // On it he aims; his own throw takes his spot out of play while he turns
  // and throws: he stays.
  pAI->GetSteer()->SetPosition(TVector4(12.0f, 0.0f, 2.0f, 1.0f));
  for (int i = 0; i < 3 && pAI->GetState() != AI::STATE_AIM; i++) Frame(0.05f);
  ASSERT_EQ(pAI->GetState(), AI::STATE_AIM);
  oGame.aPlayers[1].iState = 3;
  oSecond.SetInPool(TTRUE);
  for (int i = 0; i < 5; i++) Frame(0.05f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_AIM);

  // No spot in play at all: he waits on, aiming, and walks nowhere.
  oGame.aPlayers[1].iState = 2;
  for (int i = 0; i < 5; i++) Frame(0.05f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_AIM);
  EXPECT_FLOAT_EQ(m_pControl->GetAIMoveInputX(), 0.0f);
  oFirst.SetInPool(TFALSE);
  Frame(0.05f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_GO_TO_SPOT);
  EXPECT_EQ(pAI->GetThrowSpot(), &oFirst);
  g_pChasingChicksGameData = &m_oGame;
}

// A carrier whose spot his path cannot reach, on the row of four 4 x 4
// areas: the nearer spot lies off the network (no plan) or in a corner the
// walls hold him a metre and more from (his radius); the other spot is
// plain. He never goes on re-planning or pushing at the wall: within the
// short spot's catch he throws from where he is held, else he gives it up
// for the other.
TEST_F(AChasingChicksAITest, ACarrierWhoseSpotHisPathCannotReachThrowsWithinItsCatchOrTakesAnother)
{
  struct Case
  {
    const char* szName;
    TVector4 vShort;
    TFLOAT fCatch;
    bool bThrowsThere;
  };
  const Case aCases[] = {
      {"off the network", TVector4(6.0f, 0.0f, -3.0f, 1.0f), 2.0f, false},
      {"in a corner, out of its catch", TVector4(0.05f, 0.0f, 3.95f, 1.0f), 0.5f, false},
      {"in a corner, within its catch", TVector4(0.05f, 0.0f, 3.95f, 1.0f), 2.0f, true},
  };
  AI* pAI = SpawnAI(TVector4(6.0f, 0.0f, 2.0f, 1.0f), "AChicksStuckSteer");
  m_oGame.aPlayers[1].iState = 2;
  m_oGame.aPlayers[1].pChick = SpawnChick(TVector4(30.0f, 0.0f, 30.0f, 1.0f));
  for (const Case& rCase : aCases)
  {
    AHotSpotMarker oShort(rCase.vShort, 3, 0.5f);
    oShort.SetSize(rCase.fCatch);
    AHotSpotMarker oPlain(TVector4(13.0f, 0.0f, 2.0f, 1.0f), 3, 0.5f);
    oPlain.SetSize(2.0f);
    m_oGame.aHotSpotsInPlay[0].PushBack(&oShort);
    m_oGame.aHotSpotsInPlay[0].PushBack(&oPlain);
    // A fresh start on the network: idle, nothing given up.
    pAI->GetSteer()->SetPosition(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
    pAI->SetNetwork(m_pNetwork);
    pAI->GetNavigation().m_fRadius = 1.0f;
    Frame(0.05f);
    EXPECT_EQ(pAI->GetThrowSpot() ? pAI->GetThrowSpot() : &oShort, &oShort) << rCase.szName << ": the nearer spot first";

    // He walks his path point by point: set on each point he heads for as
    // far as the row's outer walls let him (his radius from them).
    for (int i = 0; i < 200 && pAI->GetState() != AI::STATE_AIM; i++)
    {
      const TVector4 vTarget = pAI->GetTarget();
      if (pAI->GetState() == AI::STATE_GO_TO_SPOT)
        pAI->GetSteer()->SetPosition(TVector4(std::clamp(vTarget.x, 1.0f, 15.0f), 0.0f, std::clamp(vTarget.z, 1.0f, 3.0f), 1.0f));
      Frame(0.05f);
    }
    ASSERT_EQ(pAI->GetState(), AI::STATE_AIM) << rCase.szName << ": he never got to aim";
    const TFLOAT fFromShort = TMath::Sqrt(TVector4::DistanceSqXZ(At(pAI), rCase.vShort));
    if (rCase.bThrowsThere)
    {
      EXPECT_EQ(pAI->GetThrowSpot(), &oShort) << rCase.szName;
      EXPECT_GT(fFromShort, 1.0f) << rCase.szName << ": where his path ends";
      EXPECT_LT(fFromShort, 0.8f * rCase.fCatch) << rCase.szName;
    }
    else
    {
      EXPECT_EQ(pAI->GetThrowSpot(), &oPlain) << rCase.szName;
      EXPECT_LT(TVector4::DistanceSqXZ(At(pAI), oPlain.GetPosition()), 0.25f) << rCase.szName;
    }
    EXPECT_TRUE(pAI->GetNavigation().m_oPath.IsEmpty()) << rCase.szName;
  }
}

// A carrier with every spot in play short of his path (off the network,
// or in corners the walls hold him a metre and more from) gives them up
// and no longer plans for ever: he aims where he stands or where his path
// ended, as near as he gets, and stays there; a spot he can reach coming
// into play takes him on to it.
TEST_F(AChasingChicksAITest, ACarrierWithEverySpotShortAimsAsNearAsHeGetsAndTakesAReachableOneWhenItComes)
{
  struct Case
  {
    const char* szName;
    TVector4 vFirst, vSecond;
  };
  const Case aCases[] = {
      {"off the network", TVector4(6.0f, 0.0f, -3.0f, 1.0f), TVector4(10.0f, 0.0f, 8.0f, 1.0f)},
      {"in corners, out of their catch", TVector4(0.05f, 0.0f, 3.95f, 1.0f), TVector4(15.95f, 0.0f, 0.05f, 1.0f)},
  };
  AI* pAI = SpawnAI(TVector4(6.0f, 0.0f, 2.0f, 1.0f), "AChicksStuckSteer");
  m_oGame.aPlayers[1].iState = 2;
  m_oGame.aPlayers[1].pChick = SpawnChick(TVector4(30.0f, 0.0f, 30.0f, 1.0f));
  // He walks his path point by point, as far as the row's outer walls let
  // him (his radius from them).
  const auto Walk = [&](int a_iFrames) {
    for (int i = 0; i < a_iFrames; i++)
    {
      const TVector4 vTarget = pAI->GetTarget();
      if (pAI->GetState() == AI::STATE_GO_TO_SPOT)
        pAI->GetSteer()->SetPosition(TVector4(std::clamp(vTarget.x, 1.0f, 15.0f), 0.0f, std::clamp(vTarget.z, 1.0f, 3.0f), 1.0f));
      Frame(0.05f);
    }
  };
  for (const Case& rCase : aCases)
  {
    AHotSpotMarker oFirst(rCase.vFirst, 3, 0.5f), oSecond(rCase.vSecond, 3, 0.5f);
    for (AHotSpotMarker* pSpot : {&oFirst, &oSecond})
    {
      pSpot->SetSize(0.5f);
      m_oGame.aHotSpotsInPlay[0].PushBack(pSpot);
    }
    pAI->GetSteer()->SetPosition(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
    pAI->SetNetwork(m_pNetwork);
    pAI->GetNavigation().m_fRadius = 1.0f;
    Walk(200);
    ASSERT_EQ(pAI->GetState(), AI::STATE_AIM) << rCase.szName << ": he never got to aim";
    const TVector4 vAiming = At(pAI);
    Walk(100);
    EXPECT_EQ(pAI->GetState(), AI::STATE_AIM) << rCase.szName << ": he plans no more";
    EXPECT_TRUE(pAI->GetNavigation().m_oPath.IsEmpty()) << rCase.szName;
    EXPECT_LT(TVector4::DistanceSqXZ(At(pAI), vAiming), 1e-6f) << rCase.szName << ": he stays where he aims";
    EXPECT_FLOAT_EQ(m_pControl->GetAIMoveInputX(), 0.0f) << rCase.szName;
    EXPECT_FLOAT_EQ(m_pControl->GetAIMoveInputZ(), 0.0f) << rCase.szName;

    // A spot on his way comes into play: he carries on to it and aims there.
    AHotSpotMarker oPlain(TVector4(13.0f, 0.0f, 2.0f, 1.0f), 3, 0.5f);
    oPlain.SetSize(2.0f);
    m_oGame.aHotSpotsInPlay[0].PushBack(&oPlain);
    Walk(1);
    EXPECT_EQ(pAI->GetState(), AI::STATE_GO_TO_SPOT) << rCase.szName;
    EXPECT_EQ(pAI->GetThrowSpot(), &oPlain) << rCase.szName;
    Walk(200);
    EXPECT_EQ(pAI->GetState(), AI::STATE_AIM) << rCase.szName;
    EXPECT_EQ(pAI->GetThrowSpot(), &oPlain) << rCase.szName;
    EXPECT_LT(TVector4::DistanceSqXZ(At(pAI), oPlain.GetPosition()), 0.25f) << rCase.szName;
  }
}

TEST_F(AChasingChicksAITest, AFailedPlanKeepsTheComputerPlayerPlayingAndNeverSendsHimToTheOrigin)
{
  m_oSettings.fCloseInRange = 0.0f;  // he chases by his path only
  AI* pAI = SpawnAI(TVector4(10.0f, 0.0f, 2.0f, 1.0f));
  m_oGame.aPlayers[0].iState = 2;  // the human carries a chick
  m_pHuman->GetSteer()->SetPosition(TVector4(14.0f, 0.0f, 2.0f, 1.0f));
  Frame(0.05f);
  ASSERT_EQ(pAI->GetState(), AI::STATE_CHASE_PLAYER);
  ASSERT_FALSE(pAI->GetNavigation().m_oPath.IsEmpty());

  // A failed plan leaves him on the path he had, heading where he headed
  // (not at a cleared path's waypoint, the origin).
  const TVector4 vHeading = pAI->GetTarget();
  const TINT32 iAreas = pAI->GetNavigation().m_oPath.GetNumAreas();
  m_pHuman->GetSteer()->SetPosition(TVector4(14.0f, 0.0f, 9.0f, 1.0f));
  EXPECT_FALSE(pAI->SetState(AI::STATE_CHASE_PLAYER));
  EXPECT_EQ(pAI->GetState(), AI::STATE_CHASE_PLAYER);
  EXPECT_EQ(pAI->GetNavigation().m_oPath.GetNumAreas(), iAreas);
  EXPECT_FLOAT_EQ(pAI->GetTarget().x, vHeading.x);
  EXPECT_FLOAT_EQ(pAI->GetTarget().z, vHeading.z);
  m_pHuman->GetSteer()->SetPosition(TVector4(14.0f, 0.0f, 2.0f, 1.0f));

  // The human walks off the network (out of the yard's paths) as the rival
  // reaches the end of his path: no new plan, so he gives up the chase.
  m_pHuman->GetSteer()->SetPosition(TVector4(14.0f, 0.0f, 9.0f, 1.0f));
  for (int i = 0; i < 10 && pAI->GetState() == AI::STATE_CHASE_PLAYER; i++)
  {
    pAI->GetSteer()->SetPosition(pAI->GetTarget());
    Frame(0.05f);
  }
  EXPECT_EQ(pAI->GetState(), AI::STATE_IDLE);
  EXPECT_GT(TVector4::DistanceSqXZ(pAI->GetTarget(), TVector4(0.0f, 0.0f, 0.0f, 1.0f)), 1e-6f) << "not the origin";

  // He plays on: the human is nearer than the one chick but out of reach,
  // so he goes for the chick.
  Chick* pChick = SpawnChick(TVector4(0.5f, 0.0f, 2.0f, 1.0f));
  for (int i = 0; i < 5 && pAI->GetState() != AI::STATE_CHASE_CHICK; i++) Frame(0.05f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_CHASE_CHICK);
  EXPECT_EQ(pAI->GetTargetChick(), pChick);
  Frame(0.05f);
  EXPECT_LT(m_pControl->GetAIMoveInputX(), 0.0f) << "toward the chick";
}

TEST_F(AChasingChicksAITest, AChaseClosesInWhereTheChicksSteerStandsInItsAreaOrAnAirborneChickIsOverIt)
{
  AI* pAI = SpawnAI(TVector4(10.0f, 0.0f, 2.0f, 1.0f), "AInteriorSteer");
  Chick* pChick = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  static_cast<AInteriorSteer*>(pChick->GetSteer())->SetNetwork(m_pNetwork);
  pChick->SetState(Chick::STATE_WANDER);
  pAI->SetTargetChick(pChick);
  ASSERT_TRUE(pAI->SetState(AI::STATE_CHASE_CHICK));
  pAI->UpdateMovement(0.01f);
  ASSERT_EQ(pAI->GetState(), AI::STATE_CHASE_CHICK) << "the chick is two areas away";
  // The chick's steer stands in the AI's area, its point already over the
  // next area.
  ASSERT_TRUE(static_cast<AInteriorSteer*>(pChick->GetSteer())->WarpToArea(2));
  pChick->GetSteer()->SetPosition(TVector4(13.0f, 0.0f, 2.0f, 1.0f));
  ASSERT_EQ(m_pNetwork->FindNearestFloorArea(At(pChick)), 3);
  ASSERT_EQ(pChick->GetSteerArea(), pAI->GetNavigation().m_iArea);
  pAI->UpdateMovement(0.01f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_CLOSE_ON_CHICK);

  // Airborne over the AI's area, its steer off the network: the area under
  // it (before the next decision tick).
  Chick* pHopper = SpawnChick(TVector4(2.0f, 0.0f, 2.0f, 1.0f));
  pHopper->SetState(Chick::STATE_WANDER);
  pAI->SetTargetChick(pHopper);
  ASSERT_TRUE(pAI->SetState(AI::STATE_CHASE_CHICK));
  pHopper->SetState(Chick::STATE_AIRBORNE);
  pHopper->SetSteerType(&TGetClass(AThrowItemSteer));
  pHopper->GetSteer()->SetPosition(TVector4(9.0f, -1.0f, 2.0f, 1.0f));
  pAI->UpdateMovement(0.01f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_CLOSE_ON_CHICK);
}

TEST_F(AChasingChicksAITest, AStuckComputerPlayerJumpsEveryHalfSecondAndGivesUpTheChaseAfterThreeChecks)
{
  AI* pAI = SpawnAI(TVector4(2.0f, 0.0f, 2.0f, 1.0f), "AChicksStuckSteer");
  Chick* pChick = SpawnChick(TVector4(14.0f, 0.0f, 2.0f, 1.0f));
  pChick->SetState(Chick::STATE_WANDER);
  pAI->SetTargetChick(pChick);
  ASSERT_TRUE(pAI->SetState(AI::STATE_CHASE_CHICK));
  Frame(0.05f);  // the first check only notes the place
  const int iFirst = CountPresses(AInputCommand_Jump);
  int iChecks = 0;
  for (int i = 0; i < 60 && pAI->GetStuckCount() <= 3; i++)
  {
    Frame(0.05f);
    iChecks = CountPresses(AInputCommand_Jump) - iFirst;
  }
  EXPECT_EQ(iChecks + iFirst, 4);  // checks at 0.5 s apart, each a jump (press and release)
  EXPECT_EQ(pAI->GetStuckCount(), 4);
  Frame(0.05f);
  EXPECT_EQ(pAI->GetState(), AI::STATE_CHASE_CHICK) << "re-planned to the chick";
  int iReleases = 0;
  for (const auto& rCommand : m_pControl->m_aCommands) iReleases += rCommand.first == AInputCommand_Jump && rCommand.second == 1;
  EXPECT_EQ(iReleases, 4);
}

TEST_F(AChasingChicksAITest, TheStuckCheckPutsAComputerPlayerOffTheNetworkBackOntoIt)
{
  AI* pAI = SpawnAI(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  // The radius a player's steer hands its agent.
  const TFLOAT fRadius = 0.4f;
  pAI->GetNavigation().m_fRadius = fRadius;
  pAI->GetSteer()->SetPosition(TVector4(6.0f, 0.0f, -1.5f, 1.0f));
  for (int i = 0; i < 12; i++) Frame(0.05f);
  EXPECT_NEAR(At(pAI).z, fRadius, 1e-4f) << "over the wall z = 0, its radius inside";
  EXPECT_NEAR(At(pAI).x, 6.0f, 1e-4f);
}

TEST_F(AChasingChicksAITest, ItsMilkOnTheHumanTauntsOnceWhileInUseAndAnyVictimsChickBecomesItsTarget)
{
  AUnitSpawnParams oParams(TVector4(2.0f, 0.0f, 2.0f, 1.0f), TVector4(0.0f, 0.0f, 1.0f, 1.0f), 0, 2);
  AUnitType* pType = m_pUnits->MakeType(unittest::TypeBlock("chasingchicks_ai", "AStationarySteer", "AChasingChicksAI"));
  AI* pAI = static_cast<AI*>(m_pUnits->Units().SpawnUnit(pType, oParams));
  ASSERT_NE(pAI, nullptr);
  EXPECT_EQ(pAI->GetTauntCue(), 332);
  pAI->SetGameRecord(&m_oGame, &m_oGame.aPlayers[1]);
  m_oGame.aPlayers[1].pUnit = pAI;
  Chick* pChick = SpawnChick(TVector4(40.0f, 0.0f, 40.0f, 1.0f));
  m_oGame.aPlayers[0].pChick = pChick;
  struct InUse : interactiontest::SoundRequests
  {
    Vorlen::TBOOL IsCueUsed(Vorlen::TINT32 a_iHandle) const override { return a_iHandle >= 0 && bPlaying; }
    bool bPlaying = true;
  };
  m_pSound.reset();
  InUse oSound;
  pAI->OnSquirtHit(m_pHuman);
  pAI->OnSquirtHit(m_pHuman);
  EXPECT_EQ(oSound.m_aLines.size(), 1u);
  oSound.bPlaying = false;
  pAI->OnSquirtHit(m_pHuman);
  EXPECT_EQ(oSound.m_aLines.size(), 2u);
  EXPECT_EQ(pAI->GetTargetChick(), pChick);
  pAI->OnSquirtHit(pChick);  // not a player: nothing
  EXPECT_EQ(oSound.m_aLines.size(), 2u);

  // Another computer player hit: no taunt, but the chick it drops is the
  // target.
  AUnitPlayer* pRival = SpawnPlayer("chasingchicks_rival", TVector4(30.0f, 0.0f, 30.0f, 1.0f));
  Chick* pRivalsChick = SpawnChick(TVector4(30.0f, 0.0f, 30.0f, 1.0f));
  m_oGame.iPlayerCount = 3;
  m_oGame.aPlayers[2].pUnit = pRival;
  m_oGame.aPlayers[2].pChick = pRivalsChick;
  oSound.bPlaying = false;
  pAI->OnSquirtHit(pRival);
  EXPECT_EQ(oSound.m_aLines.size(), 2u);
  EXPECT_EQ(pAI->GetTargetChick(), pRivalsChick);
}

TEST_F(AChasingChicksAITest, MilkLandingNearTwoPlayersKnocksBothDownButNeverTheShooter)
{
  AI* pAI = SpawnAI(TVector4(5.0f, 0.0f, 2.0f, 1.0f), "AInteriorSteer");
  AUnitPlayer* pNear = SpawnPlayer("chasingchicks_near", TVector4(6.0f, 0.0f, 3.0f, 1.0f));
  AUnitPlayer* pThird = SpawnPlayer("chasingchicks_third", TVector4(7.0f, 0.0f, 1.0f, 1.0f));
  AUnitPlayer* pFar = SpawnPlayer("chasingchicks_far", TVector4(11.0f, 0.0f, 1.0f, 1.0f));
  SpawnChick(TVector4(6.0f, 0.0f, 1.5f, 1.0f));
  AProjectileLauncher oLauncher;
  oLauncher.SetOwner(pAI);
  AChasingChicksMilkProjectile oMilk;
  oMilk.SetLauncher(&oLauncher);
  oMilk.SetPosition(TVector4(6.0f, 0.0f, 2.0f, 1.0f));
  oMilk.SetVelocity(TVector4(0.0f, 1.0f, 0.0f, 1.0f));
  oMilk.OnHit();
  // Its own splash first, where it is; then the milk's splat and splash
  // just off it.
  ASSERT_EQ(m_pEffects->m_aMade.size(), 3u);
  EXPECT_EQ(m_pEffects->m_aMade[0].iType, 2);
  EXPECT_FLOAT_EQ(m_pEffects->m_aMade[0].vPosition.x, 6.0f);
  const std::vector<AUnit*>& rKnocked = m_oGame.aKnockedOut;
  ASSERT_EQ(rKnocked.size(), 2u);
  EXPECT_TRUE(std::find(rKnocked.begin(), rKnocked.end(), pNear) != rKnocked.end());
  EXPECT_TRUE(std::find(rKnocked.begin(), rKnocked.end(), pThird) != rKnocked.end());
  (void)pFar;

  // Outside the game the hit changes nothing.
  g_pChasingChicksGameData = nullptr;
  m_oGame.aKnockedOut.clear();
  oMilk.OnHit();
  EXPECT_TRUE(m_oGame.aKnockedOut.empty());
}

}  // namespace

TEST_F(AChasingChicksAITest, TheNearestFreePowerUpIsTheGamesNearestBottleNotTaken)
{
  AMilkPowerUpHelper oPowerUps;
  EXPECT_EQ(m_oGame.FindNearestFreeMilk(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 500.0f, nullptr), nullptr) << "no power-ups handed";
  m_oGame.pPowerUps = &oPowerUps;
  // Given 0.75 below where they stand: level with the point.
  AMilkBottle* pNear = oPowerUps.AddBottle(TVector4(3.5f, 0.75f, 2.0f, 1.0f), nullptr);
  AMilkBottle* pFar = oPowerUps.AddBottle(TVector4(6.0f, 0.75f, 2.0f, 1.0f), nullptr);
  float fDistance = 0.0f;
  EXPECT_EQ(m_oGame.FindNearestFreeMilk(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 2.0f, &fDistance), pNear);
  EXPECT_FLOAT_EQ(fDistance, 1.5f);
  EXPECT_EQ(m_oGame.FindNearestFreeMilk(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 1.5f, nullptr), nullptr) << "strictly within";
  pNear->SetCollected(TTRUE);
  EXPECT_EQ(m_oGame.FindNearestFreeMilk(TVector4(2.0f, 0.0f, 2.0f, 1.0f), 500.0f, nullptr), pFar) << "a taken bottle is passed over";
  m_oGame.pPowerUps = nullptr;
  oPowerUps.FreeAll();
}
