/*
 * Draws world meshes on Direct3D 8 through one vertex program and keeps the device state that
 * program needs. Validate picks the mode from the device's capabilities and creates the program;
 * StartFlush or Flush then loads the shared states and the colour constants. Render adds what
 * differs per packet and issues a single indexed strip, so it relies on a flush call having
 * prepared the device. s_RenderStateFlags is static and carries the blend and alpha-reference
 * state from one packet to the next. In low-end mode the flush calls set fixed-function state and
 * Render returns at once.
 */
#include "Platform/DX8/AWorldShaderHAL.h"

#include <cpuid.h>

#include <initializer_list>

#include "Platform/DX8/AShaderProgramD3D8.h"
#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldMeshHAL.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Render/TRenderPacket.h"
#include "Vorlen/TDebug.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AWorldShaderHAL, AWorldShader, 0, 1)

TUINT32 AWorldShaderHAL::s_RenderStateFlags = AWorldShaderHAL::RSF_ALL;

namespace {

// c0-c3 the transform, c4 ambient, c5 shadow, c6 (1, 1, 1, 1), c7 the
// texture-coordinate offsets of stages 0 and 1, c8 (0, 1, 0, 1) or, for
// water, (1, 0, 0, 1).
const char s_szWorldShaderHALProgram[] =
    "vs.1.1\n"
    "; position\n"
    "dp4 oPos.x, v0, c0\n"
    "dp4 oPos.y, v0, c1\n"
    "dp4 oPos.z, v0, c2\n"
    "dp4 oPos.w, v0, c3\n"
    "; light colour x ambient + (1 - light colour) x shadow\n"
    "sub r0.xyz, c6, v2\n"
    "mul r0.xyz, r0, c5\n"
    "mad oD0.xyz, v2, c4, r0\n"
    "; alpha: 1, or the light colour's red for water\n"
    "mad oD0.w, v2.x, c8.x, c8.y\n"
    "; scrolled texture coordinates\n"
    "add oT0.xy, v3, c7.xy\n"
    "add oT1.xy, v3, c7.zw\n";

// The register numbers must match v0 to v3 in the program. Three FLOAT3 and one FLOAT2 make 36 + 8
// = 44 bytes, which has to stay equal to VERTEX_STRIDE.
const DWORD s_aWorldShaderHALDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),  // position
    D3DVSD_REG(1, D3DVSDT_FLOAT3),  // normal
    D3DVSD_REG(2, D3DVSDT_FLOAT3),  // light colour
    D3DVSD_REG(3, D3DVSDT_FLOAT2),  // texture coordinates
    D3DVSD_END(),
};

// Indexed like m_aOrderTables, so reordering the values moves the materials of a table to another
// point of the frame.
const TINT32 s_aiWorldShaderHALPriorities[8] = {-3000, 100, 101, 601, -400, 500, -6005, -7000};

// Loaded into c6, from which the program subtracts the light colour to get the shadow's share.
const float s_afWorldShaderHALOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// As c8 this gives alpha = red x 0 + 1, so dry meshes have vertex alpha 1 whatever their light
// colour.
const float s_afDryMesh[4] = {0.0f, 1.0f, 0.0f, 1.0f};
// As c8 this gives alpha = red x 1 + 0: a water vertex with red 0.4 gets alpha 0.4.
const float s_afWaterMesh[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// A NaN fails both comparisons and is returned unchanged.
TFLOAT WorldShaderHALClamp01(TFLOAT a_fValue)
{
  return a_fValue < 0.0f ? 0.0f : (a_fValue > 1.0f ? 1.0f : a_fValue);
}

}  // namespace

AWorldShaderHAL::AWorldShaderHAL()
    : m_pLowEndBuffers(TNULL),
      m_hVertexShader(0),
      m_uiAlphaRef(128),
      m_bRenderEnvMap(TFALSE),
      m_bHighEndMode(TTRUE),
      m_bAlphaBlendMaterial(TFALSE),
      m_bSSE(TFALSE),
      m_bSSE2(TFALSE),
      m_oShadowColour(0.3f, 0.3f, 0.3f, 1.0f),
      m_oAmbientColour(1.0f, 1.0f, 1.0f, 1.0f)
{
}

AWorldShaderHAL::~AWorldShaderHAL()
{
  // Inside a destructor the call resolves to this class's own Invalidate, which does nothing when
  // the shader isn't validated.
  Invalidate();
}

const char* AWorldShaderHAL::GetProgramText()
{
  return s_szWorldShaderHALProgram;
}

const char* AWorldShaderHAL::GetProgramName()
{
  return "AWorldShader_D3D8_Win.vsh";
}

