/*
 * Gives characters their shadow and pace at spawn, steps a camera fade every frame, and answers
 * the calls of unit scripts. Scripts come in through the function table that InitialiseClass
 * fills; the functions behind it take positions and the target from the steer, ask the unit
 * manager for units in range, and hand pace requests to the movement component. SetFadeOut only
 * sets m_uiFadeState; UpdateComponents then runs UpdateFade until that state is back at zero.
 * Where a steer, manager or movement component is missing, a script function returns false or null
 * or does nothing.
 */
#include "Units/Core/ACharacterUnit.h"

#include "ARandom.h"
#include "Assets/AModelInstance.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Render/AShadowManager.h"
#include "Services/ACameraService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"

using namespace Vorlen;

namespace {

constexpr TFLOAT kShadowSize = 1.25f;
constexpr TFLOAT kShadowOffset = -0.1f;
constexpr TFLOAT kSmallShadowSize = 0.5f;
constexpr TFLOAT kSmallShadowOffset = -0.05f;
constexpr TUINT32 kShadowFlags = 32;

// The type test is what makes the static cast valid; null and units of other classes both give
// null, so callers need just one check.
ACharacterUnit* AsCharacter(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(ACharacterUnit)) ? static_cast<ACharacterUnit*>(a_pUnit) : TNULL;
}

}  // namespace

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable ACharacterUnit::ms_oFunctionTable(&TGetClass(ACharacterUnit), &AAnimatedUnit::ms_oFunctionTable);

TDEFINE_CLASS_CREATE(ACharacterUnit)
TDEFINE_CLASS_RECORD(ACharacterUnit, AAnimatedUnit, 1, 1)

void ACharacterUnit::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(TNULL);
  // Scripts look the methods up by these strings, so a renamed method must keep its string or the
  // scripts that use it no longer find it.
  rTable.AddFunction(AMakeMethodPointer("StartConversationWithTarget", &ACharacterUnit::StartConversationWithTarget));
  rTable.AddFunction(AMakeMethodPointer("GetNearbyCharacter", &ACharacterUnit::GetNearbyCharacter));
  rTable.AddFunction(AMakeMethodPointer("GetNearbyAvailableCharacter", &ACharacterUnit::GetNearbyAvailableCharacter));
  rTable.AddFunction(AMakeMethodPointer("GetNearbyCharacterOfType", &ACharacterUnit::GetNearbyCharacterOfType));
  rTable.AddFunction(AMakeMethodPointer("IsCloseToUnit", &ACharacterUnit::IsCloseToUnit));
  rTable.AddFunction(AMakeMethodPointer("SetDesireWalk", &ACharacterUnit::SetDesireWalk));
  rTable.AddFunction(AMakeMethodPointer("SetDesireRun", &ACharacterUnit::SetDesireRun));
  rTable.AddFunction(AMakeMethodPointer("SetDesiredSpeed", &ACharacterUnit::SetDesiredSpeed));
}

void ACharacterUnit::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

ACharacterUnit::ACharacterUnit() : m_fOpacity(1.0f), m_uiFadeState(0) {}

ACharacterMovementComponent* ACharacterUnit::GetMovementComponent() const
{
  return GetComponent<ACharacterMovementComponent>();
}

TBOOL ACharacterUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  // Back to the constructor's values, so that a fade cut short by a despawn cannot carry over if
  // the same object spawns again.
  m_uiFadeState = 0;
  m_fOpacity = 1.0f;
  if (ACharacterMovementComponent* pMovement = GetMovementComponent()) pMovement->ApplySpeed(ACharacterMovementComponent::MODE_APPLY);
  SetStateFlag(STATE_UPDATE_COMPONENTS, TTRUE);
  SetStateFlag(STATE_MOVEMENT, TTRUE);

  // Built at the first spawn and kept, so later spawns only compare names.
  static const TPString8 s_oTamsin("tamsin");
  static const TPString8 s_oGenericChick("generic_chick");
  static const TPString8 s_oLorcan("lorcan");
  const TPString8 oTypeName = GetUnitType() ? GetUnitType()->GetName() : TPString8();
  if (oTypeName != s_oTamsin)
  {
    AShadowManager* pShadows = AShadowManager::GetSingleton();
    const TBOOL bSmall = oTypeName == s_oGenericChick || oTypeName == s_oLorcan;
    if (pShadows)
      pShadows->AddShadow(this, bSmall ? kSmallShadowSize : kShadowSize, AShadowManager::BONE_NONE, bSmall ? kSmallShadowOffset : kShadowOffset, kShadowFlags, 0);
  }
  SetStateFlag(STATE_MINIGAME_MARK, oTypeName != s_oGenericChick);
  return TTRUE;
}

