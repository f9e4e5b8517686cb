// The line shader: the batches' limits, the flush of a triangle that would
// overflow, the draws and states of a flush, and a flush with nothing
// waiting.
#include "Platform/DX8/ALineShaderHAL.h"
#include "Game/Render/ShaderTestSupport.h"

namespace {

using namespace shadertest;

// Drives the line shader on a recording device and checks both what it keeps waiting and what it
// draws. Lines and triangles wait in separate batches until FlushLines, or a triangle that no
// longer fits, sends both to the device. The vertex counts show what still waits, the draw records
// what went out. A flush makes the buffers by itself when they do not exist, so vertices may be
// added before the first validation.
class LineShader : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_pShader = MakeShader<ALineShaderHAL>();
  }

  ALineShaderHAL* m_pShader = nullptr;
};

const TVector3 kCorners[3] = {TVector3(0, 0, 1), TVector3(1, 0, 1), TVector3(0, 1, 1)};

TEST_F(LineShader, The20001stLineIsDropped)
{
  EXPECT_FALSE(m_pShader->IsValidated()) << "buffers come with the first validation";
  // Each line takes two vertices, so 20000 lines fill the batch of 40000 and the line with i =
  // 20000 finds no room. Unlike a triangle, a line that does not fit causes no flush.
  for (int i = 0; i < 20001; i++) m_pShader->AddLineDirect(TVector3(0, 0, 0), TVector3(TFLOAT(i), 1, 0), 0xFF0000FFu, 0xFF00FF00u);
  EXPECT_EQ(m_pShader->GetNumLineVertices(), 40000u);
  D3D8Layer::ClearCalls();
  m_pShader->FlushLines();
  // Primitive type, first vertex, primitive count; 2 is D3DPT_LINELIST.
  EXPECT_EQ(Calls("IDirect3DDevice8::DrawPrimitive"), (std::vector<std::string>{"2, 0, 20000"}));
  EXPECT_EQ(m_pShader->GetNumLineVertices(), 0u);
  ASSERT_EQ(Draws().size(), 1u);
  const BYTE* pLast = Draws()[0].Vertex(0, 39999);
  ASSERT_NE(pLast, nullptr);
  const auto* pVertex = reinterpret_cast<const ALineShaderHAL::Vertex*>(pLast);
  EXPECT_EQ(pVertex->oPosition.x, 19999.0f) << "the last line kept is the 20000th";
  EXPECT_EQ(pVertex->uiColour, 0xFF00FF00u);
  // Direct3D 8 takes a vertex format code in place of a shader handle, so this value tells the
  // vertex layout.
  EXPECT_EQ(Draws()[0].uiVertexShader, DWORD(D3DFVF_XYZ | D3DFVF_DIFFUSE));

  // AddLines appends in order; a count of 0 appends nothing.
  const TVector3 aFrom[2] = {TVector3(1, 2, 3), TVector3(4, 5, 6)};
  const TVector3 aTo[2] = {TVector3(7, 8, 9), TVector3(1, 1, 1)};
  const TUINT32 aColours[2] = {1, 2};
  m_pShader->AddLines(aFrom, aTo, aColours, aColours, 0);
  EXPECT_EQ(m_pShader->GetNumLineVertices(), 0u);
  m_pShader->AddLines(aFrom, aTo, aColours, aColours, 2);
  EXPECT_EQ(m_pShader->GetNumLineVertices(), 4u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(LineShader, ATriangleThatWouldOverflowFlushesWhatWaitsFirst)
{
  // 13333 triangles make 39999 vertices, one short of 40000; the next triangle would need 40002.
  for (int i = 0; i < 13333; i++) m_pShader->AddTriangle(kCorners, 0x80FFFFFFu);
  m_pShader->AddLineDirect(TVector3(0, 0, 0), TVector3(1, 1, 1), 1, 1);
  EXPECT_EQ(m_pShader->GetNumTriangleVertices(), 39999u);
  EXPECT_TRUE(Draws().empty());
  // Differs from the D3DCULL_NONE the flush draws with, so a missing restore would show.
  Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  m_pShader->AddTriangle(kCorners, 0xFF123456u);
  // Both batches go out, lines first, although only the triangles had run out of room.
  EXPECT_EQ(Calls("IDirect3DDevice8::DrawPrimitive"), (std::vector<std::string>{"2, 0, 1", "4, 0, 13333"}));
  EXPECT_EQ(m_pShader->GetNumTriangleVertices(), 3u) << "stored after the flush";
  EXPECT_EQ(m_pShader->GetNumLineVertices(), 0u);

  ASSERT_EQ(Draws().size(), 2u);
  const D3D8DrawRecord& rTriangles = Draws()[1];
  EXPECT_EQ(rTriangles.RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
  EXPECT_EQ(rTriangles.RenderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
  EXPECT_EQ(rTriangles.RenderState(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
  EXPECT_EQ(rTriangles.RenderState(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(rTriangles.RenderState(D3DRS_ALPHAFUNC), DWORD(D3DCMP_ALWAYS));
  DWORD uiCull = 0;
  Device()->GetRenderState(D3DRS_CULLMODE, &uiCull);
  EXPECT_EQ(uiCull, DWORD(D3DCULL_CCW)) << "the caller's cull mode comes back";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(LineShader, AFlushWithNothingWaitingChangesNoState)
{
  m_pShader->FlushLines();
  for (const std::string& rCall : CallLog())
  {
    EXPECT_NE(rCall.rfind("Set", 0), 0u) << rCall;
    EXPECT_NE(rCall.rfind("Draw", 0), 0u) << rCall;
  }
  // Even an empty flush validates the shader.
  EXPECT_TRUE(m_pShader->IsValidated());
  EXPECT_EQ(m_pShader->CreateMaterial("x"), nullptr);
  EXPECT_EQ(m_pShader->CreateMesh("x"), nullptr);
}

// A buffer that cannot be made leaves its vertices waiting until one is
// made; a lost device takes the buffers and the next validation makes them
// again.
TEST_F(LineShader, BuffersFollowTheDevice)
{
  m_pShader->AddLineDirect(TVector3(0, 0, 0), TVector3(1, 1, 1), 1, 1);
  // Only the next creation fails, so the second flush can succeed without any reset in between.
  D3D8Layer::FailNext("IDirect3DDevice8::CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  m_pShader->FlushLines();
  EXPECT_FALSE(m_pShader->IsValidated());
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(m_pShader->GetNumLineVertices(), 2u);
  m_pShader->FlushLines();
  EXPECT_EQ(Draws().size(), 1u) << "drawn once the buffers exist";
  EXPECT_TRUE(m_pShader->TryInvalidate());
  EXPECT_FALSE(m_pShader->IsValidated());
  EXPECT_TRUE(m_pShader->TryValidate());
  EXPECT_TRUE(m_pShader->IsValidated());
}

}  // namespace
