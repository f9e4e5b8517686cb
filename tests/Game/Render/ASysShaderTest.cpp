// The Sys family on the recording device: strips and lists, the counts kept
// by an unlock of 0xFFFF, a failed lock, the depth bias with drawing off,
// the blend modes' tables and states, and double-sided materials.
#include "Platform/DX8/ASysMaterialHAL.h"
#include "Platform/DX8/ASysMeshHAL.h"
#include "Platform/DX8/ASysShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Game/Render/ShaderTestSupport.h"

namespace {

using namespace shadertest;

class SysShader : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_pShader = MakeShader<ASysShaderHAL>();
  }
  void TearDown() override
  {
    // The switch is static and outlives the test that turned it off; left off, it would stop the
    // draws of later tests.
    ASysShaderHAL::ms_bRenderEnabled = TTRUE;
    ShaderTest::TearDown();
  }

  ASysMaterialHAL* Material(TINT32 a_iMode)
  {
    auto* pMaterial = static_cast<ASysMaterialHAL*>(Keep(m_pShader->CreateMaterial(nullptr)));
    pMaterial->Create(ASysMaterial::BLENDMODE(a_iMode));
    pMaterial->SetTextureNum(1);
    return pMaterial;
  }

  // A mesh of the flags with a_uiVertices vertices and the indices 0, 1, 2, ...
  ASysMeshHAL* Mesh(TMaterial* a_pMaterial, TUINT32 a_uiFlags, TUINT16 a_uiVertices, TUINT16 a_uiIndices)
  {
    // Both pools are created for 64 entries, so the two counts must not exceed 64. a_uiVertices
    // must not be 0 either, because the indices are taken modulo it.
    auto* pMesh = static_cast<ASysMeshHAL*>(Keep(m_pShader->CreateMesh(nullptr)));
    EXPECT_TRUE(pMesh->CreatePools(a_uiFlags, 64, 64));
    pMesh->SetMaterial(a_pMaterial);
    ASysMesh::LockBuffer oLock;
    EXPECT_TRUE(pMesh->Lock(oLock));
    auto* pVertices = reinterpret_cast<SysVertex*>(oLock.oVertices.apStreams[0]);
    // The vertices form two columns that climb row by row: vertex 5 lies at (1, 2, 1), since 5 / 2
    // is a whole-number division.
    for (TUINT16 i = 0; i < a_uiVertices; i++) pVertices[i] = {{float(i % 2), float(i / 2), 1.0f}, 0xFFFFFFFFu, {0.0f, 0.0f}};
    // More indices than vertices wrap round: 9 indices over 5 vertices run 0 to 4 and then 0 to 3.
    for (TUINT16 i = 0; i < a_uiIndices; i++) oLock.oIndices.pBuffer[i] = TUINT16(i % a_uiVertices);
    // The counts given to Unlock become the pools' counts, which decide how many triangles are
    // drawn.
    pMesh->Unlock(a_uiVertices, a_uiIndices);
    EXPECT_TRUE(pMesh->Validate());
    return pMesh;
  }

  ASysShaderHAL* m_pShader = nullptr;
};

