// Scenes through the fixed-function pipeline, compared with reference images.
#include "GLSceneFixture.h"

#include "D3D8/D3D8Format.h"

namespace {

using namespace glscene;
using testsupport::MatchesReference;
using testsupport::TImage;

// Each row starts two colours further on than the one above: row 0 runs red, green, blue, white
// and row 1 blue, white, red, green. Texel (1, 1) gives (1 + 2) & 3 = 3, the near-white.
// Neighbours differ in both directions, so repeated, mirrored and clamped copies look different.
D3DCOLOR Checker(UINT a_uiX, UINT a_uiY)
{
  static const D3DCOLOR s_aColours[4] = {0xFFE03030u, 0xFF30C030u, 0xFF3050E0u, 0xFFF0F0F0u};
  return s_aColours[(a_uiX + 2 * a_uiY) & 3];
}

TEST_F(GLScene, TexturedQuadInEachAddressMode)
{
  IDirect3DTexture8* pTexture = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT y, UINT) { return Checker(x, y); });
  ASSERT_NE(pTexture, nullptr);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020u, 1.0f, 0);
  ScreenStates(true);
  m_pDevice->SetTexture(0, pTexture);
  // Only the border mode shows this colour. Checker never returns yellow, so the border cannot be
  // mistaken for a texel.
  m_pDevice->SetTextureStageState(0, D3DTSS_BORDERCOLOR, 0xFFFFFF00u);
  const DWORD aModes[5] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER, D3DTADDRESS_MIRRORONCE};
  for (int i = 0; i < 5; ++i)
  {
    m_pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, aModes[i]);
    m_pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, aModes[i]);
    // Three cells to a row, 31 pixels apart, leave a 3 pixel gap between the 28 pixel quads. The
    // border mode is i = 3, so its cell starts at (2, 33).
    float fLeft = 2.0f + float(i % 3) * 31.0f, fTop = 2.0f + float(i / 3) * 31.0f;
    // Coordinates from -1 to 2.5 are 3.5 repeats over 28 pixels: 8 pixels a repeat, 2 pixels a
    // texel. They pass outside [0, 1] on both sides, which is where the modes differ.
    DrawQuad(fLeft, fTop, fLeft + 28.0f, fTop + 28.0f, 0xFFFFFFFFu, -1.0f, -1.0f, 2.5f, 2.5f);
  }
  pTexture->Release();
  TImage oImage = Capture();
  // Wrap repeats the texture: pixel (11, 11) samples u = v = 0.125, texel (0, 0).
  EXPECT_EQ(oImage.At(11, 11), Checker(0, 0));
  EXPECT_EQ(oImage.At(11 + 8, 11), Checker(0, 0));  // a whole repeat (8 pixels) to the right
  // Border: outside [0, 1] the border colour.
  EXPECT_EQ(oImage.At(2 + 2, 33 + 2), 0xFFFFFF00u);
  // The mirror, clamp and mirror-once cells are checked only here, against the reference image.
  EXPECT_TRUE(MatchesReference("gl_address_modes", oImage));
}

