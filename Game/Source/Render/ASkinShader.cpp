#include "Render/ASkinShader.h"

#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Render/ASkinMesh.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASkinShader, TShader, 0, 1)

TMaterial* ASkinShader::CreateMaterial(const char*)
{
  TMaterial* pMaterial = new ASkinMaterialHAL;
  if (pMaterial) pMaterial->SetShader(this);
  return pMaterial;
}

TMesh* ASkinShader::CreateMesh(const char*)
{
  TMesh* pMesh = new ASkinMesh;
  if (pMesh) pMesh->SetOwnerShader(this);
  return pMesh;
}
