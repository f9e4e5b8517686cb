// The aimed squirt: the arcs it solves and traces, the aim kept within a
// radian of the owner's facing, what it can hit, the lock-on and the cursor,
// the aim camera behind the owner, and suspended targeting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Game/Units/Projectiles/ProjectileTestSupport.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "support/TRecordingCameras.h"
#include "support/TRecordingHud.h"

using namespace Vorlen;
using collisiontest::Point;

// A unit with a body that the aimed launcher may lock on to.
class TAimTargetUnit : public TTestVisibleUnit
{
  TDECLARE_CLASS(TAimTargetUnit, TTestVisibleUnit)

public:
  void Mark(TBOOL a_bOn) { SetStateFlag(STATE_MINIGAME_MARK, a_bOn); }
};

TDEFINE_CLASS(TAimTargetUnit, TTestVisibleUnit, 0, 1)

namespace {

using AS = AAimedSquirtProjectileLauncher;

// Where a projectile leaving the point with the velocity is after flying the
// horizontal distance (gravity 9.8 along +y).
TVector4 FlyAcross(const TVector4& a_rFrom, const TVector4& a_rVelocity, float a_fDistance)
{
  const TVector4& vVelocity = a_rVelocity;
  const float fTime = a_fDistance / vVelocity.MagnitudeXZ();
  return TVector4(a_rFrom.x + vVelocity.x * fTime, a_rFrom.y + vVelocity.y * fTime + 4.9f * fTime * fTime, a_rFrom.z + vVelocity.z * fTime, 1.0f);
}

TEST(AimedSquirtArcs, WithoutAnOwnerTheLaunchLeavesTheOriginAndTheAimIsFinite)
{
  // The caller's vector is not read: it was stack garbage (once infinite).
  AS oLauncher;
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  TVector4 vFrom(fNaN, fNaN, fNaN, fNaN);
  oLauncher.GetLaunchPosition(vFrom);
  EXPECT_TRUE(vFrom == Point(0, 0, 0));
  oLauncher.ComputeAimDirections(Point(3, 0, 4));
  const TVector4 vAim = oLauncher.GetAimVector();
  EXPECT_TRUE(std::isfinite(vAim.x) && std::isfinite(vAim.y) && std::isfinite(vAim.z));
  EXPECT_GT(vAim.z, 0.0f);
}

TEST(AimedSquirtArcs, TheLaunchDirectionReachesTheTargetAndGoesStraightUpOrDownAtNoDistance)
{
  const TVector4 vFrom = Point(1, 0, 2);
  for (const TVector4& rTo : {Point(13, -3, 18), Point(-6, 2, 2), Point(1, 0, 30)})
  {
    // A unit direction; with a horizontal speed of 20 along it the arc ends
    // on the target.
    TVector4 vDirection;
    AS::ComputeLaunchDirection(vFrom, rTo, 20.0f, vDirection);
    EXPECT_NEAR(vDirection.Magnitude(), 1.0f, 1e-5f);
    const TVector4 vAt = FlyAcross(vFrom, vDirection * (20.0f / vDirection.MagnitudeXZ()), TVector4::DistanceXZ(vFrom, rTo));
    EXPECT_NEAR(TVector4::Distance(vAt, rTo), 0.0f, 1e-3f) << rTo.x;
  }
  // Right above: straight at it, not a division by no time.
  TVector4 vUp;
  AS::ComputeLaunchDirection(vFrom, Point(1, -5, 2), 20.0f, vUp);
  EXPECT_NEAR(vUp.y, -1.0f, 1e-6f);
  EXPECT_EQ(vUp.x, 0.0f);

  // Along an elevation angle: the velocity reaches the target; a target far
  // above the angle's line has no arc.
  TVector4 vVelocity(7, 7, 7, 7);
  ASSERT_TRUE(AS::ComputeLaunchVelocityForAngle(0.7853982f, vFrom, Point(9, 1, 8), vVelocity));
  EXPECT_NEAR(vVelocity.y, -vVelocity.MagnitudeXZ(), 1e-4f);
  EXPECT_NEAR(TVector4::Distance(FlyAcross(vFrom, vVelocity, 10.0f), Point(9, 1, 8)), 0.0f, 1e-3f);
  TVector4 vKept(7, 7, 7, 7);
  EXPECT_FALSE(AS::ComputeLaunchVelocityForAngle(0.1f, vFrom, Point(11, -20, 2), vKept));
  EXPECT_FALSE(AS::ComputeLaunchVelocityForAngle(0.0f, vFrom, Point(11, 0, 2), vKept));
  EXPECT_TRUE(vKept.IsEqual(TVector4(7, 7, 7, 7)));

  // A trace at speed 0 goes nowhere.
  TVector4 vAt = vFrom;
  AUnit* pHit = reinterpret_cast<AUnit*>(&vAt);
  EXPECT_FALSE(AS::TraceTrajectory(nullptr, vAt, TVector4(0, 0, 1, 1), 0.0f, 2.0f, 20.0f, TTRUE, pHit));
  EXPECT_TRUE(vAt == vFrom);
  EXPECT_EQ(pHit, nullptr);
}

TEST(AimedSquirtArcs, TheOwnerFadesAsTheAimCameraComesNear)
{
  const struct
  {
    float fDistance, fOpacity;
  } aCases[] = {{5.0f, 1.0f}, {3.01f, 1.0f}, {3.0f, 1.0f}, {2.5f, 0.5f}, {2.0f, 0.0f}, {1.0f, 0.0f}};
  for (const auto& rCase : aCases) EXPECT_FLOAT_EQ(AS::GetOwnerOpacity(rCase.fDistance), rCase.fOpacity) << rCase.fDistance;
}

class AimedSquirtTest : public projectiletest::ProjectileWorld
{
protected:
  void SetUp() override
  {
    ProjectileWorld::SetUp();
    m_oHud.m_fWidth = 640.0f;
    m_oHud.m_fHeight = 480.0f;
    m_oCameras.Place(Point(0, -2, -5), Point(0, -1.7f, 0));
    ASSERT_TRUE(m_pProjectiles->CreatePool(25, 0));
    m_pTargetType = m_pUnits->MakeType(unittest::TypeBlock("target", "AStationarySteer", "TAimTargetUnit")
                                           .Block("AUnitCollisionComponentData",
                                                  unittest::BlockBuilder().Float("CollisionRadius", 1.0f).Float("Height", 0.0f).Int("CollideFlags", -1)));
    m_pOwner = Body(Point(0, 0, 0));
    m_oLauncher.SetOwner(m_pOwner);
  }
  void TearDown() override
  {
    m_oLauncher.OnDeactivate();
    m_oLauncher.SetOwner(nullptr);
    ProjectileWorld::TearDown();
  }
  TAimTargetUnit* Target(const TVector4& a_rAt)
  {
    auto* pUnit = static_cast<TAimTargetUnit*>(m_pUnits->Spawn(m_pTargetType, a_rAt));
    auto* pBody = new ACollisionObjectUnit;
    pBody->Create(pUnit, TNULL, TFALSE);
    pUnit->SetCollisionObject(pBody);
    pUnit->Mark(TTRUE);
    return pUnit;
  }

