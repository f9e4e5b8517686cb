#include "Animation/AAnimatableObject.h"

#include "Animation/AAnimController.h"
#include "Animation/AAnimControllerType.h"
#include "Animation/AAnimatableObjectType.h"
#include "Animation/AAnimationBreakpoint.h"
#include "Animation/AAnimationBreakpointCallback.h"
#include "Assets/AModelRepos.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeleton.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimatableObject, TObject, 0, 1)

AAnimatableObject::AAnimatableObject() : m_pUnit(TNULL), m_pType(TNULL), m_eFlags(0) {}

AAnimatableObject::~AAnimatableObject()
{
  DeleteAnimControllers();
  if (AModelInstance* pInstance = m_pModelInstance.Get())
  {
    TObjectRef<AModelInstance> oInstance(pInstance);
    m_pModelInstance = TNULL;
    if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(pInstance);
  }
  m_llAttachedObjects.Clear();
  m_vecQueuedAnims.Clear();
}

TBOOL AAnimatableObject::Create(AAnimatableObjectType* a_pType, AUnit* a_pUnit, TUINT8 a_uiCreateFlags)
{
  m_pUnit = a_pUnit;
  m_pType = a_pType;
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  if (!a_pType || !a_pType->GetModel() || !pRepos) return TFALSE;
  m_pModelInstance = pRepos->InstantiateModel(a_pType->GetModel());
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!pInstance) return TFALSE;

  // Sunglasses are not lit by glow lights.
  if (T2String8::CompareNoCase(a_pType->GetName().GetString(), "sunglasses", 10) == 0) pInstance->SetUseLights(TFALSE);
  TSceneObject* pSceneObject = pInstance->GetSceneObject();
  if (pSceneObject)
  {
    pSceneObject->GetFadeParams().y = 1.0f;
    pSceneObject->EnableOpacity();
  }
  m_eFlags |= FLAG_CREATED;

  m_oAnimationInterface.SetSkeletonInstance(pSceneObject ? pSceneObject->GetSkeletonInstance() : TNULL);
  m_oAnimationInterface.SetAnimationSet(a_pType->GetNumAnimationSets() > 0 ? a_pType->GetFirstAnimationSet().Get() : TNULL);

  if (!(a_uiCreateFlags & CREATEFLAG_NO_CONTROLLERS))
  {
    T2DList<AAnimControllerType>& rTypes = a_pType->GetAnimControllerTypes();
    for (auto it = rTypes.Begin(); it != rTypes.End(); ++it)
    {
      TClass* pControllerClass = it->GetControllerClass();
      if (!TVERIFY(TDebug_IsValidAddress( pControllerClass ))) continue;
      TObject* pCreated = pControllerClass->CreateObject();
      if (pCreated && !pCreated->IsA(&TGetClass(AAnimController)))
      {
        pCreated->Delete();
        pCreated = TNULL;
      }
      AAnimController* pAnimController = static_cast<AAnimController*>(pCreated);
      if (!TVERIFY(TDebug_IsValidAddress( pAnimController ))) continue;
      const TBOOL bCreated = pAnimController->Create(m_pUnit, this, &*it);
      TASSERT(TTRUE == bCreated);
      m_llAnimControllers.PushBack(pAnimController);
    }
  }

  a_pType->OnObjectCreated(this);
  return TTRUE;
}

TBOOL AAnimatableObject::Update(TFLOAT a_fDeltaTime)
{
  if (!(m_eFlags & FLAG_CREATED)) return TTRUE;
  AVorlenAnimationInterface::AnimEventList oEvents;
  UpdateQueuedAnimations();
  m_oAnimationInterface.Update(a_fDeltaTime, oEvents);
  UpdateAnimControllers(a_fDeltaTime);
  for (TINT32 i = 0; i < oEvents.GetNumEvents(); i++)
  {
    const AVorlenAnimationInterface::AnimEvent& rEvent = oEvents.GetEvent(i);
    if (rEvent.m_eType == AVorlenAnimationInterface::ANIMEVENT_BREAKPOINT && rEvent.m_pBreakpoint)
      rEvent.m_pBreakpoint->Fire(this, rEvent.m_fLateness);
  }
  return TTRUE;
}

void AAnimatableObject::UpdateAnimControllers(TFLOAT a_fDeltaTime)
{
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it)
    if (!it->IsDisabled()) it->OnUpdate(a_fDeltaTime);
}

// Requests

