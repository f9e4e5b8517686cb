/*
 * Draws each grass packet as one triangle strip repeated at growing offsets, so that stacked,
 * alpha-tested layers give the grass its depth. Validate builds the vertex program, StartFlush
 * sets the states and colours that packets share and works out the wind, and Render draws the base
 * pass and then the shells. The last two share m_afShellConstant: StartFlush fills the wind in x,
 * y and z, and Render rewrites the texture scale in w.
 */
#include "Platform/DX8/AGrassShaderHAL.h"

#include <cmath>

#include "Assets/AModelLoader.h"
#include "Platform/DX8/AGrassMaterialHAL.h"
#include "Platform/DX8/AGrassMeshHAL.h"
#include "Platform/DX8/AShaderProgramD3D8.h"
#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Render/TRenderPacket.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"
#include "World/AWorldDatabase.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AGrassShaderHAL, AGrassShader, 0, 1)

namespace {

// c0-c3 the transform, c4 ambient, c5 shadow, c6 (1, 1, 1, 1), c7 the shell
// offset (s, s, s, 0), c8 the wind and the texture scale.
const char s_szGrassShaderHALProgram[] =
    "vs.1.1\n"
    "; position + (shell direction + wind) x shell offset\n"
    "add r0, v1, c8\n"
    "mad r0, r0, c7, v0\n"
    "dp4 oPos.x, r0, c0\n"
    "dp4 oPos.y, r0, c1\n"
    "dp4 oPos.z, r0, c2\n"
    "dp4 oPos.w, r0, c3\n"
    "; light weights x ambient + (1 - light weights) x shadow, opaque\n"
    "sub r1.xyz, c6, v2\n"
    "mul r1.xyz, r1, c5\n"
    "mad oD0.xyz, v2, c4, r1\n"
    "mov oD0.w, c6.w\n"
    "; scaled texture coordinates\n"
    "mul oT0.xy, v3, c8.w\n";

// Registers v0 to v3 as the program reads them. Eleven floats of 4 bytes make the 44 of
// VERTEX_STRIDE, so the two must change together.
const DWORD s_aGrassShaderHALDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),  // position
    D3DVSD_REG(1, D3DVSDT_FLOAT3),  // shell direction
    D3DVSD_REG(2, D3DVSDT_FLOAT3),  // light weights
    D3DVSD_REG(3, D3DVSDT_FLOAT2),  // texture coordinates
    D3DVSD_END(),
};

const float s_afGrassShaderHALOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const TVector4 s_oDefaultShadow(0.3f, 0.3f, 0.3f, 1.0f);
const TVector4 s_oDefaultAmbient(1.0f, 1.0f, 1.0f, 1.0f);

constexpr TFLOAT kGrassShaderHALPi = 3.14159265358979f;
constexpr TFLOAT kGrassShaderHALTwoPi = 6.28318530717959f;

// Into [-pi, pi].
TFLOAT WrapAngle(TFLOAT a_fAngle)
{
  // A NaN or infinite angle would otherwise carry into the wind constant.
  if (!std::isfinite(a_fAngle)) return 0.0f;
  // 4 + pi leaves 0.858 after a full turn, and taking pi off gives -2.283, the same angle.
  a_fAngle = std::fmod(a_fAngle + kGrassShaderHALPi, kGrassShaderHALTwoPi);
  // fmod keeps the sign of its input, so a negative remainder moves up one turn.
  if (a_fAngle < 0.0f) a_fAngle += kGrassShaderHALTwoPi;
  return a_fAngle - kGrassShaderHALPi;
}

IDirect3DBaseTexture8* DeviceTextureOf(TTexture* a_pTexture)
{
  if (!a_pTexture || !a_pTexture->IsA(&TGetClass(TTextureResourceHAL))) return TNULL;
  return static_cast<TTextureResourceHAL*>(a_pTexture)->GetD3DTexture();
}

}  // namespace

AGrassShaderHAL::AGrassShaderHAL() : m_hVertexShader(0), m_afShellConstant{0.0f, 0.0f, 0.0f, 1.0f} {}

AGrassShaderHAL::~AGrassShaderHAL()
{
  Invalidate();
}

const char* AGrassShaderHAL::GetProgramText()
{
  return s_szGrassShaderHALProgram;
}

const char* AGrassShaderHAL::GetProgramName()
{
  return "AGrassShader_D3D8_Win.vsh";
}

const DWORD* AGrassShaderHAL::GetDeclaration()
{
  return s_aGrassShaderHALDeclaration;
}

TBOOL AGrassShaderHAL::Create()
{
  m_oOrderTable.Create(this, -2000);
  TShader::Create();
  return Validate();
}

