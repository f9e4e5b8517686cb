/*
 * Draws the queued packets of effects meshes along one of two paths, high-end with bones in vertex
 * shader constants or low-end through ASkinLowEndD3D8. Validate picks the path from the device's
 * abilities, and Flush and Render both follow that choice. Flush sets the states for the pass and
 * renders the order table, while Render handles a single packet. The shader also makes the
 * materials and meshes and keeps a fixed pool of light records, which exists from Create until
 * OnDestroy or the destructor.
 */
#include "Platform/DX8/AFXShaderHAL.h"

#include <cpuid.h>

#include "Platform/DX8/AFXMaterialHAL.h"
#include "Platform/DX8/AFXMeshHAL.h"
#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Render/ASkinVertexBlend.h"
#include "Render/TRenderPacket.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AFXShaderHAL, AFXShader, 0, 1)

TMatrix44 AFXShaderHAL::sm_oWorldViewMatrix = TMatrix44::IDENTITY;

namespace {

const float s_afFXShaderHALBoneScale[4] = {256.0f, 256.0f, 256.0f, 256.0f};
const float s_afFXShaderHALClamp[4] = {0.6f, 0.4f, 0.0f, 1.0f};

// The family's low-end records.
const D3DMATERIAL8 s_oFXShaderHALLowEndMaterial = ASkinLowEndD3D8::DefaultMaterial();
D3DLIGHT8 s_oFXShaderHALLowEndLight = ASkinLowEndD3D8::DefaultLight();

// The packet and its mesh must not be null; RenderLowEnd checks both before calling.
ASkinLowEndD3D8::MeshData FXShaderHALMeshDataOf(TRenderPacket* a_pPacket)
{
  AFXMesh* pMesh = static_cast<AFXMesh*>(a_pPacket->GetMesh());
  return {pMesh->GetVertexPool(), pMesh->GetSubMeshes(), pMesh->GetNumSubMeshes()};
}

}  // namespace

// High-end skinning and light scattering start on only provisionally: Validate sets both from what
// the device can do.
AFXShaderHAL::AFXShaderHAL()
    : m_hVertexShader(0),
      m_uiAlphaRef(128),
      m_bRenderEnvMap(TFALSE),
      m_bHighEndSkinning(TTRUE),
      m_bLightScattering(TTRUE),
      m_bAlphaBlendMaterial(TFALSE),
      m_fClampMin(0.0f),
      m_fClampMax(1.0f),
      m_bSSE(TFALSE),
      m_bSSE2(TFALSE),
      m_bPointLights(TFALSE),
      m_iNumLights(0),
      m_pUsedLights(TNULL),
      m_pFreeLights(TNULL),
      m_pLights(TNULL),
      m_fUnknownFloat(0.0f),
      m_bFlushStarted(TFALSE),
      m_uiFlushSpecular(FALSE)
{
}

AFXShaderHAL::~AFXShaderHAL()
{
  // Invalidate returns early when the shader is not validated, so the low-end buffers are released
  // once more below.
  Invalidate();
  m_oLowEndBuffers.Release();
  FreeLights();
}

TBOOL AFXShaderHAL::Create()
{
  m_oOrderTable.Create(this, -370);
  // A second Create would otherwise leak the earlier light pool.
  FreeLights();
  m_pLights = new Light[MAX_LIGHTS];
  for (TINT32 i = 0; i < MAX_LIGHTS; i++)
  {
    // Each record is pushed onto the front of the free list, so the list starts at the highest
    // index and the first AddLight returns MAX_LIGHTS - 1.
    m_pLights[i] = Light{m_pFreeLights, i, TVector3(0.0f, 0.0f, 0.0f), 0.0f};
    m_pFreeLights = &m_pLights[i];
  }
  return TShader::Create();
}

// Clears both list heads along with the array they point into, so it may run again, as it does
// when the destructor follows OnDestroy.
void AFXShaderHAL::FreeLights()
{
  m_pUsedLights = TNULL;
  m_pFreeLights = TNULL;
  m_iNumLights = 0;
  delete[] m_pLights;
  m_pLights = TNULL;
}

void AFXShaderHAL::OnDestroy()
{
  FreeLights();
  TShader::OnDestroy();
}

