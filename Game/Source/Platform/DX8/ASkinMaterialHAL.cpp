/*
 * Ties a skin material to an order table of its shader and sets up the device around its draws.
 * The blend mode selects the table, and it needs a skin shader for that; without one the mode is
 * only stored. PreRender binds the textures and sets blending, depth writing, alpha reference and
 * fog, and PostRender unbinds the textures and returns shared states to fixed values, not to those
 * found before. The two therefore belong together as a pair around the material's draws.
 */
#include "Platform/DX8/ASkinMaterialHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/ASkinShaderHAL.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/TOrderTable.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(ASkinMaterialHAL, ASkinMaterial, 0, 1)

namespace {

// Order table of a blend mode; -1 keeps the current one.
TINT32 SkinMaterialHALOrderTableOfBlendMode(TUINT32 a_uiBlendMode)
{
  // Mode 0 has table 0 to itself, modes 1 to 6 share table 1 and mode 7 takes table 2. Mode 3 thus
  // lands in table 1, while 8 gives -1 and leaves the material where it is.
  if (a_uiBlendMode == 0) return 0;
  if (a_uiBlendMode <= 6) return 1;
  if (a_uiBlendMode == 7) return 2;
  return -1;
}

TTextureResourceHAL* AsResource(TTexture* a_pTexture)
{
  // A texture of another class gives null just as a missing one does, so callers need one check
  // for both.
  return a_pTexture && a_pTexture->IsA(&TGetClass(TTextureResourceHAL)) ? static_cast<TTextureResourceHAL*>(a_pTexture) : TNULL;
}

ASkinShaderHAL* SkinShaderOf(TShader* a_pShader)
{
  return a_pShader && a_pShader->IsA(&TGetClass(ASkinShaderHAL)) ? static_cast<ASkinShaderHAL*>(a_pShader) : TNULL;
}

}  // namespace

ASkinMaterialHAL::ASkinMaterialHAL()
    : m_pAlphaBlendMaterial(TNULL),
      m_pOrderTable(TNULL),
      m_bHDLighting(TTRUE),
      m_bHasLighting1Tex(TFALSE),
      m_bHasLighting2Tex(TFALSE),
      m_pSomeTexture(TNULL)
{
}

ASkinMaterialHAL::~ASkinMaterialHAL()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  m_pOrderTable = TNULL;
  // This object owns the copy handed to SetAlphaBlendMaterial, so nothing else may destroy it.
  if (m_pAlphaBlendMaterial) m_pAlphaBlendMaterial->Destroy();
  m_pAlphaBlendMaterial = TNULL;
}

void ASkinMaterialHAL::OnDestroy()
{
  // Leaves the order table before the base class tears down; the alpha-blend copy lives on until
  // the destructor.
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  m_pOrderTable = TNULL;
  ASkinMaterial::OnDestroy();
}

TBOOL ASkinMaterialHAL::Create(TUINT32 a_uiBlendMode)
{
  SetBlendMode(a_uiBlendMode);
  return ASkinMaterial::Create(a_uiBlendMode);
}

void ASkinMaterialHAL::SetBlendMode(TUINT32 a_uiBlendMode)
{
  const TINT32 iTable = SkinMaterialHALOrderTableOfBlendMode(a_uiBlendMode);
  if (iTable >= 0)
    if (ASkinShaderHAL* pShader = SkinShaderOf(GetShader())) SetOrderTable(pShader->GetOrderTable(TUINT32(iTable)));
  ASkinMaterial::SetBlendMode(a_uiBlendMode);
}

void ASkinMaterialHAL::SetOrderTable(TOrderTable* a_pOrderTable)
{
  // Staying in the same table keeps the existing registration.
  if (a_pOrderTable == m_pOrderTable) return;
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  // Cleared before registering, so a refused registration or a null table leaves no pointer to the
  // table just left.
  m_pOrderTable = TNULL;
  if (a_pOrderTable && a_pOrderTable->RegisterMaterial(this)) m_pOrderTable = a_pOrderTable;
}

void ASkinMaterialHAL::CopyToAlphaBlendMaterial()
{
  if (!m_pAlphaBlendMaterial) return;
  m_pAlphaBlendMaterial->SetTexture(m_pTexture);
  // Empty slots are passed on as null too. The blend mode is not copied; the copy keeps its own.
  for (TUINT32 i = 0; i < LT_NUMOF; i++) m_pAlphaBlendMaterial->SetLightingTexture(i, m_apLightingTextures[i]);
  m_pAlphaBlendMaterial->SetTextureNum(GetTextureNum());
  m_pAlphaBlendMaterial->SetFlags(FLAGS_BLENDING, TTRUE);
}

TTextureResourceHAL* ASkinMaterialHAL::GetLightingTexture(TUINT32 a_uiIndex) const
{
  if (!TVERIFY_TEXT(a_uiIndex < LT_NUMOF, "a_eTexture < LT_NUMOF", "TASSERT")) return TNULL;
  return AsResource(m_apLightingTextures[a_uiIndex]);
}

