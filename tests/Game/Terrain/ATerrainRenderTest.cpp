// Drawing the terrain: which sections and levels each pass draws, the
// materials picked out when models are placed, the lit colours and the
// night lights that follow the game clock.
#include <gtest/gtest.h>

#include "Game/Terrain/TerrainTestSupport.h"
#include "Helpers/AGameTimeManager.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TCameraObject.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"

using namespace terraintest;

namespace {

const ATerrainLODType kTerrainRenderHigh = ATerrainLODType_High;
const ATerrainLODType kTerrainRenderLow = ATerrainLODType_Low;

class TerrainRender : public TerrainTest
{
protected:
  void SetUp() override
  {
    TerrainTest::SetUp();
    m_pDrawContext = Renderer()->CreateRenderContext();
  }

  void TearDown() override
  {
    Renderer()->SetCurrentRenderContext(m_pContext);
    delete m_pDrawContext;
    TerrainTest::TearDown();
  }

  // Draws the main pass (or the glow pass) in a scene with a Direct3D
  // context; the nodes drawn are those whose cell visibility built a cell.
  std::vector<ATerrainSection::ModelNode*> Draw(bool a_bGlow = false)
  {
    for (auto it = m_pTerrain->GetModelNodes().Begin(); it != m_pTerrain->GetModelNodes().End(); ++it) (*it).GetWorldVIS().Reset();
    Renderer()->SetCurrentRenderContext(m_pDrawContext);
    m_pDrawContext->SetCameraObject(&m_oCamera);
    Renderer()->BeginScene();
    if (a_bGlow)
      m_pTerrain->RenderGlowModels();
    else
      m_pTerrain->Render();
    TRenderD3DInterface::FlushShaders();
    Renderer()->EndScene();
    m_pDrawContext->SetCameraObject(nullptr);
    Renderer()->SetCurrentRenderContext(m_pContext);
    std::vector<ATerrainSection::ModelNode*> oDrawn;
    for (auto it = m_pTerrain->GetModelNodes().Begin(); it != m_pTerrain->GetModelNodes().End(); ++it)
      if ((*it).GetWorldVIS().GetNumBuiltCells() > 0) oDrawn.push_back(&*it);
    return oDrawn;
  }

  ATerrainSection::ModelNode* Node(TINT32 a_iSection, ATerrainLODType a_eLOD, TINT32 a_iModel)
  {
    return Section(a_iSection)->GetLODModelNode(a_eLOD, a_iModel);
  }

  TCameraObject m_oCamera;
  TRenderContext* m_pDrawContext = nullptr;
};

// The material of a node's mesh.
TMaterial* MeshMaterial(ATerrainSection::ModelNode* a_pNode, TINT32 a_iMesh)
{
  return a_pNode->GetModel()->GetLOD(0).m_ppMeshes[a_iMesh]->GetMaterial();
}

}  // namespace

TEST_F(TerrainRender, EachPassDrawsTheLevelsTheCurrentSectionShows)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  // Hilltop's first high model glows: it is drawn in the glow pass only.
  EXPECT_EQ(Draw(), (std::vector<ATerrainSection::ModelNode*>{Node(0, kTerrainRenderHigh, 1), Node(1, kTerrainRenderLow, 0)}));
  EXPECT_EQ(Draw(true), (std::vector<ATerrainSection::ModelNode*>{Node(0, kTerrainRenderHigh, 0)}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainRender, AHighLevelNotReadyIsDrawnAtLowDetail)
{
  fixtures::Terrain oTerrain = fixtures::SmallTerrainDescription();
  // Hilltop shows Pond at high detail.
  oTerrain.oSections[0].oVisibility[1] = 0;
  oTerrain.oOrderedVIS->at(0)[1].second = 0;
  Write(oTerrain);
  // Golf brings Pond's low level in, Hilltop its high level.
  Load(2);
  s_iSection = 2;
  ASSERT_TRUE(Settle());
  s_iSection = 0;
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Section(1)->IsLODLoaded(kTerrainRenderLow) && Section(1)->IsLODLoaded(kTerrainRenderHigh));
  std::vector<ATerrainSection::ModelNode*> oDrawn = Draw();
  EXPECT_NE(std::find(oDrawn.begin(), oDrawn.end(), Node(1, kTerrainRenderHigh, 1)), oDrawn.end());
  EXPECT_EQ(std::find(oDrawn.begin(), oDrawn.end(), Node(1, kTerrainRenderLow, 0)), oDrawn.end());

  Section(1)->SetLODReady(kTerrainRenderHigh, TFALSE);
  oDrawn = Draw();
  EXPECT_EQ(std::find(oDrawn.begin(), oDrawn.end(), Node(1, kTerrainRenderHigh, 1)), oDrawn.end());
  EXPECT_NE(std::find(oDrawn.begin(), oDrawn.end(), Node(1, kTerrainRenderLow, 0)), oDrawn.end()) << "loaded is enough for the main pass";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainRender, WithoutAnOrderedListTheCurrentSectionIsDrawnAtItsBestLevel)
{
  fixtures::SmallTerrainOptions oOptions;
  oOptions.bOrderedVIS = false;
  WriteSmall(oOptions);
  Load(3);
  ASSERT_TRUE(Settle());
  std::vector<ATerrainSection::ModelNode*> oDrawn = Draw();
  // Glow nodes too: the current section's level is drawn whole.
  EXPECT_NE(std::find(oDrawn.begin(), oDrawn.end(), Node(3, kTerrainRenderHigh, 0)), oDrawn.end());
  EXPECT_NE(std::find(oDrawn.begin(), oDrawn.end(), Node(3, kTerrainRenderHigh, 1)), oDrawn.end());
  EXPECT_NE(std::find(oDrawn.begin(), oDrawn.end(), Node(2, kTerrainRenderLow, 0)), oDrawn.end());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainRender, NothingIsDrawnWithoutACamera)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  for (auto it = m_pTerrain->GetModelNodes().Begin(); it != m_pTerrain->GetModelNodes().End(); ++it) (*it).GetWorldVIS().Reset();
  m_pContext->SetCameraObject(nullptr);
  m_pTerrain->Render();
  for (auto it = m_pTerrain->GetModelNodes().Begin(); it != m_pTerrain->GetModelNodes().End(); ++it)
    EXPECT_EQ((*it).GetWorldVIS().GetNumBuiltCells(), 0);
}