TEST_F(GLScene, AlphaTestAndBlendModes)
{
  // A texture whose alpha rises left to right.
  IDirect3DTexture8* pTexture =
      MakeTexture(16, 4, 1, D3DFMT_A8R8G8B8, [](UINT x, UINT, UINT) { return D3DCOLOR((x * 17) << 24 | 0x00FFFFFFu); });
  // The texels are white with alpha x * 17, so 0 at column 0 and 255 at column 15. Modulated with
  // a quad's colour they keep its red, green and blue and add the alpha ramp.
  ASSERT_NE(pTexture, nullptr);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ScreenStates(true);
  // Background: stripes of four colours.
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const D3DCOLOR aStripes[4] = {0xFF804020u, 0xFF208040u, 0xFF402080u, 0xFFC0C0C0u};
  // Stripe 2 covers rows 32 to 47, so the background at (1, 32) is 0xFF402080, the value expected
  // at the end.
  for (int i = 0; i < 4; ++i) DrawQuad(0.0f, float(i * 16), float(kWidth), float(i * 16 + 16), aStripes[i]);
  // Restores the modulate operations that the stripes replaced. Without this the texture and its
  // alpha would not reach the quads below.
  ScreenStates(true);
  m_pDevice->SetTexture(0, pTexture);
  struct Mode
  {
    DWORD uiSource, uiDest, uiOp;
    D3DCOLOR uiColour;
  };
  // Over the first stripe, 0x804020, the second mode adds 0x404040 and gives 0xC08060. The fourth
  // takes 0x303030 away from the background and gives 0x501000, with blue held at 0. In the last,
  // BOTHINVSRCALPHA sets both factors itself, so its D3DBLEND_ZERO has no effect.
  const Mode aModes[6] = {{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0xFFFFFF00u},
                          {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFF404040u},
                          {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFF80FFFFu},
                          {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 0xFF303030u},
                          {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_MAX, 0xFF0000FFu},
                          {D3DBLEND_BOTHINVSRCALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFFFF00FFu}};
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  for (int i = 0; i < 6; ++i)
  {
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, aModes[i].uiSource);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, aModes[i].uiDest);
    m_pDevice->SetRenderState(D3DRS_BLENDOP, aModes[i].uiOp);
    // Columns 12 pixels wide, 15 apart, start at x = 4. Each crosses all four stripes, so every
    // mode is seen over four backgrounds.
    DrawQuad(4.0f + float(i) * 15.0f, 2.0f, 16.0f + float(i) * 15.0f, 62.0f, aModes[i].uiColour);
  }
  // Alpha test: only texels with alpha above 128 are drawn.
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // Alpha rises in steps of 17, so texel 7 (119) fails and texel 8 (136) passes: the left half of
  // the strip is dropped and the right half drawn.
  m_pDevice->SetRenderState(D3DRS_ALPHAREF, 128);
  // Blending is off by now, so texels that pass replace what is below them with plain white.
  DrawQuad(0.0f, 28.0f, float(kWidth), 36.0f, 0xFFFFFFFFu);
  pTexture->Release();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(1, 32), 0xFF402080u) << "alpha 0 fails the test";
  EXPECT_EQ(oImage.At(kWidth - 2, 32), 0xFFFFFFFFu) << "alpha 255 passes it";
  EXPECT_TRUE(MatchesReference("gl_alpha_blend", oImage));
}

TEST_F(GLScene, VertexAndTableFog)
{
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  // From this eye the floor's near edge (z = 0) is about 4.3 deep and its far edge (z = 16) about
  // 20. Fog from 2 to 14 therefore starts light on the strip and is complete from about z = 9.9.
  D3DMATRIX oView = LookAt(0.0f, 2.0f, -4.0f, 0.0f, 0.0f, 6.0f);
  D3DMATRIX oProjection = Perspective(1.0f, float(kWidth) / float(kHeight), 0.5f, 50.0f);
  D3DMATRIX oWorld = Identity();
  m_pDevice->SetTransform(D3DTS_VIEW, &oView);
  m_pDevice->SetTransform(D3DTS_PROJECTION, &oProjection);
  m_pDevice->SetTransform(D3DTS_WORLD, &oWorld);
  float fStart = 2.0f, fEnd = 14.0f;
  m_pDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_FOGCOLOR, 0xFFB0C0D0u);
  // Render states are DWORDs, so the float's bits are passed unchanged; a cast by value would turn
  // 2.0 into the integer 2.
  m_pDevice->SetRenderState(D3DRS_FOGSTART, *reinterpret_cast<DWORD*>(&fStart));
  m_pDevice->SetRenderState(D3DRS_FOGEND, *reinterpret_cast<DWORD*>(&fEnd));
  // Two long strips of floor going away from the eye: vertex fog on the
  // left, table (per pixel) fog on the right.
  for (int iSide = 0; iSide < 2; ++iSide)
  {
    // Both modes are set on each pass, so the left strip's vertex fog is off when the right strip
    // is drawn.
    m_pDevice->SetRenderState(D3DRS_FOGVERTEXMODE, iSide == 0 ? D3DFOG_LINEAR : D3DFOG_NONE);
    m_pDevice->SetRenderState(D3DRS_FOGTABLEMODE, iSide == 0 ? D3DFOG_NONE : D3DFOG_LINEAR);
    float x0 = iSide == 0 ? -3.0f : 0.2f, x1 = iSide == 0 ? -0.2f : 3.0f;
    std::vector<ColourVertex> aStrip;
    // Eleven rows of two vertices make 22, and a strip of 22 vertices has 20 triangles, hence the
    // size minus 2 in the draw. Row colours alternate, so the fog is mixed into a changing colour.
    for (int i = 0; i <= 10; ++i)
    {
      float z = float(i) * 1.6f;
      D3DCOLOR uiColour = (i & 1) ? 0xFFD02020u : 0xFF20A020u;
      aStrip.push_back({x0, 0.0f, z, uiColour});
      aStrip.push_back({x1, 0.0f, z, uiColour});
    }
    m_pDevice->SetVertexShader(kColourFVF);
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, UINT(aStrip.size() - 2), aStrip.data(), sizeof(ColourVertex)), D3D_OK);
  }
  TImage oImage = Capture();
  EXPECT_TRUE(MatchesReference("gl_fog", oImage));
}

