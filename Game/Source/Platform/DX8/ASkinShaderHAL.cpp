/*
 * Draws skin packets either with vertex programs that blend four bones per vertex or, where the
 * device or a setting rules that out, through the fixed-function helpers of ASkinLowEndD3D8.
 * Validate chooses the path and makes the programs, Flush sets the pass states and renders order
 * table 0, and Render loads one packet's constants, textures and bone rows before drawing its
 * sub-meshes as strips. Render relies on the pass states being set already. The blend-state word
 * and the world-view matrix are static, so every instance of the shader shares them.
 */
#include "Platform/DX8/ASkinShaderHAL.h"

#include <cpuid.h>

#include <cstring>

#include "D3DX8/D3DX8.h"
#include "Platform/DX8/AShaderProgramD3D8.h"
#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/ASkinMeshHAL.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Render/ASkinVertexBlend.h"
#include "Render/TRenderPacket.h"
#include "Render/TSkeletonInstance.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(ASkinShaderHAL, ASkinShader, 0, 1)

TUINT32 ASkinShaderHAL::sm_eRenderStateFlags = ASkinShaderHAL::RSF_ALL;
// ASkinMeshHAL::Render writes this while queueing, and Render reads it while drawing to bring the
// light into model space. It is one shared value and not part of the packet.
TMatrix44 ASkinShaderHAL::sm_oWorldViewMatrix = TMatrix44::IDENTITY;
TMatrix44 ASkinShaderHAL::sm_oViewModelMatrix = TMatrix44::IDENTITY;

namespace {

// The bone blend both vertex programs open with: r0 the bone slots, r1-r3
// the blended rows, r4 the skinned position, r5 the skinned normal.
#define SKIN_BLEND                                       \
  "; bone slots: the packed references x 256\n"         \
  "mul r0, v3, c4\n"                                     \
  "; the rows of the four bones, weighted\n"             \
  "mov a0.x, r0.x\n"                                     \
  "mul r1, v2.x, c[a0.x + 5]\n"                          \
  "mul r2, v2.x, c[a0.x + 6]\n"                          \
  "mul r3, v2.x, c[a0.x + 7]\n"                          \
  "mov a0.x, r0.y\n"                                     \
  "mad r1, v2.y, c[a0.x + 5], r1\n"                      \
  "mad r2, v2.y, c[a0.x + 6], r2\n"                      \
  "mad r3, v2.y, c[a0.x + 7], r3\n"                      \
  "mov a0.x, r0.z\n"                                     \
  "mad r1, v2.z, c[a0.x + 5], r1\n"                      \
  "mad r2, v2.z, c[a0.x + 6], r2\n"                      \
  "mad r3, v2.z, c[a0.x + 7], r3\n"                      \
  "mov a0.x, r0.w\n"                                     \
  "mad r1, v2.w, c[a0.x + 5], r1\n"                      \
  "mad r2, v2.w, c[a0.x + 6], r2\n"                      \
  "mad r3, v2.w, c[a0.x + 7], r3\n"                      \
  "; skinned position and normal\n"                      \
  "dp4 r4.x, v0, r1\n"                                   \
  "dp4 r4.y, v0, r2\n"                                   \
  "dp4 r4.z, v0, r3\n"                                   \
  "mov r4.w, v0.w\n"                                     \
  "dp3 r5.x, v1, r1\n"                                   \
  "dp3 r5.y, v1, r2\n"                                   \
  "dp3 r5.z, v1, r3\n"                                   \
  "dp4 oPos.x, r4, c0\n"                                 \
  "dp4 oPos.y, r4, c1\n"                                 \
  "dp4 oPos.z, r4, c2\n"                                 \
  "dp4 oPos.w, r4, c3\n"

// c0-c3 the transform, c4 (256, 256, 256, 256), c5-c88 the bone rows, c89
// the light direction, c90 ambient and alpha, c91 the light colour, c93 the
// clamp range in z and w.
const char s_szSkinningProgram[] =
    "vs.1.1\n" SKIN_BLEND
    "; lit between the ambient and the light colour\n"
    "dp3 r6.x, r5, -c89\n"
    "max r6.x, r6.x, c93.z\n"
    "min r6.x, r6.x, c93.w\n"
    "mov r7, c91\n"
    "sub r7, r7, c90\n"
    "mad oD0.xyz, r6.x, r7, c90\n"
    "mov oD0.w, c90.w\n"
    "mov oT0.xy, v4\n";

// As the skinning program, and c94 the viewing direction: stages 1 to 4
// look up the lighting textures at (facing the light, facing the viewer).
const char s_szLightingProgram[] =
    "vs.1.1\n" SKIN_BLEND
    "; lookup coordinates: facing the light, facing the viewer\n"
    "dp3 r6.x, r5, -c89\n"
    "dp3 r6.y, r5, c94\n"
    "mov oD0, c90\n"
    "mov oT0.xy, v4\n"
    "mov oT1.xy, r6\n"
    "mov oT2.xy, r6\n"
    "mov oT3.xy, r6\n"
    "mov oT4.xy, r6\n";

#undef SKIN_BLEND

// Stages 0 to 4: base, lighting textures 0 to 3. c0 = 1 - s, c1 = s: the
// darkening d and the highlight h take (1 - s) of the first set and s of
// the second.
const char s_szLightingPixelProgram14[] =
    "ps.1.4\n"
    "texld r0, t0\n"
    "texld r1, t1\n"
    "texld r2, t2\n"
    "texld r3, t3\n"
    "texld r4, t4\n"
    "; d = L0 + s (L2 - L0), h = L1 + s (L3 - L1)\n"
    "sub r3.rgb, r3, r1\n"
    "mad r1.rgb, c1, r3, r1\n"
    "sub r4.rgb, r4, r2\n"
    "mad r2.rgb, c1, r4, r2\n"
    "; the base darkened, then lit\n"
    "sub_sat r0.rgb, r0, r1\n"
    "add_sat r0.rgb, r0, r2\n"
    "mul r0.a, r0.a, v0.a\n";

// Stages 0 to 2: base, darkening, highlight; c0 scales the darkening, c1 the
// highlight.
const char s_szLightingPixelProgram11[] =
    "ps.1.1\n"
    "tex t0\n"
    "tex t1\n"
    "tex t2\n"
    "mul r1.rgb, t1, c0\n"
    "sub_sat r0.rgb, t0, r1\n"
    "mad_sat r0.rgb, c1, t2, r0\n"
    "mov r0.a, t0.a\n";

// The elements add up to 12 + 12 + 4 + 4 + 8 = 40 bytes, which must stay equal to VERTEX_STRIDE.
// The position has three floats, so the program sees w = 1 and its dp4 adds the bone's
// translation. Weights and references are both D3DCOLOR, so their bytes are reordered in the same
// way and each weight stays paired with its bone.
const DWORD s_aSkinShaderHALDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),    // position
    D3DVSD_REG(1, D3DVSDT_FLOAT3),    // normal
    D3DVSD_REG(2, D3DVSDT_D3DCOLOR),  // blend weights
    D3DVSD_REG(3, D3DVSDT_D3DCOLOR),  // bone references
    D3DVSD_REG(4, D3DVSDT_FLOAT2),    // texture coordinates
    D3DVSD_END(),
};

