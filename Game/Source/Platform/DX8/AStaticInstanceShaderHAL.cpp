/*
 * Creates static-instance materials and meshes and flushes the single order table that holds the
 * materials. Create must run first, because it sets up the table that CreateMaterial registers
 * into. Flush selects the fixed-function pipeline, renders the table and then switches off alpha
 * test, blending and fog for whatever draws next.
 */
#include "Platform/DX8/AStaticInstanceShaderHAL.h"

#include "Platform/DX8/AShaderStateD3D8.h"
#include "Platform/DX8/AStaticInstanceMaterialHAL.h"
#include "Platform/DX8/AStaticInstanceMeshHAL.h"

using namespace Vorlen;
using namespace AShaderStateD3D8;

TDEFINE_CLASS(AStaticInstanceShaderHAL, AStaticInstanceShader, 0, 1)

AStaticInstanceShaderHAL::AStaticInstanceShaderHAL() = default;

AStaticInstanceShaderHAL::~AStaticInstanceShaderHAL() = default;

TBOOL AStaticInstanceShaderHAL::Create()
{
  // The table is tied to this shader and its priority before the base creation and validation run.
  m_oOrderTable.Create(this, -380);
  TShader::Create();
  return Validate();
}

TBOOL AStaticInstanceShaderHAL::Validate()
{
  return TShader::Validate();
}

void AStaticInstanceShaderHAL::Invalidate()
{
  TShader::Invalidate();
}

TBOOL AStaticInstanceShaderHAL::TryInvalidate()
{
  Invalidate();
  return TTRUE;
}

TBOOL AStaticInstanceShaderHAL::TryValidate()
{
  Validate();
  return TTRUE;
}

AStaticInstanceMaterial* AStaticInstanceShaderHAL::CreateMaterial(const char*)
{
  Validate();
  AStaticInstanceMaterialHAL* pMaterial = new (std::nothrow) AStaticInstanceMaterialHAL;
  // A failed allocation returns null before anything is registered.
  if (!pMaterial) return TNULL;
  // The shader is attached before registration, so the table never receives a material without
  // one.
  pMaterial->SetShader(this);
  m_oOrderTable.RegisterMaterial(pMaterial);
  return pMaterial;
}

AStaticInstanceMesh* AStaticInstanceShaderHAL::CreateMesh(const char*)
{
  Validate();
  AStaticInstanceMeshHAL* pMesh = new AStaticInstanceMeshHAL;
  pMesh->SetOwnerShader(this);
  return pMesh;
}

void AStaticInstanceShaderHAL::StartFlush() {}

void AStaticInstanceShaderHAL::EndFlush() {}

void AStaticInstanceShaderHAL::Render(TRenderPacket*) {}

void AStaticInstanceShaderHAL::Flush()
{
  Validate();
  SetFixedFunctionState(TTRUE);
  m_oOrderTable.Render();
  // Without a device the table is still rendered; only this state reset is skipped.
  if (IDirect3DDevice8* pDevice = Device())
  {
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
  }
}
