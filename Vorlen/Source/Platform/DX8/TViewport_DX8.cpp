// The Direct3D 8 platform part of the viewports.
#include <cmath>

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TViewportHAL.h"
#include "Render/TRenderContext.h"
#include "Render/TViewport.h"

namespace Vorlen {

namespace {

// Truncated towards zero and taken as unsigned, as the device wants it.
DWORD Truncate(TFLOAT a_fValue)
{
  // NaN and infinities become 0, since casting them to an integer is undefined.
  if (!std::isfinite(a_fValue)) return 0;
  // The signed step lets a negative value wrap: -1.5 becomes -1, then 0xFFFFFFFF.
  return DWORD(TINT64(a_fValue));
}

}  // namespace

// Sets the device viewport from the render context and then clears that same rectangle, as far as
// the two clear flags allow. Without a renderer or a render context neither happens.
void TViewport::BeginD3D()
{
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  if (!pRenderer || !m_pRenderContext) return;

  const TRenderContext::VIEWPORTPARAMS& rParams = m_pRenderContext->GetViewportParameters();
  D3DVIEWPORT8 oViewport;
  oViewport.X = Truncate(rParams.fX);
  oViewport.Y = Truncate(rParams.fY);
  oViewport.Width = Truncate(rParams.fWidth);
  oViewport.Height = Truncate(rParams.fHeight);
  // The viewport's own depth range does not reach the device.
  oViewport.MinZ = 0.0f;
  oViewport.MaxZ = 1.0f;
  if (IDirect3DDevice8* pDevice = pRenderer->GetDirect3DDevice()) pDevice->SetViewport(&oViewport);

  TUINT8 uiFlags = 0;
  if (m_bAllowDepthClear) uiFlags |= TRenderD3DInterface::CLEARFLAGS_DEPTH;
  if (m_bAllowBackgroundClear) uiFlags |= TRenderD3DInterface::CLEARFLAGS_TARGET;
  // With both flags off the clear is skipped and the earlier contents stay. Otherwise the call
  // gets the truncated rectangle, so a width of 640.9 clears 640 pixels.
  if (uiFlags != 0)
    pRenderer->ClearRegion(TINT32(oViewport.X), TINT32(oViewport.Y), TINT32(oViewport.Width), TINT32(oViewport.Height), uiFlags,
                           m_BackgroundColour[0], m_BackgroundColour[1], m_BackgroundColour[2], 1.0f, 0);
}

// Counterpart of BeginD3D(); does nothing when no renderer singleton exists.
void TViewport::EndD3D()
{
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->FlushOrderTables();
}

void TViewport::BeginSKU()
{
  BeginD3D();
}

void TViewport::EndSKU()
{
  EndD3D();
}

void TViewport::ChangeSKU(TUINT32) {}

TViewportHAL::TViewportHAL(TBOOL a_bConnectDefaultHandlers) : TViewport(a_bConnectDefaultHandlers) {}

TViewportHAL::~TViewportHAL() = default;

void TViewportHAL::BeginSKU()
{
  BeginD3D();
}

void TViewportHAL::EndSKU()
{
  EndD3D();
}

void TViewportHAL::ChangeSKU(TUINT32) {}

}  // namespace Vorlen