TBOOL AAnimatableObject::TryPlayAnimation(const TPString8& a_rName)
{
  ANamedAnimationSet* pSet = m_oAnimationInterface.GetCurrentAnimationSet();
  ANamedAnimation* pNamedAnimation = pSet ? pSet->GetNamedAnimation(a_rName) : TNULL;
  if (!pNamedAnimation) return TTRUE;
  TBOOL bAllowed = TTRUE;
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it)
    if (!it->IsDisabled()) bAllowed = it->OnAnimationRequested(pNamedAnimation) && bAllowed;
  if (bAllowed) m_oAnimationInterface.PlayAnimation(a_rName, -1.0f, TFALSE);
  return bAllowed;
}

TBOOL AAnimatableObject::QueueAnimation(const TPString8& a_rName)
{
  if (TryPlayAnimation(a_rName)) return TTRUE;
  // A third waiting request is refused.
  if (TVERIFY(m_vecQueuedAnims.Size() != m_vecQueuedAnims.Capacity())) m_vecQueuedAnims.PushBack(a_rName);
  return TFALSE;
}

void AAnimatableObject::UpdateQueuedAnimations()
{
  TINT32 i = 0;
  while (i < m_vecQueuedAnims.Size())
  {
    // A copy: the slot may be overwritten below.
    const TPString8 strName = m_vecQueuedAnims[i];
    if (TryPlayAnimation(strName))
      m_vecQueuedAnims.EraseFast(t_QueuedAnims::Iterator(&m_vecQueuedAnims, i));
    else
      i++;
  }
}

void AAnimatableObject::KillAllAnimations()
{
  m_vecQueuedAnims.Clear();
  m_oAnimationInterface.StopAllAnimations();
}

TBOOL AAnimatableObject::IsAnimationPlaying(const TPString8& a_rName, TFLOAT) const
{
  return m_oAnimationInterface.IsAnimationPlaying(a_rName, TFALSE);
}

AAnimationBreakpointCallback* AAnimatableObject::FindBreakpoint(const TPString8& a_rName) const
{
  if (!m_pType) return TNULL;
  for (TINT32 s = 0; s < m_pType->GetNumAnimationSets(); s++)
  {
    const ANamedAnimationSet* pSet = m_pType->GetAnimationSetAt(s).Get();
    if (!pSet) continue;
    const ANamedAnimationSet::t_Animations& rAnimations = pSet->GetAnimations();
    for (auto it = rAnimations.Begin(); it != rAnimations.End(); ++it)
    {
      const ANamedAnimation* pNamedAnimation = it->second;
      if (!pNamedAnimation) continue;
      const T2DynamicVector<AAnimationBreakpoint*>& rBreakpoints = pNamedAnimation->GetBreakpoints();
      for (TINT32 b = 0; b < rBreakpoints.Size(); b++)
      {
        AAnimationBreakpoint* pBreakpoint = rBreakpoints[b];
        if (!pBreakpoint->IsA(&TGetClass(AAnimationBreakpointCallback))) continue;
        AAnimationBreakpointCallback* pCallback = static_cast<AAnimationBreakpointCallback*>(pBreakpoint);
        if (pCallback->GetName() == a_rName) return pCallback;
      }
    }
  }
  return TNULL;
}

// Visibility

void AAnimatableObject::SetVisible(TBOOL a_bVisible, TBOOL a_bRecursive)
{
  if (TVERIFY(TDebug_IsValidAddress( m_pModelInstance ))) m_pModelInstance->SetVisible(a_bVisible);
  if (!a_bRecursive) return;
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it) it->SetVisible(a_bVisible, TTRUE);
}

void AAnimatableObject::SetOpacity(TFLOAT a_fOpacity, TBOOL a_bRecursive)
{
  if (AModelInstance* pInstance = m_pModelInstance.Get()) pInstance->SetOpacity(a_fOpacity);
  if (!a_bRecursive) return;
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it) it->SetOpacity(a_fOpacity, TTRUE);
}

TBOOL AAnimatableObject::ApplyTextureSwap(TINT32 a_iIndex, TBOOL a_bWithLight)
{
  if (!m_pType) return TFALSE;
  const char* szMaterial = m_pType->GetTextureSwapMaterial();
  const char* szTexture = m_pType->GetTextureSwapTexture(a_iIndex);
  const char* szLight = a_bWithLight ? m_pType->GetTextureSwapLight(a_iIndex) : TNULL;
  AModelInstance* pInstance = m_pModelInstance.Get();
  if (!szMaterial || !szTexture || !pInstance) return TFALSE;
  pInstance->ChangeTexture(szTexture, szMaterial, szLight);
  return TTRUE;
}

