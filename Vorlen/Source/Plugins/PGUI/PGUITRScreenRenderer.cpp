/*
 * Ties one GUI screen to one viewport and drives the screen through static stage functions.
 * SetViewport and SetScreen may come in either order: both call UpdateScale, which does nothing
 * until viewport, screen and a display context of the right class are there. Within a frame
 * OnBeginRender opens the display context's frame, OnRender draws and OnEndRender closes it, so
 * they belong in that order. Screen and render object are borrowed and not destroyed here.
 */
#include "Plugins/PGUI/PGUITRScreenRenderer.h"

#include "Plugins/PGUI/PGUIRenderObject.h"
#include "Plugins/PGUI/PGUITRDisplayContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"
#include "TGUI/TGUIScreen.h"

using namespace Vorlen;

TViewport* PGUITRScreenRenderer::SetViewport(TViewport* a_pViewport)
{
  if (m_pRenderObject) m_pRenderObject->SetViewport(a_pViewport);
  UpdateScale();
  return a_pViewport;
}

TGUIScreen* PGUITRScreenRenderer::SetScreen(TGUIScreen* a_pScreen)
{
  TGUIScreen* pPrevious = m_pScreen;
  m_pScreen = a_pScreen;
  UpdateScale();
  return pPrevious;
}

TViewport* PGUITRScreenRenderer::GetViewport() const
{
  return m_pRenderObject ? m_pRenderObject->GetViewport() : TNULL;
}

TRenderInterface* PGUITRScreenRenderer::GetRenderInterface() const
{
  return GetViewport() ? TRenderInterface::GetSingleton() : TNULL;
}

// Runs only from the two setters, so a viewport or screen that changes size later needs one of
// them called again. A 1280 wide viewport over a 640 wide screen gives a scale of 2.
void PGUITRScreenRenderer::UpdateScale()
{
  TViewport* pViewport = GetViewport();
  if (!pViewport || !m_pScreen) return;
  TGUIDisplayContext* pBase = m_pScreen->GetDisplayContext();
  if (!pBase || !pBase->IsA(&TGetClass(PGUITRDisplayContext))) return;
  PGUITRDisplayContext* pContext = static_cast<PGUITRDisplayContext*>(pBase);
  const TINT16 iWidth = TINT16(m_pScreen->GetWidth());
  const TINT16 iHeight = TINT16(m_pScreen->GetHeight());
  // A screen size of 0 keeps the old scale instead of dividing by zero.
  if (iWidth != 0) pContext->SetScaleX(pViewport->GetWidth() / TFLOAT(iWidth));
  if (iHeight != 0) pContext->SetScaleY(pViewport->GetHeight() / TFLOAT(iHeight));
}

TBOOL PGUITRScreenRenderer::OnBegin(PGUITRScreenRenderer*, TViewport*, TINT32)
{
  return TTRUE;
}

TBOOL PGUITRScreenRenderer::OnBeginRender(PGUITRScreenRenderer* a_pRenderer, TViewport*, TINT32)
{
  if (a_pRenderer && a_pRenderer->m_pScreen && a_pRenderer->m_pScreen->GetDisplayContext())
    a_pRenderer->m_pScreen->GetDisplayContext()->BeginFrame();
  return TTRUE;
}

TBOOL PGUITRScreenRenderer::OnRender(PGUITRScreenRenderer* a_pRenderer, TViewport*, TINT32)
{
  if (!a_pRenderer || !a_pRenderer->m_pScreen) return TTRUE;
  if (a_pRenderer->m_pRenderObject && a_pRenderer->m_pRenderObject->GetIndex() == 0)
    a_pRenderer->m_pScreen->Render();
  else
    a_pRenderer->m_pScreen->ContinueRender();
  return TTRUE;
}

TBOOL PGUITRScreenRenderer::OnEndRender(PGUITRScreenRenderer* a_pRenderer, TViewport*, TINT32)
{
  if (a_pRenderer && a_pRenderer->m_pScreen && a_pRenderer->m_pScreen->GetDisplayContext())
    a_pRenderer->m_pScreen->GetDisplayContext()->EndFrame();
  return TTRUE;
}
