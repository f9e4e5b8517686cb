#include "FX/AParticleEffectManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AParticleEffectManager, TTask, 0, 1)
