// The game's main viewport: a viewport with the Direct3D 8 platform part of
// its own.
#pragma once

#include "Render/TViewport.h"

namespace Vorlen {

class TViewportHAL : public TViewport
{
public:
  explicit TViewportHAL(TBOOL a_bConnectDefaultHandlers);
  TViewportHAL(const TViewportHAL& a_rOther) : TViewport(a_rOther) {}
  TViewportHAL& operator=(const TViewportHAL& a_rOther)
  {
    TViewport::operator=(a_rOther);
    return *this;
  }
  ~TViewportHAL() override;

  void BeginSKU() override;
  void EndSKU() override;
  void ChangeSKU(TUINT32 a_uiEvent) override;
};

}  // namespace Vorlen
