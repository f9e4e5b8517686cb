/*
 * Turns the player's commands into actions of the unit and runs the per-frame work around it:
 * areas, pickups and where the face looks. Update refreshes the movement flag first and then calls
 * the steps that read it, so a standing unit skips the area and pickup searches. ProcessCommand
 * filters a command by the unit's state, offers it to the simple player control and handles some
 * of what that declines. A drop comes in separately, as a unit action, and turns the hand item
 * into a moving ball.
 */
#include "Units/Player/APlayerControlComponent.h"

#include "ARandom.h"
#include "Animation/AAlienAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Helpers/ATreasureManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerManager.h"
#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Quests/AQuestManager.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Services/AHudService.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ABallSteer2.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Activities/ASpeechActivity.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ACarryableUnitHelper.h"
#include "Units/Core/ACharacterUnit.h"
#include "Units/Core/ACharacterUnitCarrable.h"
#include "Units/Core/AObjectTraits.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitHash.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AConversationManager.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Player/APlayerInventoryCallbacks.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

// Registered under the control components themselves, beside the simple one.
TDEFINE_CLASS(APlayerControlComponent, AControlComponent, 0, 1)

namespace {

// The squared movement per second of frame time below which the unit stands
// still (the float of bits 0x358637BE).
constexpr TFLOAT kStillPerSecond = 1.0000001e-6f;
constexpr TFLOAT kPickupRange = 1.7f;

const TPString8& CarryLocator()
{
  // Function-local, so the string is built on the first call and reused by later ones.
  static const TPString8 s_oLocator("cb_rlocator");
  return s_oLocator;
}

AUnit* PlayerControlComponentAttachedAtHand(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAttachedUnit(CarryLocator(), -1) : TNULL;
}

AAnimatableObject* PlayerControlComponentObjectOf(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject() : TNULL;
}

AObjectTraits* TraitsOf(AUnit* a_pUnit)
{
  AUnitType* pType = a_pUnit ? a_pUnit->GetUnitType() : TNULL;
  // The traits hang on the unit type, so what is read here is common to the units of that type.
  return pType ? static_cast<AObjectTraits*>(pType->GetStaticData(&TGetClass(AObjectTraits))) : TNULL;
}

APlayerSteer* PlayerSteerOf(AUnit* a_pUnit)
{
  ASteer* pSteer = a_pUnit ? a_pUnit->GetSteer() : TNULL;
  return pSteer && pSteer->IsA(&TGetClass(APlayerSteer)) ? static_cast<APlayerSteer*>(pSteer) : TNULL;
}

TBOOL PlayerControlComponentIsPuttingAway(AUnit* a_pUnit)
{
  AAnimatableObject* pObject = PlayerControlComponentObjectOf(a_pUnit);
  if (!pObject) return TFALSE;
  const TPString8 oPutAway("putaway");
  // A queued animation counts as well, which closes the gap between the request and its first
  // playing frame.
  return pObject->IsAnimationQueued(oPutAway) || pObject->IsAnimationPlaying(oPutAway, 0.0f);
}

AInventoryGroupComponent* InventoryOf(AUnit* a_pUnit)
{
  return a_pUnit ? static_cast<AInventoryGroupComponent*>(a_pUnit->GetComponentExact(&TGetClass(AInventoryGroupComponent))) : TNULL;
}

TBOOL PlayerControlComponentIsBarnExplore()
{
  return AGameMode::IsBarnExploreMiniGame();
}

TBOOL HasAimedLauncher(AUnit* a_pUnit)
{
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AUnitPlayer))) return TFALSE;
  AProjectileLauncher* pLauncher = static_cast<AUnitPlayer*>(a_pUnit)->GetActiveLauncher();
  return pLauncher && pLauncher->IsA(&TGetClass(AAimedSquirtProjectileLauncher));
}

}  // namespace

// Construction

