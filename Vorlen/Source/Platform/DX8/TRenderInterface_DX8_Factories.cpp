// The back end's versions of the objects the neutral renderer makes.
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TRenderCaptureD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Render/TRenderContext.h"

namespace Vorlen {

TRenderContext* TRenderD3DInterface::CreateRenderContext()
{
  // The neutral context until the Direct3D context is built.
  return new TRenderContext;
}

void TRenderD3DInterface::SetIndexPrimitiveTransforms()
{
  // The neutral context carries no matrices: projection and world stay as
  // they are.
}

TRenderCapture* TRenderD3DInterface::CreateCapture()
{
  return new TRenderCaptureD3D;
}

void TRenderD3DInterface::DestroyCapture(TRenderCapture* a_pCapture)
{
  if (!a_pCapture) return;
  a_pCapture->Destroy();
  delete a_pCapture;
}

TObject* TRenderD3DInterface::CreateUnknown(const char*, TINT32, TINT32, TINT32)
{
  return TNULL;
}

// Models are made by the model code of the Direct3D back end.
void TRenderD3DInterface::CreateModelZMV(TZMV*, TBOOL) {}

void TRenderD3DInterface::CreateModelZMVFile(const char*, TBOOL) {}

void TRenderD3DInterface::CreateModelKVZ(const char*, TBOOL, TKVZ*, TUINT8) {}

TDebugText* TRenderD3DInterface::CreateDebugText()
{
  // A second one replaces the first.
  DestroyDebugText();
  TDebugD3DText* pText = InitDebugText(this, 0);
  SetDebugText(pText);
  return pText;
}

void TRenderD3DInterface::DestroyDebugText()
{
  if (TDebugText* pText = GetDebugText())
  {
    pText->Destroy();
    SetDebugText(TNULL);
  }
}

}  // namespace Vorlen
