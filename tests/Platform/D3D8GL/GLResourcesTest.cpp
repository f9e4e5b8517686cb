// GL copies of the device's resources follow their memory; drawn pixels come
// back to the memory when the program reads a render target.
#include "GLSceneFixture.h"

#include "D3D8/D3D8Format.h"

namespace {

using namespace glscene;
using testsupport::TImage;

// The buffer holds two quads of four vertices. Each draw must use the vertices present when it was
// called, although the first quad's memory is written again later in the same frame.
TEST_F(GLScene, DynamicVertexBufferDiscardAndNoOverwrite)
{
  ScreenStates(false);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(8 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kScreenFVF, D3DPOOL_DEFAULT, &pBuffer),
            D3D_OK);
  auto Write = [&](UINT a_uiFirst, float a_fLeft, D3DCOLOR a_uiColour, DWORD a_uiFlags) {
    BYTE* pData = nullptr;
    // ASSERT_EQ returns from the lambda only, not from the test. After a failed lock the test goes
    // on to its next draw.
    ASSERT_EQ(pBuffer->Lock(a_uiFirst * sizeof(ScreenVertex), 4 * sizeof(ScreenVertex), &pData, a_uiFlags), D3D_OK);
    const ScreenVertex aQuad[4] = {{a_fLeft, 0, 0.5f, 1, a_uiColour, 0, 0},
                                   {a_fLeft + 16, 0, 0.5f, 1, a_uiColour, 0, 0},
                                   {a_fLeft, 16, 0.5f, 1, a_uiColour, 0, 0},
                                   {a_fLeft + 16, 16, 0.5f, 1, a_uiColour, 0, 0}};
    memcpy(pData, aQuad, sizeof(aQuad));
    pBuffer->Unlock();
  };
  m_pDevice->SetStreamSource(0, pBuffer, sizeof(ScreenVertex));
  m_pDevice->SetVertexShader(kScreenFVF);
  Write(0, 0.0f, 0xFFFF0000u, D3DLOCK_DISCARD);
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  // Fills the second half, vertices 4 to 7, while the first draw may still need vertices 0 to 3.
  // NOOVERWRITE is the promise that those are left alone.
  Write(4, 20.0f, 0xFF00FF00u, D3DLOCK_NOOVERWRITE);
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2), D3D_OK);
  // Overwrites the vertices that the red quad was drawn from. DISCARD asks for fresh storage, so
  // the earlier draw keeps its data; the red pixel at (8, 8) checks this.
  Write(0, 40.0f, 0xFF0000FFu, D3DLOCK_DISCARD);
  ASSERT_EQ(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  m_pDevice->SetStreamSource(0, nullptr, 0);
  pBuffer->Release();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(8, 8), 0xFFFF0000u);
  EXPECT_EQ(oImage.At(28, 8), 0xFF00FF00u);
  EXPECT_EQ(oImage.At(48, 8), 0xFF0000FFu);
  // The quads end at x = 56, so this pixel must still have the clear colour.
  EXPECT_EQ(oImage.At(68, 8), 0xFF000000u);
}