// Indexed like m_aOrderTables: Create gives table 0 the priority -390, table 1 gets 1000 and table
// 2 gets -400. If NUM_ORDER_TABLES grows without a new entry here, the added table silently gets
// 0.
const TINT32 s_aiSkinShaderHALPriorities[ASkinShaderHAL::NUM_ORDER_TABLES] = {-390, 1000, -400};

// A D3DCOLOR byte b reaches the program as b / 255, so multiplying by 256 gives slightly more than
// b, and the move to a0.x rounds down to exactly b. Byte 3 becomes 3.01, then 3, and addresses c8
// to c10, the second bone. The references are therefore register offsets in steps of three, not
// bone numbers.
const float s_afSkinShaderHALBoneScale[4] = {256.0f, 256.0f, 256.0f, 256.0f};
// The skinning program reads only z and w, as the lower and upper limit of the light term: 0 and
// 1.
const float s_afSkinShaderHALClamp[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float s_afNoViewDirection[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// The family's low-end records.
const D3DMATERIAL8 s_oSkinShaderHALLowEndMaterial = ASkinLowEndD3D8::DefaultMaterial();
D3DLIGHT8 s_oSkinShaderHALLowEndLight = ASkinLowEndD3D8::DefaultLight();

// Binds a texture resource's device texture to a stage (none without).
void BindLightingTexture(IDirect3DDevice8* a_pDevice, DWORD a_uiStage, TTextureResourceHAL* a_pTexture)
{
  // Without a resource the stage is set to null, so a texture bound for an earlier packet cannot
  // remain there.
  IDirect3DBaseTexture8* pTexture = TNULL;
  if (a_pTexture)
  {
    a_pTexture->Validate();
    pTexture = a_pTexture->GetD3DTexture();
  }
  a_pDevice->SetTexture(a_uiStage, pTexture);
  // With mip filtering off, the lookup always reads the same mip level, whatever the mesh's size
  // on screen.
  a_pDevice->SetTextureStageState(a_uiStage, D3DTSS_MIPFILTER, D3DTEXF_NONE);
}

ASkinLowEndD3D8::MeshData SkinShaderHALMeshDataOf(TRenderPacket* a_pPacket)
{
  ASkinMesh* pMesh = static_cast<ASkinMesh*>(a_pPacket->GetMesh());
  return {pMesh->GetVertexPool(), pMesh->GetSubMeshes(), pMesh->GetNumSubMeshes()};
}

}  // namespace

// Handles start at 0, which ReleaseDeviceObjects takes as nothing to free. The high-end flag set
// here is provisional, since Validate decides it again from the device.
ASkinShaderHAL::ASkinShaderHAL()
    : m_hPixelShader(0),
      m_hSkinningVertexShader(0),
      m_hLightingVertexShader(0),
      m_hLightingPixelShader(0),
      m_iAlphaRef(128),
      m_bRenderEnvMap(TFALSE),
      m_bHighEndSkinning(TTRUE),
      m_bLightScattering(TTRUE),
      m_bAlphaBlendMaterial(TFALSE),
      m_fLightingClampMin(0.0f),
      m_fLightingClampMax(1.0f),
      m_bSSE(TFALSE),
      m_bSSE2(TFALSE),
      m_bPixelShader14(TFALSE)
{
}

ASkinShaderHAL::~ASkinShaderHAL()
{
  Invalidate();
  // Invalidate returns early on a shader that is not validated, so this frees what may still be
  // held in that case. After a full Invalidate the handles are already 0 and the shader part does
  // nothing.
  ReleaseDeviceObjects();
}

const char* ASkinShaderHAL::GetSkinningProgramText()
{
  return s_szSkinningProgram;
}

const char* ASkinShaderHAL::GetLightingProgramText()
{
  return s_szLightingProgram;
}

const char* ASkinShaderHAL::GetLightingPixelProgram14Text()
{
  return s_szLightingPixelProgram14;
}

const char* ASkinShaderHAL::GetLightingPixelProgram11Text()
{
  return s_szLightingPixelProgram11;
}

const char* ASkinShaderHAL::GetProgramName()
{
  return "ASkinShader_D3D8_Win.vsh";
}

const DWORD* ASkinShaderHAL::GetDeclaration()
{
  return s_aSkinShaderHALDeclaration;
}

TBOOL ASkinShaderHAL::Create()
{
  for (TUINT32 i = 0; i < NUM_ORDER_TABLES; i++) m_aOrderTables[i].Create(this, s_aiSkinShaderHALPriorities[i]);
  return TShader::Create();
}

// Does nothing on a validated shader. If either vertex program cannot be made, both handles end at
// 0 and the shader stays unvalidated, so the next call tries again. A missing lighting pixel
// program is no failure: Render then falls back to the skinning program.
TBOOL ASkinShaderHAL::Validate()
{
  if (IsValidated()) return TTRUE;
  // The path is decided afresh on each real validation, from the device's caps and
  // ms_iForceLowEndSkinning, not from the flag's earlier value.
  EnableHighEndSkinning(TTRUE);
  if (m_bHighEndSkinning)
  {
    if (!AShaderProgramD3D8::CreateVertexShader(s_aSkinShaderHALDeclaration, s_szSkinningProgram, GetProgramName(), &m_hSkinningVertexShader))
    {
      m_hSkinningVertexShader = 0;
      return TFALSE;
    }
    if (!AShaderProgramD3D8::CreateVertexShader(s_aSkinShaderHALDeclaration, s_szLightingProgram, GetProgramName(), &m_hLightingVertexShader))
    {
      m_hLightingVertexShader = 0;
      // The first program has to go too: the next Validate starts over and would overwrite its
      // handle without freeing it.
      TRenderD3DInterface::DestroyVertexShader(m_hSkinningVertexShader);
      m_hSkinningVertexShader = 0;
      return TFALSE;
    }
    D3DCAPS8 oCaps;
    // The low word holds the version as major and minor byte, so 0xFFFF0104 masks to 0x0104,
    // version 1.4, while version 1.1 gives 0x0101 and takes the other program. The caps are read
    // only if GetCaps succeeded.
    m_bPixelShader14 = GetCaps(&oCaps) && (oCaps.PixelShaderVersion & 0xFFFF) >= 0x0104;
    // A device that takes neither program draws with the standard one.
    if (!AShaderProgramD3D8::CreatePixelShader(m_bPixelShader14 ? s_szLightingPixelProgram14 : s_szLightingPixelProgram11, GetProgramName(),
                                               &m_hLightingPixelShader))
      m_hLightingPixelShader = 0;
  }
  ApplyGPUSpecificPatches();
  CheckCPUSupportsSSE();
  CheckCPUSupportsSSE2();
  return TShader::Validate();
}

void ASkinShaderHAL::ReleaseDeviceObjects()
{
  m_oLowEndBuffers.Release();
  if (m_hSkinningVertexShader) TRenderD3DInterface::DestroyVertexShader(m_hSkinningVertexShader);
  if (m_hLightingVertexShader) TRenderD3DInterface::DestroyVertexShader(m_hLightingVertexShader);
  if (m_hPixelShader) TRenderD3DInterface::DestroyPixelShader(m_hPixelShader);
  if (m_hLightingPixelShader) TRenderD3DInterface::DestroyPixelShader(m_hLightingPixelShader);
  // Zeroing the handles makes a second call harmless, which the destructor relies on.
  m_hSkinningVertexShader = m_hLightingVertexShader = m_hPixelShader = m_hLightingPixelShader = 0;
}

void ASkinShaderHAL::Invalidate()
{
  if (!IsValidated()) return;
  // Whichever path made them: a path switched since holds nothing more.
  ReleaseDeviceObjects();
  TShader::Invalidate();
}

TBOOL ASkinShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

// Answers TTRUE even if Validate fails. Callers that need the outcome must ask IsValidated, as
// StartFlush and Flush do.
TBOOL ASkinShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

// Only the flag changes here; no program is made or freed. The high-end path needs programs from a
// Validate that ran with the flag on, so a shader validated as low end must be invalidated and
// validated again before it can draw that way.
void ASkinShaderHAL::EnableHighEndSkinning(TBOOL a_bEnable)
{
  m_bHighEndSkinning = a_bEnable && IsCapableHighEndSkinning();
  if (ms_iForceLowEndSkinning != 0) m_bHighEndSkinning = TFALSE;
  TUtil::Log(TUtil::LogType_Info, "ASkinShaderHAL: %s skinning\n", m_bHighEndSkinning ? "high end" : "low end");
}

TBOOL ASkinShaderHAL::IsHighEndSkinning()
{
  return m_bHighEndSkinning;
}

TBOOL ASkinShaderHAL::IsCapableHighEndSkinning()
{
  D3DCAPS8 oCaps;
  if (!GetCaps(&oCaps)) return TFALSE;
  // Both conditions are needed: a device may report vertex shaders 1.1 without hardware transform
  // and lighting, and it then takes the low-end path. The mask drops the high word, so 0xFFFE0101
  // compares as 0x0101.
  return (oCaps.VertexShaderVersion & 0xFFFF) >= 0x0101 && (oCaps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

void ASkinShaderHAL::ApplyGPUSpecificPatches()
{
  if (!IsAdapterDescription("RADEON 8500 / RADEON 8500LE")) return;
  m_fLightingClampMin = 0.005f;
  m_fLightingClampMax = 0.99995f;
}

// Reads CPUID leaf 1, where bit 25 of EDX reports SSE; the SSE2 check below uses bit 26 of the
// same register. A processor without that leaf makes __get_cpuid return 0, which leaves the flag
// false. The result selects the code path of the CPU skinning.
void ASkinShaderHAL::CheckCPUSupportsSSE()
{
  unsigned int uiA = 0, uiB = 0, uiC = 0, uiD = 0;
  m_bSSE = __get_cpuid(1, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 25)) != 0;
}

void ASkinShaderHAL::CheckCPUSupportsSSE2()
{
  unsigned int uiA = 0, uiB = 0, uiC = 0, uiD = 0;
  m_bSSE2 = __get_cpuid(1, &uiA, &uiB, &uiC, &uiD) && (uiD & (1u << 26)) != 0;
}

void ASkinShaderHAL::EnableRenderEnvMap(TBOOL a_bEnable)
{
  m_bRenderEnvMap = a_bEnable;
}

TBOOL ASkinShaderHAL::IsEnableRenderEnvMap()
{
  return m_bRenderEnvMap;
}

TBOOL ASkinShaderHAL::IsLightScattering()
{
  return m_bLightScattering;
}

// The argument is ignored, so IsLightScattering keeps answering the constructor's TTRUE.
void ASkinShaderHAL::SetLightScattering(TBOOL) {}

TBOOL ASkinShaderHAL::IsAlphaBlendMaterial()
{
  return m_bAlphaBlendMaterial;
}

void ASkinShaderHAL::SetAlphaBlendMaterial(TBOOL a_bEnable)
{
  m_bAlphaBlendMaterial = a_bEnable;
}

// The alpha-blend copy is made only if the flag is on at this moment. Turning it on later adds no
// copy to existing materials, and ASkinMeshHAL::Render then keeps using the main one. The copy is
// created here, with 1 as its argument, while the returned material is not.
ASkinMaterial* ASkinShaderHAL::CreateMaterial(const char* a_szName)
{
  Validate();
  ASkinMaterialHAL* pMaterial = new (std::nothrow) ASkinMaterialHAL;
  if (!pMaterial) return TNULL;
  pMaterial->SetShader(this);
  if (a_szName) pMaterial->SetName(a_szName);
  if (m_bAlphaBlendMaterial)
  {
    ASkinMaterialHAL* pCopy = new ASkinMaterialHAL;
    pCopy->SetShader(this);
    pCopy->Create(1);
    pMaterial->SetAlphaBlendMaterial(pCopy);
  }
  return pMaterial;
}

ASkinMesh* ASkinShaderHAL::CreateMesh(const char*)
{
  Validate();
  ASkinMeshHAL* pMesh = new ASkinMeshHAL;
  // The mesh finds its shader through this link when ASkinMeshHAL::Render asks whether alpha-blend
  // copies are in use.
  pMesh->SetOwnerShader(this);
  return pMesh;
}

TINT32 ASkinShaderHAL::AddLight(const TVector3&, TFLOAT)
{
  TASSERT_TEXT(TFALSE, "!\"ASkinShaderHAL::AddLight not supported\"", "TASSERT");
  return 0;
}

void ASkinShaderHAL::SetLight(TINT32, const TVector3&, TFLOAT)
{
  TASSERT_TEXT(TFALSE, "!\"ASkinShaderHAL::SetLight not supported\"", "TASSERT");
}

void ASkinShaderHAL::RemoveLight(TINT32)
{
  TASSERT_TEXT(TFALSE, "!\"ASkinShaderHAL::RemoveLight not supported\"", "TASSERT");
}

void ASkinShaderHAL::SetSomeColour(TUINT32 a_uiA, TUINT32 a_uiB, TUINT32 a_uiC, TUINT32 a_uiD)
{
  // For arguments up to 255 the bytes end up as a, b, c, d in that order. A larger one spills into
  // the next byte: 0x1FF for a stores 0xFF in byte 0 and sets the lowest bit of byte 1.
  const TUINT32 uiValue = a_uiD << 24 | a_uiC << 16 | a_uiB << 8 | a_uiA;
  for (TUINT32 i = 0; i < 4; i++) m_auiSomeColour[i] = TUINT8(uiValue >> (8 * i));
}

TINT32 ASkinShaderHAL::SetUnknown1(TINT32, TUINT8 a_uiValue)
{
  // The bytes come from SetSomeColour. With byte 1 below 2 the value is scaled, so 64 gives 0.5
  // and 255 about 1.99. Otherwise the value is ignored and byte 0 alone chooses 1 or 0. The return
  // value is whatever SetUnknown2 last stored.
  if (m_auiSomeColour[1] < 2)
    m_fUnknown = TFLOAT(a_uiValue) / 128.0f;
  else
    m_fUnknown = m_auiSomeColour[0] == 0 ? 1.0f : 0.0f;
  return m_iUnknown;
}

void ASkinShaderHAL::SetUnknown2(TINT32 a_iValue)
{
  m_iUnknown = a_iValue;
}

TOrderTable* ASkinShaderHAL::GetOrderTable(TUINT32 a_uiIndex)
{
  if (!TVERIFY(a_uiIndex < NUM_ORDER_TABLES)) return TNULL;
  return &m_aOrderTables[a_uiIndex];
}

// Both buffers must be sized for the pool's whole vertex count, not just for the vertices the
// sub-meshes use. A packet without a mesh or a mesh without a vertex pool leaves the destination
// untouched.
void ASkinShaderHAL::SkinVerticesCPU(TRenderPacket* a_pPacket, const TUINT8* a_pSource, TUINT8* a_pDestination)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  ASkinMesh* pMesh = static_cast<ASkinMesh*>(a_pPacket->GetMesh());
  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!pVertexPool) return;
  ASkinVertexBlend::SkinVertices(a_pPacket->GetSkeletonInstance(), pMesh->GetSubMeshes(), pMesh->GetNumSubMeshes(), pVertexPool->GetNumVertices(),
                                 a_pSource, a_pDestination, m_bSSE);
}

