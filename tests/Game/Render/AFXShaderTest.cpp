// The effects family on the recording device: the light pool, the materials
// and their copies, the packets' states and constants, the capabilities and
// options, the stored values, and the low-end path it shares with the skin
// family.
#include <memory>

#include "Platform/DX8/AFXMaterialHAL.h"
#include "Platform/DX8/AFXMeshHAL.h"
#include "Platform/DX8/AFXShaderHAL.h"
#include "Platform/DX8/ASkinLowEndD3D8.h"
#include "Render/TOrderTable.h"
#include "Game/Render/ShaderTestSupport.h"

namespace {

using namespace shadertest;

// Draws small skinned squares through the effects shader on a recording device and checks the
// render states, vertex constants and vertices that come out. The fixture gives the context a
// skeleton whose bone 1 is moved up by 1 before a test renders. Material and Square build what is
// drawn, Render queues it, and FlushShaders produces the records that Draws returns. Asserts
// collects the engine's assertions, so a test can expect one or show that none fired. Other checks
// call the light pool and the options directly, without drawing.
SkinVertex FXShaderVertex(float a_fX, float a_fY, TUINT8 a_uiWeight, TUINT8 a_uiSlot)
{
  SkinVertex oVertex = {};
  oVertex.aPosition[0] = a_fX;
  oVertex.aPosition[1] = a_fY;
  oVertex.aNormal[2] = -1.0f;
  oVertex.auiWeights[0] = a_uiWeight;
  oVertex.auiWeights[1] = TUINT8(255 - a_uiWeight);
  oVertex.auiBones[0] = TUINT8(3 * a_uiSlot);
  oVertex.auiBones[1] = 3;
  return oVertex;
}

class FXShader : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_pSkeleton = std::make_unique<TestSkeleton>(4);
    TMatrix44 oMoved = TMatrix44::IDENTITY;
    oMoved.SetTranslation(TVector4(0.0f, 1.0f, 0.0f, 1.0f));
    m_pSkeleton->SetBone(1, oMoved);
    m_pShader = MakeShader<AFXShaderHAL>();
    Context()->SetSkeletonInstance(m_pSkeleton->Instance());
  }
  void TearDown() override
  {
    // The context lets go of the skeleton before the base class tears down, and the skeleton is
    // freed last, so the context is not left pointing at a destroyed instance.
    Context()->SetSkeletonInstance(nullptr);
    ShaderTest::TearDown();
    m_pSkeleton.reset();
  }
  AFXMaterialHAL* Material(TINT32 a_iBlendMode)
  {
    auto* pMaterial = static_cast<AFXMaterialHAL*>(Keep(m_pShader->CreateMaterial(nullptr)));
    pMaterial->Create(a_iBlendMode);
    return pMaterial;
  }
  AFXMeshHAL* Square(TMaterial* a_pMaterial)
  {
    // Corners 0 and 1 take slot 0 and corners 2 and 3 take slot 1, stored as bone index 0 or 3
    // because a bone fills three constant rows. The second index is 3 for all four, so corners 2
    // and 3 follow bone 1 whatever their weights, while corner 1 has weights 128 and 127 on two
    // different bones.
    const std::vector<SkinVertex> aVertices = {FXShaderVertex(-0.5f, -0.5f, 255, 0), FXShaderVertex(-0.5f, 0.5f, 128, 0), FXShaderVertex(0.5f, -0.5f, 255, 1),
                                               FXShaderVertex(0.5f, 0.5f, 128, 1)};
    return MakeSkinMesh<AFXMeshHAL>(m_pShader, a_pMaterial, aVertices, {{4, {0, 1}, kSquareStrip}});
  }

  std::unique_ptr<TestSkeleton> m_pSkeleton;
  AFXShaderHAL* m_pShader = nullptr;
};

TEST_F(FXShader, TheLightPoolHandsOutItsIndicesFromTheTop)
{
  // Filling the whole pool proves its size: 256 lights get indices 255 down to 0, and the next
  // request gets -1 without an assertion.
  for (TINT32 i = 255; i >= 0; i--) ASSERT_EQ(m_pShader->AddLight(TVector3(1.0f, 2.0f, 3.0f), 0.5f), i);
  EXPECT_EQ(m_pShader->AddLight(TVector3(0.0f, 0.0f, 0.0f), 0.0f), -1);
  EXPECT_EQ(m_pShader->GetNumLights(), 256);
  m_pShader->RemoveLight(7);
  EXPECT_EQ(m_pShader->GetNumLights(), 255);
  // Index 7 is the one free entry here, so the new light must land on it; this shows reuse, not an
  // order among several free entries.
  EXPECT_EQ(m_pShader->AddLight(TVector3(4.0f, 5.0f, 6.0f), 2.0f), 7);
  m_pShader->SetLight(7, TVector3(7.0f, 8.0f, 9.0f), 3.0f);
  EXPECT_EQ(m_pShader->GetLightRecord(7)->vPosition.y, 8.0f);
  EXPECT_EQ(m_pShader->GetLightRecord(7)->fValue, 3.0f);
  // -1 is ignored; a light that is not in use is reported and kept free.
  m_pShader->SetLight(-1, TVector3(0.0f, 0.0f, 0.0f), 0.0f);
  m_pShader->RemoveLight(-1);
  // Checked before the deliberate misuse below, so that the counts of 1 and 2 that follow belong
  // to the double removal and to the index past the pool.
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
  m_pShader->RemoveLight(7);
  m_pShader->RemoveLight(7);
  // The second removal of light 7 must not lower the count again, or the pool would believe it had
  // more free entries than it has.
  EXPECT_EQ(m_pShader->GetNumLights(), 255);
  EXPECT_EQ(Asserts().Count(), 1);
  m_pShader->RemoveLight(300);
  EXPECT_EQ(Asserts().Count(), 2);
}

