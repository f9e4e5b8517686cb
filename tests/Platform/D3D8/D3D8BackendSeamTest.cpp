// What the device tells its drawing back end beyond draws: resources that
// go, render targets about to be read, memory changes a GPU copy follows,
// and the program memory of user-memory draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "D3D8Fixture.h"
#include "D3D8/D3D8Objects.h"

namespace {

// Notes what the device hands over and draws nothing. The pointers are kept for comparison by
// address only: those in aDestroyed belong to resources that are going away and must not be
// followed.
class WatchingBackend : public D3D8DrawBackend
{
public:
  void Draw(IDirect3DDevice8*, const D3D8DrawRecord& a_rDraw) override
  {
    aUserVertices.push_back(a_rDraw.pUserVertices);
    aUserIndices.push_back(a_rDraw.pUserIndices);
  }
  void ResourceDestroyed(IDirect3DDevice8*, D3D8Impl::DeviceChild* a_pResource) override { aDestroyed.push_back(a_pResource); }
  void ReadBack(IDirect3DDevice8*, D3D8Impl::Surface* a_pSurface) override { aReadBack.push_back(a_pSurface); }

  std::vector<const void*> aDestroyed;
  std::vector<D3D8Impl::Surface*> aReadBack;
  std::vector<const BYTE*> aUserVertices;
  std::vector<const BYTE*> aUserIndices;
};

class D3D8BackendSeam : public D3D8Fixture
{
protected:
  void SetUp() override
  {
    // The base fixture makes the device, so the back end can be attached only after it.
    D3D8Fixture::SetUp();
    D3D8Layer::SetDrawBackend(m_pDevice, &m_oBackend);
  }
  void TearDown() override
  {
    // Detached while the device still exists, so that the device's own teardown no longer calls
    // into m_oBackend.
    D3D8Layer::SetDrawBackend(m_pDevice, nullptr);
    D3D8Fixture::TearDown();
  }
  WatchingBackend m_oBackend;
};

TEST_F(D3D8BackendSeam, ResourcesThatGoAreReportedOnce)
{
  IDirect3DTexture8* pTexture = nullptr;
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &pBuffer), D3D_OK);
  // The implementation pointers are fetched while the interfaces are still alive; after the last
  // Release they serve only as addresses to compare.
  D3D8Impl::DeviceChild* pTextureChild = D3D8Impl::ChildOf(pTexture);
  D3D8Impl::DeviceChild* pBufferChild = D3D8Impl::VertexBufferOf(pBuffer);
  // Bound, the texture outlives the program's last reference.
  m_pDevice->SetTexture(0, pTexture);
  pTexture->Release();
  EXPECT_TRUE(m_oBackend.aDestroyed.empty());
  // Unbinding drops the last reference, so the texture is reported here, ahead of the buffer
  // released on the next line. The order of the two entries below depends on this.
  m_pDevice->SetTexture(0, nullptr);
  pBuffer->Release();
  ASSERT_EQ(m_oBackend.aDestroyed.size(), 2u);
  EXPECT_EQ(m_oBackend.aDestroyed[0], pTextureChild);
  EXPECT_EQ(m_oBackend.aDestroyed[1], pBufferChild);

  // A reset makes new implicit buffers: the old ones are reported.
  IDirect3DSurface8* pBackBuffer = nullptr;
  m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
  // The cast to DeviceChild comes before the one to void because the back end records DeviceChild
  // addresses, and a base class may sit at another address than the whole object.
  const void* pOld = static_cast<D3D8Impl::DeviceChild*>(D3D8Impl::SurfaceOf(pBackBuffer));
  // Direct3D 8 refuses a Reset while the program holds a reference to the back buffer, so it is
  // given up first and only its address is kept.
  pBackBuffer->Release();
  D3DPRESENT_PARAMETERS oParameters = Parameters(64, 48, true);
  ASSERT_EQ(m_pDevice->Reset(&oParameters), D3D_OK);
  EXPECT_NE(std::find(m_oBackend.aDestroyed.begin(), m_oBackend.aDestroyed.end(), pOld), m_oBackend.aDestroyed.end());
}