void AAnimatableObject::SetModelInstanceFlag1(TBOOL a_bOn)
{
  if (TVERIFY(TDebug_IsValidAddress( m_pModelInstance ))) m_pModelInstance->SetInView(a_bOn);
}

// Attachments

void AAnimatableObject::SetAttachmentOffset(const TVector4& a_rOffset, const TQuaternion& a_rRotation)
{
  m_oAttachmentInfo.oOffset = a_rOffset;
  m_oAttachmentInfo.oRotation = a_rRotation;
}

void AAnimatableObject::UpdateAttachmentTransform()
{
  AAnimatableObject* pParent = m_oAttachmentInfo.pParentObject;
  AModelInstance* pInstance = m_pModelInstance.Get();
  AModelInstance* pParentInstance = pParent ? pParent->m_pModelInstance.Get() : TNULL;
  if (!pInstance || !pParentInstance) return;
  // Without a parent bone the parent's origin holds the object.
  TMatrix44 oBone = TMatrix44::IDENTITY;
  if (m_oAttachmentInfo.iParentBone >= 0) pParentInstance->GetBoneLocalMatrix(m_oAttachmentInfo.iParentBone, oBone);
  TMatrix44 oParent;
  pParentInstance->GetLocalMatrix(oParent);
  TMatrix44 oWorld;
  oWorld.Multiply(oParent, oBone);
  TMatrix44 oOffset;
  oOffset.SetFromQuaternion(m_oAttachmentInfo.oRotation);
  oOffset.SetTranslation(TVector4(m_oAttachmentInfo.oOffset.x, m_oAttachmentInfo.oOffset.y, m_oAttachmentInfo.oOffset.z, 1.0f));
  TMatrix44 oResult;
  oResult.Multiply(oWorld, oOffset);
  pInstance->SetTransform(oResult);
}

TBOOL AAnimatableObject::IsAttachedAtBone(AAnimatableObject* a_pChild, const TPString8& a_rBoneName)
{
  const TINT32 iBone = a_pChild->m_oAttachmentInfo.iParentBone;
  AModelInstance* pInstance = m_pModelInstance.Get();
  TSkeleton* pSkeleton = pInstance ? pInstance->GetSkeleton() : TNULL;
  if (!pSkeleton || iBone < 0 || iBone >= pSkeleton->GetBoneCount()) return TFALSE;
  const TSkeletonBone* pBone = pSkeleton->GetBone(iBone);
  const TUINT32 uiLength = a_rBoneName.GetString8().Length();
  return pBone->GetNameLength() == uiLength && T2String8::CompareNoCase(pBone->GetName(), a_rBoneName.GetString(), uiLength) == 0;
}

TBOOL AAnimatableObject::HasTypeName(const AAnimatableObject* a_pObject, const TPString8& a_rTypeName)
{
  return a_pObject->m_pType && a_pObject->m_pType->GetName() == a_rTypeName;
}

AAnimatableObject* AAnimatableObject::FindAttachedObjectByBoneName(const TPString8& a_rBoneName)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (IsAttachedAtBone(&*it, a_rBoneName)) return &*it;
  return TNULL;
}

AAnimatableObject* AAnimatableObject::FindAttachedObjectByTypeName(const TPString8& a_rTypeName)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (HasTypeName(&*it, a_rTypeName)) return &*it;
  return TNULL;
}

void AAnimatableObject::SetAttachedVisibleByTypeName(const TPString8& a_rTypeName, TBOOL a_bVisible, TBOOL a_bRecursive)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (HasTypeName(&*it, a_rTypeName)) it->SetVisible(a_bVisible, a_bRecursive);
}

void AAnimatableObject::SetAttachedVisibleByBoneName(const TPString8& a_rBoneName, TBOOL a_bVisible, TBOOL a_bRecursive)
{
  for (auto it = m_llAttachedObjects.Begin(); it != m_llAttachedObjects.End(); ++it)
    if (IsAttachedAtBone(&*it, a_rBoneName)) it->SetVisible(a_bVisible, a_bRecursive);
}

// Controllers

void AAnimatableObject::SetAnimControllersDisabled(TBOOL a_bDisabled)
{
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it) it->SetDisabled(a_bDisabled);
}

AAnimController* AAnimatableObject::FindAnimController(const TClass* a_pClass) const
{
  for (auto it = m_llAnimControllers.Begin(); it != m_llAnimControllers.End(); ++it)
    if (it->GetClass() == a_pClass) return &*it;
  return TNULL;
}

void AAnimatableObject::DeleteAnimControllers()
{
  while (AAnimController* pController = m_llAnimControllers.Head())
  {
    pController->Remove();
    pController->Delete();
  }
}
