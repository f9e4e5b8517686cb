#include "FX/AParticleEffectLocatorManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AParticleEffectLocatorManager, TTask, 0, 1)
