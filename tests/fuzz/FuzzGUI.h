// The GUI readers' targets: a current GUI context drawn by a recording GUI
// renderer that only counts its calls, with textures of the given names,
// for the length of the scope.
#pragma once

#include <initializer_list>

#include "support/TRecordingGUIRenderer.h"

namespace fuzz {

class GUIScope
{
public:
  GUIScope(std::initializer_list<const char*> a_oTextures, Vorlen::TUINT32 a_uiWidth, Vorlen::TUINT32 a_uiHeight)
  {
    m_oRenderer.SetKeepCalls(false);
    for (const char* szTexture : a_oTextures) m_oRenderer.AddTexture(szTexture, a_uiWidth, a_uiHeight);
    Vorlen::T2GUI::CreateContext()->SetRenderer(&m_oRenderer);
  }
  ~GUIScope() { Vorlen::T2GUI::DestroyContext(); }
  GUIScope(const GUIScope&) = delete;
  GUIScope& operator=(const GUIScope&) = delete;

  testsupport::TRecordingGUIRenderer& Renderer() { return m_oRenderer; }

private:
  testsupport::TRecordingGUIRenderer m_oRenderer;
};

}  // namespace fuzz
