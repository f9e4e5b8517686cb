// The screen of 3D model views over the GUI: one at most, reached through
// GetInstance (null while none exists); its drawing can be switched off.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class AGUI2ModelRendererScreen
{
public:
  AGUI2ModelRendererScreen()
  {
    if (!ms_pInstance) ms_pInstance = this;
  }
  ~AGUI2ModelRendererScreen()
  {
    if (ms_pInstance == this) ms_pInstance = TNULL;
  }
  AGUI2ModelRendererScreen(const AGUI2ModelRendererScreen&) = delete;
  AGUI2ModelRendererScreen& operator=(const AGUI2ModelRendererScreen&) = delete;

  static AGUI2ModelRendererScreen* GetInstance() { return ms_pInstance; }
  void SetRenderEnabled(Vorlen::TBOOL a_bEnabled) { m_bRenderEnabled = a_bEnabled; }
  Vorlen::TBOOL IsRenderEnabled() const { return m_bRenderEnabled; }

private:
  Vorlen::TBOOL m_bRenderEnabled = TTRUE;
  static inline AGUI2ModelRendererScreen* ms_pInstance = TNULL;
};
