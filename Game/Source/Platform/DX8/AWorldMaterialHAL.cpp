/*
 * Places a world material in the order table of its blend mode and drives the device state for
 * drawing it. PreRender binds the textures, sets up the second stage, advances the scroll and
 * hands over to SetupRenderer for the shader constant, blending, alpha reference and fog.
 * PostRender returns most of that to fixed defaults and must follow each PreRender. The material
 * may own an alpha-blend copy, which CopyToAlphaBlendMaterial fills with its textures.
 */
#include "Platform/DX8/AWorldMaterialHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/TOrderTable.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AWorldMaterialHAL, AWorldMaterial, 0, 1)

namespace {

// Order table of a blend mode; -1 for an invalid mode.
TINT32 WorldMaterialHALOrderTableOfBlendMode(TINT32 a_iBlendMode)
{
  // Mode and table numbers differ: mode 5 goes to table 6 and mode 6 to table 4, while modes 1 and
  // 2 share table 2. No mode leads to table 1 or 5.
  switch (a_iBlendMode)
  {
  case 0: return 0;
  case 1:
  case 2: return 2;
  case 3: return 3;
  case 5: return 6;
  case 6: return 4;
  case 7: return 7;
  default: return -1;
  }
}

// Wraps a scroll offset into (-1, 1]; a value that is not a number is left.
TFLOAT WrapOffset(TFLOAT a_fOffset)
{
  // Makes one correction per call: 1.25 becomes 0.25, but 2.5 becomes 1.5. Exactly 1 and -1 are
  // kept. With wrapped addressing, a shift by a whole unit shows the same image.
  if (a_fOffset > 1.0f) a_fOffset -= 1.0f;
  if (a_fOffset < -1.0f) a_fOffset += 1.0f;
  return a_fOffset;
}

}  // namespace

AWorldMaterialHAL::AWorldMaterialHAL() : m_pAlphaBlendMaterial(TNULL), m_pOrderTable(TNULL)
{
  for (TUINT32 i = 0; i < MAX_TEXTURES; i++)
  {
    m_abHasUVOffset[i] = TFALSE;
    m_afUVOffsetX[i] = 0.0f;
    m_afUVOffsetY[i] = 0.0f;
  }
}

AWorldMaterialHAL::~AWorldMaterialHAL()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  m_pOrderTable = TNULL;
  // The copy goes with its owner here; OnDestroy leaves it alone.
  if (m_pAlphaBlendMaterial) m_pAlphaBlendMaterial->Destroy();
  m_pAlphaBlendMaterial = TNULL;
}

void AWorldMaterialHAL::OnDestroy()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  m_pOrderTable = TNULL;
  AWorldMaterial::OnDestroy();
}

TBOOL AWorldMaterialHAL::Create(TINT32 a_iBlendMode)
{
  // The shader must be set before this, or the mode is stored without choosing a table.
  SetBlendMode(a_iBlendMode);
  return AWorldMaterial::Create(a_iBlendMode);
}

void AWorldMaterialHAL::SetBlendMode(TINT32 a_iBlendMode)
{
  const TINT32 iTable = WorldMaterialHALOrderTableOfBlendMode(a_iBlendMode);
  if (iTable < 0)
  {
    // The material remains in whatever table it was in, though the mode is still stored below.
    TASSERT_TEXT(TFALSE, "!\"Invalid blend state\"", "TASSERT");
  }
  else if (AWorldShaderHAL* pShader = static_cast<AWorldShaderHAL*>(GetShader()))
  {
    SetOrderTable(pShader->GetOrderTable(TUINT32(iTable)));
  }
  AWorldMaterial::SetBlendMode(a_iBlendMode);
}

void AWorldMaterialHAL::SetOrderTable(TOrderTable* a_pOrderTable)
{
  if (a_pOrderTable == m_pOrderTable) return;
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  // Cleared first and set only on success, so a failed registration leaves the material in no
  // table and the same call can be repeated.
  m_pOrderTable = TNULL;
  if (a_pOrderTable && a_pOrderTable->RegisterMaterial(this)) m_pOrderTable = a_pOrderTable;
}

void AWorldMaterialHAL::CopyToAlphaBlendMaterial()
{
  // The copy does not follow later changes, so this must be called again after the textures or
  // their count change.
  if (!m_pAlphaBlendMaterial) return;
  m_pAlphaBlendMaterial->SetTextureNum(GetTextureNum());
  for (TUINT32 i = 0; i < MAX_TEXTURES; i++) m_pAlphaBlendMaterial->SetTexture(i, m_apTextures[i]);
  m_pAlphaBlendMaterial->SetFlags(FLAGS_BLENDING, TTRUE);
}

void AWorldMaterialHAL::SetHasUVOffset(TUINT32 a_uiTextureIndex, TBOOL a_bHasOffset)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return;
  // The offsets of a stage count only while this flag is set; otherwise SetupRenderer sends zeros.
  // It sends stages 0 and 1 alone, and PreRender replaces the values of stage 0 with the scroll.
  m_abHasUVOffset[a_uiTextureIndex] = a_bHasOffset;
}

void AWorldMaterialHAL::SetUVOffsetX(TUINT32 a_uiTextureIndex, TFLOAT a_fOffset)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return;
  m_afUVOffsetX[a_uiTextureIndex] = a_fOffset;
}

void AWorldMaterialHAL::SetUVOffsetY(TUINT32 a_uiTextureIndex, TFLOAT a_fOffset)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return;
  m_afUVOffsetY[a_uiTextureIndex] = a_fOffset;
}

void AWorldMaterialHAL::AddUVOffsetX(TUINT32 a_uiTextureIndex, TFLOAT a_fOffset)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return;
  // The sum is not wrapped, unlike the scroll offsets in PreRender.
  m_afUVOffsetX[a_uiTextureIndex] += a_fOffset;
}

