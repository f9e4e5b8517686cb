// Shader programs (assembled vs.1.1 and ps.1.1) drawn with OpenGL through
// their GLSL translation, against a reference image and against the
// layer's interpreter at sampled pixels.
#include "GLSceneFixture.h"

#include "D3D8/D3D8ShaderCode.h"
#include "D3D8/D3D8ShaderInterpreter.h"
#include "D3DX8/D3DX8.h"

namespace {

using namespace glscene;
using testsupport::MatchesReference;
using testsupport::TImage;

// The fields follow s_aDeclaration in order and size: 12 bytes of position, 4 of colour and 8 of
// coordinates. The draws pass sizeof(ShaderVertex), 24, as the stride, so a field added here needs
// its entry in the declaration too.
struct ShaderVertex
{
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};

// The registers named here are the ones the vertex program reads: position is v0, diffuse v5 and
// the first texture coordinates v7. Changing one side alone would feed the program the wrong
// input.
const DWORD s_aDeclaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(D3DVSDE_POSITION, D3DVSDT_FLOAT3), D3DVSD_REG(D3DVSDE_DIFFUSE, D3DVSDT_D3DCOLOR),
                                D3DVSD_REG(D3DVSDE_TEXCOORD0, D3DVSDT_FLOAT2), D3DVSD_END()};

// Position through c0-c3, the colour scaled by c4, the coordinates doubled.
const char* s_szVertexProgram =
    "vs.1.1\n"
    "m4x4 oPos, v0, c0\n"
    "mul oD0, v5, c4\n"
    "add oT0.xy, v7, v7\n";

// The texture times the colour, plus c0.
const char* s_szPixelProgram =
    "ps.1.1\n"
    "tex t0\n"
    "mul r0, t0, v0\n"
    "add r0, r0, c0\n";

// Gives the program's tokens, or an empty vector when assembly fails. The assembler's message is
// reported as a non-fatal failure, so the caller must still test for an empty result.
std::vector<DWORD> AssembleProgram(const char* a_szText)
{
  ID3DXBuffer* pShader = nullptr;
  ID3DXBuffer* pErrors = nullptr;
  HRESULT hResult = D3DXAssembleShader(a_szText, UINT(strlen(a_szText)), 0, nullptr, &pShader, &pErrors);
  std::vector<DWORD> aTokens;
  if (pErrors)
  {
    ADD_FAILURE() << static_cast<const char*>(pErrors->GetBufferPointer());
    pErrors->Release();
  }
  if (hResult == D3D_OK && pShader)
  {
    const DWORD* pTokens = static_cast<const DWORD*>(pShader->GetBufferPointer());
    // The buffer's size is in bytes and a token takes four. The tokens are copied out because the
    // buffer is released below.
    aTokens.assign(pTokens, pTokens + pShader->GetBufferSize() / 4);
  }
  if (pShader) pShader->Release();
  return aTokens;
}

// Direct3D's matrices multiply row vectors, but m4x4 takes the dot product of the position with
// one constant register per output component. Each register must therefore hold a column, which
// the transpose provides.
D3DMATRIX Transposed(const D3DMATRIX& a_rMatrix)
{
  D3DMATRIX oResult;
  // Reads the matrix as 16 consecutive floats from _11, so element 1 (_12) of the result comes
  // from element 4 (_21).
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) (&oResult._11)[r * 4 + c] = (&a_rMatrix._11)[c * 4 + r];
  return oResult;
}

