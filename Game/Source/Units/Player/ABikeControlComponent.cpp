/*
 * Gathers the commands of a frame and hands them to the bike steer in one go. ProcessCommand adds
 * to m_vInput and sets request flags; Update then limits and sends the vector, clears it, serves
 * the bell and tricks and runs the pickup scan. As the vector starts from zero after each Update,
 * a held key counts only if its command arrives again, which is why most cases ask the event to
 * repeat. Commands therefore have to come in before the Update that should use them.
 */
#include "Units/Player/ABikeControlComponent.h"

#include "Helpers/ABikeManager.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionComponent.h"

using namespace Vorlen;

TDEFINE_CLASS(ABikeControlComponent, AControlComponent, 0, 1)

namespace {

TFLOAT BikeControlComponentClamp(TFLOAT a_fValue)
{
  return a_fValue < -1.0f ? -1.0f : a_fValue > 1.0f ? 1.0f : a_fValue;
}

// Whether the unit may be collected now.
TBOOL IsCollectable(AUnit* a_pUnit)
{
  if (!a_pUnit || a_pUnit->IsMarkedForDeletion()) return TFALSE;
  ASteer* pSteer = a_pUnit->GetSteer();
  // An item still in flight is left alone until its throw steer has come to rest.
  if (pSteer && pSteer->IsA(&TGetClass(AThrowItemSteer)) && !static_cast<AThrowItemSteer*>(pSteer)->IsAtRest()) return TFALSE;
  AInteractionComponent* pInteraction = a_pUnit->GetComponent<AInteractionComponent>();
  if (pInteraction && pInteraction->GetCurrentInteraction()) return TFALSE;
  AUnitType* pType = a_pUnit->GetUnitType();
  const AObjectTraits* pTraits = pType ? static_cast<const AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
  // A unit without a type or traits is not an auto-pickup.
  if (!pTraits || !pTraits->IsAutoPickup()) return TFALSE;
  ACarryableUnitHelper* pHelper = a_pUnit->GetCarryableHelper();
  // Without a carryable helper there is no delay to wait for.
  return !pHelper || pHelper->IsPickupDelayOver();
}

}  // namespace

ABikeControlComponent::ABikeControlComponent()
    : m_vInput(0.0f, 0.0f, 0.0f, 0.0f),
      m_bBellRequested(0),
      m_bTrick3Held(0),
      m_bTrick4Held(0),
      m_bTrickRequested(0),
      m_bBoostHeld(0),
      m_fPickupTimer(FIRST_SCAN_DELAY)
{
}

ABikeSteer* ABikeControlComponent::GetBikeSteer() const
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  // Null while the unit has some other steer, so callers test the result before use.
  return pSteer && pSteer->IsA(&TGetClass(ABikeSteer)) ? static_cast<ABikeSteer*>(pSteer) : TNULL;
}

TBOOL ABikeControlComponent::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  // A command without an event is treated as a press.
  const TInputInterface::EVENT_TYPE eType = a_pEvent ? a_pEvent->GetEventType() : TInputInterface::EVENT_TYPE_DOWN;
  const TBOOL bPress = eType == TInputInterface::EVENT_TYPE_DOWN;
  const TBOOL bRelease = eType == TInputInterface::EVENT_TYPE_UP;
  const TBOOL bRepeat = eType == TInputInterface::EVENT_TYPE_REPEAT;
  // Asks for the event to be sent again without delay, for as long as the input layer repeats it.
  auto Repeat = [a_pEvent]() {
    if (a_pEvent) a_pEvent->StartRepeat(0.0f, 0.0f);
  };

  switch (a_eCommand)
  {
    case AInputCommand_Leave:
      if (ABikeManager* pBikes = ABikeManager::GetSingleton()) pBikes->RequestDismount(TTRUE);
      return TTRUE;
    case AInputCommand_Move:
      if (a_pEvent)
      {
        // Added rather than assigned, so stick and keys combine: Left and Right together cancel to
        // 0. The sum is limited in Update.
        m_vInput.x += a_pEvent->GetMagnitudeFloat(0);
        m_vInput.y -= a_pEvent->GetMagnitudeFloat(1);
      }
      return TTRUE;
    case AInputCommand_Left:
      Repeat();
      m_vInput.x -= 1.0f;
      return TTRUE;
    case AInputCommand_Right:
      Repeat();
      m_vInput.x += 1.0f;
      return TTRUE;
    case AInputCommand_Forward:
      Repeat();
      m_vInput.y += 1.0f;
      return TTRUE;
    case AInputCommand_Backward:
      Repeat();
      m_vInput.y -= 1.0f;
      return TTRUE;
    case AInputCommand_Jump:
      // Only the press adds to w, so holding the key does not add another jump with each repeat.
      if (bPress)
      {
        Repeat();
        m_vInput.w += 1.0f;
      }
      return TTRUE;
    case AInputCommand_Brake:
      Repeat();
      // Brake and accelerator assign z, so the later command of a frame wins over the earlier one.
      m_vInput.z = -1.0f;
      return TTRUE;
    case AInputCommand_Accelerator:
      Repeat();
      m_vInput.z = 1.0f;
      return TTRUE;
    case AInputCommand_Bell:
      m_bBellRequested = 1;
      return TTRUE;
    // Acts as an accelerator with the boost flag on top: the press sets the flag, repeats keep z
    // at 1 and the release clears the flag.
    case AInputCommand_Trick1:
      if (bPress)
      {
        Repeat();
        m_bBoostHeld = 1;
        m_vInput.z = 1.0f;
      }
      else if (bRepeat)
        m_vInput.z = 1.0f;
      else if (bRelease)
        m_bBoostHeld = 0;
      return TTRUE;
    case AInputCommand_Trick3:
    case AInputCommand_Trick4:
    {
      // The reference lets both trick keys share the code below while each keeps its own held
      // flag.
      TUINT8& rHeld = a_eCommand == AInputCommand_Trick3 ? m_bTrick3Held : m_bTrick4Held;
      if (bPress)
      {
        ABikeSteer* pSteer = GetBikeSteer();
        // The steer is asked only on the press; a refused press sets no flag and requests no
        // repeat.
        if (pSteer && pSteer->CanStartTrick())
        {
          rHeld = 1;
          Repeat();
          m_bTrickRequested = 1;
        }
      }
      else if (bRepeat)
      {
        rHeld = 1;
        m_bTrickRequested = 1;
      }
      else if (bRelease)
      {
        rHeld = 0;
        m_bTrickRequested = 0;
      }
      return TTRUE;
    }
    default:
      return TFALSE;
  }
}