TBOOL AGrassShaderHAL::Validate()
{
  // Building again would overwrite a live handle.
  if (IsValidated()) return TTRUE;
  if (!AShaderProgramD3D8::CreateVertexShader(s_aGrassShaderHALDeclaration, s_szGrassShaderHALProgram, GetProgramName(), &m_hVertexShader))
  {
    // The base Validate is skipped, so later calls from Flush, CreateMaterial or CreateMesh try
    // again.
    m_hVertexShader = 0;
    return TFALSE;
  }
  return TShader::Validate();
}

void AGrassShaderHAL::Invalidate()
{
  if (!IsValidated()) return;
  if (m_hVertexShader) TRenderD3DInterface::DestroyVertexShader(m_hVertexShader);
  m_hVertexShader = 0;
  TShader::Invalidate();
}

TBOOL AGrassShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

TBOOL AGrassShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

AGrassMaterial* AGrassShaderHAL::CreateMaterial(const char*)
{
  Validate();
  AGrassMaterialHAL* pMaterial = new (std::nothrow) AGrassMaterialHAL;
  if (!pMaterial) return TNULL;
  pMaterial->SetShader(this);
  // The table is set up in Create, which therefore comes before the first material.
  m_oOrderTable.RegisterMaterial(pMaterial);
  return pMaterial;
}

AGrassMesh* AGrassShaderHAL::CreateMesh(const char*)
{
  Validate();
  AGrassMeshHAL* pMesh = new AGrassMeshHAL;
  pMesh->SetOwnerShader(this);
  return pMesh;
}

void AGrassShaderHAL::ComputeWind(TFLOAT a_fTime, TFLOAT a_afWind[3])
{
  const TFLOAT afSpeeds[3] = {0.7f, 0.92f, 0.2f};
  // At time 1 the x angle is 0.7 x 2.25 = 1.575, close to a quarter turn, which gives almost the
  // full 0.075.
  for (TINT32 i = 0; i < 3; i++) a_afWind[i] = WIND_STRENGTH * std::sin(WrapAngle(a_fTime * afSpeeds[i] * 2.25f));
}

void AGrassShaderHAL::UpdateAnimation()
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  ComputeWind(pScheduler ? pScheduler->GetTotalTime() : 0.0f, m_afShellConstant);
}

TINT32 AGrassShaderHAL::GetShellCount(TFLOAT a_fDistance)
{
  // Written as a negation so that a NaN distance also gets no shells.
  if (!(a_fDistance <= SHELL_DISTANCE)) return 0;
  if (a_fDistance <= 20.0f) return MAX_SHELLS;
  if (a_fDistance < 50.0f)
  {
    // A distance of 35 gives 1.5, cut to 1, and so 3 shells.
    TINT32 iSteps = TINT32((a_fDistance - 20.0f) / 10.0f);
    if (iSteps > 3) iSteps = 3;
    return 4 - iSteps;
  }
  return 1;
}

void AGrassShaderHAL::StartFlush()
{
  if (!IsValidated()) return;
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  const AWorldShader* pWorld = AWorldShader::GetSingleton();
  const AWorldShaderHAL* pWorldHAL =
      pWorld && pWorld->IsA(&TGetClass(AWorldShaderHAL)) ? static_cast<const AWorldShaderHAL*>(pWorld) : TNULL;
  // Shells double their texture coordinates, which need wrapping to repeat.
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
  pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
  pDevice->SetVertexShader(m_hVertexShader);
  pDevice->SetPixelShader(0);
  // The defaults stand in when the world shader is missing or of another class. With them a light
  // weight of 0.5 gives 0.5 x 1 + 0.5 x 0.3 = 0.65.
  pDevice->SetVertexShaderConstant(4, pWorldHAL ? &pWorldHAL->GetAmbientColour() : &s_oDefaultAmbient, 1);
  pDevice->SetVertexShaderConstant(5, pWorldHAL ? &pWorldHAL->GetShadowColour() : &s_oDefaultShadow, 1);
  pDevice->SetVertexShaderConstant(6, s_afGrassShaderHALOnes, 1);
  pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // With blending off, the shells get their gaps from this test: pixels at or below the reference
  // alpha are dropped.
  pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // The program's diffuse alpha is 1, so the test sees the texture's own alpha.
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  pDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  pDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Worked out here rather than per packet, so the packets that follow sway together.
  UpdateAnimation();
}