  testsupport::TRecordingHud m_oHud;
  testsupport::TRecordingCameras m_oCameras;
  AUnitType* m_pTargetType = nullptr;
  AUnit* m_pOwner = nullptr;
  AAimedSquirtProjectileLauncher m_oLauncher;
};

TEST_F(AimedSquirtTest, ActivationTakesTheCameraCentresTheCursorAndDeactivationGivesItBack)
{
  ACameraHelper* pChase = m_oCameras.m_pHelper;
  m_oLauncher.OnActivate();
  EXPECT_TRUE(m_oLauncher.IsAimCameraActive());
  EXPECT_EQ(m_oCameras.m_iDetaches, 1);
  EXPECT_EQ(m_oLauncher.GetLaunchSpeed(), 20.0f);
  EXPECT_FLOAT_EQ(m_oLauncher.GetCursor().x, 320.0f);
  EXPECT_FLOAT_EQ(m_oLauncher.GetCursor().y, 240.0f);
  ASSERT_EQ(m_oHud.m_aArrows.size(), 1u);
  EXPECT_FALSE(m_oHud.m_aArrows[0]->bShown);
  m_oLauncher.OnDeactivate();
  EXPECT_FALSE(m_oLauncher.IsAimCameraActive());
  EXPECT_EQ(m_oCameras.m_aRestored, std::vector<ACameraHelper*>{pChase});
}

TEST_F(AimedSquirtTest, TheAimCameraStaysFourToFiveFromTheEyeAndOneBelowToOnePointSixAboveIt)
{
  m_oLauncher.OnActivate();
  const TVector4 vEye = Point(0, -1.7f, 0);
  const struct
  {
    TVector4 vCamera;
    float fDistance;
  } aCases[] = {{Point(0, -1.7f, -20), 5.0f}, {Point(0, -1.7f, -1), 4.0f}, {Point(3, -1.7f, -3.6f), 4.6861f}};
  for (const auto& rCase : aCases)
  {
    m_oCameras.Place(rCase.vCamera, vEye);
    m_oLauncher.UpdateAimCamera(0.1f);
    EXPECT_NEAR(TVector4::Distance(m_oCameras.GetPosition(), vEye), rCase.fDistance, 1e-3f);
    TVector4 vToEye = vEye - m_oCameras.GetPosition();
    vToEye.Normalise();
    EXPECT_NEAR(TVector4::DotProduct3(vToEye, m_oCameras.m_oMatrix.AsBasisVector4(2)), 1.0f, 1e-4f) << "it looks at the eye";
  }
  // The cursor held at the top or bottom edge: the camera goes down or up,
  // as far as 1 below or 1.6 above the eye, even from right under it.
  const struct
  {
    float fCursorY;
    TVector4 vCamera;
    float fHeight;
  } aEdges[] = {{1.0f, Point(0, -1.7f, -5), 1.0f}, {479.0f, Point(0, -1.7f, -5), -1.6f}, {240.0f, Point(0.1f, 5.0f, 0), 1.0f}};
  for (const auto& rEdge : aEdges)
  {
    m_oCameras.Place(rEdge.vCamera, vEye);
    for (int i = 0; i < 80; i++)
    {
      m_oLauncher.SetCursor(TVector2(320.0f, rEdge.fCursorY));
      m_oLauncher.UpdateEdgeFlags();
      m_oLauncher.UpdateAimCamera(0.1f);
    }
    EXPECT_NEAR(m_oCameras.GetPosition().y, vEye.y + rEdge.fHeight, 1e-4f) << rEdge.fCursorY;
    EXPECT_NEAR(TVector4::Distance(m_oCameras.GetPosition(), vEye), 5.0f, 1e-3f);
  }

  // Terrain between the eye and the camera pulls it in to 0.96 of the hit.
  collisiontest::MeshDesc oWall;
  const float fWall = 2.5f / 0.96f;
  oWall.AddTriangle(Vorlen::TVector3(-10, -20, -fWall), Vorlen::TVector3(10, -20, -fWall), Vorlen::TVector3(10, 20, -fWall));
  oWall.AddTriangle(Vorlen::TVector3(-10, -20, -fWall), Vorlen::TVector3(10, 20, -fWall), Vorlen::TVector3(-10, 20, -fWall));
  oWall.AddTriangle(Vorlen::TVector3(10, 20, -fWall), Vorlen::TVector3(10, -20, -fWall), Vorlen::TVector3(-10, -20, -fWall));
  oWall.AddTriangle(Vorlen::TVector3(-10, 20, -fWall), Vorlen::TVector3(10, 20, -fWall), Vorlen::TVector3(-10, -20, -fWall));
  m_pTerrain->AddMesh(oWall);
  m_oLauncher.SetCursor(TVector2(320.0f, 240.0f));
  m_oLauncher.UpdateEdgeFlags();
  m_oCameras.Place(Point(0, -1.7f, -5), vEye);
  m_oLauncher.UpdateAimCamera(0.0f);
  EXPECT_NEAR(TVector4::Distance(m_oCameras.GetPosition(), vEye), 2.5f, 1e-3f);
}

TEST_F(AimedSquirtTest, StrongMouseOrStickInputBreaksALockOnAndTheLockedCursorStays)
{
  m_oLauncher.OnActivate();
  TAimTargetUnit* pTarget = Target(Point(0, 0, 10));
  const struct
  {
    bool bMouse;
    float fX, fY;
    bool bKeeps;
  } aCases[] = {{true, 10.0f, 0.0f, true}, {true, 0.0f, -10.5f, false}, {false, 0.3f, 0.3f, true}, {false, -0.31f, 0.0f, false}};
  for (const auto& rCase : aCases)
  {
    m_oLauncher.SetTarget(pTarget);
    ASSERT_TRUE(m_oLauncher.HasTarget());
    const TVector2 vCursor = m_oLauncher.GetCursor();
    TBOOL bConsumed = TFALSE;
    m_oLauncher.ProcessCursorInput(bConsumed, rCase.bMouse, rCase.fX, rCase.fY);
    EXPECT_TRUE(bConsumed);
    EXPECT_EQ(m_oLauncher.HasTarget(), rCase.bKeeps) << rCase.bMouse << " " << rCase.fX << " " << rCase.fY;
    EXPECT_TRUE(m_oLauncher.GetCursor().x == vCursor.x && m_oLauncher.GetCursor().y == vCursor.y);
  }
  // Without a lock the cursor moves: half a unit per mouse unit, 15 per
  // stick deflection.
  m_oLauncher.SetTarget(nullptr);
  m_oLauncher.SetCursor(TVector2(300.0f, 200.0f));
  TBOOL bConsumed = TFALSE;
  m_oLauncher.ProcessCursorInput(bConsumed, TTRUE, 4.0f, -2.0f);
  m_oLauncher.ProcessCursorInput(bConsumed, TFALSE, 0.2f, 0.0f);
  EXPECT_FLOAT_EQ(m_oLauncher.GetCursor().x, 305.0f);
  EXPECT_FLOAT_EQ(m_oLauncher.GetCursor().y, 199.0f);
  // A target that loses its mark or hides is let go at the next update.
  m_oLauncher.SetTarget(pTarget);
  pTarget->Mark(TFALSE);
  m_oLauncher.Update(0.0f);
  EXPECT_FALSE(m_oLauncher.HasTarget());
}

TEST_F(AimedSquirtTest, TheAimStaysWithinARadianOfTheFacingAndTheArcFindsWhatItCanHit)
{
  m_oLauncher.OnActivate();
  // Half a radian to the side: kept; a right angle: turned onto the facing
  // (+z) with the same elevation.
  TVector4 vAim;
  m_oLauncher.ComputeAimDirections(Point(5.0f * TMath::Sin(0.5f), -1, 5.0f * TMath::Cos(0.5f)));
  m_oLauncher.GetAimDirection(vAim);
  EXPECT_TRUE(vAim == m_oLauncher.GetAimVector());
  m_oLauncher.ComputeAimDirections(Point(-8, -1, 0));
  const TVector4 vSide = m_oLauncher.GetAimVector();
  m_oLauncher.GetAimDirection(vAim);
  EXPECT_NEAR(vAim.x, 0.0f, 1e-5f);
  EXPECT_NEAR(vAim.z, vSide.MagnitudeXZ(), 1e-5f);
  EXPECT_FLOAT_EQ(vAim.y, vSide.y);

  // A unit in the arc's way can be hit however far the aim point lies from
  // where the arc ends; one out of the squirt's reach cannot.
  TAimTargetUnit* pNear = Target(Point(0, 0, 8));
  TAimTargetUnit* pHigh = Target(Point(0, -40, 12));
  EXPECT_TRUE(m_oLauncher.CanHitTarget(pNear));
  EXPECT_FALSE(m_oLauncher.CanHitTarget(pHigh));
  EXPECT_FALSE(m_oLauncher.CanHitTarget(nullptr));
}

TEST_F(AimedSquirtTest, SuspendedTargetingIgnoresShootAndHidesTheArrow)
{
  m_oLauncher.OnActivate();
  const TInputInterface::InputEvent oPress(nullptr, 0, TInputInterface::EVENT_TYPE_DOWN);
  m_oLauncher.SetTarget(Target(Point(0, 0, 10)));
  ASSERT_TRUE(m_oHud.m_aArrows[0]->bShown);
  m_oLauncher.SetTargetingSuspended(TTRUE);
  EXPECT_FALSE(m_oHud.m_aArrows[0]->bShown);
  EXPECT_FALSE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, &oPress, TTRUE, TTRUE));
  EXPECT_EQ(m_pProjectiles->CountLive(0), 0);
  m_oLauncher.SetTargetingSuspended(TFALSE);
  EXPECT_TRUE(m_oLauncher.ProcessCommand(AProjectileLauncher::COMMAND_SHOOT, &oPress, TTRUE, TTRUE));
  EXPECT_EQ(m_pProjectiles->CountLive(0), 1);
}

}  // namespace