void ASkinShaderHAL::TransformVerticesRigid(TRenderPacket* a_pPacket, const TUINT8* a_pSource, TUINT8* a_pDestination)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  ASkinMesh* pMesh = static_cast<ASkinMesh*>(a_pPacket->GetMesh());
  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!pVertexPool) return;
  ASkinVertexBlend::TransformVerticesRigid(a_pPacket->GetSkeletonInstance(), pMesh->GetSubMeshes(), pMesh->GetNumSubMeshes(),
                                           pVertexPool->GetNumVertices(), a_pSource, a_pDestination);
}

void ASkinShaderHAL::SetupLowEndMode()
{
  ASkinLowEndD3D8::SetupLowEndMode(m_bRenderEnvMap, m_aOrderTables[0]);
}

void ASkinShaderHAL::RenderLowEnd(TRenderPacket* a_pPacket)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  ASkinLowEndD3D8::RenderLowEnd(a_pPacket, SkinShaderHALMeshDataOf(a_pPacket), m_oLowEndBuffers, sm_oWorldViewMatrix, s_oSkinShaderHALLowEndLight, s_oSkinShaderHALLowEndMaterial,
                                m_uiRigid != 0, m_bSSE);
}

// The stage operations multiply the base texture by the vertex colour, which is how the skinning
// program's light reaches the pixel; a bound pixel program replaces them. The alpha test is only
// switched on here, and Render sets its reference for each packet. Environment-map rendering culls
// the opposite winding.
void ASkinShaderHAL::SetPassState(IDirect3DDevice8* a_pDevice)
{
  a_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  a_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  a_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  a_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  a_pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  a_pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  a_pDevice->SetRenderState(D3DRS_CULLMODE, m_bRenderEnvMap ? D3DCULL_CCW : D3DCULL_CW);
}

