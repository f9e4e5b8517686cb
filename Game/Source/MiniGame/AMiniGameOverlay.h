// A mini-game's drawing in the overlay pass, over the world: a viewport of
// the whole display (depth 0.2 to 1, the depth cleared, the picture kept)
// and a pass that draws in it with the renderer's camera.
//
//   AMiniGameOverlay::Pass oPass(m_pOverlay);
//   if (oPass.IsOpen()) pMesh->Render();
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TCameraObject;
class TRenderContext;
class TViewport;
}  // namespace Vorlen

namespace AMiniGameOverlay {

// A new viewport over the current display (640 x 480 without one); null
// without a renderer. The caller deletes it.
Vorlen::TViewport* CreateViewport();

// Begins the viewport with its render context current, the renderer's
// camera rendered in it and the view on the transform stack; the
// destructor puts back the camera, the stack and the context, ends the
// viewport and flushes the shaders.
class Pass
{
public:
  explicit Pass(Vorlen::TViewport* a_pViewport);
  ~Pass();
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

  // False: nothing was begun (no viewport, renderer or camera).
  Vorlen::TBOOL IsOpen() const { return m_pContext != TNULL; }

private:
  Vorlen::TViewport* m_pViewport;
  Vorlen::TRenderContext* m_pContext;
  Vorlen::TRenderContext* m_pPreviousContext;
  Vorlen::TCameraObject* m_pSavedCamera;
};

}  // namespace AMiniGameOverlay
