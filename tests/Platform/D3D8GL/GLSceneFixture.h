// A windowed device that draws with OpenGL (off screen), and helpers to
// build the small scenes the drawing tests compare with reference images.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Layer.h"
#include "support/TReferenceImage.h"

struct ScreenVertex  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1
{
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct ColourVertex  // D3DFVF_XYZ | D3DFVF_DIFFUSE
{
  float x, y, z;
  D3DCOLOR colour;
};
constexpr DWORD kColourFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

struct LitVertex  // D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1
{
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};
constexpr DWORD kLitFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

namespace glscene {

D3DMATRIX Identity();
D3DMATRIX Translation(float a_fX, float a_fY, float a_fZ);
D3DMATRIX RotationY(float a_fAngle);
D3DMATRIX RotationX(float a_fAngle);
D3DMATRIX Multiply(const D3DMATRIX& a_rA, const D3DMATRIX& a_rB);
// Left-handed perspective projection (Direct3D's).
D3DMATRIX Perspective(float a_fFovY, float a_fAspect, float a_fNear, float a_fFar);
// Left-handed view from an eye looking at a point, y up.
D3DMATRIX LookAt(float a_fEyeX, float a_fEyeY, float a_fEyeZ, float a_fAtX, float a_fAtY, float a_fAtZ);

// Where a position lands on the render target: x, y in pixels, z in [0, 1],
// w; the way a record's transforms and viewport place it.
struct ScreenPoint
{
  float x, y, z, w;
};
ScreenPoint Project(const float a_aPosition[3], const D3DMATRIX& a_rWorld, const D3DMATRIX& a_rView, const D3DMATRIX& a_rProjection,
                    const D3DVIEWPORT8& a_rViewport);

}  // namespace glscene

class GLScene : public ::testing::Test
{
protected:
  static constexpr UINT kWidth = 96;
  static constexpr UINT kHeight = 64;

  void SetUp() override;
  void TearDown() override;

  D3DPRESENT_PARAMETERS Parameters(UINT a_uiWidth, UINT a_uiHeight);
  // The back buffer as it was drawn (alpha set to opaque).
  testsupport::TImage Capture();
  uint32_t Pixel(int a_iX, int a_iY);

  // A texture filled by a_fnPixel(x, y, level) -> A8R8G8B8, stored in a_eFormat.
  IDirect3DTexture8* MakeTexture(UINT a_uiWidth, UINT a_uiHeight, UINT a_uiLevels, D3DFORMAT a_eFormat,
                                 const std::function<D3DCOLOR(UINT, UINT, UINT)>& a_fnPixel);
  // A screen-space quad (two triangles, drawn from program memory).
  void DrawQuad(float a_fLeft, float a_fTop, float a_fRight, float a_fBottom, D3DCOLOR a_uiColour, float a_fU0 = 0.0f,
                float a_fV0 = 0.0f, float a_fU1 = 1.0f, float a_fV1 = 1.0f, float a_fZ = 0.5f);
  // States for screen-space drawing: no lighting, culling or depth; stage 0
  // modulates the texture with the vertex colour, or passes the colour alone.
  void ScreenStates(bool a_bTextured);

  IDirect3D8* m_pDirect3D = nullptr;
  IDirect3DDevice8* m_pDevice = nullptr;
  bool m_bInScene = false;
};
