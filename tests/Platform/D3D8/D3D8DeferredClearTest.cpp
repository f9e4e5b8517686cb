// A clear that covers a whole surface is kept as pending and written into
// the surface's memory when the memory is next used: whatever looks at the
// memory sees what an immediate clear would have left.
#include <gtest/gtest.h>

#include <cstring>

#include "D3D8Fixture.h"

namespace {

class D3D8DeferredClear : public D3D8Fixture
{
protected:
  void SetUp() override
  {
    D3D8Fixture::SetUp();
    ASSERT_EQ(m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &m_pBackBuffer), D3D_OK);
    ASSERT_EQ(m_pDevice->GetDepthStencilSurface(&m_pDepth), D3D_OK);
  }
  void TearDown() override
  {
    if (m_pBackBuffer) m_pBackBuffer->Release();
    if (m_pDepth) m_pDepth->Release();
    D3D8Fixture::TearDown();
  }

  // A 32-bit pixel of a surface's memory.
  static DWORD Pixel(IDirect3DSurface8* a_pSurface, int a_iX, int a_iY)
  {
    UINT uiPitch = 0;
    const BYTE* pBits = D3D8Layer::GetSurfaceBits(a_pSurface, &uiPitch);
    DWORD uiPixel;
    memcpy(&uiPixel, pBits + a_iY * uiPitch + a_iX * 4, 4);
    return uiPixel;
  }

  IDirect3DSurface8* m_pBackBuffer = nullptr;
  IDirect3DSurface8* m_pDepth = nullptr;
};

TEST_F(D3D8DeferredClear, ClearsOfTheWholeDepthBufferAddUpBeforeItIsRead)
{
  // Depth and stencil, then the stencil alone, then the depth alone: each
  // keeps the bits the later ones leave alone.
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF112233, 0.5f, 7), D3D_OK);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0x3C), D3D_OK);
  EXPECT_EQ(Pixel(m_pDepth, 0, 0), 0x8000003Cu);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 0.0f, 0x05), D3D_OK);
  EXPECT_EQ(Pixel(m_pDepth, 63, 47), 0xFFFFFF05u);
  EXPECT_EQ(Pixel(m_pBackBuffer, 63, 47), 0xFF112233u);
}

TEST_F(D3D8DeferredClear, APendingClearIsWrittenBeforeWhatTouchesTheMemory)
{
  // A clear of part of the surface lands on the whole clear before it.
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
  const D3DRECT oRect = {4, 4, 8, 8};
  ASSERT_EQ(m_pDevice->Clear(1, &oRect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
  EXPECT_EQ(Pixel(m_pBackBuffer, 5, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(m_pBackBuffer, 3, 5), 0xFF0000FFu);

  // A copy takes the cleared pixels.
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF445566, 1.0f, 0), D3D_OK);
  IDirect3DSurface8* pCopy = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(64, 48, D3DFMT_X8R8G8B8, &pCopy), D3D_OK);
  ASSERT_EQ(m_pDevice->CopyRects(m_pBackBuffer, nullptr, 0, pCopy, nullptr), D3D_OK);
  EXPECT_EQ(Pixel(pCopy, 5, 5), 0xFF445566u);
  EXPECT_EQ(Pixel(pCopy, 63, 0), 0xFF445566u);
  pCopy->Release();

  // A lock sees the clear; what the program writes stays until the next
  // clear, which covers it.
  IDirect3DSurface8* pTarget = nullptr;
  ASSERT_EQ(m_pDevice->CreateRenderTarget(16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, TRUE, &pTarget), D3D_OK);
  ASSERT_EQ(m_pDevice->SetRenderTarget(pTarget, nullptr), D3D_OK);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF010203, 1.0f, 0), D3D_OK);
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(pTarget->LockRect(&oLocked, nullptr, 0), D3D_OK);
  DWORD uiSeen;
  memcpy(&uiSeen, static_cast<BYTE*>(oLocked.pBits) + 15 * oLocked.Pitch + 15 * 4, 4);
  EXPECT_EQ(uiSeen, 0xFF010203u);
  const DWORD uiWritten = 0xFFABCDEF;
  memcpy(oLocked.pBits, &uiWritten, 4);
  ASSERT_EQ(pTarget->UnlockRect(), D3D_OK);
  EXPECT_EQ(Pixel(pTarget, 0, 0), uiWritten);
  EXPECT_EQ(Pixel(pTarget, 1, 0), 0xFF010203u);
  ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF070809, 1.0f, 0), D3D_OK);
  EXPECT_EQ(Pixel(pTarget, 0, 0), 0xFF070809u);
  ASSERT_EQ(m_pDevice->SetRenderTarget(m_pBackBuffer, m_pDepth), D3D_OK);
  pTarget->Release();
}

}  // namespace
