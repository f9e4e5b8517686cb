/*
 * Copies the Direct3D 8 back buffer into a block of four bytes per pixel, red first. Capture
 * merely puts the object in a static slot; ProcessPendingCapture later empties that slot and runs
 * ReadBackBuffer, which allocates and fills the pixels. The slot holds a plain pointer, so the
 * destructor has to clear it when it names the dying object.
 */
#include "Platform/DX8/TRenderCaptureD3D.h"

#include <cstring>

#include "Core/TMemory.h"
#include "Vorlen/TUtil.h"

namespace Vorlen {

TRenderCaptureD3D* TRenderCaptureD3D::ms_pPendingCapture = TNULL;

namespace {

enum PixelKind
{
  PIXEL_32,
  PIXEL_565,
  PIXEL_555,
};

}  // namespace

TRenderCaptureD3D::TRenderCaptureD3D() : m_pData(TNULL), m_uiFormat(0), m_uiWidth(0), m_uiHeight(0) {}

TRenderCaptureD3D::~TRenderCaptureD3D()
{
  if (ms_pPendingCapture == this) ms_pPendingCapture = TNULL;
  FreeData();
}

TBOOL TRenderCaptureD3D::Create(TUINT32 a_uiFormat, TUINT32 a_uiWidth, TUINT32 a_uiHeight)
{
  m_uiFormat = a_uiFormat;
  m_uiWidth = a_uiWidth;
  m_uiHeight = a_uiHeight;
  // The read divides the back buffer's size by these.
  return a_uiWidth != 0 && a_uiHeight != 0;
}

void TRenderCaptureD3D::Destroy()
{
  FreeData();
}

TBOOL TRenderCaptureD3D::Capture()
{
  FreeData();
  ms_pPendingCapture = this;
  return TTRUE;
}

TBOOL TRenderCaptureD3D::Update()
{
  return TTRUE;
}

void TRenderCaptureD3D::FreeData()
{
  if (m_pData)
  {
    TFree(m_pData);
    m_pData = TNULL;
  }
}

void TRenderCaptureD3D::ProcessPendingCapture(IDirect3DDevice8* a_pDevice)
{
  TRenderCaptureD3D* pCapture = ms_pPendingCapture;
  if (!pCapture) return;
  // Emptied before the read, so a failed read is not tried again next frame; Capture must be
  // called anew.
  ms_pPendingCapture = TNULL;
  if (!pCapture->ReadBackBuffer(a_pDevice)) TUtil::Log(TUtil::LogType_Warning, "TRenderCaptureD3D: couldn't read the back buffer\n");
}

TBOOL TRenderCaptureD3D::ReadBackBuffer(IDirect3DDevice8* a_pDevice)
{
  if (!a_pDevice || m_uiWidth == 0 || m_uiHeight == 0) return TFALSE;
  // The pixels must fit one engine allocation.
  if (TUINT64(m_uiWidth) * m_uiHeight * 4 > 0xFFFFFFFFull) return TFALSE;

  IDirect3DSurface8* pBackBuffer = TNULL;
  if (FAILED(a_pDevice->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer)) || !pBackBuffer) return TFALSE;

  D3DSURFACE_DESC oDesc;
  memset(&oDesc, 0, sizeof(oDesc));
  pBackBuffer->GetDesc(&oDesc);

  PixelKind eKind;
  switch (oDesc.Format)
  {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8R8G8B8: eKind = PIXEL_32; break;
    case D3DFMT_R5G6B5: eKind = PIXEL_565; break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: eKind = PIXEL_555; break;
    default:
      TUtil::Log(TUtil::LogType_Warning, "TRenderCaptureD3D: unsupported back buffer format %d\n", int(oDesc.Format));
      pBackBuffer->Release();
      return TFALSE;
  }

  // Direct3D 8 lets a back buffer be locked only if it was created lockable, so the pixels go
  // through a system memory surface. CopyRects does not convert, hence the same format.
  IDirect3DSurface8* pImage = TNULL;
  if (FAILED(a_pDevice->CreateImageSurface(oDesc.Width, oDesc.Height, oDesc.Format, &pImage)) || !pImage)
  {
    pBackBuffer->Release();
    return TFALSE;
  }

  const HRESULT hCopy = a_pDevice->CopyRects(pBackBuffer, TNULL, 0, pImage, TNULL);
  pBackBuffer->Release();

  D3DLOCKED_RECT oLocked;
  if (FAILED(hCopy) || FAILED(pImage->LockRect(&oLocked, TNULL, D3DLOCK_READONLY)))
  {
    pImage->Release();
    return TFALSE;
  }

  // Cannot overflow, since the 64-bit test above has bounded this product.
  const TUINT32 uiSize = m_uiWidth * 4 * m_uiHeight;
  m_pData = static_cast<TUINT8*>(TMalloc(uiSize));
  if (!m_pData)
  {
    pImage->UnlockRect();
    pImage->Release();
    return TFALSE;
  }
  // The loop below writes three bytes per pixel; the fourth, alpha, keeps its 255 from here.
  memset(m_pData, 0xFF, uiSize);

  const TUINT32 uiPixelSize = eKind == PIXEL_32 ? 4 : 2;
  // Whole steps between samples: a buffer 640 wide read at 320 gives 2, so columns 0, 2, 4 up to
  // 638 are taken.
  const TUINT32 uiStepX = oDesc.Width / m_uiWidth;
  const TUINT32 uiStepY = oDesc.Height / m_uiHeight;
  const BYTE* pBits = static_cast<const BYTE*>(oLocked.pBits);

  TUINT8* pOut = m_pData;
  for (TUINT32 uiRow = 0; uiRow < m_uiHeight; uiRow++)
  {
    // Rows are found through the pitch, which may be larger than the width times the pixel size.
    const BYTE* pSrcRow = pBits + size_t(uiRow * uiStepY) * size_t(oLocked.Pitch);
    for (TUINT32 uiColumn = 0; uiColumn < m_uiWidth; uiColumn++, pOut += 4)
    {
      const BYTE* pSrc = pSrcRow + size_t(uiColumn * uiStepX) * uiPixelSize;
      if (eKind == PIXEL_32)
      {
        // The source bytes lie in memory as blue, green, red, so the order is turned round.
        pOut[0] = pSrc[2];
        pOut[1] = pSrc[1];
        pOut[2] = pSrc[0];
        continue;
      }
      TUINT16 uiPixel;
      memcpy(&uiPixel, pSrc, sizeof(uiPixel));
      if (eKind == PIXEL_565)
      {
        // Scales each field so that its largest value becomes 255: in five bits, 31 gives 255 and
        // 16 gives 4080 / 31 = 131.
        pOut[0] = TUINT8((uiPixel >> 11) * 255 / 31);
        pOut[1] = TUINT8(((uiPixel >> 5) & 63) * 255 / 63);
        pOut[2] = TUINT8((uiPixel & 31) * 255 / 31);
      }
      else
      {
        pOut[0] = TUINT8(((uiPixel >> 10) & 31) * 255 / 31);
        pOut[1] = TUINT8(((uiPixel >> 5) & 31) * 255 / 31);
        pOut[2] = TUINT8((uiPixel & 31) * 255 / 31);
      }
    }
  }

  pImage->UnlockRect();
  pImage->Release();
  return TTRUE;
}

}  // namespace Vorlen