void ACharacterUnit::UpdateComponents(TFLOAT a_fDeltaTime)
{
  AVisibleUnit::UpdateComponents(a_fDeltaTime);
  // Without a model instance the fade waits: its state and opacity stay as they are until there is
  // a model to apply them to.
  if (m_uiFadeState != 0 && GetModelInstance()) UpdateFade(a_fDeltaTime);
}

void ACharacterUnit::UpdateFade(TFLOAT a_fDeltaTime)
{
  AModelInstance* pInstance = GetModelInstance();
  if (m_uiFadeState & FADE_OUT)
  {
    // At 10 per second a full fade takes a tenth of a second: a frame of 0.02 s takes the opacity
    // from 1 to 0.8. The clamp below keeps long frames from going under zero.
    m_fOpacity -= FADE_SPEED * a_fDeltaTime;
    if (m_fOpacity < 0.0f) m_fOpacity = 0.0f;
    pInstance->ClearFlag0x04();
    SetOpacity(m_fOpacity);

    // The fade stays out while the first split-screen camera is inside the
    // character.
    ACameraService& rCameras = ACameraService::Get();
    ASteer* pSteer = GetSteer();
    TBOOL bStaysOut = TFALSE;
    if (rCameras.IsSplitscreenHelperCurrent(1) && pSteer) bStaysOut = rCameras.IsPointNearCamera(pSteer->GetPositionRef());
    // If that camera is not in use, is not near, or the unit has no steer, fading out lasts a
    // single step. The next update then raises the opacity from the value reached, not from zero.
    if (!bStaysOut) m_uiFadeState = FADE_IN;
    return;
  }
  if (!(m_uiFadeState & FADE_IN)) return;
  m_fOpacity += FADE_SPEED * a_fDeltaTime;
  // Exactly 1 still counts as fading. From 0.9 a frame of 0.02 s gives 1.1, which falls through to
  // the end of the fade, where the opacity is set to 1 and the model's opacity is switched off.
  if (m_fOpacity <= 1.0f)
  {
    pInstance->ClearFlag0x04();
    SetOpacity(m_fOpacity);
    return;
  }
  m_fOpacity = 1.0f;
  pInstance->ClearFlag0x04();
  SetOpacity(1.0f);
  pInstance->DisableOpacity();
  // With this bit gone the state is zero, and UpdateComponents stops calling this method.
  m_uiFadeState &= TUINT8(~FADE_IN);
}

TBOOL ACharacterUnit::UpdateMovement(TFLOAT a_fDeltaTime)
{
  if (ACharacterMovementComponent* pMovement = GetMovementComponent()) pMovement->UpdateRunTimer(a_fDeltaTime);
  return AVisibleUnit::UpdateMovement(a_fDeltaTime);
}

// Asking for the end of a fade when none is under way does nothing, so false can be passed
// repeatedly without starting one. Either direction goes on from the current opacity, which is not
// touched here.
void ACharacterUnit::SetFadeOut(TBOOL a_bOut)
{
  if (a_bOut)
    m_uiFadeState = FADE_OUT;
  else if (m_uiFadeState != 0)
    m_uiFadeState = FADE_IN;
}

// Script functions

TBOOL ACharacterUnit::StartConversationWithTarget()
{
  ASteer* pSteer = GetSteer();
  AUnit* pTarget = pSteer ? pSteer->GetTargetedUnit() : TNULL;
  // The target must be another character: a unit without a target, or one targeting itself, starts
  // nothing.
  if (!pTarget || pTarget == this || !AsCharacter(pTarget)) return TFALSE;
  AInteractionManager* pManager = AInteractionManager::GetSingleton();
  if (!pManager) return TFALSE;
  AUnit* apUnits[2] = {this, pTarget};
  return pManager->AssignInteractionToUnits(apUnits, 2, TPString8(), CONVERSATION_OPTIONS) != TNULL;
}

