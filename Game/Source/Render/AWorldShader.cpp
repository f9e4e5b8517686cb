#include "Render/AWorldShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AWorldShader, TShader, 0, 1)

AWorldShader::AWorldShader() : m_fUnknown(0.5f), m_iUnknown(0) {}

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
