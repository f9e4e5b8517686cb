/*
 * Runs one kick as a child state, from choosing a target to the last fallen piece. PushState finds
 * what stands before the player, Create adds the scene to the current state and Setup hands it the
 * target. OnInsertion takes control from the player and queues the kick, or waits for a putaway
 * animation first. OnUpdate then moves m_eState on as the animations run, and calls Kick once the
 * blow lands. Kick starts the clock in m_oDrops, from which DropFruit spawns pieces over later
 * frames; OnDeactivate drops those still pending and regrows the group.
 */
#include "MiniGame/TreeKick/AShakeTreeMicroGame.h"

#include "ARandom.h"
#include "FSM/AFunctionPointer.h"
#include "FSM/AFunctionTable.h"
#include "Animation/AAnimatableObjectType.h"
#include "Helpers/APickupDrops.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreeManager.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "Sound/ASoundManager.h"
#include "Terrain/ATerrainLocator.h"
#include "Terrain/ATerrainLocatorList.h"
#include "UnitMovement/Steering/AThrowItemSteer.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;
namespace KickRules = AShakeTreeMicroGameRules;

AFunctionTable AShakeTreeMicroGame::ms_oFunctionTable(&TGetClass(AShakeTreeMicroGame), TNULL);

TDEFINE_CLASS_CREATE(AShakeTreeMicroGame)
TDEFINE_CLASS_RECORD(AShakeTreeMicroGame, AGameState, 1, 0)