const DWORD* AWorldShaderHAL::GetDeclaration()
{
  return s_aWorldShaderHALDeclaration;
}

TBOOL AWorldShaderHAL::Create()
{
  // Table 4, for example, gets priority -400 and table 7 gets -7000.
  for (TUINT32 i = 0; i < 8; i++) m_aOrderTables[i].Create(this, s_aiWorldShaderHALPriorities[i]);
  return TShader::Create();
}

// Cheap to repeat, since a validated shader returns at once; the create methods and the flush
// calls rely on that.
TBOOL AWorldShaderHAL::Validate()
{
  if (IsValidated()) return TTRUE;
  // This is only a request: on a device without the needed capabilities the mode becomes low-end,
  // no program is created and validation still goes on to succeed or fail in the base.
  SetHighEndMode(TTRUE);
  if (m_bHighEndMode)
  {
    if (!AShaderProgramD3D8::CreateVertexShader(s_aWorldShaderHALDeclaration, s_szWorldShaderHALProgram, GetProgramName(), &m_hVertexShader))
    {
      // Zero marks that there is no program to destroy. Returning before the base's Validate skips
      // the rest of the validation.
      m_hVertexShader = 0;
      TASSERT_TEXT(TFALSE, "!\"Couldn't create vertex shader\"", "TASSERT");
      return TFALSE;
    }
  }
  CheckCPUSupportsSSE();
  CheckCPUSupportsSSE2();
  return TShader::Validate();
}

void AWorldShaderHAL::Invalidate()
{
  if (!IsValidated()) return;
  if (m_bHighEndMode)
  {
    if (m_hVertexShader) TRenderD3DInterface::DestroyVertexShader(m_hVertexShader);
    m_hVertexShader = 0;
  }
  else
  {
    while (m_pLowEndBuffers)
    {
      BufferNode* pNode = m_pLowEndBuffers;
      // The head is unlinked before its node is deleted, so the member never points at freed
      // memory.
      m_pLowEndBuffers = pNode->pNext;
      if (pNode->pBuffer) pNode->pBuffer->Release();
      delete pNode;
    }
  }
  TShader::Invalidate();
}

TBOOL AWorldShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

// The answer is true even when Validate fails; IsValidated tells the real outcome.
TBOOL AWorldShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

TBOOL AWorldShaderHAL::IsHighEndMode()
{
  return m_bHighEndMode;
}

void AWorldShaderHAL::SetHighEndMode(TBOOL a_bEnable)
{
  // A request for low-end mode short-circuits and never queries the device.
  m_bHighEndMode = a_bEnable && IsCapableShaders();
}

// Asks the live device when there is one, otherwise the Direct3D object about its default adapter.
// A failed query counts as not capable.
TBOOL AWorldShaderHAL::IsCapableShaders()
{
  D3DCAPS8 oCaps = {};
  TRenderD3DInterface* pRenderer = TRenderD3DInterface::Interface();
  IDirect3DDevice8* pDevice = pRenderer ? pRenderer->GetDirect3DDevice() : TNULL;
  if (pDevice)
  {
    if (FAILED(pDevice->GetDeviceCaps(&oCaps))) return TFALSE;
  }
  else
  {
    IDirect3D8* pDirect3D = pRenderer ? pRenderer->GetDirect3D() : TNULL;
    if (!TVERIFY(TDebug_IsValidAddress( pDirect3D ))) return TFALSE;
    if (FAILED(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &oCaps))) return TFALSE;
  }
  // The low word holds the version as major and minor bytes: 0xFFFE0101 masks to 0x0101, version
  // 1.1, and 2.0 gives 0x0200, which also passes.
  return (oCaps.VertexShaderVersion & 0xFFFF) >= 0x0101 && (oCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

TBOOL AWorldShaderHAL::IsRenderEnvMapEnabled()
{
  return m_bRenderEnvMap;
}

void AWorldShaderHAL::EnableRenderEnvMap(TBOOL a_bEnable)
{
  m_bRenderEnvMap = a_bEnable;
}

TBOOL AWorldShaderHAL::IsAlphaBlendMaterial()
{
  return m_bAlphaBlendMaterial;
}

// Read by CreateMaterial at creation time, so a change affects only materials made afterwards.
void AWorldShaderHAL::SetAlphaBlendMaterial(TBOOL a_bEnable)
{
  m_bAlphaBlendMaterial = a_bEnable;
}

void* AWorldShaderHAL::CreateUnknown(void*, void*, void*, void*)
{
  TASSERT_TEXT(TFALSE, "!\"What's this?\"", "TASSERT");
  return TNULL;
}

// The name is ignored. Validating first means the shader's mode is settled before the material is
// attached to it.
AWorldMaterial* AWorldShaderHAL::CreateMaterial(const char*)
{
  Validate();
  AWorldMaterialHAL* pMaterial = new (std::nothrow) AWorldMaterialHAL;
  if (!pMaterial) return TNULL;
  pMaterial->SetShader(this);
  // The main material is given a second one as its alpha-blend counterpart, bound to the same
  // shader.
  if (m_bAlphaBlendMaterial)
  {
    AWorldMaterialHAL* pCopy = new AWorldMaterialHAL;
    pCopy->SetShader(this);
    pCopy->Create(1);
    pMaterial->SetAlphaBlendMaterial(pCopy);
  }
  return pMaterial;
}

AWorldMesh* AWorldShaderHAL::CreateMesh(const char*)
{
  Validate();
  AWorldMeshHAL* pMesh = new AWorldMeshHAL;
  pMesh->SetOwnerShader(this);
  return pMesh;
}

TOrderTable* AWorldShaderHAL::GetOrderTable(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < NUM_ORDER_TABLES)) return TNULL;
  return &m_aOrderTables[a_uiIndex];
}

