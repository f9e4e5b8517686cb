/*
 * Gives the scene tests a Direct3D 8 device to draw with and the matrix helpers to place things in
 * three dimensions. SetUp resets the layer, creates the device and leaves a scene open; a test
 * then sets states, draws and reads the back buffer through Capture. TearDown ends the scene and
 * expects the device's last reference to go, so a test must release every object it made or
 * fetched. The matrices are for row vectors and a left-handed view, and Project applies the same
 * convention on the CPU.
 */
#include "GLSceneFixture.h"

#include "D3D8/D3D8Format.h"
#include "support/TDrawingCapture.h"

namespace glscene {

D3DMATRIX Identity()
{
  D3DMATRIX oMatrix = {};
  oMatrix._11 = oMatrix._22 = oMatrix._33 = oMatrix._44 = 1.0f;
  return oMatrix;
}

D3DMATRIX Translation(float a_fX, float a_fY, float a_fZ)
{
  D3DMATRIX oMatrix = Identity();
  oMatrix._41 = a_fX;
  oMatrix._42 = a_fY;
  oMatrix._43 = a_fZ;
  return oMatrix;
}

// A positive angle turns +z towards +x: at a quarter turn (0, 0, 1) becomes (1, 0, 0).
D3DMATRIX RotationY(float a_fAngle)
{
  D3DMATRIX oMatrix = Identity();
  oMatrix._11 = cosf(a_fAngle);
  oMatrix._13 = -sinf(a_fAngle);
  oMatrix._31 = sinf(a_fAngle);
  oMatrix._33 = cosf(a_fAngle);
  return oMatrix;
}

// A positive angle turns +y towards +z.
D3DMATRIX RotationX(float a_fAngle)
{
  D3DMATRIX oMatrix = Identity();
  oMatrix._22 = cosf(a_fAngle);
  oMatrix._23 = sinf(a_fAngle);
  oMatrix._32 = -sinf(a_fAngle);
  oMatrix._33 = cosf(a_fAngle);
  return oMatrix;
}

// With row vectors the product applies a_rA first and a_rB second, so world, view and projection
// are multiplied in that order. The sixteen members are read as one row-major array.
D3DMATRIX Multiply(const D3DMATRIX& a_rA, const D3DMATRIX& a_rB)
{
  D3DMATRIX oResult;
  const float* a = &a_rA._11;
  const float* b = &a_rB._11;
  float* r = &oResult._11;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
    {
      float fSum = 0.0f;
      for (int k = 0; k < 4; ++k) fSum += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = fSum;
    }
  return oResult;
}

// Maps view depth a_fNear to 0 and a_fFar to 1, and puts the view depth in w. With 0.5 and 50, _33
// is 1.0101 and _43 is -0.505: depth 0.5 gives 0, and depth 50 gives 50 / 50 = 1. The angle is in
// radians, and near and far must differ.
D3DMATRIX Perspective(float a_fFovY, float a_fAspect, float a_fNear, float a_fFar)
{
  D3DMATRIX oMatrix = {};
  float fYScale = 1.0f / tanf(a_fFovY * 0.5f);
  oMatrix._11 = fYScale / a_fAspect;
  oMatrix._22 = fYScale;
  oMatrix._33 = a_fFar / (a_fFar - a_fNear);
  oMatrix._34 = 1.0f;
  oMatrix._43 = -a_fNear * a_fFar / (a_fFar - a_fNear);
  return oMatrix;
}

// Builds the camera's axes as columns, with z towards the target. The eye must differ from the
// target and must not look straight up or down, or a length below is 0 and divides the axis.
D3DMATRIX LookAt(float a_fEyeX, float a_fEyeY, float a_fEyeZ, float a_fAtX, float a_fAtY, float a_fAtZ)
{
  float z[3] = {a_fAtX - a_fEyeX, a_fAtY - a_fEyeY, a_fAtZ - a_fEyeZ};
  float fLength = sqrtf(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
  for (float& f : z) f /= fLength;
  float x[3] = {z[2], 0.0f, -z[0]};  // up (0, 1, 0) cross z
  fLength = sqrtf(x[0] * x[0] + x[2] * x[2]);
  for (float& f : x) f /= fLength;
  float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  float e[3] = {a_fEyeX, a_fEyeY, a_fEyeZ};
  D3DMATRIX oMatrix = Identity();
  oMatrix._11 = x[0], oMatrix._21 = x[1], oMatrix._31 = x[2];
  oMatrix._12 = y[0], oMatrix._22 = y[1], oMatrix._32 = y[2];
  oMatrix._13 = z[0], oMatrix._23 = z[1], oMatrix._33 = z[2];
  // Minus the eye's distance along each axis, so that the eye itself lands on the origin.
  oMatrix._41 = -(x[0] * e[0] + x[1] * e[1] + x[2] * e[2]);
  oMatrix._42 = -(y[0] * e[0] + y[1] * e[1] + y[2] * e[2]);
  oMatrix._43 = -(z[0] * e[0] + z[1] * e[1] + z[2] * e[2]);
  return oMatrix;
}

// Gives the pixel position, depth and w of a vertex. Nothing is clipped, so the result is a place
// on the screen only when w is above 0.
ScreenPoint Project(const float a_aPosition[3], const D3DMATRIX& a_rWorld, const D3DMATRIX& a_rView, const D3DMATRIX& a_rProjection,
                    const D3DVIEWPORT8& a_rViewport)
{
  D3DMATRIX oAll = Multiply(Multiply(a_rWorld, a_rView), a_rProjection);
  const float* m = &oAll._11;
  float aClip[4];
  for (int c = 0; c < 4; ++c) aClip[c] = a_aPosition[0] * m[c] + a_aPosition[1] * m[4 + c] + a_aPosition[2] * m[8 + c] + m[12 + c];
  ScreenPoint oPoint;
  oPoint.w = aClip[3];
  oPoint.x = a_rViewport.X + (aClip[0] / aClip[3] + 1.0f) * 0.5f * a_rViewport.Width;
  // Clip space has y up and the screen has y down, hence 1 minus the value: y / w = 1 is the
  // viewport's top row.
  oPoint.y = a_rViewport.Y + (1.0f - aClip[1] / aClip[3]) * 0.5f * a_rViewport.Height;
  oPoint.z = a_rViewport.MinZ + aClip[2] / aClip[3] * (a_rViewport.MaxZ - a_rViewport.MinZ);
  return oPoint;
}

}  // namespace glscene

D3DPRESENT_PARAMETERS GLScene::Parameters(UINT a_uiWidth, UINT a_uiHeight)
{
  D3DPRESENT_PARAMETERS oParameters = {};
  oParameters.BackBufferWidth = a_uiWidth;
  oParameters.BackBufferHeight = a_uiHeight;
  oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  oParameters.BackBufferCount = 1;
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  oParameters.EnableAutoDepthStencil = TRUE;
  oParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  // Needed by tests that lock the back buffer itself.
  oParameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  return oParameters;
}

void GLScene::SetUp()
{
  D3D8Layer::ResetLayer();
  m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(m_pDirect3D, nullptr);
  D3DPRESENT_PARAMETERS oParameters = Parameters(kWidth, kHeight);
  ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &m_pDevice), D3D_OK);
  // Comes before BeginScene and before any test draws. If an assertion here fails, the test body
  // is skipped but TearDown still runs, which is why it checks the pointers and m_bInScene.
  ASSERT_TRUE(testsupport::StartDrawing(m_pDevice));
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  m_bInScene = true;
}