namespace {

constexpr TINT32 kKickTreeCue = 234;
constexpr TINT32 kKickEggCue = 271;
const TVector4 kKickEggSpot(-13.5f, -10.1f, 30.0f, 1.0f);
const TVector4 kKickEggStart(-13.5f, -10.0f, 30.0f, 1.0f);

// Without a random generator the result is the lower bound, so a piece then waits its shortest
// time.
TFLOAT KickRandom(TFLOAT a_fMin, TFLOAT a_fMax)
{
  ARandom* pRandom = ARandom::GetSingleton();
  return pRandom ? pRandom->m_oRandom.GetFloatMinMax(a_fMin, a_fMax) : a_fMin;
}

// Where a tree stands: its locator at (x, y, z) stands at (x, -z, y).
TVector4 KickTreePosition(const ATreeManager::TreeInstance* a_pTree)
{
  // A missing tree, locator list or locator gives the origin instead of a null read.
  const ATerrainLocator* pLocator = a_pTree && a_pTree->m_pLocatorList ? a_pTree->m_pLocatorList->GetLocator(a_pTree->m_uiLocatorIndex) : TNULL;
  return pLocator ? TVector4(pLocator->m_vPosition.x, -pLocator->m_vPosition.z, pLocator->m_vPosition.y, 1.0f) : TVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

// Ready means walking with the type's first animation set in use, so a kick cannot start while
// another set is active. A player without an animation object, or whose type has no sets, only has
// to be walking.
TBOOL KickerIsReady(AUnit* a_pPlayer)
{
  APlayerSteer* pSteer = AMiniGamePlayerUnit::SteerOf(a_pPlayer);
  AAnimatableObject* pObject = AMiniGamePlayerUnit::AnimationsOf(a_pPlayer);
  if (!pSteer || pSteer->GetState() != APlayerSteer::STATE_WALKING) return TFALSE;
  if (!pObject || !pObject->GetType() || pObject->GetType()->GetNumAnimationSets() == 0) return TTRUE;
  TObjectRef<ANamedAnimationSet> pCurrent;
  pObject->GetAnimationInterface().GetAnimationSet(pCurrent);
  return pCurrent.Get() == pObject->GetType()->GetFirstAnimationSet().Get();
}

}  // namespace

// Registers PushState under its name, with its one integer argument, in the table that
// GetFunctionTable hands out.
void AShakeTreeMicroGame::InitialiseClass()
{
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(new AFunctionPointer1Args<TINT32>("PushState", &AShakeTreeMicroGame::PushState));
}

void AShakeTreeMicroGame::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Returns null when there is no current state to attach to. The scene comes back with only its
// constructor's values, so PushState calls Setup on it straight away.
AShakeTreeMicroGame* AShakeTreeMicroGame::Create()
{
  AGameState* pCurrent = AStateStackService::Get().GetCurrentState();
  TObject* pObject = pCurrent ? TGetClass(AShakeTreeMicroGame).CreateObject() : TNULL;
  if (!pObject) return TNULL;
  AShakeTreeMicroGame* pScene = static_cast<AShakeTreeMicroGame*>(pObject);
  pCurrent->AddChildState(pScene);
  return pScene;
}

// Trees are tried before growth objects. Once a tree is found in front, a failed check on it ends
// the call; the search does not go on to a growth object behind or beside it.
void AShakeTreeMicroGame::PushState(TINT32 a_iWhat)
{
  // The egg needs neither a player in front of it nor a ready kicker. It has no target and no
  // object index, just one fruit of type "egg".
  if (a_iWhat == 1)
  {
    if (AShakeTreeMicroGame* pScene = Create()) pScene->Setup(TNULL, TPString8("egg"), 0, 1, 0.0f, KIND_EGG, -1);
    return;
  }
  AUnit* pPlayer = AMiniGamePlayerUnit::Get();
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (a_iWhat != -1 || !pPlayer || !pRegrowth || !KickerIsReady(pPlayer)) return;
  TVector4 vPosition, vFacing;
  AMiniGamePlayerUnit::PositionOf(pPlayer, vPosition);
  pPlayer->GetSteer()->GetFacing(vFacing);
  // The search runs on the ground plane, so the facing's y is left out.
  const TVector2 vDirection(vFacing.x, vFacing.z);
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  if (ATreeManager::TreeInstance* pTree = pTrees ? pTrees->FindTreeInFront(vPosition, vDirection, 2.5f) : TNULL)
  {
    // Group 255 is turned away before its type is looked up; the type must also carry flag 0, the
    // one that lets a tree be kicked here.
    if (pTree->m_uiGroup == 255 || !ARegrowthManager::HasTypeFlag(TUINT32(pRegrowth->FindTypeOfGroup(pTree->m_uiGroup)), 0)) return;
    TINT32 iIndex = -1;
    if (!pRegrowth->FindRandomObjectAtStage(pTree->m_uiGroup, 10000, iIndex)) return;
    const TPString8 oFruit = iIndex != -1 ? pRegrowth->GetUnitTypeIfInteraction(iIndex) : TPString8();
    if (AShakeTreeMicroGame* pScene = Create())
      pScene->Setup(pTree, oFruit, pRegrowth->GetNumRegrow(iIndex), pRegrowth->GetNumFruits(iIndex), 0.0f, KIND_TREE, iIndex);
    return;
  }
  ARegrowthManager::TypeMask oMask;
  // Only bit 1 is set, so this search asks for another type flag than the tree branch, which tests
  // flag 0.
  oMask.m_auiBits[0] = 1u << 1;
  TINT32 iIndex = -1;
  ARegrowthManager::GrowthObject* pObject = pRegrowth->FindObjectInFront(vPosition, vDirection, oMask, iIndex, 0.9f, 0.8f);
  if (!pObject) return;
  const TPString8 oFruit = iIndex != -1 ? pRegrowth->GetUnitTypeIfInteraction(iIndex) : TPString8();
  // The regrow and fruit counts are 0 because Kick gives out a growth object's contents directly,
  // without the drop clock.
  if (AShakeTreeMicroGame* pScene = Create()) pScene->Setup(pObject, oFruit, 0, 0, 0.0f, KIND_GROWTH, iIndex);
}

AShakeTreeMicroGame::AShakeTreeMicroGame()
    : m_eState(STATE_PUTAWAY), m_eKind(KIND_TREE), m_fKickStrengthStart(0.0f), m_fKickStrength(0.0f), m_fKickStrengthTarget(0.0f), m_iNumRegrow(5),
      m_iNumFruits(0), m_pTarget(TNULL), m_bDropped(TFALSE), m_bFinished(TFALSE), m_iObjectIndex(-1), m_iLeavesEffect(-1)
{
  SetInputMapIfKnown("NormalPastrel");
  m_oSlamHud.SetHidden(TTRUE);
  // Looked up once here and used for every leaf effect of the kick; in barn explore mode it stays
  // -1.
  if (!AGameMode::IsBarnExploreMiniGame()) m_iLeavesEffect = AEffectService::Get().FindEffectType("leavesfall");
}

AShakeTreeMicroGame::~AShakeTreeMicroGame() = default;

// a_eKind decides which type a_pTarget is cast back to, so the two must match. The pointer is
// kept, not the object, and is still read in OnDeactivate, so the target has to outlive the
// scene's activity.
void AShakeTreeMicroGame::Setup(void* a_pTarget, const TPString8& a_rFruitType, TINT32 a_iNumRegrow, TINT32 a_iNumFruits, TFLOAT a_fStrengthTarget,
                                TINT32 a_eKind, TINT32 a_iObjectIndex)
{
  m_pTarget = a_pTarget;
  m_oFruitType = a_rFruitType;
  m_fKickStrengthTarget = a_fStrengthTarget;
  m_iNumFruits = a_iNumFruits;
  m_iNumRegrow = a_iNumRegrow;
  m_eKind = a_eKind;
  m_iObjectIndex = a_iObjectIndex;
  m_oSlamHud.m_fTargetValue = a_fStrengthTarget;
  // Starting on the target makes the strength miss 0, so KickSpread takes nothing off the regrow
  // count.
  m_fKickStrength = a_fStrengthTarget;
}

// Null until OnInsertion has fetched the player's proxy. The methods ask for the unit again each
// time instead of keeping a pointer to it.
AUnit* AShakeTreeMicroGame::GetKicker() const
{
  return m_rKicker ? m_rKicker->GetUnit() : TNULL;
}

TBOOL AShakeTreeMicroGame::HoldsHandItem(AUnit* a_pKicker)
{
  AInventoryGroupComponent* pInventory = a_pKicker ? a_pKicker->GetComponent<AInventoryGroupComponent>() : TNULL;
  AInventoryComponent* pHand = pInventory ? pInventory->GetGroup(TPString8("Hand")) : TNULL;
  return pHand && pHand->GetItemCount() > 0 && AInventoryGroupComponent::CanPlayerUseHandItem();
}

TBOOL AShakeTreeMicroGame::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  return AGameState::ProcessInput(a_pEvent);
}

