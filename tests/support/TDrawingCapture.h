// Drawing through the Direct3D layer for image tests: make a device draw
// with OpenGL (off screen), and take its back buffer as an image for
// MatchesReference. Header only: programs that include it link the layer.
#pragma once

#include <gtest/gtest.h>

#include "D3D8/D3D8.h"
#include "D3D8/D3D8Format.h"
#include "D3D8/D3D8Layer.h"
#include "support/TReferenceImage.h"

namespace testsupport {

// Fails the test when no OpenGL context can be made.
inline ::testing::AssertionResult StartDrawing(IDirect3DDevice8* a_pDevice)
{
  if (D3D8Layer::EnableDrawing(a_pDevice)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no OpenGL context (Mesa's EGL and software renderer are needed)";
}

// Back buffer 0 as it was drawn, opaque.
inline TImage CaptureBackBuffer(IDirect3DDevice8* a_pDevice)
{
  TImage oImage;
  IDirect3DSurface8* pBackBuffer = nullptr;
  if (a_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer) != D3D_OK || !pBackBuffer) return oImage;
  D3DSURFACE_DESC oDesc;
  pBackBuffer->GetDesc(&oDesc);
  UINT uiPitch = 0;
  const BYTE* pBits = D3D8Layer::GetSurfaceBits(pBackBuffer, &uiPitch);
  oImage.iWidth = int(oDesc.Width);
  oImage.iHeight = int(oDesc.Height);
  oImage.aPixels.resize(size_t(oDesc.Width) * oDesc.Height);
  for (UINT y = 0; y < oDesc.Height; ++y)
    D3D8Format::DecodeRow(oDesc.Format, pBits + size_t(y) * uiPitch, oDesc.Width, reinterpret_cast<DWORD*>(&oImage.aPixels[size_t(y) * oDesc.Width]));
  for (uint32_t& rPixel : oImage.aPixels) rPixel |= 0xFF000000u;
  pBackBuffer->Release();
  return oImage;
}

}  // namespace testsupport
