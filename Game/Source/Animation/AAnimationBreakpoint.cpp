// The breakpoint base and every kind, in one place so that every kind is
// registered wherever breakpoints are made by name.
#include "Animation/AAnimationBreakpoint.h"

#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimationBreakpointAnimation.h"
#include "Animation/AAnimationBreakpointAttachment.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Animation/AAnimationBreakpointDebug.h"
#include "Animation/AAnimationBreakpointInventory.h"
#include "Animation/AAnimationBreakpointSoundParticle.h"
#include "Animation/AAnimationBreakpointUnitAction.h"
#include "Animation/AAnimationDataReader.h"
#include "Assets/AModelInstance.h"
#include "Helpers/AWeatherManager.h"
#include "Math/TMatrix44.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionModel.h"
#include "Physics/ACollisionModelRayHitList.h"
#include "Physics/ACollisionModelSet.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TModelCollision.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Services/ASoundService.h"
#include "Services/AStateStackService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

// Turns named breakpoint descriptions into objects that act on an animatable object when fired.
// CreateByType finds the class by its name, which works only for classes registered by the macros
// below. Create then fills the object from the properties, with the base reading the time first
// and the derived class its mode and names. Sound and particle breakpoints can also be filled from
// a sound table entry. Fire does the work: queue an animation, change attachments, empty the hand,
// play sound and particles, or tell listeners. Unit actions share one listener list across the
// program.
TDEFINE_CLASS_NORUNTIME(AAnimationBreakpoint, TObject, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointAnimation, AAnimationBreakpoint, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointAttachment, AAnimationBreakpoint, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointCallback, AAnimationBreakpoint, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointDebug, AAnimationBreakpoint, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointInventory, AAnimationBreakpoint, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointSoundParticle, AAnimationBreakpoint, 0, 1)
TDEFINE_CLASS(AAnimationBreakpointUnitAction, AAnimationBreakpoint, 0, 1)

namespace {

// The index of the "Mode" text among the names; a_iNone for another text
// or no mode.
TINT32 ReadMode(const PBProperties* a_pProperties, const char* a_szReader, const char* const* a_ppszModes, TINT32 a_iNumModes, TINT32 a_iNone)
{
  // The position in a_ppszModes is the result, and callers cast it straight to their enum, so the
  // names must stand in enum order. With the attachment names, "DetachChild" gives 2.
  const char* szMode = TNULL;
  if (!AAnimationDataReader::ReadString(a_pProperties->GetProperty("Mode"), a_szReader, "Mode", szMode)) return a_iNone;
  for (TINT32 i = 0; i < a_iNumModes; i++)
    if (T2String8::Compare(szMode, a_ppszModes[i]) == 0) return i;
  return a_iNone;
}

// An Array of exactly a_uiSize Float values.
TBOOL ReadFloats(const PBProperties* a_pProperties, const char* a_szReader, const char* a_szKey, TFLOAT* a_pfOut, TUINT32 a_uiSize)
{
  // An absent key returns false without a log entry, because these values are optional. A value of
  // another kind or size is logged before false is returned.
  const PBPropertyValue* pValue = a_pProperties->GetProperty(a_szKey);
  if (!pValue) return TFALSE;
  const PBPropertyValueArray* pArray = pValue->GetType() == PBPropertyValue::Type::Array ? pValue->GetArray() : TNULL;
  if (!pArray || pArray->GetSize() != a_uiSize)
  {
    AAnimationDataReader::LogWrongKind(a_szReader, a_szKey, "an Array of the right size");
    return TFALSE;
  }
  // The elements are checked in a pass of their own before any is copied, so a_pfOut is either
  // filled completely or left untouched, and callers keep their defaults on failure.
  for (TUINT32 i = 0; i < a_uiSize; i++)
  {
    const PBPropertyValue* pElement = pArray->GetValue(i);
    if (!pElement || pElement->GetType() != PBPropertyValue::Type::Float)
    {
      AAnimationDataReader::LogWrongKind(a_szReader, a_szKey, "an Array of Floats");
      return TFALSE;
    }
  }
  for (TUINT32 i = 0; i < a_uiSize; i++) a_pfOut[i] = pArray->GetValue(i)->GetFloat();
  return TTRUE;
}

// Whether the game's current state is the barn-explore game's.
TBOOL IsBarnExploreStateCurrent()
{
  return AGameMode::IsCurrent(AGameMode::MODE_BARN);
}

}  // namespace

