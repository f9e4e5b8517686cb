// The grass family: shells by the patch's distance from the camera, the
// constants of each pass, the wind, a mesh without a cell sphere, and the
// vertex program run by the interpreter against its maths.
#include <cmath>

#include "D3D8/D3D8ShaderInterpreter.h"
#include "Platform/DX8/AGrassMaterialHAL.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/AGrassShaderHAL.h"
#include "Platform/DX8/AShaderProgramD3D8.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Game/Render/ShaderTestSupport.h"
#include "World/AWorldDatabase.h"

namespace {

using namespace shadertest;

// Renders a four-vertex grass patch and reads back the vertex constants of each recorded draw, one
// base pass followed by its shells. The fixture makes a world shader, the grass shader and one
// material, and Mesh builds a patch with or without a bounding sphere. The sphere's distance from
// the camera decides the number of shells, and the world shader's colours reach the draws at the
// flush. The wind is checked through a static function, and the last test assembles, decodes and
// interprets the vertex program without the fixture.
class GrassShader : public ShaderTest
{
protected:
  void SetUp() override
  {
    ShaderTest::SetUp();
    m_pWorld = MakeShader<AWorldShaderHAL>();
    m_pShader = MakeShader<AGrassShaderHAL>();
    m_pMaterial = static_cast<AGrassMaterialHAL*>(Keep(m_pShader->CreateMaterial(nullptr)));
    m_pMaterial->Create(0);
    m_pMaterial->SetTextureNum(1);
  }

  // The sphere may be null, which leaves the patch without a distance to choose shells by. The
  // vertices are written between Lock and Unlock, and Unlock is told how many there are. Failures
  // are reported with EXPECT because the ASSERT macros return nothing and cannot be used in a
  // function with a result.
  AGrassMeshHAL* Mesh(const CellMeshSphere* a_pSphere)
  {
    auto* pMesh = static_cast<AGrassMeshHAL*>(Keep(m_pShader->CreateMesh(nullptr)));
    const std::vector<WorldVertex> aVertices = Square();
    EXPECT_TRUE(pMesh->CreateHAL(0, 4, a_pSphere));
    TVertexPoolResourceInterface::LockBuffer oLock;
    EXPECT_TRUE(pMesh->Lock(oLock));
    memcpy(oLock.apStreams[0], aVertices.data(), sizeof(WorldVertex) * 4);
    pMesh->Unlock(4);
    pMesh->GetSubMesh(0)->pIndexPool = MakeIndexPool(kSquareStrip);
    pMesh->SetMaterial(m_pMaterial);
    return pMesh;
  }

  // Copies the four floats of one register; register 7, for example, starts at element 28.
  static std::vector<float> Constant(const D3D8DrawRecord& a_rDraw, int a_iRegister)
  {
    const float* pValues = &a_rDraw.oVertexShaderConstants[size_t(a_iRegister) * 4];
    return {pValues[0], pValues[1], pValues[2], pValues[3]};
  }

