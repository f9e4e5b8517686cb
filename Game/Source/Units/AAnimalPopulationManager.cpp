#include "Units/AAnimalPopulationManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimalPopulationManager, TTask, 1, 0)