void AWorldMaterialHAL::AddUVOffsetY(TUINT32 a_uiTextureIndex, TFLOAT a_fOffset)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return;
  m_afUVOffsetY[a_uiTextureIndex] += a_fOffset;
}

TFLOAT AWorldMaterialHAL::GetUVOffsetX(TUINT32 a_uiTextureIndex)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return 0.0f;
  return m_afUVOffsetX[a_uiTextureIndex];
}

TFLOAT AWorldMaterialHAL::GetUVOffsetY(TUINT32 a_uiTextureIndex)
{
  if (!TVERIFY(a_uiTextureIndex < MAX_TEXTURES)) return 0.0f;
  return m_afUVOffsetY[a_uiTextureIndex];
}

void AWorldMaterialHAL::PreRender()
{
  AWorldShaderHAL::s_RenderStateFlags = AWorldShaderHAL::RSF_ALL;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;

  for (TUINT32 i = 0; i < MAX_TEXTURES; i++)
  {
    TTexture* pTexture = m_apTextures[i];
    // An empty slot or another texture type clears its stage, so no texture of an earlier material
    // shows there.
    if (!pTexture || !pTexture->IsA(&TGetClass(TTextureResourceHAL)))
    {
      pDevice->SetTexture(i, TNULL);
      continue;
    }
    // A texture without a device texture leaves its stage as it was.
    if (!BindTexture(i, pTexture)) continue;
    pDevice->SetTextureStageState(i, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    pDevice->SetTextureStageState(i, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    pDevice->SetTextureStageState(i, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  }

  if (GetTextureNum() > 1)
  {
    // Mixes by the second texture's own alpha: at 0.25 the result is a quarter second texture and
    // three quarters first. Disabling stage 2 ends the chain after this stage.
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
    pDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_BLENDTEXTUREALPHA);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    pDevice->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }

  // Without a scheduler the time step is 0 and the scroll stands still.
  const TFLOAT fDeltaTime = g_oSystemManager.GetScheduler() ? g_oSystemManager.GetScheduler()->GetCurrentDeltaTime() : 0.0f;
  // The scroll advances on each PreRender, so drawing the material twice in a frame moves it
  // twice. From 0.98, a speed of 0.5 over 0.1 seconds gives 1.03, which wraps to 0.03.
  m_fUVOffsetU = WrapOffset(m_fUVOffsetU + fDeltaTime * m_fUVSpeedU);
  m_fUVOffsetV = WrapOffset(m_fUVOffsetV + fDeltaTime * m_fUVSpeedV);
  m_abHasUVOffset[0] = TTRUE;
  m_afUVOffsetX[0] = m_fUVOffsetU;
  m_afUVOffsetY[0] = m_fUVOffsetV;

  // Comes last because it uploads the offsets just stored.
  SetupRenderer();
}

void AWorldMaterialHAL::SetupRenderer()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  AWorldShaderHAL* pShader = static_cast<AWorldShaderHAL*>(GetShader());

  // One four-float register holds both stages: x and y for stage 0, z and w for stage 1.
  const float afOffsets[4] = {m_abHasUVOffset[0] ? m_afUVOffsetX[0] : 0.0f, m_abHasUVOffset[0] ? m_afUVOffsetY[0] : 0.0f,
                              m_abHasUVOffset[1] ? m_afUVOffsetX[1] : 0.0f, m_abHasUVOffset[1] ? m_afUVOffsetY[1] : 0.0f};
  pDevice->SetVertexShaderConstant(7, afOffsets, 1);

  // Modes 1 and 3 leave depth unwritten, so surfaces behind them can still be drawn afterwards;
  // mode 3 adds instead of blending. The other modes, 0 included, blend by alpha and write depth.
  DWORD uiDestBlend = D3DBLEND_INVSRCALPHA;
  DWORD uiZWrite = TRUE;
  switch (m_iBlendMode)
  {
  case 1: uiZWrite = FALSE; break;
  case 3:
    uiDestBlend = D3DBLEND_ONE;
    uiZWrite = FALSE;
    break;
  default: break;
  }
  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  pDevice->SetRenderState(D3DRS_DESTBLEND, uiDestBlend);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, uiZWrite);

  // The device and the shader get the same reference so that they agree; PostRender puts 128 back
  // in both.
  const TUINT32 uiAlphaRef = IsBlending() ? 1 : 128;
  pDevice->SetRenderState(D3DRS_ALPHAREF, uiAlphaRef);
  if (pShader) pShader->SetAlphaRef(uiAlphaRef);

  pDevice->SetRenderState(D3DRS_COLORVERTEX, FALSE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  TRenderContextD3D* pContext = CurrentContext();
  if (pContext && pContext->IsFogEnabled()) pContext->EnableFogHAL();
}

void AWorldMaterialHAL::PostRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (pDevice)
  {
    pDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    pDevice->SetTexture(0, TNULL);
    pDevice->SetTexture(1, TNULL);
    pDevice->SetRenderState(D3DRS_ALPHAREF, 128);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  }
  // The shader's reference, the fog and the state flags are reset even when there is no device.
  if (AWorldShaderHAL* pShader = static_cast<AWorldShaderHAL*>(GetShader())) pShader->SetAlphaRef(128);
  if (TRenderContextD3D* pContext = CurrentContext()) pContext->DisableFogHAL();
  // Uses the same test as PreRender, so the texture count must not change in between, or stage 1
  // would stay enabled for the next material.
  if (pDevice && GetTextureNum() > 1)
  {
    pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
  AWorldShaderHAL::s_RenderStateFlags = AWorldShaderHAL::RSF_ALL;
}