void ABikeControlComponent::Update(TFLOAT a_fDeltaTime)
{
  ABikeSteer* pSteer = GetBikeSteer();
  // Boost doubles forward drive only: z goes from 1 to 2, while a brake of -1 stays as it is. z is
  // not clamped below, or the 2 would be lost.
  if (m_bBoostHeld && m_vInput.z > 0.0f) m_vInput.z = 2.0f;
  m_vInput.x = BikeControlComponentClamp(m_vInput.x);
  m_vInput.y = BikeControlComponentClamp(m_vInput.y);
  if (pSteer) pSteer->SetBikeInput(m_vInput);
  // Cleared even without a bike steer, so old input does not pile up for a later one.
  m_vInput.Set(0.0f, 0.0f, 0.0f, 0.0f);

  if (m_bBellRequested)
  {
    if (pSteer) pSteer->RingBell();
    m_bBellRequested = 0;
  }

  if (pSteer)
  {
    // Trick 3 alone selects 0, trick 4 alone 1 and both together 2.
    if (m_bTrickRequested)
    {
      if (m_bTrick3Held)
        pSteer->SetTrick(TTRUE, m_bTrick4Held ? 2 : 0);
      else if (m_bTrick4Held)
        pSteer->SetTrick(TTRUE, 1);
    }
    else
      pSteer->SetTrick(TFALSE, 0);
  }

  CollectPickups(a_fDeltaTime);
  // The request lasts one update; unless a repeat renews it, the next update ends the trick
  // through SetTrick(TFALSE, 0).
  m_bTrickRequested = 0;
}

void ABikeControlComponent::OnDisabled()
{
  // Otherwise only a Trick1 release clears the flag, so a release missed while disabled would
  // leave the boost on.
  m_bBoostHeld = 0;
  AControlComponent::OnDisabled();
}

void ABikeControlComponent::CollectPickups(TFLOAT a_fDeltaTime)
{
  m_fPickupTimer -= a_fDeltaTime;
  // With 0.1 on the timer and frames of 0.03 it runs 0.07, 0.04, 0.01, -0.02, so the fourth update
  // scans.
  if (m_fPickupTimer >= 0.0f) return;

  AUnit* pRider = GetUnit();
  ASteer* pSteer = pRider ? pRider->GetSteer() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (pSteer && pUnits)
  {
    TVector4 vPosition;
    pSteer->GetPosition(vPosition);
    TUINT32 uiCount = 0;
    AUnitHashResult* pResults = pUnits->FindUnitsInRange(vPosition, PICKUP_RANGE, uiCount, TFALSE, MAX_PICKUP_RESULTS, TFALSE, TNULL);
    // The results are copied first: presenting changes the units' flags.
    AUnit* apFound[MAX_PICKUP_RESULTS];
    // Keeps the copy within apFound whatever count comes back.
    const TUINT32 uiFound = uiCount < TUINT32(MAX_PICKUP_RESULTS) ? uiCount : TUINT32(MAX_PICKUP_RESULTS);
    for (TUINT32 i = 0; i < uiFound; i++) apFound[i] = pResults[i].m_pUnit;
    for (TUINT32 i = 0; i < uiFound; i++)
      if (IsCollectable(apFound[i])) AInventoryGroupComponent::PresentPickup(apFound[i], TNULL);  // shown by the play state
  }
  // Restarted from the full interval, also when there was no rider or manager; the overshoot is
  // not carried over.
  m_fPickupTimer = SCAN_INTERVAL;
}