// Assembles and binds both programs and loads their constants before each test, so that a test
// only has to set a texture, clear and draw.
class GLShaderScene : public GLScene
{
protected:
  void SetUp() override
  {
    GLScene::SetUp();
    // A fatal assertion in the base SetUp ends only that function. Without this return the code
    // below would go on to use a device that may be null.
    if (HasFatalFailure()) return;
    m_aVertexTokens = AssembleProgram(s_szVertexProgram);
    m_aPixelTokens = AssembleProgram(s_szPixelProgram);
    ASSERT_FALSE(m_aVertexTokens.empty());
    ASSERT_FALSE(m_aPixelTokens.empty());
    ASSERT_EQ(m_pDevice->CreateVertexShader(s_aDeclaration, m_aVertexTokens.data(), &m_uiVertexShader, 0), D3D_OK);
    ASSERT_EQ(m_pDevice->CreatePixelShader(m_aPixelTokens.data(), &m_uiPixelShader), D3D_OK);
    D3DMATRIX oView = LookAt(0.0f, 1.2f, -2.6f, 0.0f, 0.0f, 0.0f);
    D3DMATRIX oProjection = Perspective(1.0f, float(kWidth) / float(kHeight), 0.5f, 20.0f);
    // World rotation first, then view, then projection, folded into the single matrix that fills
    // c0-c3.
    D3DMATRIX oAll = Transposed(Multiply(Multiply(RotationY(0.4f), oView), oProjection));
    m_pDevice->SetVertexShaderConstant(0, &oAll, 4);
    const float aScale[4] = {1.0f, 0.9f, 0.8f, 1.0f};
    m_pDevice->SetVertexShaderConstant(4, aScale, 1);
    // The pixel program's c0 is separate from the vertex program's: this one adds 0.1 to red and
    // 0.05 to blue.
    const float aAdd[4] = {0.1f, 0.0f, 0.05f, 0.0f};
    m_pDevice->SetPixelShaderConstant(0, aAdd, 1);
    m_pDevice->SetVertexShader(m_uiVertexShader);
    m_pDevice->SetPixelShader(m_uiPixelShader);
    // The flat shapes must show whichever way they wind, and the tests clear only the colour, so
    // depth is left out.
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  }

  // Unbinds the programs, texture and stream while the device still exists, hence before the base
  // class's TearDown. The device is null if its creation failed.
  void TearDown() override
  {
    if (m_pDevice)
    {
      m_pDevice->SetVertexShader(D3DFVF_XYZ);
      m_pDevice->SetPixelShader(0);
      m_pDevice->SetTexture(0, nullptr);
      m_pDevice->SetStreamSource(0, nullptr, 0);
    }
    GLScene::TearDown();
  }

  std::vector<DWORD> m_aVertexTokens, m_aPixelTokens;
  DWORD m_uiVertexShader = 0, m_uiPixelShader = 0;
};

TEST_F(GLShaderScene, TexturedQuad)
{
  IDirect3DTexture8* pTexture = MakeTexture(8, 8, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT y, UINT) {
    return ((x ^ y) & 1) ? 0xFFF0E0C0u : 0xFF4060A0u;
  });
  m_pDevice->SetTexture(0, pTexture);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // The quad lies flat in the plane y = 0, in strip order. The program doubles the coordinates, so
  // they run from 0 to 2 across it.
  const ShaderVertex aQuad[4] = {{-1, 0, -1, 0xFFFFFFFFu, 0, 0}, {1, 0, -1, 0xFFFF8080u, 1, 0}, {-1, 0, 1, 0xFF8080FFu, 0, 1}, {1, 0, 1, 0xFF80FF80u, 1, 1}};
  ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, aQuad, sizeof(ShaderVertex)), D3D_OK);
  pTexture->Release();
  EXPECT_TRUE(MatchesReference("gl_shader_program", Capture()));
}

// The interpreter's counterpart of the 1 x 1 white texture: whatever the coordinates, the sample
// is one, so the product in the pixel program is just the colour.
void SampleWhite(void*, UINT, const float*, float a_aColour[4])
{
  for (int i = 0; i < 4; ++i) a_aColour[i] = 1.0f;
}