void GLScene::TearDown()
{
  if (m_pDevice)
  {
    if (m_bInScene) m_pDevice->EndScene();
    EXPECT_EQ(m_pDevice->Release(), 0u);
  }
  if (m_pDirect3D) m_pDirect3D->Release();
  D3D8Layer::ResetLayer();
}

testsupport::TImage GLScene::Capture() { return testsupport::CaptureBackBuffer(m_pDevice); }

// Captures the whole frame for one pixel; a test that checks several should call Capture once.
uint32_t GLScene::Pixel(int a_iX, int a_iY)
{
  testsupport::TImage oImage = Capture();
  return oImage.At(a_iX, a_iY);
}

// Fills each level from a_fnPixel, which gets x and y in that level's own size and then the level
// number. The caller owns the texture, and gets null if it could not be created.
IDirect3DTexture8* GLScene::MakeTexture(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiLevels, D3DFORMAT a_eFormat,
                                        const std::function<D3DCOLOR(UINT, UINT, UINT)>& a_fnPixel)
{
  IDirect3DTexture8* pTexture = nullptr;
  EXPECT_EQ(m_pDevice->CreateTexture(a_uiWidth, a_uiHeight, a_uiLevels, 0, a_eFormat, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  if (!pTexture) return nullptr;
  for (UINT uiLevel = 0; uiLevel < pTexture->GetLevelCount(); ++uiLevel)
  {
    D3DSURFACE_DESC oDesc;
    pTexture->GetLevelDesc(uiLevel, &oDesc);
    // The colours are gathered as 32 bit ARGB first, so one callback serves every format;
    // EncodeImage converts them and follows the locked pitch.
    std::vector<DWORD> aPixels(size_t(oDesc.Width) * oDesc.Height);
    for (UINT y = 0; y < oDesc.Height; ++y)
      for (UINT x = 0; x < oDesc.Width; ++x) aPixels[size_t(y) * oDesc.Width + x] = a_fnPixel(x, y, uiLevel);
    D3DLOCKED_RECT oLocked;
    EXPECT_EQ(pTexture->LockRect(uiLevel, &oLocked, nullptr, 0), D3D_OK);
    EXPECT_TRUE(D3D8Format::EncodeImage(a_eFormat, aPixels.data(), oDesc.Width, oDesc.Height, static_cast<BYTE*>(oLocked.pBits),
                                        UINT(oLocked.Pitch)));
    pTexture->UnlockRect(uiLevel);
  }
  return pTexture;
}

void GLScene::DrawQuad(float a_fLeft, float a_fTop, float a_fRight, float a_fBottom, D3DCOLOR a_uiColour, float a_fU0, float a_fV0,
                       float a_fU1, float a_fV1, float a_fZ)
{
  // Strip order: top left, top right, bottom left, bottom right. The positions are already in
  // pixels, with rhw 1.
  const ScreenVertex aVertices[4] = {{a_fLeft, a_fTop, a_fZ, 1.0f, a_uiColour, a_fU0, a_fV0},
                                     {a_fRight, a_fTop, a_fZ, 1.0f, a_uiColour, a_fU1, a_fV0},
                                     {a_fLeft, a_fBottom, a_fZ, 1.0f, a_uiColour, a_fU0, a_fV1},
                                     {a_fRight, a_fBottom, a_fZ, 1.0f, a_uiColour, a_fU1, a_fV1}};
  EXPECT_EQ(m_pDevice->SetVertexShader(kScreenFVF), D3D_OK);
  EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, aVertices, sizeof(ScreenVertex)), D3D_OK);
}

// Sets the states for flat drawing: texture times vertex colour, or vertex colour alone. Blending,
// alpha test, fog and the bound texture are left as they are, so a test has to set or reset those
// itself.
void GLScene::ScreenStates(bool a_bTextured)
{
  m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, a_bTextured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, a_bTextured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  m_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}