// Makes one random pick among the units in range that pass the filter. A pick that is hidden or
// not a character gives null without a second try, so null does not prove that nobody is near.
ACharacterUnit* ACharacterUnit::PickNearbyCharacter(TBOOL (*a_fnFilter)(AUnit*))
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  ASteer* pSteer = GetSteer();
  ARandom* pRandom = ARandom::GetSingleton();
  if (!pUnits || !pSteer || !pRandom) return TNULL;
  TUINT32 uiCount = 0;
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(pSteer->GetPositionRef(), QUERY_RADIUS, uiCount, TFALSE, QUERY_MAX_RESULTS, TFALSE, a_fnFilter);
  if (!pResults || uiCount == 0) return TNULL;
  AUnit* pUnit = pResults[pRandom->m_oRandom.GetInt(uiCount)].m_pUnit;
  if (!pUnit || (pUnit->GetFlags() & STATE_HIDDEN)) return TNULL;
  return AsCharacter(pUnit);
}

ACharacterUnit* ACharacterUnit::GetNearbyCharacter()
{
  return PickNearbyCharacter(TNULL);
}

ACharacterUnit* ACharacterUnit::GetNearbyAvailableCharacter()
{
  return PickNearbyCharacter(&ACharacterUnit::IsAvailableForConversation);
}

// Static, so that its address can serve as the plain function pointer the range query takes as a
// filter. A unit without an interaction component is not available.
TBOOL ACharacterUnit::IsAvailableForConversation(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  return pComponent && !pComponent->HasEmptyUnitReference();
}

ACharacterUnit* ACharacterUnit::GetNearbyCharacterOfType(const TPString8& a_rTypeName)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  ASteer* pSteer = GetSteer();
  if (!pUnits || !pSteer) return TNULL;
  TUINT32 uiCount = 0;
  // A copy, so the search centre and the distances measured below refer to the same position.
  const TVector4 vOwn = pSteer->GetPositionRef();
  AUnitHashResult* pResults = pUnits->FindUnitsInRange(vOwn, QUERY_RADIUS, uiCount, TFALSE, QUERY_MAX_RESULTS, TFALSE, TNULL);
  AUnitFactory* pFactory = pUnits->GetUnitFactory();
  // The name is resolved to its type once; the loop then only compares type pointers. An unknown
  // name ends the search with null.
  AUnitType* pType = pFactory ? pFactory->FindUnitType(a_rTypeName) : TNULL;
  if (!pType || !pResults) return TNULL;

  ACharacterUnit* pBest = TNULL;
  TFLOAT fBest = 0.0f;
  for (TUINT32 i = 0; i < uiCount; i++)
  {
    AUnit* pUnit = pResults[i].m_pUnit;
    // These tests guard the lines below: the distance needs the unit's steer, and the static cast
    // needs a unit known to be a character.
    if (!pUnit || (pUnit->GetFlags() & STATE_HIDDEN) || !AsCharacter(pUnit) || pUnit->GetUnitType() != pType || !pUnit->GetSteer()) continue;
    const TFLOAT fDistanceSq = TVector4::DistanceSq(pUnit->GetSteer()->GetPositionRef(), vOwn);
    // The first match is taken whatever its distance, since fBest means nothing until pBest is
    // set. Later ones must be strictly nearer, so of two equally near units the earlier result
    // stays.
    if (pBest && !(fDistanceSq < fBest)) continue;
    pBest = static_cast<ACharacterUnit*>(pUnit);
    fBest = fDistanceSq;
  }
  return pBest;
}

TBOOL ACharacterUnit::IsCloseToUnit(AUnit* a_pUnit, TFLOAT a_fDistance)
{
  if (!a_pUnit || !a_pUnit->GetSteer() || !GetSteer()) return TFALSE;
  // Both sides are squared, which spares a square root. The limit itself is not close: for a
  // distance of 5, a squared distance of 24 passes and 25 does not.
  return a_fDistance * a_fDistance > TVector4::DistanceSq(a_pUnit->GetSteer()->GetPositionRef(), GetSteer()->GetPositionRef());
}

// As with the two pace functions after it, a character without a movement component ignores the
// call.
void ACharacterUnit::SetDesireWalk()
{
  if (ACharacterMovementComponent* pMovement = GetMovementComponent()) pMovement->SetWalkRequest();
}

void ACharacterUnit::SetDesireRun()
{
  if (ACharacterMovementComponent* pMovement = GetMovementComponent()) pMovement->SetRunRequestNoLimit();
}

void ACharacterUnit::SetDesiredSpeed(TFLOAT a_fFactor)
{
  if (ACharacterMovementComponent* pMovement = GetMovementComponent())
    pMovement->SetRunningSpeed(ACharacterMovementComponent::MODE_APPLY, a_fFactor);
}
