// Splines: the segment ends from estimated lengths, positions, directions,
// the closest parameter, and symbols that are missing or damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "File/TKVZ.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/SplineWriter.h"
#include "Helpers/ASpline.h"
#include "support/TAssertCounter.h"
#include "support/TFileScope.h"
#include "support/TLogRecord.h"
#include "support/TTempFolder.h"

using namespace Vorlen;
using fixtures::SplineSegmentDesc;

namespace {

class Splines : public ::testing::Test
{
protected:
  // A file with the spline "path" of those segments, loaded, and the spline made from it.
  void Make(const std::vector<SplineSegmentDesc>& a_rSegments, std::optional<int32_t> a_oStoredCount = std::nullopt)
  {
    fixtures::KVZWriter oWriter;
    fixtures::AddSpline(oWriter, "path", a_rSegments, a_oStoredCount);
    oWriter.WriteFile("spline.kvz");
    m_pFile = std::make_unique<TKVZ>();
    ASSERT_EQ(m_pFile->Load(TString8("spline.kvz"), 0), TKVZ::LOAD_OK);
    m_oSpline.Create(*m_pFile, "path");
  }
  void MakeThreeAndOne() { Make({SplineSegmentDesc::Line({0, 0, 0}, {3, 0, 0}), SplineSegmentDesc::Line({3, 0, 0}, {4, 0, 0})}); }