// Base

TBOOL AAnimationBreakpoint::SetTime(TFLOAT a_fTime)
{
  // An untimed breakpoint keeps its marker value; the call still returns true, so the result does
  // not tell whether the time was taken.
  if (IsTimed()) m_fTime = a_fTime;
  return TTRUE;
}

// Accepts null properties and leaves the time as it is. The derived Create methods call this first
// and then make their own null check before they read further.
TBOOL AAnimationBreakpoint::Create(const PBProperties* a_pProperties)
{
  if (IsTimed() && a_pProperties) AAnimationDataReader::ReadFloat(a_pProperties, "AAnimationBreakpoint", "Time", m_fTime);
  return TTRUE;
}

// Appends the type to the base class name and looks that class up: "Debug" becomes
// "AAnimationBreakpointDebug". Returns null for an empty or unknown type, or when no object can be
// made. The new object still has its default settings, and Create has to be called to read the
// description.
AAnimationBreakpoint* AAnimationBreakpoint::CreateByType(const TPString8& a_rType, TBOOL a_bTimed)
{
  if (a_rType.IsEmpty()) return TNULL;
  TString8 oClassName("AAnimationBreakpoint");
  oClassName += a_rType.GetString();
  const TClass* pClass = TClass::Find(oClassName.GetString(), &TGetClass(AAnimationBreakpoint));
  // The base class itself is refused because it is only the common parent. The IsA test is what
  // makes the static_cast below valid, since CreateObject returns a plain TObject.
  if (!pClass || pClass == &TGetClass(AAnimationBreakpoint) || !pClass->IsA(&TGetClass(AAnimationBreakpoint))) return TNULL;
  TObject* pObject = pClass->CreateObject();
  if (!pObject) return TNULL;
  AAnimationBreakpoint* pBreakpoint = static_cast<AAnimationBreakpoint*>(pObject);
  // The marker has to be in place before Create or SetTime runs, as both ask IsTimed before they
  // touch m_fTime.
  if (!a_bTimed) pBreakpoint->m_fTime = UNTIMED;
  return pBreakpoint;
}

// Animation

TBOOL AAnimationBreakpointAnimation::Create(const PBProperties* a_pProperties)
{
  AAnimationBreakpoint::Create(a_pProperties);
  if (!a_pProperties) return TTRUE;
  static const char* const s_apszModes[] = {"PlayAnimation", "PlayChildAnimation", "PlayParentAnimation"};
  // A missing or unknown mode falls back to playing on the object itself. MODE_NUMOF is the number
  // of names compared, so a new mode needs its name added at the matching place in the list.
  m_eMode = Mode(ReadMode(a_pProperties, "AAnimationBreakpointAnimation", s_apszModes, MODE_NUMOF, MODE_PLAY_ANIMATION));
  if (m_eMode == MODE_PLAY_CHILD_ANIMATION)
  {
    AAnimationDataReader::ReadString(a_pProperties, "AAnimationBreakpointAnimation", "ModelName", m_strModelName);
    AAnimationDataReader::ReadString(a_pProperties, "AAnimationBreakpointAnimation", "BoneName", m_strBoneName);
  }
  AAnimationDataReader::ReadString(a_pProperties, "AAnimationBreakpointAnimation", "Animation", m_strAnimation);
  return TTRUE;
}

