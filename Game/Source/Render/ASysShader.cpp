/*
 * Neutral defaults for the shader family of run-time geometry: light scattering reads as off, and
 * switching it is ignored.
 */
#include "Render/ASysShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASysShader, TShader, 0, 1)

ASysShader::ASysShader() = default;

ASysShader::~ASysShader() = default;

TBOOL ASysShader::IsLightScattering()
{
  return TFALSE;
}

void ASysShader::SetLightScattering(TBOOL) {}
