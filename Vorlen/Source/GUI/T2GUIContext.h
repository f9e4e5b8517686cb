// One GUI: its renderer (not owned), a root element tree and an overlay tree
// drawn after it.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2GUIElement;
class T2GUIRenderer;

class T2GUIContext
{
public:
  // The default root and the overlay root: plain elements of 640 x 512.
  T2GUIContext();
  // Deletes the two roots, not the renderer.
  ~T2GUIContext();
  T2GUIContext(const T2GUIContext&) = delete;
  T2GUIContext& operator=(const T2GUIContext&) = delete;

  void SetRenderer(T2GUIRenderer* a_pRenderer) { m_pRenderer = a_pRenderer; }
  T2GUIRenderer* GetRenderer() const { return m_pRenderer; }
  T2GUIElement* GetRootElement() const { return m_pRootElement; }
  T2GUIElement* GetOverlayRootElement() const { return m_pOverlayElement; }

  // Both trees in one renderer scene; nothing without a root or a renderer.
  void Render();

private:
  T2GUIRenderer* m_pRenderer;
  T2GUIElement* m_pRootElement;
  T2GUIElement* m_pDefaultRootElement;
  T2GUIElement* m_pOverlayElement;
};

}  // namespace Vorlen
