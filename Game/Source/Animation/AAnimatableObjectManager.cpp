/*
 * Owns two linked lists, one of types and one of objects, and the file that backs the
 * sound-breakpoint table. A type enters the list, reads its description and then receives the
 * table entries for its model, so the table has to be loaded before the types that should get
 * them. Objects are appended when created, and attaching one moves it with its subtree behind its
 * new parent; PreRenderUpdate relies on that order because it walks the list once from front to
 * back. Destruction runs the other way, children before parents. The bone queries share one
 * search, in which a negative bone stands for not found.
 */
#include "Animation/AAnimatableObjectManager.h"

#include "Animation/AAnimSoundBreakpoint.h"
#include "Animation/AAnimatableObjectTypeBunch.h"
#include "Animation/ANamedAnimation.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "File/TKVZ.h"
#include "File/TKVZRange.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Render/TSceneObject.h"
#include "Render/TSkeletonInstance.h"
#include "Services/AEffectService.h"
#include "Services/ALoadScreenService.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TMissingData.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimatableObjectManager, TTask, 0, 1)

AAnimatableObjectManager::~AAnimatableObjectManager()
{
  // The table points into this file's memory, so both pointers are cleared together.
  delete m_pAnimSoundBPsKVZ;
  m_pAnimSoundBPsKVZ = TNULL;
  m_pSoundBreakpoints = TNULL;
  while (AAnimatableObjectType* pType = m_llTypes.Head())
  {
    // The loop reads the head again on each pass, so a type has to leave the list before it is
    // deleted; the next pass then sees its successor.
    pType->Remove();
    delete pType;
  }
  while (AAnimatableObject* pObject = m_llObjects.Head())
  {
    pObject->T2GenericDList::Node::Remove();
    delete pObject;
  }
}

// Updates

TBOOL AAnimatableObjectManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  for (auto it = m_llObjects.Begin(); it != m_llObjects.End(); ++it)
  {
    AAnimatableObject& rObject = *it;
    AModelInstance* pInstance = rObject.GetModelInstance().Get();
    // An object without a model instance has nothing to animate and is passed over, as is one
    // whose flag leaves its updating to someone else.
    if (!pInstance || (rObject.GetFlags() & AAnimatableObject::FLAG_NO_AUTO_UPDATE)) continue;
    // A hidden object normally rests, but one with queued animations is still updated; otherwise
    // its requests would wait until it came into view.
    if (pInstance->IsVisible() || !rObject.GetQueuedAnims().IsEmpty()) rObject.Update(a_fDeltaTime);
  }
  return TTRUE;
}

// Works through each object in the order skeleton, then placement. Since a parent stands ahead of
// its children in the list, its bones have been refreshed by the time a child reads them in
// UpdateAttachmentTransform. Code that reorders m_llObjects must keep that rule, or children trail
// their parent by a frame.
void AAnimatableObjectManager::PreRenderUpdate(TFLOAT a_fDeltaTime)
{
  if (!IsActive()) return;
  for (auto it = m_llObjects.Begin(); it != m_llObjects.End(); ++it)
  {
    AAnimatableObject& rObject = *it;
    AModelInstance* pInstance = rObject.GetModelInstance().Get();
    if (!pInstance) continue;
    TSkeletonInstance* pSkeleton = pInstance->GetSkeletonInstance();
    const AVorlenAnimationInterface& rInterface = rObject.GetAnimationInterface();

    // Static poses are rebuilt once they have held for a second.
    if ((rInterface.GetFlags() & 0x3) == AVorlenAnimationInterface::FLAG_ALL_STATIC && rInterface.GetTimeSinceChange() > 1.0f && pSkeleton)
      pSkeleton->UpdateStateFrame();

    // The bones the children read must be this frame's.
    TSceneObject* pSceneObject = pInstance->GetSceneObject();
    // Only an object that has children pays for this early skeleton update, and only in a frame in
    // which its scene object animates anyway. The time is advanced before the state, so that the
    // pose is evaluated at the new time.
    if (!rObject.GetAttachedObjects().IsEmpty() && pSceneObject && pSceneObject->ShouldAnimateThisFrame() && pSkeleton)
    {
      pSkeleton->UpdateTime(a_fDeltaTime);
      pSkeleton->UpdateState(TTRUE);
    }

    // A parent takes precedence over a locator: an object that has both follows the parent, and
    // its locator is not consulted until it is detached.
    if (rObject.GetAttachedParent())
      rObject.UpdateAttachmentTransform();
    else if (rObject.GetAttachmentInfo().pLocator)
      rObject.UpdateLocatorTransform();
  }
  // Effects come after the loop, when the objects have taken their places for this frame.
  AEffectService::Get().UpdateEffects(a_fDeltaTime);
}

