// The world family on the recording device: the per-packet alpha states and
// their cache, the packets' order, the blend modes' tables, the alpha-blend
// copies, the scroll, the colours, the low-end mode, and the vertex program
// run by the interpreter on the draws' vertices against its maths.
#include <cmath>

#include "D3D8/D3D8ShaderInterpreter.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldMeshHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderPacket.h"
#include "Game/Render/ShaderTestSupport.h"

namespace {

using namespace shadertest;

// The recorder writes render states as numbers, so these two appear in the call arguments as 24
// and 27, as in the expected strings of the first test.
constexpr DWORD kAlphaRef = D3DRS_ALPHAREF;
constexpr DWORD kAlphaBlend = D3DRS_ALPHABLENDENABLE;

// Holds one world shader per test. Tests that need a shader made under other conditions destroy
// m_pShader first and keep their own in a local variable.
class WorldShader : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_pShader = MakeShader<AWorldShaderHAL>();
  }

  AWorldMaterialHAL* Material(TINT32 a_iBlendMode)
  {
    auto* pMaterial = static_cast<AWorldMaterialHAL*>(m_pShader->CreateMaterial(nullptr));
    Keep(pMaterial);
    pMaterial->Create(a_iBlendMode);
    return pMaterial;
  }

  AWorldMeshHAL* Mesh(TMaterial* a_pMaterial, const std::vector<WorldVertex>& a_rVertices = Square())
  {
    return MakeMesh<AWorldMeshHAL>(m_pShader, a_pMaterial, a_rVertices);
  }

  // The render states each packet set: the calls from its transform (c0) to
  // its draw.
  std::vector<std::vector<std::string>> PacketStates() const
  {
    std::vector<std::vector<std::string>> aPackets;
    std::vector<std::string>* pCurrent = nullptr;
    for (const D3D8Layer::Call& rCall : D3D8Layer::GetCalls())
    {
      // The prefix means four constants starting at register 0. Other uploads, such as the scroll
      // offset at register 7, must not open a packet.
      if (rCall.oMethod == "IDirect3DDevice8::SetVertexShaderConstant" && rCall.oArguments.rfind("0, 4,", 0) == 0)
      {
        aPackets.emplace_back();
        // The pointer is taken again after each emplace_back, because growth of the outer vector
        // moves its elements and would leave an older pointer dangling.
        pCurrent = &aPackets.back();
      }
      else if (rCall.oMethod == "IDirect3DDevice8::DrawIndexedPrimitive")
      {
        pCurrent = nullptr;
      }
      else if (pCurrent && rCall.oMethod == "IDirect3DDevice8::SetRenderState")
      {
        const std::string& rArguments = rCall.oArguments;
        // stoul stops at the comma, so "24, 128" gives 24. The whole string is still what gets
        // stored, so the tests compare the value too.
        const DWORD uiState = DWORD(std::stoul(rArguments));
        if (uiState == kAlphaRef || uiState == kAlphaBlend) pCurrent->push_back(rArguments);
      }
    }
    return aPackets;
  }

  AWorldShaderHAL* m_pShader = nullptr;
};

