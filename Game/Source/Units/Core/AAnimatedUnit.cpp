/*
 * Binds a unit to one animatable object and answers model, visibility, scale, bounds and
 * attachment requests through it. OnSpawn picks a model name from the unit type, has the object
 * manager make the object and then runs the visible unit's spawn; OnDespawn and the destructor
 * give the object back. The pointer may be null while the unit is spawned, when the type has no
 * model name or the name has no object type, so methods test it before use. Attachments join
 * objects rather than units, and GetUnit leads from an attached object back to its unit.
 */
#include "Units/Core/AAnimatedUnit.h"

#include <cmath>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModelInstance.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Services/ACameraService.h"
#include "Services/AEffectService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitModelStaticData.h"
#include "Units/Core/AUnitType.h"

using namespace Vorlen;

namespace {

// Checked downcast: null for a null unit or one of another class, so the attachment methods can
// take a plain AUnit and ignore those that cannot be attached.
AAnimatedUnit* AnimatedUnitAsAnimated(AUnit* a_pUnit)
{
  return a_pUnit && a_pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(a_pUnit) : TNULL;
}

// Whether a direction lies along the world's vertical axis (either way).
TBOOL IsVertical(const TVector4& a_rDirection)
{
  // The comparison is exact, so a direction only slightly off the axis does not count as vertical.
  const TVector4& rUp = ACameraService::WORLD_UP;
  const TBOOL bUp = a_rDirection.x == rUp.x && a_rDirection.y == rUp.y && a_rDirection.z == rUp.z;
  const TBOOL bDown = a_rDirection.x == -rUp.x && a_rDirection.y == -rUp.y && a_rDirection.z == -rUp.z;
  return bUp || bDown;
}

}  // namespace

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AAnimatedUnit::ms_oFunctionTable(&TGetClass(AAnimatedUnit), &AVisibleUnit::ms_oFunctionTable);

TDEFINE_CLASS_NOCREATE(AAnimatedUnit)
TDEFINE_CLASS_RECORD(AAnimatedUnit, AVisibleUnit, 1, 1)

void AAnimatedUnit::InitialiseClass()
{
  AFunctionTable& rTable = ms_oFunctionTable;
  rTable.Initialise(TNULL);
  rTable.AddFunction(AMakeMethodPointer("SetVisible", &AAnimatedUnit::SetVisible));
  rTable.AddFunction(AMakeMethodPointer("AddUnitToParent", &AAnimatedUnit::AddUnitToParent));
  // The registered name differs from the method's, so lookups by name must use
  // RemoveFromParentAttachedUnit.
  rTable.AddFunction(AMakeMethodPointer("RemoveFromParentAttachedUnit", &AAnimatedUnit::RemoveFromParent));
  rTable.AddFunction(AMakeMethodPointer("IsAttachedToParent", &AAnimatedUnit::IsAttachedToParent));
}

void AAnimatedUnit::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AAnimatedUnit::AAnimatedUnit() : m_pAnimatableObject(TNULL) {}

// Covers a unit that dies still holding an object; after OnDespawn the pointer is null and the
// call does nothing.
AAnimatedUnit::~AAnimatedUnit()
{
  DestroyAnimatableObject();
}

void AAnimatedUnit::DestroyAnimatableObject()
{
  AAnimatableObject* pObject = m_pAnimatableObject;
  if (!pObject) return;
  // The listener never outlives the emitter it listens to.
  m_oModelEventListener.Disconnect();
  // Cleared before the manager destroys the object, so the unit no longer points at it while it
  // goes.
  m_pAnimatableObject = TNULL;
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DestroyAnimatableObject(pObject);
}

void AAnimatedUnit::SetScale(TFLOAT a_fScale)
{
  // Without a model instance the scale is dropped, not kept for a later one.
  if (AModelInstance* pInstance = GetModelInstance()) pInstance->SetScale(TVector4(a_fScale, a_fScale, a_fScale, 1.0f));
}

TBOOL AAnimatedUnit::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  // The object comes first so that the base spawn can already reach the model. A unit left without
  // an object still spawns, since that case also returns true.
  if (!CreateAnimatableObject(a_rParams.m_iModelIndex)) return TFALSE;
  SetStateFlag(STATE_LATE_UPDATE, TTRUE);
  return AVisibleUnit::OnSpawn(a_rParams);
}

