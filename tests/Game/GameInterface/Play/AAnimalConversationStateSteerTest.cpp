// The talk and the player's steer over the player tests' floor: once the
// player has walked up his movement stops (he still turns) until the talk
// goes, and the talk reaches the animal through its proxy, so an animal
// gone meanwhile is simply absent.
#include <gtest/gtest.h>

#include "Game/Player/PlayerTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "GameInterface/Play/AAnimalConversationState.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AUnit.h"

using namespace Vorlen;

namespace {

class TalkSteer : public playertest::PlayerTest
{
protected:
  void SetUp() override
  {
    PlayerTest::SetUp();
    AddMesh(playertest::Patch(-50.0f, -50.0f, 50.0f, 50.0f, playertest::kFloorY));
    m_pPlayers = std::make_unique<APlayerManager>();
    m_pPlayers->GetCurrentPlayerSet()->AddHumanPlayer(nullptr, -1);
    m_pPlayer = SpawnPlayer(playertest::Point(0.0f, playertest::kFloorY, 0.0f));
    ASSERT_NE(m_pPlayer, nullptr);
    m_pPlayers->GetCurrentPlayerSet()->SetPlayerUnit(m_pPlayer, 0);
    m_pAnimal = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock("talkcow", "AStationarySteer")), playertest::Point(2.0f, playertest::kFloorY, 0.0f));
    ASSERT_NE(m_pAnimal, nullptr);
  }
  void TearDown() override
  {
    m_pPlayers.reset();
    PlayerTest::TearDown();
  }

  std::unique_ptr<APlayerManager> m_pPlayers;
  AUnit* m_pPlayer = nullptr;
  AUnit* m_pAnimal = nullptr;
};

}  // namespace

TEST_F(TalkSteer, ThePlayersMovementStopsFromTheWalkUpUntilTheTalkGoes)
{
  APlayerSteer* pSteer = Steer(m_pPlayer);
  AAnimalConversationState oTalk(m_pAnimal, nullptr);
  oTalk.OnInsertion();
  EXPECT_EQ(pSteer->GetMode(), APlayerSteer::MODE_NORMAL) << "still walking up";
  oTalk.OnWalkedUp();
  EXPECT_EQ(pSteer->GetMode(), APlayerSteer::MODE_MOVEMENT_STOPPED);
  // Movement input turns the player but does not move him.
  const TVector4 vStart = pSteer->GetPositionRef();
  pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 0.0f));
  Run(pSteer, 30);
  EXPECT_NEAR(pSteer->GetPositionRef().x, vStart.x, 1e-3f);
  EXPECT_NEAR(pSteer->GetPositionRef().z, vStart.z, 1e-3f);
  EXPECT_GT(pSteer->GetFacingRef().x, 0.1f) << "turning towards the input";
  oTalk.OnRemoval();
  EXPECT_EQ(pSteer->GetMode(), APlayerSteer::MODE_NORMAL);
  pSteer->SetDesiredVelocity(TVector4(3.0f, 0.0f, 0.0f, 0.0f));
  Run(pSteer, 30);
  EXPECT_GT(pSteer->GetPositionRef().x, vStart.x + 0.5f) << "he walks again";
}

TEST_F(TalkSteer, AnAnimalGoneDuringTheTalkIsNoLongerReached)
{
  AAnimalConversationState oTalk(m_pAnimal, nullptr);
  oTalk.OnInsertion();
  EXPECT_EQ(oTalk.GetAnimal(), m_pAnimal);
  m_pUnits->Destroy(m_pAnimal);
  m_pAnimal = nullptr;
  EXPECT_EQ(oTalk.GetAnimal(), nullptr);
  oTalk.OnWalkedUp();
  oTalk.OnRemoval();
  EXPECT_EQ(m_pAsserts->Count(), 0);
}
