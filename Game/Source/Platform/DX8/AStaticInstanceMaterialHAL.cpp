/*
 * Brackets the drawing of a static-instance material with Direct3D 8 state: PreRender binds the
 * texture and sets culling, blend factors, depth writes and fog, and PostRender puts fixed
 * defaults back. Neither saves the earlier device state, so the two must be called as a pair. Both
 * do nothing without a device.
 */
#include "Platform/DX8/AStaticInstanceMaterialHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Render/TOrderTable.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AStaticInstanceMaterialHAL, AStaticInstanceMaterial, 0, 1)

AStaticInstanceMaterialHAL::~AStaticInstanceMaterialHAL()
{
  // Repeats the check of OnDestroy, so a material deleted without that call still leaves its order
  // table.
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
}

void AStaticInstanceMaterialHAL::OnDestroy()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  AStaticInstanceMaterial::OnDestroy();
}

void AStaticInstanceMaterialHAL::PreRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  if (m_apTextures[0]) BindTexture(0, m_apTextures[0]);
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // Mode 0 overwrites the target, mode 2 multiplies it by the source colour, and mode 3 adds the
  // source scaled by its alpha. Mode 1 and unlisted values keep ordinary alpha blending.
  DWORD uiSrcBlend = D3DBLEND_SRCALPHA;
  DWORD uiDestBlend = D3DBLEND_INVSRCALPHA;
  switch (m_iBlendMode)
  {
  case 0:
    uiSrcBlend = D3DBLEND_ONE;
    uiDestBlend = D3DBLEND_ZERO;
    break;
  case 2:
    uiSrcBlend = D3DBLEND_ZERO;
    uiDestBlend = D3DBLEND_SRCCOLOR;
    break;
  case 3: uiDestBlend = D3DBLEND_ONE; break;
  default: break;
  }
  pDevice->SetRenderState(D3DRS_SRCBLEND, uiSrcBlend);
  pDevice->SetRenderState(D3DRS_DESTBLEND, uiDestBlend);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);

  TRenderContextD3D* pContext = CurrentContext();
  if (pContext && pContext->IsFogEnabled()) pContext->EnableFogHAL();
}

void AStaticInstanceMaterialHAL::PostRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetTexture(0, TNULL);
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}
