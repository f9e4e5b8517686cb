#include "FX/AMilkParticleManager.h"

using namespace Vorlen;

AMilkParticleManager* AMilkParticleManager::Create(const char* a_szDataPath)
{
  if (GetSingleton()) return TNULL;
  return new AMilkParticleManager(a_szDataPath ? a_szDataPath : "");
}
