// Pickups thrown out of a point: coins from a smashed crate, an inventory
// pay-out or a find. Each is a unit of its type on a ball steer, thrown up
// and toward where player 0 faces, spinning, and removed by a wait, fade and
// die chain of animated effects 30 to 45 seconds later.
#pragma once

#include "Helpers/ARegrowthManager.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AUnit;

// Four animated effects per pickup; without room for them nothing is
// spawned. A name that is no unit type, or a unit that does not spawn,
// spawns nothing either.
AUnit* SpawnPickup(const Vorlen::TPString8& a_rType, const Vorlen::TVector4& a_rPoint);
// That many "buck_1" pickups.
void SpawnCoins(Vorlen::TINT32 a_iCount, const Vorlen::TVector4& a_rPoint);
// The crate smashed and its contents thrown out; five coins more when one
// ripe object of the crate's type is left.
void SpawnCrateContents(ARegrowthManager::GrowthObject* a_pCrate, Vorlen::TINT32 a_iType);
// Steeply up, leaning toward player 0's facing; unit length.
void GetPickupThrowDirection(Vorlen::TVector4& a_rOut);
// Pushed out of the ground or whatever its sphere overlaps, along the
// contact normal by the overlap.
void LiftPickupOutOfGround(AUnit* a_pPickup);
// [0, r) from the game's random generator.
Vorlen::TFLOAT RandomFloat(Vorlen::TFLOAT a_fRange);
