// The kid-bike steer riding a spline over the test floor: the speed's slow
// follow of its target, the end of the spline, the sideways offset, and a
// bike without a spline.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Game/Physics/CollisionWorldSupport.h"
#include "Game/Units/UnitTestSupport.h"
#include "Helpers/ASpline.h"
#include "UnitMovement/Steering/AKidBikeSteer.h"
#include "support/TGameServices.h"

using namespace Vorlen;
using collisiontest::Point;

namespace {

// Fixture with one spawned unit steered by an AKidBikeSteer and a two-segment spline, 30 long in
// all, that is not attached until a test calls SetPath. The spline works through raw pointers into
// the symbol and segment array, so the fixture owns both for the length of each test.
class KidBikes : public collisiontest::CollisionWorld
{
protected:
  void SetUp() override
  {
    CollisionWorld::SetUp();
    m_pUnits = std::make_unique<unittest::UnitWorld>();
    // Two straight segments: 20 along +z, then 10 along +x.
    const TVector4 aPoints[3] = {Point(0, 0, 0), Point(0, 0, 20), Point(10, 0, 20)};
    m_pSegments = std::make_unique<ASplineSegment[]>(2);
    for (int i = 0; i < 2; i++)
    {
      ASplineSegment& rSegment = m_pSegments[size_t(i)];
      rSegment.m_vStart = aPoints[i];
      rSegment.m_vEnd = aPoints[i + 1];
      // Both tangents equal the chord between the end points, so a Hermite curve through them is a
      // straight line run at an even pace. That lets the tests work out positions from distance
      // alone.
      rSegment.m_vStartTangent = aPoints[i + 1] - aPoints[i];
      rSegment.m_vEndTangent = rSegment.m_vStartTangent;
      rSegment.m_fLength = TVector4::Distance(aPoints[i], aPoints[i + 1]);
    }
    m_pSymbol = std::make_unique<ASpline::Symbol>();
    m_pSymbol->m_iNumSegments = 2;
    m_pSymbol->m_pSegments = m_pSegments.get();
    m_oSpline.SetSegments(m_pSymbol.get());
    AUnit* pUnit = m_pUnits->Spawn(m_pUnits->MakeType(unittest::TypeBlock("kidbike", "AKidBikeSteer")), Point(5, 0, 5));
    ASSERT_NE(pUnit, nullptr);
    // The cast is unchecked and relies on the type block above naming AKidBikeSteer as the steer
    // class.
    m_pSteer = static_cast<AKidBikeSteer*>(pUnit->GetSteer());
    testsupport::TGameServices::Set();
  }
  void TearDown() override
  {
    testsupport::TGameServices::Clear();
    // Teardown mirrors SetUp: the units go while the collision world they were spawned in still
    // stands.
    m_pUnits.reset();
    CollisionWorld::TearDown();
  }

  std::unique_ptr<unittest::UnitWorld> m_pUnits;
  std::unique_ptr<ASplineSegment[]> m_pSegments;
  std::unique_ptr<ASpline::Symbol> m_pSymbol;
  ASpline m_oSpline;
  AKidBikeSteer* m_pSteer = nullptr;
};

TEST_F(KidBikes, WithoutASplineItStaysOnTheGround)
{
  EXPECT_EQ(m_pSteer->GetPositionRef().y, collisiontest::kGround) << "on the floor";
  // Taken by value, so the bytewise comparison at the end sees the matrix from before the updates.
  const TMatrix44 oModel = m_pSteer->GetModelMatrix();
  m_pSteer->SetSpeed(5.0f);
  for (int i = 0; i < 10; i++) m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetPositionRef().x, 5.0f);
  EXPECT_EQ(m_pSteer->GetPositionRef().z, 5.0f);
  EXPECT_EQ(std::memcmp(&oModel, &m_pSteer->GetModelMatrix(), sizeof(TMatrix44)), 0);
}

TEST_F(KidBikes, RidesTheSplineAndStopsAtItsEnd)
{
  m_pSteer->SetPath(&m_oSpline);
  // Path position is a fraction of the whole length: 10 of 30 lands halfway along the first
  // segment, at z = 10.
  m_pSteer->SetPathPosition(10.0f / 30.0f);
  EXPECT_NEAR(m_pSteer->GetPositionRef().z, 10.0f, 1e-4f);
  EXPECT_EQ(m_pSteer->GetPositionRef().y, collisiontest::kGround);

  // A target alone hardly moves the speed; SetSpeed sets both.
  m_pSteer->SetTargetSpeed(10.0f);
  m_pSteer->OnUpdate(0.1f);
  // One step adds target * time * 0.001, here 10 * 0.1 * 0.001 = 0.001.
  EXPECT_NEAR(m_pSteer->GetSpeed(), 10.0f * 0.1f * 0.001f, 1e-6f);
  m_pSteer->SetSpeed(10.0f);
  m_pSteer->OnUpdate(0.5f);
  // Half a second at speed 10 covers 5, from z = 10 to 15; the tolerance absorbs the tiny move of
  // the step before.
  EXPECT_NEAR(m_pSteer->GetPositionRef().z, 15.0f, 0.01f);
  EXPECT_NEAR(m_pSteer->GetFacingRef().z, 1.0f, 1e-5f);

  // Three seconds at speed 10 would cover 30 with just 15 left, so the position has to clamp at 1.
  for (int i = 0; i < 30; i++) m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetPathPosition(), 1.0f) << "stops at the end";
  EXPECT_NEAR(m_pSteer->GetPositionRef().x, 10.0f, 1e-4f);
  EXPECT_NEAR(m_pSteer->GetPositionRef().z, 20.0f, 1e-4f);
  EXPECT_NEAR(m_pSteer->GetFacingRef().x, 1.0f, 1e-5f) << "along the last stretch";
  m_pSteer->OnUpdate(0.1f);
  EXPECT_EQ(m_pSteer->GetPathPosition(), 1.0f);
}

TEST_F(KidBikes, TheSideOffsetIsTakenAfreshEachFrame)
{
  m_pSteer->SetPath(&m_oSpline);
  m_pSteer->SetPathPosition(0.1f);
  m_pSteer->SetSideOffset(2.0f);
  // Repeated updates would expose an offset that piles up: x would read 4 on the second pass
  // instead of 2.
  for (int i = 0; i < 5; i++)
  {
    m_pSteer->OnUpdate(0.1f);
    // Heading +z, up -y: right is +x.
    EXPECT_NEAR(m_pSteer->GetPositionRef().x, 2.0f, 1e-4f) << i;
  }
  TVector4 vVelocity;
  m_pSteer->SetVelocity(TVector4(0, 0, 3, 1));
  m_pSteer->GetTravelVelocity(vVelocity);
  EXPECT_NEAR(vVelocity.z, 3.0f, 1e-5f);
  // The speed follows from the x, y and z parts; counting the w of 1 would give about 3.16.
  EXPECT_EQ(m_pSteer->GetSpeed(), 3.0f);
}

}  // namespace
