/*
 * Supplies the default record behaviour: any block is accepted, and spawning or despawning a unit
 * does nothing.
 */
#include "Units/Core/AUnitStaticData.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitStaticData, TObject, 0, 1)

TBOOL AUnitStaticData::Parse(const PBProperties*)
{
  return TTRUE;
}

void AUnitStaticData::CreateComponent(AUnit*) {}

void AUnitStaticData::OnUnitDespawn(AUnit*) {}
