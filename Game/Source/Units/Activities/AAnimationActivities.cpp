/*
 * Runs the steps of an interaction that play or wait for animations, change animation sets, move
 * attachments between units and break a unit into pieces, and tests two requirements on animations
 * and attached units. Each Parse keeps the keys it knows from its block, then passes the same
 * block to its base class. At run time the steps find their units through m_eCategory and reach
 * models through AnimationActivitiesObject. Playing and snapping can answer RESULT_RUNNING to hold
 * the sequence; changing sets, attaching and breaking finish in one Update. The dance choice is
 * static, shared by all playing activities.
 */
#include <cstring>

#include "ARandom.h"
#include "Animation/AAlienAnimController.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/ANamedAnimationSet.h"
#include "Render/TSkeleton.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ABallSteer2.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Activities/AAnimationActivity.h"
#include "Units/Activities/AAnimationBreakpointActivity.h"
#include "Units/Activities/AAnimationSetActivity.h"
#include "Units/Activities/AAttachActivity.h"
#include "Units/Activities/ABreakActivity.h"
#include "Units/Activities/ASnapToAnimationActivity.h"
#include "Units/Components/AInventoryComponentInterface.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Components/AModelAttachComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitFactory.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionCategoryUnits.h"
#include "Units/Interaction/AInteractionData.h"
#include "Units/Interaction/AInteractionUnitList.h"
#include "Units/Requirements/AAnimatableRequirement.h"
#include "Units/Requirements/AAttachedUnitRequirement.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimationActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AAnimationSetActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AAttachActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ABreakActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(ASnapToAnimationActivity, AInteractionActivity, 0, 1)
TDEFINE_CLASS(AAnimatableRequirement, AInteractionRequirement, 0, 1)
TDEFINE_CLASS(AAttachedUnitRequirement, AInteractionRequirement, 0, 1)

namespace {

// The animatable object of an animated unit, else null.
AAnimatableObject* AnimationActivitiesObject(AUnit* a_pUnit)
{
  // The class test makes the cast below valid. Units of other classes give null, which callers
  // treat as nothing to animate.
  if (!a_pUnit || !a_pUnit->IsA(&TGetClass(AAnimatedUnit))) return TNULL;
  return static_cast<AAnimatedUnit*>(a_pUnit)->GetAnimatableObject();
}

// The type's set of that name, else its first set.
TObjectRef<ANamedAnimationSet> AnimationActivitiesSet(AAnimatableObject* a_pObject, const TPString8& a_rName)
{
  TObjectRef<ANamedAnimationSet> pSet;
  // The reference stays empty when there is no object or the object has no type.
  if (a_pObject && a_pObject->GetType()) pSet = a_pObject->GetType()->GetAnimationSet(a_rName);
  return pSet;
}

// The index of the text in the table, or a_iCount when it is none of them.
TINT32 AnimationActivitiesIndex(const char* a_szText, const char* const* a_ppTable, TINT32 a_iCount)
{
  // The match is exact, case included: in the attach table "create" gives 1, while "Create" gives
  // a_iCount. Null text gives a_iCount too, so the count doubles as the value for no match.
  for (TINT32 i = 0; a_szText && i < a_iCount; i++)
    if (strcmp(a_szText, a_ppTable[i]) == 0) return i;
  return a_iCount;
}

// The position of a text is stored directly as the mode, so the order must follow the mode enum of
// AAttachActivity. Data must use these exact spellings.
const char* const s_aAttachModes[AAttachActivity::MODE_NONE] = {"swap",           "create",      "detach",          "detachndestory",  "attachinventory",
                                                                "attachmodel",    "detachmodel", "attachcharacter", "detachcharacter", "attachtolocator"};

}  // namespace

// Playing animations

const char* const AAnimationActivity::s_aBreakpointNames[NUM_BREAKPOINTS] = {
    "pickup_bp", "hd_throw_bp", "start_bp", "end_bp", "start_climb_getoff_bp", "end_climb_getoff_bp", "attach_bp", "detach_bp", "putdown_bp"};
// Ten characters and the terminator fill the buffer. The digit at index 9 is overwritten in place,
// so a dance number must stay a single digit.
char AAnimationActivity::ms_szDanceName[11] = "dancemove1";
TINT32 AAnimationActivity::ms_iLastDance = 1;