// A sphere of latitude and longitude bands, indexed, with normals.
void MakeSphere(std::vector<LitVertex>* a_pVertices, std::vector<WORD>* a_pIndices, int a_iBands)
{
  // Both loops include the last band, so there are (bands + 1) squared vertices, 289 for 16 bands.
  // The seam column is stored twice because its u is 0 on one side and 1 on the other. a_iBands
  // must be above 0, and at most 255 for the indices to fit a WORD.
  for (int iLat = 0; iLat <= a_iBands; ++iLat)
  {
    float fTheta = float(iLat) * 3.14159265f / float(a_iBands);
    for (int iLong = 0; iLong <= a_iBands; ++iLong)
    {
      float fPhi = float(iLong) * 2.0f * 3.14159265f / float(a_iBands);
      float x = sinf(fTheta) * cosf(fPhi), y = cosf(fTheta), z = sinf(fTheta) * sinf(fPhi);
      // On a unit sphere round the origin the position is also the normal, so x, y, z are stored
      // twice.
      a_pVertices->push_back({x, y, z, x, y, z, float(iLong) / float(a_iBands), float(iLat) / float(a_iBands)});
    }
  }
  for (int iLat = 0; iLat < a_iBands; ++iLat)
    for (int iLong = 0; iLong < a_iBands; ++iLong)
    {
      // b is the vertex one latitude below a. With 16 bands, iLat 1 and iLong 2 give a = 17 + 2 =
      // 19 and b = 36. Indices count from 0, so the vertex vector must be empty on entry.
      WORD a = WORD(iLat * (a_iBands + 1) + iLong), b = WORD(a + a_iBands + 1);
      // Clockwise seen from outside: Direct3D's front faces.
      a_pIndices->insert(a_pIndices->end(), {a, WORD(a + 1), b, b, WORD(a + 1), WORD(b + 1)});
    }
}