void AAnimatedUnit::OnDespawn()
{
  DestroyAnimatableObject();
  AVisibleUnit::OnDespawn();
}

void AAnimatedUnit::SetVisible(TBOOL a_bVisible)
{
  if (m_pAnimatableObject) m_pAnimatableObject->SetVisible(a_bVisible, TTRUE);
}

TBOOL AAnimatedUnit::IsVisible()
{
  AModelInstance* pInstance = GetModelInstance();
  return pInstance && pInstance->IsVisible();
}

void AAnimatedUnit::SetOpacity(TFLOAT a_fAlpha)
{
  if (m_pAnimatableObject) m_pAnimatableObject->SetOpacity(a_fAlpha, TTRUE);
}

void AAnimatedUnit::UpdateBounds()
{
  ASteer* pSteer = GetSteer();
  // A unit without a steer gets bounds at the origin, and one whose model is not loaded gets a
  // fourth value of 0.
  const TVector4 vCentre = pSteer ? pSteer->GetPositionRef() : TVector4::VEC_ZERO;
  AModelInstance* pInstance = GetModelInstance();
  TModel* pModel = pInstance ? pInstance->GetLoadedModel() : TNULL;
  m_oBounds.Set(vCentre.x, vCentre.y, vCentre.z, pModel ? pModel->GetRenderDistance() : 0.0f);
}

AModelInstance* AAnimatedUnit::GetModelInstance()
{
  return m_pAnimatableObject ? m_pAnimatableObject->GetModelInstance().Get() : TNULL;
}

// Attachment

void AAnimatedUnit::AddUnitToParent(AUnit* a_pParent, const TPString8& a_rBone)
{
  // The request is turned round: the parent's virtual AttachUnit does the work, so an override
  // there applies here too. A parent that is not an animated unit is ignored.
  if (AAnimatedUnit* pParent = AnimatedUnitAsAnimated(a_pParent)) pParent->AttachUnit(this, a_rBone);
}

void AAnimatedUnit::AttachUnit(AUnit* a_pChild, const TPString8& a_rParentBone, const TPString8& a_rChildBone, const TVector4& a_rOffset,
                               TFLOAT a_fScale)
{
  AAnimatedUnit* pChild = AnimatedUnitAsAnimated(a_pChild);
  if (!pChild) return;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // Objects are joined, not units, so both sides need one. The manager takes the child first, both
  // for the objects and for the bones, while this method takes the parent's bone first.
  if (pObjects && pChild->m_pAnimatableObject && m_pAnimatableObject)
    pObjects->AttachObjectToBone(pChild->m_pAnimatableObject, m_pAnimatableObject, a_rChildBone, a_rParentBone, a_rOffset, TQuaternion::IDENTITY,
                                 a_fScale);
  pChild->SetVisible(TTRUE);
  AEffectService::Get().RemoveAniEffectsOfUnit(pChild);
}

// The shorter overloads end in the full one with a zero offset and a scale of 1; the last also
// passes an empty child bone name.
void AAnimatedUnit::AttachUnit(AUnit* a_pChild, const TPString8& a_rParentBone, const TPString8& a_rChildBone)
{
  AttachUnit(a_pChild, a_rParentBone, a_rChildBone, TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
}

void AAnimatedUnit::AttachUnit(AUnit* a_pChild, const TPString8& a_rParentBone)
{
  AttachUnit(a_pChild, a_rParentBone, TPString8(), TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
}

AUnit* AAnimatedUnit::GetAttachedUnitAtBoneIndex(TINT32 a_iBone, TINT32 a_iN)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects || !m_pAnimatableObject) return TNULL;
  if (a_iN >= 0)
  {
    AAnimatableObject* pObject = pObjects->GetAttachedObjectAtBoneIndex(m_pAnimatableObject, a_iBone, a_iN);
    return pObject ? pObject->GetUnit() : TNULL;
  }
  // Attached objects without a unit are passed over: if slot 0 holds such an object and slot 1 one
  // of unit A, the result is A. The first empty slot ends the search.
  for (TINT32 i = 0;; i++)
  {
    AAnimatableObject* pObject = pObjects->GetAttachedObjectAtBoneIndex(m_pAnimatableObject, a_iBone, i);
    if (!pObject) return TNULL;
    if (AUnit* pUnit = pObject->GetUnit()) return pUnit;
  }
}