TEST_F(WorldShader, OnlyTheFirstPacketOfAMaterialSetsTheAlphaStates)
{
  const struct
  {
    TINT32 iBlendMode;
    std::vector<std::string> aFirst;
  } aCases[] = {
      {0, {"24, 128", "27, 0"}},  // opaque: the reference, then blending off
      {1, {"24, 1"}},             // blending: the reference only, blending stays on
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iBlendMode);
    AWorldMeshHAL* pMesh = Mesh(Material(rCase.iBlendMode));
    // Three renders of one mesh queue three packets under the same material, which is what lets
    // the second and third reuse the states of the first.
    for (int i = 0; i < 3; i++) pMesh->Render();
    // Drops the calls made while creating and queueing, so that PacketStates sees the flush alone.
    D3D8Layer::ClearCalls();
    FlushShaders();
    const auto aPackets = PacketStates();
    ASSERT_EQ(aPackets.size(), 3u);
    EXPECT_EQ(aPackets[0], rCase.aFirst);
    EXPECT_TRUE(aPackets[1].empty());
    EXPECT_TRUE(aPackets[2].empty());
    // The draw record holds the device's full state, so this shows that the last packet, which set
    // nothing itself, still drew with the right values.
    EXPECT_EQ(Draws().back().RenderState(D3DRS_ALPHABLENDENABLE), rCase.iBlendMode ? TRUE : FALSE);
    EXPECT_EQ(Draws().back().RenderState(D3DRS_ALPHAREF), rCase.iBlendMode ? 1u : 128u);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Tells the packets apart by their x translation, which is recovered from the transformed
// vertices, since the draws of identical squares look the same otherwise.
TEST_F(WorldShader, PacketsAndMaterialsDrawNewestFirst)
{
  AWorldMaterialHAL* pOlder = Material(0);
  AWorldMaterialHAL* pNewer = Material(0);
  AWorldMeshHAL* pOlderMesh = Mesh(pOlder);
  AWorldMeshHAL* pNewerMesh = Mesh(pNewer);
  // Queued: older material at x = 1, 2, then the newer one at x = 3.
  for (float fX : {1.0f, 2.0f})
  {
    // The matrix is set before each Render and changed again before the flush; the three distinct
    // positions found below show that each packet keeps its own.
    SetModelView(Translation(fX, 0.0f, 5.0f));
    pOlderMesh->Render();
  }
  SetModelView(Translation(3.0f, 0.0f, 5.0f));
  pNewerMesh->Render();
  FlushShaders();

  std::vector<float> aDrawnAt;
  for (const D3D8DrawRecord& rDraw : Draws())
  {
    D3D8ShaderInterpreter::VertexOutput oOutput;
    ASSERT_TRUE(D3D8ShaderInterpreter::RunDrawVertex(Device(), rDraw, 0, &oOutput));
    // Vertex 0 sits at x = -0.5 in the mesh: recover the translation in view space.
    const TMatrix44& rProjection = Context()->GetProjectionMatrix();
    // Undoes the projection for a view depth of 5: clip x less the depth and translation terms,
    // divided by the x scale, is view x. For the mesh at 3 that is 2.5, and adding 0.5 gives 3.
    // Rounding removes float error so that the list can be compared exactly.
    aDrawnAt.push_back(std::round((oOutput.aPosition[0] - 5.0f * rProjection.m_f31 - rProjection.m_f41) / rProjection.m_f11 + 0.5f));
    EXPECT_EQ(rDraw.ePrimitiveType, D3DPT_TRIANGLESTRIP);
    // A strip makes two triangles fewer than it has indices, so the square's four give 2.
    EXPECT_EQ(rDraw.uiPrimitiveCount, 2u);
  }
  // The newer material comes first with x = 3. Within the older one the packet queued last, x = 2,
  // precedes x = 1.
  EXPECT_EQ(aDrawnAt, (std::vector<float>{3.0f, 2.0f, 1.0f}));
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// Checks each valid mode's table and device states, then a move between modes, then the refusal of
// a bad mode. The later parts reuse pMoved, so their order matters.
TEST_F(WorldShader, BlendModesPickTheirOrderTables)
{
  const struct
  {
    TINT32 iMode;
    TUINT32 uiTable;
    DWORD uiDestBlend;
    DWORD uiZWrite;
  } aCases[] = {
      {0, 0, D3DBLEND_INVSRCALPHA, TRUE}, {1, 2, D3DBLEND_INVSRCALPHA, FALSE}, {2, 2, D3DBLEND_INVSRCALPHA, TRUE},
      {3, 3, D3DBLEND_ONE, FALSE},        {5, 6, D3DBLEND_INVSRCALPHA, TRUE},  {6, 4, D3DBLEND_INVSRCALPHA, TRUE},
      {7, 7, D3DBLEND_INVSRCALPHA, TRUE},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iMode);
    AWorldMaterialHAL* pMaterial = Material(rCase.iMode);
    EXPECT_EQ(pMaterial->GetOrderTable(), m_pShader->GetOrderTable(rCase.uiTable));
    // The material and its registered counterpart both hold a table, and the two must agree, since
    // the packets hang from the registered one.
    EXPECT_EQ(pMaterial->GetRegMaterial()->GetOrderTable(), m_pShader->GetOrderTable(rCase.uiTable));
    EXPECT_EQ(pMaterial->IsBlending(), rCase.iMode != 0);
    Mesh(pMaterial)->Render();
    FlushShaders();
    // back() picks the draw of this round, as earlier rounds may have left records in the list.
    EXPECT_EQ(Draws().back().RenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(Draws().back().RenderState(D3DRS_DESTBLEND), rCase.uiDestBlend);
    EXPECT_EQ(Draws().back().RenderState(D3DRS_ZWRITEENABLE), rCase.uiZWrite);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // A change of mode moves the material: it ends registered once, in the
  // last mode's table, and packets queue there.
  AWorldMaterialHAL* pMoved = Material(0);
  // The count is taken once the material exists. A mode change that registered it in the new table
  // without leaving the old one would raise the count.
  const TUINT32 uiRegistered = TOrderTable::GetNumRegisteredMaterials();
  pMoved->SetBlendMode(3);
  pMoved->SetBlendMode(6);
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), uiRegistered);
  EXPECT_EQ(pMoved->GetOrderTable(), m_pShader->GetOrderTable(4));
  Mesh(pMoved)->Render();
  // Looked at before the flush, while the packet is still queued. Mode 6 must have put it in table
  // 4, and tables 0 and 3, which the material passed through, must hold nothing.
  EXPECT_EQ(m_pShader->GetOrderTable(4)->GetFirstQueued(), pMoved->GetRegMaterial());
  for (TUINT32 uiTable : {0u, 3u}) EXPECT_EQ(m_pShader->GetOrderTable(uiTable)->GetFirstQueued(), nullptr);
  FlushShaders();

  // An invalid mode is reported and leaves the table.
  pMoved->SetBlendMode(4);
  EXPECT_TRUE(Asserts().Saw("Invalid blend state"));
  EXPECT_EQ(pMoved->GetOrderTable(), m_pShader->GetOrderTable(4));
  // The refused mode is stored all the same. This 4 is the mode, while the 4 above is the table
  // that mode 6 had chosen.
  EXPECT_EQ(pMoved->GetBlendMode(), 4);
  // Table 8 is never made; index 9 is refused.
  EXPECT_EQ(m_pShader->GetOrderTable(9), nullptr);
  EXPECT_TRUE(Asserts().Saw("a_uiIndex < NUM_ORDER_TABLES"));
}

TEST_F(WorldShader, BelowFullAlphaMeshesQueueWithTheAlphaBlendCopy)
{
  // The switch is on before the material is created, and the copy is expected as soon as the
  // material exists.
  m_pShader->SetAlphaBlendMaterial(TTRUE);
  AWorldMaterialHAL* pMaterial = Material(0);
  AWorldMaterialHAL* pCopy = pMaterial->GetAlphaBlendMaterial();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pCopy->GetBlendMode(), 1);
  EXPECT_EQ(pCopy->GetOrderTable(), m_pShader->GetOrderTable(2));
  pMaterial->SetTextureNum(1);
  pMaterial->SetTexture(0, Renderer()->GetInvalidTexture());
  // The texture was given to the original after the copy came into being, so it reaches the copy
  // through this call.
  pMaterial->CopyToAlphaBlendMaterial();
  EXPECT_EQ(pCopy->GetTexture(0), Renderer()->GetInvalidTexture());
  EXPECT_EQ(pCopy->GetTextureNum(), 1u);

  AWorldMeshHAL* pMesh = Mesh(pMaterial);
  // Full alpha and anything above it count as opaque: both values must queue with the material
  // itself and leave the copy empty.
  for (float fAlpha : {1.0f, 1.5f})
  {
    Context()->SetAlphaBlend(fAlpha);
    pMesh->Render();
    // Checked before FlushShaders, because a flush takes the packets off the material.
    EXPECT_NE(pMaterial->GetRegMaterial()->GetFirstPacket(), nullptr) << fAlpha;
    EXPECT_EQ(pCopy->GetRegMaterial()->GetFirstPacket(), nullptr) << fAlpha;
    FlushShaders();
  }
  Context()->SetAlphaBlend(0.5f);
  pMesh->Render();
  EXPECT_EQ(pMaterial->GetRegMaterial()->GetFirstPacket(), nullptr);
  ASSERT_NE(pCopy->GetRegMaterial()->GetFirstPacket(), nullptr);
  // The context's 0.5 led to the copy being chosen, but the packet itself carries 1.0.
  EXPECT_EQ(pCopy->GetRegMaterial()->GetFirstPacket()->GetAlpha(), 1.0f);
  // Removes the draws of the two opaque rounds, so that exactly one record is left to check after
  // the flush.
  D3D8Layer::ClearDraws(Device());
  FlushShaders();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].RenderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE)) << "the copy blends";
  EXPECT_EQ(Draws()[0].RenderState(D3DRS_ZWRITEENABLE), DWORD(FALSE));

  // The copy goes with its material.
  pMesh->SetMaterial(nullptr);
  DestroyMaterial(pMaterial);
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), 0u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(WorldShader, ScrollOffsetsWrapAndSlowSpeedsStop)
{
  AWorldMaterialHAL* pMaterial = Material(0);
  pMaterial->SetUVAnimationSpeed(0.5f, -0.25f);
  // Both offsets lie just beyond one whole texture. After PreRender the whole part is gone and the
  // sign stays: 1.02 becomes 0.02 and -1.03 becomes -0.03.
  pMaterial->SetUVOffset(1.02f, -1.03f);
  pMaterial->PreRender();
  EXPECT_NEAR(pMaterial->GetUOffset(), 0.02f, 1e-6f);
  EXPECT_NEAR(pMaterial->GetVOffset(), -0.03f, 1e-6f);
  EXPECT_TRUE(pMaterial->HasUVOffset(0));
  EXPECT_EQ(pMaterial->GetUVOffsetX(0), pMaterial->GetUOffset());
  const std::vector<std::string> aOffsets = Calls("IDirect3DDevice8::SetVertexShaderConstant");
  ASSERT_FALSE(aOffsets.empty());
  // Ten characters cover the register, the count and the start of the first component: one
  // constant at register 7 whose x is the U offset.
  EXPECT_EQ(aOffsets.back().substr(0, 10), "7, 1, 0.02");
  pMaterial->PostRender();

  // One axis is slow and the other is not. The faster V speed of 0.002 keeps both speeds as given,
  // and the offsets survive.
  pMaterial->SetUVAnimationSpeed(0.0005f, 0.002f);
  EXPECT_EQ(pMaterial->GetUSpeed(), 0.0005f);
  EXPECT_EQ(pMaterial->GetVSpeed(), 0.002f);
  EXPECT_NEAR(pMaterial->GetUOffset(), 0.02f, 1e-6f) << "offsets kept";
  // Now both axes are slow. The limit applies to the size and not the sign, as -0.0009 counts as
  // slow too, and stopping also resets the offsets to zero.
  pMaterial->SetUVAnimationSpeed(0.0005f, -0.0009f);
  EXPECT_EQ(pMaterial->GetUSpeed(), 0.0f);
  EXPECT_EQ(pMaterial->GetVSpeed(), 0.0f);
  EXPECT_EQ(pMaterial->GetUOffset(), 0.0f);
  EXPECT_EQ(pMaterial->GetVOffset(), 0.0f);

  pMaterial->SetUVOffsetX(4, 1.0f);
  EXPECT_TRUE(Asserts().Saw("a_uiTextureIndex < MAX_TEXTURES"));
}

