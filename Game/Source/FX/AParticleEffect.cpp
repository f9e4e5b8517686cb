#include "FX/AParticleEffect.h"

using namespace Vorlen;

AParticleEffect::AParticleEffect(TINT32 a_iType, const TVector4& a_rPosition, const TVector4& a_rDirection)
    : m_iType(a_iType), m_vDirection(a_rDirection), m_fnEndCallback(TNULL), m_pEndUserData(TNULL)
{
  m_oModelInstance.GetMatrix().SetTranslation(TVector4(a_rPosition.x, a_rPosition.y, a_rPosition.z, 1.0f));
}

AParticleEffect::~AParticleEffect()
{
  End();
}

void AParticleEffect::End()
{
  t_EndCallback fnCallback = m_fnEndCallback;
  m_fnEndCallback = TNULL;
  if (fnCallback) fnCallback(this, m_pEndUserData);
}
