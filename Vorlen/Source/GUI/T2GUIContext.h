// One GUI: its renderer (not owned), the root of the main element tree and an
// overlay root ticked and drawn after it. Both roots are plain elements of
// 640 x 512 that the context owns.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class T2GUIElement;
class T2GUIRenderer;

class T2GUIContext
{
public:
  // The two roots, 640 x 512 with the identity transform; no renderer.
  T2GUIContext();
  // Deletes the overlay root, then the default root; not the renderer.
  ~T2GUIContext();
  T2GUIContext(const T2GUIContext&) = delete;
  T2GUIContext& operator=(const T2GUIContext&) = delete;

  void SetRenderer(T2GUIRenderer* a_pRenderer) { m_pRenderer = a_pRenderer; }
  T2GUIRenderer* GetRenderer() const { return m_pRenderer; }
  T2GUIElement* GetRootElement() const { return m_pRootElement; }
  T2GUIElement* GetOverlayElement() const { return m_pOverlayElement; }

  // The root (when there is one), then the overlay root.
  void Tick(TFLOAT a_fDeltaTime);
  // Both trees in one scene of the current context's renderer; nothing
  // without a root or a renderer.
  void Render();

private:
  T2GUIRenderer* m_pRenderer;
  T2GUIElement* m_pRootElement;
  T2GUIElement* m_pDefaultRootElement;
  T2GUIElement* m_pOverlayElement;
};

}  // namespace Vorlen