void ASkinShaderHAL::StartFlush()
{
  if (!IsValidated()) return;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  // On the high-end path, wrapping for the base texture is set only here and not repeated by
  // Flush.
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  if (!m_bHighEndSkinning)
  {
    SetupLowEndMode();
    return;
  }
  SetPassState(pDevice);
  DWORD uiSpecular = 0;
  pDevice->GetRenderState(D3DRS_SPECULARENABLE, &uiSpecular);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
}

void ASkinShaderHAL::Flush()
{
  if (!IsValidated()) return;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  if (!m_bHighEndSkinning)
  {
    SetupLowEndMode();
    TShader::Flush();
    return;
  }
  SetPassState(pDevice);
  // The vertex programs write no specular colour, so adding it is switched off while table 0
  // draws, and the caller's setting is put back afterwards.
  DWORD uiSpecular = 0;
  pDevice->GetRenderState(D3DRS_SPECULARENABLE, &uiSpecular);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  m_aOrderTables[0].Render();
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, uiSpecular);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  // Render may leave the lighting pixel program bound, and it would override the texture stages of
  // whatever is drawn next.
  pDevice->SetPixelShader(0);
  TShader::Flush();
}

void ASkinShaderHAL::EndFlush()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  pDevice->SetPixelShader(0);
}

