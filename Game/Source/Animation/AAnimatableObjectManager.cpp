#include "Animation/AAnimatableObjectManager.h"

#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimatableObjectTypeBunch.h"
#include "Animation/ANamedAnimation.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "File/TKVZ.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimatableObjectManager, TTask, 0, 1)

AAnimatableObjectManager::~AAnimatableObjectManager()
{
  while (AAnimatableObjectType* pType = m_llTypes.Head())
  {
    pType->Remove();
    delete pType;
  }
  while (AAnimatableObject* pObject = m_llObjects.Head())
  {
    pObject->T2GenericDList::Node::Remove();
    delete pObject;
  }
}

TBOOL AAnimatableObjectManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (auto it = m_llObjects.Begin(); it != m_llObjects.End(); ++it)
  {
    AAnimatableObject& rObject = *it;
    AModelInstance* pInstance = rObject.GetModelInstance().Get();
    if (!pInstance || (rObject.GetFlags() & AAnimatableObject::FLAG_NO_AUTO_UPDATE)) continue;
    if (pInstance->IsVisible() || !rObject.GetQueuedAnims().IsEmpty()) rObject.Update(a_fDeltaTime);
  }
  return TTRUE;
}

// Types

TBOOL AAnimatableObjectManager::LoadSoundBreakpointsInfo(const char* a_szFileName)
{
  TKVZ oFile;
  return oFile.Load(a_szFileName, 0) == TKVZ::LOAD_OK;
}

TBOOL AAnimatableObjectManager::LoadTypeLibrary(const char* a_szLibraryName)
{
  TString8 oFileName;
  oFileName.Format("%slibs\\%s.kvz", "data\\modeltypes\\", a_szLibraryName);
  m_iNumTypeLibrariesLoaded++;
  TKVZ oFile;
  return oFile.Load(oFileName, 0) == TKVZ::LOAD_OK;
}

TBOOL AAnimatableObjectManager::LoadAnimatableObjectType(const char* a_szTypeName, const PBProperties* a_pProperties, TBOOL a_bNoSoundBreakpoints)
{
  if (!a_szTypeName) return TFALSE;
  m_iNumTypesLoaded++;
  if (!a_pProperties) return TTRUE;

  // A bunch wins over a plain type.
  const PBProperties* pDescription = TNULL;
  AAnimatableObjectType* pObjectType = TNULL;
  const PBPropertyValue* pValue = a_pProperties->GetProperty("AnimatableObjectTypeBunch");
  if (pValue && pValue->GetType() == PBPropertyValue::Type::Properties)
  {
    pObjectType = new AAnimatableObjectTypeBunch;
    pDescription = pValue->GetProperties();
  }
  else
  {
    pValue = a_pProperties->GetProperty("AnimatableObjectType");
    if (pValue && pValue->GetType() == PBPropertyValue::Type::Properties) pDescription = pValue->GetProperties();
  }
  if (!pObjectType) pObjectType = new AAnimatableObjectType;
  if (!TVERIFY(TDebug_IsValidAddress( pObjectType ))) return TFALSE;

  m_llTypes.PushBack(pObjectType);
  const TPString8 strName(a_szTypeName);
  if (pDescription)
    pObjectType->Create(pDescription, strName);
  else
    pObjectType->Create(strName);
  return TTRUE;
}

void AAnimatableObjectManager::UnloadAnimatableObjectType(const char* a_szTypeName)
{
  if (!a_szTypeName) return;
  m_iNumTypesUnloaded++;
  AAnimatableObjectType* pType = FindAnimatableObjectType(TPString8(a_szTypeName));
  if (!pType) return;
  pType->Remove();
  delete pType;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->UnloadUnusedModels();
}

AAnimatableObjectType* AAnimatableObjectManager::FindAnimatableObjectType(const TPString8& a_rName) const
{
  for (auto it = m_llTypes.Begin(); it != m_llTypes.End(); ++it)
    if (it->GetName() == a_rName) return &*it;
  return TNULL;
}

TBOOL AAnimatableObjectManager::IsModelUsedByType(const AModel* a_pModel) const
{
  for (auto it = m_llTypes.Begin(); it != m_llTypes.End(); ++it)
    if (it->GetModel() == a_pModel) return TTRUE;
  return TFALSE;
}

TINT32 AAnimatableObjectManager::CountSoundBreakpoints(const TPString8& a_rModelName, const ANamedAnimation* a_pNamedAnimation) const
{
  if (!m_pSoundBreakpoints || !a_pNamedAnimation) return 0;
  TINT32 iCount = 0;
  const AAnimSoundBreakpoint* pEntries = m_pSoundBreakpoints->m_pEntries;
  for (TUINT32 i = 0; pEntries && i < m_pSoundBreakpoints->m_uiCount; i++)
  {
    const AAnimSoundBreakpoint& rEntry = pEntries[i];
    if (!rEntry.m_szModelName || !rEntry.m_szAnimationName) continue;
    if (T2String8::CompareNoCase(rEntry.m_szModelName, a_rModelName.GetString()) == 0 &&
        T2String8::CompareNoCase(rEntry.m_szAnimationName, a_pNamedAnimation->GetExportedName().GetString()) == 0)
      iCount++;
  }
  return iCount;
}

// Objects

