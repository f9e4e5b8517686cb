// A copy of the finished frame in memory as 8-bit RGBA pixels at a requested
// size, for screenshots. The caller asks the render interface for one
// (CreateCapture), sizes it, requests it and polls it on later frames; the
// back end fills it at the end of the next scene.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TRenderCapture
{
public:
  virtual ~TRenderCapture() = default;
  virtual TBOOL Create(TUINT32 a_uiFormat, TUINT32 a_uiWidth, TUINT32 a_uiHeight) = 0;
  virtual void Destroy() = 0;
  virtual TBOOL Capture() = 0;
  virtual TBOOL Update() = 0;
  virtual TBOOL IsReady() = 0;
  // Rows from the top, 4 bytes per pixel: red, green, blue, alpha.
  virtual TUINT8* GetData() = 0;
  virtual void FreeData() = 0;
};

}  // namespace Vorlen
