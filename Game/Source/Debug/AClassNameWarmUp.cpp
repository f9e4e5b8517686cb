// The class-name warm-up at start-up: the run-time class record of every
// class of three fixed lists is touched once and its name kept. The names
// have no reader; what lasts is that start-up references every listed class.
//
// A row names its class and how its record is reached: its class getter;
// kWarmUpByName for a class in a mini-game's own folder (which nothing
// outside that folder includes), found in the class registry by name; or
// kWarmUpPending for a class not built yet, whose row is skipped. The
// branch that builds such a class turns its row (every row of that class)
// into kWarmUpByName, or into its getter with the include, and nothing else.
#include "Debug/AClassNameWarmUp.h"

#include <atomic>
#include <utility>

#include "Animation/AAlienAnimControllerType.h"
#include "Animation/AAnimationBreakpointAnimation.h"
#include "Animation/AAnimationBreakpointAttachment.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Animation/AAnimationBreakpointDebug.h"
#include "Animation/AAnimationBreakpointInventory.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Animation/AAnimationBreakpointUnitAction.h"
#include "Animation/AAttachedAnimControllerType.h"
#include "Animation/ABasicAnimControllerType.h"
#include "Animation/ABikeAnimControllerType.h"
#include "Animation/ABikeCrashAnimControllerType.h"
#include "Animation/ACharacterAnimControllerType.h"
#include "Animation/AChasingChicksAnimControllerType.h"
#include "Animation/ADartThrowAnimControllerType.h"
#include "Animation/AFallingCowAnimControllerType.h"
#include "FSM/AFunctionCollection.h"
#include "GUI/AGUIGameHudChange.h"
#include "GameInterface/Party/AEndGameState.h"
#include "GameInterface/FrontEnd/AFrontEndAttractState.h"
#include "GameInterface/Party/AGamesPlayedDisplayState.h"
#include "GameInterface/Play/AHintDisplayState.h"
#include "GameInterface/Play/AInventoryState2.h"
#include "GameInterface/Play/AMapState.h"
#include "GameInterface/Party/AMiniGameInstructionState.h"
#include "GameInterface/Play/AMobilePhoneUIState2.h"
#include "GameInterface/Play/ARecipeDisplayState.h"
#include "GameInterface/Play/ASimState.h"
#include "GameInterface/Play/ASleepCycleChooseState.h"
#include "GameInterface/Play/ASleepCycleState.h"
#include "HUD/AContextButtonHudElement.h"
#include "HUD/AGameTimeHudElement.h"
#include "HUD/AInteractionHudElement.h"
#include "HUD/AItemCountHudElement.h"
#include "HUD/AMenuNavHudElement.h"
#include "HUD/ASimMiniMap.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "HUD/ATerrainSectionHudElement.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Helpers/AHintManager.h"
#include "Input/TInputInterface.h"
#include "Physics/AGeomIntersectResult.h"
#include "Physics/APrim.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderD3DInterface.h"
#include "Platform/DX8/TTextureFactoryHAL.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Platform/Windows/TInputDXInterface.h"
#include "Quests/ADummyQuestElement.h"
#include "Quests/AGameEventQuestElement.h"
#include "Quests/AGiftQuestElement.h"
#include "Quests/ALocateQuestElement.h"
#include "Quests/AQuest.h"
#include "Quests/AQuestInstance.h"
#include "Quests/AQuestManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetwork.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "UnitMovement/Steering/ABallSteer.h"
#include "UnitMovement/Steering/ABallSteer2.h"
#include "UnitMovement/Steering/ABikeSteer.h"
#include "UnitMovement/Steering/ACarHeliSteer.h"
#include "UnitMovement/Steering/ACarSteer.h"
#include "UnitMovement/Steering/AFallingCowSteer.h"
#include "UnitMovement/Steering/AGopherMoundSteer.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/APoolBallSteer.h"
#include "UnitMovement/Steering/AProjectileItemSteer.h"
#include "UnitMovement/Steering/ARacingCarSteer.h"
#include "UnitMovement/Steering/ASSeqSteer.h"
#include "UnitMovement/Steering/ASteerKinematics3D.h"
#include "Units/Population/AAnimalAttributeData.h"
#include "Units/Drives/AAnimalAttributeDriveFunction.h"
#include "Units/Player/ABikeControlComponent.h"
#include "Units/Core/ACarryableUnit.h"
#include "Units/Core/ACharacterUnitCarrable.h"
#include "Units/Core/ACoinPickupCoinItem.h"
#include "Units/Drives/ADriveSystem.h"
#include "Units/Requirements/AFearRequirement.h"
#include "Units/Components/AGiftComponentData.h"
#include "Units/Drives/AHysteresisDriveFunction.h"
#include "Units/Interaction/AInteractionCoyoteEvent.h"
#include "Units/Interaction/AInteractionFearEvent.h"
#include "Units/Interaction/AInteractionGiftEvent.h"
#include "Units/Interaction/AInteractionPlayerInsultEvent.h"
#include "Units/Interaction/AInteractionQuestEvent.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryComponentData.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryGroupComponentData.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Interaction/AKinematicsObstructionActivityMessage.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Components/AModelAttachComponent.h"
#include "Units/Components/AModelAttachComponentData.h"
#include "Units/Core/AMovableUnit.h"
#include "Units/Population/ANPCBehaviourComponentData.h"
#include "Units/Components/ANPCMilkLauncherComponent.h"
#include "Units/Components/ANPCMilkLauncherComponentData.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Population/ARespawnComponentData.h"
#include "Units/Requirements/ARumourRequirement.h"
#include "Units/Components/ASoundComponent.h"
#include "Units/Components/ASoundComponentData.h"
#include "Units/Core/ASpawnPoint.h"
#include "Units/Core/AStaticUnit.h"
#include "Units/Drives/ATestDriveFunction.h"
#include "Units/Requirements/ATopicTypeRequirement.h"
#include "Units/Core/AUnitAesthetic.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Drives/AUnitBehaviourData.h"
#include "Units/Core/AUnitDummy.h"
#include "Units/Components/AUnitFacialComponent.h"
#include "Units/Components/AUnitFacialComponentData.h"
#include "Units/Interaction/AUnitGameEventData.h"
#include "Units/Player/AUnitPlayerKnowledgeComponent.h"
#include "Units/Player/AUnitPlayerKnowledgeComponentData.h"
#include "Units/Interaction/AWorldPositionActivityMessage.h"
#include "Units/MiniGameUnits/AUnitCarChaseCar.h"
#include "Vorlen/TClass.h"

