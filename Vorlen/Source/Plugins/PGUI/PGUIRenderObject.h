// What the screen renderer draws into: a viewport of the GUI host and its
// index among the host's viewports. The host's render objects derive from
// it; deleting one deletes its viewport.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TViewport;
}

class PGUIRenderObject
{
public:
  PGUIRenderObject(Vorlen::TUINT32 a_uiIndex, Vorlen::TViewport* a_pViewport) : m_uiIndex(a_uiIndex), m_pViewport(a_pViewport) {}
  virtual ~PGUIRenderObject();
  PGUIRenderObject(const PGUIRenderObject&) = delete;
  PGUIRenderObject& operator=(const PGUIRenderObject&) = delete;

  Vorlen::TUINT32 GetIndex() const { return m_uiIndex; }
  Vorlen::TViewport* GetViewport() const { return m_pViewport; }
  void SetViewport(Vorlen::TViewport* a_pViewport) { m_pViewport = a_pViewport; }

private:
  Vorlen::TUINT32 m_uiIndex;
  Vorlen::TViewport* m_pViewport;
};