// Before the kick lands, shoot, jump and inventory are answered with TTRUE and do nothing, so they
// cannot interrupt it. Once m_bFinished is set, only interact is still held back, which keeps a
// second kick from starting while this one plays out.
TBOOL AShakeTreeMicroGame::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent*, TBOOL&)
{
  if (m_bFinished)
  {
    if (a_eCommand == AInputCommand_Interact) return TTRUE;
    AUnit* pKicker = GetKicker();
    TVector4 vVelocity;
    // Control is already back while the kick animation may still be playing. A kicker who moves
    // gets the walk loop queued, so he does not slide along in the kick pose.
    if (pKicker && pKicker->GetSteer() && pKicker->GetSteer()->GetVelocity(vVelocity).Magnitude() > 0.0001f && AMiniGamePlayerUnit::IsPlaying(pKicker, "kick"))
      AMiniGamePlayerUnit::Queue(pKicker, "walk_lp");
    return TFALSE;
  }
  switch (a_eCommand)
  {
    case AInputCommand_Quit:
      AStateStackService::Get().Request(AScreenRequest(AScreenRequest::KIND_START_MENU));
      return TTRUE;
    case AInputCommand_Interact:
      RequestKick();
      return TTRUE;
    case AInputCommand_Shoot:
    case AInputCommand_Jump:
    case AInputCommand_Inventory:
      return TTRUE;
    default:
      return TFALSE;
  }
}

void AShakeTreeMicroGame::RequestKick()
{
  // Kicking is 3 and finishing 4, so only STATE_PUTAWAY (0) gets past this. Pressing interact
  // again during a kick therefore does not queue another one.
  if (m_eState > 2) return;
  m_fKickStrength = m_fKickStrengthStart;
  m_eState = STATE_KICKING;
  AMiniGamePlayerUnit::Queue(GetKicker(), "kick");
}