TEST_F(FXShader, MaterialsComeWithARegisteredBlendingCopy)
{
  TImageTexture oTexture(4, [](UINT, UINT) { return 0xFF00FF00u; });
  AFXMaterialHAL* pMaterial = Material(0);
  EXPECT_NE(pMaterial->GetRegMaterial(), nullptr);
  AFXMaterialHAL* pCopy = pMaterial->GetAlphaBlendMaterial();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy->GetRegMaterial(), nullptr);
  // The source was created with mode 0, yet its copy has mode 1 and counts as blending.
  EXPECT_EQ(pCopy->GetBlendMode(), 1);
  EXPECT_TRUE(pCopy->IsBlending() && pCopy->IsCreated());
  pMaterial->SetTexture(0, oTexture.Texture());
  pMaterial->SetTextureNum(1);
  // Texture and texture count reach the copy through this call, so it has to come after the
  // setters whose values are expected there.
  pMaterial->CopyToAlphaBlendMaterial();
  EXPECT_EQ(pCopy->GetTexture(0), oTexture.Texture());
  EXPECT_EQ(pCopy->GetTextureNum(), 1u);

  // Blend mode 0 after another clears the flag again; stages stop at 4.
  pMaterial->SetBlendMode(3);
  EXPECT_TRUE(pMaterial->IsBlending());
  pMaterial->SetBlendMode(0);
  EXPECT_FALSE(pMaterial->IsBlending());
  // Valid stages are 0 to 3, so 4 is the first one refused. The counter is cleared afterwards so
  // that the later checks start from nothing.
  pMaterial->SetTexture(4, nullptr);
  EXPECT_TRUE(Asserts().Saw("a_uiStage < MAX_TEXTURES"));
  Asserts().Clear();

  // A mesh unlocked with 0xFFFF keeps its count; its generic draw queues nothing.
  AFXMeshHAL* pMesh = Square(pMaterial);
  TVertexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pMesh->Lock(oLock));
  EXPECT_TRUE(pMesh->IsLocked());
  pMesh->Unlock(0xFFFF);
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 4u);
  // The qualified name bypasses virtual dispatch and runs the generic class's own Render instead
  // of the device version.
  EXPECT_TRUE(pMesh->AFXMesh::Render());
  FlushShaders();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(pMesh->GetSubMesh(1), nullptr);
  EXPECT_TRUE(Asserts().Saw("a_uiIndex < m_uiNumSubMeshes"));
}