AAnimatableObject* AAnimatableObjectManager::CreateAnimatableObject(AAnimatableObjectType* a_pType, AUnit* a_pUnit, TUINT8 a_uiCreateFlags)
{
  AAnimatableObject* pObject = new AAnimatableObject;
  if (!pObject) return TNULL;
  m_llObjects.PushBack(pObject);
  pObject->Create(a_pType, a_pUnit, a_uiCreateFlags);
  return pObject;
}

void AAnimatableObjectManager::DestroyAnimatableObject(AAnimatableObject* a_pObject)
{
  if (!a_pObject || !m_llObjects.Find(a_pObject)) return;
  DestroyAttachedObjects(a_pObject);
  if (AAnimatableObject* pParent = a_pObject->GetAttachedParent()) DetachObject(a_pObject, pParent);
  a_pObject->T2GenericDList::Node::Remove();
  delete a_pObject;
}

void AAnimatableObjectManager::DestroyAttachedObjects(AAnimatableObject* a_pObject)
{
  AAnimatableObject::t_AttachedObjects& rAttached = a_pObject->GetAttachedObjects();
  while (!rAttached.IsEmpty())
  {
    AAnimatableObject* pChild = &*rAttached.Begin();
    DestroyAnimatableObject(pChild);
    // A child the manager does not hold is only let go.
    if (!rAttached.IsEmpty() && &*rAttached.Begin() == pChild)
    {
      rAttached.PopFront();
      pChild->GetAttachmentInfo().pParentObject = TNULL;
    }
  }
}

void AAnimatableObjectManager::AttachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, TINT8 a_iChildBone, TINT8 a_iParentBone,
                                            const TVector4& a_rOffset, const TQuaternion& a_rRotation, TFLOAT a_fScale)
{
  if (!a_pChild || !a_pParent) return;
  // A child still attached elsewhere would sit in two lists.
  if (AAnimatableObject* pOldParent = a_pChild->GetAttachedParent()) DetachObject(a_pChild, pOldParent);
  AAnimatableObject::AttachmentInfo& rInfo = a_pChild->GetAttachmentInfo();
  rInfo.pParentObject = a_pParent;
  rInfo.oOffset = a_rOffset;
  rInfo.oRotation = a_rRotation;
  if (AModelInstance* pInstance = a_pChild->GetModelInstance().Get()) pInstance->SetScale(TVector4(a_fScale, a_fScale, a_fScale, 1.0f));
  rInfo.iChildBone = a_iChildBone;
  rInfo.iParentBone = a_iParentBone;
  a_pParent->GetAttachedObjects().PushFront(a_pChild);
  MoveToEndOfList(a_pChild);
}

void AAnimatableObjectManager::AttachObjectToBone(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const TPString8& a_rChildBone,
                                                  const TPString8& a_rParentBone, const TVector4& a_rOffset, const TQuaternion& a_rRotation,
                                                  TFLOAT a_fScale)
{
  if (!a_pChild || !a_pParent) return;
  TINT32 iChildBone = -1;
  if (!a_rChildBone.IsEmpty() && a_pChild->GetModelInstance().Get()) iChildBone = a_pChild->GetModelInstance()->FindBoneID(a_rChildBone);
  TINT32 iParentBone = -1;
  if (!a_rParentBone.IsEmpty() && a_pParent->GetModelInstance().Get()) iParentBone = a_pParent->GetModelInstance()->GetBoneID(a_rParentBone);
  AttachObject(a_pChild, a_pParent, TINT8(iChildBone), TINT8(iParentBone), a_rOffset, a_rRotation, a_fScale);
}

void AAnimatableObjectManager::DetachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent)
{
  if (!a_pChild || !a_pParent) return;
  if (!TVERIFY(a_pChild->GetAttachmentInfo().pParentObject == a_pParent)) return;
  a_pChild->GetAttachmentInfo().pParentObject = TNULL;
  AAnimatableObject::t_AttachedObjects& rAttached = a_pParent->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
  {
    if (&*it != a_pChild) continue;
    rAttached.Erase(it);
    break;
  }
}

AAnimatableObject* AAnimatableObjectManager::GetAttachedObjectAtBoneIndex(AAnimatableObject* a_pParent, TINT32 a_iBone, TINT32 a_iN)
{
  if (!a_pParent || a_iBone < 0) return TNULL;
  AAnimatableObject::t_AttachedObjects& rAttached = a_pParent->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
  {
    if (it->GetAttachmentInfo().iParentBone != a_iBone) continue;
    if (a_iN-- == 0) return &*it;
  }
  return TNULL;
}

AAnimatableObject* AAnimatableObjectManager::FindAttachedObjectAtBone(AAnimatableObject* a_pParent, const TPString8& a_rBone, TINT32 a_iN)
{
  AModelInstance* pInstance = a_pParent ? a_pParent->GetModelInstance().Get() : TNULL;
  const TINT32 iBone = pInstance && !a_rBone.IsEmpty() ? pInstance->FindBoneID(a_rBone) : -1;
  return GetAttachedObjectAtBoneIndex(a_pParent, iBone, a_iN);
}

void AAnimatableObjectManager::MoveToEndOfList(AAnimatableObject* a_pObject)
{
  if (m_llObjects.Find(a_pObject))
  {
    a_pObject->T2GenericDList::Node::Remove();
    m_llObjects.PushBack(a_pObject);
  }
  AAnimatableObject::t_AttachedObjects& rAttached = a_pObject->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it) MoveToEndOfList(&*it);
}
