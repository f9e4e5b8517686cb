// The world's bounds: the box around the collision of the sections loaded,
// which units and vehicles are kept inside.
#include "Game/Terrain/TerrainTestSupport.h"
#include "Terrain/ATerrainSection.h"

using namespace terraintest;

TEST_F(TerrainTest, TheWorldsBoundsFollowTheLoadedCollisionAndKeepPointsInside)
{
  WriteSmall();
  Create(0);
  TFLOAT afBox[4];
  EXPECT_FALSE(m_pTerrain->GetWorldBounds(afBox[0], afBox[1], afBox[2], afBox[3])) << "no terrain data";
  s_iSection = 0;
  Load(0);
  ASSERT_TRUE(Settle());
  // Only the start section's collision streams in: its ground from x 0 to
  // 100 and its strip 10 further, z 0 to 100.
  ASSERT_TRUE(m_pTerrain->GetWorldBounds(afBox[0], afBox[1], afBox[2], afBox[3]));
  EXPECT_NEAR(afBox[0], 0.0f, 1e-4f);
  EXPECT_NEAR(afBox[1], 0.0f, 1e-4f);
  EXPECT_NEAR(afBox[2], 110.0f, 1e-4f);
  EXPECT_NEAR(afBox[3], 100.0f, 1e-4f);
  struct Case
  {
    float fX, fZ, fMargin;
    bool bMoved;
    float fKeptX, fKeptZ;
  };
  for (const Case& rCase : {Case{50.0f, 50.0f, 0.0f, false, 50.0f, 50.0f}, Case{50.0f, 130.0f, 0.0f, true, 50.0f, 100.0f},
                            Case{-5.0f, 99.5f, 1.0f, true, 1.0f, 99.0f}, Case{200.0f, -3.0f, 1.0f, true, 109.0f, 1.0f},
                            Case{20.0f, 50.0f, 60.0f, true, 55.0f, 50.0f}})
  {
    TVector4 vPoint(rCase.fX, 2.0f, rCase.fZ, 1.0f);
    EXPECT_EQ(m_pTerrain->KeepInsideWorld(vPoint, rCase.fMargin), rCase.bMoved) << rCase.fX << ", " << rCase.fZ;
    EXPECT_NEAR(vPoint.x, rCase.fKeptX, 1e-4f);
    EXPECT_FLOAT_EQ(vPoint.y, 2.0f);
    EXPECT_NEAR(vPoint.z, rCase.fKeptZ, 1e-4f);
  }
  // The next section's collision comes with its high level: the bounds
  // reach its strip.
  s_iSection = 1;
  ASSERT_TRUE(Settle());
  ASSERT_NE(Section(1)->GetCollisionNode(), nullptr);
  ASSERT_TRUE(m_pTerrain->GetWorldBounds(afBox[0], afBox[1], afBox[2], afBox[3]));
  EXPECT_NEAR(afBox[2], 210.0f, 1e-4f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
