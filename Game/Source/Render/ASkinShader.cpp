/*
 * Supplies the neutral defaults of the skin shader family, which a platform shader overrides where
 * it has the feature, and the global switch that forces low-end skinning.
 */
#include "Render/ASkinShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASkinShader, TShader, 0, 1)

TINT32 ASkinShader::ms_iForceLowEndSkinning = 0;

ASkinShader::ASkinShader() : m_auiSomeColour(), m_iUnknown(128), m_fUnknown(1.0f), m_uiRigid(0) {}

ASkinShader::~ASkinShader() = default;

void ASkinShader::SetForceLowEndSkinning(TINT32 a_iValue)
{
  // The value is stored even when there is no validated shader to switch yet.
  ms_iForceLowEndSkinning = a_iValue;
  ASkinShader* pShader = GetSingleton();
  if (!pShader || !pShader->IsValidated()) return;
  // With value 1 the wanted path is low end, so a shader now on the high-end path is rebuilt; one
  // already on the low-end path is left alone.
  const TBOOL bWanted = a_iValue == 0 && pShader->IsCapableHighEndSkinning();
  if (bWanted == pShader->IsHighEndSkinning()) return;
  pShader->Invalidate();
  pShader->Validate();
}

void ASkinShader::EnableRenderEnvMap(TBOOL) {}

TBOOL ASkinShader::IsHighEndSkinning()
{
  return TTRUE;
}

void ASkinShader::EnableHighEndSkinning(TBOOL) {}

TBOOL ASkinShader::IsCapableHighEndSkinning()
{
  return TTRUE;
}

TBOOL ASkinShader::IsLightScattering()
{
  return TFALSE;
}

void ASkinShader::SetLightScattering(TBOOL) {}

TBOOL ASkinShader::IsAlphaBlendMaterial()
{
  return TFALSE;
}

void ASkinShader::SetAlphaBlendMaterial(TBOOL) {}

void ASkinShader::EnableClouds(TBOOL) {}

TBOOL ASkinShader::IsEnabledClouds()
{
  return TFALSE;
}

TBOOL ASkinShader::IsCapablePointLights()
{
  return TFALSE;
}

void ASkinShader::SetPointLights(TBOOL) {}

TBOOL ASkinShader::IsPointLightsEnabled()
{
  return TFALSE;
}