TBOOL AFXShaderHAL::Validate()
{
  if (IsValidated()) return TTRUE;
  m_hVertexShader = ASkinLowEndD3D8::FVF_SKIN;
  // Validating again after Invalidate asks for both features anew, so an earlier request to turn
  // them off does not survive it.
  EnableHighEndSkinning(TTRUE);
  ApplyGPUSpecificPatches();
  CheckCPUSupportsSSE();
  CheckCPUSupportsSSE2();
  return TShader::Validate();
}

void AFXShaderHAL::Invalidate()
{
  if (!IsValidated()) return;
  // Buffers made while low end go whatever the path is now.
  m_oLowEndBuffers.Release();
  TShader::Invalidate();
}

TBOOL AFXShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

TBOOL AFXShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

TBOOL AFXShaderHAL::IsCapableHighEndSkinning()
{
  D3DCAPS8 oCaps;
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  // Without device and Direct3D the answer is false, unreported.
  if (!pRenderer || (!pRenderer->GetDirect3DDevice() && !pRenderer->GetDirect3D())) return TFALSE;
  if (!GetCaps(&oCaps)) return TFALSE;
  // The low word holds the version as major and minor bytes: 1.1 is 0x0101 and passes, 1.0 is
  // 0x0100 and does not. Vertex processing in hardware is required as well.
  return (oCaps.VertexShaderVersion & 0xFFFF) > 0x0100 && (oCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

TBOOL AFXShaderHAL::IsCapableLightScattering()
{
  D3DCAPS8 oCaps;
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  if (!pRenderer || (!pRenderer->GetDirect3DDevice() && !pRenderer->GetDirect3D())) return TFALSE;
  if (!GetCaps(&oCaps)) return TFALSE;
  // Pixel shaders 1.1 are enough here, but the high-end skinning test must pass too.
  return (oCaps.PixelShaderVersion & 0xFFFF) >= 0x0101 && IsCapableHighEndSkinning();
}

TBOOL AFXShaderHAL::IsCapablePointLights()
{
  IDirect3DDevice8* pDevice = Device();
  D3DCAPS8 oCaps = {};
  // The device itself is asked, so the answer is false before one exists. A limit of 96 constants
  // fails; 102 is the lowest that passes.
  return pDevice && SUCCEEDED(pDevice->GetDeviceCaps(&oCaps)) && oCaps.MaxVertexShaderConst > 101;
}

void AFXShaderHAL::EnableHighEndSkinning(TBOOL a_bEnable)
{
  // Turning the feature off is granted at once, while turning it on depends on the device, so
  // callers should read the flags back.
  m_bHighEndSkinning = a_bEnable && IsCapableHighEndSkinning();
  m_bLightScattering = a_bEnable && IsCapableLightScattering();
}

TBOOL AFXShaderHAL::IsHighEndSkinning()
{
  return m_bHighEndSkinning;
}

TBOOL AFXShaderHAL::IsLightScattering()
{
  return m_bLightScattering;
}

void AFXShaderHAL::SetLightScattering(TBOOL a_bEnable)
{
  // This asks what the device can do, not whether high-end skinning is currently switched on.
  m_bLightScattering = a_bEnable && IsCapableLightScattering();
}

TBOOL AFXShaderHAL::IsAlphaBlendMaterial()
{
  return m_bAlphaBlendMaterial;
}

void AFXShaderHAL::SetAlphaBlendMaterial(TBOOL a_bEnable)
{
  m_bAlphaBlendMaterial = a_bEnable;
}

void AFXShaderHAL::SetPointLights(TBOOL a_bEnable)
{
  m_bPointLights = a_bEnable && IsCapablePointLights();
}

TBOOL AFXShaderHAL::IsPointLightsEnabled()
{
  return m_bPointLights;
}

void AFXShaderHAL::EnableRenderEnvMap(TBOOL a_bEnable)
{
  m_bRenderEnvMap = a_bEnable;
}

TBOOL AFXShaderHAL::IsEnableRenderEnvMap()
{
  return m_bRenderEnvMap;
}

void AFXShaderHAL::SetUnknownFloat(TFLOAT a_fValue)
{
  m_fUnknownFloat = a_fValue;
}

TFLOAT AFXShaderHAL::GetUnknownFloat()
{
  return m_fUnknownFloat;
}

void AFXShaderHAL::SetSomeColour(TUINT32 a_uiA, TUINT32 a_uiB, TUINT32 a_uiC, TUINT32 a_uiD)
{
  // The first argument ends in byte 0 and the last in byte 3: 1, 2, 3, 4 pack to 0x04030201 and
  // unpack in the same order. Each of the first three should stay within 255, since higher bits
  // would run into the next byte.
  const TUINT32 uiValue = a_uiA | a_uiB << 8 | a_uiC << 16 | a_uiD << 24;
  for (TUINT32 i = 0; i < 4; i++) m_auiSomeColour[i] = TUINT8(uiValue >> (8 * i));
}

TINT32 AFXShaderHAL::SetUnknown1(TINT32, TUINT8 a_uiValue)
{
  // Byte 1 from SetSomeColour picks the rule. Below 2 the value is scaled, so 64 gives 0.5 and 255
  // gives about 1.99; from 2 up the value is ignored and byte 0 alone gives 1 or 0. The returned
  // m_iUnknown comes from SetUnknown2 and is not changed here.
  if (m_auiSomeColour[1] < 2)
    m_fUnknown = TFLOAT(a_uiValue) / 128.0f;
  else
    m_fUnknown = m_auiSomeColour[0] == 0 ? 1.0f : 0.0f;
  return m_iUnknown;
}

void AFXShaderHAL::SetUnknown2(TINT32 a_iValue)
{
  m_iUnknown = a_iValue;
}

void AFXShaderHAL::ApplyGPUSpecificPatches()
{
  // Other adapters keep the full 0 to 1 range from the constructor; this one gets slightly
  // narrower limits.
  if (!IsAdapterDescription("RADEON 8500 / RADEON 8500LE")) return;
  m_fClampMin = 0.005f;
  m_fClampMax = 0.99995f;
}

void AFXShaderHAL::CheckCPUSupportsSSE()
{
  unsigned int uiA = 0, uiB = 0, uiC = 0, uiD = 0;
  // Bit 25 of EDX in CPUID leaf 1 reports SSE. The call fails where the leaf is not supported,
  // which also counts as no SSE. The flag is handed to the CPU skinning routines.
  m_bSSE = __get_cpuid(1, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 25)) != 0;
}

void AFXShaderHAL::CheckCPUSupportsSSE2()
{
  unsigned int uiA = 0, uiB = 0, uiC = 0, uiD = 0;
  // SSE2 is bit 26 of the same register.
  m_bSSE2 = __get_cpuid(1, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 26)) != 0;
}