TBOOL AAnimationActivity::Parse(const PBProperties* a_pBlock)
{
  // The block is tested in the condition as well, so that End is not called on a null block; the
  // base class Parse still runs then.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = TNULL;
    // Text that names no known breakpoint leaves m_iBreakpoint at NUM_BREAKPOINTS, which Start and
    // Update read as having none to wait for.
    if (AInteractionData::IsKey(szName, "animation"))
      AInteractionData::ReadPString(pValue, m_AnimationName, "AAnimationActivity", szName);
    else if (AInteractionData::IsKey(szName, "namedanimationset"))
      AInteractionData::ReadPString(pValue, m_NamedAnimationSetName, "AAnimationActivity", szName);
    else if (AInteractionData::IsKey(szName, "block"))
      AInteractionData::ReadBool(pValue, m_bBlock, "AAnimationActivity", szName);
    else if (AInteractionData::IsKey(szName, "run"))
      AInteractionData::ReadBool(pValue, m_bRun, "AAnimationActivity", szName);
    else if (AInteractionData::IsKey(szName, "breakpoint") && AInteractionData::ReadString(pValue, szText, "AAnimationActivity", szName))
      m_iBreakpoint = AnimationActivitiesIndex(szText, s_aBreakpointNames, NUM_BREAKPOINTS);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// Picks a dance from 1 to 6 that differs from the last one. The result points into the shared
// buffer, so the next pick changes the text behind it.
const char* AAnimationActivity::PickDance()
{
  ARandom* pRandom = ARandom::GetSingleton();
  // Starting from the last dance forces at least one draw, and a repeat draws again. Without a
  // random source one pass is enough: 1 leads to 2, and 6 leads to 6 % 6 + 1 = 1.
  TINT32 iDance = ms_iLastDance;
  // Without the game's random source the next dance in turn.
  while (iDance == ms_iLastDance) iDance = pRandom ? pRandom->m_oRandom.GetInt(6) + 1 : ms_iLastDance % 6 + 1;
  ms_iLastDance = iDance;
  ms_szDanceName[9] = char('0' + iDance);
  return ms_szDanceName;
}

// Number and text are reset together so that they keep agreeing. The next pick can be any dance
// but 1.
void AAnimationActivity::ResetDances()
{
  ms_iLastDance = 1;
  ms_szDanceName[9] = '1';
}

// Applies the animation set, then queues the animation or, when m_bRun is off, only notes its
// name. The answer decides whether Update has something to wait for.
TINT32 AAnimationActivity::Start(AInteractionSequence* a_pSequence)
{
  // With no name there is nothing to play. A blocking activity still answers running once, and
  // Update then finishes it because no current animation is set.
  if (m_AnimationName.IsEmpty()) return m_bBlock ? RESULT_RUNNING : RESULT_FINISHED;
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [this](AUnit* a_pUnit) {
    AAnimatableObject* pObject = AnimationActivitiesObject(a_pUnit);
    if (!pObject) return;
    if (!m_NamedAnimationSetName.IsEmpty())
    {
      TObjectRef<ANamedAnimationSet> pSet = AnimationActivitiesSet(pObject, m_NamedAnimationSetName);
      TObjectRef<ANamedAnimationSet> pHeld;
      pObject->GetAnimationInterface().GetAnimationSet(pHeld);
      // The set is changed only when the type supplied one and it is not the one already held.
      if (pSet.Get() && pHeld.Get() != pSet.Get()) pObject->GetAnimationInterface().SetAnimationSet(pSet.Get());
    }
    // With m_bRun off nothing is queued here; the activity follows an animation of that name
    // started elsewhere.
    if (!m_bRun)
    {
      m_CurrentAnimationName = m_AnimationName;
      return;
    }
    // "rand_dance" is replaced by a fresh pick for each unit, so two units handled one after the
    // other get different dances.
    m_CurrentAnimationName = strcmp(m_AnimationName.GetCString(), "rand_dance") == 0 ? TPString8(PickDance()) : m_AnimationName;
    // A unit without the animation is passed over, though the name is still recorded.
    if (pObject->HasNamedAnimation(m_CurrentAnimationName)) pObject->QueueAnimation(m_CurrentAnimationName);
  });
  // Repeated outside the loop so that the name is set even when no unit of the category could be
  // animated.
  if (!m_bRun) m_CurrentAnimationName = m_AnimationName;
  if (m_iBreakpoint != NUM_BREAKPOINTS)
  {
    // Unlinked first because an earlier Start may have left the receiver linked.
    m_oActionReceiver.Unlink();
    m_oActionReceiver.Link(&AAnimationActivity::OnUnitActionCallback, this);
    // A breakpoint overrides the parsed "block" setting: the flag now means that the breakpoint
    // has not come yet, and OnUnitAction clears it.
    m_bBlock = TTRUE;
    return RESULT_RUNNING;
  }
  if (m_bRun) return m_bBlock ? RESULT_RUNNING : RESULT_FINISHED;
  // Watching an animation started elsewhere implies waiting for it, whatever "block" said.
  m_bBlock = TTRUE;
  return RESULT_RUNNING;
}