APlayerControlComponent::APlayerControlComponent()
    : m_pAutoArea(TNULL),
      m_pCurrentArea(TNULL),
      m_pScanArea(TNULL),
      m_pTarget(TNULL),
      m_pSpeaker(TNULL),
      m_fScanTimer(0.0f),
      m_fBestDistanceSq(0.0f),
      m_pRegrowthObject(TNULL),
      m_pTree(TNULL),
      m_pLeak(TNULL),
      m_iRegrowthType(-1),
      m_pInventoryCallbacks(new APlayerInventoryCallbacks),
      m_pProbe(TNULL),
      m_fPickupTimer(5.0f),
      m_bPromptEnabled(TTRUE),
      m_bMoved(TTRUE),
      m_bAreaInteractionOffered(TFALSE),
      m_bConversationTarget(TFALSE),
      m_bFacingHint(TFALSE),
      m_pFixedPrompt(TNULL),
      m_pPrompt(TNULL),
      m_aPromptBuffer{},
      m_vLastPosition(0.0f, 0.0f, 0.0f, 1.0f),
      m_bLookAtEnabled(TTRUE),
      m_bInventoryBlocked(TFALSE),
      m_bConversationEnabled(TTRUE),
      m_fInventoryDelay(1.0f),
      m_bActionLocked(TFALSE)
{
}

APlayerControlComponent::~APlayerControlComponent()
{
  // The groups that still know the callbacks forget them first.
  if (AInventoryGroupComponent* pInventory = InventoryOf(GetUnit()))
  {
    static const char* const s_apszGroups[] = {"Hand", "Equip", "BackPack", "Knapsack", "FlowerPack"};
    // These must be the same five names as in AttachInventoryCallbacks: a group named there but
    // not here would keep a pointer to the deleted object. The comparison leaves alone a group
    // that has since been given other callbacks.
    for (const char* szGroup : s_apszGroups)
      if (AInventoryComponent* pGroup = pInventory->GetGroup(TPString8(szGroup)))
        if (pGroup->GetCallbacks() == m_pInventoryCallbacks) pGroup->SetCallbacks(TNULL);
  }
  delete m_pInventoryCallbacks;
  m_pInventoryCallbacks = TNULL;
}

// Queries

TBOOL APlayerControlComponent::CanAct(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  AInteractionSequence* pSequence = pComponent ? pComponent->GetCurrentInteraction() : TNULL;
  AInteraction* pInteraction = pSequence ? pSequence->GetInteraction() : TNULL;
  // A missing unit, component, sequence or interaction counts as free to act; what blocks is a
  // running interaction that carries flag 0x200.
  return !(pInteraction && (pInteraction->GetFlags() & 0x200));
}

TBOOL APlayerControlComponent::IsInInteraction() const
{
  AUnit* pUnit = GetUnit();
  AInteractionComponent* pComponent = pUnit ? pUnit->GetComponent<AInteractionComponent>() : TNULL;
  return pComponent && pComponent->GetCurrentInteraction();
}

TBOOL APlayerControlComponent::IsNotInInteraction(AUnit* a_pUnit)
{
  AInteractionComponent* pComponent = a_pUnit ? a_pUnit->GetComponent<AInteractionComponent>() : TNULL;
  // A null unit or one without the component counts as not interacting, which makes this the exact
  // opposite of IsInInteraction for the component's own unit.
  return !pComponent || !pComponent->GetCurrentInteraction();
}

TBOOL APlayerControlComponent::IsWearingSunglasses() const
{
  AUnit* pUnit = GetUnit();
  if (!pUnit || !pUnit->IsA(&TGetClass(AUnitPlayer))) return TFALSE;
  AInventoryGroupComponent* pInventory = pUnit->GetComponent<AInventoryGroupComponent>();
  AInventoryComponent* pEquip = pInventory ? pInventory->GetGroup(TPString8("Equip")) : TNULL;
  // Glasses held in another group, such as the backpack, do not count as worn.
  return pEquip && pEquip->FindItemByTypeName(TPString8("sunglasses"));
}

// The tests go from the widest to the narrowest: barn explore refuses outright, any other mode
// without the main game loaded allows it, and within the main game it takes both being the unit of
// player 0 and wearing the sunglasses.
TBOOL APlayerControlComponent::CanUseLauncher() const
{
  if (PlayerControlComponentIsBarnExplore()) return TFALSE;
  if (!AGameMode::IsMainGameLoaded()) return TTRUE;
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  if (!pPlayers || pPlayers->GetPlayerUnit(0) != GetUnit()) return TFALSE;
  return IsWearingSunglasses();
}