TEST_F(TerrainRender, LitColoursAndTheShaderColours)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  AWorldShaderHAL* pShader = static_cast<AWorldShaderHAL*>(m_pWorldShader);
  pShader->SetColours(TVector4(0.1f, 0.2f, 0.3f, 1.0f), TVector4(0.4f, 0.5f, 0.6f, 1.0f));
  Draw();
  EXPECT_FLOAT_EQ(m_pTerrain->GetLitShadowColor().x, 0.3f);
  EXPECT_FLOAT_EQ(m_pTerrain->GetLitAmbientColor().z, 0.19529410f);
  EXPECT_FLOAT_EQ(m_pTerrain->GetDefaultShadowColor().y, 0.2f);
  EXPECT_FLOAT_EQ(m_pTerrain->GetDefaultAmbientColor().z, 0.6f);
  // The lit node gave the shader its colours back.
  EXPECT_FLOAT_EQ(pShader->GetShadowColour().x, 0.1f);
}

TEST_F(TerrainRender, MaterialsArePickedOutWhenModelsArePlaced)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  // Night lights: "ws_light__neighb" in slot 1, "ws_light__barn" in 4 and 5.
  ATerrainSection::ModelNode* pLights = Node(0, kTerrainRenderHigh, 0);
  EXPECT_EQ(m_pTerrain->GetNightMaterial(1), MeshMaterial(pLights, 0));
  EXPECT_EQ(m_pTerrain->GetNightMaterial(4), MeshMaterial(pLights, 1));
  EXPECT_EQ(m_pTerrain->GetNightMaterial(5), MeshMaterial(pLights, 1));
  EXPECT_EQ(m_pTerrain->GetNightMaterial(0), nullptr);
  // A water surface: flagged, its first texture doubled, its second stage scrolling.
  ATerrainSection::ModelNode* pWater = Node(0, kTerrainRenderHigh, 1);
  TMaterial* pMaterial = MeshMaterial(pWater, 0);
  EXPECT_EQ(pWater->GetScrollingMaterial(), pMaterial);
  EXPECT_EQ(pMaterial->GetTextureNum(), 2u);
  EXPECT_EQ(pMaterial->GetTexture(1), pMaterial->GetTexture(0));
  EXPECT_TRUE(static_cast<AWorldMaterialHAL*>(pMaterial)->HasUVOffset(1));
  EXPECT_TRUE(pWater->GetModel()->GetLOD(0).m_ppMeshes[0]->GetFlags() & 4);
  // The glowing node's meshes and materials carry flag 8.
  EXPECT_TRUE(pLights->GetModel()->GetLOD(0).m_ppMeshes[0]->GetFlags() & 8);
  EXPECT_TRUE(MeshMaterial(pLights, 0)->GetFlags() & 8);
  EXPECT_EQ(static_cast<AWorldMaterial*>(MeshMaterial(pLights, 0))->GetBlendMode(), 3);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(TerrainRender, NightLightsFollowTheClock)
{
  WriteSmall();
  Load(0);
  ASSERT_TRUE(Settle());
  struct Case
  {
    TINT32 iHour, iMinute, iSlot;
    TFLOAT fMagnitude;
  };
  // Slot 1 shines from 20.0 to 22.0, slot 4 from 21.71 to 30.0 (six in the
  // morning), slot 5 from -1.0 to 6.0.
  const Case aCases[] = {{20, 6, 1, 0.3f}, {20, 0, 1, 0.0f}, {21, 0, 1, 0.6f}, {21, 54, 1, 0.3f}, {21, 0, 4, 0.0f},
                         {3, 0, 4, 0.6f},  {3, 0, 5, 0.6f},  {12, 0, 4, 0.0f}, {5, 54, 4, 0.3f}};
  for (const Case& rCase : aCases)
  {
    m_pTime->SetTime(rCase.iHour, rCase.iMinute, 0, TTRUE, TFALSE);
    m_pTerrain->Update();
    EXPECT_NEAR(m_pTerrain->GetLightMag(rCase.iSlot), rCase.fMagnitude, 1e-4f) << rCase.iHour << ":" << rCase.iMinute << " slot " << rCase.iSlot;
  }
  // A slot without a material keeps what it was given.
  m_pTerrain->SetLightMag(0, 0.25f);
  m_pTerrain->Update();
  EXPECT_EQ(m_pTerrain->GetLightMag(0), 0.25f);
  // Under the override every slot keeps what it was given.
  m_pTerrain->SetLightOverride(TTRUE);
  m_pTerrain->SetLightMag(1, 0.1f);
  m_pTime->SetTime(21, 0, 0, TTRUE, TFALSE);
  m_pTerrain->Update();
  EXPECT_EQ(m_pTerrain->GetLightMag(1), 0.1f);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}
