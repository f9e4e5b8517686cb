// The falling cow's body over the test terrain: landing and resting, the
// sub-steps per frame, a wall that is not ground, water entry and a fall
// given up after four seconds; and the gopher mound kept out of its circle
// and surfacing on its ground.
#include <gtest/gtest.h>

#include <memory>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "support/TRecordingSound.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// Lets the falling cow and the gopher mound act on small terrains that each test builds for
// itself, and checks their state after a number of direct updates. One fixture supplies terrain,
// units and a recording sound, and the gopher's fixture adds its own way to spawn. The cow runs
// its own simulation in sub-steps within an update, so no physics manager is stepped here; the
// gopher moves only by requests added before an update. The y axis points down, so a start at y =
// -3 is 5 units above a floor at 2.
constexpr float kFallingCowSteerFrame = 1.0f / 60.0f;

class FallingSteers : public collisiontest::CollisionWorld
{
protected:
  void SetUp() override
  {
    CollisionWorld::SetUp();
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    m_pSound = std::make_unique<testsupport::TRecordingSound>();
    testsupport::TGameServices::Set();
  }
  // The units go before the sound, so the sound still exists while their steers are destroyed, and
  // the collision world they stood on goes last.
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    m_pUnits.reset();
    m_pSound.reset();
    CollisionWorld::TearDown();
  }
  // The terrain made of these meshes.
  void Terrain(const std::vector<collisiontest::MeshDesc>& a_rMeshes)
  {
    // Releases the old terrain before the new one is constructed, so the two never exist together.
    // An empty list leaves a terrain with no meshes, where a cow can fall without touching
    // anything.
    m_pTerrain.reset();
    m_pTerrain = std::make_unique<collisiontest::TestTerrain>();
    for (const collisiontest::MeshDesc& rMesh : a_rMeshes) m_pTerrain->AddMesh(rMesh);
  }
  static collisiontest::MeshDesc Floor(int a_iType)
  {
    collisiontest::MeshDesc oFloor;
    collisiontest::AddFloor(oFloor, collisiontest::kGround, 50.0f);
    oFloor.oGroups.push_back({oFloor.NumFaces(), a_iType});
    return oFloor;
  }
  // Gives null when the spawn fails. Each cow has its own type name from the counter, and the cast
  // relies on the steer class named in the block.
  AFallingCowSteer* Cow(const TVector4& a_rPosition)
  {
    static int s_iCount = 0;
    const std::string oName = "cow" + std::to_string(s_iCount++);
    AUnit* pUnit = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "AFallingCowSteer")
                                                          .Block("ASteerTraits", unittest::BlockBuilder().Float("Radius", 0.5f))),
                                   a_rPosition);
    return pUnit ? static_cast<AFallingCowSteer*>(pUnit->GetSteer()) : nullptr;
  }
  // Returns the number of updates made, or a_iMost if the state never came. The condition is
  // tested before each update, so a cow that is already done gives 0. As a plain function pointer,
  // a_fnDone accepts only lambdas without captures.
  static int FallUntil(AFallingCowSteer* a_pCow, float a_fFrame, int a_iMost, bool (*a_fnDone)(AFallingCowSteer*))
  {
    int i = 0;
    for (; i < a_iMost && !a_fnDone(a_pCow); i++) a_pCow->OnUpdate(a_fFrame);
    return i;
  }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  std::unique_ptr<testsupport::TRecordingSound> m_pSound;
};

TEST_F(FallingSteers, ACowFallsLandsAndRests)
{
  Terrain({Floor(0)});
  AFallingCowSteer* pCow = Cow(Point(0, -3, 0));
  ASSERT_NE(pCow, nullptr);
  pCow->SetPosition(Point(0, -3, 0));
  EXPECT_NEAR(pCow->GetPositionRef().y, -3.5f, 1e-5f) << "half a unit above the point given";

  pCow->OnUpdate(kFallingCowSteerFrame);
  EXPECT_EQ(pCow->GetNumSubSteps(), 1) << "60 frames per second";
  // The number of sub-steps follows the frame time: a frame three times as long takes two of them,
  // not three.
  pCow->OnUpdate(0.05f);
  EXPECT_EQ(pCow->GetNumSubSteps(), 2) << "20 frames per second";
  EXPECT_FALSE(pCow->HasHitGround());
  EXPECT_GT(pCow->GetAirTime(), 0.0f);

  FallUntil(pCow, kFallingCowSteerFrame, 600, [](AFallingCowSteer* p) { return p->IsAtRest(); });
  EXPECT_TRUE(pCow->HasHitGround());
  ASSERT_TRUE(pCow->IsAtRest());
  EXPECT_NEAR(pCow->GetPositionRef().y, collisiontest::kGround, 0.1f) << "on the floor";
  EXPECT_EQ(m_pSound->GetCueNumber(pCow->GetImpactCue()), AFallingCowSteer::CUE_IMPACT);
  const TVector4 vRest = pCow->GetPositionRef();
  pCow->OnUpdate(kFallingCowSteerFrame);
  // The count is reset on every update, so zero here means that the resting cow skipped the
  // simulation and not merely that it did not move.
  EXPECT_EQ(pCow->GetNumSubSteps(), 0) << "no simulation at rest";
  EXPECT_EQ(pCow->GetPositionRef().y, vRest.y);

  // Thrown again: it falls once more.
  pCow->SetVelocity(TVector4(0, -5, 0, 0));
  // No update is needed: setting a velocity ends the rest at once.
  EXPECT_FALSE(pCow->IsAtRest());
}

