/*
 * Builds a viewport the size of the display and lets a Pass object route drawing through it with
 * the renderer's camera for as long as the object lives. The constructor saves the current context
 * and the overlay context's camera before replacing them, and the destructor puts them back.
 * m_pContext links the two: it is set only when the pass really began.
 */
#include "MiniGame/AMiniGameOverlay.h"

#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/ARenderer.h"
#include "Render/TCameraObject.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"

using namespace Vorlen;

namespace AMiniGameOverlay {

TViewport* CreateViewport()
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  if (!pRender) return TNULL;
  TRenderInterface::DISPLAYPARAMS* pDisplay = pRender->GetCurrentDisplayParams();
  TViewport* pViewport = new TViewport(TTRUE);
  pViewport->SetX(0.0f);
  pViewport->SetY(0.0f);
  pViewport->SetWidth(pDisplay ? TFLOAT(pDisplay->uiWidth) : 640.0f);
  pViewport->SetHeight(pDisplay ? TFLOAT(pDisplay->uiHeight) : 480.0f);
  pViewport->SetMinZ(0.2f);
  pViewport->SetMaxZ(1.0f);
  pViewport->AllowBackgroundClear(TFALSE);
  pViewport->AllowDepthClear(TTRUE);
  pViewport->Enable(TTRUE);
  pViewport->EnableDefaultBeginRender(TTRUE);
  return pViewport;
}

Pass::Pass(TViewport* a_pViewport) : m_pViewport(a_pViewport), m_pContext(TNULL), m_pPreviousContext(TNULL), m_pSavedCamera(TNULL)
{
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  ARenderer* pRenderer = ARenderer::GetSingleton();
  TRenderContext* pContext = m_pViewport ? m_pViewport->GetRenderContext() : TNULL;
  // Everything needed is checked before the first change, so a pass refused here has nothing for
  // the destructor to undo.
  if (!pRender || !pRenderer || !pContext || !pRenderer->GetCameraObject()) return;
  m_pContext = pContext;
  TRenderD3DInterface::FlushShaders();
  m_pPreviousContext = pRender->GetCurrentContext();
  pRender->GetTransforms().Push();
  m_pViewport->Begin();
  pRender->SetCurrentRenderContext(pContext);
  m_pSavedCamera = pContext->GetCameraObject();
  pContext->SetCameraObject(pRenderer->GetCameraObject());
  pRenderer->GetCameraObject()->Render();
  // Overwrites only the entry pushed above; the caller's matrix lies beneath it and returns with
  // the destructor's Pop.
  pRender->GetTransforms().Top() = pContext->GetWorldViewMatrix();
}

Pass::~Pass()
{
  if (!m_pContext) return;
  TRenderInterface* pRender = TRenderInterface::GetSingleton();
  // Must pair with the constructor: the camera belongs to the overlay's own context, not to the
  // previous one.
  m_pContext->SetCameraObject(m_pSavedCamera);
  pRender->GetTransforms().Pop();
  pRender->SetCurrentRenderContext(m_pPreviousContext);
  m_pViewport->End();
  TRenderD3DInterface::FlushShaders();
}

}  // namespace AMiniGameOverlay
