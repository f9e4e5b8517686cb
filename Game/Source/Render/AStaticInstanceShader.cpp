#include "Render/AStaticInstanceShader.h"

#include "Render/AStaticInstanceMaterial.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AStaticInstanceShader, TShader, 0, 1)

TMaterial* AStaticInstanceShader::CreateMaterial(const char*)
{
  TMaterial* pMaterial = new AStaticInstanceMaterial;
  if (pMaterial) pMaterial->SetShader(this);
  return pMaterial;
}

