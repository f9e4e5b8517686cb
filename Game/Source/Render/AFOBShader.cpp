#include "Render/AFOBShader.h"

#include "Render/AFOBMaterial.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFOBShader, TShader, 0, 1)

TMaterial* AFOBShader::CreateMaterial(const char*)
{
  TMaterial* pMaterial = new AFOBMaterial;
  if (pMaterial) pMaterial->SetShader(this);
  return pMaterial;
}