TEST_F(GLShaderScene, PixelsAgreeWithTheInterpreter)
{
  IDirect3DTexture8* pWhite = MakeTexture(1, 1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT, UINT) { return 0xFFFFFFFFu; });
  m_pDevice->SetTexture(0, pWhite);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // Must come before the draws, whose records are read back below.
  D3D8Layer::KeepDrawRecords(true);
  const D3DCOLOR aColours[3] = {0xFFC04020u, 0xFF20A060u, 0xFF6040E0u};
  for (int i = 0; i < 3; ++i)
  {
    // The triangles start at x = -0.9, -0.3 and 0.3 and are 0.5 wide, which leaves gaps of 0.1 so
    // that none covers another's sampled pixel.
    float x = -0.9f + 0.6f * float(i);
    const ShaderVertex aTriangle[3] = {{x, 0, -0.5f, aColours[i], 0, 0}, {x + 0.25f, 0, 0.6f, aColours[i], 0, 0}, {x + 0.5f, 0, -0.4f, aColours[i], 0, 0}};
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aTriangle, sizeof(ShaderVertex)), D3D_OK);
  }
  pWhite->Release();
  TImage oImage = Capture();

  D3D8ShaderCode::Program oPixelProgram;
  ASSERT_TRUE(D3D8ShaderCode::DecodeProgram(m_aPixelTokens.data(), m_aPixelTokens.size(), D3D8ShaderCode::KIND_PIXEL, &oPixelProgram));
  const D3D8Layer::DrawList& rDraws = D3D8Layer::GetDraws(m_pDevice);
  ASSERT_EQ(rDraws.size(), 3u);
  for (const D3D8DrawRecord& rDraw : rDraws)
  {
    // Sums of the three corners' pixel positions. A third of each is the centroid, which lies
    // inside the triangle and away from its edges.
    float fX = 0.0f, fY = 0.0f;
    D3D8ShaderInterpreter::VertexOutput oVertex;
    for (UINT v = 0; v < 3; ++v)
    {
      ASSERT_TRUE(D3D8ShaderInterpreter::RunDrawVertex(m_pDevice, rDraw, v, &oVertex));
      const float* p = oVertex.aPosition;
      // Divides by w, then maps -1..1 to the viewport, with y turned over because rows count
      // downwards. With X = 0 and a width of 96, 0.5 lands at 1.5 * 0.5 * 96 = 72.
      fX += rDraw.oViewport.X + (p[0] / p[3] + 1.0f) * 0.5f * rDraw.oViewport.Width;
      fY += rDraw.oViewport.Y + (1.0f - p[1] / p[3]) * 0.5f * rDraw.oViewport.Height;
    }
    // The colour is the same at every vertex: the pixel program's result at any pixel.
    D3D8ShaderInterpreter::PixelInput oInput = {};
    D3D8ShaderInterpreter::FillPixelInput(rDraw, &oInput);
    // Taken from the last vertex run, after FillPixelInput so that the record's values don't
    // replace them.
    memcpy(oInput.aColours[0], oVertex.aDiffuse, 16);
    memcpy(oInput.aColours[1], oVertex.aSpecular, 16);
    oInput.pSample = SampleWhite;
    D3D8ShaderInterpreter::PixelOutput oPixel;
    D3D8ShaderInterpreter::RunPixel(oPixelProgram, oInput, &oPixel);
    uint32_t uiExpected = 0xFF000000u;
    for (int c = 0; c < 3; ++c)
    {
      // Clamped as the render target would, then packed with red at bit 16, green at 8 and blue at
      // 0. The first triangle's green is 0x40 = 64; scaled by 0.9 it is 57.6, stored as 58.
      float fValue = oPixel.aColour[c] < 0.0f ? 0.0f : oPixel.aColour[c] > 1.0f ? 1.0f : oPixel.aColour[c];
      uiExpected |= uint32_t(lroundf(fValue * 255.0f)) << (16 - 8 * c);
    }
    uint32_t uiActual = oImage.At(int(lroundf(fX / 3.0f)), int(lroundf(fY / 3.0f)));
    // Two steps per channel are allowed for rounding that differs between OpenGL and the
    // interpreter.
    EXPECT_LE(testsupport::ChannelDifference(uiActual, uiExpected), 2) << std::hex << uiActual << " against " << uiExpected;
  }
}

}  // namespace
