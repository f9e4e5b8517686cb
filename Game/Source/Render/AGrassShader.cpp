#include "Render/AGrassShader.h"

#include "Platform/DX8/AGrassMeshHAL.h"
#include "Render/AGrassMaterial.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGrassShader, TShader, 0, 1)

TMaterial* AGrassShader::CreateMaterial(const char*)
{
  TMaterial* pMaterial = new AGrassMaterial;
  if (pMaterial) pMaterial->SetShader(this);
  return pMaterial;
}

TMesh* AGrassShader::CreateMesh(const char*)
{
  TMesh* pMesh = new AGrassMeshHAL;
  if (pMesh) pMesh->SetOwnerShader(this);
  return pMesh;
}
