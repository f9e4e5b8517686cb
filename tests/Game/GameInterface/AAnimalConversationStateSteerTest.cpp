// The talk and the player's steer over the player tests' floor: once the
// player has walked up he stands still until the talk goes, and the talk
// reaches the animal through its proxy, so an animal gone meanwhile is
// simply absent.
#include <gtest/gtest.h>

#include "Game/Player/PlayerTestSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "GameInterface/AAnimalConversationState.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerSet.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/AUnit.h"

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

TEST_F(TalkSteer, ThePlayerStandsStillFromTheWalkUpUntilTheTalkGoes)
{
  AAnimalConversationState oTalk(m_pAnimal, nullptr);
  oTalk.OnInsertion();
  EXPECT_EQ(Steer(m_pPlayer)->GetState(), APlayerSteer::STATE_WALKING) << "still walking up";
  oTalk.OnWalkedUp();
  EXPECT_EQ(Steer(m_pPlayer)->GetState(), APlayerSteer::STATE_STILL);
  oTalk.OnRemoval();
  EXPECT_EQ(Steer(m_pPlayer)->GetState(), APlayerSteer::STATE_WALKING);

  // A talk that ends before the walk-up leaves the player's state alone.
  AAnimalConversationState oShort(m_pAnimal, nullptr);
  oShort.OnInsertion();
  ASSERT_TRUE(Steer(m_pPlayer)->SetMoveState(APlayerSteer::STATE_FALLING));
  oShort.OnRemoval();
  EXPECT_EQ(Steer(m_pPlayer)->GetState(), APlayerSteer::STATE_FALLING);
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