// Sound breakpoints

TBOOL AAnimatableObjectManager::IsTableInside(const AAnimSoundBreakpointTable* a_pTable, const TKVZ& a_rFile)
{
  // Checks from the outside in: the table record, then the entry array, then the texts and name
  // arrays of each entry. Each pointer is tested against the file's range before it is followed,
  // so a new pointer field in the entry needs its own test here.
  const TKVZRange oRange(a_rFile);
  if (!oRange.ContainsRecords(a_pTable, 1)) return TFALSE;
  const AAnimSoundBreakpoint* pEntries = a_pTable->m_pEntries;
  // An empty table passes whatever its entry pointer holds, because the loops over it run zero
  // times.
  if (a_pTable->m_uiCount == 0) return TTRUE;
  if (!oRange.ContainsRecords(pEntries, a_pTable->m_uiCount)) return TFALSE;
  for (TUINT32 i = 0; i < a_pTable->m_uiCount; i++)
  {
    const AAnimSoundBreakpoint& rEntry = pEntries[i];
    // Entries without names match nothing; texts that are there must lie in the file.
    if (rEntry.m_szModelName && !oRange.ContainsString(rEntry.m_szModelName)) return TFALSE;
    if (rEntry.m_szAnimationName && !oRange.ContainsString(rEntry.m_szAnimationName)) return TFALSE;
    const TPtr32<const char>* pNames = rEntry.m_pNames;
    // The name array as a whole is optional, and so is each name in it; when the array is present,
    // all NUM_NAMES slots must lie in the file, even if some are null.
    if (!pNames) continue;
    if (!oRange.ContainsRecords(pNames, AAnimSoundBreakpoint::NUM_NAMES)) return TFALSE;
    for (TINT32 n = 0; n < AAnimSoundBreakpoint::NUM_NAMES; n++)
      if (pNames[n] && !oRange.ContainsString(pNames[n])) return TFALSE;
  }
  return TTRUE;
}

TBOOL AAnimatableObjectManager::LoadSoundBreakpointsInfo(const char* a_szFileName)
{
  TASSERT(m_pAnimSoundBPsKVZ == TNULL);
  // This return comes before the delete, so a null path leaves a table loaded earlier in place.
  if (!a_szFileName) return TTRUE;
  // A second load replaces the first.
  delete m_pAnimSoundBPsKVZ;
  // The old table lay in the file just deleted. Clearing the pointer here means that each failure
  // below leaves no table rather than a stale one.
  m_pSoundBreakpoints = TNULL;
  m_pAnimSoundBPsKVZ = new TKVZ;
  if (m_pAnimSoundBPsKVZ->Load(a_szFileName, 0) != TKVZ::LOAD_OK)
  {
    TASSERT_TEXT(TFALSE, "Unable to load info about sound breakpoints", "TASSERT");
    return TTRUE;
  }
  const AAnimSoundBreakpointTable* pTable = static_cast<const AAnimSoundBreakpointTable*>(m_pAnimSoundBPsKVZ->GetSymbolAddress("Main"));
  // The symbol is only a raw address cast to the table type; IsTableInside has to accept it before
  // a field of it is used elsewhere.
  if (!pTable || !IsTableInside(pTable, *m_pAnimSoundBPsKVZ))
  {
    TUtil::Log(TUtil::LogType_Error, "AAnimatableObjectManager: the sound-breakpoint table of \"%s\" is missing or damaged\n", a_szFileName);
    TASSERT_TEXT(TFALSE, "Unable to load info about sound breakpoints", "TASSERT");
    return TTRUE;
  }
  // The table is published last. CountSoundBreakpoints and SetupSoundBreakpoints read it without
  // range checks of their own and depend on the test above.
  m_pSoundBreakpoints = pTable;
  return TTRUE;
}