// Picks one target by mode and queues the animation on it. When there is no such child or parent,
// the target stays null and nothing is queued.
void AAnimationBreakpointAnimation::Fire(AAnimatableObject* a_pObject, TFLOAT a_fLateness)
{
  if (!a_pObject) return;
  AAnimatableObject* pTarget = TNULL;
  switch (m_eMode)
  {
  case MODE_PLAY_ANIMATION: pTarget = a_pObject; break;
  case MODE_PLAY_CHILD_ANIMATION:
    // The model name takes precedence. If it is set but no attached object matches, the bone name
    // is not tried as a second choice.
    if (!m_strModelName.IsEmpty())
      pTarget = a_pObject->FindAttachedObjectByTypeName(m_strModelName);
    else if (!m_strBoneName.IsEmpty())
      pTarget = a_pObject->FindAttachedObjectByBoneName(m_strBoneName);
    break;
  case MODE_PLAY_PARENT_ANIMATION: pTarget = a_pObject->GetAttachedParent(); break;
  default: break;
  }
  if (pTarget) pTarget->QueueAnimation(m_strAnimation);
}

// Attachment

AAnimationBreakpointAttachment::AAnimationBreakpointAttachment()
    : m_vTranslate(0.0f, 0.0f, 0.0f, 0.0f), m_qRotation(TQuaternion::IDENTITY), m_eMode(MODE_NONE), m_bEnabled(TTRUE)
{
}

