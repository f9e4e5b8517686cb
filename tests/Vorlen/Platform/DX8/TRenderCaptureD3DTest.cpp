// Back-buffer captures: nearest samples of the frame at the asked size,
// 16-bit formats widened to 8 bits per channel.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../DX8TestSupport.h"
#include "Platform/DX8/TRenderCaptureD3D.h"

using namespace Vorlen;
using namespace dx8test;

namespace {

// Small enough that each coordinate fits into one colour byte and the largest sum, 63 + 31 = 94,
// does too, so a sampled pixel tells exactly where it came from.
constexpr UINT kWidth = 64;
constexpr UINT kHeight = 32;

// A display of kWidth x kHeight in a back-buffer format of the script.
class TCaptureTest : public TDX8Test
{
protected:
  // The order matters: the capture goes first, while the renderer that made it still exists, then
  // the renderer, then the base fixture.
  void TearDown() override
  {
    m_pCapture.reset();
    delete m_pRenderer;
    TDX8Test::TearDown();
  }

  void Open(D3DFORMAT a_eFormat, UINT a_uiDepth, bool a_bWindowed)
  {
    D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
    D3D8Layer::AdapterScript& rAdapter = oScript.aAdapters[0];
    // A full-screen display needs its size and format among the adapter's modes.
    rAdapter.aModes.push_back(D3DDISPLAYMODE{kWidth, kHeight, 60, a_eFormat});
    // A windowed back buffer takes the desktop's format.
    if (a_bWindowed) rAdapter.oDesktopMode.Format = a_eFormat;
    if (std::find(rAdapter.aRenderTargetFormats.begin(), rAdapter.aRenderTargetFormats.end(), a_eFormat) ==
        rAdapter.aRenderTargetFormats.end())
      rAdapter.aRenderTargetFormats.push_back(a_eFormat);
    // The script has to be in place before the renderer is created, so that it finds the added
    // mode and format.
    D3D8Layer::SetScript(oScript);

    m_pRenderer = new TRenderD3DInterface;
    ASSERT_TRUE(m_pRenderer->Create("Pastrel"));
    ASSERT_TRUE(m_pRenderer->CreateDisplay(Params(kWidth, kHeight, a_uiDepth, 0, a_bWindowed)));
    DrainMessages();
    // Fill writes pixels of a fixed size, so the test must stop here if the display came up in
    // another format.
    ASSERT_EQ(m_pRenderer->GetBackBufferDesc().Format, a_eFormat);
    m_pCapture.reset(static_cast<TRenderCaptureD3D*>(m_pRenderer->CreateCapture()));
  }

  // Writes every back-buffer pixel from its position.
  template <class TPixel>
  void Fill(TPixel (*a_pfnPixel)(UINT, UINT))
  {
    IDirect3DSurface8* pBackBuffer = nullptr;
    ASSERT_EQ(m_pRenderer->GetDirect3DDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer), S_OK);
    UINT uiPitch = 0;
    // Rows are addressed by the pitch, which may be larger than the width times the pixel size.
    BYTE* pBits = D3D8Layer::GetSurfaceBits(pBackBuffer, &uiPitch);
    ASSERT_NE(pBits, nullptr);
    for (UINT y = 0; y < kHeight; y++)
      for (UINT x = 0; x < kWidth; x++)
      {
        TPixel uiPixel = a_pfnPixel(x, y);
        memcpy(pBits + y * uiPitch + x * sizeof(TPixel), &uiPixel, sizeof(TPixel));
      }
    // GetBackBuffer added a reference to the surface, which has to be given back.
    pBackBuffer->Release();
  }

  // One empty scene. A pending capture is carried out when the scene ends, so tests call this
  // between Capture and looking at the data.
  void Frame()
  {
    ASSERT_TRUE(m_pRenderer->BeginScene());
    ASSERT_TRUE(m_pRenderer->EndScene());
  }

  // Red, green, blue and alpha of an output pixel.
  std::vector<int> Pixel(UINT a_uiWidth, UINT a_uiX, UINT a_uiY)
  {
    // The output has no padding between rows and four bytes per pixel: for a width of 64, pixel
    // (1, 3) starts at byte (3 x 64 + 1) x 4 = 772.
    const TUINT8* pData = m_pCapture->GetData() + (a_uiY * a_uiWidth + a_uiX) * 4;
    return {pData[0], pData[1], pData[2], pData[3]};
  }

  TRenderD3DInterface* m_pRenderer = nullptr;
  std::unique_ptr<TRenderCaptureD3D> m_pCapture;
};

// Red holds the column, green the row and blue their sum: (2, 3) becomes 0x7F020305. The top byte
// is 0x7F so that a capture passing it through as alpha would differ from the expected 0xFF.
DWORD Pixel32(UINT a_uiX, UINT a_uiY)
{
  return 0x7F000000u | (a_uiX << 16) | (a_uiY << 8) | ((a_uiX + a_uiY) & 0xFF);
}

}  // namespace

