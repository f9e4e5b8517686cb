// What the barn's character helpers ask of a placed character: its
// animatable object, position, type name, looking at the player and its
// voice line. Null units and units without a model answer as idle.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Vorlen/TPString8.h"

class AAnimatableObject;
class AUnit;

namespace BarnNpc {

// Squared distance under which the player is near a character.
constexpr Vorlen::TFLOAT NEAR_DISTANCE_SQUARED = 6.0f;

AAnimatableObject* GetObject(AUnit* a_pUnit);
Vorlen::TVector4 GetPosition(AUnit* a_pUnit);
// The unit type's name, or "".
const char* GetTypeName(AUnit* a_pUnit);
// The type name less its first three characters ("nb_"), cut to the size.
void ShortName(AUnit* a_pUnit, char* a_szOut, Vorlen::TINT32 a_iSize);
Vorlen::TBOOL IsNear(AUnit* a_pUnit, AUnit* a_pPlayer);
Vorlen::TBOOL IsNearPoint(const Vorlen::TVector4& a_rPoint, AUnit* a_pPlayer);

Vorlen::TBOOL Queue(AUnit* a_pUnit, const Vorlen::TPString8& a_rAnimation);
// True also for a unit without a model (nothing plays).
Vorlen::TBOOL IsStopped(AUnit* a_pUnit, const Vorlen::TPString8& a_rAnimation);
void Stop(AUnit* a_pUnit, const Vorlen::TPString8& a_rAnimation);
Vorlen::TBOOL HasAnimation(AUnit* a_pUnit, const Vorlen::TPString8& a_rAnimation);

Vorlen::TBOOL IsLooking(AUnit* a_pUnit);
void LookAt(AUnit* a_pUnit, AUnit* a_pTarget);
void StopLook(AUnit* a_pUnit);

// The voice-over streamer has no request pending and plays nothing.
Vorlen::TBOOL IsVoiceFree();
Vorlen::TBOOL IsVoicePending();
Vorlen::TBOOL IsVoicePlaying();
// Plays "<short name>_chat" at the unit.
void PlayChat(AUnit* a_pUnit, const char* a_szShortName);

}  // namespace BarnNpc