TEST_F(FallingSteers, EachCowReportsItsOwnPosition)
{
  Terrain({Floor(0)});
  AFallingCowSteer* pA = Cow(Point(0, -3, 0));
  AFallingCowSteer* pB = Cow(Point(5, -3, 5));
  ASSERT_TRUE(pA && pB);
  // Both references are held at the same time on purpose. If the steers returned one shared
  // buffer, the second call would overwrite the first and both would read 5.
  const TVector4& rA = pA->GetPositionRef();
  const TVector4& rB = pB->GetPositionRef();
  EXPECT_NE(&rA, &rB);
  EXPECT_EQ(rA.x, 0.0f);
  EXPECT_EQ(rB.x, 5.0f);
}

TEST_F(FallingSteers, AWallIsNotGround)
{
  const float h = 50.0f;
  collisiontest::MeshDesc oWall;
  // Two triangles form an upright square in the plane x = 1. There is no floor, so any report of
  // ground could only come from the wall.
  oWall.AddTriangle(TVector3(1, -h, -h), TVector3(1, -h, h), TVector3(1, h, h));
  oWall.AddTriangle(TVector3(1, -h, -h), TVector3(1, h, h), TVector3(1, h, -h));
  Terrain({oWall});
  AFallingCowSteer* pCow = Cow(Point(0.2f, 0, 0));
  ASSERT_NE(pCow, nullptr);
  // Starts 0.8 from the wall and heads for it at 6 units per second, so it arrives early in the 60
  // frames.
  pCow->SetVelocity(TVector4(6, 0, 0, 0));
  bool bTouched = false;
  for (int i = 0; i < 60; i++)
  {
    pCow->OnUpdate(kFallingCowSteerFrame);
    // The impact cue is -1 until something is hit. The flag remembers a hit from any frame,
    // whatever happens to the cue later.
    bTouched = bTouched || pCow->GetImpactCue() != -1;
  }
  EXPECT_TRUE(bTouched) << "it met the wall";
  EXPECT_LT(pCow->GetPositionRef().x, 1.0f);
  EXPECT_FALSE(pCow->HasHitGround());
  EXPECT_FALSE(pCow->IsAtRest());
}

TEST_F(FallingSteers, WaterAndLongFallsFinishTheFall)
{
  Terrain({Floor(AFallingCowSteer::SURFACE_WATER)});
  AFallingCowSteer* pCow = Cow(Point(0, 0, 0));
  ASSERT_NE(pCow, nullptr);
  FallUntil(pCow, kFallingCowSteerFrame, 120, [](AFallingCowSteer* p) { return p->IsInWater(); });
  ASSERT_TRUE(pCow->IsInWater()) << "through the water's face";
  EXPECT_EQ(m_pSound->GetLastCueRequested(), AFallingCowSteer::CUE_SPLASH);
  EXPECT_FALSE(pCow->IsWaterDone());
  // 62 frames are 1.03 s. Entering the water and being done with it are separate states about a
  // second apart.
  for (int i = 0; i < 62; i++) pCow->OnUpdate(kFallingCowSteerFrame);
  EXPECT_TRUE(pCow->IsWaterDone());

  Terrain({});
  AFallingCowSteer* pFaller = Cow(Point(0, 0, 0));
  ASSERT_NE(pFaller, nullptr);
  const int iFrames = FallUntil(pFaller, kFallingCowSteerFrame, 600, [](AFallingCowSteer* p) { return p->IsInWater(); });
  // With one sub-step a frame, 4 s in 201 frames works out at about 0.02 s for each sub-step. The
  // limit counts simulated time, which is why it is not reached at 240 frames.
  EXPECT_NEAR(iFrames, 201, 1) << "given up after 4 s of sub-steps without contact";
  // A fall given up sets both water states together, even with no water about, so there is no
  // second of waiting as there was above.
  EXPECT_TRUE(pFaller->IsWaterDone());
}

// The gopher

class Gophers : public FallingSteers
{
protected:
  // The unit class must be TTestVisibleUnit, as the cast and SetVisible depend on it. The gopher
  // is shown at once because a hidden one does not move.
  AGopherMoundSteer* Gopher(const TVector4& a_rPosition)
  {
    static int s_iCount = 0;
    const std::string oName = "gopher" + std::to_string(s_iCount++);
    auto* pUnit = static_cast<TTestVisibleUnit*>(
        m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock(oName.c_str(), "AGopherMoundSteer", "TTestVisibleUnit")), a_rPosition));
    if (!pUnit) return nullptr;
    pUnit->SetVisible(TTRUE);
    return static_cast<AGopherMoundSteer*>(pUnit->GetSteer());
  }
};