TBOOL AAnimationBreakpointAttachment::Create(const PBProperties* a_pProperties)
{
  AAnimationBreakpoint::Create(a_pProperties);
  if (!a_pProperties) return TTRUE;
  static const char* const s_apszModes[] = {"CreateChild", "DestroyChild", "DetachChild", "HideChild", "ShowChild", "SetChildTransform",
                                            "SetParentTransform"};
  const char* szReader = "AAnimationBreakpointAttachment";
  // MODE_NONE serves both as the number of names and as the fallback, so it must equal the length
  // of the list, here 7. A larger value would read past the end of the list, and a smaller one
  // would make the last names unreachable.
  m_eMode = Mode(ReadMode(a_pProperties, szReader, s_apszModes, MODE_NONE, MODE_NONE));
  if (m_eMode == MODE_CREATE_CHILD)
  {
    AAnimationDataReader::ReadString(a_pProperties, szReader, "ModelName", m_strModelName);
    AAnimationDataReader::ReadString(a_pProperties, szReader, "ChildBoneName", m_strChildBoneName);
    AAnimationDataReader::ReadString(a_pProperties, szReader, "ParentBoneName", m_strParentBoneName);
  }
  else if (m_eMode <= MODE_SET_CHILD_TRANSFORM)
  {
    AAnimationDataReader::ReadString(a_pProperties, szReader, "ModelName", m_strModelName);
    AAnimationDataReader::ReadString(a_pProperties, szReader, "BoneName", m_strBoneName);
  }
  else
  {
    TFLOAT afTranslate[3];
    if (ReadFloats(a_pProperties, szReader, "Translate", afTranslate, 3)) m_vTranslate.Set(afTranslate[0], afTranslate[1], afTranslate[2], 1.0f);
    TFLOAT afRotation[4];
    if (ReadFloats(a_pProperties, szReader, "Rotation", afRotation, 4)) m_qRotation.Set(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
    TFLOAT afAxis[3];
    TFLOAT fAngle = 0.0f;
    // Axis and angle count only as a pair, and when both can be read they replace whatever
    // "Rotation" gave above.
    if (a_pProperties->GetProperty("RotationAxis") && a_pProperties->GetProperty("RotationAngle") &&
        ReadFloats(a_pProperties, szReader, "RotationAxis", afAxis, 3) &&
        AAnimationDataReader::ReadFloat(a_pProperties, szReader, "RotationAngle", fAngle))
    {
      TVector3 vAxis(afAxis[0], afAxis[1], afAxis[2]);
      vAxis.Normalize();
      // Starting again from identity keeps the turn from being added to a rotation already read.
      // The factor converts degrees to radians, so an angle of 90 becomes about 1.5708.
      m_qRotation = TQuaternion::IDENTITY;
      m_qRotation.RotateAroundAxis(vAxis, fAngle * 0.017453292f);
    }
  }
  return TTRUE;
}

// Looks by model name when there is one, otherwise by bone name, and returns null when neither is
// set. Fire calls it repeatedly to reach one matching child after another.
AAnimatableObject* AAnimationBreakpointAttachment::FindChild(AAnimatableObject* a_pObject) const
{
  if (!m_strModelName.IsEmpty()) return a_pObject->FindAttachedObjectByTypeName(m_strModelName);
  if (!m_strBoneName.IsEmpty()) return a_pObject->FindAttachedObjectByBoneName(m_strBoneName);
  return TNULL;
}

void AAnimationBreakpointAttachment::Fire(AAnimatableObject* a_pObject, TFLOAT a_fLateness)
{
  AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton();
  // The manager is required even for modes that do not use it, such as hiding a child; without one
  // the breakpoint does nothing.
  if (!m_bEnabled || !a_pObject || !pManager) return;
  switch (m_eMode)
  {
  case MODE_CREATE_CHILD:
  {
    AAnimatableObjectType* pType = pManager->FindAnimatableObjectType(m_strModelName);
    if (!pType) break;
    AAnimatableObject* pChild = pManager->CreateAnimatableObject(pType, a_pObject->GetUnit(), 0);
    if (!pChild || !pChild->GetModelInstance().Get()) break;
    pChild->SetVisible(TTRUE, TTRUE);
    pChild->SetModelInstanceFlag1(TTRUE);
    pManager->AttachObjectToBone(pChild, a_pObject, m_strChildBoneName, m_strParentBoneName, m_vTranslate, m_qRotation, 1.0f);
    break;
  }
  case MODE_DESTROY_CHILD:
    // Searches afresh after each removal, so several children that match the same name all go.
    // After the destroy call pChild serves only as an address to compare and must not be
    // dereferenced.
    while (AAnimatableObject* pChild = FindChild(a_pObject))
    {
      pManager->DestroyAnimatableObject(pChild);
      // A child the manager does not hold cannot go.
      if (FindChild(a_pObject) == pChild) break;
    }
    break;
  case MODE_DETACH_CHILD:
    while (AAnimatableObject* pChild = FindChild(a_pObject))
    {
      // Detaching only takes the child off its parent. The child is still used on the next line,
      // where it is hidden so that it does not stay in view without a parent.
      pManager->DetachObject(pChild, a_pObject);
      if (pChild->GetModelInstance().Get()) pChild->SetVisible(TFALSE, TTRUE);
      // Finding the same child again means the detach had no effect; without this test the loop
      // would never end.
      if (FindChild(a_pObject) == pChild) break;
    }
    break;
  case MODE_HIDE_CHILD:
  case MODE_SHOW_CHILD:
  {
    const TBOOL bVisible = m_eMode == MODE_SHOW_CHILD;
    if (!m_strModelName.IsEmpty())
      a_pObject->SetAttachedVisibleByTypeName(m_strModelName, bVisible, TTRUE);
    else if (!m_strBoneName.IsEmpty())
      a_pObject->SetAttachedVisibleByBoneName(m_strBoneName, bVisible, TTRUE);
    break;
  }
  case MODE_SET_CHILD_TRANSFORM:
    if (AAnimatableObject* pChild = FindChild(a_pObject)) pChild->SetAttachmentOffset(m_vTranslate, m_qRotation);
    break;
  case MODE_SET_PARENT_TRANSFORM:
    // Here a_pObject is itself the attached one: its own offset to its parent changes, so an
    // object without a parent is left alone.
    if (a_pObject->GetAttachedParent()) a_pObject->SetAttachmentOffset(m_vTranslate, m_qRotation);
    break;
  default: break;
  }
}

// Callback

TBOOL AAnimationBreakpointCallback::Create(const PBProperties* a_pProperties)
{
  AAnimationBreakpoint::Create(a_pProperties);
  if (a_pProperties) AAnimationDataReader::ReadString(a_pProperties, "AAnimationBreakpointCallback", "Name", m_strName);
  return TTRUE;
}

void AAnimationBreakpointCallback::Fire(AAnimatableObject* a_pObject, TFLOAT a_fLateness)
{
  // The event lives on the stack for the length of Throw, so a listener must not keep its address.
  // a_pObject is passed on unchecked and may be null.
  Event oEvent{m_strName, a_pObject};
  m_oEmitter.Throw(&oEvent);
}

// Debug

TBOOL AAnimationBreakpointDebug::Create(const PBProperties* a_pProperties)
{
  AAnimationBreakpoint::Create(a_pProperties);
  if (a_pProperties) AAnimationDataReader::ReadString(a_pProperties, "AAnimationBreakpointDebug", "Message", m_strMessage);
  return TTRUE;
}

// Inventory

TBOOL AAnimationBreakpointInventory::Create(const PBProperties* a_pProperties)
{
  AAnimationBreakpoint::Create(a_pProperties);
  if (!a_pProperties) return TTRUE;
  static const char* const s_apszModes[] = {"HandToInventory", "InventoryToHand"};
  // As with the attachment modes, MODE_NONE is both the count and the fallback, so it has to be 2
  // here.
  m_eMode = Mode(ReadMode(a_pProperties, "AAnimationBreakpointInventory", s_apszModes, MODE_NONE, MODE_NONE));
  return TTRUE;
}

// Takes the items out of the unit's "Hand" group one at a time and presents each as a pickup. An
// object without a unit, or a unit without the inventory component or that group, is passed over.
void AAnimationBreakpointInventory::Fire(AAnimatableObject* a_pObject, TFLOAT a_fLateness)
{
  if (m_eMode != MODE_HAND_TO_INVENTORY || !a_pObject) return;
  AUnit* pUnit = a_pObject->GetUnit();
  AUnitComponent* pComponent = pUnit ? pUnit->GetComponent(&TGetClass(AInventoryGroupComponent)) : TNULL;
  if (!pComponent || !pComponent->IsA(&TGetClass(AInventoryGroupComponent))) return;
  AInventoryGroupComponent* pInventory = static_cast<AInventoryGroupComponent*>(pComponent);
  AInventoryComponent* pHand = pInventory->GetGroup(TPString8("Hand"));
  if (!pHand) return;
  while (pHand->GetItemCount() > 0)
  {
    // The first item is taken on each pass, so the loop relies on RemoveItem lowering the count. A
    // null item, an item without a unit or a refused pickup ends it early.
    AInventoryItem* pItem = pHand->RemoveItem(pHand->GetItem(0));
    AUnit* pItemUnit = pItem ? pItem->GetUnit() : TNULL;
    if (!pItemUnit || !AInventoryGroupComponent::PresentPickup(pItemUnit, TNULL)) break;
  }
}

// Sound and particles

AAnimationBreakpointSoundParticle::AAnimationBreakpointSoundParticle()
    : m_iSoundCue(-1),
      m_fVolume(1.0f),
      m_bSurfaceDependent(TFALSE),
      m_bDirectionDown(TFALSE),
      m_iRainEffectHeavy(-1),
      m_iRainEffectLight(-1),
      m_bVoiceOver(TFALSE)
{
  // -1 stands for no effect, as it does for the sound cue and the rain effects; Fire tests for it
  // before it uses an index.
  for (TINT32& rEffect : m_aiParticleEffects) rEffect = -1;
}

// Fills the breakpoint from a table entry instead of properties. Returns false only for a null
// entry; a missing names table or effect name just leaves the bone name empty or the effect at -1.
TBOOL AAnimationBreakpointSoundParticle::CreateFromSoundTable(const AAnimSoundBreakpoint* a_pEntry)
{
  if (!a_pEntry) return TFALSE;
  SetTime(a_pEntry->m_fTime);
  m_iSoundCue = a_pEntry->m_iSoundCue;
  m_bSurfaceDependent = (a_pEntry->m_uiFlags & AAnimSoundBreakpoint::FLAG_SURFACE_DEPENDENT) != 0;
  m_bVoiceOver = (a_pEntry->m_uiFlags & AAnimSoundBreakpoint::FLAG_VOICE_OVER) != 0;
  m_bDirectionDown = (a_pEntry->m_uiFlags & AAnimSoundBreakpoint::FLAG_DIRECTION_DOWN) != 0;

  const TPtr32<const char>* pNames = a_pEntry->m_pNames;
  m_strBoneName = pNames && pNames[0] ? pNames[0].Get() : TNULL;
  AEffectService& rEffects = AEffectService::Get();
  for (TINT32 i = 0; i < NUM_PARTICLE_EFFECTS; i++)
  {
    // Name 0 is the bone, so effect i comes from name i + 1. Effect 0 is the one used without
    // surface dependence, and effect 1 belongs to surface class 0.
    const char* szEffect = pNames ? pNames[i + 1].Get() : TNULL;
    m_aiParticleEffects[i] = szEffect ? rEffects.FindEffectType(szEffect) : -1;
  }
  // Fire swaps in the rain effects under the same two conditions, so they are looked up only where
  // they can be used and otherwise keep their value.
  if (m_bSurfaceDependent && !AGameMode::IsBarnExploreMiniGame())
  {
    const TINT32 iWaterRun = rEffects.FindEffectType("waterrun");
    m_iRainEffectHeavy = iWaterRun;
    m_iRainEffectLight = iWaterRun;
  }
  return TTRUE;
}

// Maps the face type of a collision mesh to the class that selects the sound variant and the
// particle effect. Types 8 and 18 share class 3. An unlisted type gives -1, on which Fire stops
// before making any sound or particles.
TINT32 AAnimationBreakpointSoundParticle::GetSurfaceClass(TINT32 a_iSurfaceId)
{
  switch (a_iSurfaceId)
  {
  case 3: return 0;
  case 7: return 1;
  case 5: return 2;
  case 8:
  case 18: return 3;
  case 6: return 4;
  case 4: return 5;
  case 9: return 6;
  case 10: return 7;
  case 11: return 8;
  default: return -1;
  }
}

TBOOL AAnimationBreakpointSoundParticle::CastSurfaceRay(const TVector4& a_rOrigin, const TVector4& a_rDirection, TFLOAT& a_rfLength,
                                                       ACollisionModelRayHitList* a_pHits, TBOOL a_bCull)
{
  // Without a terrain the result is false and a_pHits stays as it was. Fire ignores the result and
  // looks at the hit list instead.
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->CollideRay(a_rOrigin, a_rDirection, a_rfLength, a_pHits, 0, a_bCull);
}

// Finds the position, then the surface if it matters, then plays the sound and last creates the
// particles. An object that is null, hidden or without a model instance gives neither. With
// surface dependence, failing to find a usable surface also suppresses both.
void AAnimationBreakpointSoundParticle::Fire(AAnimatableObject* a_pObject, TFLOAT a_fLateness)
{
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance || !pInstance->IsVisible()) return;

  // Without a bone name, or when the lookup gives a negative index, the model's own matrix
  // supplies the position. The sound can still play from there, but the particles need a bone.
  const TINT32 iBone = m_strBoneName.IsEmpty() ? -1 : pInstance->GetBoneID(m_strBoneName);
  TMatrix44 oFrame;
  if (iBone >= 0)
    pInstance->GetBoneWorldMatrix(iBone, oFrame);
  else
    pInstance->GetLocalMatrix(oFrame);
  TVector4 vPosition = oFrame.GetTranslation();
  vPosition.w = 1.0f;

  TINT32 iSurfaceClass = -1;
  if (m_bSurfaceDependent)
  {
    if (IsBarnExploreStateCurrent())
    {
      // The class is fixed here, the same one that face type 5 gives, so no ray is cast and the
      // position stays at the bone.
      iSurfaceClass = 2;
    }
    else
    {
      // The nearest surface below the bone, else above it.
      ACollisionModelRayHitList oHits;
      TVector4 vDirection(0.0f, 1.0f, 0.0f, 0.0f);
      TFLOAT fLength = 1.0f;
      CastSurfaceRay(vPosition, vDirection, fLength, &oHits, TTRUE);
      if (oHits.m_iNumHits == 0)
      {
        vDirection.Set(0.0f, -1.0f, 0.0f, 0.0f);
        // The length was passed by reference and may have been changed by the first cast, so it is
        // set again. vDirection keeps the direction of the last ray, which the position step below
        // depends on.
        fLength = 1.0f;
        CastSurfaceRay(vPosition, vDirection, fLength, &oHits, TFALSE);
      }
      const ACollisionModelRayHit* pHit = TNULL;
      // The cap at MAX_HITS keeps the index inside the array even if the count is larger. Hits at
      // or beyond MAX_SURFACE_DISTANCE are dropped, and of two equally near hits the first stays.
      for (TINT32 i = 0; i < oHits.m_iNumHits && i < ACollisionModelRayHitList::MAX_HITS; i++)
        if (oHits.m_aHits[i].m_fDistance < MAX_SURFACE_DISTANCE && (!pHit || oHits.m_aHits[i].m_fDistance < pHit->m_fDistance))
          pHit = &oHits.m_aHits[i];
      if (!pHit || !pHit->m_pData || !pHit->m_pData->GetSet()) return;
      const TModelCollisionData* pMesh = pHit->m_pData->GetSet()->GetModel(pHit->m_iMeshIndex);
      // The face index is checked for both ends of its range, the sign first, because the cast to
      // unsigned would turn a negative index into a huge one.
      if (!pMesh || pHit->m_iFaceIndex < 0 || TUINT32(pHit->m_iFaceIndex) >= pMesh->GetNumFaces()) return;
      const TINT32 iSurfaceId = ACollisionModel::GetFaceType(*pMesh, TUINT32(pHit->m_iFaceIndex));
      // Moves the position from the bone to the hit point. With y at 2.0 and a hit 0.05 away along
      // (0, 1, 0), y becomes 2.05; on types 8 and 18 it then drops by 0.1 to 1.95.
      vPosition.x += vDirection.x * pHit->m_fDistance;
      vPosition.y += vDirection.y * pHit->m_fDistance;
      vPosition.z += vDirection.z * pHit->m_fDistance;
      if (iSurfaceId == 8 || iSurfaceId == 18) vPosition.y -= 0.1f;
      iSurfaceClass = GetSurfaceClass(iSurfaceId);
      if (iSurfaceClass < 0) return;
    }
  }

  if (m_iSoundCue != -1)
  {
    ASoundService& rSound = ASoundService::Get();
    // An ordinary cue gets the surface class, or -1 when the surface does not matter. A voice-over
    // has no position and is skipped, not queued, while another is playing.
    if (!m_bVoiceOver)
      rSound.PlayCueAtPositionEx(m_iSoundCue, vPosition, m_fVolume, TFALSE, 0.0f, m_bSurfaceDependent ? iSurfaceClass : -1);
    else if (!rSound.IsVoiceOverPlaying())
      rSound.PlayVoiceOverCue(m_iSoundCue, 0);
  }

  // This test comes after the sound on purpose of order: returning earlier would silence
  // breakpoints that have no bone.
  if (iBone < 0) return;
  // The shift by one leaves slot 0 for breakpoints without surface dependence. Face type 4 is
  // class 5 and so uses slot 6, while class 8 reaches slot 9, so the array needs at least ten
  // slots.
  TINT32 iEffect = m_aiParticleEffects[m_bSurfaceDependent ? iSurfaceClass + 1 : 0];
  if (iEffect < 0) return;
  TVector4 vDirection = m_bDirectionDown ? TVector4(0.0f, -1.0f, 0.0f, 0.0f) : oFrame.AsBasisVector4(1);
  // Classes 3 and 7, from face types 8, 18 and 10, keep their own effect in the rain. A surface
  // with no effect has already returned above, so rain does not give it one.
  if (m_bSurfaceDependent && iSurfaceClass != 3 && iSurfaceClass != 7 && !AGameMode::IsBarnExploreMiniGame())
  {
    AWeatherManager* pWeather = AWeatherManager::GetSingleton();
    if (pWeather && pWeather->IsRaining()) iEffect = pWeather->IsHeavyRain() ? m_iRainEffectHeavy : m_iRainEffectLight;
  }
  AEffectService::Get().CreateEffect(iEffect, vPosition, vDirection);
}