// The ambient colour comes by value, so passing this shader's own colours in swapped order works:
// it is copied before the shadow colour is overwritten. The device sees new colours only when
// SetHighEndState next loads c4 and c5.
void AWorldShaderHAL::SetColours(const TVector4& a_rShadowColour, TVector4 a_oAmbientColour)
{
  m_oShadowColour = a_rShadowColour;
  m_oAmbientColour = a_oAmbientColour;
  // For example (1.5, -0.2, 0.5, 2) becomes (1, 0, 0.5, 2).
  for (TVector4* pColour : {&m_oShadowColour, &m_oAmbientColour})
  {
    pColour->x = WorldShaderHALClamp01(pColour->x);
    pColour->y = WorldShaderHALClamp01(pColour->y);
    pColour->z = WorldShaderHALClamp01(pColour->z);
  }
}

void AWorldShaderHAL::CheckCPUSupportsSSE()
{
  unsigned int uiA = 0, uiB = 0, uiC = 0, uiD = 0;
  // Leaf 1 reports SSE in EDX bit 25. __get_cpuid returns 0 when the leaf isn't available, which
  // leaves the flag false.
  m_bSSE = __get_cpuid(1, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 25)) != 0;
}

void AWorldShaderHAL::CheckCPUSupportsSSE2()
{
  unsigned int uiA = 0, uiB = 0, uiC = 0, uiD = 0;
  // SSE2 is EDX bit 26 of the same leaf.
  m_bSSE2 = __get_cpuid(1, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 26)) != 0;
}

void AWorldShaderHAL::SetHighEndState(TBOOL a_bRestoreSpecular)
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetVertexShader(m_hVertexShader);
  pDevice->SetPixelShader(0);
  // With ambient 1 and shadow 0.3, a light colour of 0.25 comes out as 0.25 x 1 + 0.75 x 0.3 =
  // 0.475.
  pDevice->SetVertexShaderConstant(4, &m_oAmbientColour, 1);
  pDevice->SetVertexShaderConstant(5, &m_oShadowColour, 1);
  pDevice->SetVertexShaderConstant(6, s_afWorldShaderHALOnes, 1);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // Only alpha above the reference passes: with the default of 128, a pixel of 128 is dropped and
  // one of 129 is drawn.
  pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  DWORD uiSpecular = 0;
  // Read before the next line switches it off, so that the old value can be put back below.
  pDevice->GetRenderState(D3DRS_SPECULARENABLE, &uiSpecular);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  // Stage 0 multiplies texture and vertex colour, in alpha too, so the water alpha from the
  // program scales the texture's. Disabling stage 1 ends the blending cascade there.
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // The culled winding flips with the environment-map flag, which therefore has to be set before
  // the flush call to take effect.
  pDevice->SetRenderState(D3DRS_CULLMODE, m_bRenderEnvMap ? D3DCULL_CCW : D3DCULL_CW);
  if (a_bRestoreSpecular)
  {
    pDevice->SetRenderState(D3DRS_SPECULARENABLE, uiSpecular);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  }
}

void AWorldShaderHAL::SetupLowEndMode()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  // This fixed-function layout takes 12 + 12 + 4 + 4 + 8 = 40 bytes, not the 44 of the vertex
  // program's stream.
  pDevice->SetVertexShader(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
  pDevice->SetPixelShader(0);
  pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  DWORD uiSpecular = 0;
  pDevice->GetRenderState(D3DRS_SPECULARENABLE, &uiSpecular);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  pDevice->SetRenderState(D3DRS_CULLMODE, m_bRenderEnvMap ? D3DCULL_CCW : D3DCULL_CW);
  SetIdentity(pDevice, D3DTS_VIEW);
  // Without a current context the projection keeps whatever was set before.
  if (TRenderContextD3D* pContext = CurrentContext()) AShaderStateD3D8::SetTransform(pDevice, D3DTS_PROJECTION, pContext->GetProjectionMatrix());
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, uiSpecular);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

