// What drawing through the Sys shader family needs in a test: its vertex
// factory on the program's renderer, and a Direct3D context of 640 x 480 with
// a perspective projection, made current.
#pragma once

#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Render/TRenderInterface.h"

namespace testsupport {

// Made once for the program's renderer.
inline void EnsureSysVertexFactory(Vorlen::TRenderInterface* a_pRenderer)
{
  using namespace Vorlen;
  if (a_pRenderer->GetSystemResource(TRenderInterface::SYSRESOURCE_VFSYSVNDUV1)) return;
  auto* pFactory = static_cast<TVertexFactoryResource*>(a_pRenderer->CreateResource(&TGetClass(TVertexFactoryResource), "VFSYSVNDUV1", TNULL));
  a_pRenderer->SetResourceExplicit(pFactory, TRenderInterface::SYSRESOURCE_VFSYSVNDUV1);
  TVertexFactoryFormat oFormat;
  oFormat.m_uiNumStreams = 1;
  oFormat.m_aStreams[0].m_uiVertexSize = 24;
  pFactory->Create(&oFormat, 60000, 0);
}

// The new context, current; the one it replaced in a_rpPrevious.
inline Vorlen::TRenderContextD3D* MakeCurrentDrawingContext(Vorlen::TRenderInterface* a_pRenderer, Vorlen::TRenderContext*& a_rpPrevious)
{
  using namespace Vorlen;
  auto* pContext = new TRenderContextD3D(a_pRenderer);
  a_rpPrevious = a_pRenderer->GetCurrentContext();
  a_pRenderer->SetCurrentRenderContext(pContext);
  TRenderContext::VIEWPORTPARAMS oViewport = {0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f};
  pContext->SetViewportParameters(oViewport);
  TRenderContext::PROJECTIONPARAMS oProjection;
  oProjection.SetFromFOV(640.0f, 480.0f, 0.6f, 1.0f, 400.0f);
  pContext->SetProjectionParams(oProjection);
  pContext->SetCameraMode(0);
  return pContext;
}

}  // namespace testsupport