AInventoryItem* APlayerControlComponent::GetHandItem(AUnit* a_pUnit)
{
  if (!a_pUnit) return TNULL;
  APlayerSteer* pSteer = PlayerSteerOf(a_pUnit);
  // The state is tested just for units with a player steer; a unit with another steer, or none,
  // goes on to the inventory. For the player, an item in the hand is therefore not reported while
  // climbing.
  if (pSteer && pSteer->GetState() != APlayerSteer::STATE_WALKING) return TNULL;
  if (PlayerControlComponentIsPuttingAway(a_pUnit)) return TNULL;
  AInventoryGroupComponent* pInventory = a_pUnit->GetComponent<AInventoryGroupComponent>();
  AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
  return pHand ? pHand->GetItem(0) : TNULL;
}

AUnit* APlayerControlComponent::GetDropItem() const
{
  AInventoryItem* pItem = GetHandItem(GetUnit());
  AUnit* pObject = pItem ? pItem->GetUnit() : TNULL;
  ACarryableUnitHelper* pHelper = pObject ? pObject->GetCarryableHelper() : TNULL;
  AObjectTraits* pTraits = pHelper ? pHelper->GetObjectTraits() : TNULL;
  AObjectTraits::UseTrigger* pUse = pTraits ? pTraits->GetUseTrigger() : TNULL;
  // Built on GetHandItem, so its conditions hold here too: nothing can be dropped during the
  // putaway animation, even if the item is still in the Hand group.
  return pUse && pUse->IsDrop() ? pObject : TNULL;
}

TBOOL APlayerControlComponent::IsOnAreaFloor(AInteriorArea* a_pArea) const
{
  if (!a_pArea) return TFALSE;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  if (!pSteer) return TFALSE;
  // Areas with the terrain flag accept the unit at whatever height it stands.
  if (a_pArea->HasFlag(AInteriorArea::FLAG_FLOOR_TERRAIN)) return TTRUE;
  const TFLOAT fY = pSteer->GetPositionRef().y;
  TVector4 vCentre;
  a_pArea->GetCentre(vCentre);
  const TFLOAT fHigh = vCentre.y + 0.25f;
  const TFLOAT fLow = -a_pArea->GetFloorHeight() - 0.25f;
  // Either bound can be the larger, so they are sorted first. A centre at 0 with a floor height of
  // 1 gives 0.25 and -1.25, and heights from -1.25 to 0.25 pass. A centre at -3 gives -2.75 and
  // -1.25, where the two swap places.
  const TFLOAT fMin = fHigh < fLow ? fHigh : fLow;
  const TFLOAT fMax = fHigh < fLow ? fLow : fHigh;
  return fY >= fMin && fY <= fMax;
}

AUnit* APlayerControlComponent::GetCarriedUnit() const
{
  return PlayerControlComponentAttachedAtHand(GetUnit());
}

// The frame

void APlayerControlComponent::Update(TFLOAT a_fDeltaTime)
{
  const TUINT16 uiFlags = AStateStackService::Get().GetFlags();
  // Leaving here freezes the whole component for the frame: the inventory delay and pickup timer
  // do not run down, and the last position stays, so the first frame afterwards measures movement
  // from before the pause.
  if (uiFlags & (AStateStackService::FLAG_IGNORE_INPUT | AStateStackService::FLAG_IMMEDIATE | AStateStackService::FLAG_EXIT_REQUESTED)) return;
  if (AGameMode::IsMiniGameRequested()) return;
  AUnit* pUnit = GetUnit();
  if (!pUnit) return;

  m_fInventoryDelay -= a_fDeltaTime;
  // Held at zero, where the inventory may open. From the 1.0 set in the constructor, updates of
  // 0.25 reach it after four frames.
  if (m_fInventoryDelay < 0.0f) m_fInventoryDelay = 0.0f;
  AttachInventoryCallbacks();
  // A blocking interaction stops the simple control's update alone; areas, scan, pickups and the
  // look go on below.
  if (CanAct(pUnit)) ASimplePlayerControlComponent::Update(a_fDeltaTime);

  ASteer* pSteer = pUnit->GetSteer();
  if (pSteer)
  {
    const TVector4 vPosition = pSteer->GetPositionRef();
    // The limit is on the squared distance and grows with the frame time. At 1/60 of a second it
    // is about 1.7e-8, a step of roughly 0.00013 units. This has to come before the last position
    // is overwritten and before UpdateAreas and AutoPickup read the flag. Without a steer the flag
    // keeps its former value.
    m_bMoved = TVector4::DistanceSq(m_vLastPosition, vPosition) > a_fDeltaTime * kStillPerSecond;
    m_vLastPosition = vPosition;
  }
  UpdateAreas();
  if (pUnit->GetComponent<AInteractionComponent>()) UpdateScan(a_fDeltaTime);
  AutoPickup(a_fDeltaTime);
  UpdateLookAt();
}