// The texture is bound once and never bound again. Each draw has to notice by itself whether the
// texture's memory has changed since the draw before.
TEST_F(GLScene, TextureChangesReachTheDraw)
{
  ScreenStates(true);
  IDirect3DTexture8* pTexture = MakeTexture(2, 2, 1, D3DFMT_R5G6B5, [](UINT, UINT, UINT) { return 0xFFFF0000u; });
  ASSERT_NE(pTexture, nullptr);
  m_pDevice->SetTexture(0, pTexture);
  DrawQuad(0.0f, 0.0f, 16.0f, 16.0f, 0xFFFFFFFFu);
  // A lock that only reads changes nothing; a lock that writes does.
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(pTexture->LockRect(0, &oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  pTexture->UnlockRect(0);
  DrawQuad(16.0f, 0.0f, 32.0f, 16.0f, 0xFFFFFFFFu);
  // With no flags the lock counts as a write, so the next draw has to use the new texels. The two
  // quads drawn earlier must stay red.
  ASSERT_EQ(pTexture->LockRect(0, &oLocked, nullptr, 0), D3D_OK);
  for (int y = 0; y < 2; ++y)
  {
    // Rows are stepped by Pitch, in bytes, since a row may take more room than its two 16 bit
    // texels.
    WORD* pRow = reinterpret_cast<WORD*>(static_cast<BYTE*>(oLocked.pBits) + y * oLocked.Pitch);
    pRow[0] = pRow[1] = 0x07E0;  // green
  }
  pTexture->UnlockRect(0);
  DrawQuad(32.0f, 0.0f, 48.0f, 16.0f, 0xFFFFFFFFu);
  pTexture->Release();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(8, 8), 0xFFFF0000u);
  EXPECT_EQ(oImage.At(24, 8), 0xFFFF0000u);
  EXPECT_EQ(oImage.At(40, 8), 0xFF00FF00u);
}

TEST_F(GLScene, FormatsSampleAsTheyStore)
{
  ScreenStates(true);
  struct Case
  {
    D3DFORMAT eFormat;
    D3DCOLOR uiStored;
    D3DCOLOR uiSeen;  // blended over black with the texture's alpha
  };
  // With blending over black, the seen colour is the sampled colour times the sampled alpha. For
  // A8R8G8B8, alpha 0x80 turns 0xFF8000 into 0x804000. The X formats must read as opaque although
  // 0 is stored in their alpha, and A1R5G5B5 with alpha 0 must vanish. A8 must give black, where a
  // white sample would give 0x808080.
  const Case aCases[] = {{D3DFMT_A8R8G8B8, 0x80FF8000u, 0xFF804000u}, {D3DFMT_X8R8G8B8, 0x00FF8000u, 0xFFFF8000u},
                         {D3DFMT_A1R5G5B5, 0x00FF0000u, 0xFF000000u}, {D3DFMT_X1R5G5B5, 0x00FF0000u, 0xFFFF0000u},
                         {D3DFMT_A4R4G4B4, 0xFF00FF00u, 0xFF00FF00u}, {D3DFMT_L8, 0xFF808080u, 0xFF808080u},
                         {D3DFMT_A8L8, 0x80FFFFFFu, 0xFF808080u},     {D3DFMT_A8, 0x80000000u, 0xFF000000u},
                         {D3DFMT_DXT1, 0xFF0000FFu, 0xFF0000FFu},     {D3DFMT_DXT3, 0xFF00FF00u, 0xFF00FF00u}};
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  int i = 0;
  for (const Case& rCase : aCases)
  {
    // One 4 by 4 texture is exactly one block in the DXT formats, so the same size serves all
    // cases.
    IDirect3DTexture8* pTexture = MakeTexture(4, 4, 1, rCase.eFormat, [&](UINT, UINT, UINT) { return rCase.uiStored; });
    ASSERT_NE(pTexture, nullptr);
    m_pDevice->SetTexture(0, pTexture);
    DrawQuad(float(i * 8), 0.0f, float(i * 8 + 8), 8.0f, 0xFFFFFFFFu);
    m_pDevice->SetTexture(0, nullptr);
    pTexture->Release();
    ++i;
  }
  TImage oImage = Capture();
  i = 0;
  for (const Case& rCase : aCases)
  {
    // Cells are 8 pixels wide in the order of aCases, so x = i * 8 + 4 is inside case i's quad.
    // The margin of 4 allows for rounding in storing and blending.
    EXPECT_LE(testsupport::ChannelDifference(oImage.At(i * 8 + 4, 4), rCase.uiSeen), 4)
        << D3D8Format::Name(rCase.eFormat) << ": " << std::hex << oImage.At(i * 8 + 4, 4);
    ++i;
  }
}

TEST_F(GLScene, RenderTargetTextureIsDrawnIntoThenSampled)
{
  IDirect3DTexture8* pTarget = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTarget), D3D_OK);
  IDirect3DSurface8 *pLevel = nullptr, *pBackBuffer = nullptr, *pDepth = nullptr;
  pTarget->GetSurfaceLevel(0, &pLevel);
  // The back buffer and its depth surface are fetched before the switch, because both have to be
  // handed back to SetRenderTarget afterwards.
  m_pDevice->GetRenderTarget(&pBackBuffer);
  m_pDevice->GetDepthStencilSurface(&pDepth);
  // The texture is drawn into with no depth surface. That suits ScreenStates, which turns the
  // depth test off, and a clear of the colour alone.
  ASSERT_EQ(m_pDevice->SetRenderTarget(pLevel, nullptr), D3D_OK);
  ScreenStates(false);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
  DrawQuad(0.0f, 0.0f, 16.0f, 32.0f, 0xFFFFFF00u);  // left half yellow
  ASSERT_EQ(m_pDevice->SetRenderTarget(pBackBuffer, pDepth), D3D_OK);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ScreenStates(true);
  m_pDevice->SetTexture(0, pTarget);
  // 32 texels are stretched over 64 pixels, so pixel x = 10 samples texel 5 (yellow) and x = 50
  // samples texel 25 (blue).
  DrawQuad(0.0f, 0.0f, 64.0f, 64.0f, 0xFFFFFFFFu);
  m_pDevice->SetTexture(0, nullptr);
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(10, 30), 0xFFFFFF00u);
  EXPECT_EQ(oImage.At(50, 30), 0xFF0000FFu);
  // The level's memory gets the drawn pixels when it is copied from.
  IDirect3DSurface8* pCopy = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(32, 32, D3DFMT_A8R8G8B8, &pCopy), D3D_OK);
  // A null rectangle list with count 0 copies the whole surface. The copy is made so that the
  // pixels can be read from an image surface.
  ASSERT_EQ(m_pDevice->CopyRects(pLevel, nullptr, 0, pCopy, nullptr), D3D_OK);
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(pCopy->LockRect(&oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Entries 5 and 25 are in row 0, so the pitch is not needed. They are the same texels that the
  // two screen pixels above sampled.
  EXPECT_EQ(static_cast<DWORD*>(oLocked.pBits)[5], 0xFFFFFF00u);
  EXPECT_EQ(static_cast<DWORD*>(oLocked.pBits)[25], 0xFF0000FFu);
  pCopy->UnlockRect();
  pCopy->Release();
  // The surfaces came from Get calls that add a reference. Each must be given back, or the
  // device's count does not reach 0 in TearDown.
  pLevel->Release();
  pBackBuffer->Release();
  pDepth->Release();
  pTarget->Release();
}

TEST_F(GLScene, BackBufferLockReadsAndWritesTheFrame)
{
  ScreenStates(false);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  DrawQuad(0.0f, 0.0f, 8.0f, 8.0f, 0xFF00FF00u);
  IDirect3DSurface8* pBackBuffer = nullptr;
  m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
  D3DLOCKED_RECT oLocked;
  // Locked without D3DLOCK_READONLY, so the memory must first receive the drawn frame and then go
  // back to it after the unlock.
  ASSERT_EQ(pBackBuffer->LockRect(&oLocked, nullptr, 0), D3D_OK);
  // The back buffer is X8R8G8B8, whose top byte has no meaning, so only the colour bits are
  // compared.
  EXPECT_EQ(static_cast<DWORD*>(oLocked.pBits)[2] & 0xFFFFFF, 0x00FF00u);
  static_cast<DWORD*>(oLocked.pBits)[20] = 0xFFFF0000u;  // a pixel written by the program
  pBackBuffer->UnlockRect();
  // This draw has to land on top of the frame that includes the written pixel. The checks below
  // look for all three: the quad before the lock, the pixel, and this quad.
  DrawQuad(0.0f, 8.0f, 8.0f, 16.0f, 0xFF0000FFu);  // drawn after the write
  pBackBuffer->Release();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(2, 2), 0xFF00FF00u);
  EXPECT_EQ(oImage.At(20, 0), 0xFFFF0000u);
  EXPECT_EQ(oImage.At(2, 10), 0xFF0000FFu);
}