void ASkinShaderHAL::Render(TRenderPacket* a_pPacket)
{
  if (!m_bHighEndSkinning)
  {
    RenderLowEnd(a_pPacket);
    return;
  }
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  ASkinMesh* pMesh = static_cast<ASkinMesh*>(a_pPacket->GetMesh());
  if (pMesh->GetNumSubMeshes() == 0 || !pMesh->GetSubMeshes()) return;
  TSkeletonInstance* pSkeletonInstance = a_pPacket->GetSkeletonInstance();
  if (!TVERIFY(TDebug_IsValidAddress( pSkeletonInstance ))) return;
  IDirect3DDevice8* pDevice = Device();
  TRenderContextD3D* pContext = CurrentContext();
  if (!pDevice || !pContext) return;
  // Programs that could not be made draw nothing.
  if (!Validate()) return;

  float afPixelC0[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float afPixelC1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  ASkinMaterialHAL* pMaterial = static_cast<ASkinMaterialHAL*>(a_pPacket->GetMaterial());
  // Both lighting texture checks must pass, because the shade coefficient chooses or blends
  // between two sets of two textures.
  const TBOOL bLighting = pMaterial && pMaterial->IsHDLighting() && pMaterial->HasLighting1Tex() && pMaterial->HasLighting2Tex();
  // Without a lighting pixel program the lighting one cannot draw.
  if (!bLighting || !m_hLightingPixelShader)
  {
    pDevice->SetVertexShaderConstant(VSC_VIEW_DIRECTION, s_afNoViewDirection, 1);
    Validate();
    pDevice->SetVertexShader(m_hSkinningVertexShader);
    pDevice->SetPixelShader(0);
  }
  else
  {
    Validate();
    pDevice->SetVertexShader(m_hLightingVertexShader);
    pDevice->SetPixelShader(m_hLightingPixelShader);

    TMatrix44 oInverse = TMatrix44::IDENTITY;
    oInverse.Invert(a_pPacket->GetModelViewMatrix());
    // The third row of the inverse is the view's z axis in model space. Negated, it can be dotted
    // with the skinned normal to tell how far the surface faces the viewer. With an identity
    // model-view it is (0, 0, -1), so a normal of (0, 0, -1) looks up 1.
    const float afView[4] = {-oInverse.m_f31, -oInverse.m_f32, -oInverse.m_f33, oInverse.m_f34};
    pDevice->SetVertexShaderConstant(VSC_VIEW_DIRECTION, afView, 1);

    const TUINT32 uiShade = a_pPacket->GetShadeCoeff();
    TFLOAT fShade = TFLOAT(uiShade) / 256.0f;
    if (!m_bPixelShader14)
    {
      // The 1.1 program samples only one set, so the shade picks textures 0 and 1 or 2 and 3, and
      // one constant is dimmed towards 0.7 near the middle. Shade 64 is 0.25: the first set, with
      // its highlight scaled by 0.5 * 0.3 + 0.7 = 0.85. Shade 192 is 0.75: the second set, with
      // its darkening scaled by 0.85. At 0 and 255 both constants stay 1.
      TUINT32 uiFirst = 2;
      if (uiShade == 0)
        uiFirst = 0;
      else if (uiShade == 255)
        uiFirst = 2;
      else if (uiShade < 127)
      {
        uiFirst = 0;
        afPixelC1[0] = afPixelC1[1] = afPixelC1[2] = (1.0f - 2.0f * fShade) * 0.3f + 0.7f;
      }
      else
      {
        afPixelC0[0] = afPixelC0[1] = afPixelC0[2] = 2.0f * (fShade - 0.5f) * 0.3f + 0.7f;
      }
      BindLightingTexture(pDevice, 1, pMaterial->GetLightingTexture(uiFirst));
      BindLightingTexture(pDevice, 2, pMaterial->GetLightingTexture(uiFirst + 1));
    }
    else
    {
      // This moves the blend towards the first set: shade 128 gives 0.5, which becomes 0.2 and
      // leaves the first set a weight of 0.8.
      if (pMaterial->GetSomeTexture() && Device()) fShade -= 0.3f;
      afPixelC0[0] = afPixelC0[1] = afPixelC0[2] = 1.0f - fShade;
      afPixelC1[0] = afPixelC1[1] = afPixelC1[2] = fShade;
      afPixelC0[3] = afPixelC1[3] = 0.0f;
      // Stage 0 belongs to the base texture, so lighting texture i goes to stage i + 1.
      for (TUINT32 i = 0; i < ASkinMaterial::LT_NUMOF; i++) BindLightingTexture(pDevice, i + 1, pMaterial->GetLightingTexture(i));
    }
    pDevice->SetPixelShaderConstant(0, afPixelC0, 1);
    pDevice->SetPixelShaderConstant(1, afPixelC1, 1);
  }

  SetTransformConstants(pDevice, a_pPacket, pContext);
  pDevice->SetVertexShaderConstant(4, s_afSkinShaderHALBoneScale, 1);

  // The light direction in the model's space.
  const TMatrix44& rW = sm_oWorldViewMatrix;
  const TMatrix44& rM = a_pPacket->GetModelViewMatrix();
  const TVector3& rL = a_pPacket->GetLightDirection();
  // Negated here and again by the programs, which use -c89. With identity matrices, a packet
  // direction of (0, 0, 1) is stored as (0, 0, -1), and a normal of (0, 0, 1) is then fully lit.
  const float afL[3] = {-rL.x, -rL.y, -rL.z};
  const float* apW[3] = {&rW.m_f11, &rW.m_f21, &rW.m_f31};
  const float* apM[3] = {&rM.m_f11, &rM.m_f21, &rM.m_f31};
  TVector3 vLight(0.0f, 0.0f, 0.0f);
  float* afLight = &vLight.x;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++)
    {
      // Row i of the world-view dotted with row j of the model-view is one element of the first
      // matrix times the second's transpose. For a pure rotation the transpose is the inverse, so
      // the light goes from world to view and back into the model. Translations are left out, and
      // the normalising below removes a uniform scale.
      const float fR = apW[i][0] * apM[j][0] + apW[i][1] * apM[j][1] + apW[i][2] * apM[j][2];
      afLight[j] += afL[i] * fR;
    }
  vLight.Normalize();
  const float afLightDirection[4] = {vLight.x, vLight.y, vLight.z, 0.0f};
  pDevice->SetVertexShaderConstant(VSC_LIGHT_DIRECTION, afLightDirection, 1);
  const TVector3& rAmbient = a_pPacket->GetAmbientColour();
  const TVector3& rColour = a_pPacket->GetLightColour();
  // The packet's alpha travels in w, and both vertex programs pass it on as the vertex colour's
  // alpha.
  const float afAmbient[4] = {rAmbient.x, rAmbient.y, rAmbient.z, a_pPacket->GetAlpha()};
  // The skinning program blends from ambient to this colour: ambient 0.2, light 1.0 and a light
  // term of 0.5 give 0.6.
  const float afColour[4] = {rColour.x, rColour.y, rColour.z, 1.0f};
  pDevice->SetVertexShaderConstant(VSC_AMBIENT, afAmbient, 1);
  pDevice->SetVertexShaderConstant(VSC_LIGHT_COLOUR, afColour, 1);
  pDevice->SetVertexShaderConstant(VSC_CLAMP, s_afSkinShaderHALClamp, 1);

  // The reference falls with the packet's alpha so that a fading mesh does not lose its texels to
  // the alpha test. At alpha 0.5 it is 64, and a texel alpha of 200, halved to 100, still passes.
  // It never exceeds m_iAlphaRef or drops below 0.
  TINT32 iAlphaRef = TINT32(a_pPacket->GetAlpha() * 128.0f);
  if (iAlphaRef > m_iAlphaRef) iAlphaRef = m_iAlphaRef;
  if (iAlphaRef < 0) iAlphaRef = 0;
  pDevice->SetRenderState(D3DRS_ALPHAREF, DWORD(iAlphaRef));

  // A packet without a material counts as blend mode 0. Blending goes off only for mode 0 at full
  // alpha, and the static word limits device calls to changes: of two opaque packets in a row, the
  // second makes none.
  const TUINT32 uiBlendMode = pMaterial ? pMaterial->GetBlendMode() : 0;
  if (uiBlendMode == 0 && a_pPacket->GetAlpha() >= 1.0f)
  {
    if (sm_eRenderStateFlags & RSF_ALL)
    {
      pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      sm_eRenderStateFlags &= ~TUINT32(RSF_ALL);
    }
  }
  else if (!(sm_eRenderStateFlags & RSF_ALL))
  {
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    sm_eRenderStateFlags |= RSF_ALL;
  }

  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  if (!pVertexPool) return;
  TVertexPoolResource::HALBuffer oVertices;
  if (!static_cast<TVertexPoolResource*>(pVertexPool)->GetHALBuffer(&oVertices)) return;
  pDevice->SetStreamSource(0, oVertices.apVertexBuffers[0], VERTEX_STRIDE);
  const UINT uiNumVertices = pVertexPool->GetNumVertices();

  for (TUINT16 i = 0; i < pMesh->GetNumSubMeshes(); i++)
  {
    const ASkinSubMesh& rSubMesh = pMesh->GetSubMeshes()[i];
    // The cap keeps the writes inside aafRows. A sub-mesh with no bones uploads nothing, so the
    // registers keep the rows loaded before it.
    const TUINT32 uiNumBones = rSubMesh.uiNumBones < ASkinSubMesh::MAX_BONES ? rSubMesh.uiNumBones : ASkinSubMesh::MAX_BONES;
    if (uiNumBones)
    {
      float aafRows[ASkinSubMesh::MAX_BONES * 3][4];
      for (TUINT32 k = 0; k < uiNumBones; k++)
      {
        const TMatrix44& rBone = ASkinVertexBlend::BoneMatrix(pSkeletonInstance, rSubMesh, k);
        const float* pfBone = &rBone.m_f11;
        // The first three rows of the transpose: the bone's columns.
        for (int r = 0; r < 3; r++)
          for (int c = 0; c < 4; c++) aafRows[k * 3 + r][c] = pfBone[c * 4 + r];
      }
      pDevice->SetVertexShaderConstant(VSC_BONES, aafRows, uiNumBones * 3);
    }
    TIndexPoolResourceInterface* pIndexPool = rSubMesh.pIndexPool;
    // A bad index pool skips this sub-mesh only; the others are still drawn.
    if (!TVERIFY(TDebug_IsValidAddress( pIndexPool ))) continue;
    TIndexPoolResource::HALBuffer oIndices;
    if (!static_cast<TIndexPoolResource*>(pIndexPool)->GetHALBuffer(&oIndices)) continue;
    // The device adds the vertex offset to every index, so the indices can count from the pool's
    // own first vertex.
    pDevice->SetIndices(oIndices.pIndexBuffer, oVertices.uiVertexOffset);
    // A strip needs three indices for its first triangle.
    const TUINT32 uiNumIndices = pIndexPool->GetNumIndices();
    // A strip of n indices has n - 2 triangles, so 10 indices draw 8. The count is unsigned, and
    // without this test a single index would wrap to a huge number.
    if (uiNumIndices < 3) continue;
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, uiNumVertices, oIndices.uiIndexOffset, uiNumIndices - 2);
  }
}