void APlayerControlComponent::AttachInventoryCallbacks()
{
  AInventoryGroupComponent* pInventory = InventoryOf(GetUnit());
  if (!pInventory) return;
  static const char* const s_apszGroups[] = {"Hand", "Equip", "BackPack", "Knapsack", "FlowerPack"};
  // Repeated on each update that gets this far, so a group that appears later is covered too;
  // setting the same pointer again changes nothing about who owns it.
  for (const char* szGroup : s_apszGroups)
    if (AInventoryComponent* pGroup = pInventory->GetGroup(TPString8(szGroup))) pGroup->SetCallbacks(m_pInventoryCallbacks);
}

void APlayerControlComponent::UpdateAreas()
{
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  ACommonSteer* pCommon = pSteer && pSteer->IsA(&TGetClass(ACommonSteer)) ? static_cast<ACommonSteer*>(pSteer) : TNULL;
  // Without movement both areas stay as last found, and the ladder test further down works with
  // the remembered one.
  if (m_bMoved && pCommon)
  {
    AInteriorArea* pArea = pCommon->GetCurrentArea();
    m_pCurrentArea = PlayerControlComponentIsBarnExplore() && !IsOnAreaFloor(pArea) ? TNULL : pArea;
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    if (AInteriorNetwork* pAuto = pNetworks ? pNetworks->FindNetworkContaining("auto") : TNULL)
    {
      AInteriorArea* pAutoArea = pCommon->FindArea(pAuto);
      if (IsOnAreaFloor(pAutoArea))
      {
        // Fires on entering, not while staying. Stepping off the floor resets the remembered area
        // to null, so coming back to the same area triggers it again. The member is set before the
        // call, so the area already counts as entered while the interaction is assigned.
        if (pAutoArea != m_pAutoArea)
        {
          m_pAutoArea = pAutoArea;
          OnAutoAreaEntered(pAutoArea);
        }
      }
      else
        m_pAutoArea = TNULL;
    }
  }
  // A ladder under the player with empty hands starts the climb.
  if (m_pCurrentArea && m_pCurrentArea->HasFlag(AInteriorArea::FLAG_SPECIAL) && !m_pCurrentArea->HasFlag(0x400) && !PlayerControlComponentAttachedAtHand(pUnit) && pSteer)
    if (APlayerSteer* pPlayerSteer = PlayerSteerOf(pUnit)) pPlayerSteer->SetMoveState(APlayerSteer::STATE_CLIMBING);
}

void APlayerControlComponent::OnAutoAreaEntered(AInteriorArea* a_pArea)
{
  AInteriorNetwork* pNetwork = a_pArea ? a_pArea->GetNetwork() : TNULL;
  if (!pNetwork) return;
  // The area's name doubles as the name of the interaction to assign; an unnamed area triggers
  // nothing.
  const TPString8& rName = pNetwork->GetAreaName(a_pArea->GetIndex());
  if (rName.IsEmpty()) return;
  if (AInteractionManager* pManager = AInteractionManager::GetSingleton()) pManager->AssignInteractionForced(GetUnit(), rName);
}