// Unit actions

AAnimationBreakpointUnitAction::Event::Event(Action a_eAction, AUnitProxy* a_pProxy) : m_eAction(a_eAction), m_pProxy(a_pProxy) {}

AAnimationBreakpointUnitAction::Event::~Event() = default;

AAnimationBreakpointUnitAction::Listeners::Listeners() : m_oListeners(GetGlobalAllocator()) {}

void AAnimationBreakpointUnitAction::Listeners::Add(t_Callback a_fnCallback, void* a_pUserData)
{
  // A null callback is refused. Duplicates are not looked for, so a pair added twice is called
  // twice per event.
  if (TVERIFY(a_fnCallback != TNULL)) m_oListeners.PushBack(Listener{a_fnCallback, a_pUserData});
}

void AAnimationBreakpointUnitAction::Listeners::Remove(t_Callback a_fnCallback, void* a_pUserData)
{
  for (TINT32 i = 0; i < m_oListeners.Size(); i++)
  {
    // Callback and user data must both match. Only the first match is erased, so a pair added
    // twice has to be removed twice.
    if (m_oListeners[i].m_fnCallback != a_fnCallback || m_oListeners[i].m_pUserData != a_pUserData) continue;
    m_oListeners.Erase(T2DynamicVector<Listener>::Iterator(&m_oListeners, i));
    return;
  }
}