TEST_F(D3D8BackendSeam, RenderTargetsAreReadBackBeforeTheProgramUsesTheirMemory)
{
  D3D8Layer::ClearFailures();
  IDirect3DSurface8 *pBackBuffer = nullptr, *pImage = nullptr;
  m_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
  ASSERT_EQ(m_pDevice->CreateImageSurface(64, 48, D3DFMT_X8R8G8B8, &pImage), D3D_OK);
  ASSERT_EQ(m_pDevice->CopyRects(pBackBuffer, nullptr, 0, pImage, nullptr), D3D_OK);
  // A copy reports both of its surfaces, the source first and then the destination, even though an
  // image surface is not a render target.
  ASSERT_EQ(m_oBackend.aReadBack.size(), 2u);
  EXPECT_EQ(m_oBackend.aReadBack[0], D3D8Impl::SurfaceOf(pBackBuffer));
  EXPECT_EQ(m_oBackend.aReadBack[1], D3D8Impl::SurfaceOf(pImage));
  // Asking for the bits directly is a use of the memory too, so it adds a third report.
  D3D8Layer::GetSurfaceBits(pBackBuffer, nullptr);
  EXPECT_EQ(m_oBackend.aReadBack.size(), 3u);
  pImage->Release();
  pBackBuffer->Release();
}

TEST_F(D3D8BackendSeam, WritesCountAsChangesAndReadOnlyLocksDoNot)
{
  IDirect3DTexture8* pTexture = nullptr;
  ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), D3D_OK);
  D3D8Impl::Texture* pImpl = static_cast<D3D8Impl::Texture*>(D3D8Impl::ChildOf(pTexture));
  D3DLOCKED_RECT oLocked;
  ASSERT_EQ(pTexture->LockRect(1, &oLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
  pTexture->UnlockRect(1);
  EXPECT_EQ(pImpl->m_uiChanges, 0u);
  // Changes are counted per level and for the whole texture. This writing lock on level 1 gives 1
  // for the texture, 1 for level 1 and 0 for level 0; the copy into level 0 further down brings
  // the texture to 2 and level 0 to 1.
  ASSERT_EQ(pTexture->LockRect(1, &oLocked, nullptr, 0), D3D_OK);
  pTexture->UnlockRect(1);
  EXPECT_EQ(pImpl->m_uiChanges, 1u);
  EXPECT_EQ(pImpl->GetImage(0)->uiChanges, 0u);
  EXPECT_EQ(pImpl->GetImage(1)->uiChanges, 1u);
  // A copy into a level changes it too; the count goes to the texture.
  IDirect3DSurface8 *pImage = nullptr, *pLevel = nullptr;
  ASSERT_EQ(m_pDevice->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &pImage), D3D_OK);
  pTexture->GetSurfaceLevel(0, &pLevel);
  ASSERT_EQ(m_pDevice->CopyRects(pImage, nullptr, 0, pLevel, nullptr), D3D_OK);
  EXPECT_EQ(pImpl->m_uiChanges, 2u);
  EXPECT_EQ(pImpl->GetImage(0)->uiChanges, 1u);
  pLevel->Release();
  pImage->Release();
  pTexture->Release();

  IDirect3DVertexBuffer8* pBuffer = nullptr;
  ASSERT_EQ(m_pDevice->CreateVertexBuffer(256, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &pBuffer), D3D_OK);
  D3D8Impl::VertexBuffer* pVertices = D3D8Impl::VertexBufferOf(pBuffer);
  BYTE* pData = nullptr;
  // The two writing locks cover bytes 32 to 48 and 100 to 120. They are kept as one range from 32
  // to 120 with the gap included, and the read-only lock of the whole buffer neither widens it to
  // 256 nor adds to the count.
  pBuffer->Lock(32, 16, &pData, D3DLOCK_NOOVERWRITE);
  pBuffer->Unlock();
  pBuffer->Lock(100, 20, &pData, D3DLOCK_NOOVERWRITE);
  pBuffer->Unlock();
  pBuffer->Lock(0, 0, &pData, D3DLOCK_READONLY);
  pBuffer->Unlock();
  EXPECT_EQ(pVertices->m_uiChanges, 2u);
  D3D8Impl::BufferChanges oChanges = pVertices->TakeChanges();
  EXPECT_EQ(oChanges.uiStart, 32u);
  EXPECT_EQ(oChanges.uiEnd, 120u);
  EXPECT_FALSE(oChanges.bDiscarded);
  // An offset and size of 0 lock the whole buffer, so the range ends at 256. The discard flag
  // tells the back end that the old contents no longer matter.
  pBuffer->Lock(0, 0, &pData, D3DLOCK_DISCARD);
  pBuffer->Unlock();
  oChanges = pVertices->TakeChanges();
  EXPECT_EQ(oChanges.uiEnd, 256u);
  EXPECT_TRUE(oChanges.bDiscarded);
  // Taking the changes also clears them, so a second call without a lock in between gives an empty
  // range, whose start equals its end.
  oChanges = pVertices->TakeChanges();
  EXPECT_EQ(oChanges.uiStart, oChanges.uiEnd);
  pBuffer->Release();
}