// Holds the sequence only while m_bBlock is set and the animation is found playing; losing either
// one finishes the activity.
TINT32 AAnimationActivity::Update(AInteractionSequence* a_pSequence)
{
  TBOOL bPlaying = TFALSE;
  if (!m_CurrentAnimationName.IsEmpty())
    InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [&](AUnit* a_pUnit) {
      AAnimatableObject* pObject = AnimationActivitiesObject(a_pUnit);
      bPlaying = pObject && !pObject->IsAnimationStopped(m_CurrentAnimationName);
    });
  // The receiver is released as soon as the breakpoint has come or the animation has stopped, so
  // later events do not reach a finished activity.
  if (m_iBreakpoint != NUM_BREAKPOINTS && (!m_bBlock || !bPlaying)) m_oActionReceiver.Unlink();
  return m_bBlock && bPlaying ? RESULT_RUNNING : RESULT_FINISHED;
}

void AAnimationActivity::OnUnitAction(const AUnitActionReceiver::Event& a_rEvent)
{
  // The index in s_aBreakpointNames is compared with the action number, so the table order must
  // match those numbers. For "attach_bp" the index is 6: action 6 clears the block, and the next
  // Update finishes even if the animation is still playing.
  if (TINT32(a_rEvent.GetAction()) == m_iBreakpoint) m_bBlock = TFALSE;
}

// A plain function for the receiver to call; a_pThis is the activity that Start passed to Link.
void AAnimationActivity::OnUnitActionCallback(void* a_pThis, AUnitActionReceiver::Event* a_pEvent)
{
  if (a_pThis && a_pEvent) static_cast<AAnimationActivity*>(a_pThis)->OnUnitAction(*a_pEvent);
}

// Breakpoints and sets

AAnimationBreakpointActivity::~AAnimationBreakpointActivity() = default;

TBOOL AAnimationBreakpointActivity::Parse(const PBProperties* a_pBlock)
{
  const char* szType = TNULL;
  // The key is compared with case, so only "Type" counts; if it appears more than once, the last
  // one decides.
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
    if (strcmp(AInteractionData::GetName(*pProperty), "Type") == 0) szType = AInteractionData::AsString(pProperty->GetValue());
  m_pBreakpoint = szType ? AAnimationBreakpoint::CreateByType(TPString8(szType), TFALSE) : TNULL;
  // The breakpoint is given the whole block, the same one the base class parses next. Without a
  // type, or when none could be created, m_pBreakpoint stays null.
  if (m_pBreakpoint) m_pBreakpoint->Create(a_pBlock);
  return AInteractionActivity::Parse(a_pBlock);
}

TBOOL AAnimationSetActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
    if (AInteractionData::IsKey(AInteractionData::GetName(*pProperty), "animationset"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_AnimationSetName, "AAnimationSetActivity", "animationset");
  return AInteractionActivity::Parse(a_pBlock);
}