using namespace Vorlen;

namespace {

// Matches a class's static GetClassStatic, which needs no object. Taking its address in a table
// row already makes the program refer to the class, before any getter is called.
typedef TClass* (*t_WarmUpGetter)();

// One row of a list. It stays a plain aggregate of two pointers so that the tables can be
// constexpr and filled by position: the name first, then the getter or marker.
struct WarmUpRow
{
  // Read only for kWarmUpByName rows, where it is the key given to TClass::Find and so must be
  // spelled as the class is registered. In a getter row it is just a label: WarmUpTakeName does
  // not look at it, and the name comes from the class record.
  const char* szClass;
  t_WarmUpGetter pfnGetClass;
};

// Markers of the rows without a getter (never called).
TClass* WarmUpByNameMarker() { return TNULL; }
// A marker is recognised by its address, and its null result plays no part. The two have the same
// body yet must stay two functions with different addresses, since WarmUpTakeName tests for
// pending first and would otherwise skip by-name rows as well.
TClass* WarmUpPendingMarker() { return TNULL; }
// Picks the lookup at run time. Such a row holds only a string, so it compiles without the class's
// header and does not itself make the program refer to the class.
constexpr t_WarmUpGetter kWarmUpByName = &WarmUpByNameMarker;
// Marks a row to be stepped over. It gives a null name yet still counts in GetWarmUpNamesTaken,
// and GetWarmUpPendingCount finds it by this same value.
constexpr t_WarmUpGetter kWarmUpPending = &WarmUpPendingMarker;

// The table's address is a template argument of WarmUpList, which needs static storage; a local
// array could not be passed. Six of these classes, such as ADriveSystem, have a row in the main
// list too, and each row is worked through separately.
constexpr WarmUpRow kWarmUpUnitRows[] = {
    {"AAnimalAttributeData", &AAnimalAttributeData::GetClassStatic},
    {"AUnitBehaviour", &AUnitBehaviour::GetClassStatic},
    {"ADriveSystem", &ADriveSystem::GetClassStatic},
    {"ATestDriveFunction", &ATestDriveFunction::GetClassStatic},
    {"AAnimalAttributeDriveFunction", &AAnimalAttributeDriveFunction::GetClassStatic},
    {"AHysteresisDriveFunction", &AHysteresisDriveFunction::GetClassStatic},
    {"AUnitAesthetic", &AUnitAesthetic::GetClassStatic},
    {"AInteriorNetwork", &AInteriorNetwork::GetClassStatic},
    {"AInteriorSteer", &AInteriorSteer::GetClassStatic},
    {"AKinematicsObstructionActivityMessage", &AKinematicsObstructionActivityMessage::GetClassStatic},
    {"AWorldPositionActivityMessage", &AWorldPositionActivityMessage::GetClassStatic},
};

// Naming these getters ties the code to the headers under Platform/DX8 and Platform/Windows.
// TTextureFactoryHAL and TInputDXInterface come back in the main list.
constexpr WarmUpRow kWarmUpEngineRows[] = {
    {"TRenderD3DInterface", &TRenderD3DInterface::GetClassStatic},
    {"TTextureFactoryHAL", &TTextureFactoryHAL::GetClassStatic},
    {"TTextureResourceHAL", &TTextureResourceHAL::GetClassStatic},
    {"TIndexFactoryResource", &TIndexFactoryResource::GetClassStatic},
    {"TIndexPoolResource", &TIndexPoolResource::GetClassStatic},
    {"TVertexFactoryResource", &TVertexFactoryResource::GetClassStatic},
    {"TVertexPoolResource", &TVertexPoolResource::GetClassStatic},
    {"TInputDXInterface", &TInputDXInterface::GetClassStatic},
};

// The one list that mixes getters with kWarmUpByName rows. Rows are told apart by position, not by
// class, so a class may repeat: AStatuesMiniGameState stands in two neighbouring rows, each gets
// its own static and its own lookup, and both add to the count.
constexpr WarmUpRow kWarmUpMainRows[] = {
    {"TTextureFactoryHAL", &TTextureFactoryHAL::GetClassStatic},
    {"TInputDXInterface", &TInputDXInterface::GetClassStatic},
    {"TInputInterface", &TInputInterface::GetClassStatic},
    {"AAnimationBreakpointAnimation", &AAnimationBreakpointAnimation::GetClassStatic},
    {"AAnimationBreakpointAttachment", &AAnimationBreakpointAttachment::GetClassStatic},
    {"AAnimationBreakpointCallback", &AAnimationBreakpointCallback::GetClassStatic},
    {"AAnimationBreakpointDebug", &AAnimationBreakpointDebug::GetClassStatic},
    {"AAnimationBreakpointInventory", &AAnimationBreakpointInventory::GetClassStatic},
    {"AAnimationBreakpointSoundParticle", &AAnimationBreakpointSoundParticle::GetClassStatic},
    {"AAnimationBreakpointUnitAction", &AAnimationBreakpointUnitAction::GetClassStatic},
    {"AAlienAnimControllerType", &AAlienAnimControllerType::GetClassStatic},
    {"AAttachedAnimControllerType", &AAttachedAnimControllerType::GetClassStatic},
    {"ABasicAnimControllerType", &ABasicAnimControllerType::GetClassStatic},
    {"ABikeAnimControllerType", &ABikeAnimControllerType::GetClassStatic},
    {"ABikeCrashAnimControllerType", &ABikeCrashAnimControllerType::GetClassStatic},
    {"ACharacterAnimControllerType", &ACharacterAnimControllerType::GetClassStatic},
    {"AChasingChicksAnimControllerType", &AChasingChicksAnimControllerType::GetClassStatic},
    {"ADartThrowAnimControllerType", &ADartThrowAnimControllerType::GetClassStatic},
    {"AFallingCowAnimControllerType", &AFallingCowAnimControllerType::GetClassStatic},
    {"ADartMiniGame", kWarmUpByName},
    {"ABikeRaceMicroGame", kWarmUpByName},
    {"ACoinPickupMicroGame", kWarmUpByName},
    {"AFarmerTrainMicroGame", kWarmUpByName},
    {"AGUIGameHudChange", &AGUIGameHudChange::GetClassStatic},
    {"AContextButtonHudElement", &AContextButtonHudElement::GetClassStatic},
    {"ASuperSquirtMicroGame", kWarmUpByName},
    {"AEndGameState", &AEndGameState::GetClassStatic},
    {"AFrontEndAttractState", &AFrontEndAttractState::GetClassStatic},
    {"AGateCrashMinigameState", kWarmUpByName},
    {"ACarChaseMiniGameState", kWarmUpByName},
    {"AGateCrashPlayerAi", kWarmUpByName},
    {"ACowTippingMiniGameState", kWarmUpByName},
    {"AStatuesMiniGameState", kWarmUpByName},
    {"AStatuesMiniGameState", kWarmUpByName},
    {"AWhackARaccMiniGameState", kWarmUpByName},
    {"AChickenFireMinigameState", kWarmUpByName},
    {"AGolfMinigameState", kWarmUpByName},
    {"ABarnExploreMinigameState", kWarmUpByName},
    {"APastRelPoolMiniGameState", kWarmUpByName},
    {"ATapperMiniGameState", kWarmUpByName},
    {"ACookingMiniGame", kWarmUpByName},
    {"AVeggiePatchDefenderGame", kWarmUpByName},
    {"AHoneyCollectingGame", kWarmUpByName},
    {"ABeeSwarm", kWarmUpByName},
    {"AChasingChicksMiniGame", kWarmUpByName},
    {"AChasingChicksAI", kWarmUpByName},
    {"AChasingChicksChick", kWarmUpByName},
    {"AChasingChicksOrla", kWarmUpByName},
    {"AChickenCoopDefender", kWarmUpByName},
    {"AChickenCoopDefenderHen", kWarmUpByName},
    {"AChickenCoopDefenderEgg", kWarmUpByName},
    {"AChickenCoopDefenderThief", kWarmUpByName},
    {"AGolfGopherUnit", kWarmUpByName},
    {"AUnitGolfProjectile", kWarmUpByName},
    {"AUnitAesthetic", &AUnitAesthetic::GetClassStatic},
    {"AUnitDummy", &AUnitDummy::GetClassStatic},
    {"AStaticUnit", &AStaticUnit::GetClassStatic},
    {"AManualPlayerControlComponent", &AManualPlayerControlComponent::GetClassStatic},
    {"AVeggiePatchThief", kWarmUpByName},
    {"AUnitCarChaseCar", &AUnitCarChaseCar::GetClassStatic},
    {"AVeggiePatchVeggie", kWarmUpByName},
    {"APrecisionSquirt", kWarmUpByName},
    {"APrecisionCoyote", kWarmUpByName},
    {"APrecisionDunmorCow", kWarmUpByName},
    {"APrecisionRacoon", kWarmUpByName},
    {"APrecisionScarecrow", kWarmUpByName},
    {"APrecisionTargetItem", kWarmUpByName},
    {"ACoinPickupCoinItem", &ACoinPickupCoinItem::GetClassStatic},
    {"ASpawnPoint", &ASpawnPoint::GetClassStatic},
    {"AMiniGameInstructionState", &AMiniGameInstructionState::GetClassStatic},
    {"ASimState", &ASimState::GetClassStatic},
    {"APlayerSteer", &APlayerSteer::GetClassStatic},
    {"ABallSteer", &ABallSteer::GetClassStatic},
    {"ABallSteer2", &ABallSteer2::GetClassStatic},
    {"AGopherMoundSteer", &AGopherMoundSteer::GetClassStatic},
    {"AAlienSteer", &AAlienSteer::GetClassStatic},
    {"APlayerControlComponent", &APlayerControlComponent::GetClassStatic},
    {"ASteerKinematics3D", &ASteerKinematics3D::GetClassStatic},
    {"ABikeSteer", &ABikeSteer::GetClassStatic},
    {"ARacingCarSteer", &ARacingCarSteer::GetClassStatic},
    {"ABikeControlComponent", &ABikeControlComponent::GetClassStatic},
    {"AFallingCowSteer", &AFallingCowSteer::GetClassStatic},
    {"AProjectileItemSteer", &AProjectileItemSteer::GetClassStatic},
    {"ACarSteer", &ACarSteer::GetClassStatic},
    {"ACarHeliSteer", &ACarHeliSteer::GetClassStatic},
    {"ARespawnComponentData", &ARespawnComponentData::GetClassStatic},
    {"APrimSphere", &APrimSphere::GetClassStatic},
    {"APrimBox", &APrimBox::GetClassStatic},
    {"APrimCapsule", &APrimCapsule::GetClassStatic},
    {"APrimComposite", &APrimComposite::GetClassStatic},
    {"AGeomIntersectResult", &AGeomIntersectResult::GetClassStatic},
    {"AGeomRayIntersectResult", &AGeomRayIntersectResult::GetClassStatic},
    {"AMovableUnit", &AMovableUnit::GetClassStatic},
    {"AUnitPoolBall", kWarmUpByName},
    {"AUnitPoolBfa", kWarmUpByName},
    {"AUnitPoolCue", kWarmUpByName},
    {"APoolBallSteer", &APoolBallSteer::GetClassStatic},
    {"ASSeqSteer", &ASSeqSteer::GetClassStatic},
    {"ARumourRequirement", &ARumourRequirement::GetClassStatic},
    {"AAnimalAttributeData", &AAnimalAttributeData::GetClassStatic},
    {"AUnitBehaviourData", &AUnitBehaviourData::GetClassStatic},
    {"ANPCBehaviourComponentData", &ANPCBehaviourComponentData::GetClassStatic},
    {"AUnitGameEventData", &AUnitGameEventData::GetClassStatic},
    {"AUnitFacialComponentData", &AUnitFacialComponentData::GetClassStatic},
    {"AUnitFacialComponent", &AUnitFacialComponent::GetClassStatic},
    {"AModelAttachComponentData", &AModelAttachComponentData::GetClassStatic},
    {"ASoundComponentData", &ASoundComponentData::GetClassStatic},
    {"ASoundComponent", &ASoundComponent::GetClassStatic},
    {"AModelAttachComponent", &AModelAttachComponent::GetClassStatic},
    {"ADriveSystem", &ADriveSystem::GetClassStatic},
    {"AAnimalAttributeDriveFunction", &AAnimalAttributeDriveFunction::GetClassStatic},
    {"AHysteresisDriveFunction", &AHysteresisDriveFunction::GetClassStatic},
    {"ATestDriveFunction", &ATestDriveFunction::GetClassStatic},
    {"AInventoryComponentData", &AInventoryComponentData::GetClassStatic},
    {"AInventoryGroupComponentData", &AInventoryGroupComponentData::GetClassStatic},
    {"AInventoryComponent", &AInventoryComponent::GetClassStatic},
    {"AInventoryGroupComponent", &AInventoryGroupComponent::GetClassStatic},
    {"AInventoryItem", &AInventoryItem::GetClassStatic},
    {"ACarryableUnit", &ACarryableUnit::GetClassStatic},
    {"ACharacterUnitCarrable", &ACharacterUnitCarrable::GetClassStatic},
    {"AGiftComponentData", &AGiftComponentData::GetClassStatic},
    {"AUnitPlayerKnowledgeComponentData", &AUnitPlayerKnowledgeComponentData::GetClassStatic},
    {"AUnitPlayerKnowledgeComponent", &AUnitPlayerKnowledgeComponent::GetClassStatic},
    {"ANPCMilkLauncherComponentData", &ANPCMilkLauncherComponentData::GetClassStatic},
    {"ANPCMilkLauncherComponent", &ANPCMilkLauncherComponent::GetClassStatic},
    {"AFearRequirement", &AFearRequirement::GetClassStatic},
    {"ATopicTypeRequirement", &ATopicTypeRequirement::GetClassStatic},
    {"AInteractionCoyoteEvent", &AInteractionCoyoteEvent::GetClassStatic},
    {"AInteractionFearEvent", &AInteractionFearEvent::GetClassStatic},
    {"AInteractionGiftEvent", &AInteractionGiftEvent::GetClassStatic},
    {"AInteractionPlayerInsultEvent", &AInteractionPlayerInsultEvent::GetClassStatic},
    {"AInteractionQuestEvent", &AInteractionQuestEvent::GetClassStatic},
    {"AFunctionCollection", &AFunctionCollection::GetClassStatic},
    {"AQuestManager", &AQuestManager::GetClassStatic},
    {"AQuest", &AQuest::GetClassStatic},
    {"AQuestInstance", &AQuestInstance::GetClassStatic},
    {"ADummyQuestElement", &ADummyQuestElement::GetClassStatic},
    {"AGameEventQuestElement", &AGameEventQuestElement::GetClassStatic},
    {"AGiftQuestElement", &AGiftQuestElement::GetClassStatic},
    {"ALocateQuestElement", &ALocateQuestElement::GetClassStatic},
    {"AHintManager", &AHintManager::GetClassStatic},
    {"AHighScoreManager", &AHighScoreManager::GetClassStatic},
    {"AGopherShopInterface", kWarmUpByName},
    {"AGopherShopGame", kWarmUpByName},
    {"AHintDisplayState", &AHintDisplayState::GetClassStatic},
    {"AMapState", &AMapState::GetClassStatic},
    {"ASleepCycleChooseState", &ASleepCycleChooseState::GetClassStatic},
    {"ASleepCycleState", &ASleepCycleState::GetClassStatic},
    {"ATreasueHuntMicroGame", kWarmUpByName},
    {"AShakeTreeMicroGame", kWarmUpByName},
    {"AMilkCanMicroGame", kWarmUpByName},
    {"ARecipeDisplayState", &ARecipeDisplayState::GetClassStatic},
    {"AInventoryState2", &AInventoryState2::GetClassStatic},
    {"AMobilePhoneUIState2", &AMobilePhoneUIState2::GetClassStatic},
    {"AGamesPlayedDisplayState", &AGamesPlayedDisplayState::GetClassStatic},
    {"ASimMiniMap", &ASimMiniMap::GetClassStatic},
    {"AItemCountHudElement", &AItemCountHudElement::GetClassStatic},
    {"AGameTimeHudElement", &AGameTimeHudElement::GetClassStatic},
    {"ASimPlayerMainHudElement", &ASimPlayerMainHudElement::GetClassStatic},
    {"AInteractionHudElement", &AInteractionHudElement::GetClassStatic},
    {"AMenuNavHudElement", &AMenuNavHudElement::GetClassStatic},
    {"ATerrainSectionHudElement", &ATerrainSectionHudElement::GetClassStatic},
};

// Atomic because the one-time guards are per row: two threads that warm up different rows at once
// can both be inside WarmUpTakeName. The constant initial value is in place before any dynamic
// initialisation, so a warm-up run from another static's constructor still counts from 0.
std::atomic<TINT32> s_iWarmUpNamesTaken{0};

// Resolves one row to a class name, by getter, by registry lookup or not at all. The AMapState row
// calls its getter and ignores the string; the ABeeSwarm row calls TClass::Find("ABeeSwarm").
// There is no guard in here, so a second call would count and resolve again; WarmUpOne is what
// limits it to once per row.
const char* WarmUpTakeName(const WarmUpRow& a_rRow)
{
  // Counts the row before looking at it, so pending rows and names that are not found are
  // included. The number tells how many rows were reached, not how many classes were found.
  s_iWarmUpNamesTaken++;
  // Has to come before the getter call below, which would otherwise run the pending marker as
  // though it were a class getter.
  if (a_rRow.pfnGetClass == kWarmUpPending) return TNULL;
  // Only the by-name route depends on the registry: the class has to be registered by now, because
  // WarmUpOne keeps whatever comes back and does not ask again.
  TClass* pClass = a_rRow.pfnGetClass == kWarmUpByName ? TClass::Find(a_rRow.szClass) : a_rRow.pfnGetClass();
  // A null record becomes a null name instead of a call through a null pointer. The warm-up goes
  // on with the next row and reports nothing.
  return pClass ? pClass->GetName() : TNULL;
}

// One static per row of a list, each with its own one-time guard.
template <const WarmUpRow* ROWS, size_t INDEX>
void WarmUpOne()
{
  // The initialiser runs on the first pass and the language makes other threads wait for it, so a
  // row is resolved once however often the lists are run. A null result is final too and is not
  // retried. The static belongs to one pair of ROWS and INDEX, so the ADriveSystem rows of the
  // unit and main lists have one each. A getter must not start the same row's warm-up again, since
  // re-entering a static's initialiser is undefined.
  static const char* const s_szName = WarmUpTakeName(ROWS[INDEX]);
  (void)s_szName;
}

// Turns the index pack into one WarmUpOne call per row. A fold over the comma operator runs left
// to right, so rows are handled in table order: for the engine list row 0 comes first and row 7
// last. A plain loop could not replace it, because the index has to be a compile-time constant to
// give each row its own static.
template <const WarmUpRow* ROWS, size_t... INDICES>
void WarmUpAll(std::index_sequence<INDICES...>)
{
  (WarmUpOne<ROWS, INDICES>(), ...);
}

// COUNT is passed in because ROWS is only a pointer to the first row and no longer carries the
// array's length. It has to equal that length: too small leaves the last rows untouched, too large
// indexes past the end.
template <const WarmUpRow* ROWS, size_t COUNT>
void WarmUpList()
{
  // Only the type of this object matters: a COUNT of 11 gives the sequence 0 to 10, from which
  // WarmUpAll deduces INDICES.
  WarmUpAll<ROWS>(std::make_index_sequence<COUNT>());
}

}  // namespace

