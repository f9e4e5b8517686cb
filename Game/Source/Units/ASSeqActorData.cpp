/*
 * Defines the runtime class of the actor data, a kind of AUnitStaticData.
 */
#include "Units/ASSeqActorData.h"

using namespace Vorlen;

TDEFINE_CLASS(ASSeqActorData, AUnitStaticData, 0, 1)
