// Loading and streaming the small terrain through the asset streamer: what
// the start section brings in, the persistent block, the order and pace of
// levels, block steals, exhausted job pools and missing files.
#include <gtest/gtest.h>

#include <cstdio>

#include "Assets/AAssetStreamer.h"
#include "Assets/AMaterialLibrary.h"
#include "GameTerrain/TerrainTestSupport.h"
#include "Render/TModel.h"
#include "Terrain/ATerrainLODBlock.h"

using namespace terraintest;

namespace {

class TerrainStreaming : public TerrainTest
{
};

const ATerrainLODType kHigh = ATerrainLODType_High;
const ATerrainLODType kLow = ATerrainLODType_Low;

}  // namespace

TEST_F(TerrainStreaming, LoadsTheStartSectionThroughTheStreamer)
{
  WriteSmall();
  static int s_iReadyNodes = 0;
  s_iReadyNodes = 0;
  Create(0);
  m_pTerrain->SetOnModelNodeReadyCallback([](ATerrainSection::ModelNode*) { s_iReadyNodes++; });
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TTRUE, TTRUE);
  ASSERT_NE(m_pTerrain->GetVIS(), nullptr);
  EXPECT_FALSE(m_pTerrain->IsLoaded()) << "the locators are not in yet";
  EXPECT_EQ(m_pTerrain->GetNumSections(), 4);

  ASSERT_TRUE(Settle());
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  // Hilltop shows itself at high detail and Pond at low detail.
  EXPECT_TRUE(Section(0)->IsLODLoaded(kHigh) && Section(0)->IsLODReady(kHigh));
  EXPECT_TRUE(Section(1)->IsLODLoaded(kLow) && Section(1)->IsLODReady(kLow));
  EXPECT_FALSE(Section(1)->IsLODLoaded(kHigh));
  EXPECT_FALSE(Section(2)->IsLODLoaded(kHigh) || Section(2)->IsLODLoaded(kLow));
  EXPECT_EQ(s_iReadyNodes, 3);
  for (TINT32 m = 0; m < 2; m++)
  {
    ATerrainSection::ModelNode* pNode = Section(0)->GetLODModelNode(kHigh, m);
    ASSERT_NE(pNode, nullptr);
    EXPECT_TRUE(pNode->IsCreated());
    ASSERT_NE(pNode->GetModel(), nullptr);
    EXPECT_EQ(pNode->GetModel()->GetNumLODs(), 1);
    EXPECT_EQ(pNode->IsLit() && pNode->IsGlow(), m == 0) << "flag bit 0 makes a node lit and glowing";
  }
  // Collision streams with the high level, into its block.
  ATerrainSection::ModelNode* pCollision = Section(0)->GetCollisionNode();
  ASSERT_NE(pCollision, nullptr);
  EXPECT_STREQ(pCollision->GetTypeName(), "collision");
  EXPECT_NE(pCollision->GetCollisionSet(), nullptr);
  EXPECT_EQ(Section(1)->GetCollisionNode(), nullptr);
  // The libraries: the terrain's and Hilltop's high level's.
  EXPECT_NE(m_pTerrain->GetVIS()->m_pMatlib.Get(), nullptr);
  EXPECT_TRUE(Section(0)->IsMatlibLoaded(kHigh));
  ASSERT_NE(m_pTerrain->GetLocatorList(), nullptr);
  EXPECT_TRUE(m_pTerrain->GetLocatorList()->HasLocators());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainStreaming, LoadingWithoutNoWaitReturnsLoaded)
{
  WriteSmall();
  Create(2);
  m_pTerrain->LoadFromFile(fixtures::kSmallTerrainPath, TFALSE, TTRUE);
  EXPECT_TRUE(m_pTerrain->IsLoaded());
  EXPECT_TRUE(Section(2)->IsLODLoaded(kHigh));
  EXPECT_TRUE(Section(1)->IsLODLoaded(kLow) && Section(3)->IsLODLoaded(kLow));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
