#include "FX/AParticleEffectManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AParticleEffectManager, TTask, 0, 1)

void AParticleEffectManager::LoadParticleLibrary(const char* a_szName)
{
  DestroyParticleLibrary();
  m_oLibraryName = a_szName ? a_szName : "";
}