// The model name is compared as it is given. SetupSoundBreakpoints strips the folder first, this
// method does not, so a name passed with its folder matches only an entry written with that same
// folder.
TINT32 AAnimatableObjectManager::CountSoundBreakpoints(const TPString8& a_rModelName, const ANamedAnimation* a_pNamedAnimation) const
{
  if (!m_pSoundBreakpoints || !a_pNamedAnimation || !a_rModelName.GetString()) return 0;
  TINT32 iCount = 0;
  const AAnimSoundBreakpoint* pEntries = m_pSoundBreakpoints->m_pEntries;
  for (TUINT32 i = 0; pEntries && i < m_pSoundBreakpoints->m_uiCount; i++)
  {
    const AAnimSoundBreakpoint& rEntry = pEntries[i];
    // A null text cannot be compared; IsTableInside lets such entries through, so each reader of
    // the table has to skip them.
    if (!rEntry.m_szModelName || !rEntry.m_szAnimationName) continue;
    if (T2String8::CompareNoCase(rEntry.m_szModelName, a_rModelName.GetString()) == 0 &&
        T2String8::CompareNoCase(rEntry.m_szAnimationName, a_pNamedAnimation->GetExportedName().GetString()) == 0)
      iCount++;
  }
  return iCount;
}

// Needs a type whose Create has already run, since the model and the animation sets come from
// there. Without a table, a type or a model it does nothing.
void AAnimatableObjectManager::SetupSoundBreakpoints(AAnimatableObjectType* a_pType)
{
  if (!m_pSoundBreakpoints || !a_pType || !a_pType->GetModel()) return;
  AModel* pModel = a_pType->GetModel();
  // The model's file name, without its folder; any length.
  const char* szPath = pModel->GetName().GetString();
  if (!szPath) return;
  // Ends up just past the last separator of either kind: "data\models\crate" gives "crate",
  // "a/b\c" gives "c", and a path without separators is used whole. It points into the model's own
  // name, so nothing is copied and no length limit applies.
  const char* szFileName = szPath;
  for (const char* p = szPath; *p; p++)
    if (*p == '\\' || *p == '/') szFileName = p + 1;

  const AAnimSoundBreakpoint* pEntries = m_pSoundBreakpoints->m_pEntries;
  for (TUINT32 i = 0; pEntries && i < m_pSoundBreakpoints->m_uiCount; i++)
  {
    const AAnimSoundBreakpoint& rEntry = pEntries[i];
    if (!rEntry.m_szModelName || T2String8::CompareNoCase(rEntry.m_szModelName, szFileName) != 0) continue;
    // The entry's animation name is not looked at here: each set of the type is handed the whole
    // entry, together with the model's skeleton.
    for (TINT32 s = 0; s < a_pType->GetNumAnimationSets(); s++)
      if (ANamedAnimationSet* pSet = a_pType->GetAnimationSetAt(s).Get()) pSet->AddSoundBreakpoints(&rEntry, pModel->GetSkeleton());
  }
}

// Types

void AAnimatableObjectManager::LoadTypeLibrary(const char* a_szLibraryName)
{
  TString8 oPath;
  oPath.Format("%slibs\\%s.kvz", TYPE_FOLDER, a_szLibraryName ? a_szLibraryName : "");
  TKVZ oFile;
  const TUINT8 eLoadRes = oFile.Load(oPath, 0);
  TASSERT_TEXT(eLoadRes == TKVZ::LOAD_OK, "eLoadRes == TKVZ::ERROR_OK", "TASSERT");
  // A library that fails to load adds no types, but the code below still closes the file and
  // updates the load screen.
  if (eLoadRes == TKVZ::LOAD_OK)
  {
    const PBProperties* pMain = PBProperties::GetMainFromKVZ(oFile);
    oFile.DeleteSymbolTable();
    // The first entry's name decides for the whole library: with a leading '_' none of its entries
    // is read, while an underscore on a later entry has no effect. The Begin and End comparison
    // keeps an empty library from being read here.
    const TBOOL bSkipped = pMain && pMain->Begin() != pMain->End() && pMain->Begin()->GetName()->GetString()[0] == '_';
    TINT32 iLoaded = 0;
    // A missing main block or a skipped library gives a null start, which ends the loop before its
    // first pass.
    for (const PBProperties::PBProperty* pProperty = pMain && !bSkipped ? pMain->Begin() : TNULL; pProperty && pProperty != pMain->End(); pProperty++)
    {
      const PBPropertyValue* pValue = pProperty->GetValue();
      // An entry whose value is not a block passes null, which makes LoadAnimatableObjectType look
      // for a type file of that name instead.
      const PBProperties* pDescription = pValue && pValue->GetType() == PBPropertyValue::Type::Properties ? pValue->GetProperties() : TNULL;
      LoadAnimatableObjectType(pProperty->GetName()->GetString(), pDescription, TFALSE);
      // With 14 entries the load screen is updated after the 6th and the 12th, and once more after
      // the file is closed.
      if (++iLoaded % TYPES_PER_LOAD_SCREEN_UPDATE == 0) ALoadScreenService::Get().UpdateLoadScreen();
    }
  }
  oFile.Close();
  ALoadScreenService::Get().UpdateLoadScreen();
}