TEST_F(GLScene, MipLevelsCubeTexturesAndTextureTransforms)
{
  ScreenStates(true);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // Level 0 red, level 1 green, level 2 blue: a quad a quarter of the
  // texture's size samples level 2.
  const D3DCOLOR aLevels[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  // The levels are 16, 8 and 4 texels wide, and the third argument is the level, so a sampled
  // colour tells which level was used.
  IDirect3DTexture8* pTexture = MakeTexture(16, 16, 3, D3DFMT_A8R8G8B8, [&](UINT, UINT, UINT l) { return aLevels[l]; });
  m_pDevice->SetTexture(0, pTexture);
  // The default mip filter, NONE, would use level 0 at any size. POINT picks the nearest single
  // level, so no two colours are mixed.
  m_pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
  // 16 texels on 16 pixels is level 0, red. The next quad puts 16 texels on 4 pixels, a ratio of
  // 4, and log2 of 4 is level 2, blue.
  DrawQuad(0.0f, 0.0f, 16.0f, 16.0f, 0xFFFFFFFFu);
  DrawQuad(16.0f, 0.0f, 20.0f, 4.0f, 0xFFFFFFFFu);
  // The texture matrix scales the coordinates: 2 repeats.
  D3DMATRIX oScale = Identity();
  // The quad's coordinates run from 0 to 1 and become 0 to 4. If the matrix were ignored, the quad
  // would show level 0's red instead of blue.
  oScale._11 = 4.0f;
  oScale._22 = 4.0f;
  m_pDevice->SetTransform(D3DTS_TEXTURE0, &oScale);
  m_pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  DrawQuad(24.0f, 0.0f, 40.0f, 16.0f, 0xFFFFFFFFu);  // 16 pixels for 64 texels: level 2
  // Switched off again so that the matrix does not scale the cube directions below.
  m_pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  m_pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
  pTexture->Release();

  // A cube texture looked up with three coordinates: each face its colour.
  IDirect3DCubeTexture8* pCube = nullptr;
  ASSERT_EQ(m_pDevice->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pCube), D3D_OK);
  // The order is that of D3DCUBEMAP_FACES: +X, -X, +Y, -Y, +Z, -Z. aDirections must keep the same
  // order, since f indexes both.
  const D3DCOLOR aFaces[6] = {0xFFFF0000u, 0xFF800000u, 0xFF00FF00u, 0xFF008000u, 0xFF0000FFu, 0xFF000080u};
  for (int f = 0; f < 6; ++f)
  {
    D3DLOCKED_RECT oLocked;
    ASSERT_EQ(pCube->LockRect(D3DCUBEMAP_FACES(f), 0, &oLocked, nullptr, 0), D3D_OK);
    for (int i = 0; i < 16; ++i) static_cast<DWORD*>(oLocked.pBits)[i] = aFaces[f];
    pCube->UnlockRect(D3DCUBEMAP_FACES(f), 0);
  }
  m_pDevice->SetTexture(0, pCube);
  // The member order must match uiFVF: position with rhw, then one set of three coordinates.
  struct CubeVertex
  {
    float x, y, z, rhw;
    float u, v, w;
  };
  const DWORD uiFVF = D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);
  m_pDevice->SetVertexShader(uiFVF);
  // These vertices carry no colour, so the texture is taken alone and not modulated with diffuse.
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  const float aDirections[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f)
  {
    float x0 = float(f * 8), x1 = x0 + 8;
    const float* d = aDirections[f];
    // All four corners have the same direction, so the whole quad samples the centre of one face.
    const CubeVertex aQuad[4] = {{x0, 32, 0.5f, 1, d[0], d[1], d[2]},
                                 {x1, 32, 0.5f, 1, d[0], d[1], d[2]},
                                 {x0, 40, 0.5f, 1, d[0], d[1], d[2]},
                                 {x1, 40, 0.5f, 1, d[0], d[1], d[2]}};
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, aQuad, sizeof(CubeVertex)), D3D_OK);
  }
  m_pDevice->SetTexture(0, nullptr);
  pCube->Release();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(8, 8), 0xFFFF0000u);
  EXPECT_EQ(oImage.At(18, 2), 0xFF0000FFu);
  EXPECT_EQ(oImage.At(32, 8), 0xFF0000FFu);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(oImage.At(f * 8 + 4, 36), aFaces[f]) << "face " << f;
}

