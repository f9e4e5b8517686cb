/*
 * Records a blend mode beside the base material's state, without passing it on.
 */
#include "Render/ASysMaterial.h"

#include "Render/ASysShader.h"

using namespace Vorlen;

TDEFINE_CLASS_NORUNTIME(ASysMaterial, TMaterial, 0, 1)

ASysMaterial::ASysMaterial() : m_pTexture(TNULL), m_eBlendMode(BLENDMODE_DEFAULT) {}

ASysMaterial::~ASysMaterial() = default;

TBOOL ASysMaterial::Create(BLENDMODE)
{
  return TMaterial::Create();
}

void ASysMaterial::SetBlendMode(BLENDMODE a_eBlendMode)
{
  m_eBlendMode = a_eBlendMode;
}

ASysShader* ASysMaterial::GetSysShader() const
{
  // The cast is unchecked, so the bound shader must be an ASysShader.
  return static_cast<ASysShader*>(GetShader());
}