void APlayerControlComponent::AutoPickup(TFLOAT a_fDeltaTime)
{
  m_fPickupTimer -= a_fDeltaTime;
  // The timer also falls while the unit stands, so the first moving frame after a rest searches at
  // once. On the move the 0.1 set at the end spaces the searches: frames of 0.04 leave 0.06, 0.02
  // and then -0.02, so the third one searches. The constructor's 5.0 holds pickups back at the
  // start.
  if (!m_bMoved || !(m_fPickupTimer < 0.0f)) return;
  AUnit* pUnit = GetUnit();
  ASteer* pSteer = pUnit ? pUnit->GetSteer() : TNULL;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (pSteer && pUnits)
  {
    TUINT32 uiCount = 0;
    AUnitHashResult* pResults = pUnits->FindUnitsInRange(pSteer->GetPositionRef(), kPickupRange, uiCount, 0, 420, 0, TNULL);
    for (TUINT32 i = 0; pResults && i < uiCount; i++)
    {
      AUnit* pOther = pResults[i].m_pUnit;
      if (!pOther || pOther == pUnit || pOther->IsMarkedForDeletion()) continue;
      ASteer* pOtherSteer = pOther->GetSteer();
      // An item still in flight is passed over; otherwise one just thrown could be taken straight
      // back out of the air.
      if (pOtherSteer && pOtherSteer->IsA(&TGetClass(AThrowItemSteer)) && !static_cast<AThrowItemSteer*>(pOtherSteer)->IsAtRest()) continue;
      AInteractionComponent* pInteraction = pOther->GetComponent<AInteractionComponent>();
      if (pInteraction && pInteraction->GetCurrentInteraction()) continue;
      AObjectTraits* pTraits = TraitsOf(pOther);
      if (!pTraits || !pTraits->IsAutoPickup()) continue;
      ACarryableUnitHelper* pHelper = pOther->GetCarryableHelper();
      // The delay applies to units with a carryable helper; one without it can be picked up at
      // once.
      if (pHelper && !pHelper->IsPickupDelayOver()) continue;
      if (pSteer->IsA(&TGetClass(APlayerSteer)) && !pSteer->CanBeInterrupted()) continue;
      // The screen is hosted by the play state, as it is by default.
      AInventoryGroupComponent::PresentPickup(pOther, TNULL);
    }
  }
  m_fPickupTimer = 0.1f;
}

void APlayerControlComponent::UpdateLookAt()
{
  AUnit* pUnit = GetUnit();
  AUnitFacialComponent* pFace = pUnit ? pUnit->GetComponent<AUnitFacialComponent>() : TNULL;
  if (!m_bLookAtEnabled || !pFace) return;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  if (pQuests && pQuests->IsTimerPaused()) return;
  ASteer* pSteer = pUnit->GetSteer();
  APlayerSteer* pPlayerSteer = PlayerSteerOf(pUnit);
  // Under direct control or outside the walking state the look is stopped outright, ahead of the
  // camera tests, so a look begun while walking does not carry over into a climb.
  if ((pSteer && pSteer->IsDirectControl()) || (pPlayerSteer && pPlayerSteer->GetState() != APlayerSteer::STATE_WALKING))
  {
    pFace->StopLook();
    return;
  }
  ACameraService& rCameras = ACameraService::Get();
  // Unlike the case above, this leaves a look that is already running as it is.
  if (!rCameras.HasCameraHelper() || !rCameras.IsSplitscreenHelperCurrent(1) || !pSteer) return;
  if (rCameras.GetCameraInputTime() < 1.0f)
  {
    // Where the camera looks, from the player.
    const TMatrix44* pCamera = rCameras.GetCameraMatrix();
    const TVector4& rForward = pCamera ? pCamera->AsBasisVector4(2) : TMatrix44::IDENTITY.AsBasisVector4(2);
    // The target lies one forward vector away from the unit, not at what the camera sees, so it
    // moves along with the unit. The chase height offset, when there is one, raises or lowers it.
    TVector4 vPoint = pSteer->GetPositionRef() + TVector4(rForward.x, rForward.y, rForward.z, 1.0f);
    TFLOAT fHeightOffset = 0.0f;
    if (rCameras.GetChaseHeightOffset(fHeightOffset)) vPoint.y += fHeightOffset;
    vPoint.w = 1.0f;
    pFace->LookAtPoint(vPoint, 7.0f);
  }
  else if (GetIdleTime() > 8.0f)
  {
    // The test keeps a random target until that look ends; without it a new one would be chosen on
    // every idle frame.
    if (!pFace->IsLooking()) pFace->SetLookTargetRandom(-1.0f);
  }
  else
    pFace->StopLook();
}

// Enabling

void APlayerControlComponent::ClearPromptLine(TBOOL a_bHidden)
{
  AHudService::Get().ClearInteractionPrompt(a_bHidden);
}

