// The game's main viewport: a viewport with the Direct3D 8 platform part of
// its own.
#pragma once

#include "Render/TViewport.h"

namespace Vorlen {

class TViewportHAL : public TViewport
{
public:
  explicit TViewportHAL(TBOOL a_bConnectDefaultHandlers);
  ~TViewportHAL() override;

  void BeginSKU() override;
  void EndSKU() override;
  void ChangeSKU(TUINT32 a_uiEvent) override;
};

}  // namespace Vorlen
