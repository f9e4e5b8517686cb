// The Direct3D 8 back-buffer capture. One capture at a time is pending; the
// render interface's EndScene reads the back buffer into it after the device
// scene ends and before the frame is presented.
#pragma once

#include "D3D8/D3D8.h"
#include "Render/TRenderCapture.h"

namespace Vorlen {

class TRenderCaptureD3D : public TRenderCapture
{
public:
  TRenderCaptureD3D();
  // Leaves the pending slot when it is there.
  ~TRenderCaptureD3D() override;

  // Allocates nothing; a width or height of 0 is refused.
  TBOOL Create(TUINT32 a_uiFormat, TUINT32 a_uiWidth, TUINT32 a_uiHeight) override;
  void Destroy() override;
  // Frees earlier pixels and becomes the pending capture (replacing another).
  TBOOL Capture() override;
  TBOOL Update() override;
  TBOOL IsReady() override { return m_pData != TNULL; }
  TUINT8* GetData() override { return m_pData; }
  void FreeData() override;

  // Fills the pending capture, if any, from the device's back buffer.
  static void ProcessPendingCapture(IDirect3DDevice8* a_pDevice);
  // Nearest samples of back buffer 0 at the capture's size.
  TBOOL ReadBackBuffer(IDirect3DDevice8* a_pDevice);

  TUINT32 GetFormat() const { return m_uiFormat; }
  TUINT32 GetWidth() const { return m_uiWidth; }
  TUINT32 GetHeight() const { return m_uiHeight; }

  static TRenderCaptureD3D* ms_pPendingCapture;

private:
  TUINT8* m_pData;
  TUINT32 m_uiFormat;
  TUINT32 m_uiWidth;
  TUINT32 m_uiHeight;
};

}  // namespace Vorlen
