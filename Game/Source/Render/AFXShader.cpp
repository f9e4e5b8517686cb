#include "Render/AFXShader.h"

#include "Render/AFXMaterial.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFXShader, TShader, 0, 1)

TMaterial* AFXShader::CreateMaterial(const char*)
{
  TMaterial* pMaterial = new AFXMaterial;
  if (pMaterial) pMaterial->SetShader(this);
  return pMaterial;
}