void APlayerControlComponent::OnEnabled()
{
  const TUINT16 uiFlags = AStateStackService::Get().GetFlags();
  // This skips the simple control's enabling as well as the prompt. A requested exit does not stop
  // it, although it does stop Update.
  if (uiFlags & (AStateStackService::FLAG_IGNORE_INPUT | AStateStackService::FLAG_IMMEDIATE)) return;
  ASimplePlayerControlComponent::OnEnabled();
  if (m_bPromptEnabled) ClearPromptLine(TFALSE);
}

void APlayerControlComponent::OnDisabled()
{
  ASimplePlayerControlComponent::OnDisabled();
  AUnit* pUnit = GetUnit();
  // A unit on its way out is not asked for its face, but the prompt line is cleared in either
  // case.
  if (pUnit && !pUnit->IsMarkedForDeletion())
    if (AUnitFacialComponent* pFace = pUnit->GetComponent<AUnitFacialComponent>()) pFace->StopLook();
  ClearPromptLine(TTRUE);
}

// Commands

TBOOL APlayerControlComponent::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent)
{
  AUnit* pUnit = GetUnit();
  if (!pUnit) return TFALSE;
  ASteer* pSteer = pUnit->GetSteer();
  // Returns false rather than true, so the manager does not count the command as handled by this
  // component.
  if (pSteer && !pSteer->CanBeInterrupted()) return TFALSE;
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  if (pScheduler && pScheduler->IsDebugDeltaTimeMultUsed()) return TFALSE;
  // A command without an event is taken as a press.
  const TBOOL bPress = !a_pEvent || a_pEvent->GetEventType() == TInputInterface::EVENT_TYPE_DOWN;

  // The first pass decides whether the simple control gets to see the command. Returning true
  // swallows it, returning false leaves it unhandled, and a break passes it on.
  switch (a_eCommand)
  {
    case AInputCommand_SuperSpeed:
      if (bPress)
      {
        AObjectTraits* pTraits = TraitsOf(GetCarriedUnit());
        // Just the press is swallowed while a heavy item or detector is carried. The release still
        // reaches the simple control, which is thus not left waiting for the end of an earlier
        // press.
        if (pTraits && (pTraits->IsHeavy() || pTraits->IsDetector())) return TTRUE;
      }
      break;
    case AInputCommand_Shoot:
      // Press and release are both swallowed here, unlike the alternative shot below, where a
      // release passes.
      if (!CanAct(pUnit) || !CanUseLauncher()) return TTRUE;
      break;
    case AInputCommand_ShootAlt:
      if (bPress && IsInInteraction()) return TTRUE;
      break;
    case AInputCommand_Interact:
      if (m_bActionLocked) return TTRUE;
      break;
    case AInputCommand_Switch:
    {
      APlayerSteer* pPlayerSteer = PlayerSteerOf(pUnit);
      // Climbing or lacking the launcher swallows the command, while a blocking interaction leaves
      // it unhandled.
      if ((pPlayerSteer && pPlayerSteer->GetState() == APlayerSteer::STATE_CLIMBING) || !CanUseLauncher()) return TTRUE;
      if (!CanAct(pUnit)) return TFALSE;
      break;
    }
    case AInputCommand_Left:
    case AInputCommand_Right:
    case AInputCommand_Forward:
    case AInputCommand_Backward:
    case AInputCommand_Jump:
      if (!CanAct(pUnit)) return TFALSE;
      break;
    default:
      break;
  }

  // The simple control has the first say; the second switch sees just what it declined.
  if (ASimplePlayerControlComponent::ProcessCommand(a_eCommand, a_pEvent)) return TTRUE;

  switch (a_eCommand)
  {
    case AInputCommand_Interact:
      Interact();
      return TTRUE;
    case AInputCommand_Inventory:
    {
      if (PlayerControlComponentIsBarnExplore()) return TTRUE;
      if (!CanAct(pUnit) || !IsNotInInteraction(pUnit) || m_bInventoryBlocked) return TTRUE;
      AInventoryGroupComponent* pInventory = InventoryOf(pUnit);
      AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
      // A unit without a Hand group counts as having empty hands.
      const TBOOL bEmptyHands = !pHand || pHand->GetItemCount() == 0;
      // With sunglasses on and the hands empty, the same command uses the glasses instead of
      // opening the inventory. The command is consumed even when an aimed launcher or the steer's
      // state prevents that, so the screen does not open as a fallback.
      if (IsWearingSunglasses() && !PlayerControlComponentIsPuttingAway(pUnit) && pInventory && bEmptyHands)
      {
        if (HasAimedLauncher(pUnit)) return TTRUE;
        APlayerSteer* pPlayerSteer = PlayerSteerOf(pUnit);
        if (pPlayerSteer && (pPlayerSteer->GetState() == APlayerSteer::STATE_WALKING || pPlayerSteer->GetState() == APlayerSteer::STATE_STILL))
        {
          AInventoryComponent* pEquip = pInventory->GetGroup(TPString8("Equip"));
          if (AInventoryItem* pGlasses = pEquip ? pEquip->FindItemByTypeName(TPString8("sunglasses")) : TNULL) pInventory->ToggleItemUse(pGlasses, 1);
        }
        return TTRUE;
      }
      if (!HasAimedLauncher(pUnit) && m_fInventoryDelay <= 0.0f) OpenInventory();
      return TTRUE;
    }
    case AInputCommand_Quad:
      return OnQuad();
    default:
      return TFALSE;
  }
}

