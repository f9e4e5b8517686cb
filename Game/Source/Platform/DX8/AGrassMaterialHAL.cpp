/*
 * Sets the device state for one grass material before its packets are drawn and puts part of it
 * back afterwards. PreRender also records texture slot 0 in a static, which
 * AGrassShaderHAL::Render reads to bind the base pass texture again after another packet's shells.
 * OnDestroy and the destructor both take a registered material off the order table.
 */
#include "Platform/DX8/AGrassMaterialHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Render/TOrderTable.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AGrassMaterialHAL, AGrassMaterial, 0, 1)

TTexture* AGrassMaterialHAL::ms_pCurrentGrassTexture = TNULL;

AGrassMaterialHAL::~AGrassMaterialHAL()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  // Clears the static so the grass shader is not handed the texture of a destroyed material.
  if (ms_pCurrentGrassTexture == m_apTextures[0]) ms_pCurrentGrassTexture = TNULL;
}

void AGrassMaterialHAL::OnDestroy()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  AGrassMaterial::OnDestroy();
}

void AGrassMaterialHAL::PreRender()
{
  // Recorded before the device check, so the static follows the latest material even without a
  // device.
  ms_pCurrentGrassTexture = m_apTextures[0];
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  if (m_apTextures[0]) BindTexture(0, m_apTextures[0]);
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  switch (m_iBlendMode)
  {
  case 0:
  case 1:
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Modes 0 and 1 blend alike; of the two, only mode 0 writes depth.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, m_iBlendMode == 0 ? TRUE : FALSE);
    break;
  case 2:
    // Multiplies: 0 x source + target x source colour, so source 0.5 over 0.8 leaves 0.4.
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    break;
  case 3:
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    break;
  default: break;
  }

  // The context's fog, on or off.
  if (TRenderContextD3D* pContext = CurrentContext())
  {
    if (pContext->IsFogEnabled())
      pContext->EnableFogHAL();
    else
      pContext->DisableFogHAL();
  }
}

void AGrassMaterialHAL::PostRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  // A fixed value, not the mode that PreRender found.
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  pDevice->SetTexture(0, TNULL);
  // Modes 1 to 3 switched depth writes off.
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
