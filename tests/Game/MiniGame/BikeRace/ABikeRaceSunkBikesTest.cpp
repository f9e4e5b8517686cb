// The bike race's sunk bikes on real bike steers in water (units without a
// model: their hiding is not seen here): a sinking rival is back on the
// track a second later without any fade; the player's sinking fades the
// screen to black and back once he is put back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "GUI/AFadeManager.h"
#include "MiniGame/BikeRace/ABikeRaceMicroGame.h"
#include "Physics/AVehicleManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// The race with its bikers set by the test on a square track.
class SunkRace : public ABikeRaceMicroGame
{
public:
  SunkRace()
  {
    ABikeRaceTrack& rTrack = m_oGame.m_oTrack;
    const TVector4 avPoints[] = {{0, 0, 0, 1}, {0, 0, 100, 1}, {50, 0, 100, 1}, {50, 0, 0, 1}};
    for (const TVector4& rPoint : avPoints) rTrack.m_avWaypoints[rTrack.m_iCount++] = rPoint;
    ABikeRaceRules::BuildTrack(rTrack);
  }
  void SetPlayer(AUnit* a_pUnit) { m_pPlayerUnit = a_pUnit; }
  void SetRival(AUnit* a_pUnit)
  {
    m_apRivalUnits[0] = a_pUnit;
    m_iNumRivals = 1;
  }
  AFade* GetFadeInProgress() const { return m_pFade; }
  using ABikeRaceMicroGame::UpdateSunkBikes;
};

class BikeRaceSunkBikes : public collisiontest::CollisionWorld
{
protected:
  void SetUp() override
  {
    CollisionWorld::SetUp();
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    collisiontest::MeshDesc oWater;
    collisiontest::AddFloor(oWater, collisiontest::kGround, 300.0f);
    oWater.oGroups.push_back({oWater.NumFaces(), ABikeSteer::SURFACE_WATER});
    m_pTerrain->AddMesh(oWater);
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pUnits.reset();
    CollisionWorld::TearDown();
  }

  AUnit* Biker()
  {
    static int s_iCount = 0;
    const std::string oName = "sunkbiker" + std::to_string(s_iCount++);
    return m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "ABikeSteer", "ACharacterUnit")), Point(10, 0, 10),
                           TVector4(0, 0, 1, 1));
  }
  static ABikeSteer* SteerOf(AUnit* a_pUnit) { return static_cast<ABikeSteer*>(a_pUnit->GetSteer()); }
  // Put back out of the water at the waypoint nearest (0, 0, 0): without a
  // terrain the previous waypoint is not taken.
  static bool PutBack(AUnit* a_pUnit) { return TVector4::DistanceSqXZ(SteerOf(a_pUnit)->GetPositionRef(), TVector4(0, 0, 0, 1)) < 0.01f; }
  // Frames of 1/60 s of the bikers, the fades and the race's check.
  void Frames(SunkRace& a_rRace, std::initializer_list<AUnit*> a_aBikers, int a_iFrames)
  {
    for (int i = 0; i < a_iFrames; i++)
    {
      for (AUnit* pBiker : a_aBikers) SteerOf(pBiker)->OnUpdate(ACollisionManager::STEP);
      AVehicleManager::Update(ACollisionManager::STEP);
      m_oFades.OnUpdate(ACollisionManager::STEP);
      a_rRace.UpdateSunkBikes();
    }
  }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  AFadeManager m_oFades;
};

TEST_F(BikeRaceSunkBikes, ASunkRivalIsBackASecondLaterWithoutAFade)
{
  AUnit* pRival = Biker();
  ASSERT_NE(pRival, nullptr);
  SunkRace oRace;
  oRace.SetRival(pRival);
  int iFrames = 0;
  while (!SteerOf(pRival)->IsInWater() && iFrames++ < 120) Frames(oRace, {pRival}, 1);
  ASSERT_TRUE(SteerOf(pRival)->IsInWater());
  int iUnder = 0;
  while (!PutBack(pRival) && iUnder++ < 240) Frames(oRace, {pRival}, 1);
  // A second later.
  ASSERT_TRUE(PutBack(pRival));
  EXPECT_NEAR(iUnder / 60.0f, 1.0f, 0.02f);
  EXPECT_FALSE(SteerOf(pRival)->IsInWater());
  EXPECT_EQ(m_oFades.GetNumFades(), 0) << "no fade for a rival";
  EXPECT_EQ(oRace.GetFadeInProgress(), nullptr);
}

TEST_F(BikeRaceSunkBikes, ThePlayersSinkingFadesToBlackAndBackOncePutBack)
{
  AUnit* pPlayer = Biker();
  ASSERT_NE(pPlayer, nullptr);
  SunkRace oRace;
  oRace.SetPlayer(pPlayer);
  int iFrames = 0;
  while (!SteerOf(pPlayer)->IsInWater() && iFrames++ < 120) Frames(oRace, {pPlayer}, 1);
  ASSERT_TRUE(SteerOf(pPlayer)->IsInWater());
  AFade* pToBlack = oRace.GetFadeInProgress();
  ASSERT_NE(pToBlack, nullptr);
  EXPECT_EQ(pToBlack->GetToColour().m_uiAlpha, 255) << "to black";
  EXPECT_EQ(m_oFades.GetNumFades(), 1);
  Frames(oRace, {pPlayer}, 30);
  EXPECT_EQ(oRace.GetFadeInProgress(), pToBlack) << "one fade at a time";
  EXPECT_EQ(m_oFades.GetNumFades(), 1);
  while (!PutBack(pPlayer) && iFrames++ < 240) Frames(oRace, {pPlayer}, 1);
  ASSERT_TRUE(PutBack(pPlayer));
  EXPECT_EQ(oRace.GetFadeInProgress(), nullptr) << "the fade back is not kept";
  ASSERT_GE(m_oFades.GetNumFades(), 1);
  AFade* pBack = m_oFades.GetFade(m_oFades.GetNumFades() - 1);
  EXPECT_TRUE(pBack->IsRunning(TFALSE));
  EXPECT_EQ(pBack->GetFromColour().m_uiAlpha, 255) << "from black";
  EXPECT_EQ(pBack->GetToColour().m_uiAlpha, 0);
}

}  // namespace
