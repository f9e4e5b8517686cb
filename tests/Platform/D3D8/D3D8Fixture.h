// A Direct3D object and a windowed device for the layer's tests.
#pragma once

#include <gtest/gtest.h>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Layer.h"

// Gives each test a fresh 64x48 device with a depth buffer, and on the way out checks that the
// test released every reference it took.
class D3D8Fixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    D3D8Layer::ResetLayer();
    m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(m_pDirect3D, nullptr);
    ASSERT_EQ(CreateDevice(64, 48, true, &m_pDevice), D3D_OK);
    // Drops the calls made by the set-up, so that a test counts only its own.
    D3D8Layer::ClearCalls();
  }

  void TearDown() override
  {
    // TearDown also runs when an assertion in SetUp failed, so either pointer may be null. The
    // device goes first because it holds a reference to the Direct3D object, whose count could not
    // reach 0 otherwise.
    if (m_pDevice)
    {
      EXPECT_EQ(m_pDevice->Release(), 0u);
    }
    if (m_pDirect3D)
    {
      EXPECT_EQ(m_pDirect3D->Release(), 0u);
    }
    D3D8Layer::ResetLayer();
  }

  D3DPRESENT_PARAMETERS Parameters(UINT a_uiWidth, UINT a_uiHeight, bool a_bDepth)
  {
    D3DPRESENT_PARAMETERS oParameters = {};
    oParameters.BackBufferWidth = a_uiWidth;
    oParameters.BackBufferHeight = a_uiHeight;
    oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    oParameters.BackBufferCount = 1;
    oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    oParameters.Windowed = TRUE;
    oParameters.EnableAutoDepthStencil = a_bDepth ? TRUE : FALSE;
    oParameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    return oParameters;
  }

  HRESULT CreateDevice(UINT a_uiWidth, UINT a_uiHeight, bool a_bDepth, IDirect3DDevice8** a_ppDevice)
  {
    // A local copy, because CreateDevice may write into the structure.
    D3DPRESENT_PARAMETERS oParameters = Parameters(a_uiWidth, a_uiHeight, a_bDepth);
    return m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, a_ppDevice);
  }

  // The back buffer's pixel at (x, y), as stored (X8R8G8B8).
  DWORD BackBufferPixel(int a_iX, int a_iY)
  {
    IDirect3DSurface8* pBackBuffer = nullptr;
    EXPECT_EQ(m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer), D3D_OK);
    UINT uiPitch = 0;
    const BYTE* pBits = D3D8Layer::GetSurfaceBits(pBackBuffer, &uiPitch);
    DWORD uiPixel;
    // Rows are uiPitch bytes apart, which need not equal width times 4. With a pitch of 256, pixel
    // (2, 1) lies at 256 + 8 = 264.
    memcpy(&uiPixel, pBits + a_iY * uiPitch + a_iX * 4, 4);
    // GetBackBuffer added a reference. It is given back only after the pixel has been copied out
    // of the surface's memory.
    pBackBuffer->Release();
    return uiPixel;
  }

  IDirect3D8* m_pDirect3D = nullptr;
  IDirect3DDevice8* m_pDevice = nullptr;
};