TEST_F(D3D8BackendSeam, UserMemoryDrawsHandOverTheProgramsMemoryEvenWithoutCapture)
{
  // With capture off the recorder makes no copies of the vertex data, so the back end has to get
  // the program's own pointers. They are good only during the draw; here the arrays outlive the
  // checks.
  D3D8Layer::CaptureDrawData(false);
  struct Vertex
  {
    float x, y, z;
  } aVertices[4] = {};
  const WORD aIndices[3] = {0, 1, 3};
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  m_pDevice->SetVertexShader(D3DFVF_XYZ);
  ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aVertices, sizeof(Vertex)), D3D_OK);
  ASSERT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, aIndices, D3DFMT_INDEX16, aVertices, sizeof(Vertex)), D3D_OK);
  m_pDevice->EndScene();
  // Draw adds to both lists on each call, so this size vouches for the index list as well. The
  // first draw has no indices and leaves a null there.
  ASSERT_EQ(m_oBackend.aUserVertices.size(), 2u);
  EXPECT_EQ(m_oBackend.aUserVertices[0], reinterpret_cast<const BYTE*>(aVertices));
  EXPECT_EQ(m_oBackend.aUserIndices[0], nullptr);
  EXPECT_EQ(m_oBackend.aUserIndices[1], reinterpret_cast<const BYTE*>(aIndices));
}

TEST_F(D3D8BackendSeam, ADrawingBackEndGetsEveryDrawWhileTheRecorderKeepsNone)
{
  // A limit of 0 stops the recorder from keeping draws, which must not stop them from reaching the
  // back end.
  D3D8Layer::SetDrawLimit(0);
  const float aVertices[9] = {};
  ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
  m_pDevice->SetVertexShader(D3DFVF_XYZ);
  ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aVertices, 12), D3D_OK);
  m_pDevice->EndScene();
  EXPECT_EQ(m_oBackend.aUserVertices.size(), 1u);
}

// In a process of its own that has not reset the layer: draws are checked
// and change the device's state as ever, but nothing is logged or recorded
// until the layer is reset. 0 when all holds, else the step that failed.
int DrawWithoutAReset()
{
  IDirect3D8* pDirect3D = Direct3DCreate8(D3D_SDK_VERSION);
  D3DPRESENT_PARAMETERS oParameters = {};
  oParameters.BackBufferWidth = 32;
  oParameters.BackBufferHeight = 32;
  oParameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  oParameters.BackBufferCount = 1;
  oParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  oParameters.Windowed = TRUE;
  IDirect3DDevice8* pDevice = nullptr;
  if (!pDirect3D || pDirect3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &oParameters, &pDevice) != D3D_OK)
    return 1;
  IDirect3DVertexBuffer8* pBuffer = nullptr;
  // The 36 bytes hold three vertices of 12 bytes. The buffer is never drawn from; it only gives
  // stream 0 something that the user-memory draw has to unset.
  if (pDevice->CreateVertexBuffer(36, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &pBuffer) != D3D_OK) return 2;
  const float aVertices[9] = {};
  // Binds the buffer again on every call, since each user-memory draw takes it off stream 0, and
  // returns the result of the draw alone.
  auto fnDraw = [&]() {
    pDevice->BeginScene();
    pDevice->SetVertexShader(D3DFVF_XYZ);
    pDevice->SetStreamSource(0, pBuffer, 12);
    const HRESULT hResult = pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, aVertices, 12);
    pDevice->EndScene();
    return hResult;
  };
  // The second draw passes null vertices and has to be refused, which shows that arguments are
  // checked even while nothing is recorded.
  if (fnDraw() != D3D_OK || pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, 12) != D3DERR_INVALIDCALL) return 3;
  IDirect3DVertexBuffer8* pBound = nullptr;
  UINT uiStride = 0;
  if (pDevice->GetStreamSource(0, &pBound, &uiStride) != D3D_OK || pBound) return 4;  // a user-memory draw unsets stream 0
  if (!D3D8Layer::GetDraws(pDevice).empty() || !D3D8Layer::GetCalls().empty()) return 5;
  D3D8Layer::ResetLayer();
  // The same device goes on working after the reset. Counts of exactly 1 show that the earlier
  // draws are not added afterwards.
  if (fnDraw() != D3D_OK || D3D8Layer::GetDraws(pDevice).size() != 1 || D3D8Layer::CountCalls("DrawPrimitiveUP") != 1) return 6;
  pBuffer->Release();
  pDevice->Release();
  pDirect3D->Release();
  return 0;
}

// The threadsafe style starts the test program anew for the child, where a plain fork would
// inherit a layer that earlier tests had already reset. The child's exit code is the failed step,
// so an exit with 4, for example, means that stream 0 was still bound.
TEST(D3D8LayerStart, NothingIsLoggedOrRecordedBeforeTheLayerIsReset)
{
  // A fresh process: the layer as the program finds it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(DrawWithoutAReset()), testing::ExitedWithCode(0), "");
}

}  // namespace