AUnit* AAnimatedUnit::GetAttachedUnit(const TPString8& a_rBone, TINT32 a_iN)
{
  AModelInstance* pInstance = GetModelInstance();
  // An empty bone name or a missing model instance gives index -1, which goes to the manager as it
  // is.
  const TINT32 iBone = pInstance && !a_rBone.IsEmpty() ? pInstance->FindBoneID(a_rBone) : -1;
  return GetAttachedUnitAtBoneIndex(iBone, a_iN);
}

void AAnimatedUnit::DetachUnit(AUnit* a_pChild, TBOOL a_bReactivate, TBOOL a_bUpright)
{
  AAnimatedUnit* pChild = AnimatedUnitAsAnimated(a_pChild);
  AAnimatableObject* pChildObject = pChild ? pChild->m_pAnimatableObject : TNULL;
  if (!pChildObject) return;
  // Must come before the bone matrix is read below, since that matrix gives the child its new
  // position and heading.
  pChildObject->UpdateAttachmentTransform();

  if (AModelInstance* pInstance = pChildObject->GetModelInstance().Get())
  {
    TMatrix44 oBone;
    pInstance->GetBoneWorldMatrix(0, oBone);
    const TVector4& rRow = oBone.AsBasisVector4(1);
    TVector4 vDirection(-rRow.x, -rRow.z, -rRow.y, 1.0f);
    // Dropping y before normalising keeps the heading level and still of length 1: (-0.6, -0.8, 0)
    // becomes (-0.6, 0, 0) and then (-1, 0, 0).
    if (a_bUpright) vDirection.y = 0.0f;
    const TFLOAT fLength = std::sqrt(vDirection.x * vDirection.x + vDirection.y * vDirection.y + vDirection.z * vDirection.z);
    if (fLength > 0.0f) vDirection.Set(vDirection.x / fLength, vDirection.y / fLength, vDirection.z / fLength, 1.0f);
    if (ASteer* pSteer = pChild->GetSteer())
    {
      pSteer->SetPositionVector3(oBone.AsBasisVector3(3));
      // A vertical direction holds no heading, so the steer keeps the one it had; the position is
      // taken over either way.
      if (!IsVertical(vDirection)) pSteer->SetDirection(vDirection);
    }
  }

  // Only a child attached directly to this unit's object is let go. The second test stops a child
  // without a parent from matching a unit without an object, as both pointers would be null.
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton())
    if (pChildObject->GetAttachedParent() == m_pAnimatableObject && m_pAnimatableObject) pObjects->DetachObject(pChildObject, m_pAnimatableObject);

  // Without reactivation the child's flags, visibility and opacity stay as they are, and the
  // caller decides what becomes of it.
  if (!a_bReactivate) return;
  pChild->SetMovement(TTRUE);
  pChild->SetStateBit2(TTRUE);
  pChild->SetStateBit6(TTRUE);
  pChild->SetVisible(TTRUE);
  pChild->SetStateBit5(TFALSE);
  pChildObject->SetOpacity(1.0f, TTRUE);
  pChildObject->SetAnimControllersDisabled(TTRUE);
}

// Unlike DetachUnit, this only cuts the link: the steer is not moved to the bone and no state flag
// changes.
void AAnimatedUnit::RemoveFromParent()
{
  AAnimatableObject* pParent = m_pAnimatableObject ? m_pAnimatableObject->GetAttachedParent() : TNULL;
  if (!pParent) return;
  if (AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton()) pObjects->DetachObject(m_pAnimatableObject, pParent);
}

// Object