  testsupport::TTempFolder m_oFolder;
  testsupport::TFileScope m_oFiles;
  testsupport::TAssertCounter m_oAsserts;
  std::unique_ptr<TKVZ> m_pFile;
  ASpline m_oSpline;
};

TEST_F(Splines, SegmentEndsFollowTheEstimatedLengths)
{
  MakeThreeAndOne();
  ASSERT_EQ(m_oSpline.GetNumSegments(), 2);
  EXPECT_NEAR(m_oSpline.GetSegmentEnd(0), 0.75f, 1e-5f);
  EXPECT_NEAR(m_oSpline.GetSegmentEnd(1), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m_oSpline.GetLength(), 4.0f);

  const struct
  {
    float fU;
    TINT32 iSegment;
    float fT;
    float fX;
  } aCases[] = {{0.5f, 0, 2.0f / 3.0f, 2.0f}, {0.875f, 1, 0.5f, 3.5f}, {0.0f, 0, 0.0f, 0.0f},  {-2.0f, 0, 0.0f, 0.0f},
                {1.0f, 1, 1.0f, 4.0f},        {5.0f, 1, 1.0f, 4.0f}};
  for (const auto& rCase : aCases)
  {
    TINT32 iSegment = -1;
    TFLOAT fT = -1.0f;
    m_oSpline.FindSegment(rCase.fU, iSegment, fT);
    EXPECT_EQ(iSegment, rCase.iSegment) << rCase.fU;
    EXPECT_NEAR(fT, rCase.fT, 1e-5f) << rCase.fU;
    TVector4 vPosition;
    m_oSpline.GetPosition(rCase.fU, vPosition);
    EXPECT_NEAR(vPosition.x, rCase.fX, 1e-4f) << rCase.fU;
  }
  EXPECT_EQ(m_oAsserts.Count(), 0) << m_oAsserts.Describe();
}

TEST_F(Splines, DirectionsUseTheTangentsAtTheEnds)
{
  // A curve that leaves along +z and arrives along -z.
  SplineSegmentDesc oCurve;
  oCurve.aEnd = {4, 0, 0};
  oCurve.aStartTangent = {0, 0, 5};
  oCurve.aEndTangent = {0, 0, -5};
  oCurve.fLength = 6.0f;
  Make({oCurve, SplineSegmentDesc::Line({4, 0, 0}, {4, 0, 4})});
  TVector4 vPosition, vDirection;
  m_oSpline.GetPositionAndDirection(0.0f, vPosition, vDirection);
  EXPECT_NEAR(vDirection.z, 1.0f, 1e-6f) << "the start tangent, not the chord";
  m_oSpline.GetDirection(1.0f, vDirection);
  EXPECT_NEAR(vDirection.z, 1.0f, 1e-6f);
  // Across the joint: the next segment's point.
  m_oSpline.GetDirection(m_oSpline.GetSegmentEnd(0) - 1e-4f, vDirection);
  EXPECT_NEAR(vDirection.Magnitude(), 1.0f, 1e-5f);
  // Just before the end, on the last stretch.
  m_oSpline.GetDirection(0.999f, vDirection);
  EXPECT_NEAR(vDirection.z, 1.0f, 1e-5f);
  // u just below 1 lies on the last segment whatever the stored ends say.
  TINT32 iSegment;
  TFLOAT fT;
  m_oSpline.FindSegment(std::nextafter(1.0f, 0.0f), iSegment, fT);
  EXPECT_EQ(iSegment, 1);
  EXPECT_LE(fT, 1.0f);
}

TEST_F(Splines, TheClosestParameterNeedsAChordWithinReach)
{
  MakeThreeAndOne();
  EXPECT_NEAR(m_oSpline.FindClosestParameter(TVector4(1.0f, 0.5f, 0.0f, 1.0f), 2.0f), 0.25f, 0.75f / 1024.0f + 1e-5f);
  EXPECT_NEAR(m_oSpline.FindClosestParameter(TVector4(3.5f, -0.5f, 0.0f, 1.0f), 2.0f), 0.875f, 0.25f / 1024.0f + 1e-5f);
  EXPECT_EQ(m_oSpline.FindClosestParameter(TVector4(1.0f, 5.0f, 0.0f, 1.0f), 2.0f), -1.0f);
  TVector4 vPosition(9.0f, 9.0f, 9.0f, 1.0f), vDirection;
  TFLOAT fU = 5.0f;
  m_oSpline.GetClosestPosition(vPosition, TVector4(1.0f, 5.0f, 0.0f, 1.0f), 2.0f);
  EXPECT_EQ(vPosition.x + vPosition.y + vPosition.z, 0.0f) << "the zero vector";
  m_oSpline.GetClosestPositionAndDirection(TVector4(1.0f, 5.0f, 0.0f, 1.0f), vPosition, vDirection, fU, 2.0f);
  EXPECT_EQ(fU, 0.0f);
  EXPECT_NEAR(vDirection.x, 1.0f, 1e-6f);

  // A bulging curve: a point near the bulge but far from the chord is not found.
  SplineSegmentDesc oBulge;
  oBulge.aEnd = {4, 0, 0};
  oBulge.aStartTangent = {0, 0, 20};
  oBulge.aEndTangent = {0, 0, -20};
  Make({oBulge});
  TVector4 vTop;
  m_oSpline.GetPosition(0.5f, vTop);
  ASSERT_GT(vTop.z, 4.0f);
  EXPECT_EQ(m_oSpline.FindClosestParameter(vTop, 2.0f), -1.0f);
  EXPECT_GT(m_oSpline.FindClosestParameter(vTop, 10.0f), 0.0f);
}

TEST_F(Splines, MissingOrDamagedSymbolsGiveAnEmptySpline)
{
  MakeThreeAndOne();
  ASpline oCopy = m_oSpline;
  EXPECT_EQ(oCopy.GetSegmentEnd(0), m_oSpline.GetSegmentEnd(0)) << "copies keep a table of their own";
  m_oSpline.SetSegments(nullptr);
  EXPECT_EQ(m_oSpline.GetNumSegments(), 0);
  EXPECT_EQ(m_oSpline.GetLength(), 0.0f);
  EXPECT_EQ(m_oSpline.FindClosestParameter(TVector4(0.0f, 0.0f, 0.0f, 1.0f), 100.0f), -1.0f);
  EXPECT_EQ(oCopy.GetNumSegments(), 2);
  m_oSpline.Create(*m_pFile, "nothere");
  EXPECT_EQ(m_oSpline.GetNumSegments(), 0);

  for (int32_t iStored : {3, -1, 0x7FFFFFFF})
  {
    testsupport::TLogRecord oLog;
    Make({SplineSegmentDesc::Line({0, 0, 0}, {1, 0, 0}), SplineSegmentDesc::Line({1, 0, 0}, {2, 0, 0})}, iStored);
    EXPECT_EQ(m_oSpline.GetNumSegments(), 0) << iStored;
    EXPECT_TRUE(oLog.Saw("does not fit its file")) << iStored;
  }
  m_oSpline.CreateFromAsset("no", "asset", 0);
  EXPECT_EQ(m_oSpline.GetNumSegments(), 0);

  // An empty spline answers every query from no segment.
  for (float fU : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
  {
    TVector4 vPosition(9.0f, 9.0f, 9.0f, 9.0f), vDirection(9.0f, 9.0f, 9.0f, 9.0f);
    m_oSpline.GetPositionAndDirection(fU, vPosition, vDirection);
    EXPECT_TRUE(vPosition == TVector4::VEC_ZERO) << fU;
    EXPECT_TRUE(vDirection == TVector4(0.0f, 0.0f, 1.0f, 0.0f)) << fU;
  }
  TVector4 vPosition, vDirection;
  float fU = 5.0f;
  m_oSpline.GetClosestPositionAndDirection(TVector4(1.0f, 0.0f, 1.0f, 1.0f), vPosition, vDirection, fU, 50.0f);
  EXPECT_EQ(fU, 0.0f);
  EXPECT_TRUE(vPosition == TVector4::VEC_ZERO);
  EXPECT_TRUE(vDirection == TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  m_oSpline.GetClosestPosition(vPosition, TVector4(1.0f, 0.0f, 1.0f, 1.0f), 50.0f);
  EXPECT_TRUE(vPosition == TVector4::VEC_ZERO);
}

}  // namespace

// A chord whose length estimate passes a float's range (beyond about
// 1.8e19), or a point that is no number, would make every segment end NaN:
// the spline is refused by its segment, and the search finds nothing.
TEST_F(Splines, ASegmentBeyondTheWorldsRangeRefusesTheSpline)
{
  for (float fFar : {2.0e19f, 1.0e9f, NAN})
  {
    testsupport::TLogRecord oLog;
    Make({SplineSegmentDesc::Line({0, 0, 0}, {1, 0, 0}), SplineSegmentDesc::Line({1, 0, 0}, {fFar, 0, 0})});
    EXPECT_EQ(m_oSpline.GetNumSegments(), 0) << fFar;
    EXPECT_TRUE(oLog.Saw("segment 1 of the spline \"path\" lies beyond the world's range: refused")) << fFar;
    EXPECT_EQ(m_oSpline.FindClosestParameter(TVector4(1.0f, 0.0f, 0.0f, 1.0f), 50.0f), -1.0f) << fFar;
  }
  Make({SplineSegmentDesc::Line({0, 0, 0}, {1.0e7f, 0, 0})});
  EXPECT_EQ(m_oSpline.GetNumSegments(), 1) << "a long path within the range";
  const float fU = m_oSpline.FindClosestParameter(TVector4(5.0e6f, 0.0f, 0.0f, 1.0f), 50.0f);
  EXPECT_GE(fU, 0.0f);
  EXPECT_LE(fU, 1.0f);
}
