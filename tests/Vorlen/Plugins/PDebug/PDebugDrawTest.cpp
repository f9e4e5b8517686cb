// The debug drawing queue through a recording renderer: the solids' meshes
// and colours, frame counts of arrows, full lists, ellipses, the flushes
// without a renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "Plugins/PDebug/PDebugDraw.h"
#include "support/TRecordingDebugRenderer.h"

using namespace Vorlen;

namespace {

// Queues debug shapes, flushes them into a renderer that records every call, and checks the
// recorded vertices, colours and flags. The fixture sets the renderer before it initialises the
// queue and takes both down in reverse order. World shapes leave through Flush3D and screen lines
// through Flush2D, and the two behave differently when no renderer is set. The last test needs
// neither queue nor renderer: it builds sphere and cylinder meshes directly and counts their
// indices and triangles.
const TMatrix44 kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

class PDebugDrawTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    PDebug_SetRenderer(&m_oRenderer);
    PDebugDraw_Initialise(PDebugDrawSettings(), 12, 8, 12, 12);
  }
  void TearDown() override
  {
    PDebugDraw_Shutdown();
    PDebug_SetRenderer(nullptr);
  }
  // Triangles handed over whose three vertices differ.
  static int CountTriangles(const std::vector<PDebugVertex>& a_rVertices) { return int(a_rVertices.size() / 3); }

  testsupport::TRecordingDebugRenderer m_oRenderer;
};

TEST_F(PDebugDrawTest, BoxWithoutFillDrawsTwelvePulledEdgesAndTheDepthBitIsTheSwitch)
{
  // The fill colour has alpha 0, so this box sends edges only. It ORs the depth bit into its edge
  // colour but passes false, and its lines come out without depth test; the second box passes true
  // and gets it.
  PDebugDraw_AddBox(kIdentity, TVector4(2, 2, 2, 1), 0x00FF0000, 0xFF00FF00 | PDEBUGDRAW_DEPTH_TEST_BIT, false);
  PDebugDraw_AddBox(kIdentity, TVector4(1, 1, 1, 1), 0xFF0000FF, 0xFF00FF00, true);
  PDebugDraw_Flush3D();
  ASSERT_EQ(m_oRenderer.m_aLines.size(), 2u);
  ASSERT_EQ(m_oRenderer.m_aTriangles.size(), 1u);
  const auto& rEdges = m_oRenderer.m_aLines[0];
  // Twelve edges with two vertices each. The size of 2 is the full width, so the corners lie at 1
  // and -1.
  EXPECT_EQ(rEdges.vertices.size(), 24u);
  EXPECT_TRUE(rEdges.pull);
  EXPECT_FALSE(rEdges.depthTest);
  for (const PDebugVertex& v : rEdges.vertices)
  {
    EXPECT_EQ(v.uiColour, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(std::fabs(v.x), 1.0f);
  }
  EXPECT_TRUE(m_oRenderer.m_aLines[1].depthTest);
  // Six faces of two triangles with three vertices each make 36.
  EXPECT_EQ(m_oRenderer.m_aTriangles[0].vertices.size(), 36u);
  // The first box sends its lines; the second sends its fill before its edges.
  EXPECT_EQ(m_oRenderer.m_aCalls, (std::vector<std::string>{"DrawLines", "DrawTriangles", "DrawLines"}));
  EXPECT_FALSE(PDebugDraw_HasPending());
}

TEST_F(PDebugDrawTest, ArrowsLiveForTheirFrameCounts)
{
  // The last argument is the number of flushes a shape lives for: 3 for this arrow, 1 for the
  // pyramid, while 0 means no limit.
  PDebugDraw_AddArrow(TVector4(1, 2, 3, 1), TVector4(0, 0, 1, 0), 2.0f, 0xFFFFFFFF, 3);
  PDebugDraw_AddPyramid(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 0), 1.0f, 0.5f, 0xFFFFFFFF, 1);
  PDebugDraw_AddArrow(TVector4(0, 0, 0, 1), TVector4(1, 0, 0, 0), 1.0f, 0xFFFFFFFF, 0);
  std::vector<size_t> aLineCalls, aTriangleCalls;
  for (int i = 0; i < 5; i++)
  {
    // Cleared before each flush so that the sizes below count that flush alone.
    m_oRenderer.Clear();
    PDebugDraw_Flush3D();
    aLineCalls.push_back(m_oRenderer.m_aLines.size());
    aTriangleCalls.push_back(m_oRenderer.m_aTriangles.size());
    if (i == 0)
    {
      // The shaft runs from the position along the direction.
      const auto& rShaft = m_oRenderer.m_aLines[0].vertices;
      // The position (1, 2, 3) plus the direction (0, 0, 1) times the length 2 ends at z = 5, with
      // x still 1.
      EXPECT_FLOAT_EQ(rShaft[1].z, 5.0f);
      EXPECT_FLOAT_EQ(rShaft[1].x, 1.0f);
      EXPECT_FALSE(m_oRenderer.m_aLines[0].depthTest);
    }
  }
  // The 0-frame arrow stays.
  EXPECT_EQ(aLineCalls, (std::vector<size_t>{2, 2, 2, 1, 1}));
  // The single triangle call is the pyramid's; the arrows still alive in later flushes send lines
  // only.
  EXPECT_EQ(aTriangleCalls, (std::vector<size_t>{1, 0, 0, 0, 0}));
  EXPECT_TRUE(PDebugDraw_HasPending());
}

