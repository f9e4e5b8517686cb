/*
 * Supplies the base behaviour of the effect shader family. The switches discard their argument and
 * the queries return constants, so calling a switch here never changes what its query answers; a
 * derived shader has to override both. The constructor zeroes the colour bytes and leaves rigid
 * skinning off.
 */
#include "Render/AFXShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(AFXShader, TShader, 0, 1)

AFXShader::AFXShader() : m_auiSomeColour(), m_iUnknown(128), m_fUnknown(1.0f), m_uiRigid(0), m_vUnknown(1.0f, 1.0f, 1.0f, 1.0f) {}

AFXShader::~AFXShader() = default;

void AFXShader::EnableRenderEnvMap(TBOOL) {}

TBOOL AFXShader::IsHighEndSkinning()
{
  return TTRUE;
}

void AFXShader::EnableHighEndSkinning(TBOOL) {}

TBOOL AFXShader::IsCapableHighEndSkinning()
{
  return TTRUE;
}

TBOOL AFXShader::IsLightScattering()
{
  return TFALSE;
}

void AFXShader::SetLightScattering(TBOOL) {}

TBOOL AFXShader::IsAlphaBlendMaterial()
{
  return TFALSE;
}

void AFXShader::SetAlphaBlendMaterial(TBOOL) {}

void AFXShader::EnableClouds(TBOOL) {}

TBOOL AFXShader::IsEnabledClouds()
{
  return TFALSE;
}

TBOOL AFXShader::IsCapablePointLights()
{
  return TFALSE;
}

void AFXShader::SetPointLights(TBOOL) {}

TBOOL AFXShader::IsPointLightsEnabled()
{
  return TFALSE;
}