TBOOL AAnimatableObjectManager::LoadAnimatableObjectType(const char* a_szName, const PBProperties* a_pProperties, TBOOL a_bNoSoundBreakpoints)
{
  return LoadAnimatableObjectType(TPString8(a_szName), a_pProperties, a_bNoSoundBreakpoints);
}

TBOOL AAnimatableObjectManager::LoadAnimatableObjectType(const TPString8& a_rName, const PBProperties* a_pProperties, TBOOL a_bNoSoundBreakpoints)
{
  TKVZ oFile;
  // The type file is opened only when the caller brings no properties; if it cannot be loaded,
  // a_pProperties stays null and the type is made from its name alone.
  if (!a_pProperties)
  {
    TString8 oPath;
    oPath.Format("%s%s.kvz", TYPE_FOLDER, a_rName.GetString() ? a_rName.GetString() : "");
    if (oFile.Load(oPath, 0) == TKVZ::LOAD_OK)
    {
      a_pProperties = PBProperties::GetMainFromKVZ(oFile);
      oFile.DeleteSymbolTable();
    }
  }

  // A bunch wins over a plain type.
  const PBProperties* pDescription = TNULL;
  AAnimatableObjectType* pObjectType = TNULL;
  if (a_pProperties)
  {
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
  }
  // Reached with or without a description. Without one, the type's name doubles as the name of its
  // model in Create.
  if (!pObjectType) pObjectType = new AAnimatableObjectType;
  if (!TVERIFY(TDebug_IsValidAddress( pObjectType )))
  {
    oFile.Close();
    return TFALSE;
  }

  // The type is in the list while it is being read, so a lookup by name already finds it, and it
  // stays there when reading fails. Names are not checked for duplicates: of two types with one
  // name, the lookups return the one loaded first.
  m_llTypes.PushBack(pObjectType);
  const TBOOL bRead = pDescription ? pObjectType->Create(pDescription, a_rName) : pObjectType->Create(a_rName);
  // Has to follow Create, which loads the model and makes the sets that receive the breakpoints.
  if (bRead && !a_bNoSoundBreakpoints) SetupSoundBreakpoints(pObjectType);
  // The description may lie in this file, so the file is closed only after Create is done with it.
  oFile.Close();
  // True means that a type was made and listed; it does not tell whether its description was read.
  return TTRUE;
}

void AAnimatableObjectManager::UnloadAnimatableObjectTypes(const PBPropertyValue* a_pValue)
{
  if (!a_pValue || a_pValue->GetType() != PBPropertyValue::Type::Array) return;
  const PBPropertyValueArray* pArray = a_pValue->GetArray();
  for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
  {
    const PBPropertyValue* pName = pArray->GetValue(i);
    // Elements of another kind are passed over and the rest of the array is still handled.
    if (pName && pName->GetType() == PBPropertyValue::Type::String) UnloadAnimatableObjectType(pName->GetString());
  }
}

void AAnimatableObjectManager::UnloadAnimatableObjectType(const char* a_szName)
{
  if (a_szName) UnloadAnimatableObjectType(TPString8(a_szName));
}

