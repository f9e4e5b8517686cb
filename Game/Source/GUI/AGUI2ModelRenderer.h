// A GUI element that draws 3D models in a viewport of its own; its drawing
// can be switched off.
// Least version: only what its callers need so far.
#pragma once

#include "GUI/T2GUIElement.h"

class AGUI2ModelRenderer : public Vorlen::T2GUIElement
{
public:
  AGUI2ModelRenderer() = default;
  ~AGUI2ModelRenderer() override = default;

  void SetRenderEnabled(Vorlen::TBOOL a_bEnabled) { m_bRenderEnabled = a_bEnabled; }
  Vorlen::TBOOL IsRenderEnabled() const { return m_bRenderEnabled; }

private:
  Vorlen::TBOOL m_bRenderEnabled = TTRUE;
};