TBOOL AAnimatedUnit::CreateAnimatableObject(TINT32 a_iIndex)
{
  TPString8 oName;
  GetModelName(oName, a_iIndex);
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects && !oName.IsEmpty() ? pObjects->FindAnimatableObjectType(oName) : TNULL;
  // The pointer is overwritten without destroying what it held, so the unit must have no object
  // when this runs.
  m_pAnimatableObject = pType ? pObjects->CreateAnimatableObject(pType, this, 0) : TNULL;
  if (!m_pAnimatableObject) return TTRUE;

  AModelInstance* pInstance = m_pAnimatableObject->GetModelInstance().Get();
  if (pInstance) m_pAnimatableObject->SetVisible(TTRUE, TTRUE);
  if (TSceneObject* pSceneObject = pInstance ? pInstance->GetSceneObject() : TNULL)
  {
    pSceneObject->DisableOpacity();
    // Near 50.0 and far 50.1 leave a fade band only 0.1 wide.
    pSceneObject->GetFadeDistances().x = FADE_DISTANCE_NEAR;
    pSceneObject->GetFadeDistances().y = FADE_DISTANCE_FAR;
    pSceneObject->GetFadeParams().x = FADE_PARAMETER;
  }
  return TTRUE;
}

TPString8& AAnimatedUnit::GetModelName(TPString8& a_rOut, TINT32 a_iIndex)
{
  AUnitType* pType = GetUnitType();
  const AUnitModelStaticData* pData =
      pType ? static_cast<const AUnitModelStaticData*>(pType->GetStaticData(&TGetClass(AUnitModelStaticData))) : TNULL;
  const TINT32 iCount = pData ? pData->GetNumModelNames() : 0;
  if (iCount <= 0)
  {
    a_rOut = TPString8();
    return a_rOut;
  }
  // With three names, index 4 gives name 1 and index -1 gives name 0, so a spawn index need not
  // know how many names a type has. The count is above 0 here, which keeps the modulo valid.
  a_rOut = pData->GetModelName(a_iIndex < 0 ? 0 : a_iIndex % iCount);
  return a_rOut;
}

TBOOL AAnimatedUnit::IsAttachedToParent(AUnit* a_pParent)
{
  AAnimatedUnit* pParent = AnimatedUnitAsAnimated(a_pParent);
  // The test on the parent's object matters: an unattached unit has a null parent and would
  // otherwise match a parent without an object. Only the direct parent counts, not one further up
  // the chain.
  return pParent && m_pAnimatableObject && pParent->m_pAnimatableObject &&
         m_pAnimatableObject->GetAttachedParent() == pParent->m_pAnimatableObject;
}

void AAnimatedUnit::DetachAllAtBone(const TPString8& a_rBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects || !m_pAnimatableObject) return;
  // Asks for entry 0 each time because detaching removes it and the next one moves up; counting
  // upwards would skip objects. The loop ends when the bone is empty.
  while (AAnimatableObject* pObject = pObjects->FindAttachedObjectAtBone(m_pAnimatableObject, a_rBone, 0))
  {
    pObjects->DetachObject(pObject, m_pAnimatableObject);
    if (pObject->GetModelInstance().Get()) pObject->SetVisible(TFALSE, TTRUE);
  }
}

TBOOL AAnimatedUnit::ApplyTextureSwap(TINT32 a_iIndex, TBOOL a_bSecondTexture)
{
  // GetNumTextureSwaps is 0 when there is no object type, so the range check then refuses every
  // index.
  if (!m_pAnimatableObject || a_iIndex < 0 || a_iIndex >= GetNumTextureSwaps()) return TFALSE;
  return m_pAnimatableObject->ApplyTextureSwap(a_iIndex, a_bSecondTexture);
}

TINT32 AAnimatedUnit::GetNumTextureSwaps()
{
  AAnimatableObjectType* pType = GetAnimatableObjectType();
  return pType ? pType->GetNumTextureSwaps() : 0;
}

AAnimatableObjectType* AAnimatedUnit::GetAnimatableObjectType()
{
  return m_pAnimatableObject ? m_pAnimatableObject->GetType() : TNULL;
}

// The old object is destroyed before the new one is stored, so the two must differ. When the unit
// has no object the argument is not taken over and stays with the caller. The model event listener
// is disconnected with the old object and is not connected to the new one here.
void AAnimatedUnit::ReplaceAnimatableObject(AAnimatableObject* a_pObject)
{
  if (!m_pAnimatableObject) return;
  DestroyAnimatableObject();
  m_pAnimatableObject = a_pObject;
}
