/*
 * Checks how textures, cube and volume textures, buffers and surfaces of the Direct3D 8 layer hand
 * out memory, and how they are counted and bound. The tests create resources on the fixture's
 * m_pDevice; several write bytes through one lock and read them back through another lock or a
 * surface, which proves pitch, offset and shared storage together. Refused calls stand beside
 * accepted ones, often at the first value past a limit. Locks are paired with unlocks, and two
 * tests end by asking D3D8Layer how many resources are still alive, so a reference left over in
 * them shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "D3D8Fixture.h"

namespace {

using D3D8Resource = D3D8Fixture;

}  // namespace

TEST_F(D3D8Resource, TextureLevelsLockRealMemoryInTheirFormat)
{
  IDirect3DTexture8* pTexture = nullptr;
  // Zero levels asks for the full chain. Each level halves the one before, rounding down but not
  // below 1, so 6x4 gives 3x2 and then 1x1.
  ASSERT_EQ(m_pDevice->CreateTexture(6, 4, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  ASSERT_EQ(pTexture->GetLevelCount(), 3u);  // 6x4, 3x2, 1x1
  D3DSURFACE_DESC oDesc;
  ASSERT_EQ(pTexture->GetLevelDesc(1, &oDesc), D3D_OK);
  EXPECT_EQ(oDesc.Width, 3u);
  EXPECT_EQ(oDesc.Height, 2u);
  EXPECT_EQ(oDesc.Format, D3DFMT_R5G6B5);
  EXPECT_EQ(oDesc.Pool, D3DPOOL_MANAGED);
  // Level 1 has 3 pixels of 2 bytes a row, 6 bytes rounded up to a multiple of 4, which gives 8;
  // two rows make 16.
  EXPECT_EQ(oDesc.Size, 16u);  // rows of 6 bytes padded to 8
  EXPECT_EQ(pTexture->GetLevelDesc(3, &oDesc), D3DERR_INVALIDCALL);

  // Write level 1 through the texture, read it back through its surface.
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(pTexture->LockRect(1, &oLocked, nullptr, 0), D3D_OK);
  EXPECT_EQ(oLocked.Pitch, 8);
  EXPECT_EQ(pTexture->LockRect(1, &oLocked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
    {
      // Each pixel encodes its own position, row in the top digit and column in the lowest, so a
      // wrong pitch or offset on the way back yields a different value and not a chance match.
      WORD uiPixel = WORD(0x1000 * y + x);
      memcpy(static_cast<BYTE*>(oLocked.pBits) + y * oLocked.Pitch + x * 2, &uiPixel, 2);
    }
  ASSERT_EQ(pTexture->UnlockRect(1), D3D_OK);
  EXPECT_EQ(pTexture->UnlockRect(1), D3DERR_INVALIDCALL);
  IDirect3DSurface8* pLevel = nullptr;
  ASSERT_EQ(pTexture->GetSurfaceLevel(1, &pLevel), D3D_OK);
  // The rectangle is left, top, right, bottom, with right and bottom exclusive. It starts at pixel
  // (1, 1), so pBits has to point 1 * 8 + 1 * 2 = 10 bytes into the level, where 0x1000 * 1 + 1 =
  // 0x1001 was written.
  const RECT oRect = {1, 1, 3, 2};
  ASSERT_EQ(pLevel->LockRect(&oLocked, &oRect, D3DLOCK_READONLY), D3D_OK);
  WORD uiPixel;
  memcpy(&uiPixel, oLocked.pBits, 2);
  EXPECT_EQ(uiPixel, 0x1001);
  EXPECT_EQ(pTexture->LockRect(1, &oLocked, nullptr, 0), D3DERR_INVALIDCALL);  // the surface holds the lock
  pLevel->UnlockRect();
  // Right is 4 on a level only 3 pixels wide, so the rectangle is refused outright and not
  // clipped.
  const RECT oOutside = {2, 0, 4, 1};
  EXPECT_EQ(pLevel->LockRect(&oLocked, &oOutside, 0), D3DERR_INVALIDCALL);
  // The level's surface counts as a reference to its texture.
  EXPECT_EQ(pTexture->Release(), 1u);
  // The last reference to the level also lets go of the texture, whose own count was given up
  // above; the live count of 0 shows that both are gone.
  EXPECT_EQ(pLevel->Release(), 0u);
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 0u);
}

TEST_F(D3D8Resource, LockingFollowsPoolAndUsage)
{
  struct Case
  {
    const char* szName;
    DWORD uiUsage;
    D3DPOOL ePool;
    HRESULT hCreate;
    // Compared only when creation succeeds. Rows whose hCreate is an error carry D3D_OK here
    // merely to fill the field.
    HRESULT hLock;
  };
  // Default-pool textures lock only when dynamic, and render targets do not lock. Both usages
  // belong to the default pool, so pairing them with the managed pool already fails at creation.
  const Case aCases[] = {
    {"managed", 0, D3DPOOL_MANAGED, D3D_OK, D3D_OK},
    {"system memory", 0, D3DPOOL_SYSTEMMEM, D3D_OK, D3D_OK},
    {"default", 0, D3DPOOL_DEFAULT, D3D_OK, D3DERR_INVALIDCALL},
    {"default dynamic", D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, D3D_OK, D3D_OK},
    {"render target", D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK, D3DERR_INVALIDCALL},
    {"managed render target", D3DUSAGE_RENDERTARGET, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, D3D_OK},
    {"managed dynamic", D3DUSAGE_DYNAMIC, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, D3D_OK},
    {"depth texture", D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, D3DERR_INVALIDCALL, D3D_OK},
  };
  for (const Case& rCase : aCases)
  {
    SCOPED_TRACE(rCase.szName);
    IDirect3DTexture8* pTexture = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, rCase.uiUsage, D3DFMT_X8R8G8B8, rCase.ePool, &pTexture), rCase.hCreate);
    // A refused creation has to leave the pointer null, as it was set above; the loop relies on
    // that to skip the lock and the release.
    if (!pTexture) continue;
    D3DLOCKED_RECT oLocked;
    EXPECT_EQ(pTexture->LockRect(0, &oLocked, nullptr, 0), rCase.hLock);
    if (rCase.hLock == D3D_OK) pTexture->UnlockRect(0);
    pTexture->Release();
  }
  IDirect3DTexture8* pTexture = nullptr;
  EXPECT_EQ(m_pDevice->CreateTexture(0, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3DERR_INVALIDCALL);
  // An 8x8 texture has the levels 8, 4, 2 and 1, so asking for a fifth fails instead of being cut
  // down to four.
  EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 5, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3DERR_INVALIDCALL);  // 4 at most
  EXPECT_EQ(m_pDevice->CreateTexture(4096, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_P8, D3DPOOL_MANAGED, &pTexture), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &pTexture), D3DERR_INVALIDCALL);
}

TEST_F(D3D8Resource, BlockFormatsLockWholeBlocks)
{
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  ASSERT_EQ(pTexture->GetLevelCount(), 4u);
  D3DSURFACE_DESC oDesc;
  pTexture->GetLevelDesc(3, &oDesc);
  EXPECT_EQ(oDesc.Size, 8u);  // a 1x1 level is one block
  D3DLOCKED_RECT oWhole, oPart;
  ASSERT_EQ(pTexture->LockRect(0, &oWhole, nullptr, 0), D3D_OK);
  // DXT1 stores each 4x4 block in 8 bytes, and the pitch counts a row of blocks, not of pixels: 8
  // pixels are 2 blocks, or 16 bytes.
  EXPECT_EQ(oWhole.Pitch, 16);  // two blocks a row
  pTexture->UnlockRect(0);
  const RECT oBlock = {4, 4, 8, 8};
  ASSERT_EQ(pTexture->LockRect(0, &oPart, &oBlock, 0), D3D_OK);
  // The block at (4, 4) is the second in the second block row: one pitch of 16 plus one block of
  // 8, 24 bytes in. The comparison needs the level's memory to stay at the same address from one
  // lock to the next, since the whole lock has already been ended.
  EXPECT_EQ(static_cast<BYTE*>(oPart.pBits) - static_cast<BYTE*>(oWhole.pBits), 16 + 8);
  pTexture->UnlockRect(0);
  // Left 2 and right 6 cut through blocks, and a compressed level can only be addressed in whole
  // ones. A side that is no multiple of 4 is accepted only where it meets the edge of the level,
  // as in the 2x2 case that follows.
  const RECT oUnaligned = {2, 0, 6, 4};
  EXPECT_EQ(pTexture->LockRect(0, &oPart, &oUnaligned, 0), D3DERR_INVALIDCALL);
  const RECT oEdge = {0, 0, 2, 2};  // the edge of a 2x2 level
  ASSERT_EQ(pTexture->LockRect(2, &oPart, &oEdge, 0), D3D_OK);
  pTexture->UnlockRect(2);
  pTexture->Release();
}

TEST_F(D3D8Resource, CubeFacesAndVolumeSlicesHaveMemoryOfTheirOwn)
{
  IDirect3DCubeTexture8* pCube = nullptr;
  ASSERT_EQ(m_pDevice->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pCube), D3D_OK);
  D3DLOCKED_RECT oLocked;
  for (int iFace = 0; iFace < 6; ++iFace)
  {
    ASSERT_EQ(pCube->LockRect(D3DCUBEMAP_FACES(iFace), 0, &oLocked, nullptr, 0), D3D_OK);
    // Each face gets a mark of its own, 1 to 6, in its first pixel. If faces shared memory, the
    // last write would win and the check below would find 6. Negative Y is face 3, so its mark is
    // 4.
    memset(oLocked.pBits, iFace + 1, 4);
    pCube->UnlockRect(D3DCUBEMAP_FACES(iFace), 0);
  }
  IDirect3DSurface8* pFace = nullptr;
  ASSERT_EQ(pCube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &pFace), D3D_OK);
  EXPECT_EQ(D3D8Layer::GetSurfaceBits(pFace, nullptr)[0], 4);
  EXPECT_EQ(pCube->LockRect(D3DCUBEMAP_FACES(6), 0, &oLocked, nullptr, 0), D3DERR_INVALIDCALL);
  pFace->Release();
  EXPECT_EQ(pCube->GetType(), D3DRTYPE_CUBETEXTURE);
  pCube->Release();

  IDirect3DVolumeTexture8* pVolume = nullptr;
  // The depth halves along with the other sides: 4x2x3, 2x1x1 and 1x1x1, hence three levels.
  ASSERT_EQ(m_pDevice->CreateVolumeTexture(4, 2, 3, 0, 0, D3DFMT_L8, D3DPOOL_MANAGED, &pVolume), D3D_OK);
  EXPECT_EQ(pVolume->GetLevelCount(), 3u);
  D3DVOLUME_DESC oDesc;
  pVolume->GetLevelDesc(1, &oDesc);
  EXPECT_EQ(oDesc.Width, 2u);
  EXPECT_EQ(oDesc.Depth, 1u);
  D3DLOCKED_BOX oBox;
  ASSERT_EQ(pVolume->LockBox(0, &oBox, nullptr, 0), D3D_OK);
  EXPECT_EQ(oBox.RowPitch, 4);
  EXPECT_EQ(oBox.SlicePitch, 8);
  // The last byte of the level: slice 2, row 1, column 3 is 2 * 8 + 1 * 4 + 3 = 23 of 24 bytes. A
  // slice pitch or row pitch mixed up anywhere would miss it.
  static_cast<BYTE*>(oBox.pBits)[2 * oBox.SlicePitch + 1 * oBox.RowPitch + 3] = 0x5A;
  pVolume->UnlockBox(0);
  // The fields run left, top, right, bottom, front, back, so this box holds the single texel (3,
  // 1, 2), the one just written. The volume texture and its level surface both have to find it
  // there.
  const D3DBOX oCorner = {3, 1, 4, 2, 2, 3};
  ASSERT_EQ(pVolume->LockBox(0, &oBox, &oCorner, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(static_cast<BYTE*>(oBox.pBits)[0], 0x5A);
  pVolume->UnlockBox(0);
  IDirect3DVolume8* pLevel = nullptr;
  ASSERT_EQ(pVolume->GetVolumeLevel(0, &pLevel), D3D_OK);
  ASSERT_EQ(pLevel->LockBox(&oBox, &oCorner, 0), D3D_OK);
  EXPECT_EQ(static_cast<BYTE*>(oBox.pBits)[0], 0x5A);
  pLevel->UnlockBox();
  pLevel->Release();
  pVolume->Release();
}

TEST_F(D3D8Resource, BuffersLockByteRanges)
{
  IDirect3DVertexBuffer8* pVertices = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, &pVertices), D3D_OK);
  BYTE* pWhole = nullptr;
  BYTE* pPart = nullptr;
  // A size of 0 locks from the offset to the end of the buffer, here all 64 bytes.
  ASSERT_EQ(pVertices->Lock(0, 0, &pWhole, 0), D3D_OK);
  ASSERT_EQ(pVertices->Lock(16, 48, &pPart, D3DLOCK_NOSYSLOCK), D3D_OK);  // locks nest
  EXPECT_EQ(pPart - pWhole, 16);
  // Byte 47 of a range that starts at 16 is byte 63, the last in the buffer. It is read again
  // below as byte 3 of a lock at 60.
  pPart[47] = 0x77;
  EXPECT_EQ(pVertices->Unlock(), D3D_OK);
  EXPECT_EQ(pVertices->Unlock(), D3D_OK);
  // Two locks were taken, so two unlocks succeed and the third has nothing left to end.
  EXPECT_EQ(pVertices->Unlock(), D3DERR_INVALIDCALL);
  EXPECT_EQ(pVertices->Lock(16, 49, &pPart, 0), D3DERR_INVALIDCALL);
  // A refused lock clears the caller's pointer, so the address from the earlier lock cannot be
  // used by mistake.
  EXPECT_EQ(pPart, nullptr);
  EXPECT_EQ(pVertices->Lock(65, 0, &pPart, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(pVertices->Lock(60, 0, &pPart, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(pPart[3], 0x77);
  pVertices->Unlock();
  D3DVERTEXBUFFER_DESC oDesc;
  ASSERT_EQ(pVertices->GetDesc(&oDesc), D3D_OK);
  EXPECT_EQ(oDesc.Size, 64u);
  EXPECT_EQ(oDesc.FVF, DWORD(D3DFVF_XYZ));
  EXPECT_EQ(oDesc.Type, D3DRTYPE_VERTEXBUFFER);
  pVertices->Release();

  IDirect3DIndexBuffer8* pIndices = nullptr;
  ASSERT_EQ(m_pDevice->CreateIndexBuffer(40, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &pIndices), D3D_OK);
  D3DINDEXBUFFER_DESC oIndexDesc;
  pIndices->GetDesc(&oIndexDesc);
  EXPECT_EQ(oIndexDesc.Format, D3DFMT_INDEX32);
  // Index buffers lock like vertex buffers, under their own names.
  D3D8Layer::ClearCalls();
  BYTE* pIndexBytes = nullptr;
  ASSERT_EQ(pIndices->Lock(4, 36, &pIndexBytes, 0), D3D_OK);
  EXPECT_EQ(pIndices->Lock(4, 37, &pPart, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(pIndices->Unlock(), D3D_OK);
  EXPECT_EQ(pIndices->Unlock(), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DIndexBuffer8::Lock"), 2u);
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DIndexBuffer8::Unlock"), 2u);
  EXPECT_EQ(D3D8Layer::CountCalls("IDirect3DVertexBuffer8::Lock"), 0u);
  pIndices->Release();
  EXPECT_EQ(m_pDevice->CreateIndexBuffer(40, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pIndices), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_pDevice->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &pVertices), D3DERR_INVALIDCALL);
}

TEST_F(D3D8Resource, RenderTargetsAndDepthBuffersBindToTheDevice)
{
  IDirect3DTexture8* pTarget = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTarget), D3D_OK);
  IDirect3DSurface8* pLevel = nullptr;
  pTarget->GetSurfaceLevel(0, &pLevel);
  IDirect3DSurface8* pSmallDepth = nullptr;
  ASSERT_EQ(m_pDevice->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &pSmallDepth), D3D_OK);
  // The depth buffer is 16 wide and the target 32. It must cover the target in both directions, so
  // the matching height of 16 does not help.
  EXPECT_EQ(m_pDevice->SetRenderTarget(pLevel, pSmallDepth), D3DERR_INVALIDCALL);  // depth smaller than the target
  ASSERT_EQ(m_pDevice->SetRenderTarget(pLevel, nullptr), D3D_OK);
  D3DVIEWPORT8 oViewport;
  m_pDevice->GetViewport(&oViewport);
  EXPECT_EQ(oViewport.Width, 32u);  // the viewport follows a new target
  m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80FF0000, 1.0f, 0);
  // A8R8G8B8 lies in memory as blue, green, red, alpha, so byte 2 of the first pixel is the red of
  // 0x80FF0000.
  EXPECT_EQ(D3D8Layer::GetSurfaceBits(pLevel, nullptr)[2], 0xFF);

  IDirect3DSurface8* pImage = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &pImage), D3D_OK);
  EXPECT_EQ(m_pDevice->SetRenderTarget(pImage, nullptr), D3DERR_INVALIDCALL);  // not a render target

  IDirect3DSurface8* pBackBuffer = nullptr;
  m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
  IDirect3DSurface8* pDepth = nullptr;
  ASSERT_EQ(m_pDevice->CreateDepthStencilSurface(64, 48, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &pDepth), D3D_OK);
  ASSERT_EQ(m_pDevice->SetRenderTarget(pBackBuffer, pDepth), D3D_OK);
  IDirect3DSurface8* pNow = nullptr;
  m_pDevice->GetRenderTarget(&pNow);
  EXPECT_EQ(pNow, pBackBuffer);
  // GetRenderTarget and GetDepthStencilSurface add a reference to what they return. Without these
  // releases the live count at the end would be too high.
  pNow->Release();
  m_pDevice->GetDepthStencilSurface(&pNow);
  EXPECT_EQ(pNow, pDepth);
  pNow->Release();

  // The device holds the bound surfaces; the texture outlives its release while bound.
  m_pDevice->SetRenderTarget(pLevel, nullptr);
  pLevel->Release();
  EXPECT_EQ(pTarget->Release(), 0u);
  EXPECT_GE(D3D8Layer::GetLiveResourceCount(m_pDevice), 3u);
  // Binding other surfaces drops the device's hold on pLevel and with it the texture. It also
  // comes before pDepth is released, so that the device still holds the depth buffer when the test
  // gives up its own reference.
  m_pDevice->SetRenderTarget(pBackBuffer, pDepth);
  pDepth->Release();
  pBackBuffer->Release();
  pImage->Release();
  pSmallDepth->Release();
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(m_pDevice), 1u);  // the bound depth buffer
}