TEST_F(PDebugDrawTest, EllipseSegmentsFollowTheLargerRadius)
{
  const struct
  {
    float radius;
    // The count does not simply scale with the radius: doubling 0.3 to 0.6 takes it from 38 to 64,
    // not 76.
    size_t segments;
  } aCases[] = {{0.05f, 12}, {0.3f, 38}, {0.6f, 64}};
  for (const auto& rCase : aCases)
  {
    m_oRenderer.Clear();
    PDebugDraw_AddEllipse2D(0.5f, 0.5f, rCase.radius, rCase.radius / 2, 0xFFFFFFFF);
    PDebugDraw_Flush2D();
    ASSERT_EQ(m_oRenderer.m_aLines2D.size(), 1u);
    const auto& rVertices = m_oRenderer.m_aLines2D[0].vertices;
    // Each segment is sent as its own pair of vertices, so 12 segments give 24.
    EXPECT_EQ(rVertices.size(), rCase.segments * 2) << rCase.radius;
    EXPECT_FLOAT_EQ(rVertices.front().x, 0.5f + rCase.radius);
    // The outline closes where it began, at the centre plus the radius along x; the tolerance
    // allows for rounding in the last point.
    EXPECT_NEAR(rVertices.back().x, 0.5f + rCase.radius, 1e-5f);
  }
}

TEST_F(PDebugDrawTest, FullListTakesItsLastLineAndRefusesTheNext)
{
  PDebugDraw_Shutdown();
  PDebugDrawSettings oSettings;
  // Three lines need 6 vertices. Two fit into 5, the third is refused whole, and the fifth slot
  // stays unused, which leaves 4.
  oSettings.m_iLineVertices = 5;
  oSettings.m_iTriangles = 0;
  PDebugDraw_Initialise(oSettings, 12, 8, 12, 12);
  for (int i = 0; i < 3; i++) PDebugDraw_AddLine(TVector4(0, 0, 0, 1), TVector4(float(i), 1, 0, 1), 0xFFFFFFFF);
  PDebugDraw_Flush3D();
  ASSERT_EQ(m_oRenderer.m_aLines.size(), 1u);
  EXPECT_EQ(m_oRenderer.m_aLines[0].vertices.size(), 4u);
  EXPECT_TRUE(m_oRenderer.m_aLines[0].depthTest);
  EXPECT_FALSE(m_oRenderer.m_aLines[0].pull);
}