TEST_F(TCaptureTest, AFullSizeCaptureCopiesEveryPixel)
{
  Open(D3DFMT_X8R8G8B8, 32, true);
  Fill<DWORD>(&Pixel32);

  ASSERT_TRUE(m_pCapture->Create(0, kWidth, kHeight));
  EXPECT_FALSE(m_pCapture->IsReady());
  EXPECT_TRUE(m_pCapture->Capture());
  // Capture only enters the request in a static slot shared by all captures; the end of the scene
  // empties it.
  EXPECT_EQ(TRenderCaptureD3D::ms_pPendingCapture, m_pCapture.get());
  // Nothing happens before the end of the scene.
  EXPECT_TRUE(m_pCapture->Update());
  EXPECT_FALSE(m_pCapture->IsReady());

  Frame();
  EXPECT_EQ(TRenderCaptureD3D::ms_pPendingCapture, nullptr);
  ASSERT_TRUE(m_pCapture->IsReady());
  for (UINT y = 0; y < kHeight; y++)
    for (UINT x = 0; x < kWidth; x++)
      ASSERT_EQ(Pixel(kWidth, x, y), (std::vector<int>{int(x), int(y), int((x + y) & 0xFF), 0xFF})) << x << "," << y;

  // Read before the frame was presented.
  EXPECT_EQ(D3D8Layer::GetPresentCount(m_pRenderer->GetDirect3DDevice()), 1u);
}

TEST_F(TCaptureTest, HalfSizeTakesEverySecondPixelOfEverySecondRow)
{
  Open(D3DFMT_X8R8G8B8, 32, true);
  Fill<DWORD>(&Pixel32);
  ASSERT_TRUE(m_pCapture->Create(0, kWidth / 2, kHeight / 2));
  m_pCapture->Capture();
  Frame();
  ASSERT_TRUE(m_pCapture->IsReady());
  // Output pixel (x, y) comes from source pixel (2x, 2y), without averaging: (5, 3) reads (10, 6)
  // and gives 10, 6, 16.
  for (UINT y = 0; y < kHeight / 2; y++)
    for (UINT x = 0; x < kWidth / 2; x++)
      ASSERT_EQ(Pixel(kWidth / 2, x, y), (std::vector<int>{int(2 * x), int(2 * y), int((2 * x + 2 * y) & 0xFF), 0xFF}));

  // Larger than the back buffer: the first row and column repeat.
  m_pCapture->Create(0, kWidth * 2, kHeight);
  m_pCapture->Capture();
  EXPECT_FALSE(m_pCapture->IsReady());
  Frame();
  ASSERT_TRUE(m_pCapture->IsReady());
  // The expected values fit a whole-number step: 64 / 128 is 0, so column 100 still reads column
  // 0, while the unchanged height keeps row 5. That source pixel is 0, 5, 5.
  EXPECT_EQ(Pixel(kWidth * 2, 100, 5), (std::vector<int>{0, 5, 5, 0xFF}));
}

TEST_F(TCaptureTest, Pixels565AreWidenedToEightBits)
{
  Open(D3DFMT_R5G6B5, 16, false);
  Fill<WORD>([](UINT x, UINT) -> WORD {
    // White, pure red, green and blue, and 0x8410, which has 16 of 31 in red and blue and 32 of 63
    // in green.
    static const WORD s_aPixels[5] = {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410};
    return s_aPixels[x % 5];
  });
  ASSERT_TRUE(m_pCapture->Create(0, kWidth, kHeight));
  m_pCapture->Capture();
  Frame();
  ASSERT_TRUE(m_pCapture->IsReady());
  EXPECT_EQ(Pixel(kWidth, 0, 3), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(kWidth, 1, 3), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(kWidth, 2, 3), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(kWidth, 3, 3), (std::vector<int>{0, 0, 255, 255}));
  // Scaled with integer division: 16 x 255 / 31 = 131 and 32 x 255 / 63 = 129. The two results
  // differ because green has one bit more.
  EXPECT_EQ(Pixel(kWidth, 4, 3), (std::vector<int>{16 * 255 / 31, 32 * 255 / 63, 16 * 255 / 31, 255}));
}