AAnimationBreakpointUnitAction::Listeners& AAnimationBreakpointUnitAction::GetEventListeners()
{
  // Built on the first call, so a listener can register during static initialisation without
  // depending on the order in which source files are initialised.
  static Listeners s_oListeners;
  return s_oListeners;
}

TBOOL AAnimationBreakpointUnitAction::Create(const PBProperties* a_pProperties)
{
  AAnimationBreakpoint::Create(a_pProperties);
  if (!a_pProperties) return TTRUE;
  static const char* const s_apszActions[] = {"pickup_bp", "hd_throw_bp", "start_bp", "end_bp", "start_climb_getoff_bp",
                                              "end_climb_getoff_bp", "attach_bp", "detach_bp", "putdown_bp"};
  // ACTION_NONE is the count of names as well as the fallback, so it must be 9, and the names must
  // follow the order of the enum.
  m_eAction = Action(ReadMode(a_pProperties, "AAnimationBreakpointUnitAction", s_apszActions, ACTION_NONE, ACTION_NONE));
  return TTRUE;
}

void AAnimationBreakpointUnitAction::Fire(AAnimatableObject* a_pObject, TFLOAT a_fLateness)
{
  if (m_eAction == ACTION_NONE) return;
  AUnit* pUnit = a_pObject ? a_pObject->GetUnit() : TNULL;
  // The reference stays in scope until the last listener has returned. Without a unit the proxy is
  // null, yet the event is still sent, so listeners must be ready for that.
  TObjectRef<AUnitProxy> oProxy;
  if (pUnit) pUnit->GetProxyRef(oProxy);
  Event oEvent(m_eAction, oProxy.Get());
  // A listener may join or leave while the event goes round.
  Listeners& rListeners = GetEventListeners();
  // The size is read again on each pass, so a listener added during the round is also called in
  // it. The entry is copied first because adding one may move the list's storage while the
  // callback runs.
  for (TINT32 i = 0; i < rListeners.Size(); i++)
  {
    const Listener oListener = rListeners.Get(i);
    oListener.m_fnCallback(oListener.m_pUserData, &oEvent);
  }
}