TEST_F(GLScene, LitMeshWithDirectionalLight)
{
  std::vector<LitVertex> aVertices;
  std::vector<WORD> aIndices;
  MakeSphere(&aVertices, &aIndices, 16);
  IDirect3DVertexBuffer8* pVertices = nullptr;
  IDirect3DIndexBuffer8* pIndices = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(UINT(aVertices.size() * sizeof(LitVertex)), D3DUSAGE_WRITEONLY, kLitFVF, D3DPOOL_MANAGED, &pVertices),
            D3D_OK);
  ASSERT_EQ(m_pDevice->CreateIndexBuffer(UINT(aIndices.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices), D3D_OK);
  BYTE* pData = nullptr;
  ASSERT_EQ(pVertices->Lock(0, 0, &pData, 0), D3D_OK);
  memcpy(pData, aVertices.data(), aVertices.size() * sizeof(LitVertex));
  pVertices->Unlock();
  ASSERT_EQ(pIndices->Lock(0, 0, &pData, 0), D3D_OK);
  memcpy(pData, aIndices.data(), aIndices.size() * 2);
  pIndices->Unlock();

  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF101830u, 1.0f, 0);
  D3DMATRIX oView = LookAt(0.0f, 0.0f, -3.0f, 0.0f, 0.0f, 0.0f);
  D3DMATRIX oProjection = Perspective(1.0f, float(kWidth) / float(kHeight), 0.5f, 20.0f);
  m_pDevice->SetTransform(D3DTS_VIEW, &oView);
  m_pDevice->SetTransform(D3DTS_PROJECTION, &oProjection);
  m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  m_pDevice->SetRenderState(D3DRS_AMBIENT, 0xFF202020u);
  m_pDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
  // The second sphere's world matrix is scaled, which changes the length of its normals; without
  // this its lighting would change with them.
  m_pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  D3DMATERIAL8 oMaterial = {};
  oMaterial.Diffuse = {0.9f, 0.5f, 0.2f, 1.0f};
  oMaterial.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  oMaterial.Specular = {0.6f, 0.6f, 0.6f, 1.0f};
  oMaterial.Power = 20.0f;
  m_pDevice->SetMaterial(&oMaterial);
  D3DLIGHT8 oLight = {};
  oLight.Type = D3DLIGHT_DIRECTIONAL;
  oLight.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  oLight.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  // The direction the light travels: left, down and away from the eye at z = -3. The spheres are
  // lit from the upper right, on the side that is seen.
  oLight.Direction = {-0.6f, -0.5f, 0.6f};
  m_pDevice->SetLight(0, &oLight);
  m_pDevice->LightEnable(0, TRUE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  m_pDevice->SetStreamSource(0, pVertices, sizeof(LitVertex));
  m_pDevice->SetIndices(pIndices, 0);
  m_pDevice->SetVertexShader(kLitFVF);
  // Two spheres: one whole, one scaled flat and turned (normals follow).
  D3DMATRIX oLeft = Translation(-1.1f, 0.0f, 0.0f);
  D3DMATRIX oRight = Multiply(Multiply(Identity(), RotationY(0.7f)), Translation(1.1f, 0.0f, 0.0f));
  // Scaling the first row alone halves the mesh along its own x axis before it is turned, because
  // vectors are rows multiplied from the left. Scaling the first column would flatten it along the
  // world's x instead.
  oRight._11 *= 0.5f, oRight._12 *= 0.5f, oRight._13 *= 0.5f;
  for (const D3DMATRIX* pWorld : {&oLeft, &oRight})
  {
    m_pDevice->SetTransform(D3DTS_WORLD, pWorld);
    ASSERT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, UINT(aVertices.size()), 0, UINT(aIndices.size() / 3)), D3D_OK);
  }
  // The bindings are cleared first, so the device no longer refers to the buffers when the test
  // releases them.
  m_pDevice->SetStreamSource(0, nullptr, 0);
  m_pDevice->SetIndices(nullptr, 0);
  pVertices->Release();
  pIndices->Release();
  TImage oImage = Capture();
  EXPECT_TRUE(MatchesReference("gl_lit_mesh", oImage));
}

TEST_F(GLScene, DXT5Texture)
{
  // Blocks made by the layer's own encoder: colour bands and an alpha ramp.
  auto fnPixel = [](UINT x, UINT y, UINT) {
    // Squares of 8 texels alternate between two colours, while alpha runs from 0 at x = 0 to 255
    // at x = 31. Texel (8, 0) gets orange with alpha 8 * 255 / 31 = 65.
    D3DCOLOR uiColour = (x / 8 + y / 8) & 1 ? 0x00E08020u : 0x002060E0u;
    return D3DCOLOR(((x * 255 / 31) << 24) | uiColour);
  };
  IDirect3DTexture8* pTexture = MakeTexture(32, 32, 1, D3DFMT_DXT5, fnPixel);
  ASSERT_NE(pTexture, nullptr);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
  ScreenStates(true);
  m_pDevice->SetTexture(0, pTexture);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Each texel covers 2 by 2 pixels. The white background shows through on the left, where alpha
  // is low, and fades out to the right.
  DrawQuad(8.0f, 0.0f, 72.0f, 64.0f, 0xFFFFFFFFu);
  pTexture->Release();
  TImage oImage = Capture();
  EXPECT_TRUE(MatchesReference("gl_dxt5", oImage));
}

}  // namespace
