/*
 * Builds two root elements, then ticks and draws their trees, the overlay second so that it lies
 * on top. Drawing fetches the renderer through T2GUI, as the elements do, so this context should
 * be the current one.
 */
#include "GUI/T2GUIContext.h"

#include "GUI/T2GUI.h"
#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIRenderer.h"

namespace Vorlen {

namespace T2GUIContextRoots {

constexpr TFLOAT kWidth = 640.0f;
constexpr TFLOAT kHeight = 512.0f;

T2GUIElement* Create()
{
  T2GUIElement* pElement = new (std::nothrow) T2GUIElement;
  if (!pElement) return TNULL;
  pElement->SetDimensions(kWidth, kHeight);
  pElement->SetTransform(0.0f, 0.0f, 0.0f);
  return pElement;
}

void Draw(T2GUIElement* a_pElement)
{
  // PreRender pushes the root's transform and PostRender pops it, so the children must be drawn
  // between them. Visibility of the root itself is not asked.
  a_pElement->PreRender();
  a_pElement->Render();
  a_pElement->PostRender();
}

}  // namespace T2GUIContextRoots

T2GUIContext::T2GUIContext() : m_pRenderer(TNULL), m_pRootElement(TNULL), m_pDefaultRootElement(TNULL), m_pOverlayElement(TNULL)
{
  m_pDefaultRootElement = T2GUIContextRoots::Create();
  m_pOverlayElement = T2GUIContextRoots::Create();
  m_pRootElement = m_pDefaultRootElement;
}

T2GUIContext::~T2GUIContext()
{
  // m_pRootElement is not deleted, as it points to the default root.
  delete m_pOverlayElement;
  delete m_pDefaultRootElement;
}

void T2GUIContext::Tick(TFLOAT a_fDeltaTime)
{
  if (m_pRootElement) m_pRootElement->Tick(a_fDeltaTime);
  if (m_pOverlayElement) m_pOverlayElement->Tick(a_fDeltaTime);
}

void T2GUIContext::Render()
{
  if (!m_pRootElement) return;
  T2GUIRenderer* pRenderer = T2GUI::GetRenderer();
  if (!pRenderer) return;
  pRenderer->BeginScene();
  T2GUIContextRoots::Draw(m_pRootElement);
  if (m_pOverlayElement) T2GUIContextRoots::Draw(m_pOverlayElement);
  pRenderer->EndScene();
}

}  // namespace Vorlen
