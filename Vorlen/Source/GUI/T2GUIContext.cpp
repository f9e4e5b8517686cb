#include "GUI/T2GUIContext.h"

#include "GUI/T2GUIElement.h"
#include "GUI/T2GUIRenderer.h"

namespace Vorlen {

namespace {

constexpr TFLOAT kRootWidth = 640.0f;
constexpr TFLOAT kRootHeight = 512.0f;

T2GUIElement* CreateRoot()
{
  T2GUIElement* pElement = new T2GUIElement;
  if (!pElement) return TNULL;
  pElement->SetDimensions(kRootWidth, kRootHeight);
  pElement->SetTransform(0.0f, 0.0f, 0.0f);
  return pElement;
}

}  // namespace

T2GUIContext::T2GUIContext() : m_pRenderer(TNULL), m_pRootElement(TNULL), m_pDefaultRootElement(TNULL), m_pOverlayElement(TNULL)
{
  m_pDefaultRootElement = CreateRoot();
  m_pOverlayElement = CreateRoot();
  m_pRootElement = m_pDefaultRootElement;
}

T2GUIContext::~T2GUIContext()
{
  delete m_pOverlayElement;
  delete m_pDefaultRootElement;
}

void T2GUIContext::Render()
{
  if (!m_pRootElement || !m_pRenderer) return;
  m_pRenderer->BeginScene();
  m_pRootElement->PreRender();
  m_pRootElement->Render();
  m_pRootElement->PostRender();
  if (m_pOverlayElement)
  {
    m_pOverlayElement->PreRender();
    m_pOverlayElement->Render();
    m_pOverlayElement->PostRender();
  }
  m_pRenderer->EndScene();
}

}  // namespace Vorlen
