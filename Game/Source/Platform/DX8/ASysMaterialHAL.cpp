/*
 * Keeps a Sys material in the order table that suits its blend mode and sets the matching Direct3D
 * 8 state around its drawing. SetBlendMode asks the shader for the table, and SetOrderTable makes
 * the move. PreRender and PostRender work as a pair, the second restoring fixed defaults rather
 * than saved values.
 */
#include "Platform/DX8/ASysMaterialHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/ASysShaderHAL.h"
#include "Render/TOrderTable.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(ASysMaterialHAL, ASysMaterial, 0, 1)

ASysMaterialHAL::ASysMaterialHAL() : m_pOrderTable(TNULL) {}

ASysMaterialHAL::~ASysMaterialHAL()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  m_pOrderTable = TNULL;
}

ASysShaderHAL* ASysMaterialHAL::GetSysShaderHAL() const
{
  return static_cast<ASysShaderHAL*>(GetShader());
}

TBOOL ASysMaterialHAL::Create(BLENDMODE a_eBlendMode)
{
  SetBlendMode(a_eBlendMode);
  return TMaterial::Create();
}

void ASysMaterialHAL::SetBlendMode(BLENDMODE a_eBlendMode)
{
  TASSERT(a_eBlendMode >= BLENDMODE_DEFAULT && a_eBlendMode < BLENDMODE_NUMOF);
  // Needs the shader to be set already; without one the mode is stored but the table stays as it
  // was. Mode 8, for example, moves the material to table 2.
  if (ASysShaderHAL* pShader = GetSysShaderHAL()) SetOrderTable(pShader->GetOrderTable(ASysShaderHAL::GetOrderTableIndex(a_eBlendMode)));
  ASysMaterial::SetBlendMode(a_eBlendMode);
}

void ASysMaterialHAL::SetOrderTable(TOrderTable* a_pOrderTable)
{
  // Staying in the same table skips a needless removal and registration.
  if (a_pOrderTable == m_pOrderTable) return;
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  // Stays null unless registration succeeds, so after a failure a second call with the same table
  // tries again instead of returning early.
  m_pOrderTable = TNULL;
  if (a_pOrderTable && a_pOrderTable->RegisterMaterial(this)) m_pOrderTable = a_pOrderTable;
}

void ASysMaterialHAL::PreRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  if (m_pTexture)
    BindTexture(0, m_pTexture);
  else
    pDevice->SetTexture(0, TNULL);
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  // Starts from alpha blending without depth writes, which modes 1, 8, 9 and 10 keep. Mode 2
  // multiplies the target, and modes 3, 6 and 7 add to it.
  DWORD uiSrcBlend = D3DBLEND_SRCALPHA;
  DWORD uiDestBlend = D3DBLEND_INVSRCALPHA;
  DWORD uiZWrite = FALSE;
  switch (TINT32(m_eBlendMode))
  {
  case 1:
  case 8:
  case 9:
  case 10: break;
  case 2:
    uiSrcBlend = D3DBLEND_ZERO;
    uiDestBlend = D3DBLEND_SRCCOLOR;
    break;
  case 3:
  case 6: uiDestBlend = D3DBLEND_ONE; break;
  case 7:
    uiDestBlend = D3DBLEND_ONE;
    // Mode 7 also ignores depth, so it shows through nearer geometry; PostRender turns the test on
    // again.
    pDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    break;
  default:
    // 0, 4, 5, and any mode out of range.
    uiZWrite = TRUE;
    break;
  }
  pDevice->SetRenderState(D3DRS_SRCBLEND, uiSrcBlend);
  pDevice->SetRenderState(D3DRS_DESTBLEND, uiDestBlend);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, uiZWrite);
}

void ASysMaterialHAL::PostRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetTexture(0, TNULL);
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ZENABLE, TRUE);
}
