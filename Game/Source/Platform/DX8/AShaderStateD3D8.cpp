/*
 * Reads and sets Direct3D 8 device state for the shaders, going through the render interface's
 * singleton. Device and CurrentContext look their object up afresh on each call and keep nothing,
 * so callers have to handle null. States set here stay on the device until something else sets
 * them; nothing is saved or put back. SetFixedFunctionState leaves the world transform alone, so
 * its caller supplies that separately.
 */
#include "Platform/DX8/AShaderStateD3D8.h"

#include "D3DX8/D3DX8.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/TRenderAdapter.h"
#include "Render/TRenderPacket.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;

namespace AShaderStateD3D8 {

IDirect3DDevice8* Device()
{
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  return pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
}

TRenderContextD3D* CurrentContext()
{
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  // Only a Direct3D context has the projection set up; other back ends' have none.
  return pRenderer ? dynamic_cast<TRenderContextD3D*>(pRenderer->GetCurrentContext()) : TNULL;
}

TBOOL GetCaps(D3DCAPS8* a_pCaps)
{
  *a_pCaps = {};
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  if (pDevice) return SUCCEEDED(pDevice->GetDeviceCaps(a_pCaps));
  // Without a device the Direct3D object answers instead. The structure was zeroed first, so when
  // that object is missing too the caller finds zeros and not stray memory.
  IDirect3D8* pDirect3D = pRenderer ? pRenderer->GetDirect3D() : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pDirect3D ))) return TFALSE;
  return SUCCEEDED(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, a_pCaps));
}

TBOOL IsAdapterDescription(const char* a_szDescription)
{
  // A link missing anywhere between device, mode and adapter passes null down to the last line,
  // where it gives false.
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  TRenderAdapter::Mode::Device* pDevice = pRenderer ? pRenderer->GetCurrentDevice() : TNULL;
  TRenderAdapter::Mode* pMode = pDevice ? pDevice->GetMode() : TNULL;
  TRenderAdapter* pAdapter = pMode ? pMode->GetAdapter() : TNULL;
  const char* szDescription = pAdapter ? pAdapter->GetDriverDescription().GetString() : TNULL;
  return szDescription && a_szDescription && T2String8::CompareNoCase(szDescription, a_szDescription) == 0;
}

TBOOL BindTexture(DWORD a_uiStage, TTexture* a_pTexture)
{
  IDirect3DDevice8* pDevice = Device();
  // The type test has to come before the static_cast below, which checks nothing itself.
  if (!pDevice || !a_pTexture || !a_pTexture->IsA(&TGetClass(TTextureResourceHAL))) return TFALSE;
  TTextureResourceHAL* pTexture = static_cast<TTextureResourceHAL*>(a_pTexture);
  pTexture->Validate();
  if (!pTexture->GetD3DTexture()) return TFALSE;
  pDevice->SetTexture(a_uiStage, pTexture->GetD3DTexture());
  // Needs no null check: Device() found its device through this same interface.
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  pRenderer->SetTextureAddress(TINT32(a_uiStage), pTexture->GetAddressUState(), TRenderD3DInterface::TEXCOORD_U);
  pRenderer->SetTextureAddress(TINT32(a_uiStage), pTexture->GetAddressVState(), TRenderD3DInterface::TEXCOORD_V);
  return TTRUE;
}

void SetTransformConstants(IDirect3DDevice8* a_pDevice, const TRenderPacket* a_pPacket, TRenderContextD3D* a_pContext)
{
  D3DXMATRIX oTransform;
  D3DXMatrixMultiply(&oTransform, a_pPacket->GetModelViewMatrix(), a_pContext->GetProjectionMatrix());
  // Direct3D matrices multiply row vectors, so each output component comes from a column. After
  // the transpose each constant register holds one such column, and a vertex program gets a
  // component with a single dp4.
  D3DXMatrixTranspose(&oTransform, &oTransform);
  a_pDevice->SetVertexShaderConstant(0, &oTransform, 4);
}

void SetTransform(IDirect3DDevice8* a_pDevice, D3DTRANSFORMSTATETYPE a_eState, const TMatrix44& a_rMatrix)
{
  // The cast relies on TMatrix44 holding sixteen floats in the same row order as D3DMATRIX.
  a_pDevice->SetTransform(a_eState, reinterpret_cast<const D3DMATRIX*>(&a_rMatrix));
}

void SetIdentity(IDirect3DDevice8* a_pDevice, D3DTRANSFORMSTATETYPE a_eState)
{
  D3DMATRIX oIdentity = {};
  oIdentity._11 = oIdentity._22 = oIdentity._33 = oIdentity._44 = 1.0f;
  a_pDevice->SetTransform(a_eState, &oIdentity);
}

void SetFixedFunctionState(TBOOL a_bBlend)
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // In stage 0 there is no earlier stage, so D3DTA_CURRENT stands for the diffuse colour, here
  // that of the vertex because lighting is off.
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // In Direct3D 8 a vertex format code given to SetVertexShader also switches from a vertex
  // program back to the fixed function.
  pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  // Without a Direct3D context the projection set last stays in force.
  if (TRenderContextD3D* pContext = CurrentContext()) SetTransform(pDevice, D3DTS_PROJECTION, pContext->GetProjectionMatrix());
  SetIdentity(pDevice, D3DTS_VIEW);
  pDevice->SetPixelShader(0);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, a_bBlend ? TRUE : FALSE);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  // With D3DCMP_GREATER a reference of 1 drops alpha 0 and 1; alpha 2 is the first to pass.
  pDevice->SetRenderState(D3DRS_ALPHAREF, 1);
  pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

}  // namespace AShaderStateD3D8
