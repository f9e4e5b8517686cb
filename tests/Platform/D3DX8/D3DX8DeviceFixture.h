// A Direct3D object and a windowed 64 x 64 device on a fresh layer, for the
// tests that need a device; both must be released whole at the end.
#pragma once

#include <gtest/gtest.h>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Layer.h"

class D3DX8DeviceFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    D3D8Layer::ResetLayer();
    m_pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(m_pDirect3D, nullptr);
    D3DPRESENT_PARAMETERS oParameters = {};
    oParameters.BackBufferWidth = 64;
    oParameters.BackBufferHeight = 64;
    oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    oParameters.Windowed = TRUE;
    ASSERT_EQ(m_pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &m_pDevice),
              D3D_OK);
  }

  void TearDown() override
  {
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

  IDirect3D8* m_pDirect3D = nullptr;
  IDirect3DDevice8* m_pDevice = nullptr;
};
