/*
 * Fixed answers for the world shader family: both skinning questions say true, light scattering
 * and alpha-blend materials say false. The setters store nothing, so calling one changes no later
 * answer here.
 */
#include "Render/AWorldShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AWorldShader, TShader, 0, 1)

AWorldShader::AWorldShader() = default;

AWorldShader::~AWorldShader() = default;

void AWorldShader::EnableRenderEnvMap(TBOOL) {}

TBOOL AWorldShader::IsHighEndSkinning()
{
  return TTRUE;
}

void AWorldShader::EnableHighEndSkinning(TBOOL) {}

TBOOL AWorldShader::IsCapableHighEndSkinning()
{
  return TTRUE;
}

TBOOL AWorldShader::IsLightScattering()
{
  return TFALSE;
}

void AWorldShader::SetLightScattering(TBOOL) {}

TBOOL AWorldShader::IsAlphaBlendMaterial()
{
  return TFALSE;
}

void AWorldShader::SetAlphaBlendMaterial(TBOOL) {}