// Switches every animatable unit of the category to the named set, both on its animation interface
// and on its controller, and finishes at once.
TINT32 AAnimationSetActivity::Update(AInteractionSequence* a_pSequence)
{
  InteractionForEachCategoryUnit(a_pSequence, m_eCategory, [this](AUnit* a_pUnit) {
    AAnimatableObject* pObject = AnimationActivitiesObject(a_pUnit);
    if (!pObject) return;
    TObjectRef<ANamedAnimationSet> pSet = AnimationActivitiesSet(pObject, m_AnimationSetName);
    pObject->GetAnimationInterface().SetAnimationSet(pSet.Get());
    AAnimController* pController = pObject->FindAnimController(&TGetClass(ACharacterAnimController));
    // The alien controller is looked for only when the unit has no character controller.
    if (!pController) pController = pObject->FindAnimController(&TGetClass(AAlienAnimController));
    // A unit with neither controller has its interface set changed but keeps its running
    // animations, because the return comes before they are killed.
    if (!pController) return;
    static_cast<ACharacterAnimController*>(pController)->SetAnimationSet(m_AnimationSetName);
    pObject->KillAllAnimations();
  });
  return RESULT_FINISHED;
}

TBOOL ASnapToAnimationActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "animation"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_AnimationName, "ASnapToAnimationActivity", szName);
    else if (AInteractionData::IsKey(szName, "waitforplayend"))
      AInteractionData::ReadBool(pProperty->GetValue(), m_bWaitForPlayEnd, "ASnapToAnimationActivity", szName);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// Waits for the category's unit to finish m_AnimationName. Without "waitforplayend", without
// participants or without an animatable object there is nothing to wait for, and the activity
// finishes at once.
TINT32 ASnapToAnimationActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence || a_pSequence->GetNumParticipants() == 0 || !m_bWaitForPlayEnd) return RESULT_FINISHED;
  AAnimatableObject* pObject = AnimationActivitiesObject(a_pSequence->GetCategoryUnit(m_eCategory));
  return pObject && !pObject->IsAnimationStopped(m_AnimationName) ? RESULT_RUNNING : RESULT_FINISHED;
}

// Attachments

TBOOL AAttachActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const PBPropertyValue* pValue = pProperty->GetValue();
    const char* szText = TNULL;
    // The word "attachmodel" has two uses here: as the value of "mode" it picks a mode, and as a
    // key of its own it names the category of the other unit.
    if (AInteractionData::IsKey(szName, "mode") && AInteractionData::ReadString(pValue, szText, "AAttachActivity", szName))
      m_eMode = AnimationActivitiesIndex(szText, s_aAttachModes, MODE_NONE);
    else if (AInteractionData::IsKey(szName, "model"))
      AInteractionData::ReadPString(pValue, m_ModelName, "AAttachActivity", szName);
    else if (AInteractionData::IsKey(szName, "childbonename"))
      AInteractionData::ReadPString(pValue, m_ChildBoneName, "AAttachActivity", szName);
    else if (AInteractionData::IsKey(szName, "parentbonename"))
      AInteractionData::ReadPString(pValue, m_ParentBoneName, "AAttachActivity", szName);
    else if (AInteractionData::IsKey(szName, "attachmodel") && AInteractionData::ReadString(pValue, szText, "AAttachActivity", szName))
      m_eOtherCategory = AInteractionSequence::GetCategoryFromName(szText);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// Carries out the parsed mode once. The name fields change meaning with the mode: m_ModelName can