// Lights

TINT32 AFXShaderHAL::AddLight(const TVector3& a_rPosition, TFLOAT a_fValue)
{
  // The returned index is the light's handle. When no record is free, or before Create, it is -1,
  // which SetLight and RemoveLight quietly accept, so a caller may pass a failed result on.
  Light* pLight = m_pFreeLights;
  if (!pLight) return -1;
  m_pFreeLights = pLight->pNext;
  pLight->vPosition = a_rPosition;
  pLight->fValue = a_fValue;
  pLight->pNext = m_pUsedLights;
  m_pUsedLights = pLight;
  m_iNumLights++;
  return pLight->iIndex;
}

void AFXShaderHAL::SetLight(TINT32 a_iIndex, const TVector3& a_rPosition, TFLOAT a_fValue)
{
  if (a_iIndex == -1) return;
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < MAX_LIGHTS) || !m_pLights) return;
  // Whether the light is in use is not checked; a write to a free record is lost, because AddLight
  // overwrites both values.
  m_pLights[a_iIndex].vPosition = a_rPosition;
  m_pLights[a_iIndex].fValue = a_fValue;
}

// The freed record goes to the front of the free list, so the next AddLight returns the same
// index. A caller must drop its index here, or it would move somebody else's light.
void AFXShaderHAL::RemoveLight(TINT32 a_iIndex)
{
  if (a_iIndex == -1) return;
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < MAX_LIGHTS) || !m_pLights) return;
  Light* pLight = &m_pLights[a_iIndex];
  // Only a light in use leaves the used list.
  for (Light** ppLink = &m_pUsedLights; *ppLink; ppLink = &(*ppLink)->pNext)
  {
    // ppLink is the address of the link that leads to the record, so the head of the list and a
    // record in the middle are unlinked by the same assignment.
    if (*ppLink != pLight) continue;
    *ppLink = pLight->pNext;
    pLight->pNext = m_pFreeLights;
    m_pFreeLights = pLight;
    m_iNumLights--;
    return;
  }
  // Reached when a light is removed twice, for example; both lists and the count stay as they
  // were.
  TASSERT_TEXT(TFALSE, "!\"AFXShaderHAL::RemoveLight: the light is not in use\"", "TASSERT");
}