TEST_F(TCaptureTest, Pixels555IgnoreTheirTopBit)
{
  Open(D3DFMT_X1R5G5B5, 16, true);
  Fill<WORD>([](UINT x, UINT) -> WORD {
    // The first and third values have the top bit set and the others don't, yet alpha must be 255
    // for all four. The last has only blue at 16, which widens to 131.
    static const WORD s_aPixels[4] = {0xFFFF, 0x7C00, 0x83E0, 0x0010};
    return s_aPixels[x % 4];
  });
  ASSERT_TRUE(m_pCapture->Create(0, kWidth, kHeight));
  m_pCapture->Capture();
  Frame();
  ASSERT_TRUE(m_pCapture->IsReady());
  EXPECT_EQ(Pixel(kWidth, 0, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(kWidth, 1, 0), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(kWidth, 2, 0), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(kWidth, 3, 0), (std::vector<int>{0, 0, 16 * 255 / 31, 255}));
}

TEST_F(TCaptureTest, OtherFormatsAndFailuresLeaveNoDataAndAWarning)
{
  Open(D3DFMT_X4R4G4B4, 16, true);
  TLogRecord oLog;
  ASSERT_TRUE(m_pCapture->Create(0, kWidth, kHeight));
  m_pCapture->Capture();
  Frame();
  EXPECT_FALSE(m_pCapture->IsReady());
  // One failed capture writes two lines: the first names the format, the second reports that the
  // read as a whole failed.
  EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning), (std::vector<std::string>{"TRenderCaptureD3D: unsupported back buffer format 30\n",
                                                                           "TRenderCaptureD3D: couldn't read the back buffer\n"}));
  // A failed capture is not asked again.
  Frame();
  EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning).size(), 2u);
}

TEST_F(TCaptureTest, AFailedCopyLeavesNoData)
{
  Open(D3DFMT_X8R8G8B8, 32, true);
  TLogRecord oLog;
  ASSERT_TRUE(m_pCapture->Create(0, kWidth, kHeight));
  // The three device calls that reading the back buffer needs. Each is made to fail once, giving
  // one warning per round.
  for (const char* szMethod : {"IDirect3DDevice8::GetBackBuffer", "IDirect3DDevice8::CreateImageSurface", "IDirect3DDevice8::CopyRects"})
  {
    m_pCapture->Capture();
    D3D8Layer::FailNext(szMethod, D3DERR_INVALIDCALL);
    Frame();
    EXPECT_FALSE(m_pCapture->IsReady()) << szMethod;
  }
  EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning).size(), 3u);
  // The image surfaces were all given back.
  m_pCapture->Capture();
  Frame();
  EXPECT_TRUE(m_pCapture->IsReady());
}

TEST_F(TCaptureTest, AZeroSizeCaptureIsRefused)
{
  Open(D3DFMT_X8R8G8B8, 32, true);
  TLogRecord oLog;
  // A width or height of zero fails in Create with a warning. The capture and frame that follow
  // produce neither data nor a further warning, so two refusals make two lines.
  EXPECT_FALSE(m_pCapture->Create(0, 0, kHeight));
  m_pCapture->Capture();
  Frame();
  EXPECT_FALSE(m_pCapture->IsReady());
  EXPECT_FALSE(m_pCapture->Create(0, kWidth, 0));
  m_pCapture->Capture();
  Frame();
  EXPECT_FALSE(m_pCapture->IsReady());
  EXPECT_EQ(oLog.Lines(TUtil::LogType_Warning).size(), 2u);
}

TEST_F(TCaptureTest, CapturingAgainStartsOverAndTheLastRequestWins)
{
  Open(D3DFMT_X8R8G8B8, 32, true);
  Fill<DWORD>(&Pixel32);
  ASSERT_TRUE(m_pCapture->Create(0, kWidth, kHeight));
  m_pCapture->Capture();
  Frame();
  ASSERT_TRUE(m_pCapture->IsReady());
  // The old pixels are dropped as soon as a new capture is asked for, not when the next frame
  // replaces them.
  m_pCapture->Capture();
  EXPECT_FALSE(m_pCapture->IsReady());
  EXPECT_EQ(m_pCapture->GetData(), nullptr);

  // A second capture replaces the pending one.
  std::unique_ptr<TRenderCaptureD3D> pOther(static_cast<TRenderCaptureD3D*>(m_pRenderer->CreateCapture()));
  pOther->Create(0, 1, 1);
  // There is only one pending slot, so this request pushes out that of m_pCapture, which stays
  // without data after the frame.
  pOther->Capture();
  Frame();
  EXPECT_FALSE(m_pCapture->IsReady());
  ASSERT_TRUE(pOther->IsReady());
  // A 1 x 1 capture samples the top left pixel, whose position gives 0, 0, 0.
  EXPECT_EQ(std::vector<int>(pOther->GetData(), pOther->GetData() + 4), (std::vector<int>{0, 0, 0, 0xFF}));

  // A destroyed pending capture leaves the slot.
  pOther->Capture();
  // Destroying a capture must clear the static slot if it points to it; otherwise the end of the
  // next scene would use a deleted object.
  pOther.reset();
  EXPECT_EQ(TRenderCaptureD3D::ms_pPendingCapture, nullptr);
  Frame();

  // Through the interface: Destroy frees the pixels.
  TRenderCapture* pCapture = m_pRenderer->CreateCapture();
  pCapture->Create(0, 2, 2);
  pCapture->Capture();
  Frame();
  EXPECT_TRUE(pCapture->IsReady());
  m_pRenderer->DestroyCapture(pCapture);
}