  AWorldShaderHAL* m_pWorld = nullptr;
  AGrassShaderHAL* m_pShader = nullptr;
  AGrassMaterialHAL* m_pMaterial = nullptr;
};

TEST_F(GrassShader, NearerPatchesGetMoreShells)
{
  // The camera stands at the origin; the sphere (radius 2) is stored in the
  // model's axes, so its world centre is (x, -z, y): its edge is a_fEdge
  // away along x or, through the stored y, along the world's z.
  const struct
  {
    float fEdge;
    bool bAlongZ;
    size_t uiDraws;
  } aCases[] = {{20.0f, false, 6}, {25.0f, true, 5}, {35.0f, false, 4}, {45.0f, true, 3},
                {60.0f, false, 2}, {100.0f, true, 2}, {150.0f, false, 1}};
  for (const auto& rCase : aCases)
  {
    SCOPED_TRACE(rCase.fEdge);
    CellMeshSphere oSphere = {};
    // The centre lies one radius beyond the wanted edge: 22 - 2 = 20 in the first case. The stored
    // z of 50 is height in the world and must not count. If it did, the first case would be about
    // 54.6 - 2 = 52.6 away and get 2 draws instead of 6.
    oSphere.m_oBoundingSphere = TSphere(rCase.bAlongZ ? 0.0f : rCase.fEdge + 2.0f, rCase.bAlongZ ? rCase.fEdge + 2.0f : 0.0f, 50.0f, 2.0f);
    AGrassMeshHAL* pMesh = Mesh(&oSphere);
    // Forgets the draws of the case before, so that the count and the indices below refer to this
    // patch.
    D3D8Layer::ClearDraws(Device());
    pMesh->Render();
    FlushShaders();
    ASSERT_EQ(Draws().size(), rCase.uiDraws);
    EXPECT_EQ(Constant(Draws()[0], 7), (std::vector<float>{0, 0, 0, 0})) << "the base pass is flat";
    EXPECT_EQ(Constant(Draws()[0], 8)[3], 1.0f) << "with its coordinates as stored";
    for (size_t k = 1; k < Draws().size(); k++)
    {
      const std::vector<float> aShell = Constant(Draws()[k], 7);
      // The shells are spread evenly up to 0.25. With 6 draws the offsets are 0.05, 0.1, 0.15, 0.2
      // and 0.25; with 4 draws they are about 0.083, 0.167 and 0.25.
      EXPECT_NEAR(aShell[0], 0.25f * float(k) / float(rCase.uiDraws - 1), 1e-6f);
      EXPECT_EQ(aShell[0], aShell[1]);
      EXPECT_EQ(aShell[0], aShell[2]);
      EXPECT_EQ(aShell[3], 0.0f);
      EXPECT_EQ(Constant(Draws()[k], 8)[3], 2.0f) << "shells double their coordinates";
    }
    // At 150 there is a base pass alone, so the last draw would be that flat one and not a shell.
    if (rCase.uiDraws > 1)
    {
      EXPECT_EQ(Constant(Draws().back(), 7)[0], 0.25f) << "the outermost shell";
    }
    for (const D3D8DrawRecord& rDraw : Draws())
    {
      EXPECT_EQ(rDraw.ePrimitiveType, D3DPT_TRIANGLESTRIP);
      // Four vertices in a strip make two triangles.
      EXPECT_EQ(rDraw.uiPrimitiveCount, 2u);
      EXPECT_EQ(rDraw.uiVertexShader, m_pShader->GetVertexShader());
      // The shells too are drawn without alpha blending.
      EXPECT_EQ(rDraw.RenderState(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    }
  }
  // A limit of 50 belongs to the farther band. At 100 there is still one shell, as the case with 2
  // draws shows, and just beyond it none. A negative distance gets the full five.
  EXPECT_EQ(AGrassShaderHAL::GetShellCount(50.0f), 1);
  EXPECT_EQ(AGrassShaderHAL::GetShellCount(49.9f), 2);
  EXPECT_EQ(AGrassShaderHAL::GetShellCount(100.01f), 0);
  EXPECT_EQ(AGrassShaderHAL::GetShellCount(-3.0f), 5) << "the camera inside the sphere";
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(GrassShader, TheFlushTakesTheWorldColours)
{
  // The two colours cross over: the second argument arrives in c4 and the first in c5. The vertex
  // program weights c4 by the vertex's light and c5 by the remainder.
  m_pWorld->SetColours(TVector4(0.1f, 0.2f, 0.3f, 1.0f), TVector4(0.7f, 0.8f, 0.9f, 1.0f));
  Mesh(nullptr)->Render();
  FlushShaders();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Constant(Draws()[0], 4), (std::vector<float>{0.7f, 0.8f, 0.9f, 1.0f}));
  EXPECT_EQ(Constant(Draws()[0], 5), (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(Constant(Draws()[0], 6), (std::vector<float>{1, 1, 1, 1}));
}

// The mend: a mesh without a cell sphere draws its base pass only.
TEST_F(GrassShader, AMeshWithoutASphereDrawsItsBasePassOnly)
{
  Mesh(nullptr)->Render();
  FlushShaders();
  EXPECT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Asserts().Count(), 0) << Asserts().Describe();
}

TEST_F(GrassShader, TheWindStartsStillAndStaysWithinItsStrength)
{
  float afWind[3];
  AGrassShaderHAL::ComputeWind(0.0f, afWind);
  EXPECT_EQ(std::vector<float>(afWind, afWind + 3), (std::vector<float>{0, 0, 0}));
  float fLargest = 0.0f;
  // The odd step spreads some 13,500 samples over the waves, enough to come close to their peaks.
  // The lower bound keeps a wind that is always zero from passing.
  for (float fTime = 0.0f; fTime < 5000.0f; fTime += 0.37f)
  {
    AGrassShaderHAL::ComputeWind(fTime, afWind);
    for (float fValue : afWind) fLargest = std::max(fLargest, std::fabs(fValue));
  }
  EXPECT_LE(fLargest, 0.075f);
  EXPECT_GT(fLargest, 0.07f) << "it does blow";
  AGrassShaderHAL::ComputeWind(1.0f, afWind);
  // The three components share the strength 0.075 but run at different speeds. At time 1 they come
  // to about 0.075, 0.066 and 0.033.
  EXPECT_NEAR(afWind[0], 0.075f * std::sin(0.7f * 2.25f), 1e-6f);
  EXPECT_NEAR(afWind[1], 0.075f * std::sin(0.92f * 2.25f), 1e-6f);
  EXPECT_NEAR(afWind[2], 0.075f * std::sin(0.2f * 2.25f), 1e-6f);
}

// The program run on sample vertices with every constant chosen, against
// displaced = position + (shell direction + wind) x shell offset, the light
// weights between ambient and shadow, opaque, and scaled coordinates.
TEST(GrassProgram, ComputesTheShellsMaths)
{
  DWORD aTokens[AShaderProgramD3D8::MAX_PROGRAM_TOKENS];
  DWORD aDeclaration[AShaderProgramD3D8::MAX_DECLARATION_TOKENS];
  ASSERT_TRUE(AShaderProgramD3D8::Assemble(AGrassShaderHAL::GetDeclaration(), AGrassShaderHAL::GetProgramText(), aTokens,
                                           AShaderProgramD3D8::MAX_PROGRAM_TOKENS, aDeclaration, AShaderProgramD3D8::MAX_DECLARATION_TOKENS));
  D3D8ShaderCode::Program oProgram;
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(aTokens, AShaderProgramD3D8::MAX_PROGRAM_TOKENS, D3D8ShaderCode::KIND_VERTEX, &oProgram));

  // c0-c3: the transpose of a transform with every element different.
  const float aMatrix[4][4] = {{1.0f, 0.5f, 0.1f, 0.2f}, {-0.3f, 2.0f, 0.4f, 0.0f}, {0.6f, 0.7f, 1.5f, 1.0f}, {3.0f, -1.0f, 8.0f, 1.0f}};
  // Nine registers, c0 to c8, as the flush fills them. The matrix goes in transposed, so that each
  // of the first four registers holds one column and a dot product with the position gives one
  // output component.
  float aConstants[9][4] = {};
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) aConstants[r][c] = aMatrix[c][r];
  const float afAmbient[4] = {0.9f, 0.6f, 0.3f, 1.0f};
  const float afShadow[4] = {0.1f, 0.2f, 0.25f, 1.0f};
  const float afShell[4] = {0.15f, 0.15f, 0.15f, 0.0f};
  // The first three values are the wind, and the fourth is the factor for the texture coordinates,
  // 2 as in a shell pass.
  const float afWindScale[4] = {0.05f, -0.07f, 0.02f, 2.0f};
  memcpy(aConstants[4], afAmbient, 16);
  memcpy(aConstants[5], afShadow, 16);
  for (float& rValue : aConstants[6]) rValue = 1.0f;
  memcpy(aConstants[7], afShell, 16);
  memcpy(aConstants[8], afWindScale, 16);

  const WorldVertex aVertices[] = {
      {{1.0f, 2.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {0.5f, 0.25f}},
      {{-4.0f, 0.5f, 2.5f}, {0.3f, -0.9f, 0.1f}, {0.2f, 0.8f, 1.0f}, {1.5f, -2.0f}},
  };
  for (const WorldVertex& rIn : aVertices)
  {
    float aInputs[16][4] = {};
    // Components that a vertex does not supply read as 0, 0, 0, 1, the rule of the Direct3D vertex
    // input; the copies below then overwrite what the vertex has.
    for (int r = 0; r < 16; r++) aInputs[r][3] = 1.0f;
    memcpy(aInputs[0], rIn.aPosition, 12);
    memcpy(aInputs[1], rIn.aNormal, 12);
    memcpy(aInputs[2], rIn.aLight, 12);
    memcpy(aInputs[3], rIn.aUV, 8);
    aInputs[3][2] = 0.0f;
    D3D8ShaderInterpreter::VertexOutput oOut;
    D3D8ShaderInterpreter::RunVertex(oProgram, aInputs, aConstants, 9, &oOut);

    float afDisplaced[4];
    // For the first vertex y becomes 2 + (-1 - 0.07) x 0.15 = 1.8395 and x becomes 1 + 0.05 x 0.15
    // = 1.0075. The wind is scaled by the shell offset too, so a base pass with offset 0 does not
    // sway.
    for (int c = 0; c < 3; c++) afDisplaced[c] = rIn.aPosition[c] + (rIn.aNormal[c] + afWindScale[c]) * afShell[c];
    afDisplaced[3] = 1.0f;
    for (int c = 0; c < 4; c++)
    {
      float fExpected = 0.0f;
      // Row vector times matrix, using the original matrix and not the transposed constants, so a
      // mix-up of rows and columns in the program would show.
      for (int r = 0; r < 4; r++) fExpected += afDisplaced[r] * aMatrix[r][c];
      EXPECT_NEAR(oOut.aPosition[c], fExpected, 1e-5f) << c;
    }
    // Light 1 gives the ambient colour and light 0 the shadow colour. The first vertex's green,
    // with light 0.5, is 0.5 x 0.6 + 0.5 x 0.2 = 0.4.
    for (int c = 0; c < 3; c++) EXPECT_NEAR(oOut.aDiffuse[c], rIn.aLight[c] * afAmbient[c] + (1.0f - rIn.aLight[c]) * afShadow[c], 1e-6f);
    EXPECT_EQ(oOut.aDiffuse[3], 1.0f);
    // The second vertex's coordinates 1.5 and -2 become 3 and -4, so values outside 0 to 1 are
    // scaled without being clamped.
    EXPECT_NEAR(oOut.aTexCoords[0][0], rIn.aUV[0] * 2.0f, 1e-6f);
    EXPECT_NEAR(oOut.aTexCoords[0][1], rIn.aUV[1] * 2.0f, 1e-6f);
  }
}

}  // namespace