const AFXShaderHAL::Light* AFXShaderHAL::GetLightRecord(TINT32 a_iIndex) const
{
  // Free records are returned as well, so a non-null result does not mean the light is in use. The
  // pointer is good until FreeLights.
  return (m_pLights && a_iIndex >= 0 && a_iIndex < MAX_LIGHTS) ? &m_pLights[a_iIndex] : TNULL;
}

// Materials and meshes

AFXMaterial* AFXShaderHAL::CreateMaterial(const char*)
{
  // Creating a material or mesh is enough to validate the shader, without which Flush draws
  // nothing.
  Validate();
  AFXMaterialHAL* pMaterial = new (std::nothrow) AFXMaterialHAL;
  if (!pMaterial) return TNULL;
  pMaterial->SetShader(this);
  m_oOrderTable.RegisterMaterial(pMaterial);
  // The partner material is what AFXMeshHAL::Render switches to for a fading mesh. It needs its
  // own shader and table registration because packets are queued under it directly. It is created
  // here, while the returned material is left for the caller to create.
  AFXMaterialHAL* pCopy = new AFXMaterialHAL;
  pCopy->SetShader(this);
  m_oOrderTable.RegisterMaterial(pCopy);
  pCopy->Create(1);
  // Ownership passes to the first material, whose destructor destroys the copy.
  pMaterial->SetAlphaBlendMaterial(pCopy);
  return pMaterial;
}

AFXMesh* AFXShaderHAL::CreateMesh(const char*)
{
  Validate();
  AFXMeshHAL* pMesh = new AFXMeshHAL;
  // AFXMeshHAL::Render asks this shader whether alpha-blend copies are in use.
  pMesh->SetOwnerShader(this);
  return pMesh;
}

void AFXShaderHAL::SkinVerticesCPU(TRenderPacket* a_pPacket, const TUINT8* a_pSource, TUINT8* a_pDestination)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  AFXMesh* pMesh = static_cast<AFXMesh*>(a_pPacket->GetMesh());
  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!pVertexPool) return;
  // The vertex count comes from the mesh's pool and not from the buffers, so the caller must size
  // both to match. Without a mesh or pool the destination is left untouched.
  ASkinVertexBlend::SkinVertices(a_pPacket->GetSkeletonInstance(), pMesh->GetSubMeshes(), pMesh->GetNumSubMeshes(), pVertexPool->GetNumVertices(),
                                 a_pSource, a_pDestination, m_bSSE);
}

void AFXShaderHAL::TransformVerticesRigid(TRenderPacket* a_pPacket, const TUINT8* a_pSource, TUINT8* a_pDestination)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  AFXMesh* pMesh = static_cast<AFXMesh*>(a_pPacket->GetMesh());
  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!pVertexPool) return;
  ASkinVertexBlend::TransformVerticesRigid(a_pPacket->GetSkeletonInstance(), pMesh->GetSubMeshes(), pMesh->GetNumSubMeshes(),
                                           pVertexPool->GetNumVertices(), a_pSource, a_pDestination);
}

// Drawing

// The table is flushed before the shader's Flush sets the pass's states:
// they are set here too, so that the packets never draw with what the
// tables before them left (the view of another family, lighting off).
void AFXShaderHAL::StartFlush()
{
  IDirect3DDevice8* pDevice = Device();
  if (!IsValidated() || !pDevice) return;
  // EndFlush acts only after this is set, so it does not write back a specular state that was not
  // saved.
  m_bFlushStarted = TTRUE;
  m_uiFlushSpecular = IsHighEndSkinning() ? SetHighEndPassState(pDevice) : ASkinLowEndD3D8::SetLowEndPassState(m_bRenderEnvMap);
}

void AFXShaderHAL::EndFlush()
{
  IDirect3DDevice8* pDevice = Device();
  if (!m_bFlushStarted || !pDevice) return;
  m_bFlushStarted = TFALSE;
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, m_uiFlushSpecular);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