void AShakeTreeMicroGame::OnInsertion()
{
  AGameState::OnInsertion();
  AUnit* pPlayer = AMiniGamePlayerUnit::Get();
  // Control stays off until EnableControl, which OnUpdate calls when the kick lands.
  if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(pPlayer)) pControl->SetEnabled(TFALSE);
  m_bFinished = TFALSE;
  if (pPlayer) pPlayer->GetProxyRef(m_rKicker);
  AUnit* pKicker = GetKicker();
  AAnimatableObject* pObject = AMiniGamePlayerUnit::AnimationsOf(pKicker);
  const TPString8 oPutAway("putaway");
  // The kick waits only if a usable hand item is held and its putaway animation is queued or
  // playing. In any other case it is queued at once, since OnUpdate would have no putaway to wait
  // for.
  if (HoldsHandItem(pKicker) && pObject && (pObject->IsAnimationQueued(oPutAway) || pObject->IsAnimationPlaying(oPutAway, 0.0f)))
    m_eState = STATE_PUTAWAY;
  else
  {
    AMiniGamePlayerUnit::Queue(pKicker, "kick");
    m_eState = STATE_KICKING;
  }
  GetHUDParams().SetFlags(AGameMode::IsBarnExploreMiniGame() ? 0x80008000u : 0xE8080D90u);
  m_oSlamHud.SetDisplayMask(4);
  m_oSlamHud.Reset();
  m_oSlamHud.SetHidden(TTRUE);
  m_oSlamHud.m_fTargetValue = 0.0f;
}

// Runs twice in a normal kick, at the landing and again when the animation has stopped; the second
// call sets the same values again. Setting m_bFinished also switches ProcessCommand to its
// after-kick branch.
void AShakeTreeMicroGame::EnableControl()
{
  if (APlayerControlComponent* pControl = AMiniGamePlayerUnit::ControlOf(GetKicker())) pControl->SetEnabled(TTRUE);
  m_bFinished = TTRUE;
}

TBOOL AShakeTreeMicroGame::OnUpdate(TFLOAT a_fDeltaTime)
{
  // The clock is stepped before the state is looked at, so drops started by Kick in this frame
  // first count down in the next one. Growth objects never use the clock.
  if (m_eKind == KIND_TREE || m_eKind == KIND_EGG) DropDue(KickRules::StepDrops(m_oDrops, a_fDeltaTime));
  if (m_eState != STATE_PUTAWAY && m_fKickStrength >= 0.0f) m_oSlamHud.m_fTargetValue = m_fKickStrength;
  AUnit* pKicker = GetKicker();
  AAnimatableObject* pObject = AMiniGamePlayerUnit::AnimationsOf(pKicker);
  const TPString8 oKick("kick");
  if (m_eState == STATE_KICKING)
  {
    const TBOOL bQueued = pObject && pObject->IsAnimationQueued(oKick);
    // The queue is checked first because a kick that has not begun could pass for a stopped one.
    // The kick lands past 0.26 on its own clock; the stopped test catches a long frame that skips
    // the rest of the animation.
    if (!bQueued && (AMiniGamePlayerUnit::IsStopped(pKicker, "kick") || AMiniGamePlayerUnit::TimeOf(pKicker, "kick") > 0.26f))
    {
      Kick();
      m_eState = STATE_FINISHING;
      // The player can move again from the landing on, while the animation and the drops are still
      // running.
      EnableControl();
    }
  }
  else if (m_eState == STATE_FINISHING)
  {
    if (AMiniGamePlayerUnit::IsStopped(pKicker, "kick"))
    {
      EnableControl();
      // Pieces may still be pending here; OnDeactivate lets them fall. The return skips the base
      // update for a scene that has just been removed.
      Remove();
      return TTRUE;
    }
  }
  else if (m_eState == STATE_PUTAWAY && AMiniGamePlayerUnit::IsStopped(pKicker, "putaway"))
  {
    // The putaway animation is over, so the kick that OnInsertion held back can start.
    AMiniGamePlayerUnit::Queue(pKicker, "kick");
    m_eState = STATE_KICKING;
  }
  return AGameState::OnUpdate(a_fDeltaTime);
}