TEST_F(PDebugDrawTest, WithoutRendererTheWorldQueueWaitsAndScreenLinesGo)
{
  PDebugDraw_AddLine2D(0, 0, 1, 1, 0xFFFFFFFF);
  PDebugDraw_AddSphere(kIdentity, 1.0f, 0xFFFFFFFF, 0, true);
  PDebug_SetRenderer(nullptr);
  // Without a renderer this flush discards the screen line, so nothing is recorded for it later,
  // while the sphere stays queued until a renderer is back.
  PDebugDraw_Flush2D();
  PDebugDraw_Flush3D();
  EXPECT_TRUE(PDebugDraw_HasPending());
  PDebug_SetRenderer(&m_oRenderer);
  PDebugDraw_Flush2D();
  PDebugDraw_Flush3D();
  EXPECT_TRUE(m_oRenderer.m_aLines2D.empty());
  EXPECT_EQ(m_oRenderer.m_aTriangles.size(), 1u);
  PDebugDraw_Shutdown();
  EXPECT_FALSE(PDebugDraw_HasPending());
  // After the shutdown an added line is ignored. TearDown shuts the queue down once more, so a
  // second shutdown has to be harmless.
  PDebugDraw_AddLine(TVector4(0, 0, 0, 1), TVector4(1, 1, 1, 1), 0xFFFFFFFF);
  EXPECT_FALSE(PDebugDraw_HasPending());
}

TEST(PDebugDrawMeshTest, StripsHaveTheirIndexCountsAndCoverTheSurface)
{
  const struct
  {
    int segments, rings;
    bool hemisphere;
    // For 12 segments and 8 rings, the 7 bands between rings have 24 triangles each and the two
    // caps 12 each: 168 + 24 = 192. The lines are 12 * 8 around and 12 * 9 from pole to pole, 204
    // in all. The hemisphere has one cap: 5 * 24 + 12 = 132.
    int strip, lines, triangles;
  } aSpheres[] = {{12, 8, false, 316, 204, 192}, {12, 6, true, 200, 144, 132}, {5, 1, false, 2 * (5 * 5 + 2) - 4, 15, 10}};
  for (const auto& rCase : aSpheres)
  {
    PDebugDrawMesh oMesh;
    PDebugDrawMesh_BuildSphere(oMesh, rCase.segments, rCase.rings, rCase.hemisphere);
    EXPECT_EQ(oMesh.m_iNumSurface, rCase.strip);
    EXPECT_EQ(oMesh.m_iNumLines, rCase.lines * 2);
    int iTriangles = 0;
    for (int i = 0; i + 2 < oMesh.m_iNumSurface; i++)
    {
      const TUINT16* p = oMesh.m_puiSurface + i;
      // Every three neighbouring indices of a strip form a triangle. Those that repeat an index
      // have no area and are left out of the count.
      if (p[0] != p[1] && p[1] != p[2] && p[0] != p[2]) iTriangles++;
    }
    EXPECT_EQ(iTriangles, rCase.triangles) << rCase.segments << "x" << rCase.rings;
    for (int i = 0; i < oMesh.m_iNumVertices; i++)
    {
      const float* v = oMesh.m_pfPositions + 3 * i;
      // Every vertex lies on the unit sphere, so its squared length is 1. In a hemisphere all but
      // vertex 1 must also lie below y = 0.
      EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0f, 1e-5f);
      if (rCase.hemisphere && i != 1)
      {
        EXPECT_LT(v[1], 0.0f);
      }
    }
    PDebugDrawMesh_Free(oMesh);
  }
  for (int iSegments : {12, 5})
  {
    PDebugDrawMesh oMesh;
    PDebugDrawMesh_BuildCylinder(oMesh, iSegments);
    // 12 segments give 12 * 6 = 72 indices; 5 segments give 12 * 2 + 6 = 30, the odd one adding 6.
    EXPECT_EQ(oMesh.m_iNumSurface, 12 * (iSegments / 2) + 6 * (iSegments % 2));
    EXPECT_EQ(oMesh.m_iNumLines, 3 * iSegments * 2);
    int iTriangles = 0;
    for (int i = 0; i + 2 < oMesh.m_iNumSurface; i++)
    {
      const TUINT16* p = oMesh.m_puiSurface + i;
      if (p[0] != p[1] && p[1] != p[2] && p[0] != p[2]) iTriangles++;
    }
    // Top cap, two side triangles and bottom cap per segment.
    EXPECT_EQ(iTriangles, 4 * iSegments);
    PDebugDrawMesh_Free(oMesh);
  }
}

}  // namespace