void AAnimatableObjectManager::UnloadAnimatableObjectType(const TPString8& a_rName)
{
  AAnimatableObjectType* pType = FindAnimatableObjectTypeIfAny(a_rName);
  if (!pType) return;
  // The type leaves the list before the models are swept, so that IsModelUsedByType no longer
  // counts it as a user of its model.
  pType->Remove();
  delete pType;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->UnloadUnusedModels();
}

AAnimatableObjectType* AAnimatableObjectManager::FindAnimatableObjectType(const TPString8& a_rName) const
{
  AAnimatableObjectType* pType = FindAnimatableObjectTypeIfAny(a_rName);
  if (!pType) TMissingData::Report(TMissingData::OBJECT_TYPE, a_rName.GetString());
  return pType;
}

AAnimatableObjectType* AAnimatableObjectManager::FindAnimatableObjectTypeIfAny(const TPString8& a_rName) const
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

// Objects

AAnimatableObject* AAnimatableObjectManager::CreateAnimatableObject(AAnimatableObjectType* a_pType, AUnit* a_pUnit, TUINT8 a_uiCreateFlags)
{
  AAnimatableObject* pObject = new (std::nothrow) AAnimatableObject;
  if (!pObject) return TNULL;
  // Listed before Create runs, so objects that are created in the course of it land behind this
  // one, which is the order a parent and its children need.
  m_llObjects.PushBack(pObject);
  pObject->Create(a_pType, a_pUnit, a_uiCreateFlags);
  return pObject;
}

void AAnimatableObjectManager::DestroyAnimatableObject(AAnimatableObject* a_pObject)
{
  // The membership test comes before anything is read from the object, and it limits deletion to
  // objects that this manager holds.
  if (!a_pObject || !m_llObjects.Find(a_pObject)) return;
  // The children go first, while the object is still whole: each of them leaves through
  // DetachObject, which edits this object's list of attached objects.
  DestroyAttachedObjects(a_pObject);
  // The parent's list must drop the object before it is deleted, or it would keep a pointer to
  // freed memory.
  if (AAnimatableObject* pParent = a_pObject->GetAttachedParent()) DetachObject(a_pObject, pParent);
  a_pObject->T2GenericDList::Node::Remove();
  delete a_pObject;
}

