/*
 * Sets the Direct3D states an effect needs before its packets draw and puts shared ones back
 * afterwards. PreRender binds the first texture and chooses blending, depth writing and alpha
 * reference; PostRender must follow it, with the same texture still set, so that the addressing it
 * changed is recognised and restored. The alpha reference goes to both the device and the shader.
 */
#include "Platform/DX8/AFXMaterialHAL.h"

#include "Platform/DX8/AFXShaderHAL.h"
#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Render/TOrderTable.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AFXMaterialHAL, AFXMaterial, 0, 1)

namespace {

// Gives null for a missing shader or one of another class, so callers must test the result.
AFXShaderHAL* FXShaderOf(TShader* a_pShader)
{
  return a_pShader && a_pShader->IsA(&TGetClass(AFXShaderHAL)) ? static_cast<AFXShaderHAL*>(a_pShader) : TNULL;
}

// Effects draw their first texture wrapped unless it asks otherwise.
void FXSetStageAddressing(ADDRESSINGMODE a_eMode)
{
  if (TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface()) pRenderer->SetTextureAddress(0, a_eMode, TRenderD3DInterface::TEXCOORD_UV);
}

TBOOL FXIsAddressed(const TTexture* a_pTexture)
{
  return a_pTexture && a_pTexture->GetAddressing() != ADDRESSINGMODE_WRAP;
}

}  // namespace

AFXMaterialHAL::AFXMaterialHAL() : m_pAlphaBlendMaterial(TNULL) {}

AFXMaterialHAL::~AFXMaterialHAL()
{
  // The test lets a material that was not registered pass through here and through OnDestroy.
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  if (m_pAlphaBlendMaterial) m_pAlphaBlendMaterial->Destroy();
  m_pAlphaBlendMaterial = TNULL;
}

void AFXMaterialHAL::OnDestroy()
{
  if (GetRegMaterial()) TOrderTable::DeregisterMaterial(GetRegMaterial());
  AFXMaterial::OnDestroy();
}

void AFXMaterialHAL::CopyToAlphaBlendMaterial()
{
  if (!m_pAlphaBlendMaterial) return;
  m_pAlphaBlendMaterial->SetTextureNum(GetTextureNum());
  // Empty slots are copied too, so a texture the copy held earlier does not linger.
  for (TUINT32 i = 0; i < MAX_TEXTURES; i++) m_pAlphaBlendMaterial->SetTexture(i, m_apTextures[i]);
  m_pAlphaBlendMaterial->SetFlags(FLAGS_BLENDING, TTRUE);
}

void AFXMaterialHAL::PreRender()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  TTexture* pTexture = m_apTextures[0];
  if (!pTexture)
  {
    pDevice->SetTexture(0, TNULL);
  }
  else if (pTexture->IsA(&TGetClass(TTextureResourceHAL)))
  {
    TTextureResourceHAL* pResource = static_cast<TTextureResourceHAL*>(pTexture);
    // The resource is validated before its device texture is asked for; if there is still none,
    // stage 0 is left as it was.
    pResource->Validate();
    if (IDirect3DBaseTexture8* pDeviceTexture = pResource->GetD3DTexture())
    {
      pDevice->SetTexture(0, pDeviceTexture);
      pDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
      if (FXIsAddressed(pResource)) FXSetStageAddressing(pResource->GetAddressing());
    }
  }

  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // Mode 3 adds to the background, the others mix with it. Source 0.8 at alpha 0.5 over 0.4 gives
  // 0.4 + 0.4 = 0.8 in mode 3 and 0.4 + 0.2 = 0.6 otherwise.
  pDevice->SetRenderState(D3DRS_DESTBLEND, m_iBlendMode == 3 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
  // A see-through effect writes no depth: what draws later behind it shows
  // through its clear parts.
  if (IsBlending()) pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  if (GetFlags() & FLAGS_DOUBLESIDED) pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Blending keeps nearly clear pixels, while an opaque material cuts out those up to half alpha.
  // The shader is told as well because its high-end Render sets the reference again for each
  // packet.
  const TUINT32 uiAlphaRef = IsBlending() ? 1 : 128;
  pDevice->SetRenderState(D3DRS_ALPHAREF, uiAlphaRef);
  if (AFXShaderHAL* pShader = FXShaderOf(GetShader())) pShader->SetAlphaRef(uiAlphaRef);
  // With this off, fixed-function lighting takes its colours from the material and not from the
  // vertices.
  pDevice->SetRenderState(D3DRS_COLORVERTEX, FALSE);
  pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void AFXMaterialHAL::PostRender()
{
  AFXShaderHAL* pShader = FXShaderOf(GetShader());
  IDirect3DDevice8* pDevice = Device();
  if (pDevice)
  {
    pDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    // Wrapping is what the other effects expect on stage 0, so it is put back where PreRender
    // changed it.
    if (FXIsAddressed(m_apTextures[0])) FXSetStageAddressing(ADDRESSINGMODE_WRAP);
    pDevice->SetTexture(0, TNULL);
    pDevice->SetRenderState(D3DRS_ALPHAREF, 128);
  }
  // This stands outside the device test so that the shader returns to its default of 128 even
  // without a device.
  if (pShader) pShader->SetAlphaRef(128);
  if (!pDevice) return;
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  if (GetFlags() & FLAGS_DOUBLESIDED)
    pDevice->SetRenderState(D3DRS_CULLMODE, pShader && pShader->IsEnableRenderEnvMap() ? D3DCULL_CCW : D3DCULL_CW);
}