// Can be called by itself, before or after the full warm-up. The division takes the row count from
// the table, 11 here. The first run of this list adds 11 to the count and later ones add nothing.
void WarmUpUnitClassNames() { WarmUpList<kWarmUpUnitRows, sizeof(kWarmUpUnitRows) / sizeof(WarmUpRow)>(); }

// Has 8 rows and shares no statics with the unit list, so the two may run in either order without
// changing the final count.
void WarmUpEngineClassNames() { WarmUpList<kWarmUpEngineRows, sizeof(kWarmUpEngineRows) / sizeof(WarmUpRow)>(); }

// From a fresh start the three lists take the count to 11, then 19, then 181. Calling it again
// only passes finished statics, and a list already run on its own is not counted twice.
void WarmUpClassNames()
{
  WarmUpUnitClassNames();
  WarmUpEngineClassNames();
  // The main list has no function of its own, so its rows, and with them all by-name lookups, run
  // only through here. Whatever registers the mini-game classes has to have run before this point.
  WarmUpList<kWarmUpMainRows, sizeof(kWarmUpMainRows) / sizeof(WarmUpRow)>();
}

// Gives the rows started so far: 0 before any warm-up, 181 after the full one. Since a row is
// counted before it is resolved, a read from another thread can include rows still being worked
// on.
TINT32 GetWarmUpNamesTaken() { return s_iWarmUpNamesTaken; }