TEST_F(GLScene, CullingDepthStencilAndColourWrites)
{
  ScreenStates(false);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
  // Clockwise on screen (Direct3D's front) and counter-clockwise triangles.
  const ScreenVertex aClockwise[3] = {{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0}, {16, 0, 0.5f, 1, 0xFFFF0000u, 0, 0}, {0, 16, 0.5f, 1, 0xFFFF0000u, 0, 0}};
  const ScreenVertex aCounter[3] = {{16, 0, 0.5f, 1, 0xFF00FF00u, 0, 0}, {16, 16, 0.5f, 1, 0xFF00FF00u, 0, 0}, {32, 0, 0.5f, 1, 0xFF00FF00u, 0, 0}};
  // Culls triangles that are counter-clockwise on screen, where y points down. aClockwise goes
  // right and then down to the left, so it stays; aCounter goes down first and is dropped.
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  m_pDevice->SetVertexShader(kScreenFVF);
  m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aClockwise, sizeof(ScreenVertex));
  m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aCounter, sizeof(ScreenVertex));
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // Depth: a far quad drawn after a near one stays behind it.
  m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  // The near quad (z 0.2) comes first, so only the depth test can keep the far one (z 0.8) off it.
  // They overlap from (48, 8) to (56, 16): (50, 10) checks the overlap, and (60, 20) shows that
  // the far quad was drawn at all.
  DrawQuad(40.0f, 0.0f, 56.0f, 16.0f, 0xFF0000FFu, 0, 0, 1, 1, 0.2f);
  DrawQuad(48.0f, 8.0f, 64.0f, 24.0f, 0xFFFFFFFFu, 0, 0, 1, 1, 0.8f);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);

  // Stencil: a quad marks the stencil, the next draws only where it is set.
  m_pDevice->SetRenderState(D3DRS_STENCILENABLE, TRUE);
  m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  m_pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
  m_pDevice->SetRenderState(D3DRS_STENCILREF, 1);
  // No colour is written while marking, so the first quad sets the stencil to 1 for x below 8 and
  // leaves the picture as it was.
  m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  DrawQuad(0.0f, 32.0f, 8.0f, 48.0f, 0xFFFFFFFFu);
  m_pDevice->SetRenderState(D3DRS_COLORWRITEENABLE, D3DCOLORWRITEENABLE_RED);
  m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  m_pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  // Twice as wide as the mark, so its right half meets stencil 0 and fails against the reference
  // 1. On the left, white through the red-only mask over black gives pure red.
  DrawQuad(0.0f, 32.0f, 16.0f, 48.0f, 0xFFFFFFFFu);
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(3, 3), 0xFFFF0000u) << "clockwise is drawn";
  EXPECT_EQ(oImage.At(28, 3), 0xFF000000u) << "counter-clockwise is culled";
  EXPECT_EQ(oImage.At(50, 10), 0xFF0000FFu) << "the far quad is hidden";
  EXPECT_EQ(oImage.At(60, 20), 0xFFFFFFFFu);
  EXPECT_EQ(oImage.At(4, 40), 0xFFFF0000u) << "stencil passes, only red is written";
  EXPECT_EQ(oImage.At(12, 40), 0xFF000000u) << "stencil fails";
}