// be a model or an inventory item type, and m_ParentBoneName a bone or a terrain locator.
TINT32 AAttachActivity::Update(AInteractionSequence* a_pSequence)
{
  if (!a_pSequence) return RESULT_FINISHED;
  AUnit* pUnit = a_pSequence->GetCategoryUnit(m_eCategory);
  switch (m_eMode)
  {
    case MODE_SWAP: Swap(a_pSequence); break;
    case MODE_CREATE: Create(pUnit); break;
    case MODE_DETACH: Detach(pUnit, TFALSE); break;
    case MODE_DETACH_AND_DESTROY: Detach(pUnit, TTRUE); break;
    case MODE_ATTACH_INVENTORY:
    {
      AInventoryComponentInterface* pInventory = AInventoryComponentInterface::FindInventoryComponent(pUnit);
      AInventoryItem* pItem = pInventory ? pInventory->FindItemByTypeName(m_ModelName) : TNULL;
      // The item must have a unit of its own, since it is that unit which is hung on the bone.
      if (pItem && pItem->GetUnit() && pUnit->IsA(&TGetClass(AAnimatedUnit)))
        static_cast<AAnimatedUnit*>(pUnit)->AttachUnit(pItem->GetUnit(), m_ParentBoneName, m_ChildBoneName);
      break;
    }
    case MODE_ATTACH_MODEL:
    case MODE_DETACH_MODEL:
    {
      AModelAttachComponent* pComponent = pUnit ? pUnit->GetComponent<AModelAttachComponent>() : TNULL;
      if (pComponent && m_eMode == MODE_ATTACH_MODEL) pComponent->AttachModel(m_ModelName, m_ParentBoneName, m_ChildBoneName);
      if (pComponent && m_eMode == MODE_DETACH_MODEL) pComponent->DetachModel(m_ModelName);
      break;
    }
    case MODE_ATTACH_CHARACTER:
    {
      // The other category's unit is the carrier and pUnit hangs from its bone, so it is the
      // carrier that must be an animated unit.
      AUnit* pOther = a_pSequence->GetCategoryUnit(m_eOtherCategory);
      if (!pUnit || !pOther || !pOther->IsA(&TGetClass(AAnimatedUnit))) break;
      static_cast<AAnimatedUnit*>(pOther)->AttachUnit(pUnit, m_ParentBoneName);
      // Bit 5 stays set while the unit is carried; DetachCharacter and PlaceAtLocator clear it.
      pUnit->SetStateBit5(TTRUE);
      break;
    }
    case MODE_DETACH_CHARACTER: DetachCharacter(pUnit); break;
    // "attachtolocator" has no case of its own and arrives here.
    default: PlaceAtLocator(pUnit); break;
  }
  return RESULT_FINISHED;
}

// Moves an attached model from one unit to the other; nothing travels the opposite way.
void AAttachActivity::Swap(AInteractionSequence* a_pSequence)
{
  // The value 8 selects a fallback partner: category 1 is paired with 0, every other category with
  // 1.
  TINT32 iOther = m_eOtherCategory != 8 ? m_eOtherCategory : (m_eCategory == 1 ? 0 : 1);
  AUnit* pFrom = a_pSequence->GetCategoryUnit(m_eCategory);
  AUnit* pTo = a_pSequence->GetCategoryUnit(iOther);
  // Category 0 gives its model away, any other category receives one. With the fallback partner,
  // categories 0 and 1 therefore both move the model from unit 0 to unit 1, and category 2 takes
  // it from unit 1.
  if (m_eCategory != 0)
  {
    AUnit* pSwap = pFrom;
    pFrom = pTo;
    pTo = pSwap;
  }
  AAnimatableObject* pFromObject = AnimationActivitiesObject(pFrom);
  AAnimatableObject* pToObject = AnimationActivitiesObject(pTo);
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pModel = pFromObject ? pFromObject->FindAttachedObjectByTypeName(m_ModelName) : TNULL;
  // Everything needed is checked before the detach, so a swap that cannot be completed leaves the
  // model where it was.
  if (!pModel || !pToObject || !pManager) return;
  pManager->DetachObject(pModel, pFromObject);
  // The child's bone comes before the parent's here, the reverse of AttachUnit and AttachModel in
  // Update.
  pManager->AttachObjectToBone(pModel, pToObject, m_ChildBoneName, m_ParentBoneName, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
}

// Makes a new object of the type m_ModelName and hangs it on the unit's bone, with no offset or
// rotation.
void AAttachActivity::Create(AUnit* a_pUnit)
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pParent = AnimationActivitiesObject(a_pUnit);
  AAnimatableObjectType* pType = pManager ? pManager->FindAnimatableObjectType(m_ModelName) : TNULL;
  // The type is null when there is no manager, so this test covers the manager too.
  if (!pType || !pParent) return;
  AAnimatableObject* pObject = pManager->CreateAnimatableObject(pType, TNULL, 0);
  if (!pObject) return;
  pObject->SetVisible(TTRUE, TTRUE);
  pObject->SetModelInstanceFlag1(TFALSE);
  pManager->AttachObjectToBone(pObject, pParent, m_ChildBoneName, m_ParentBoneName, TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
}

// Removes one attached object from the unit and destroys it, with the unit that owns it when
// a_bDestroyOwner is set.
void AAttachActivity::Detach(AUnit* a_pUnit, TBOOL a_bDestroyOwner)
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  AAnimatableObject* pParent = AnimationActivitiesObject(a_pUnit);
  if (!pManager || !pParent) return;
  // Whatever hangs on the named bone is preferred; the type name is tried only when that finds
  // nothing.
  AAnimatableObject* pObject = pParent->FindAttachedObjectByBoneName(m_ParentBoneName);
  if (!pObject) pObject = pParent->FindAttachedObjectByTypeName(m_ModelName);
  if (!pObject) return;
  // Read now, because the object must not be touched once it has been destroyed below.
  AUnit* pOwner = pObject->GetUnit();
  pManager->DetachObject(pObject, pParent);
  pManager->DestroyAnimatableObject(pObject);
  if (a_bDestroyOwner && pOwner && AUnitManager::GetSingleton()) AUnitManager::GetSingleton()->DestroyUnit(pOwner);
}

