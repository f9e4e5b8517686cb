// Binds a data-driven GUI screen to one of the host's viewports: keeps the
// display context's scale at the viewport's size over the screen's, and
// draws the screen in four stages. Render object 0 draws the whole screen;
// the others continue from where a suspended drawing stopped.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TGUIScreen;
class TRenderInterface;
class TViewport;
}

class PGUIRenderObject;

class PGUITRScreenRenderer
{
public:
  explicit PGUITRScreenRenderer(PGUIRenderObject* a_pRenderObject) : m_pRenderObject(a_pRenderObject), m_pScreen(TNULL) {}
  PGUITRScreenRenderer(const PGUITRScreenRenderer&) = default;
  PGUITRScreenRenderer& operator=(const PGUITRScreenRenderer&) = default;
  ~PGUITRScreenRenderer() = default;

  Vorlen::TViewport* SetViewport(Vorlen::TViewport* a_pViewport);
  // The previous screen.
  Vorlen::TGUIScreen* SetScreen(Vorlen::TGUIScreen* a_pScreen);
  Vorlen::TViewport* GetViewport() const;
  Vorlen::TGUIScreen* GetScreen() const { return m_pScreen; }
  PGUIRenderObject* GetRenderObject() const { return m_pRenderObject; }
  // The render interface while there is a viewport, else null.
  Vorlen::TRenderInterface* GetRenderInterface() const;

  // The four stages; each returns true and ignores its third value.
  static Vorlen::TBOOL OnBegin(PGUITRScreenRenderer* a_pRenderer, Vorlen::TViewport* a_pViewport, Vorlen::TINT32 a_iValue);
  static Vorlen::TBOOL OnBeginRender(PGUITRScreenRenderer* a_pRenderer, Vorlen::TViewport* a_pViewport, Vorlen::TINT32 a_iValue);
  static Vorlen::TBOOL OnRender(PGUITRScreenRenderer* a_pRenderer, Vorlen::TViewport* a_pViewport, Vorlen::TINT32 a_iValue);
  static Vorlen::TBOOL OnEndRender(PGUITRScreenRenderer* a_pRenderer, Vorlen::TViewport* a_pViewport, Vorlen::TINT32 a_iValue);

private:
  void UpdateScale();

  PGUIRenderObject* m_pRenderObject;
  Vorlen::TGUIScreen* m_pScreen;
};
