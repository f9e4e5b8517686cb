// Steps the yard games' units share: looping an animation, a clear line
// over the terrain, where a unit that came down lands on a network and
// getting it back onto it.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AInteriorNetwork;
class AParticleEffect;
class AUnit;

class AYardUnitSteps
{
public:
  // Queues the loop on the unit's object unless it plays.
  static void QueueLoop(AUnit* a_pUnit, const char* a_szName);
  // The unit's object: whether the animation plays, queueing it (false
  // without an object or when refused), killing all its animations.
  static Vorlen::TBOOL IsPlaying(const AUnit* a_pUnit, const char* a_szName);
  static Vorlen::TBOOL Queue(AUnit* a_pUnit, const char* a_szName);
  static void KillAnimations(AUnit* a_pUnit);
  // True once the unit faces the direction (XZ dot product above the
  // value); else it starts turning toward it. True without a steer.
  static Vorlen::TBOOL TurnToward(AUnit* a_pUnit, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fDot);
  // The direction from one point to the other on the ground, unit length;
  // (0, 0, 1) when they coincide.
  static Vorlen::TVector4 FlatDirection(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);
  // Faces of this terrain type are seen through.
  static constexpr Vorlen::TUINT32 SEE_THROUGH_TERRAIN = 0x80000;
  // No terrain between the points (true without a collision manager).
  static Vorlen::TBOOL IsLineClear(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo);
  // No terrain and no collision object of the world's hash between the
  // points; the bodies of the two units looking are passed over.
  static constexpr Vorlen::TINT32 MAX_SIGHT_OBJECTS = 20;
  static Vorlen::TBOOL HasLineOfSight(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, const AUnit* a_pFromUnit, const AUnit* a_pToUnit);
  // The floor area under the point, else the area whose centre is nearest;
  // the point moves to that area's centre when it lay in no floor area (or
  // always, when asked). -1 without a network.
  static Vorlen::TINT32 LandingArea(AInteriorNetwork* a_pNetwork, Vorlen::TVector4& a_rPoint, Vorlen::TBOOL a_bAlwaysCentre);
  // The unit walks the network again: an interior steer on it, warped to
  // the area, at the point, wandering.
  static void RejoinNetwork(AUnit* a_pUnit, AInteriorNetwork* a_pNetwork, Vorlen::TINT32 a_iArea, const Vorlen::TVector4& a_rPoint);
  static void PlayCue(AUnit* a_pUnit, Vorlen::TINT32 a_iCue);
  // A unit's hold on a particle effect: the pointer is cleared when the
  // effect ends by itself; letting go stops it (or removes it at once) and
  // forgets it.
  static void HoldEffect(AParticleEffect*& a_rpEffect);
  static void LetEffectGo(AParticleEffect*& a_rpEffect, Vorlen::TBOOL a_bAtOnce);
  static Vorlen::TVector4 PositionOf(const AUnit* a_pUnit);
  // In the world's unit searches (hashed, not hidden), or out of them.
  static void SetSearchable(AUnit* a_pUnit, Vorlen::TBOOL a_bOn);
  // Every unit within the radius of the point (XZ), hashed or not, but the
  // one left out, handed to the function.
  typedef void (*t_UnitVisitor)(AUnit* a_pUnit, void* a_pUserData);
  static void ForEachUnitNear(const Vorlen::TVector4& a_rPoint, Vorlen::TFLOAT a_fRadius, const AUnit* a_pLeftOut, t_UnitVisitor a_fnVisit,
                              void* a_pUserData);
  // A random float in [0, 1) of the game's source (0 without one).
  static Vorlen::TFLOAT Random();
};