// Leaves specular off and fog untouched, whereas Flush restores specular and turns fog off.
void AWorldShaderHAL::StartFlush()
{
  if (!IsValidated()) return;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  if (!m_bHighEndMode)
  {
    pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
    SetupLowEndMode();
    return;
  }
  Validate();
  // Wrapping lets the texture repeat when a scroll offset moves coordinates outside 0 to 1.
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  SetHighEndState(TFALSE);
}

void AWorldShaderHAL::Flush()
{
  if (!IsValidated()) return;
  if (!m_bHighEndMode)
  {
    SetupLowEndMode();
    return;
  }
  Validate();
  SetHighEndState(TTRUE);
}

// Runs in both modes and without a validation check, so the device is reset even if the flush did
// nothing.
void AWorldShaderHAL::EndFlush()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetPixelShader(0);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

void AWorldShaderHAL::Render(TRenderPacket* a_pPacket)
{
  if (!m_bHighEndMode || !a_pPacket || !a_pPacket->GetMesh()) return;
  IDirect3DDevice8* pDevice = Device();
  TRenderContextD3D* pContext = CurrentContext();
  if (!pDevice || !pContext) return;
  AWorldMesh* pMesh = static_cast<AWorldMesh*>(a_pPacket->GetMesh());

  SetTransformConstants(pDevice, a_pPacket, pContext);

  if (s_RenderStateFlags & RSF_ALPHAREF)
  {
    pDevice->SetRenderState(D3DRS_ALPHAREF, m_uiAlphaRef);
    s_RenderStateFlags &= ~TUINT32(RSF_ALPHAREF);
  }
  const AWorldMaterial* pMaterial = static_cast<const AWorldMaterial*>(a_pPacket->GetMaterial());
  // A packet without a material is treated as blend mode 0, which is opaque.
  const TINT32 iBlendMode = pMaterial ? pMaterial->GetBlendMode() : 0;
  // Calls the device only when the cached bits disagree with the packet. From 0x1B, sending the
  // alpha reference leaves 0x03, an opaque packet then clears it to 0, and the next blended one
  // restores 0x1B. That also sets the alpha-reference bits, so the packet after it sends the
  // reference again.
  if (iBlendMode == 0 && (s_RenderStateFlags & RSF_ALL))
  {
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    s_RenderStateFlags &= ~TUINT32(RSF_ALL);
  }
  else if (iBlendMode != 0 && !(s_RenderStateFlags & RSF_ALL))
  {
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    s_RenderStateFlags |= RSF_ALL;
  }

  pDevice->SetVertexShaderConstant(8, pMesh->IsWater() ? s_afWaterMesh : s_afDryMesh, 1);

  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!TVERIFY(TDebug_IsValidAddress( pVertexPool ))) return;
  // Only the first submesh supplies indices.
  AWorldMesh::SubMesh* pSubMesh = pMesh->GetSubMesh(0);
  TIndexPoolResourceInterface* pIndexPool = pSubMesh ? pSubMesh->pIndexPool : TNULL;
  if (!TVERIFY(TDebug_IsValidAddress( pIndexPool ))) return;

  TVertexPoolResource::HALBuffer oVertices;
  TIndexPoolResource::HALBuffer oIndices;
  if (!static_cast<TVertexPoolResource*>(pVertexPool)->GetHALBuffer(&oVertices)) return;
  if (!static_cast<TIndexPoolResource*>(pIndexPool)->GetHALBuffer(&oIndices)) return;
  pDevice->SetStreamSource(0, oVertices.apVertexBuffers[0], VERTEX_STRIDE);
  // The second argument is added to each index: with an offset of 1000, index 5 reads vertex 1005.
  // The pool's own indices can thus start from 0 wherever its vertices lie in the buffer.
  pDevice->SetIndices(oIndices.pIndexBuffer, oVertices.uiVertexOffset);

  // A strip needs three indices for its first triangle.
  const TUINT32 uiNumIndices = pIndexPool->GetNumIndices();
  // The count is unsigned, so without this check 1 - 2 would wrap to 4294967295 triangles.
  if (uiNumIndices < 3) return;
  // Every index after the first two adds a triangle: 10 indices draw 8.
  pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, pVertexPool->GetNumVertices(), oIndices.uiIndexOffset, uiNumIndices - 2);
}