void APlayerControlComponent::OpenInventory()
{
  AUnit* pUnit = GetUnit();
  APlayerSteer* pSteer = PlayerSteerOf(pUnit);
  // Stricter than the sunglasses case in ProcessCommand, which also accepts the still state.
  if (pSteer && pSteer->GetState() != APlayerSteer::STATE_WALKING) return;
  if (PlayerControlComponentIsPuttingAway(pUnit) || PlayerControlComponentIsBarnExplore()) return;
  AInventoryGroupComponent* pInventory = InventoryOf(pUnit);
  // Whether the hand item may be used where the player stands is not known
  // of any item yet.
  AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
  if (pHand && pHand->GetItemCount() > 0) return;
  AScreenRequest oOpen(AScreenRequest::KIND_INVENTORY_OPEN);
  AStateStackService::Get().Request(oOpen);
}

TBOOL APlayerControlComponent::OnQuad()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  // The first player must have a player steer, since the item used below is the one attached at
  // that player's hand; the walking test that follows looks at this component's own unit.
  if (!PlayerSteerOf(pPlayer)) return TFALSE;
  APlayerSteer* pOwn = PlayerSteerOf(GetUnit());
  if (!pOwn || pOwn->GetState() != APlayerSteer::STATE_WALKING) return TFALSE;
  AUnit* pCarried = PlayerControlComponentAttachedAtHand(pPlayer);
  ACarryableUnitHelper* pHelper = pCarried ? pCarried->GetCarryableHelper() : TNULL;
  if (!pHelper) return TFALSE;
  // Set before Use, which takes no argument to say who is using the item.
  pHelper->SetCarrier(pPlayer);
  return pHelper->Use();
}

void APlayerControlComponent::OnUnitAction(const Event& a_rEvent)
{
  AUnit* pUnit = GetUnit();
  // Drops by other units are ignored, as are the unit's own actions of other kinds.
  if (pUnit && AUnitActionReceiver::GetEventUnit(&a_rEvent) == pUnit && a_rEvent.GetAction() == ACTION_DROP) DropHandItem();
}