void AGrassShaderHAL::EndFlush()
{
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

void AGrassShaderHAL::Flush()
{
  Validate();
  IDirect3DDevice8* pDevice = Device();
  if (!pDevice) return;
  pDevice->SetVertexShader(m_hVertexShader);
  SetFixedFunctionState(TFALSE);
  m_oOrderTable.Render();
  // StartFlush turned the test on; left on, it would cut into later drawing.
  pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}

void AGrassShaderHAL::Render(TRenderPacket* a_pPacket)
{
  if (!a_pPacket || !a_pPacket->GetMesh()) return;
  IDirect3DDevice8* pDevice = Device();
  TRenderContextD3D* pContext = CurrentContext();
  if (!pDevice || !pContext) return;
  // The cast relies on packets carrying the kind of mesh that CreateMesh makes.
  AGrassMeshHAL* pMesh = static_cast<AGrassMeshHAL*>(a_pPacket->GetMesh());

  SetTransformConstants(pDevice, a_pPacket, pContext);

  TVertexPoolResourceInterface* pVertexPool = pMesh->GetVertexPool();
  AWorldMesh::SubMesh* pSubMesh = pMesh->GetSubMesh(0);
  TIndexPoolResourceInterface* pIndexPool = pSubMesh ? pSubMesh->pIndexPool : TNULL;
  if (!pVertexPool || !pIndexPool) return;
  TVertexPoolResource::HALBuffer oVertices;
  TIndexPoolResource::HALBuffer oIndices;
  if (!static_cast<TVertexPoolResource*>(pVertexPool)->GetHALBuffer(&oVertices)) return;
  if (!static_cast<TIndexPoolResource*>(pIndexPool)->GetHALBuffer(&oIndices)) return;
  pDevice->SetStreamSource(0, oVertices.apVertexBuffers[0], VERTEX_STRIDE);
  // The vertex offset goes in as the base index, so the indices can count from the mesh's own
  // first vertex.
  pDevice->SetIndices(oIndices.pIndexBuffer, oVertices.uiVertexOffset);

  // A strip needs three indices for its first triangle.
  const TUINT32 uiNumIndices = pIndexPool->GetNumIndices();
  // Below two indices, the unsigned count minus 2 would wrap to a huge number of triangles.
  if (uiNumIndices < 3) return;
  const TUINT32 uiNumVertices = pVertexPool->GetNumVertices();

  // The base pass, flat, with the material's texture.
  m_afShellConstant[3] = 1.0f;
  // A zero offset cancels shell direction and wind alike, leaving the vertex at its stored
  // position.
  const float afNoShell[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // The scale in w has to be 1 again here, because the shells of an earlier packet leave it at 2.
  pDevice->SetVertexShaderConstant(8, m_afShellConstant, 1);
  pDevice->SetVertexShaderConstant(7, afNoShell, 1);
  // Bound again for each packet, since the shells of the one before may leave a layer on stage 0.
  pDevice->SetTexture(0, DeviceTextureOf(AGrassMaterialHAL::GetCurrentGrassTexture()));
  pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, uiNumVertices, oIndices.uiIndexOffset, uiNumIndices - 2);

  // The shells, by the distance of the patch's sphere from the camera; a
  // mesh without a sphere has its base pass only.
  const CellMeshSphere* pSphere = pMesh->GetCellMeshSphere();
  if (!pSphere) return;
  const TVector3& rCamera = pContext->GetViewWorldMatrix().GetTranslation3();
  const TVector3& rCentre = pSphere->m_oBoundingSphere.GetOrigin();
  // The sphere is stored in the model's axes: world (x, -z, y).
  const TFLOAT fDX = rCentre.x - rCamera.x;
  // Height is left out, so a camera high above a patch still counts as near.
  const TFLOAT fDZ = rCentre.y - rCamera.z;
  // Measured to the sphere's edge, and negative inside it. Offsets of 30 and 40 give 50; less a
  // radius of 10 that is 40, so two shells, at 0.125 and 0.25.
  const TFLOAT fDistance = std::sqrt(fDX * fDX + fDZ * fDZ) - pSphere->m_oBoundingSphere.GetRadius();
  const TINT32 iShells = GetShellCount(fDistance);
  if (iShells <= 0) return;

  m_afShellConstant[3] = 2.0f;
  const TFLOAT fStep = SHELL_DEPTH / TFLOAT(iShells);
  float afShell[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (TINT32 k = 1; k <= iShells; k++)
  {
    // Layers are picked from index 1 up; a shell number past the table is drawn with no texture.
    T2Texture* pLayer = k < AModelLoader::NUM_GRASS_LAYERS ? g_aGrassLayers[k] : TNULL;
    pDevice->SetTexture(0, pLayer ? pLayer->GetD3DTexture() : TNULL);
    pDevice->SetVertexShaderConstant(8, m_afShellConstant, 1);
    // The last shell lands on the full depth whatever the count.
    const TFLOAT fOffset = k == iShells ? SHELL_DEPTH : afShell[0] + fStep;
    // x, y and z share one factor, while w stays 0 to keep the texture scale in c8.w out of the
    // position's w. Wind grows with the offset: 0.075 moves the outermost shell by 0.01875.
    afShell[0] = afShell[1] = afShell[2] = fOffset;
    pDevice->SetVertexShaderConstant(7, afShell, 1);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, uiNumVertices, oIndices.uiIndexOffset, uiNumIndices - 2);
  }
}