void AAnimatableObjectManager::DestroyAttachedObjects(AAnimatableObject* a_pObject)
{
  AAnimatableObject::t_AttachedObjects& rAttached = a_pObject->GetAttachedObjects();
  while (!rAttached.IsEmpty())
  {
    // The first child is fetched anew on each pass because destroying it changes the list. Each
    // pass takes that child out, either through DetachObject or through the PopFront below, and so
    // the loop comes to an end.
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

void AAnimatableObjectManager::DestroyAnimatableObjectsOfType(AAnimatableObjectType* a_pType)
{
  // Destroying an object takes its attached objects along, which may be the
  // ones next in the list: the walk starts again after each destruction.
  TBOOL bDestroyed = TTRUE;
  while (bDestroyed)
  {
    // The flag drops before each walk, so the loop ends with the first walk that meets no object
    // of the type.
    bDestroyed = TFALSE;
    for (auto it = m_llObjects.Begin(); it != m_llObjects.End(); ++it)
    {
      if (it->GetType() != a_pType) continue;
      DestroyAnimatableObject(&*it);
      bDestroyed = TTRUE;
      break;
    }
  }
}

// Attachments

void AAnimatableObjectManager::AttachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, TINT8 a_iChildBone, TINT8 a_iParentBone,
                                            const TVector4& a_rOffset, const TQuaternion& a_rRotation, TFLOAT a_fScale)
{
  if (!a_pChild || !a_pParent) return;
  // An object under its own subtree would make the tree a loop.
  for (AAnimatableObject* pAbove = a_pParent; pAbove; pAbove = pAbove->GetAttachedParent())
    if (!TVERIFY_TEXT(pAbove != a_pChild, "the parent is not in the child's subtree", "TASSERT")) return;
  // A child still attached elsewhere would sit in two lists.
  if (AAnimatableObject* pOldParent = a_pChild->GetAttachedParent()) DetachObject(a_pChild, pOldParent);
  // Filled in after the detach above, because DetachObject compares the old parent pointer and
  // then sets it to null.
  AAnimatableObject::AttachmentInfo& rInfo = a_pChild->GetAttachmentInfo();
  rInfo.pParentObject = a_pParent;
  rInfo.oOffset = a_rOffset;
  rInfo.oRotation = a_rRotation;
  // The scale is set on the model instance and not stored with the attachment, so a child that has
  // no instance at this moment does not receive it.
  if (AModelInstance* pInstance = a_pChild->GetModelInstance().Get()) pInstance->SetScale(TVector4(a_fScale, a_fScale, a_fScale, 1.0f));
  rInfo.iChildBone = a_iChildBone;
  rInfo.iParentBone = a_iParentBone;
  // Added at the front, which is why the bone queries meet the newest attachment first.
  a_pParent->GetAttachedObjects().PushFront(a_pChild);
  // Restores the list order. With D attached to C and the list C, D, P, attaching C to P moves C
  // and then D to the end and leaves P, C, D.
  MoveToEndOfList(a_pChild);
}

void AAnimatableObjectManager::AttachObjectToBone(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent, const TPString8& a_rChildBone,
                                                  const TPString8& a_rParentBone, const TVector4& a_rOffset, const TQuaternion& a_rRotation,
                                                  TFLOAT a_fScale)
{
  if (!a_pChild || !a_pParent) return;
  TINT32 iChildBone = -1;
  // Stays -1 when the name is empty or the child has no model instance; AttachObject then stores
  // -1 as the child's bone.
  if (!a_rChildBone.IsEmpty() && a_pChild->GetModelInstance().Get()) iChildBone = a_pChild->GetModelInstance()->FindBoneID(a_rChildBone);
  const TINT32 iParentBone = GetBone(a_pParent, a_rParentBone);
  AttachObject(a_pChild, a_pParent, TINT8(iChildBone), TINT8(iParentBone), a_rOffset, a_rRotation, a_fScale);
}

void AAnimatableObjectManager::DetachObject(AAnimatableObject* a_pChild, AAnimatableObject* a_pParent)
{
  if (!a_pChild || !a_pParent) return;
  // Guards against a caller naming the wrong parent: the link would be cleared on the child while
  // the real parent still listed it.
  if (!TVERIFY_TEXT(a_pChild->GetAttachmentInfo().pParentObject == a_pParent, "a_pObject->m_oAttachmentInfo.pParentObject == a_pParent", "TASSERT"))
    return;
  // Only the link is cleared. Offset, rotation and bones keep their last values, and the object
  // stays in the manager's list at its place.
  a_pChild->GetAttachmentInfo().pParentObject = TNULL;
  AAnimatableObject::t_AttachedObjects& rAttached = a_pParent->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
  {
    if (&*it != a_pChild) continue;
    // The walk stops here because the iterator's element is gone.
    rAttached.Erase(it);
    break;
  }
}

// The object goes first and its attached objects follow recursively, so each parent again stands
// ahead of its children. The recursion ends because AttachObject refuses loops.
void AAnimatableObjectManager::MoveToEndOfList(AAnimatableObject* a_pObject)
{
  if (m_llObjects.Find(a_pObject))
  {
    // An object the manager does not hold is not added by this; its attached objects are still
    // visited and moved.
    a_pObject->T2GenericDList::Node::Remove();
    m_llObjects.PushBack(a_pObject);
  }
  AAnimatableObject::t_AttachedObjects& rAttached = a_pObject->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it) MoveToEndOfList(&*it);
}

// Queries over a parent's children

TINT32 AAnimatableObjectManager::GetBone(AAnimatableObject* a_pParent, const TPString8& a_rBone)
{
  AModelInstance* pInstance = a_pParent ? a_pParent->GetModelInstance().Get() : TNULL;
  return pInstance && !a_rBone.IsEmpty() ? pInstance->GetBoneID(a_rBone) : -1;
}

TINT32 AAnimatableObjectManager::FindBone(AAnimatableObject* a_pParent, const TPString8& a_rBone)
{
  AModelInstance* pInstance = a_pParent ? a_pParent->GetModelInstance().Get() : TNULL;
  return pInstance && !a_rBone.IsEmpty() ? pInstance->FindBoneID(a_rBone) : -1;
}