TEST_F(WorldShader, ColoursAreClampedButNotTheirAlpha)
{
  // Each colour has values below 0, above 1 and in between. The fourth component lies outside the
  // range as well and must come back unchanged, as 3 and -4.
  m_pShader->SetColours(TVector4(1.7f, -0.2f, 0.5f, 3.0f), TVector4(-1.0f, 0.25f, 2.0f, -4.0f));
  const TVector4& rShadow = m_pShader->GetShadowColour();
  const TVector4& rAmbient = m_pShader->GetAmbientColour();
  EXPECT_EQ(std::vector<float>({rShadow.x, rShadow.y, rShadow.z, rShadow.w}), std::vector<float>({1.0f, 0.0f, 0.5f, 3.0f}));
  EXPECT_EQ(std::vector<float>({rAmbient.x, rAmbient.y, rAmbient.z, rAmbient.w}), std::vector<float>({0.0f, 0.25f, 1.0f, -4.0f}));
}

// The program on every vertex of a draw, against its maths: the transform,
// the light colour between the shadow and ambient colours, the alpha of dry
// and water meshes, both stages' scrolled coordinates, and the depth the
// table fog reads.
TEST_F(WorldShader, TheProgramTransformsLightsAndScrolls)
{
  const TVector4 oShadow(0.2f, 0.3f, 0.4f, 1.0f);
  const TVector4 oAmbient(0.9f, 0.8f, 0.7f, 1.0f);
  m_pShader->SetColours(oShadow, oAmbient);
  AWorldMaterialHAL* pMaterial = Material(0);
  pMaterial->SetUVOffset(0.25f, -0.5f);
  // SetUVOffset serves stage 0. Stage 1 has its own flag and its own offsets, chosen to differ
  // from those of stage 0 so that a mix-up would show.
  pMaterial->SetHasUVOffset(1, TTRUE);
  pMaterial->SetUVOffsetX(1, 0.125f);
  pMaterial->SetUVOffsetY(1, 0.75f);
  // The light values cover both ends and the middle: 0 gives the shadow colour and 1 the ambient
  // one. On the third vertex red is 0.25 * 0.9 + 0.75 * 0.2 = 0.375.
  std::vector<WorldVertex> aVertices = {
      {{-1.0f, 0.5f, 0.25f}, {0, 1, 0}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}},
      {{2.0f, -1.0f, 0.5f}, {0, 1, 0}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f}},
      {{0.5f, 1.5f, -0.75f}, {0, 1, 0}, {0.25f, 0.5f, 0.75f}, {0.3f, 0.9f}},
  };
  AWorldMeshHAL* pDry = Mesh(pMaterial, aVertices);
  AWorldMeshHAL* pWater = Mesh(pMaterial, aVertices);
  pWater->SetFlags(TMesh::State_Water, TTRUE);
  // A turn about the y axis with the translation (1, -2, 12) in the fourth row, which keeps the
  // vertices in front of the camera.
  const TMatrix44 oModelView(0.8f, 0.0f, -0.6f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.6f, 0.0f, 0.8f, 0.0f, 1.0f, -2.0f, 12.0f, 1.0f);
  SetModelView(oModelView);
  Context()->EnableFog(TTRUE);
  Context()->SetFogDistance(10.0f, 100.0f);
  // Water is queued first because packets draw newest first: the dry mesh becomes draw 0 and the
  // water draw 1, which bWater below relies on.
  pWater->Render();
  pDry->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 2u);

  TMatrix44 oTransform;
  // Model-view, then projection.
  oTransform.Multiply(Context()->GetProjectionMatrix(), oModelView);
  for (size_t uiDraw = 0; uiDraw < 2; uiDraw++)
  {
    const D3D8DrawRecord& rDraw = Draws()[uiDraw];
    const bool bWater = uiDraw == 1;
    EXPECT_EQ(rDraw.RenderState(D3DRS_FOGENABLE), DWORD(TRUE));
    EXPECT_EQ(rDraw.RenderState(D3DRS_FOGTABLEMODE), DWORD(D3DFOG_LINEAR));
    for (UINT i = 0; i < aVertices.size(); i++)
    {
      SCOPED_TRACE(testing::Message() << "draw " << uiDraw << " vertex " << i);
      const WorldVertex& rIn = aVertices[i];
      D3D8ShaderInterpreter::VertexOutput oOut;
      ASSERT_TRUE(D3D8ShaderInterpreter::RunDrawVertex(Device(), rDraw, i, &oOut));
      const TVector4 oPosition(rIn.aPosition[0], rIn.aPosition[1], rIn.aPosition[2], 1.0f);
      for (int c = 0; c < 4; c++)
      {
        // A row vector times the matrix. Indexing from the first element of each row steps along
        // that row, so c selects the column.
        const float fExpected = oPosition.x * (&oTransform.m_f11)[c] + oPosition.y * (&oTransform.m_f21)[c] +
                                oPosition.z * (&oTransform.m_f31)[c] + (&oTransform.m_f41)[c];
        EXPECT_NEAR(oOut.aPosition[c], fExpected, 1e-4f) << "position " << c;
      }
      // The depth the table fog reads: w is the view-space depth.
      const float fViewZ = oPosition.x * oModelView.m_f13 + oPosition.y * oModelView.m_f23 + oPosition.z * oModelView.m_f33 + oModelView.m_f43;
      EXPECT_NEAR(oOut.aPosition[3], fViewZ, 1e-4f);
      // With table fog the device works out the fog from depth, so the program must leave its own
      // fog output unwritten.
      EXPECT_FALSE(oOut.uiWritten & D3D8ShaderCode::OUT_FOG);
      const float afShadow[3] = {oShadow.x, oShadow.y, oShadow.z};
      const float afAmbient[3] = {oAmbient.x, oAmbient.y, oAmbient.z};
      for (int c = 0; c < 3; c++)
        EXPECT_NEAR(oOut.aDiffuse[c], rIn.aLight[c] * afAmbient[c] + (1.0f - rIn.aLight[c]) * afShadow[c], 1e-6f) << "colour " << c;
      // A water mesh takes its alpha from the red light value, whereas a dry one is fully opaque
      // whatever its light.
      EXPECT_NEAR(oOut.aDiffuse[3], bWater ? rIn.aLight[0] : 1.0f, 1e-6f);
      EXPECT_NEAR(oOut.aTexCoords[0][0], rIn.aUV[0] + 0.25f, 1e-6f);
      EXPECT_NEAR(oOut.aTexCoords[0][1], rIn.aUV[1] - 0.5f, 1e-6f);
      EXPECT_NEAR(oOut.aTexCoords[1][0], rIn.aUV[0] + 0.125f, 1e-6f);
      EXPECT_NEAR(oOut.aTexCoords[1][1], rIn.aUV[1] + 0.75f, 1e-6f);
    }
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(WorldShader, MeshesLockValidateAndDrawNothingWithoutAStrip)
{
  AWorldMaterialHAL* pMaterial = Material(0);
  AWorldMeshHAL* pMesh = Mesh(pMaterial);
  TVertexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pMesh->Lock(oLock));
  EXPECT_TRUE(pMesh->IsLocked());
  EXPECT_FALSE(pMesh->Lock(oLock)) << "locked already";
  EXPECT_TRUE(Asserts().Saw("0 == ( m_uiFlags & FLAG_LOCKED )"));
  pMesh->Unlock(0xFFFF);
  EXPECT_FALSE(pMesh->IsLocked());
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 4) << "0xFFFF keeps the count";
  // The refused second Lock must not have raised the pool's count, or one Unlock would not bring
  // it back to zero.
  EXPECT_EQ(pMesh->GetVertexPool()->GetLockCount(), 0);
  // The count of 2 differs from the four vertices in the pool, so it would show below if this call
  // had any effect.
  pMesh->Unlock(2);
  EXPECT_TRUE(Asserts().Saw("0 != ( m_uiFlags & FLAG_LOCKED )"));
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 4) << "an unlock without a lock changes nothing";

  EXPECT_TRUE(pMesh->Validate());
  EXPECT_TRUE(pMesh->IsValidated());
  EXPECT_FALSE(pMesh->Create(0, 4)) << "created already";
  EXPECT_TRUE(Asserts().Saw("!IsCreated()"));

  // A strip of two indices makes no triangle.
  AWorldMeshHAL* pShort = MakeMesh<AWorldMeshHAL>(m_pShader, pMaterial, Square(), {0, 1});
  pShort->Render();
  FlushShaders();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(m_pShader->CreateUnknown(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_TRUE(Asserts().Saw("What's this?"));
}

TEST_F(WorldShader, AFailedProgramLeavesTheShaderUnvalidated)
{
  // The fixture's shader goes first, so that the failure set up next is met by the new shader's
  // program.
  DestroyShader(m_pShader);
  D3D8Layer::FailNext("IDirect3DDevice8::CreateVertexShader", D3DERR_OUTOFVIDEOMEMORY);
  auto* pShader = MakeShader<AWorldShaderHAL>();
  EXPECT_FALSE(pShader->Validate());
  EXPECT_FALSE(pShader->IsValidated());
  EXPECT_TRUE(Asserts().Saw("Failure to create the vertex shader!"));
  EXPECT_TRUE(Asserts().Saw("Couldn't create vertex shader"));
  // Clears what the failed validation recorded, so that the count below covers only StartFlush and
  // Flush.
  D3D8Layer::ClearCalls();
  pShader->StartFlush();
  pShader->Flush();
  EXPECT_EQ(D3D8Layer::CountCalls("SetRenderState"), 0u) << "an unvalidated shader sets nothing";
  // The next validation makes it.
  EXPECT_TRUE(pShader->Validate());
  EXPECT_NE(pShader->GetVertexShader(), 0u);
}

TEST_F(WorldShader, ALostDeviceDestroysTheProgramAndTheResetMakesItAgain)
{
  ASSERT_TRUE(m_pShader->Validate());
  const DWORD hBefore = m_pShader->GetVertexShader();
  EXPECT_NE(hBefore, 0u);
  // Losing the device must release the program exactly once and zero the handle, so that nothing
  // uses it until TryValidate makes another.
  EXPECT_TRUE(m_pShader->TryInvalidate());
  EXPECT_FALSE(m_pShader->IsValidated());
  EXPECT_EQ(m_pShader->GetVertexShader(), 0u);
  EXPECT_EQ(Calls("IDirect3DDevice8::DeleteVertexShader").size(), 1u);
  EXPECT_TRUE(m_pShader->TryValidate());
  EXPECT_TRUE(m_pShader->IsValidated());
  // Only a non-zero handle is required, as the device may hand out the same value again.
  EXPECT_NE(m_pShader->GetVertexShader(), 0u);
}

// Without vertex shaders 1.1 and hardware transform and lighting the shader
// runs low-end: it sets fixed-function state and draws no world packet.
TEST_F(WorldShader, WithoutVertexShadersTheWorldIsNotDrawn)
{
  DestroyShader(m_pShader);
  Renderer()->EndScene();
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  // Version 1.0 is just below the required 1.1. The capabilities are changed before the renderer
  // is made again, so that it starts with them.
  oScript.aAdapters[0].oHALCaps.VertexShaderVersion = D3DVS_VERSION(1, 0);
  RecreateRenderer(oScript);
  PrepareFrame();

  auto* pShader = MakeShader<AWorldShaderHAL>();
  EXPECT_TRUE(pShader->Validate());
  EXPECT_FALSE(pShader->IsHighEndMode());
  // The Material helper works on m_pShader, which is destroyed here, so the material is made from
  // the local shader.
  auto* pMaterial = static_cast<AWorldMaterialHAL*>(Keep(pShader->CreateMaterial(nullptr)));
  pMaterial->Create(0);
  MakeMesh<AWorldMeshHAL>(pShader, pMaterial, Square())->Render();
  FlushShaders();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(Calls("IDirect3DDevice8::CreateVertexShader").size(), 0u);
  const std::vector<std::string> aShaders = Calls("IDirect3DDevice8::SetVertexShader");
  ASSERT_FALSE(aShaders.empty());
  // SetVertexShader takes either a program's handle or a vertex format code. As no program was
  // created, this value is a format.
  EXPECT_EQ(aShaders.back(), "0x1d2");
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // Their resources go with the render interface.
  DestroyKept();
  DestroyShader(pShader);
  Renderer()->EndScene();
  RecreateRenderer(D3D8Layer::DefaultScript());
  PrepareFrame();
}

}  // namespace