TEST_F(SysShader, StripsAndListsDrawTheirTriangles)
{
  // Flag 0x40 makes a strip. A strip of n indices has n - 2 triangles, so 7 give 5; a list has n /
  // 3 with the rest dropped, so 7 give 2, as 6 do. Two indices make no triangle either way, and
  // then no draw may reach the device.
  const struct
  {
    TUINT32 uiFlags;
    TUINT16 uiIndices;
    D3DPRIMITIVETYPE eType;
    UINT uiTriangles;  // 0: no draw
  } aCases[] = {
      {0x40 | 0x01 | 0x08, 7, D3DPT_TRIANGLESTRIP, 5},
      {0x01 | 0x08, 7, D3DPT_TRIANGLELIST, 2},
      {0x01 | 0x08, 6, D3DPT_TRIANGLELIST, 2},
      {0x40 | 0x01 | 0x08, 2, D3DPT_TRIANGLESTRIP, 0},
      {0x01 | 0x08, 2, D3DPT_TRIANGLELIST, 0},
  };
  ASysMaterialHAL* pMaterial = Material(0);
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(testing::Message() << rCase.uiFlags << " " << rCase.uiIndices);
    ASysMeshHAL* pMesh = Mesh(pMaterial, rCase.uiFlags, 8, rCase.uiIndices);
    // The index pool carries the primitive type in two bits of its flags: 8 for a strip, 16 for a
    // list.
    EXPECT_EQ(pMesh->GetIndexPool()->GetFlags() & 0x18, (rCase.uiFlags & 0x40) ? 8 : 16);
    // Draws of the case before are cleared, so that the size checked below counts this mesh alone.
    D3D8Layer::ClearDraws(Device());
    pMesh->Render();
    FlushShaders();
    if (!rCase.uiTriangles)
    {
      EXPECT_TRUE(Draws().empty());
      continue;
    }
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].ePrimitiveType, rCase.eType);
    EXPECT_EQ(Draws()[0].uiPrimitiveCount, rCase.uiTriangles);
    EXPECT_EQ(Draws()[0].uiVertexShader, DWORD(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    // 12 bytes of position, 4 of colour and 8 of texture coordinates make 24.
    EXPECT_EQ(Draws()[0].aStreams[0].uiStride, 24u);
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(SysShader, AnUnlockOf0xFFFFKeepsTheCounts)
{
  ASysMeshHAL* pMesh = Mesh(Material(0), 0x01 | 0x08, 5, 9);
  ASysMesh::LockBuffer oLock;
  ASSERT_TRUE(pMesh->Lock(oLock));
  EXPECT_TRUE(pMesh->IsLocked());
  // 0x1FFFF is not 0xFFFF but has the same low 16 bits, and the index count must be kept for it as
  // well.
  pMesh->Unlock(0xFFFF, 0x1FFFF);
  EXPECT_FALSE(pMesh->IsLocked());
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 5);
  EXPECT_EQ(pMesh->GetIndexPool()->GetNumIndices(), 9);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

// The mend: a failed index lock gives the vertex pool its lock back, so the
// mesh can be locked again.
TEST_F(SysShader, AFailedIndexLockLeavesNothingLocked)
{
  // Dynamic pools lock their device buffers.
  ASysMeshHAL* pMesh = Mesh(Material(0), 0x02 | 0x10, 4, 6);
  // Fails a single call. The index lock comes after the vertex lock, so at the failure the vertex
  // pool is already locked and has to be released. The second Lock below succeeds.
  D3D8Layer::FailNext("IDirect3DIndexBuffer8::Lock", D3DERR_INVALIDCALL);
  ASysMesh::LockBuffer oLock;
  EXPECT_FALSE(pMesh->Lock(oLock));
  EXPECT_FALSE(pMesh->IsLocked());
  EXPECT_EQ(pMesh->GetVertexPool()->GetLockCount(), 0);
  EXPECT_EQ(pMesh->GetIndexPool()->GetLockCount(), 0);
  EXPECT_TRUE(Asserts().Saw("Couldn't lock stream index buffer"));
  ASSERT_TRUE(pMesh->Lock(oLock));
  // 0xFFFF keeps both counts, so the 4 and 6 checked next are those set when the mesh was made.
  pMesh->Unlock(0xFFFF, 0xFFFF);
  EXPECT_EQ(pMesh->GetVertexPool()->GetNumVertices(), 4);
  EXPECT_EQ(pMesh->GetIndexPool()->GetNumIndices(), 6);
}

TEST_F(SysShader, WithDrawingOffPacketsStillSetAndResetTheDepthBias)
{
  ASysMeshHAL* pMesh = Mesh(Material(0), 0x01 | 0x08, 3, 3);
  pMesh->SetZBias(3);
  ASysShaderHAL::ms_bRenderEnabled = TFALSE;
  pMesh->Render();
  // Cleared after Render and before the flush, so that the states examined are those the packets
  // set while being drawn.
  D3D8Layer::ClearCalls();
  FlushShaders();
  EXPECT_TRUE(Draws().empty());
  std::vector<std::string> aBias;
  // Entries read "state=value", and 47 is D3DRS_ZBIAS in Direct3D 8. The order is kept: the mesh's
  // bias of 3 must come first and the reset to 0 after it, or the bias would carry over to later
  // meshes.
  for (const std::string& rState : RenderStatesSet())
    if (rState.rfind("47=", 0) == 0) aBias.push_back(rState);
  EXPECT_EQ(aBias, (std::vector<std::string>{"47=3", "47=0"}));

  // Meshes queue nothing while rendering is stopped.
  ASysMeshHAL::ms_bStopRendering = 1;
  pMesh->Render();
  // Switched back at once, as the flag is static and TearDown does not restore it. The flush above
  // emptied the material's queue, so a packet found below could only come from the second Render.
  ASysMeshHAL::ms_bStopRendering = 0;
  EXPECT_EQ(pMesh->GetMaterial()->GetRegMaterial()->GetFirstPacket(), nullptr);
}

TEST_F(SysShader, BlendModesPickTablesAndStates)
{
  // Some modes differ in their order table alone: 3 and 6 share all four states but are queued in
  // tables 1 and 3. Mode 7 is the one that turns the depth test off.
  const struct
  {
    TINT32 iMode;
    TUINT32 uiTable;
    DWORD uiSrc, uiDest, uiZWrite, uiZEnable;
  } aCases[] = {
      {0, 0, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE, TRUE},   {1, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, FALSE, TRUE},
      {2, 1, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, FALSE, TRUE},         {3, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, FALSE, TRUE},
      {4, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE, TRUE},   {5, 3, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE, TRUE},
      {6, 3, D3DBLEND_SRCALPHA, D3DBLEND_ONE, FALSE, TRUE},          {7, 1, D3DBLEND_SRCALPHA, D3DBLEND_ONE, FALSE, FALSE},
      {8, 2, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, FALSE, TRUE},  {9, 3, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, FALSE, TRUE},
      {10, 1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, FALSE, TRUE},
  };
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.iMode);
    ASysMaterialHAL* pMaterial = Material(rCase.iMode);
    EXPECT_EQ(pMaterial->GetOrderTable(), m_pShader->GetOrderTable(rCase.uiTable));
    EXPECT_FALSE(pMaterial->IsBlending()) << "the family keeps its own modes";
    ASysMeshHAL* pMesh = Mesh(pMaterial, 0x01 | 0x08, 3, 3);
    // Without this the draws of earlier modes would still be listed, and Draws()[0] would belong
    // to one of them.
    D3D8Layer::ClearDraws(Device());
    pMesh->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), 1u);
    const D3D8DrawRecord& rDraw = Draws()[0];
    EXPECT_EQ(rDraw.RenderState(D3DRS_SRCBLEND), rCase.uiSrc);
    EXPECT_EQ(rDraw.RenderState(D3DRS_DESTBLEND), rCase.uiDest);
    EXPECT_EQ(rDraw.RenderState(D3DRS_ZWRITEENABLE), rCase.uiZWrite);
    EXPECT_EQ(rDraw.RenderState(D3DRS_ZENABLE), rCase.uiZEnable);
    EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
    EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHAREF), 1u);
    EXPECT_EQ(rDraw.RenderState(D3DRS_LIGHTING), DWORD(FALSE));
  }
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();

  // Set twice: one table, the last mode's.
  ASysMaterialHAL* pTwice = Material(0);
  // Counted once the material is already registered in the table of mode 0. Moving it through
  // table 2 (mode 8) to table 1 (mode 3) must leave the total as it is; a registration left behind
  // would raise it.
  const TUINT32 uiRegistered = TOrderTable::GetNumRegisteredMaterials();
  pTwice->SetBlendMode(ASysMaterial::BLENDMODE(8));
  pTwice->SetBlendMode(ASysMaterial::BLENDMODE(3));
  EXPECT_EQ(pTwice->GetOrderTable(), m_pShader->GetOrderTable(1));
  EXPECT_EQ(TOrderTable::GetNumRegisteredMaterials(), uiRegistered);
  // 11 is one past the last mode, 10. The call asserts and changes nothing, so the material stays
  // in table 1.
  pTwice->SetBlendMode(ASysMaterial::BLENDMODE(11));
  EXPECT_TRUE(Asserts().Saw("a_eBlendMode >= BLENDMODE_DEFAULT && a_eBlendMode < BLENDMODE_NUMOF"));
  EXPECT_EQ(pTwice->GetOrderTable(), m_pShader->GetOrderTable(1));
}

TEST_F(SysShader, ADoubleSidedMaterialDrawsBothFacesAndRestoresCulling)
{
  // Both materials use mode 1 and so share an order table; their order within it decides which is
  // drawn first.
  ASysMaterialHAL* pTwoSided = Material(1);
  pTwoSided->SetFlags(TMaterial::FLAGS_DOUBLESIDED, TTRUE);
  ASysMaterialHAL* pOneSided = Material(1);
  // Queued: one-sided first, so the two-sided material (newer) draws first.
  Mesh(pOneSided, 0x01 | 0x08, 3, 3)->Render();
  Mesh(pTwoSided, 0x01 | 0x08, 3, 3)->Render();
  // This is the state the one-sided draw should find. Since the two-sided material is drawn before
  // it, seeing CW in the second draw proves that the culling was restored.
  Renderer()->GetDirect3DDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  FlushShaders();
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
  EXPECT_EQ(Draws()[1].RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_CW));
}

}  // namespace