DWORD AFXShaderHAL::SetHighEndPassState(IDirect3DDevice8* a_pDevice)
{
  a_pDevice->SetVertexShader(m_hVertexShader);
  a_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  DWORD uiSpecular = 0;
  // Read before specular is switched off below, so that the caller can restore it once the pass is
  // over.
  a_pDevice->GetRenderState(D3DRS_SPECULARENABLE, &uiSpecular);
  a_pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  // Stage 0 multiplies texture by diffuse for both colour and alpha, and disabling stage 1 ends
  // the texture chain there, whatever an earlier pass had set up.
  a_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  a_pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Environment map rendering culls the opposite winding.
  a_pDevice->SetRenderState(D3DRS_CULLMODE, m_bRenderEnvMap ? D3DCULL_CCW : D3DCULL_CW);
  return uiSpecular;
}

void AFXShaderHAL::SetupLowEndMode()
{
  ASkinLowEndD3D8::SetupLowEndMode(m_bRenderEnvMap, m_oOrderTable);
}

void AFXShaderHAL::Flush()
{
  if (!IsValidated()) return;
  if (!IsHighEndSkinning())
  {
    // The low-end path receives the order table and renders it itself, so nothing from the
    // high-end pass may follow.
    SetupLowEndMode();
    return;
  }
  Validate();
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  const DWORD uiSpecular = SetHighEndPassState(pDevice);
  // The packets must be drawn between the pass states above and the restoring calls below, since
  // the table's materials build on those states.
  m_oOrderTable.Render();
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, uiSpecular);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  pDevice->SetPixelShader(0);
}

void AFXShaderHAL::RenderLowEnd(TRenderPacket* a_pPacket)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  // The buffers belong to the shader and are passed in for reuse until Invalidate releases them.
  ASkinLowEndD3D8::RenderLowEnd(a_pPacket, FXShaderHALMeshDataOf(a_pPacket), m_oLowEndBuffers, sm_oWorldViewMatrix, s_oFXShaderHALLowEndLight, s_oFXShaderHALLowEndMaterial,
                                m_uiRigid != 0, m_bSSE);
}