void APlayerControlComponent::DropHandItem()
{
  // Fetched before the inventory is touched: the item is found through the Hand group, so after
  // RemoveUnit it could no longer be looked up.
  AUnit* pObject = GetDropItem();
  AUnit* pUnit = GetUnit();
  if (!pObject || !pUnit) return;
  if (AInventoryGroupComponent* pInventory = InventoryOf(pUnit)) pInventory->RemoveUnit(pObject);
  const TBOOL bCharacter = pObject->IsA(&TGetClass(ACharacterUnitCarrable));
  // Read before SetSteerType replaces the steer; the ball is given this class further down, so a
  // dropped character can go back to its former kind of steer. Other items leave it null.
  TClass* pRestClass = bCharacter && pObject->GetSteer() ? pObject->GetSteer()->GetClass() : TNULL;
  pObject->SetSteerType(&TGetClass(ABallSteer2));
  ASteer* pSteer = pObject->GetSteer();
  AModelInstance* pInstance = pObject->IsA(&TGetClass(AVisibleUnit)) ? static_cast<AVisibleUnit*>(pObject)->GetModelInstance() : TNULL;
  if (pSteer && pSteer->IsA(&TGetClass(ABallSteer2)))
  {
    ABallSteer2* pBall = static_cast<ABallSteer2*>(pSteer);
    if (pInstance)
    {
      TVector4 vPlace;
      // The ball starts from where the model is, so the item leaves from the hand instead of
      // jumping to another place.
      pInstance->GetPosition(vPlace);
      pBall->SetPosition(vPlace);
    }
    const TVector4& rOwn = pUnit->GetSteer() ? pUnit->GetSteer()->GetPositionRef() : pBall->GetPositionRef();
    TVector4 v(pBall->GetPositionRef().x - rOwn.x, 0.0f, pBall->GetPositionRef().z - rOwn.z, 1.0f);
    v.Normalise();
    // The item is pushed away from the unit. A normalised direction of x 0.6 and z 0.8 becomes
    // 0.78 and 1.04; y is then set to -0.25 for a slight downward start. The unit's own velocity
    // is added last, so running at x 2.0 gives 2.78 and the item is not left behind.
    v = v * 1.3f;
    v.y = -0.25f;
    if (ASteer* pOwnSteer = pUnit->GetSteer())
    {
      TVector4 vVelocity;
      pOwnSteer->GetVelocity(vVelocity);
      v = v + vVelocity;
    }
    // Set outright, so the result does not depend on what the vector arithmetic did to w.
    v.w = 1.0f;
    pBall->SetVelocity(v);
    pBall->SetDrag(1.5f);
    if (bCharacter)
    {
      // Characters do not travel on by bouncing, whereas other items keep the ball's own setting.
      pBall->SetBounceTravel(0.0f);
      pBall->SetRestSteerClass(pRestClass);
    }
    pBall->SetCentreShift(TVector4(0.0f, pBall->GetRadius(), 0.0f, 1.0f));
  }
  if (pObject->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(pObject)->SetVisible(TTRUE);
  if (pInstance)
  {
    // The unit and its model instance are both switched on, and the opacity restored, so the item
    // shows however it was hidden while carried.
    pInstance->SetVisible(TTRUE);
    pInstance->SetOpacity(1.0f);
  }
  AObjectTraits* pTraits = TraitsOf(pObject);
  AObjectTraits::ThrowTrigger* pThrow = pTraits ? pTraits->GetThrowTrigger() : TNULL;
  // An item whose throw trigger does not destroy it stays in the world and is lowered by 0.3. One
  // without a throw trigger, or with a destroying one, is scheduled for removal after a random
  // delay from 15 to 20, or 15 when there is no random generator. Without the effects service's
  // support it simply stays.
  if (pThrow && !pThrow->m_bDestroy && pObject->GetSteer())
  {
    TVector4 vPosition = pObject->GetSteer()->GetPositionRef();
    vPosition.y -= 0.3f;
    pObject->GetSteer()->SetPosition(vPosition);
  }
  else if (AEffectService::Get().HasAniEffects())
  {
    ARandom* pRandom = ARandom::GetSingleton();
    AEffectService::Get().ScheduleUnitRemoval(pObject, pRandom ? pRandom->m_oRandom.GetFloatMinMax(15.0f, 20.0f) : 15.0f, 0.5f);
  }
  if (AAnimatableObject* pOwnObject = PlayerControlComponentObjectOf(pUnit))
  {
    AAnimController* pController = pOwnObject->FindAnimController(&TGetClass(ACharacterAnimController));
    // The character controller is preferred; the alien one is looked for when the object has none.
    if (!pController) pController = pOwnObject->FindAnimController(&TGetClass(AAlienAnimController));
    ANamedAnimationSet* pSet = pController ? static_cast<ACharacterAnimController*>(pController)->GetAnimationSet() : TNULL;
    if (pSet) pOwnObject->GetAnimationInterface().SetAnimationSet(pSet);
    // Clearing comes before queueing, as the reverse order would throw away the idle as well. The
    // controller's animation set is put in place earlier still, because the idle is asked for by
    // name.
    pOwnObject->KillAllAnimations();
    pOwnObject->QueueAnimation(TPString8("idle_lp"));
  }
}
