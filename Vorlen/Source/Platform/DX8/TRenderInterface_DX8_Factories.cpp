// The back end's versions of the objects the neutral renderer makes.
#include "Platform/DX8/TDebugD3DText.h"
#include "Platform/DX8/TModelHAL.h"
#include "Platform/DX8/TRenderCaptureD3D.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"

namespace Vorlen {

TRenderContext* TRenderD3DInterface::CreateRenderContext()
{
  return new TRenderContextD3D(this);
}

// Loads the fixed-function matrices on the device, which multiplies world, view and projection in
// turn. The view transform is not set here, so whatever view the device holds still applies on top
// of the model-view.
void TRenderD3DInterface::SetIndexPrimitiveTransforms()
{
  // The current context's projection, and its model-view as the world.
  TRenderContext* pContext = GetCurrentContext();
  // Without a current context there are no matrices to read, so the device keeps its earlier
  // transforms.
  if (!pContext || !m_pDirect3DDevice) return;
  TRenderContextD3D* pContextD3D = TRenderContextD3D::Upcast(pContext);
  // The cast reinterprets the matrix in place with no transpose, so its memory layout must match
  // D3DMATRIX.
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
  // Destroy has to come first, while the object still exists. The caller's pointer dangles
  // afterwards.
  a_pCapture->Destroy();
  delete a_pCapture;
}

TObject* TRenderD3DInterface::CreateUnknown(const char*, TINT32, TINT32, TINT32)
{
  return TNULL;
}

// Returns either a model whose Create succeeded or null, never one that failed halfway: a failed
// model is disposed of through its own Delete. The two creators below keep the same contract.
TModel* TRenderD3DInterface::CreateModelZMV(TZMV* a_pZMV, TBOOL a_bLoad)
{
  TModelHAL* pModel = new (std::nothrow) TModelHAL();
  if (!pModel) return TNULL;
  if (pModel->Create(a_pZMV, a_bLoad)) return pModel;
  pModel->Delete();
  return TNULL;
}

TModel* TRenderD3DInterface::CreateModelZMVFile(const char* a_szFileName, TBOOL a_bLoad)
{
  TModelHAL* pModel = new (std::nothrow) TModelHAL();
  if (!pModel) return TNULL;
  if (pModel->Create(a_szFileName, a_bLoad)) return pModel;
  pModel->Delete();
  return TNULL;
}

TModel* TRenderD3DInterface::CreateModelKVZ(const char* a_szName, TBOOL a_bLoad, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength)
{
  TModelHAL* pModel = new (std::nothrow) TModelHAL();
  if (!pModel) return TNULL;
  if (pModel->Create(a_szName, a_bLoad, a_pKVZ, a_uiPrefixLength)) return pModel;
  pModel->Delete();
  return TNULL;
}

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
  // Clearing the slot makes a repeated call do nothing, and a pointer handed out earlier by
  // CreateDebugText must not be used after this.
  if (TDebugText* pText = GetDebugText())
  {
    pText->Destroy();
    SetDebugText(TNULL);
  }
}

}  // namespace Vorlen