// Counts from the tables alone, so the result is the same before and after the warm-up. With the
// lists as they stand no row uses kWarmUpPending and it returns 0.
TINT32 GetWarmUpPendingCount()
{
  TINT32 iCount = 0;
  // The comparison is a bool that adds 1 for a pending row and 0 for others. Rows are counted, not
  // classes, so a pending class listed twice would add 2.
  for (const WarmUpRow& rRow : kWarmUpUnitRows) iCount += rRow.pfnGetClass == kWarmUpPending;
  for (const WarmUpRow& rRow : kWarmUpEngineRows) iCount += rRow.pfnGetClass == kWarmUpPending;
  for (const WarmUpRow& rRow : kWarmUpMainRows) iCount += rRow.pfnGetClass == kWarmUpPending;
  return iCount;
}

// Adding or removing a row breaks the build until the number is changed with it; turning a marker
// into a getter leaves the length alone and passes.
static_assert(sizeof(kWarmUpUnitRows) / sizeof(WarmUpRow) == 11);
static_assert(sizeof(kWarmUpEngineRows) / sizeof(WarmUpRow) == 8);
// Repeated classes count once per row. With the 11 and 8 above this makes the 181 that
// GetWarmUpNamesTaken reaches after a full warm-up.
static_assert(sizeof(kWarmUpMainRows) / sizeof(WarmUpRow) == 162);
