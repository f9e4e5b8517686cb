/*
 * Lets the barn routines query and command a unit through its animatable object, its steering, its
 * facial component and the voice-over singleton. The needed part is looked up afresh on each call
 * and nothing is kept between calls. Where that part is missing, a command has no effect and a
 * query gives a fixed answer, so the state machines need no checks of their own.
 */
#include "MiniGame/BarnExplore/ABarnNpc.h"

#include "Animation/AAnimatableObject.h"
#include "Sound/AVoiceOverStreamer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

namespace BarnNpc {

AAnimatableObject* GetObject(AUnit* a_pUnit)
{
  // The type check must come before the cast; a unit that is no AAnimatedUnit gives null, just as
  // a null unit does.
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

TVector4 GetPosition(AUnit* a_pUnit)
{
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL) pSteer->GetPosition(vPosition);
  return vPosition;
}

const char* GetTypeName(AUnit* a_pUnit)
{
  const AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  return pType && pType->GetName().GetCString() ? pType->GetName().GetCString() : "";
}

void ShortName(AUnit* a_pUnit, char* a_szOut, TINT32 a_iSize)
{
  const char* szType = GetTypeName(a_pUnit);
  // Skips three characters whatever they are and stops at the terminator, so "nb_goat" gives
  // "goat" and "nb" gives "".
  for (TINT32 i = 0; i < 3 && *szType; i++) szType++;
  T2String8::CopySafe(a_szOut, szType, TUINT32(a_iSize));
}

TBOOL IsNearPoint(const TVector4& a_rPoint, AUnit* a_pPlayer)
{
  if (!a_pPlayer) return TFALSE;
  const TVector4 vPlayer = GetPosition(a_pPlayer);
  const TFLOAT fX = vPlayer.x - a_rPoint.x, fY = vPlayer.y - a_rPoint.y, fZ = vPlayer.z - a_rPoint.z;
  // Squares are compared to save a root. An offset of (2, 1, 0) gives 5 and is near; (2, 1, 1)
  // gives 6 and is not.
  return fX * fX + fY * fY + fZ * fZ < NEAR_DISTANCE_SQUARED;
}

TBOOL IsNear(AUnit* a_pUnit, AUnit* a_pPlayer)
{
  return a_pUnit && IsNearPoint(GetPosition(a_pUnit), a_pPlayer);
}

TBOOL Queue(AUnit* a_pUnit, const TPString8& a_rAnimation)
{
  AAnimatableObject* pObject = GetObject(a_pUnit);
  return pObject && pObject->QueueAnimation(a_rAnimation);
}

TBOOL IsStopped(AUnit* a_pUnit, const TPString8& a_rAnimation)
{
  AAnimatableObject* pObject = GetObject(a_pUnit);
  // A missing object counts as stopped, so a state that waits for an animation's end moves on
  // instead of waiting forever.
  return !pObject || pObject->IsAnimationStopped(a_rAnimation);
}

void Stop(AUnit* a_pUnit, const TPString8& a_rAnimation)
{
  if (AAnimatableObject* pObject = GetObject(a_pUnit)) pObject->FinishAnimation(a_rAnimation);
}

TBOOL HasAnimation(AUnit* a_pUnit, const TPString8& a_rAnimation)
{
  AAnimatableObject* pObject = GetObject(a_pUnit);
  return pObject && pObject->HasNamedAnimation(a_rAnimation);
}

TBOOL IsLooking(AUnit* a_pUnit)
{
  AUnitFacialComponent* pFace = a_pUnit ? a_pUnit->GetComponent<AUnitFacialComponent>() : TNULL;
  return pFace && pFace->IsLooking();
}

void LookAt(AUnit* a_pUnit, AUnit* a_pTarget)
{
  if (AUnitFacialComponent* pFace = a_pUnit ? a_pUnit->GetComponent<AUnitFacialComponent>() : TNULL)
    pFace->LookAtUnit(a_pTarget, TVector4(0.0f, 0.0f, 0.0f, 0.0f), -1.0f);
}

void StopLook(AUnit* a_pUnit)
{
  if (AUnitFacialComponent* pFace = a_pUnit ? a_pUnit->GetComponent<AUnitFacialComponent>() : TNULL) pFace->StopLook();
}

TBOOL IsVoicePending()
{
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  return pVoice && pVoice->IsPlayPending();
}

TBOOL IsVoicePlaying()
{
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  return pVoice && pVoice->IsPlaying();
}

TBOOL IsVoiceFree()
{
  // A pending request counts as busy, so a line that was asked for but has not begun is not
  // overtaken by another.
  return !IsVoicePending() && !IsVoicePlaying();
}

void PlayChat(AUnit* a_pUnit, const char* a_szShortName)
{
  if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->PlayNamed(a_szShortName, "chat", GetPosition(a_pUnit));
}

}  // namespace BarnNpc