// Works from the carried unit: its object leads to the parent object, and that to the carrier
// which must let go.
void AAttachActivity::DetachCharacter(AUnit* a_pUnit)
{
  AAnimatableObject* pObject = AnimationActivitiesObject(a_pUnit);
  AAnimatableObject* pParent = pObject ? pObject->GetAttachedParent() : TNULL;
  // A unit that hangs from nothing keeps its state bits as they are.
  if (!pParent) return;
  AUnit* pOwner = pParent->GetUnit();
  if (pOwner && pOwner->IsA(&TGetClass(AAnimatedUnit))) static_cast<AAnimatedUnit*>(pOwner)->DetachUnit(a_pUnit, TTRUE, TTRUE);
  // Undoes the bit set on attaching. The three bits change even when the parent object belongs to
  // no animated unit.
  a_pUnit->SetStateBit5(TFALSE);
  a_pUnit->SetStateBit6(TTRUE);
  a_pUnit->SetStateBit3(TTRUE);
}

// Puts the unit at a terrain locator, whose name is held in m_ParentBoneName for this mode.
void AAttachActivity::PlaceAtLocator(AUnit* a_pUnit)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!a_pUnit || !pTerrain) return;
  a_pUnit->SetStateBit5(TFALSE);
  TMatrix44 oLocator;
  pTerrain->GetLocatorTransform(m_ParentBoneName.GetCString(), oLocator);
  // Basis vector 3 of the locator is used as the position and vector 1 as the direction. A unit
  // without a steer gets no position.
  if (a_pUnit->GetSteer()) a_pUnit->GetSteer()->SetPosition(oLocator.AsBasisVector4(3));
  a_pUnit->SetDirection(oLocator.AsBasisVector4(1));
}

// Breaking apart

TBOOL ABreakActivity::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    const char* szText = TNULL;
    // Only "fallappart" gives 0, the one value Update acts on; any other text gives 1 and the
    // activity then does nothing.
    if (AInteractionData::IsKey(szName, "breaktype") && AInteractionData::ReadString(pProperty->GetValue(), szText, "ABreakActivity", szName))
      m_eBreakType = strcmp(szText, "fallappart") == 0 ? 0 : 1;
    else if (AInteractionData::IsKey(szName, "unitname"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_PieceUnitTypeName, "ABreakActivity", szName);
  }
  return AInteractionActivity::Parse(a_pBlock);
}

// Replaces the unit with one piece for each model name of the piece type, all starting at the
// unit's position and facing.
TINT32 ABreakActivity::Update(AInteractionSequence* a_pSequence)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (m_eBreakType != 0 || !pUnits || !a_pSequence) return RESULT_FINISHED;
  AUnitType* pType = pUnits->GetUnitFactory() ? pUnits->GetUnitFactory()->FindUnitType(m_PieceUnitTypeName) : TNULL;
  AUnitModelStaticData* pModels = pType ? static_cast<AUnitModelStaticData*>(pType->GetStaticData(&TGetClass(AUnitModelStaticData))) : TNULL;
  AUnit* pUnit = a_pSequence->GetCategoryUnit(m_eCategory);
  if (!pUnit || !pUnit->GetSteer()) return RESULT_FINISHED;
  TVector4 vPosition, vDirection;
  pUnit->GetSteer()->GetPosition(vPosition);
  pUnit->GetSteer()->GetFacing(vDirection);
  // A missing type or model record means no pieces, yet the unit is still destroyed below.
  const TINT32 iPieces = pModels ? pModels->GetNumModelNames() : 0;
  for (TINT32 i = 0; i < iPieces; i++)
  {
    // The loop index is passed as the model index, so three model names give pieces with models 0,
    // 1 and 2.
    AUnit* pPiece = pUnits->SpawnUnitByName(m_PieceUnitTypeName, AUnitSpawnParams(vPosition, vDirection, 0, i, -1, TTRUE));
    if (!pPiece || !pPiece->SetSteerType(&TGetClass(ABallSteer2))) continue;
    // SetSteerType has put a new steer in place, so the position is set again on that one.
    if (pPiece->GetSteer()) pPiece->GetSteer()->SetPosition(vPosition);
  }
  // Destroyed last, after its place has been copied and the pieces have been spawned.
  pUnits->DestroyUnit(pUnit);
  return RESULT_FINISHED;
}