TEST_F(GLScene, PointSpritesSpanTheirTexture)
{
  ScreenStates(true);
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  // Top half red, bottom half green.
  IDirect3DTexture8* pTexture = MakeTexture(2, 2, 1, D3DFMT_A8R8G8B8, [](UINT, UINT y, UINT) { return y ? 0xFF00FF00u : 0xFFFF0000u; });
  m_pDevice->SetTexture(0, pTexture);
  float fSize = 16.0f;
  m_pDevice->SetRenderState(D3DRS_POINTSIZE, *reinterpret_cast<DWORD*>(&fSize));
  // The texture now spans the whole point. Without it every pixel would use the vertex's own
  // coordinates (0, 0) and the point would be red all over.
  m_pDevice->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
  // A size of 16 centred on (32, 32) covers 24 to 40 both ways. Rows 27 and 37 fall in the red and
  // the green half, while 44 is outside on either axis.
  const ScreenVertex oPoint = {32.0f, 32.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
  m_pDevice->SetVertexShader(kScreenFVF);
  ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &oPoint, sizeof(ScreenVertex)), D3D_OK);
  m_pDevice->SetTexture(0, nullptr);
  pTexture->Release();
  TImage oImage = Capture();
  EXPECT_EQ(oImage.At(32, 27), 0xFFFF0000u);
  EXPECT_EQ(oImage.At(32, 37), 0xFF00FF00u);
  EXPECT_EQ(oImage.At(32, 44), 0xFF000000u) << "16 pixels across";
  EXPECT_EQ(oImage.At(44, 32), 0xFF000000u);
}

}  // namespace
