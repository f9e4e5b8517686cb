// Chicken launch's flight over a small range whose collision is built in
// memory, through the state's own rays: the chicken flies into the board
// (its group "board") and sticks where it hit; flown down at the grass it
// glances off into a tumble.
#include <gtest/gtest.h>

#include <memory>

#include "Game/Physics/CollisionWorldSupport.h"
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"
#include "support/TGameServices.h"

using namespace Vorlen;
namespace ChickenRules = AChickenFireRules;

namespace {

constexpr float kBoardZ = 0.0f;

class AChickenFireBoardTest : public collisiontest::CollisionWorld
{
protected:
  void SetUp() override
  {
    CollisionWorld::SetUp();
    // The grass at y = 0 and, across the lane at z = 0, a board 10 high
    // (y from 0 to -10) and 20 wide, named as the range names it.
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    collisiontest::MeshDesc oGrass;
    collisiontest::AddFloor(oGrass, 0.0f, 100.0f);
    oGrass.oGroups.push_back({oGrass.NumFaces(), 3, "coll_grass"});
    m_pTerrain->AddMesh(oGrass);
    collisiontest::MeshDesc oBoard;
    const TVector3 a(-10.0f, 0.0f, kBoardZ), b(10.0f, 0.0f, kBoardZ), c(10.0f, -10.0f, kBoardZ), d(-10.0f, -10.0f, kBoardZ);
    oBoard.AddTriangle(a, b, c);
    oBoard.AddTriangle(a, c, d);
    oBoard.AddTriangle(a, c, b);
    oBoard.AddTriangle(a, d, c);
    // The model loader knows no "board": its groups come out of it with
    // the unknown kind.
    oBoard.oGroups.push_back({oBoard.NumFaces(), -1, "board"});
    m_pTerrain->AddMesh(oBoard);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    CollisionWorld::TearDown();
  }

  // The chicken in steered flight from a point along a direction.
  static void Launch(AChickenFireGame& a_rGame, const TVector4& a_rFrom, const TVector4& a_rDirection)
  {
    a_rGame.m_iPhase = AChickenFireGame::PHASE_FLYING;
    a_rGame.m_vChicken = a_rGame.m_vPrevious = a_rFrom;
    a_rGame.m_vDirection = a_rDirection;
    a_rGame.m_fPower = 1.0f;
    a_rGame.m_iScore = -1;
    a_rGame.m_vTarget = TVector4(0.0f, -5.0f, kBoardZ, 1.0f);
  }
  // Frames of flight until the phase changes; the frames flown.
  static int Fly(AChickenFireGame& a_rGame, AChickenFireWorld& a_rWorld)
  {
    for (int i = 0; i < 90; i++)
    {
      ChickenRules::UpdateFlying(a_rGame, a_rWorld, 1.0f / 30.0f);
      if (a_rGame.m_iPhase != AChickenFireGame::PHASE_FLYING) return i + 1;
    }
    return -1;
  }
};

}  // namespace

TEST_F(AChickenFireBoardTest, TheChickenFliesIntoTheBoardAndSticksWhereItHit)
{
  AChickenFireMinigameState oState;
  AChickenFireGame& rGame = oState.GetGame();
  Launch(rGame, TVector4(3.0f, -5.0f, 20.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  AChickenFireHit oHit;
  EXPECT_TRUE(oState.CastTerrain(TVector4(3.0f, -5.0f, 1.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f), 2.0f, oHit)) << "the state's ray finds the board";
  EXPECT_STREQ(oHit.m_szSurface, "board");
  EXPECT_NEAR(oHit.m_fDistance, 1.0f, 1e-3f);

  ASSERT_GT(Fly(rGame, oState), 0) << "the flight ends";
  EXPECT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_BOARD_IMPACT);
  EXPECT_NEAR(rGame.m_vChicken.z, kBoardZ, 1.0f) << "at the board's face";
  EXPECT_NEAR(rGame.m_vChicken.x, 3.0f, 1e-3f);
  EXPECT_GE(rGame.m_iScore, 0) << "the board's score";
  EXPECT_LE(rGame.m_iScore, 9);
  ChickenRules::BoardImpact(rGame, oState);
  EXPECT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_STUCK_ON_BOARD);
}

TEST_F(AChickenFireBoardTest, FlownDownAtTheGrassTheChickenGlancesIntoATumble)
{
  AChickenFireMinigameState oState;
  AChickenFireGame& rGame = oState.GetGame();
  TVector4 vDown(0.0f, 0.5f, -0.8660254f, 0.0f);
  Launch(rGame, TVector4(0.0f, -3.0f, 40.0f, 1.0f), vDown);
  ASSERT_GT(Fly(rGame, oState), 0);
  EXPECT_EQ(rGame.m_iPhase, AChickenFireGame::PHASE_GROUND_TUMBLE);
  EXPECT_GT(rGame.m_vChicken.z, kBoardZ + 5.0f) << "short of the board";
  EXPECT_LE(rGame.m_vChicken.y, 0.0f) << "pushed out of the grass";
}
