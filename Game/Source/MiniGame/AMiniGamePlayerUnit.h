// What the free-roaming micro games ask of the player's own unit (player
// unit 0): the unit, its player steer, its control component and its
// animatable object, each null when missing, and the animation requests
// they make on it by name.
#pragma once

#include "Animation/AAnimatableObject.h"
#include "Player/APlayerManager.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Vorlen/TPString8.h"

namespace AMiniGamePlayerUnit {

inline AUnit* Get()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  return pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
}

inline APlayerSteer* SteerOf(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) ? static_cast<APlayerSteer*>(pSteer) : TNULL;
}

inline APlayerControlComponent* ControlOf(AUnit* a_pUnit)
{
  return a_pUnit ? a_pUnit->GetComponent<APlayerControlComponent>() : TNULL;
}

inline AAnimatableObject* AnimationsOf(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

// False for a unit without a steer.
inline Vorlen::TBOOL PositionOf(AUnit* a_pUnit, Vorlen::TVector4& a_rOut)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  if (pSteer) pSteer->GetPosition(a_rOut);
  return pSteer != TNULL;
}

inline Vorlen::TBOOL IsVisible(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) && static_cast<AAnimatedUnit*>(a_pUnit)->IsVisible();
}

inline AModelInstance* ModelOf(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetModelInstance() : TNULL;
}

inline void Queue(AUnit* a_pUnit, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = AnimationsOf(a_pUnit)) pObject->QueueAnimation(Vorlen::TPString8(a_szAnimation));
}

inline void Stop(AUnit* a_pUnit, const char* a_szAnimation)
{
  if (AAnimatableObject* pObject = AnimationsOf(a_pUnit)) pObject->GetAnimationInterface().StopAnimation(Vorlen::TPString8(a_szAnimation));
}

// A unit without animations has nothing playing.
inline Vorlen::TBOOL IsStopped(AUnit* a_pUnit, const char* a_szAnimation)
{
  AAnimatableObject* pObject = AnimationsOf(a_pUnit);
  return !pObject || pObject->IsAnimationStopped(Vorlen::TPString8(a_szAnimation));
}

inline Vorlen::TBOOL IsPlaying(AUnit* a_pUnit, const char* a_szAnimation)
{
  AAnimatableObject* pObject = AnimationsOf(a_pUnit);
  return pObject && pObject->IsAnimationPlaying(Vorlen::TPString8(a_szAnimation), 0.0f);
}

inline Vorlen::TFLOAT TimeOf(AUnit* a_pUnit, const char* a_szAnimation)
{
  AAnimatableObject* pObject = AnimationsOf(a_pUnit);
  return pObject ? pObject->GetAnimationTime(Vorlen::TPString8(a_szAnimation)) : 0.0f;
}

}  // namespace AMiniGamePlayerUnit
