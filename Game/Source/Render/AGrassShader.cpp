/*
 * Supplies fixed answers for the grass shader family: the switches ignore their argument and the
 * queries return constants, so no state is kept here and a derived shader must override what it
 * supports.
 */
#include "Render/AGrassShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AGrassShader, TShader, 0, 1)

AGrassShader::AGrassShader() = default;

AGrassShader::~AGrassShader() = default;

void AGrassShader::EnableRenderEnvMap(TBOOL) {}

TBOOL AGrassShader::IsHighEndSkinning()
{
  return TTRUE;
}

void AGrassShader::EnableHighEndSkinning(TBOOL) {}

TBOOL AGrassShader::IsCapableHighEndSkinning()
{
  return TTRUE;
}

TBOOL AGrassShader::IsLightScattering()
{
  return TFALSE;
}

void AGrassShader::SetLightScattering(TBOOL) {}

TBOOL AGrassShader::IsAlphaBlendMaterial()
{
  return TFALSE;
}

void AGrassShader::SetAlphaBlendMaterial(TBOOL) {}