// Requirements

TBOOL AAnimatableRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
    if (AInteractionData::IsKey(AInteractionData::GetName(*pProperty), "animation"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_AnimationName, "AAnimatableRequirement", "animation");
  return AInteractionRequirement::Parse(a_pBlock);
}

// A unit passes when the set it holds now contains the animation. Units without an animatable
// object or a set are recorded as failing, so every index gets a result.
void AAnimatableRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AAnimatableObject* pObject = AnimationActivitiesObject(a_rUnits.GetUnit(i));
    TObjectRef<ANamedAnimationSet> pSet;
    if (pObject) pObject->GetAnimationInterface().GetAnimationSet(pSet);
    SetUnitResult(m_eCategory, i, pSet.Get() && pSet->GetNamedAnimation(m_AnimationName));
  }
}

// These values stand for the keys that a block leaves out.
AAttachedUnitRequirement::AAttachedUnitRequirement() : m_UnitTypeName("none"), m_ParentBoneName("c_l_clavicle") {}

TBOOL AAttachedUnitRequirement::Parse(const PBProperties* a_pBlock)
{
  for (const PBProperties::PBProperty* pProperty = a_pBlock ? a_pBlock->Begin() : TNULL; a_pBlock && pProperty != a_pBlock->End(); pProperty++)
  {
    const char* szName = AInteractionData::GetName(*pProperty);
    if (AInteractionData::IsKey(szName, "parentbonename"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_ParentBoneName, "AAttachedUnitRequirement", szName);
    else if (AInteractionData::IsKey(szName, "unittype"))
      AInteractionData::ReadPString(pProperty->GetValue(), m_UnitTypeName, "AAttachedUnitRequirement", szName);
  }
  return AInteractionRequirement::Parse(a_pBlock);
}

// A unit passes when the unit attached at the named bone is of type m_UnitTypeName. Any missing
// link on the way, from model to skeleton, bone or attached unit, counts as a fail.
void AAttachedUnitRequirement::Evaluate(const AInteractionUnitList& a_rUnits)
{
  for (TINT32 i = 0; i < a_rUnits.m_iNumUnits; i++)
  {
    AUnit* pUnit = a_rUnits.GetUnit(i);
    AAnimatableObject* pObject = AnimationActivitiesObject(pUnit);
    TSkeleton* pSkeleton = pObject && pObject->GetModelInstance().Get() ? pObject->GetModelInstance()->GetSkeleton() : TNULL;
    const TINT32 iBone = pSkeleton ? pSkeleton->GetBoneID(m_ParentBoneName.GetCString(), 0) : -1;
    // A bone index of 0 or more can only come from an animatable object, which only an
    // AAnimatedUnit gives, so the cast holds.
    AUnit* pAttached = iBone >= 0 ? static_cast<AAnimatedUnit*>(pUnit)->GetAttachedUnitAtBoneIndex(iBone, -1) : TNULL;
    // Type names are compared without regard to case, unlike the mode and breakpoint texts above.
    const TBOOL bPasses = pAttached && pAttached->GetUnitType() &&
                          T2String8::CompareNoCase(pAttached->GetUnitType()->GetName().GetCString(), m_UnitTypeName.GetCString()) == 0;
    SetUnitResult(m_eCategory, i, bPasses);
  }
}