TEST_F(FXShader, PacketsSetTheirAlphaReferenceAndConstants)
{
  TMatrix44 oColour = TMatrix44::IDENTITY;
  oColour.AsBasisVector3(0) = TVector3(0.5f, 0.6f, 0.7f);
  Renderer()->SetLightColourMatrix(oColour);
  // In mode 0 the expected reference follows the context's alpha, 128 x 1.0 = 128 and 128 x 0.5 =
  // 64, while mode 1 at full alpha expects 1.
  const struct
  {
    TINT32 iMode;
    float fAlpha;
    DWORD uiAlphaRef;
  } aCases[] = {{1, 1.0f, 1}, {0, 1.0f, 128}, {0, 0.5f, 64}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iMode);
    // Earlier records are dropped so that each case finds its own draw at index 0; the alpha is
    // then set before the mesh renders.
    D3D8Layer::ClearDraws(Device());
    Context()->SetAlphaBlend(rCase.fAlpha);
    Square(Material(rCase.iMode))->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    const D3D8DrawRecord& rDraw = Draws()[0];
    EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHAREF), rCase.uiAlphaRef);
    EXPECT_EQ(rDraw.uiVertexShader, ASkinLowEndD3D8::FVF_SKIN) << "the high end draws with the vertex format";
    EXPECT_EQ(rDraw.RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    // Each register holds four floats, so register n starts at element 4 * n: c91 covers elements
    // 364 to 367, and the fourth column of c9 is element 39.
    const float* pC = rDraw.oVertexShaderConstants.data();
    EXPECT_EQ(pC[4 * 4], 256.0f);
    EXPECT_EQ(std::vector<float>(pC + 4 * 93, pC + 4 * 94), (std::vector<float>{0.6f, 0.4f, 0.0f, 1.0f}));
    EXPECT_EQ(std::vector<float>(pC + 4 * 91, pC + 4 * 92), (std::vector<float>{0.5f, 0.6f, 0.7f, 1.0f}));
    // Bone 1's rows from c8: its translation (0, 1, 0) in the fourth column.
    EXPECT_EQ(pC[4 * 9 + 3], 1.0f);
  }
  Context()->SetAlphaBlend(1.0f);

  // Environment-map mode turns the pass counter-clockwise; every material
  // still draws with culling off.
  m_pShader->EnableRenderEnvMap(TTRUE);
  // No mesh has been rendered since the last flush, so a counter-clockwise state found after this
  // point comes from the pass itself and not from a packet.
  D3D8Layer::ClearCalls();
  FlushShaders();
  bool bCCW = false;
  // The recorded states are text of the form state=value, here "22=3" for cull mode and
  // counter-clockwise.
  for (const std::string& rState : RenderStatesSet()) bCCW = bCCW || rState == std::to_string(D3DRS_CULLMODE) + "=" + std::to_string(D3DCULL_CCW);
  EXPECT_TRUE(bCCW);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(FXShader, OptionsAndStoredValues)
{
  ASSERT_TRUE(m_pShader->Validate());
  EXPECT_TRUE(m_pShader->IsHighEndSkinning());
  EXPECT_TRUE(m_pShader->IsLightScattering());
  EXPECT_EQ(m_pShader->GetVertexShader(), ASkinLowEndD3D8::FVF_SKIN);
  m_pShader->SetPointLights(TTRUE);
  // Compared with the capability rather than with true, so the check holds whether or not the
  // device can do point lights.
  EXPECT_EQ(m_pShader->IsPointLightsEnabled(), m_pShader->IsCapablePointLights());

  // The colour bytes, first argument first, and the values they steer.
  m_pShader->SetSomeColour(0x11, 1, 0x33, 0x44);
  EXPECT_EQ(std::vector<TUINT8>(m_pShader->GetSomeColour(), m_pShader->GetSomeColour() + 4), (std::vector<TUINT8>{0x11, 1, 0x33, 0x44}));
  m_pShader->SetUnknown2(77);
  // The return value is the 77 stored by SetUnknown2, not something worked out from the two
  // arguments.
  EXPECT_EQ(m_pShader->SetUnknown1(5, 64), 77);
  EXPECT_EQ(m_pShader->GetUnknownValue(), 0.5f);
  m_pShader->SetSomeColour(0, 2, 0, 0);
  m_pShader->SetUnknown1(0, 64);
  EXPECT_EQ(m_pShader->GetUnknownValue(), 1.0f);
  m_pShader->SetSomeColour(3, 2, 0, 0);
  // The arguments are the same as in the call before; the first colour byte going from 0 to 3 is
  // what takes the value from 1 to 0.
  m_pShader->SetUnknown1(0, 64);
  EXPECT_EQ(m_pShader->GetUnknownValue(), 0.0f);
  m_pShader->SetUnknownFloat(2.5f);
  EXPECT_EQ(m_pShader->GetUnknownFloat(), 2.5f);

  // A device without hardware transform and lighting: neither high end
  // nor light scattering.
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters[0].oHALCaps.DevCaps &= ~DWORD(D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  // The skeleton is detached while the adapter changes and attached again afterwards. The shader
  // is then made anew, because the capabilities under test belong to the new device.
  Context()->SetSkeletonInstance(nullptr);
  SwitchAdapter(oScript);
  Context()->SetSkeletonInstance(m_pSkeleton->Instance());
  m_pShader = MakeShader<AFXShaderHAL>();
  // A request cannot override a missing capability: the option stays off here, and so does light
  // scattering below.
  m_pShader->EnableHighEndSkinning(TTRUE);
  EXPECT_FALSE(m_pShader->IsHighEndSkinning());
  EXPECT_FALSE(m_pShader->IsLightScattering());
  m_pShader->SetLightScattering(TTRUE);
  EXPECT_FALSE(m_pShader->IsLightScattering());
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(FXShader, TheLowEndPathSkinsOnTheProcessor)
{
  ASSERT_TRUE(m_pShader->Validate());
  m_pShader->EnableHighEndSkinning(TFALSE);
  Square(Material(0))->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 1u);
  const D3D8DrawRecord& rDraw = Draws()[0];
  EXPECT_EQ(rDraw.uiVertexShader, ASkinLowEndD3D8::FVF_OUTPUT);
  // One sub-mesh: by the first bone alone; vertex 3 on bone 1 moved up by 1.
  ASkinVertexBlend::OutputVertex oVertex;
  // Copies the recorded bytes of vertex 3 in stream 0 into a typed vertex. Its y was 0.5 and bone
  // 1 adds 1, hence 1.5.
  memcpy(&oVertex, rDraw.Vertex(0, 3), sizeof(oVertex));
  EXPECT_FLOAT_EQ(oVertex.aPosition[1], 1.5f);
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 1u);
  // The one buffer the low-end draw needed must be given up on Invalidate, which brings the count
  // back to 0.
  m_pShader->Invalidate();
  EXPECT_EQ(m_pShader->GetLowEndBuffers().GetCount(), 0u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

}  // namespace