// The landing itself, called once per scene on the way to STATE_FINISHING. What it sets off
// depends on the kind: leaves, rumble, sound and timed drops for a tree, the contents at once for
// a growth object, and one timed piece for the egg.
void AShakeTreeMicroGame::Kick()
{
  AEffectService& rEffects = AEffectService::Get();
  if (m_eKind == KIND_TREE)
  {
    const ATreeManager::TreeInstance* pTree = static_cast<const ATreeManager::TreeInstance*>(m_pTarget);
    ATreeManager* pTrees = ATreeManager::GetSingleton();
    for (TINT32 i = 0; pTrees && pTree && i < pTrees->GetNumFOBs(pTree); i++)
      rEffects.CreateEffect(m_iLeavesEffect, pTrees->GetFOBPosition(pTree, i), TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    // With equal strengths the spread is the regrow count but at least 3: a count of 5 gives 5, so
    // pieces fall 0.7 / 5 = 0.14 s apart.
    const TINT32 iSpread = KickRules::KickSpread(m_iNumRegrow, m_fKickStrength, m_fKickStrengthTarget);
    if (m_iObjectIndex != -1) StartDrops(iSpread, 0.7f);
    rEffects.RumbleMainPad(1.0f, 0.7f);
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCueAtPosition(kKickTreeCue, KickTreePosition(pTree));
  }
  else if (m_eKind == KIND_GROWTH)
  {
    if (m_pTarget) SpawnCrateContents(static_cast<ARegrowthManager::GrowthObject*>(m_pTarget), m_iObjectIndex);
  }
  else
  {
    // A spread of 1 puts the whole 0.7 s before the single egg.
    StartDrops(1, 0.7f);
    rEffects.RumbleMainPad(1.0f, 0.7f);
  }
}

// The spread only sets the pace; the number of pieces is m_iNumFruits. Ten fruits at a spread of 5
// fall 0.14 s apart, the last about 1.4 s after the kick. Turning away a spread of 0 or less also
// guards the division.
void AShakeTreeMicroGame::StartDrops(TINT32 a_iSpread, TFLOAT a_fSpacing)
{
  if (a_iSpread <= 0 || (m_iObjectIndex == -1 && m_eKind != KIND_EGG)) return;
  KickRules::StartDrops(m_oDrops, m_iNumFruits, a_fSpacing / TFLOAT(a_iSpread));
}

// With 5 pieces pending and 2 due, iPending is already 3, so the calls pass 4 and then 3.
void AShakeTreeMicroGame::DropDue(TINT32 a_iDue)
{
  // The rules counted the due pieces off already: the first of them leaves
  // the most still to come.
  for (TINT32 i = a_iDue - 1; i >= 0; i--) DropFruit(m_oDrops.iPending + i);
}

// On TFALSE a_rOut is left as it was, and DropFruit relies on this by filling it beforehand.
TBOOL AShakeTreeMicroGame::GetTargetPosition(TVector4& a_rOut) const
{
  if (m_eKind == KIND_TREE && m_pTarget)
    a_rOut = KickTreePosition(static_cast<const ATreeManager::TreeInstance*>(m_pTarget));
  else if (m_eKind == KIND_GROWTH && m_pTarget)
    a_rOut = static_cast<const ARegrowthManager::GrowthObject*>(m_pTarget)->m_oPosition;
  else
    return TFALSE;
  return TTRUE;
}

// Chooses the place, spawns the unit, pushes it and schedules its removal. a_iPendingAfter is the
// number of pieces that fall after this one, not the number left before it.
void AShakeTreeMicroGame::DropFruit(TINT32 a_iPendingAfter)
{
  AEffectService& rEffects = AEffectService::Get();
  TVector4 vAt;
  if (m_eKind == KIND_EGG)
  {
    if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCueAtPosition(kKickEggCue, kKickEggSpot);
    rEffects.CreateEffect(rEffects.FindEffectType("OrmondFeth_explode"), kKickEggSpot, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    vAt = kKickEggStart;
  }
  else
  {
    ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
    const TUINT32 uiGroup = m_eKind == KIND_TREE ? static_cast<const ATreeManager::TreeInstance*>(m_pTarget)->m_uiGroup
                                                  : static_cast<const ARegrowthManager::GrowthObject*>(m_pTarget)->m_uiGroup;
    // The group gives up one of its objects and its position becomes the spawn point; with none
    // left to take, no piece falls.
    if (!pRegrowth || !pRegrowth->TakeRandomObject(uiGroup, vAt)) return;
  }
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitType* pType = pUnits ? pUnits->FindUnitType(m_oFruitType.GetString()) : TNULL;
  AUnit* pUnit = pType ? pUnits->SpawnUnitAt(pType, vAt, TVector4(1.0f, 0.0f, 0.0f, 0.0f)) : TNULL;
  // Leaving before m_bDropped is set means that a kick which spawned nothing does not make
  // OnDeactivate empty and regrow the group.
  if (!pUnit) return;
  // Only the egg keeps this push, which comes to (1.7, -0.34, -2.72); for the other kinds it is
  // worked out again below.
  TVector4 vPush(0.5f * 3.4f, -0.1f * 3.4f, -0.8f * 3.4f, 0.0f);
  if (m_eKind == KIND_EGG)
    pUnit->SetSteerType(&TGetClass(AThrowItemSteer));
  else
  {
    // Without a target position the piece drops straight down.
    TVector4 vFrom = vAt;
    GetTargetPosition(vFrom);
    // The push points level and outwards from the target, scaled to a length of 1.4. A piece 3
    // away in x and 4 in z is 5 away, so it gets 0.84 and 1.12. A piece right at the target's x
    // and z keeps a zero push, which avoids dividing by zero.
    vPush = TVector4(vAt.x - vFrom.x, 0.0f, vAt.z - vFrom.z, 0.0f);
    const TFLOAT fLength = TMath::Sqrt(vPush.x * vPush.x + vPush.z * vPush.z);
    if (fLength > 0.0f) vPush = TVector4(vPush.x / fLength * 1.4f, 0.0f, vPush.z / fLength * 1.4f, 0.0f);
  }
  m_bDropped = TTRUE;
  // Comes after the egg's change of steer type, so the velocity goes to the steer that will move
  // the piece.
  if (ASteer* pSteer = pUnit->GetSteer()) pSteer->SetVelocity(vPush);
  const KickRules::PieceLife oLife = KickRules::GetPieceLife(m_eKind == KIND_EGG, m_iNumRegrow, a_iPendingAfter);
  const TFLOAT fWait = KickRandom(oLife.fWaitMin, oLife.fWaitMax);
  rEffects.ScheduleUnitRemoval(pUnit, fWait, oLife.fFade);
  TUtil::Log(TUtil::LogType_Info, "[treekick] %s dropped, %d to come, kept %.2f s and a %.1f s fade\n", m_oFruitType.GetString(), a_iPendingAfter, fWait,
             oLife.fFade);
}

void AShakeTreeMicroGame::OnDeactivate()
{
  AGameState::OnDeactivate();
  // The scene can end before its clock does, so the rest falls at once. Each piece is counted off
  // before its drop, which gives DropFruit the same count as DropDue would.
  while (m_oDrops.iPending > 0)
  {
    m_oDrops.iPending--;
    DropFruit(m_oDrops.iPending);
  }
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (!pRegrowth) return;
  if (m_eKind == KIND_EGG)
    pRegrowth->DecrementRespawned();
  else if (m_bDropped && m_pTarget)
  {
    const TUINT32 uiGroup = m_eKind == KIND_TREE ? static_cast<const ATreeManager::TreeInstance*>(m_pTarget)->m_uiGroup
                                                  : static_cast<const ARegrowthManager::GrowthObject*>(m_pTarget)->m_uiGroup;
    // Must follow the loop above, because DropFruit takes its pieces from this group. Emptying
    // comes before growing so that the new fruit is not cleared with the old.
    pRegrowth->EmptyGroup(uiGroup);
    pRegrowth->GrowFruits(TINT32(uiGroup), m_iNumRegrow, 0.0f);
  }
}

void AShakeTreeMicroGame::OnRemoval()
{
  // Clears the kicker's desired velocity, so that one set during the scene does not carry on after
  // it.
  if (APlayerSteer* pSteer = AMiniGamePlayerUnit::SteerOf(GetKicker())) pSteer->SetDesiredVelocity(TVector4(0.0f, 0.0f, 0.0f, 0.0f));
  AGameState::OnRemoval();
}