TEST_F(Gophers, StopsOnTheCircleAroundTheCentre)
{
  Terrain({Floor(0)});
  AGopherMoundSteer* pGopher = Gopher(Point(3, 0, 0));
  ASSERT_NE(pGopher, nullptr);
  EXPECT_EQ(pGopher->GetPositionRef().y, collisiontest::kGround) << "dropped onto the ground";
  // The circle given has a radius of 0.8, but the gopher is held 1.1 from the centre, so the steer
  // keeps a margin of 0.3.
  pGopher->SetAvoidCircle(Point(0, 2, 0), 0.8f);
  for (int i = 0; i < 20; i++)
  {
    pGopher->AddMove(TVector4(-10, 0, 0, 0));
    pGopher->OnUpdate(0.1f);
    // Tested on every push, so a single frame inside the circle fails even if the gopher is put
    // back on the next one.
    ASSERT_GE(TVector4::DistanceXZ(pGopher->GetPositionRef(), Point(0, 2, 0)), 1.1f - 1e-4f) << i;
  }
  EXPECT_NEAR(pGopher->GetPositionRef().x, 1.1f, 1e-4f) << "held on the circle";
  EXPECT_NEAR(pGopher->GetPositionRef().z, 0.0f, 1e-4f);
  EXPECT_LT(pGopher->GetFacingRef().x, -0.99f) << "faces the way it is pushed";
  // No move is added before this update. A request serves one update only, so the speed drops to
  // zero.
  pGopher->OnUpdate(0.1f);
  EXPECT_EQ(pGopher->GetSpeed(), 0.0f) << "the request is used up";
}

TEST_F(Gophers, SurfacesOnItsGroundOnceAndMovesOnlyWhenShown)
{
  collisiontest::MeshDesc oLeft, oRight;
  // The ground is split at x = 0: the left half has type 0, the right half the gopher's own
  // surface. Crossing that line is what brings it up.
  oLeft.AddTriangle(TVector3(-20, 2, -20), TVector3(0, 2, -20), TVector3(0, 2, 20));
  oLeft.AddTriangle(TVector3(-20, 2, -20), TVector3(0, 2, 20), TVector3(-20, 2, 20));
  oLeft.oGroups.push_back({2, 0});
  oRight.AddTriangle(TVector3(0, 2, -20), TVector3(20, 2, -20), TVector3(20, 2, 20));
  oRight.AddTriangle(TVector3(0, 2, -20), TVector3(20, 2, 20), TVector3(0, 2, 20));
  oRight.oGroups.push_back({2, AGopherMoundSteer::GROUND_SURFACE});
  Terrain({oLeft, oRight});
  AGopherMoundSteer* pGopher = Gopher(Point(-2, 0, 0.3f));
  ASSERT_NE(pGopher, nullptr);
  EXPECT_TRUE(pGopher->IsUnderground());
  pGopher->AddMove(TVector4(4, 0, 0, 0));
  pGopher->OnUpdate(0.5f);
  EXPECT_EQ(pGopher->GetState(), AGopherMoundSteer::STATE_UNDERGROUND);
  EXPECT_NE(pGopher->GetMoveCue(), -1) << "heard moving underground";
  // Several updates are needed because the gopher passes through a surfacing state before it
  // counts as above ground. The move cue belongs to the time underground and is gone by then.
  for (int i = 0; i < 3; i++)
  {
    pGopher->AddMove(TVector4(4, 0, 0, 0));
    pGopher->OnUpdate(0.5f);
  }
  EXPECT_GT(pGopher->GetPositionRef().x, 0.0f);
  EXPECT_EQ(pGopher->GetState(), AGopherMoundSteer::STATE_ABOVE_GROUND) << "surfaced, then above";
  EXPECT_EQ(pGopher->GetMoveCue(), -1);

  // Hidden: no move.
  static_cast<TTestVisibleUnit*>(pGopher->GetUnit())->SetVisible(TFALSE);
  const TVector4 vBefore = pGopher->GetPositionRef();
  pGopher->AddMove(TVector4(4, 0, 0, 0));
  pGopher->OnUpdate(0.5f);
  EXPECT_EQ(pGopher->GetPositionRef().x, vBefore.x);

  // Placed on its ground, it is above it at once.
  pGopher->SetPosition(Point(5, 0, 0.3f));
  // No update comes between: SetPosition works out the state from the surface below the new place,
  // and it does so in both directions, without the surfacing stage.
  EXPECT_EQ(pGopher->GetState(), AGopherMoundSteer::STATE_ABOVE_GROUND);
  pGopher->SetPosition(Point(-5, 0, 0.3f));
  EXPECT_TRUE(pGopher->IsUnderground());
}

}  // namespace