TTextureResourceHAL* ASkinMaterialHAL::GetSomeTexture() const
{
  return AsResource(m_pSomeTexture);
}

void ASkinMaterialHAL::PreRender()
{
  TTextureResourceHAL* pTexture = AsResource(m_pTexture);
  // Set before the device check, so the shared flags are reset even when there is no device.
  ASkinShaderHAL::sm_eRenderStateFlags = ASkinShaderHAL::RSF_ALL;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;

  TTextureResourceHAL* pLighting0 = TNULL;
  TTextureResourceHAL* pLighting1 = TNULL;
  if (m_bHDLighting)
  {
    pLighting0 = GetLightingTexture(0);
    pLighting1 = GetLightingTexture(1);
    for (DWORD uiStage = 1; uiStage <= 4; uiStage++)
    {
      pDevice->SetTextureStageState(uiStage, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
      pDevice->SetTextureStageState(uiStage, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
      pDevice->SetTextureStageState(uiStage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    }
    // Updated only with HD lighting on; with it off both flags keep their last values.
    m_bHasLighting1Tex = pLighting0 != TNULL;
    m_bHasLighting2Tex = pLighting1 != TNULL;
  }

  if (!pTexture)
  {
    pDevice->SetTexture(0, TNULL);
  }
  else
  {
    pTexture->Validate();
    if (IDirect3DBaseTexture8* pDeviceTexture = pTexture->GetD3DTexture())
    {
      pDevice->SetTexture(0, pDeviceTexture);
      // Lighting texture 1 decides for both stages: without it stage 2 is cleared as well, even if
      // texture 0 exists. The order is crossed, with texture 1 in stage 1 and texture 0 in stage
      // 2.
      if (!pLighting1)
      {
        pDevice->SetTexture(1, TNULL);
        pDevice->SetTexture(2, TNULL);
      }
      else
      {
        pLighting1->Validate();
        pDevice->SetTexture(1, pLighting1->GetD3DTexture());
        // Without mip filtering only the largest level of a lighting texture is sampled.
        pDevice->SetTextureStageState(1, D3DTSS_MIPFILTER, D3DTEXF_NONE);
        if (pLighting0) pLighting0->Validate();
        pDevice->SetTexture(2, pLighting0 ? pLighting0->GetD3DTexture() : TNULL);
        pDevice->SetTextureStageState(2, D3DTSS_MIPFILTER, D3DTEXF_NONE);
      }
      pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
      TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
      pRenderer->SetTextureAddress(0, pTexture->GetAddressUState(), TRenderD3DInterface::TEXCOORD_U);
      pRenderer->SetTextureAddress(0, pTexture->GetAddressVState(), TRenderD3DInterface::TEXCOORD_V);
    }
  }

  // Mode 3 adds to the picture, the others mix with it. Source 0.8 at alpha 0.5 over 0.4 gives 0.4
  // + 0.4 = 0.8 in mode 3 and 0.4 + 0.2 = 0.6 otherwise. Mode 3 also writes no depth, so it does
  // not hide what is drawn behind it later.
  const DWORD uiDestBlend = m_uiBlendMode == 3 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA;
  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  pDevice->SetRenderState(D3DRS_DESTBLEND, uiDestBlend);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, m_uiBlendMode == 3 ? FALSE : TRUE);

  // Under a greater-than test a reference of 1 keeps faint pixels from alpha 2 up, while 128 cuts
  // out all below 129.
  if (ASkinShaderHAL* pShader = SkinShaderOf(GetShader())) pShader->SetAlphaRef(IsBlending() ? 1 : 128);

  // Makes lighting take its colours from the material. In the FVF_SKIN format the vertex colour
  // fields hold weights and bone references, which would otherwise tint the mesh.
  pDevice->SetRenderState(D3DRS_COLORVERTEX, FALSE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  TRenderContextD3D* pContext = CurrentContext();
  if (pContext && pContext->IsFogEnabled()) pContext->EnableFogHAL();
}

void ASkinMaterialHAL::PostRender()
{
  ASkinShaderHAL* pShader = SkinShaderOf(GetShader());
  IDirect3DDevice8* pDevice = Device();
  if (pDevice)
  {
    pDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    // The device holds a reference to each bound texture, so unbinding lets go of them.
    pDevice->SetTexture(0, TNULL);
    pDevice->SetTexture(1, TNULL);
    pDevice->SetTexture(2, TNULL);
    // Undoes the depth setting of mode 3, so that later draws write depth again.
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  }
  if (pShader) pShader->SetAlphaRef(128);
  if (pDevice)
  {
    if (GetFlags() & FLAGS_DOUBLESIDED)
      pDevice->SetRenderState(D3DRS_CULLMODE, pShader && pShader->IsEnableRenderEnvMap() ? D3DCULL_CCW : D3DCULL_CW);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  }
  ASkinShaderHAL::sm_eRenderStateFlags = ASkinShaderHAL::RSF_ALL;
}