AAnimatableObject* AAnimatableObjectManager::NthChildAtBone(AAnimatableObject* a_pParent, TINT32 a_iBone, const TPString8* a_pTypeName, TINT32 a_iN)
{
  // The test for a negative bone matters beyond failed lookups: a child attached without a parent
  // bone carries -1 itself and would otherwise match a name that was not found.
  if (!a_pParent || a_iBone < 0) return TNULL;
  AAnimatableObject::t_AttachedObjects& rAttached = a_pParent->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
  {
    if (it->GetAttachmentInfo().iParentBone != a_iBone) continue;
    if (a_pTypeName && (!it->GetType() || it->GetType()->GetName() != *a_pTypeName)) continue;
    // Counts down over the matches. With a_iN at 1 the first match lowers it to 0 and the second
    // is returned; too few matches, or a negative a_iN, give null.
    if (a_iN-- == 0) return &*it;
  }
  return TNULL;
}

AAnimatableObject* AAnimatableObjectManager::GetAttachedObjectOfTypeAtBoneIndex(AAnimatableObject* a_pParent, TINT32 a_iBone, const TPString8& a_rTypeName,
                                                                                TINT32 a_iN)
{
  return NthChildAtBone(a_pParent, a_iBone, &a_rTypeName, a_iN);
}

AAnimatableObject* AAnimatableObjectManager::GetAttachedObjectAtBoneIndex(AAnimatableObject* a_pParent, TINT32 a_iBone, TINT32 a_iN)
{
  return NthChildAtBone(a_pParent, a_iBone, TNULL, a_iN);
}

AAnimatableObject* AAnimatableObjectManager::GetAttachedObjectAtBone(AAnimatableObject* a_pParent, const TPString8& a_rBone, TINT32 a_iN)
{
  return GetAttachedObjectAtBoneIndex(a_pParent, GetBone(a_pParent, a_rBone), a_iN);
}

AAnimatableObject* AAnimatableObjectManager::FindAttachedObjectAtBone(AAnimatableObject* a_pParent, const TPString8& a_rBone, TINT32 a_iN)
{
  return GetAttachedObjectAtBoneIndex(a_pParent, FindBone(a_pParent, a_rBone), a_iN);
}

AAnimatableObject* AAnimatableObjectManager::GetAttachedObjectOfTypeAtBone(AAnimatableObject* a_pParent, const TPString8& a_rBone,
                                                                           const TPString8& a_rTypeName, TINT32 a_iN)
{
  return GetAttachedObjectOfTypeAtBoneIndex(a_pParent, FindBone(a_pParent, a_rBone), a_rTypeName, a_iN);
}

TINT32 AAnimatableObjectManager::CountAttachedObjectsAtBoneIndex(AAnimatableObject* a_pParent, TINT32 a_iBone)
{
  if (!a_pParent || a_iBone < 0) return 0;
  TINT32 iCount = 0;
  AAnimatableObject::t_AttachedObjects& rAttached = a_pParent->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
    if (it->GetAttachmentInfo().iParentBone == a_iBone) iCount++;
  return iCount;
}

TINT32 AAnimatableObjectManager::CountAttachedObjectsAtBone(AAnimatableObject* a_pParent, const TPString8& a_rBone)
{
  return CountAttachedObjectsAtBoneIndex(a_pParent, FindBone(a_pParent, a_rBone));
}

// The given bone applies to the first level alone; below it the recursion follows bone 0. If X
// sits at bone 3 and Y at bone 0 of X, asking for bone 3 gives 1 + 1 = 2, while an object at bone
// 1 of X is not counted.
TINT32 AAnimatableObjectManager::CountAttachedObjectsAtBoneIndexRecursive(AAnimatableObject* a_pParent, TINT32 a_iBone)
{
  if (!a_pParent || a_iBone < 0) return 0;
  TINT32 iCount = 0;
  AAnimatableObject::t_AttachedObjects& rAttached = a_pParent->GetAttachedObjects();
  for (auto it = rAttached.Begin(); it != rAttached.End(); ++it)
    if (it->GetAttachmentInfo().iParentBone == a_iBone) iCount += 1 + CountAttachedObjectsAtBoneIndexRecursive(&*it, 0);
  return iCount;
}

TINT32 AAnimatableObjectManager::CountAttachedObjectsAtBoneRecursive(AAnimatableObject* a_pParent, const TPString8& a_rBone)
{
  return CountAttachedObjectsAtBoneIndexRecursive(a_pParent, FindBone(a_pParent, a_rBone));
}