void AFXShaderHAL::Render(TRenderPacket* a_pPacket)
{
  if (!IsHighEndSkinning())
  {
    RenderLowEnd(a_pPacket);
    return;
  }
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  AFXMesh* pMesh = static_cast<AFXMesh*>(a_pPacket->GetMesh());
  // Leaves before touching the device when there is nothing to draw.
  if (pMesh->GetNumSubMeshes() == 0 || !pMesh->GetSubMeshes()) return;
  Validate();
  IDirect3DDevice8* pDevice = Device();
  TRenderContextD3D* pContext = CurrentContext();
  if (!pDevice || !pContext) return;
  pDevice->SetVertexShader(m_hVertexShader);

  SetTransformConstants(pDevice, a_pPacket, pContext);
  pDevice->SetVertexShaderConstant(4, s_afFXShaderHALBoneScale, 1);

  // The light direction: into view space by the world-view matrix, then
  // into the model's space by the model-view matrix's rotation.
  const TVector3& rL = a_pPacket->GetLightDirection();
  // The direction is negated, so the constant points back towards the light.
  TVector3 vU(-rL.x, -rL.y, -rL.z);
  TMatrix44::RotateVector(vU, sm_oWorldViewMatrix, vU);
  const TMatrix44& rM = a_pPacket->GetModelViewMatrix();
  // Taking the dot product with each row applies the transposed rotation, which undoes it. If the
  // model's x axis lies along view y, the first row is (0, 1, 0) and a light vector of (0, 1, 0)
  // becomes (1, 0, 0) in model space. Normalising removes a uniform scale.
  TVector3 vLight(rM.m_f11 * vU.x + rM.m_f12 * vU.y + rM.m_f13 * vU.z, rM.m_f21 * vU.x + rM.m_f22 * vU.y + rM.m_f23 * vU.z,
                  rM.m_f31 * vU.x + rM.m_f32 * vU.y + rM.m_f33 * vU.z);
  vLight.Normalize();
  const float afLight[4] = {vLight.x, vLight.y, vLight.z, 0.0f};
  pDevice->SetVertexShaderConstant(89, afLight, 1);
  const TVector3& rAmbient = a_pPacket->GetAmbientColour();
  const TVector3& rColour = a_pPacket->GetLightColour();
  const float afAmbient[4] = {rAmbient.x, rAmbient.y, rAmbient.z, 1.0f};
  const float afColour[4] = {rColour.x, rColour.y, rColour.z, 1.0f};
  pDevice->SetVertexShaderConstant(90, afAmbient, 1);
  pDevice->SetVertexShaderConstant(91, afColour, 1);
  pDevice->SetVertexShaderConstant(93, s_afFXShaderHALClamp, 1);

  // The threshold falls with the packet's alpha so that a fading mesh does not vanish at half
  // alpha: 0.5 gives 64. The stored reference is the upper limit, so a blending material with 1
  // stays at 1. Zero or negative alpha gives 0, which also avoids converting a negative number to
  // unsigned.
  TFLOAT fAlphaRef = a_pPacket->GetAlpha() * 128.0f;
  TUINT32 uiAlphaRef = fAlphaRef > 0.0f ? TUINT32(fAlphaRef) : 0;
  if (m_uiAlphaRef < uiAlphaRef) uiAlphaRef = m_uiAlphaRef;
  pDevice->SetRenderState(D3DRS_ALPHAREF, uiAlphaRef);

  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!pVertexPool) return;
  TVertexPoolResource::HALBuffer oVertices;
  // Without a device buffer nothing is drawn, though the constants above have already been set.
  if (!static_cast<TVertexPoolResource*>(pVertexPool)->GetHALBuffer(&oVertices)) return;
  pDevice->SetStreamSource(0, oVertices.apVertexBuffers[0], VERTEX_STRIDE);
  const UINT uiNumVertices = pVertexPool->GetNumVertices();
  TSkeletonInstance* pSkeleton = a_pPacket->GetSkeletonInstance();

  for (TUINT16 i = 0; i < pMesh->GetNumSubMeshes(); i++)
  {
    const ASkinSubMesh& rSubMesh = pMesh->GetSubMeshes()[i];
    const TUINT32 uiNumBones = rSubMesh.uiNumBones < ASkinSubMesh::MAX_BONES ? rSubMesh.uiNumBones : ASkinSubMesh::MAX_BONES;
    // A sub-mesh without bones uploads nothing and draws with the constants already loaded.
    if (uiNumBones)
    {
      float aafRows[ASkinSubMesh::MAX_BONES * 3][4];
      for (TUINT32 k = 0; k < uiNumBones; k++)
      {
        const float* pfBone = &ASkinVertexBlend::BoneMatrix(pSkeleton, rSubMesh, k).m_f11;
        // Transposes the matrix and drops its fourth column, so three registers hold a bone and
        // the translation lands in their w. For k = 1, r = 2, c = 3 it reads pfBone[14], the z
        // translation, into row 5.
        for (int r = 0; r < 3; r++)
          for (int c = 0; c < 4; c++) aafRows[k * 3 + r][c] = pfBone[c * 4 + r];
      }
      // Bones start at constant 5 with three registers each, so two bones fill 5 to 10. The light
      // sits at 89, which leaves room for (89 - 5) / 3 = 28 bones; a larger MAX_BONES would
      // overwrite it.
      pDevice->SetVertexShaderConstant(5, aafRows, uiNumBones * 3);
    }
    TIndexPoolResourceInterface* pIndexPool = rSubMesh.pIndexPool;
    if (!pIndexPool) continue;
    TIndexPoolResource::HALBuffer oIndices;
    if (!static_cast<TIndexPoolResource*>(pIndexPool)->GetHALBuffer(&oIndices)) continue;
    // The vertex offset is added to each index by Direct3D, so the indices can stay relative to
    // the mesh's own first vertex within a larger buffer.
    pDevice->SetIndices(oIndices.pIndexBuffer, oVertices.uiVertexOffset);
    const TUINT32 uiNumIndices = pIndexPool->GetNumIndices();
    // A strip of n indices makes n - 2 triangles, so 10 give 8. Fewer than 3 make none, and a
    // single index would wrap the unsigned count to a huge number.
    if (uiNumIndices < 3) continue;
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, uiNumVertices, oIndices.uiIndexOffset, uiNumIndices - 2);
  }
}
