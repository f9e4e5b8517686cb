// The back end's versions of the objects the neutral renderer makes.
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TRenderCaptureD3D.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

TRenderContext* TRenderD3DInterface::CreateRenderContext()
{
  return new TRenderContextD3D(this);
}

void TRenderD3DInterface::SetIndexPrimitiveTransforms()
{
  // The current context's projection, and its model-view as the world.
  TRenderContext* pContext = GetCurrentContext();
  if (!pContext || !m_pDirect3DDevice) return;
  TRenderContextD3D* pContextD3D = TRenderContextD3D::Upcast(pContext);
  m_pDirect3DDevice->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(&pContextD3D->GetProjectionMatrix()));
  m_pDirect3DDevice->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&pContextD3D->GetModelViewMatrix()));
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
